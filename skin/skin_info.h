// The text the skin manager shows for the skin in use: its version, or "N/A" without one.
#pragma once

#include "skin/skin_data.h"

#include <string>

namespace kalvo {

// `skin`'s Version while the skin is active, "N/A" otherwise. The version is written in plain
// decimal notation with "." as the decimal separator whatever the locale, with as few digits
// as give the value back (6.14 -> "6.14", 6 -> "6", 0.5 -> "0.5").
std::string SkinInfoText(const TsSkinData& skin);

} // namespace kalvo
