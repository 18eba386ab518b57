// Bytes as a form definition's binary value: "hex { 424D... }".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kalvo::test {

inline std::string HexValue(std::span<const std::uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "hex { ";
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text + " }";
}

} // namespace kalvo::test
