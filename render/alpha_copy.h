// Drawing pictures with an alpha channel: the alpha copy of a 32-bit picture (with optional
// blend, tint and a fading reflection below it), and a decoded PNG picture drawn onto a
// bitmap.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "imaging/png_graphic.h"
#include "render/background_info.h"

namespace kalvo {

// The tint colour that means "no tint".
constexpr TColor NoTint = 0x1FFFFFFF;

// Mixes `source_rect` of a 32-bit picture into `dest_rect` of `dest` by the picture's alpha
// (a 24-bit source counts as opaque): d' = ((s - d) * w + d * 256) shr 8, w = alpha, or
// (100 - blend_percent) * alpha div 100 when `blend_percent` is not 0. Source pixels whose
// four bytes are 0x00FF00FF take the background's pixel (shifted by its offsets) when
// `use_background` is set and it is Ready, and leave the destination alone otherwise. A tint
// other than NoTint draws the picture as grey values coloured by the tint (the source itself
// is not changed). With `reflect`, a mirrored copy fading out downwards follows below
// `dest_rect`. Rectangles are clipped to both bitmaps; negative positions move both.
void CopyAlpha32(TBitmap& dest, const TRect& dest_rect, const TRect& source_rect, bool reflect,
                 int blend_percent, TColor tint, bool use_background,
                 const BackgroundInfo& background, const TBitmap& source);

// Draws a decoded PNG picture onto `canvas` at `rect`. A picture with alpha is mixed into what
// the canvas holds (colour and alpha scaled separately when the sizes differ), with its
// reflection below the rectangle when the picture is Reflected (the reflection takes up to
// half the rectangle's height more); a picture without alpha is copied (stretched when the
// sizes differ).
void DrawPNGGraphic(TBitmap& canvas, const TRect& rect, const TPNGGraphic& picture);

} // namespace kalvo
