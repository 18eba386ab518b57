// The hue and saturation adjustment of a loaded skin: every colour of its sections, its
// global colours and the pixels of its pictures (JPEG patterns excepted) rotated in hue and
// changed in saturation, hue first, each only when its value is not 0.
#pragma once

#include "skin/skin_model.h"

#include <functional>

namespace kalvo {

// Rotates hues by `hue_offset` degrees and changes saturation by -(saturation rem 101) (the
// remainder keeping the sign of `saturation`: 150 gives -49, -30 gives 30). Pixels of the
// transparent colour and grey pixels are left alone, and a pixel that the adjustment would
// turn into the transparent colour becomes 0xFF01FF instead; 32-bit pictures keep their
// alpha, other pictures become 24-bit. Colour values with a top byte (clNone, system colours)
// are no RGB values and stay as they are.
void AdjustSkinColors(TsSkinModel& skin, int hue_offset, int saturation);

// The loader's adjustment hook for these values: empty when both are 0.
std::function<void(TsSkinModel&)> SkinAdjustment(int hue_offset, int saturation);

} // namespace kalvo
