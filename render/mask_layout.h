// How the pixels of a skin mask are laid out and mixed: the state frames side by side in its
// source rectangle, the mask rows below the image rows, and the rule by which a mask value
// mixes an image pixel into what lies under it.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "skin/skin_model.h"

#include <cstdint>

namespace kalvo {

// The picture a mask's pixels come from: its own Image when it has one, else the skin's
// master bitmap. Null when that picture is empty.
const TBitmap* MaskPicture(const TsSkinModel& skin, const TsMaskData& mask);

// The mask at `index` when the index is valid and the mask can be drawn (it belongs to a
// manager and has at least one state frame); null otherwise.
const TsMaskData* DrawableMask(const TsSkinModel& skin, int index);

// Frame drawn for a control state: min(state, ImageCount - 1), and 0 for a negative state.
int MaskFrame(const TsMaskData& mask, int state);

// A mask value m mixes image channel s into destination channel d; black (0) gives the image,
// white leaves nearly the destination: (s * 256 + (d - s) * m) shr 8, low 8 bits.
constexpr std::uint8_t MixByMask(std::uint8_t d, std::uint8_t s, std::uint8_t m) {
    return std::uint8_t((s * 256 + (d - s) * m) >> 8);
}

// Whether the three colour bytes at `pixel` (blue, green, red) are the transparent colour.
constexpr bool IsTransparentPixel(const std::uint8_t* pixel) {
    return pixel[0] == 0xFF && pixel[1] == 0x00 && pixel[2] == 0xFF;
}

} // namespace kalvo
