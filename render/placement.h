// Where a piece of one bitmap lands in another: a source rectangle put at a point of a
// destination, cut so that every pixel it names lies inside both bitmaps. Parts left of or
// above either bitmap are dropped from both sides alike, so source and destination pixels
// stay paired. Coordinates are taken as 64-bit values, so that no rectangle or point overflows.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

struct TPlacement {
    int DestX = 0;
    int DestY = 0;
    int SourceX = 0;
    int SourceY = 0;
    int Width = 0;
    int Height = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// The source rectangle (left, top, width, height) of a source of source_width x
// source_height, put with its top-left corner at (x, y) of a destination of dest_width x
// dest_height. Empty when nothing of it lies inside both.
inline TPlacement Place(int dest_width, int dest_height, std::int64_t x, std::int64_t y,
                        int source_width, int source_height, std::int64_t left, std::int64_t top,
                        std::int64_t width, std::int64_t height) {
    // One axis: start and length in the source, start in the destination.
    struct TAxis {
        std::int64_t dest, source, length;
    };
    const auto cut = [](std::int64_t dest, std::int64_t source, std::int64_t length,
                        std::int64_t dest_size, std::int64_t source_size) {
        if (source < 0) {
            dest -= source;
            length += source;
            source = 0;
        }
        if (dest < 0) {
            source -= dest;
            length += dest;
            dest = 0;
        }
        length = std::min({length, source_size - source, dest_size - dest});
        return TAxis{dest, source, std::max<std::int64_t>(length, 0)};
    };
    const TAxis h = cut(x, left, width, dest_width, source_width);
    const TAxis v = cut(y, top, height, dest_height, source_height);
    if (h.length <= 0 || v.length <= 0)
        return {};
    return {int(h.dest), int(v.dest), int(h.source), int(v.source), int(h.length), int(v.length)};
}

// `source_rect` of `source` put with its top-left corner at `at` of `dest`.
inline TPlacement Place(const TBitmap& dest, TPoint at, const TBitmap& source,
                        const TRect& source_rect) {
    return Place(dest.Width(), dest.Height(), at.X, at.Y, source.Width(), source.Height(),
                 source_rect.Left, source_rect.Top,
                 std::int64_t(source_rect.Right) - source_rect.Left,
                 std::int64_t(source_rect.Bottom) - source_rect.Top);
}

} // namespace kalvo
