#include "render/alpha_copy.h"

#include "render/pixel_access.h"
#include "render/pixel_copy.h"
#include "render/placement.h"
#include "render/stretch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kalvo {
namespace {

// How the pixels of one picture are mixed into a destination; the picture is read through
// its rows (a 24-bit picture counts as opaque) and never changed.
class TAlphaMixer {
public:
    TAlphaMixer(TBitmap& dest, const TBitmap& source, int blend_percent, TColor tint,
                bool use_background, const BackgroundInfo& background)
        : dest_(dest), source_(source), blend_(std::clamp(blend_percent, 0, 100)) {
        if (use_background && background.Ready && background.Bitmap &&
            IsPixelFormat(*background.Bitmap)) {
            background_ = background.Bitmap;
            background_x_ = background.OffsetX;
            background_y_ = background.OffsetY;
        }
        tinted_ = tint != NoTint;
        if (tinted_) {
            // The grey value v of a pixel coloured by the tint: v * component / 255.
            const TColor rgb = ColorToRGB(tint);
            const int components[3] = {BlueOf(rgb), GreenOf(rgb), RedOf(rgb)};
            for (int c = 0; c < 3; ++c)
                for (int v = 0; v < 256; ++v)
                    tint_[c][std::size_t(v)] = NearestByte(v * components[c] / 255.0);
        }
    }

    // Mixes the w x h pixels of the picture at (sx, sy) into the destination at (dx, dy); both
    // areas lie inside their bitmaps.
    void Rows(int dx, int dy, int sx, int sy, int w, int h) const {
        for (int y = 0; y < h; ++y) {
            std::uint8_t* d = DestPixel(dx, dy + y);
            const std::uint8_t* s = SourcePixel(sx, sy + y);
            for (int x = 0; x < w; ++x, d += dest_.BytesPerPixel(), s += source_.BytesPerPixel()) {
                const int alpha = Alpha(s);
                if (IsBackgroundKey(s, alpha)) {
                    ShowBackground(d, std::int64_t(dx) + x, std::int64_t(dy) + y);
                    continue;
                }
                Mix(d, s, blend_ == 0 ? alpha : (100 - blend_) * alpha / 100);
            }
        }
    }

    // The reflection: for i = 0 up to rows - 1, destination row dest_row + i takes picture
    // row source_row - i, w pixels from column dx (cut to the destination) and sx, at the
    // weight of the alpha copy divided by 3 and faded by L = 255 - i * step.
    void Reflection(std::int64_t dx, std::int64_t dest_row, int sx, int source_row, int w, int rows,
                    int step) const {
        const std::int64_t first = std::max<std::int64_t>(0, -dx);
        const std::int64_t last = std::min<std::int64_t>(w, dest_.Width() - dx);
        // Only the rows that land inside the destination.
        const std::int64_t begin = std::max<std::int64_t>(0, -dest_row);
        const std::int64_t end = std::min<std::int64_t>(rows, dest_.Height() - dest_row);
        for (int i = int(std::min(begin, end)); i < end; ++i) {
            const std::int64_t y = dest_row + i;
            const int fade = 255 - i * step;
            std::uint8_t* d = DestPixel(int(dx + first), int(y));
            const std::uint8_t* s = SourcePixel(sx + int(first), source_row - i);
            for (std::int64_t x = first; x < last;
                 ++x, d += dest_.BytesPerPixel(), s += source_.BytesPerPixel()) {
                const int alpha = Alpha(s);
                if (IsBackgroundKey(s, alpha))
                    continue;
                const int weight = blend_ == 0 ? alpha / 3 : (100 - blend_) * alpha / 300;
                Mix(d, s, std::max(0, weight * fade / 255));
            }
        }
    }

private:
    std::uint8_t* DestPixel(int x, int y) const {
        return dest_.ScanLine(y) + std::ptrdiff_t(x) * dest_.BytesPerPixel();
    }
    const std::uint8_t* SourcePixel(int x, int y) const {
        return source_.ScanLine(y) + std::ptrdiff_t(x) * source_.BytesPerPixel();
    }
    int Alpha(const std::uint8_t* s) const { return source_.BytesPerPixel() == 4 ? s[3] : 255; }

    // All four bytes 0x00FF00FF: a hole that shows the background (or what lies there).
    static bool IsBackgroundKey(const std::uint8_t* s, int alpha) {
        return alpha == 0 && s[0] == 0xFF && s[1] == 0x00 && s[2] == 0xFF;
    }

    void ShowBackground(std::uint8_t* d, std::int64_t x, std::int64_t y) const {
        if (!background_)
            return;
        x += background_x_;
        y += background_y_;
        if (x < 0 || y < 0 || x >= background_->Width() || y >= background_->Height())
            return;
        const std::uint8_t* b =
            background_->ScanLine(int(y)) + std::ptrdiff_t(x) * background_->BytesPerPixel();
        std::copy(b, b + 3, d);
    }

    // d' = ((s - d) * w + d * 256) shr 8, written as s * w + d * (256 - w), which is never
    // negative; the tint colours the grey value of the pixel first.
    void Mix(std::uint8_t* d, const std::uint8_t* s, int w) const {
        if (tinted_) {
            const std::size_t grey = std::size_t((s[0] + s[1] + s[2]) / 3);
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t((tint_[c][grey] * w + d[c] * (256 - w)) >> 8);
            return;
        }
        for (int c = 0; c < 3; ++c)
            d[c] = std::uint8_t((s[c] * w + d[c] * (256 - w)) >> 8);
    }

