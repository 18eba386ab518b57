#include "skin/skin_info.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvo {

namespace {

// A double holds this many decimal digits faithfully: the version is written with at most
// this many digits before and after the point together (a lone 0 before the point not
// counted), which gives back the text a skin wrote for its version.
constexpr int kDigits = 15;

std::string DecimalText(std::uint64_t value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

// A whole number of at least 2^53, which every double of that size is, in all its digits.
std::string WholeNumberText(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    // value = mantissa * 2^(exponent - 53), the mantissa having 53 bits.
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    std::vector<int> digits; // least significant first
    for (; mantissa != 0; mantissa /= 10)
        digits.push_back(static_cast<int>(mantissa % 10));
    for (int i = 53; i < exponent; ++i) {
        int carry = 0;
        for (int& digit : digits) {
            const int doubled = digit * 2 + carry;
            digit = doubled % 10;
            carry = doubled / 10;
        }
        if (carry != 0)
            digits.push_back(carry);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text += static_cast<char>('0' + *it);
    return text;
}

} // namespace

std::string SkinInfoText(const TsSkinData& skin) {
    if (!skin.Active)
        return "N/A";
    const double version = skin.Version;
    if (std::isnan(version))
        return "nan";
    if (std::isinf(version))
        return version < 0 ? "-inf" : "inf";
    const std::string sign = version < 0 ? "-" : "";
    const double magnitude = std::fabs(version);
    if (magnitude >= 9007199254740992.0) // 2^53
        return sign + WholeNumberText(magnitude);

    // Below 2^53 the whole part fits 64 bits and taking it away leaves the fraction exactly.
    std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole);
    const std::string whole_text = DecimalText(whole);
    const int whole_digits = whole == 0 ? 0 : static_cast<int>(whole_text.size());
    const int decimals = whole_digits >= kDigits ? 0 : kDigits - whole_digits;
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Below 10^15, so the rounding to a whole number is exact.
    const double scaled = fraction * static_cast<double>(scale);
    std::uint64_t rounded = static_cast<std::uint64_t>(scaled);
    if (scaled - static_cast<double>(rounded) >= 0.5)
        ++rounded;
    if (rounded == scale) {
        ++whole;
        rounded = 0;
    }
    if (whole == 0 && rounded == 0)
        return "0";
    std::string text = sign + DecimalText(whole);
    if (rounded != 0) {
        std::string decimal_text = DecimalText(rounded);
        decimal_text.insert(0, static_cast<std::size_t>(decimals) - decimal_text.size(), '0');
        decimal_text.erase(decimal_text.find_last_not_of('0') + 1);
        text += '.' + decimal_text;
    }
    return text;
}

} // namespace kalvo
