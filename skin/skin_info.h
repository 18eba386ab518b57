// The text the skin manager shows for the skin in use: its version, or "N/A" without one.
#pragma once

#include "skin/skin_data.h"

#include <string>

namespace kalvo {

// `skin`'s Version while the skin is active, "N/A" otherwise. The version is written in plain
// decimal notation with "." as the decimal separator whatever the locale, rounded to at most
// 15 digits before and after the point together (the digits a double holds faithfully; a
// lone 0 before the point not counted), without trailing zeros (6.14 -> "6.14", 6 -> "6",
// 0.5 -> "0.5"); from 2^53 up, where every double is a whole number, in all its digits.
std::string SkinInfoText(const TsSkinData& skin);

} // namespace kalvo
