#include "render/blend.h"

#include "render/gradient.h"
#include "render/mask_layout.h"
#include "render/pixel_access.h"
#include "render/placement.h"
#include "render/row_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kalvo {
namespace {

// The colour of the three bytes (blue, green, red) at `pixel`, 0x00BBGGRR.
TColor ColorAt(const std::uint8_t* pixel) {
    return TColor(pixel[2]) | TColor(pixel[1]) << 8 | TColor(pixel[0]) << 16;
}

// The source to read from: a copy when it is the destination itself, so that every pixel is
// read as it was before any was written.
const TBitmap& Unaliased(const TBitmap& dest, const TBitmap& source, TBitmap& copy) {
    if (&dest != &source)
        return source;
    copy = source.Clone();
    return copy;
}

// Calls mix(d, s) for every pixel of `source_rect` of `source` placed at `at` of `dest` whose
// colour is not `skip` (d and s point at the colour bytes, blue first). The source is read as
// it was before any pixel is written, even when it is `dest` itself.
template <class Mix>
void MixPlacedPixels(TBitmap& dest, TPoint at, const TBitmap& source, const TRect& source_rect,
                     TColor skip, Mix mix) {
    if (!IsPixelFormat(dest) || !IsPixelFormat(source))
        return;
    const TPlacement p = Place(dest, at, source, source_rect);
    if (p.Empty())
        return;
    TBitmap copy;
    const TBitmap& from = Unaliased(dest, source, copy);
    const int dbpp = dest.BytesPerPixel();
    const int sbpp = from.BytesPerPixel();
    for (int y = 0; y < p.Height; ++y) {
        std::uint8_t* drow = dest.ScanLine(p.DestY + y) + std::ptrdiff_t(p.DestX) * dbpp;
        const std::uint8_t* srow = from.ScanLine(p.SourceY + y) + std::ptrdiff_t(p.SourceX) * sbpp;
        for (int x = 0; x < p.Width; ++x, drow += dbpp, srow += sbpp)
            if (ColorAt(srow) != skip)
                mix(drow, srow, dbpp, sbpp);
    }
}

} // namespace

void BlendBitmapRect(TBitmap& dest, const TBitmap& source, int weight, TPoint at,
                     const TRect& source_rect) {
    // Any 24-bit bitmap, a single row or column too: the placement keeps every byte inside.
    if (dest.PixelFormat() != pf24bit || source.PixelFormat() != pf24bit)
        return;
    const TPlacement p = Place(dest, at, source, source_rect);
    if (p.Empty())
        return;
    TBitmap copy;
    const TBitmap& from = Unaliased(dest, source, copy);
    const auto a = std::uint16_t(std::clamp(weight, 0, 255));
    const auto b = std::uint16_t(255 - a);
    const std::size_t count = std::size_t(p.Width) * 3;
    for (int y = 0; y < p.Height; ++y) {
        std::uint8_t* row = dest.ScanLine(p.DestY + y) + 3 * std::ptrdiff_t(p.DestX);
        BlendBytes(row, row, from.ScanLine(p.SourceY + y) + 3 * std::ptrdiff_t(p.SourceX), count, a,
                   b);
    }
}

void BlendBitmaps(TBitmap& dest, const TBitmap& source, int weight) {
    if (dest.Width() != source.Width() || dest.Height() != source.Height())
        return;
    BlendBitmapRect(dest, source, weight, {0, 0}, {0, 0, source.Width(), source.Height()});
}

void BlendPicture(TBitmap& dest, TPoint at, TColor transparent, double factor,
                  const TRect& source_rect, const TBitmap& source) {
    // A pixel never carries a top byte, so a colour with one (0xFF: none) skips nothing.
    MixPlacedPixels(dest, at, source, source_rect, transparent,
                    [factor](std::uint8_t* d, const std::uint8_t* s, int, int) {
                        for (int c = 0; c < 3; ++c)
                            d[c] = NearestByte(s[c] - factor * (s[c] - d[c]));
                    });
}

void TintTowardColor(TBitmap& bitmap, TColor color, TColor skip, double factor) {
    if (!IsPixelFormat(bitmap))
        return;
    const TColor rgb = ColorToRGB(color);
    const double target[3] = {double(BlueOf(rgb)), double(GreenOf(rgb)), double(RedOf(rgb))};
    const int bpp = bitmap.BytesPerPixel();
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += bpp) {
            if (ColorAt(pixel) == skip)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = NearestByte(factor * (pixel[c] - target[c]) + target[c]);
        }
    }
}

TColor MixColors(TColor a, TColor b, double factor) {
    TColor result = a & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        result |= TColor(NearestByte(factor * ca + (1 - factor) * cb)) << shift;
    }
    return result;
}

