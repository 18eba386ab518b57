#include "skin/skin_info.h"

#include <charconv>

namespace kalvo {

std::string SkinInfoText(const TsSkinData& skin) {
    if (!skin.Active)
        return "N/A";
    // Wide enough for any double in fixed notation (the smallest subnormal needs 327
    // characters). Adding 0 turns -0 into 0.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, skin.Version + 0.0, std::chars_format::fixed);
    if (error != std::errc())
        return "N/A";
    return std::string(text, end);
}

} // namespace kalvo
