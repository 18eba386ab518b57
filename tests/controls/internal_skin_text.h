// An item of a skin manager's InternalSkins as a form definition writes it: the skin's name
// and its package as hex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::test {

inline std::string InternalSkinItem(const std::string& name,
                                    const std::vector<std::uint8_t>& package) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "item { Name = \"" + name + "\" Data = hex { ";
    for (std::uint8_t byte : package) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text + " } }";
}

} // namespace kalvo::test