void CopyByMaskRows(TBitmap& dest, const TRect& dest_rect, const TRect& source_rect,
                    const BackgroundInfo& background, const TBitmap& source) {
    if (!IsPixelFormat(dest) || !IsPixelFormat(source))
        return;
    const bool by_alpha = source.PixelFormat() == pf32bit;
    // A picture over its mask: the image rows are its upper half.
    const int mask_offset = by_alpha ? 0 : source.Height() / 2;
    const int image_height = source.Height() - mask_offset;
    const TPlacement p = Place(dest.Width(), dest.Height(), dest_rect.Left, dest_rect.Top,
                               source.Width(), image_height, source_rect.Left, source_rect.Top,
                               std::min(std::int64_t(dest_rect.Right) - dest_rect.Left,
                                        std::int64_t(source_rect.Right) - source_rect.Left),
                               std::min(std::int64_t(dest_rect.Bottom) - dest_rect.Top,
                                        std::int64_t(source_rect.Bottom) - source_rect.Top));
    if (p.Empty())
        return;
    TBitmap copy;
    const TBitmap& from = Unaliased(dest, source, copy);
    const TBitmap* back = background.Ready && background.Bitmap && IsPixelFormat(*background.Bitmap)
                              ? background.Bitmap
                              : nullptr;
    const int dbpp = dest.BytesPerPixel();
    const int sbpp = from.BytesPerPixel();
    for (int y = 0; y < p.Height; ++y) {
        std::uint8_t* drow = dest.ScanLine(p.DestY + y) + std::ptrdiff_t(p.DestX) * dbpp;
        const std::uint8_t* srow = from.ScanLine(p.SourceY + y) + std::ptrdiff_t(p.SourceX) * sbpp;
        if (by_alpha) {
            for (int x = 0; x < p.Width; ++x, drow += dbpp, srow += sbpp) {
                const int alpha = srow[3];
                for (int c = 0; c < 3; ++c)
                    drow[c] = std::uint8_t((srow[c] * alpha + drow[c] * (256 - alpha)) >> 8);
            }
            continue;
        }
        const std::uint8_t* mrow =
            from.ScanLine(p.SourceY + y + mask_offset) + std::ptrdiff_t(p.SourceX) * sbpp;
        const std::int64_t by = std::int64_t(p.DestY) + y + background.OffsetY;
        for (int x = 0; x < p.Width; ++x, drow += dbpp, srow += sbpp, mrow += sbpp) {
            if (back && ColorAt(srow) == TransparentColor) {
                const std::int64_t bx = std::int64_t(p.DestX) + x + background.OffsetX;
                if (bx >= 0 && by >= 0 && bx < back->Width() && by < back->Height()) {
                    const std::uint8_t* b =
                        back->ScanLine(int(by)) + std::ptrdiff_t(bx) * back->BytesPerPixel();
                    std::copy(b, b + 3, drow);
                    continue;
                }
            }
            for (int c = 0; c < 3; ++c)
                drow[c] = MixByMask(drow[c], srow[c], mrow[c]);
        }
    }
}

void CopySkippingColor(TBitmap& dest, const TBitmap& source, TPoint at, TColor color) {
    MixPlacedPixels(dest, at, source, {0, 0, source.Width(), source.Height()}, color,
                    [](std::uint8_t* d, const std::uint8_t* s, int dbpp, int sbpp) {
                        std::copy(s, s + 3, d);
                        if (dbpp == 4)
                            d[3] = sbpp == 4 ? s[3] : 255;
                    });
}

namespace {

void Grayscale(TBitmap& bitmap, bool skipping, TColor skip) {
    if (!IsPixelFormat(bitmap))
        return;
    const int bpp = bitmap.BytesPerPixel();
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += bpp) {
            if (skipping && ColorAt(pixel) == skip)
                continue;
            const auto grey = std::uint8_t((pixel[0] + pixel[1] + pixel[2]) / 3);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
}

} // namespace

void GrayscaleBitmap(TBitmap& bitmap) {
    Grayscale(bitmap, false, 0);
}

void GrayscaleExceptColor(TBitmap& bitmap, TColor skip) {
    Grayscale(bitmap, true, skip);
}

void ApplyDisabledKind(TBitmap& picture, unsigned disabled_kind, TPoint offset,
                       const BackgroundInfo& background, TColor parent_color) {
    if (disabled_kind & dkGrayed)
        GrayscaleBitmap(picture);
    if (!(disabled_kind & dkBlended))
        return;
    if (background.Ready && background.Bitmap) {
        // The background under the picture: 0.6 of it over 0.4 of the picture.
        const std::int64_t left = std::int64_t(background.OffsetX) + offset.X;
        const std::int64_t top = std::int64_t(background.OffsetY) + offset.Y;
        const TBitmap& back = *background.Bitmap;
        // Where the picture's top-left corner lies in the background: parts of the picture
        // off the background's edges are left alone. No colour of the background is skipped
        // (a top byte of 0xFF).
        const TPlacement p = Place(picture.Width(), picture.Height(), 0, 0, back.Width(),
                                   back.Height(), left, top, picture.Width(), picture.Height());
        if (!p.Empty())
            BlendPicture(picture, {p.DestX, p.DestY}, 0xFFFFFFFF, 0.4,
                         {p.SourceX, p.SourceY, p.SourceX + p.Width, p.SourceY + p.Height}, back);
        return;
    }
    const TColor color =
        background.FillColor == TransparentColor ? parent_color : background.FillColor;
    // BlendColorRect takes its Right and Bottom as the last column and row.
    BlendColorRect(picture, {0, 0, picture.Width() - 1, picture.Height() - 1}, 50, color);
}

