// State pictures of skin masks (glyphs, check marks, corner images): one frame of a mask drawn
// at a point, over what is there or faded into it.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"
#include "render/background_info.h"
#include "skin/skin_data.h"
#include "skin/skin_model.h"

namespace kalvo {

// Draws frame min(state, ImageCount - 1) of the mask at `mask_index` with its top-left corner
// at `point` of a 24-bit bitmap. Draw mode 1 is the normal look; any other value draws it
// lighter (mask rows) or half mixed with what lies below (no mask rows). Pixels of the
// transparent colour are skipped, or, in mode 1 without mask rows, show `background` as the
// corners of a border do. A negative point is clipped along with the source.
void DrawMaskImage(TBitmap& bitmap, TPoint point, int state, const BackgroundInfo& background,
                   const TsSkinModel& skin, int mask_index, int draw_mode);

// The section's four corner images (IMGTOPLEFT, IMGTOPRIGHT, IMGBTMLEFT, IMGBTMRIGHT) drawn in
// the corners of `rect` in `state`; their transparent pixels keep what the bitmap holds.
void DrawCornerImages(TBitmap& bitmap, const TRect& rect, int state, const TsSkinModel& skin,
                      const TsGeneralData& section);

} // namespace kalvo
