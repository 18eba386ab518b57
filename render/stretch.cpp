#include "render/stretch.h"

#include "render/pixel_access.h"
#include "render/pixel_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

namespace {

struct TTap {
    std::int64_t Index;  // source pixel, counted from the start of the source range
    std::int64_t Weight; // share of it, over the axis's denominator
};

// Resampling weights of one axis: `from` source pixels mapped onto `to` output pixels, kept
// for the outputs [first, last) only. The weights of every output sum to Denominator(), so a
// constant input stays exactly constant.
//
// Shrinking is a box filter: output i covers the source span [i * from, (i + 1) * from) in
// units of 1/to of a source pixel, and each source pixel counts by its overlap with that span
// (denominator `from`). Growing interpolates between the two source pixels whose centres
// enclose the output pixel's centre, (i + 1/2) * from / to - 1/2, clamped to the first and
// last pixel (denominator 2 * to). Equal sizes take each pixel as it is.
class TAxis {
public:
    TAxis(std::int64_t from, std::int64_t to, std::int64_t first, std::int64_t last) {
        starts_.reserve(std::size_t(last - first + 1));
        if (from == to)
            denominator_ = 1;
        else if (to < from)
            denominator_ = from;
        else
            denominator_ = 2 * to;
        for (std::int64_t i = first; i < last; ++i) {
            starts_.push_back(taps_.size());
            if (from == to) {
                Add(i, 1);
            } else if (to < from) {
                const std::int64_t low = i * from;
                const std::int64_t high = low + from;
                for (std::int64_t j = low / to; j * to < high; ++j)
                    Add(j, std::min(high, (j + 1) * to) - std::max(low, j * to));
            } else {
                const std::int64_t q =
                    std::clamp((2 * i + 1) * from - to, std::int64_t(0), denominator_ * (from - 1));
                const std::int64_t j = q / denominator_;
                const std::int64_t r = q % denominator_;
                Add(j, denominator_ - r);
                if (r > 0)
                    Add(j + 1, r);
            }
        }
        starts_.push_back(taps_.size());
    }

    std::int64_t Denominator() const { return denominator_; }
    std::int64_t MinIndex() const { return min_index_; }
    std::int64_t MaxIndex() const { return max_index_; }
    const TTap* Begin(std::size_t output) const { return taps_.data() + starts_[output]; }
    const TTap* End(std::size_t output) const { return taps_.data() + starts_[output + 1]; }

private:
    void Add(std::int64_t index, std::int64_t weight) {
        taps_.push_back({index, weight});
        min_index_ = std::min(min_index_, index);
        max_index_ = std::max(max_index_, index);
    }

    std::vector<TTap> taps_;
    std::vector<std::size_t> starts_;
    std::int64_t denominator_ = 1;
    std::int64_t min_index_ = INT64_MAX;
    std::int64_t max_index_ = INT64_MIN;
};

std::int64_t DivideRounded(std::int64_t value, std::int64_t denominator) {
    return (value + denominator / 2) / denominator;
}

} // namespace

void StretchRect(TBitmap& dest, const TRect& dest_rect, const TBitmap& source,
                 const TRect& source_rect, const TRect& clip) {
    const TRect from = ClipRect(source_rect, source.Width(), source.Height());
    if (RectEmpty(from))
        return;
    const std::int64_t dest_width = std::int64_t(dest_rect.Right) - dest_rect.Left;
    const std::int64_t dest_height = std::int64_t(dest_rect.Bottom) - dest_rect.Top;
    if (dest_width <= 0 || dest_height <= 0)
        return;
    // Destination pixels written: inside the rectangle, the clip and the bitmap.
    const std::int64_t x0 = std::max<std::int64_t>({dest_rect.Left, clip.Left, 0});
    const std::int64_t y0 = std::max<std::int64_t>({dest_rect.Top, clip.Top, 0});
    const std::int64_t x1 = std::min<std::int64_t>({dest_rect.Right, clip.Right, dest.Width()});
    const std::int64_t y1 = std::min<std::int64_t>({dest_rect.Bottom, clip.Bottom, dest.Height()});
    if (x1 <= x0 || y1 <= y0)
        return;
    if (&dest == &source) {
        // Reading and writing one bitmap: resample from a copy of the source piece.
        TBitmap piece(from.Width(), from.Height(), source.PixelFormat());
        CopyRect(piece, {0, 0}, source, from);
        StretchRect(dest, dest_rect, piece, {0, 0, from.Width(), from.Height()}, clip);
        return;
    }

    const TAxis columns(from.Width(), dest_width, x0 - dest_rect.Left, x1 - dest_rect.Left);
    const TAxis rows(from.Height(), dest_height, y0 - dest_rect.Top, y1 - dest_rect.Top);
    const int sbpp = source.BytesPerPixel();
    const int dbpp = dest.BytesPerPixel();
    const int channels = sbpp == 4 && dbpp == 4 ? 4 : 3;
    const std::int64_t first_column = columns.MinIndex();
    const std::size_t span = std::size_t(columns.MaxIndex() - first_column + 1);
    const std::int64_t row_denominator = rows.Denominator();
    // The vertical pass keeps 8 fraction bits for the horizontal one.
    const std::int64_t column_denominator = columns.Denominator() * 256;

    std::vector<std::int64_t> sum(span * std::size_t(channels));
    for (std::int64_t y = y0; y < y1; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        for (const TTap* tap = rows.Begin(std::size_t(y - y0));
             tap != rows.End(std::size_t(y - y0)); ++tap) {
            const std::uint8_t* s =
                source.ScanLine(int(from.Top + tap->Index)) + (from.Left + first_column) * sbpp;
            std::int64_t* acc = sum.data();
            for (std::size_t c = 0; c < span; ++c, s += sbpp)
                for (int ch = 0; ch < channels; ++ch)
                    *acc++ += s[ch] * tap->Weight;
        }
        for (std::int64_t& value : sum)
            value = DivideRounded(value * 256, row_denominator);

        std::uint8_t* d = dest.ScanLine(int(y)) + x0 * dbpp;
        for (std::int64_t x = x0; x < x1; ++x, d += dbpp) {
            std::int64_t out[4] = {0, 0, 0, 0};
            for (const TTap* tap = columns.Begin(std::size_t(x - x0));
                 tap != columns.End(std::size_t(x - x0)); ++tap) {
                const std::int64_t* v =
                    sum.data() + std::size_t(tap->Index - first_column) * std::size_t(channels);
                for (int ch = 0; ch < channels; ++ch)
                    out[ch] += v[ch] * tap->Weight;
            }
            for (int ch = 0; ch < channels; ++ch)
                d[ch] = std::uint8_t(
                    std::min<std::int64_t>(DivideRounded(out[ch], column_denominator), 255));
            if (dbpp == 4 && channels == 3)
                d[3] = 255;
        }
    }
}

void StretchRect(TBitmap& dest, const TRect& dest_rect, const TBitmap& source,
                 const TRect& source_rect) {
    StretchRect(dest, dest_rect, source, source_rect, {0, 0, dest.Width(), dest.Height()});
}

TBitmap Stretched(const TBitmap& source, int width, int height) {
    if (width < 1 || height < 1 || std::int64_t(width) * height > MaxBitmapPixels)
        return TBitmap();
    TBitmap result(width, height, source.PixelFormat());
    StretchRect(result, {0, 0, width, height}, source, {0, 0, source.Width(), source.Height()});
    return result;
}

} // namespace kalvo