namespace {

// A rounded rectangle filled without outline: columns x1 to x2 - 2 and rows y1 to y2 - 2 of
// (x1, y1, x2, y2), corners cut by quarter circles of diameter `corner` (0: square corners).
// Lengths are doubled so that pixel centres and half diameters are whole numbers. A corner
// larger than the shape rounds it as far as it goes; a smaller rectangle of the same corner
// size always lies inside a larger one around the same centre.
struct TRoundRect {
    std::int64_t x1, y1, x2, y2, corner;

    bool Covers(std::int64_t x, std::int64_t y) const {
        const std::int64_t cx = 2 * x + 1;
        const std::int64_t cy = 2 * y + 1;
        if (cx < 2 * x1 || cx > 2 * (x2 - 1) || cy < 2 * y1 || cy > 2 * (y2 - 1))
            return false;
        const std::int64_t dx = Distance(cx, 2 * x1 + corner, 2 * (x2 - 1) - corner, x1 + x2 - 1);
        const std::int64_t dy = Distance(cy, 2 * y1 + corner, 2 * (y2 - 1) - corner, y1 + y2 - 1);
        if (dx > corner || dy > corner)
            return false;
        return std::uint64_t(dx * dx) + std::uint64_t(dy * dy) <=
               std::uint64_t(corner) * std::uint64_t(corner);
    }

private:
    // Distance of c from the span [low, high] of corner centres, or from the middle when the
    // span is empty.
    static std::int64_t Distance(std::int64_t c, std::int64_t low, std::int64_t high,
                                 std::int64_t middle) {
        if (low > high)
            low = high = middle;
        return c < low ? low - c : c > high ? c - high : 0;
    }
};

} // namespace

void BlendColorRoundRect(TBitmap& bitmap, const TRect& rect, int keep_percent, TColor color,
                         int edge_depth, int corner_size) {
    if (!IsPixelFormat(bitmap))
        return;
    const std::int64_t width = std::int64_t(rect.Right) - rect.Left;
    const std::int64_t height = std::int64_t(rect.Bottom) - rect.Top;
    const TRect visible = ClipRect(rect, bitmap.Width(), bitmap.Height());
    if (width <= 0 || height <= 0 || RectEmpty(visible))
        return;
    const std::int64_t limit = std::min(width / 2, height / 2);
    const std::int64_t n = std::clamp<std::int64_t>(edge_depth, 0, limit);
    const std::int64_t k = std::clamp<std::int64_t>(corner_size, 0, limit);
    const int d = std::clamp(keep_percent, 0, 100) * 255 / 100;
    const TColor rgb = ColorToRGB(color);
    const int target[3] = {BlueOf(rgb), GreenOf(rgb), RedOf(rgb)};

    // The mask value of a pixel is that of the last fill covering it: the inner rectangle
    // (grey D), else the deepest edge ring t (grey g(t), g(0) = 255), else white. The rings
    // nest, so the deepest one covering a pixel is found by halving.
    const TRoundRect inner{n, n, width - n, height - n, n};
    const auto ring = [&](std::int64_t t) {
        return TRoundRect{t, t, width - t, height - t, k};
    };
    const auto weight = [&](std::int64_t x, std::int64_t y) -> int {
        if (inner.Covers(x, y))
            return d;
        if (n == 0 || !ring(1).Covers(x, y))
            return 255;
        std::int64_t low = 1;
        std::int64_t high = n;
        while (low < high) {
            const std::int64_t middle = low + (high - low + 1) / 2;
            if (ring(middle).Covers(x, y))
                low = middle;
            else
                high = middle - 1;
        }
        return d + NearestByte(double(n - low + 1) * (255 - d) / double(n + 1));
    };

    const int bpp = bitmap.BytesPerPixel();
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y) + std::ptrdiff_t(visible.Left) * bpp;
        for (int x = visible.Left; x < visible.Right; ++x, pixel += bpp) {
            const int m = weight(std::int64_t(x) - rect.Left, std::int64_t(y) - rect.Top);
            for (int c = 0; c < 3; ++c)
                pixel[c] = std::uint8_t((pixel[c] * m + target[c] * (256 - m)) >> 8);
        }
    }
}

} // namespace kalvo
