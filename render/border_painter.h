// The nine-part border of a skin mask: four corners copied as they are, four edges and the
// centre tiled or stretched to the size of the rectangle.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"
#include "render/background_info.h"
#include "skin/skin_model.h"

namespace kalvo {

// Bits of a border mask's StretchMode.
constexpr int bsStretchEdges = 1; // edges and centre stretched, else tiled
constexpr int bsNotInNormal = 2;  // not drawn in state 0
constexpr int bsDrawCentre = 4;   // the centre is drawn when the caller asks for it

// Paints the border of the mask at `mask_index` for `state` inside `rect` of a 24-bit bitmap.
// Transparent corner pixels show `background` shifted by its offsets when `use_background`
// is set and it is Ready, keep the bitmap's pixel when it is Ready otherwise, and take its
// FillColor when it is not Ready. Nothing is drawn for an invalid mask, a rectangle under
// 2 x 2, or state 0 of a mask with bsNotInNormal.
void PaintBorderMask(TBitmap& bitmap, const TRect& rect, bool fill_centre,
                     const BackgroundInfo& background, const TsSkinModel& skin, int mask_index,
                     int state, bool use_background);

} // namespace kalvo
