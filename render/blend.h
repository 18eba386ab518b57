// Mixing primitives of the skin painters, on 24-bit bitmaps (three bytes per pixel, blue
// first) unless said otherwise. Each clips its rectangles to both bitmaps first, so that no
// pixel outside a bitmap is read or written, and treats the three channels alike. "Nearest"
// rounds to the nearest integer, ties to even.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "render/background_info.h"

#include <cstdint>

namespace kalvo {

// Mixes `source_rect` of `source` into `dest` with its top-left corner at `at`:
// d' = (d * a + s * (255 - a) + 127) shr 8, `weight` a (0..255) being the share of the
// destination. Both bitmaps are 24-bit and at least 2 x 2 (otherwise nothing is done). The
// parts of the source rectangle that would lie left of or above the destination, or beyond
// either bitmap, are cut from both sides, so that every source pixel stays on its place.
void BlendBitmapRect(TBitmap& dest, const TBitmap& source, int weight, TPoint at,
                     const TRect& source_rect);

// BlendBitmapRect over the whole of two bitmaps of equal size; nothing when the sizes differ.
void BlendBitmaps(TBitmap& dest, const TBitmap& source, int weight);

// d' = nearest(s - factor * (s - d)) over `source_rect` of `source` placed at `at`. Source
// pixels equal to `transparent` are skipped unless its top byte is 0xFF (then none is).
void BlendPicture(TBitmap& dest, TPoint at, TColor transparent, double factor,
                  const TRect& source_rect, const TBitmap& source);

// p' = nearest(factor * (p - c) + c) for every pixel that is not `skip`.
void TintTowardColor(TBitmap& bitmap, TColor color, TColor skip, double factor);

// nearest(factor * a + (1 - factor) * b) per channel; the result keeps the top byte of a.
TColor MixColors(TColor a, TColor b, double factor);

// Copies `source_rect` of `source` into `dest_rect` of `dest` (the smaller size of the two)
// through mask rows. A 24-bit source holds its mask rows half its height below the image rows
// (image rows are never taken from its lower half):
// d' = ((d - s) * m + s * 256) shr 8, and with a Ready background image pixels of the
// transparent colour take the background's pixel. A 32-bit source mixes by its alpha:
// d' = ((s - d) * alpha + d * 256) shr 8.
void CopyByMaskRows(TBitmap& dest, const TRect& dest_rect, const TRect& source_rect,
                    const BackgroundInfo& background, const TBitmap& source);

// Copies every pixel of `source` that differs from `color`, with the source's top-left
// corner at `at`.
void CopySkippingColor(TBitmap& dest, const TBitmap& source, TPoint at, TColor color);

// Each pixel becomes (r + g + b) div 3 in all three channels; the second form leaves pixels
// equal to `skip` as they are.
void GrayscaleBitmap(TBitmap& bitmap);
void GrayscaleExceptColor(TBitmap& bitmap, TColor skip);

// How a disabled control's picture is drawn: a set of these bits.
enum TDisabledKind : unsigned { dkBlended = 1, dkGrayed = 2 };

// The disabled look of a picture lying at `offset` over `background`: dkGrayed makes it grey
// first; dkBlended then keeps 0.4 of it over 0.6 of the background under it (a Ready
// background), or keeps half of it mixed with the background's FillColor, or with
// `parent_color` when that is 0xFF00FF.
void ApplyDisabledKind(TBitmap& picture, unsigned disabled_kind, TPoint offset,
                       const BackgroundInfo& background, TColor parent_color);

// Mixes `color` into `rect` through a weight mask: keep_percent T of the picture stays
// (weight D = T * 255 div 100), with an edge of `edge_depth` N rings fading from white and
// rounded corners of `corner_size` K; each channel becomes ((p - c) * m + c * 256) shr 8 with
// m the mask value. The mask's last column and row stay white (as a rounded-rectangle fill
// without outline leaves them), so callers pass a rectangle one pixel larger than the area.
void BlendColorRoundRect(TBitmap& bitmap, const TRect& rect, int keep_percent, TColor color,
                         int edge_depth, int corner_size);

} // namespace kalvo
