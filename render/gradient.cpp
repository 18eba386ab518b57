/*
 * Fills rectangles of 24-bit bitmaps with gradients of several steps, and blends a colour over a
 * rectangle. PaintGradient clips the rectangle and picks a mode from the first step: bands of
 * rows, bands of columns repeated on every row, or four triangles meeting at the centre. The band
 * painters split the extent by each step's Percent and walk a TRamp from Color1 to Color2 across
 * each band. BlendColorRect mixes a colour into every byte through KeepPercentTerms and
 * KeepPercentBytes.
 */
#include "render/gradient.h"

#include "render/pixel_copy.h"
#include "render/row_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvo {

namespace {

struct TRgb {
    float R, G, B;
};

TRgb Components(TColor color) {
    // The low byte of a TColor is red, then green, then blue.
    return {float(color & 0xFF), float((color >> 8) & 0xFF), float((color >> 16) & 0xFF)};
}

// 24-bit rows store blue, green, red.
void PutPixel(std::uint8_t* row, int x, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    row[3 * x] = b;
    row[3 * x + 1] = g;
    row[3 * x + 2] = r;
}

// The running colour of a step: 32-bit floats that take their increments, formed in extended
// precision, N times from Color1 on.
class TRamp {
public:
    // A band of `count` steps paints count + 1 pixels. With red going from 0 to 100 over count 4,
    // the increment is 25 and the values are 0, 25, 50, 75, 100.
    TRamp(const GradientStep& step, int count) : value_(Components(step.Color1)) {
        const TRgb end = Components(step.Color2);
        dr_ = (double(end.R) - value_.R) / count;
        dg_ = (double(end.G) - value_.G) / count;
        db_ = (double(end.B) - value_.B) / count;
    }
    std::uint8_t B() const { return NearestByte(value_.B); }
    std::uint8_t G() const { return NearestByte(value_.G); }
    std::uint8_t R() const { return NearestByte(value_.R); }
    void Next() {
        // The output bytes depend on summing in long double and rounding back to float at each
        // step, so changing these types changes the colours.
        value_.R = float((long double)value_.R + dr_);
        value_.G = float((long double)value_.G + dg_);
        value_.B = float((long double)value_.B + db_);
    }

private:
    TRgb value_;
    double dr_ = 0, dg_ = 0, db_ = 0;
};

void PaintVertical(TBitmap& bitmap, const TRect& r, const TsGradArray& steps) {
    const int height = r.Bottom - r.Top;
    const int last_row = std::min(r.Bottom, bitmap.Height()) - 1;
    const int right = std::min(r.Right, bitmap.Width());
    int end = r.Top;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int start = end;
        // Example: height 100 and Percent 30 then 70 give rows 0 to 30 and then 30 to 99. The last
        // step always reaches the last row, and the shared row takes the later step's colour.
        end = start + height * steps[i].Percent / 100;
        end = i + 1 == steps.size() ? last_row : std::min(end, last_row);
        // An empty band is skipped, because TRamp would otherwise divide by zero.
        if (end - start <= 0)
            continue;
        TRamp ramp(steps[i], end - start);
        for (int y = start; y <= end; ++y, ramp.Next()) {
            const std::uint8_t pixel[3] = {ramp.B(), ramp.G(), ramp.R()};
            FillPixels(bitmap.ScanLine(y) + 3 * r.Left, right - r.Left, pixel, 3);
        }
    }
}

void PaintHorizontal(TBitmap& bitmap, const TRect& r, const TsGradArray& steps) {
    const double k = double(r.Right - r.Left) / 100;
    const int last_column = std::min(r.Right, bitmap.Width()) - 1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        int end = r.Left;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int start = end;
            // Each column end is rounded to the nearest column under the current rounding mode.
            end = int(std::nearbyint(steps[i].Percent * k + start));
            end = i + 1 == steps.size() ? last_column : std::min(end, last_column);
            if (end - start <= 0)
                continue;
            TRamp ramp(steps[i], end - start);
            for (int x = start; x <= end; ++x, ramp.Next())
                PutPixel(row, x, ramp.B(), ramp.G(), ramp.R());
        }
    }
}

struct TVertex {
    double X, Y;
    TRgb Color;
};

