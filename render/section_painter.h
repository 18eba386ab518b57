// Painting a skin section: its fill (colour, texture, gradient, mixed over the background by
// the section's transparency), and the whole section with its corner images and border. The
// background of the control comes in a BackgroundInfo; the section's record and pictures come
// from the loaded skin. Nothing is ever raised: an invalid index or rectangle paints nothing.
//
// Code with a device context (asking the parent for the background, painting into a window's
// DC, painting by name into a DC) builds on these in the control skin state.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "render/background_info.h"
#include "skin/skin_model.h"

namespace kalvo {

// The colour, transparency, gradient and texture shares a section shows in a state: state 0
// the normal ones, every state from 1 up the HOT ones. A fully transparent state has no
// gradient and no texture.
struct TSectionFillValues {
    TColor Color = 0;
    int Transparency = 0;
    int GradientPercent = 0;
    int ImagePercent = 0;
    const TsGradArray* GradientSteps = nullptr; // null or empty: the colour instead
};
TSectionFillValues SectionFillValues(const TsGeneralData& section, int state);

// Paints the fill of section `section_index` into `rect` of a 24-bit bitmap. `offset` is the
// position of the control inside its parent (added to the background's offsets). A texture
// index of -1 looks up the section's PATTERN (HOTPATTERN in states from 1 up), then a JPEG
// pattern of that key. `custom_color` other than 0xFF00FF paints that colour opaquely.
void PaintSectionFill(const TsSkinModel& skin, int section_index, const BackgroundInfo& background,
                      int state, const TRect& rect, TPoint offset, TBitmap& bitmap,
                      int texture_index = -1, int hot_texture_index = -1,
                      TColor custom_color = TransparentColor);

// PaintSectionFill, then the section's corner images in `state`, then its border mask (with
// the centre when `fill_centre` and the mask says so). Nothing for an empty rectangle, one
// reaching outside the bitmap, or an invalid section.
void PaintSection(const TsSkinModel& skin, int section_index, const BackgroundInfo& background,
                  TBitmap& bitmap, TPoint offset, const TRect& rect, int state, bool fill_centre,
                  int texture_index = -1, int hot_texture_index = -1);

// The scroll bars' variant: the fill by the section's values with the texture and border mask
// given as mask indexes (no PATTERN or JPEG lookup, no corner images), then that border mask.
void PaintSectionWithMask(const TsSkinModel& skin, int section_index, int border_mask_index,
                          int texture_index, int hot_texture_index, TBitmap& bitmap, TPoint offset,
                          const TRect& rect, int state, bool fill_centre,
                          const BackgroundInfo& background);

} // namespace kalvo