    TBitmap& dest_;
    const TBitmap& source_;
    int blend_;
    bool tinted_ = false;
    std::array<std::array<std::uint8_t, 256>, 3> tint_{};
    const TBitmap* background_ = nullptr;
    std::int64_t background_x_ = 0;
    std::int64_t background_y_ = 0;
};

// Rows of the reflection below a picture of picture_height rows whose last `height` rows end
// at dest_bottom: at most half the picture less one, what fits in the destination below the
// row after dest_bottom, and no more than the picture rows above its last.
int ReflectionRows(int picture_height, std::int64_t dest_bottom, int dest_height, int height) {
    const std::int64_t rows = std::min<std::int64_t>(
        {picture_height / 2 - 1, std::int64_t(dest_height) - dest_bottom - 1, height - 1});
    return int(std::max<std::int64_t>(rows, 0));
}

} // namespace

void CopyAlpha32(TBitmap& dest, const TRect& dest_rect, const TRect& source_rect, bool reflect,
                 int blend_percent, TColor tint, bool use_background,
                 const BackgroundInfo& background, const TBitmap& source) {
    if (!IsPixelFormat(dest) || !IsPixelFormat(source))
        return;
    // The source rectangle cut to the picture first, the destination moving along with it.
    std::int64_t sx = source_rect.Left;
    std::int64_t sy = source_rect.Top;
    std::int64_t dx = dest_rect.Left;
    std::int64_t dy = dest_rect.Top;
    if (sx < 0) {
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        sy = 0;
    }
    const std::int64_t w =
        std::min({std::int64_t(dest_rect.Right) - dest_rect.Left,
                  std::int64_t(source_rect.Right) - sx, std::int64_t(source.Width()) - sx});
    const std::int64_t h =
        std::min({std::int64_t(dest_rect.Bottom) - dest_rect.Top,
                  std::int64_t(source_rect.Bottom) - sy, std::int64_t(source.Height()) - sy});
    if (w <= 0 || h <= 0)
        return;
    TBitmap copy;
    if (&dest == &source)
        copy = source.Clone();
    const TAlphaMixer mixer(dest, &dest == &source ? copy : source, blend_percent, tint,
                            use_background, background);
    const TPlacement p =
        Place(dest.Width(), dest.Height(), dx, dy, source.Width(), source.Height(), sx, sy, w, h);
    if (!p.Empty())
        mixer.Rows(p.DestX, p.DestY, p.SourceX, p.SourceY, p.Width, p.Height);
    if (!reflect)
        return;
    const int half = source.Height() / 2;
    const int rows = ReflectionRows(source.Height(), dy + h, dest.Height(), int(h));
    if (rows > 0)
        mixer.Reflection(dx, dy + h + 1, int(sx), int(sy + h - 2), int(w), rows, 255 / half);
}

void DrawPNGGraphic(TBitmap& canvas, const TRect& rect, const TPNGGraphic& picture) {
    if (!IsPixelFormat(canvas) || !IsPixelFormat(picture))
        return;
    const std::int64_t width = std::int64_t(rect.Right) - rect.Left;
    const std::int64_t height = std::int64_t(rect.Bottom) - rect.Top;
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width > Largest || height > Largest)
        return;
    const TRect whole{0, 0, picture.Width(), picture.Height()};
    const bool same_size = width == picture.Width() && height == picture.Height();
    if (!picture.HasAlpha()) {
        if (same_size)
            CopyRect(canvas, {rect.Left, rect.Top}, picture, whole);
        else
            StretchRect(canvas, rect, picture, whole);
        return;
    }
    if (same_size) {
        CopyAlpha32(canvas, rect, whole, picture.Reflected(), 0, NoTint, false, {}, picture);
        return;
    }
    // The picture scaled to the rectangle, colour and alpha each by itself. Only the columns
    // that reach the canvas are scaled, and only the rows drawn: those of the rectangle on the
    // canvas and those its reflection takes.
    const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.Right, canvas.Width());
    if (left >= right)
        return;
    const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, canvas.Height());
    int reflection = picture.Reflected()
                         ? ReflectionRows(int(height), rect.Bottom, canvas.Height(), int(height))
                         : 0;
    // Rows first_row .. last_row - 1 of the canvas's coordinates are needed; the reflection
    // reads the picture's rows from rect.Bottom - 2 upwards.
    std::int64_t first_row = std::numeric_limits<std::int64_t>::max();
    std::int64_t last_row = std::numeric_limits<std::int64_t>::min();
    if (top < bottom) {
        first_row = top;
        last_row = bottom;
    }
    if (reflection > 0) {
        // Reflection row i lands on canvas row rect.Bottom + 1 + i; rows above the canvas
        // need no picture row.
        const std::int64_t skipped =
            std::min<std::int64_t>(reflection, std::max<std::int64_t>(0, -(rect.Bottom + 1LL)));
        if (skipped < reflection) {
            first_row = std::min<std::int64_t>(first_row, rect.Bottom - 1LL - reflection);
            last_row = std::max<std::int64_t>(last_row, rect.Bottom - 1LL - skipped);
        } else {
            reflection = 0;
        }
    }
    if (first_row >= last_row)
        return;
    TBitmap scaled(int(right - left), int(last_row - first_row), pf32bit);
    StretchRect(scaled,
                {int(rect.Left - left), int(rect.Top - first_row), int(rect.Right - left),
                 int(rect.Bottom - first_row)},
                picture, whole);
    const TAlphaMixer mixer(canvas, scaled, 0, NoTint, false, {});
    if (top < bottom)
        mixer.Rows(int(left), int(top), 0, int(top - first_row), scaled.Width(), int(bottom - top));
    if (reflection > 0)
        mixer.Reflection(left, std::int64_t(rect.Bottom) + 1, 0, int(rect.Bottom - 2 - first_row),
                         scaled.Width(), reflection, 255 / int(height / 2));
}

} // namespace kalvo
