// Stretching a piece of a picture to another size with smooth results: each axis is
// resampled by itself, area-averaging where the picture shrinks (every source pixel counts by
// the part of it that a destination pixel covers) and interpolating linearly between pixel
// centres where it grows, so that neither direction shows nearest-neighbour blocks.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"

namespace kalvo {

// Stretches `source_rect` of `source` onto `dest_rect` of `dest`. The mapping is that of the
// whole rectangles; only the part of `dest_rect` inside `dest` is written, and `source_rect`
// is first cut to the source bitmap (nothing is drawn when it comes out empty). 24- and 32-bit
// bitmaps mix freely; in 32-bit pictures colour and alpha are resampled separately (straight
// alpha), and a 24-bit source gives alpha 255.
void StretchRect(TBitmap& dest, const TRect& dest_rect, const TBitmap& source,
                 const TRect& source_rect);

// The same, writing only inside `clip` as well (the mapping is still that of the whole
// rectangles): a piece of a stretched picture.
void StretchRect(TBitmap& dest, const TRect& dest_rect, const TBitmap& source,
                 const TRect& source_rect, const TRect& clip);

// A new bitmap of width x height (same pixel format as `source`) holding all of `source`
// stretched; empty when either size is below 1 or the picture would be larger than bitmaps
// may be.
TBitmap Stretched(const TBitmap& source, int width, int height);

} // namespace kalvo