// The four triangles between the corners and the centre, filled one after the other with
// colours interpolated linearly over each; a pixel takes the colour at its centre, from the
// last triangle that holds it.
void PaintTriangles(TBitmap& bitmap, const TRect& r, const TsGradArray& steps) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    const double corners[5][2] = {{double(r.Left), double(r.Top)},
                                  {double(r.Left + w / 2), double(r.Top + h / 2)},
                                  {double(r.Right), double(r.Top)},
                                  {double(r.Right), double(r.Bottom)},
                                  {double(r.Left), double(r.Bottom)}};
    TVertex v[5];
    for (std::size_t i = 0; i < 5; ++i) {
        // Vertices run top-left, centre, top-right, bottom-right, bottom-left. A vertex with no
        // step repeats the previous colour; v[0] always has a step, because PaintGradient returns
        // early on an empty array.
        const TRgb color = i < steps.size() ? Components(steps[i].Color1) : v[i - 1].Color;
        v[i] = {corners[i][0], corners[i][1], color};
    }
    const int triangles[4][3] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
    for (const auto& t : triangles) {
        const TVertex &a = v[t[0]], &b = v[t[1]], &c = v[t[2]];
        const double area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
        // A flat triangle, for instance in a rectangle only one pixel wide, is skipped.
        if (area == 0)
            continue;
        const int x0 = std::max(r.Left, int(std::floor(std::min({a.X, b.X, c.X}))));
        const int x1 = std::min(r.Right, int(std::ceil(std::max({a.X, b.X, c.X}))));
        const int y0 = std::max(r.Top, int(std::floor(std::min({a.Y, b.Y, c.Y}))));
        const int y1 = std::min(r.Bottom, int(std::ceil(std::max({a.Y, b.Y, c.Y}))));
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = bitmap.ScanLine(y);
            const double py = y + 0.5;
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5;
                // These are barycentric weights; the small negative tolerance keeps pixels that
                // lie exactly on a shared edge.
                const double wa = ((b.X - px) * (c.Y - py) - (c.X - px) * (b.Y - py)) / area;
                const double wb = ((c.X - px) * (a.Y - py) - (a.X - px) * (c.Y - py)) / area;
                const double wc = 1 - wa - wb;
                constexpr double Edge = -1e-9;
                if (wa < Edge || wb < Edge || wc < Edge)
                    continue;
                PutPixel(row, x, NearestByte(wa * a.Color.B + wb * b.Color.B + wc * c.Color.B),
                         NearestByte(wa * a.Color.G + wb * b.Color.G + wc * c.Color.G),
                         NearestByte(wa * a.Color.R + wb * b.Color.R + wc * c.Color.R));
            }
        }
    }
}

} // namespace

void PaintGradient(TBitmap& bitmap, const TRect& rect, const TsGradArray& steps) {
    // Only 24-bit bitmaps and a non-empty step array are painted.
    if (bitmap.PixelFormat() != pf24bit || steps.empty())
        return;
    const TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0),
                  std::min(rect.Right, bitmap.Width()), std::min(rect.Bottom, bitmap.Height())};
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // Any mode other than 0, 1 and 2 leaves the bitmap untouched.
    switch (steps.front().Mode) {
    case 0:
        PaintVertical(bitmap, r, steps);
        break;
    case 1:
        PaintHorizontal(bitmap, r, steps);
        break;
    case 2:
        PaintTriangles(bitmap, r, steps);
        break;
    default:
        break;
    }
}

void BlendColorRect(TBitmap& bitmap, const TRect& rect, std::uint8_t keep_percent, TColor color) {
    if (bitmap.PixelFormat() != pf24bit)
        return;
    const int left = std::max(rect.Left, 0);
    // Right and Bottom count as inside here. For example, {0, 0, 10, 10} covers 11 columns and 11
    // rows.
    const int right = std::min(rect.Right, bitmap.Width() - 1);
    const int top = std::max(rect.Top, 0);
    const int bottom = std::min(rect.Bottom, bitmap.Height() - 1);
    if (right < left || bottom < top)
        return;
    // keep * p / 100 + (1 - keep / 100) * c, rounded on its exact value: one term per byte of
    // a row, the colour's share of the channel in that place.
    const int keep = std::min<int>(keep_percent, 100);
    const std::size_t count = std::size_t(right - left + 1) * 3;
    const std::vector<std::uint16_t> term = KeepPercentTerms(keep, ColorToRGB(color), count / 3);
    for (int y = top; y <= bottom; ++y)
        KeepPercentBytes(bitmap.ScanLine(y) + 3 * std::int64_t(left), term.data(), count,
                         std::uint16_t(keep));
}

} // namespace kalvo
