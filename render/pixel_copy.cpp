/*
 * Fills and copies rectangles of 24- and 32-bit bitmaps. FillRect clips to the bitmap, fills its
 * first row with FillPixels and copies that row down. CopyRect takes its clipped rectangles from
 * Place, then copies whole rows when the layouts match and channel by channel otherwise.
 */
#include "render/pixel_copy.h"

#include "render/placement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kalvo {

void FillPixels(std::uint8_t* first, std::int64_t count, const std::uint8_t* pixel, int bpp) {
    if (count <= 0)
        return;
    const std::size_t total = std::size_t(count) * std::size_t(bpp);
    std::memcpy(first, pixel, std::size_t(bpp));
    // Each copy doubles what is written, until the end is near. Example: bpp 3 and count 4 (12
    // bytes) write 3 bytes, then 3 more, then the 6 written so far.
    for (std::size_t done = std::size_t(bpp); done < total;) {
        const std::size_t step = std::min(done, total - done);
        std::memcpy(first + done, first, step);
        done += step;
    }
}

void FillRect(TBitmap& bitmap, const TRect& rect, TColor color) {
    const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.Right, bitmap.Width());
    const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, bitmap.Height());
    if (right <= left || bottom <= top)
        return;
    const TColor rgb = ColorToRGB(color);
    // Alpha 255 makes 32-bit pixels opaque; a 24-bit bitmap uses only the first three bytes.
    const std::uint8_t pixel[4] = {BlueOf(rgb), GreenOf(rgb), RedOf(rgb), 255};
    const int bpp = bitmap.BytesPerPixel();
    // One row is filled; the others are copies of it.
    const std::uint8_t* first = bitmap.ScanLine(int(top)) + bpp * left;
    FillPixels(bitmap.ScanLine(int(top)) + bpp * left, right - left, pixel, bpp);
    for (std::int64_t y = top + 1; y < bottom; ++y)
        std::memcpy(bitmap.ScanLine(int(y)) + bpp * left, first, std::size_t((right - left) * bpp));
}

void CopyRect(TBitmap& dest, TPoint at, const TBitmap& source, const TRect& source_rect) {
    const TPlacement p = Place(dest, at, source, source_rect);
    if (p.Empty())
        return;
    const std::int64_t sx = p.SourceX, sy = p.SourceY, dx = p.DestX, dy = p.DestY;
    const std::int64_t width = p.Width, height = p.Height;

    const int sbpp = source.BytesPerPixel();
    const int dbpp = dest.BytesPerPixel();
    if (sbpp == dbpp) {
        // Same layout: whole rows at once. A copy inside one bitmap may overlap, so rows go
        // bottom-up when the destination lies below the source.
        const bool upward = &dest == &source && dy > sy;
        // memmove handles overlap between a source row and a destination row in one bitmap, and
        // the row order handles overlap between rows. Example: moving rows down by 1, top-down,
        // would overwrite row sy + 1 before it is read.
        const std::size_t bytes = std::size_t(width * sbpp);
        for (std::int64_t i = 0; i < height; ++i) {
            const std::int64_t row = upward ? height - 1 - i : i;
            std::memmove(dest.ScanLine(int(dy + row)) + dx * dbpp,
                         source.ScanLine(int(sy + row)) + sx * sbpp, bytes);
        }
        return;
    }
    // 24 <-> 32 bits: the colour bytes, and alpha 255 into a 32-bit destination.
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* s = source.ScanLine(int(sy + row)) + sx * sbpp;
        std::uint8_t* d = dest.ScanLine(int(dy + row)) + dx * dbpp;
        for (std::int64_t x = 0; x < width; ++x, s += sbpp, d += dbpp) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            if (dbpp == 4)
                d[3] = 255;
        }
    }
}

} // namespace kalvo
