// Plain pixel work between bitmaps: a solid fill and a block copy, both clipped so that no
// pixel outside either bitmap is read or written.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"

#include <cstdint>

namespace kalvo {

// Writes the `bpp` bytes of `pixel` `count` times from `first` on: the pixel once, then ever
// larger copies of what is already written.
void FillPixels(std::uint8_t* first, std::int64_t count, const std::uint8_t* pixel, int bpp);

// Fills the rectangle (clipped to the bitmap) with `color` (a system colour is resolved
// first). A 32-bit bitmap's pixels become opaque.
void FillRect(TBitmap& bitmap, const TRect& rect, TColor color);

// Copies `source_rect` of `source` with its top-left corner at `at` in `dest`. Both rectangles
// are cut to their bitmaps together (a part left of or above either bitmap is dropped from
// both). The colour bytes are copied between 24- and 32-bit bitmaps alike; a 32-bit
// destination takes the source's alpha, or 255 from a 24-bit source.
void CopyRect(TBitmap& dest, TPoint at, const TBitmap& source, const TRect& source_rect);

} // namespace kalvo
