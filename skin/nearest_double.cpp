#include "skin/nearest_double.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvo {

namespace {

// An unsigned integer of any size: 32-bit limbs, least significant first, no zero limbs at
// the top (zero has none).
class TBigNumber {
public:
    static TBigNumber FromDigits(std::string_view digits) {
        TBigNumber number;
        for (char c : digits)
            number.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
        return number;
    }
    static TBigNumber PowerOfTen(std::size_t exponent) {
        TBigNumber number;
        number.MultiplyAdd(1, 1);
        for (std::size_t i = 0; i < exponent; ++i)
            number.MultiplyAdd(10, 0);
        return number;
    }

    bool IsZero() const { return limbs_.empty(); }

    std::size_t BitLength() const {
        if (limbs_.empty())
            return 0;
        std::size_t bits = (limbs_.size() - 1) * 32;
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1)
            ++bits;
        return bits;
    }

    TBigNumber Shifted(std::size_t bits) const {
        TBigNumber shifted;
        if (limbs_.empty())
            return shifted;
        const std::size_t whole = bits / 32;
        const unsigned part = static_cast<unsigned>(bits % 32);
        shifted.limbs_.assign(whole, 0);
        std::uint32_t carry = 0;
        for (std::uint32_t limb : limbs_) {
            shifted.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
            carry = part == 0 ? 0 : limb >> (32 - part);
        }
        if (carry != 0)
            shifted.limbs_.push_back(carry);
        return shifted;
    }

    // -1, 0 or 1 as this number is below, equal to or above `other`.
    int Compare(const TBigNumber& other) const {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // Takes `other` away; `other` is not above this number.
    void Subtract(const TBigNumber& other) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint64_t taken = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
            borrow = limbs_[i] < taken ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>((borrow << 32) + limbs_[i] - taken);
        }
        Trim();
    }

private:
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

int BitLength(std::uint64_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

} // namespace

std::optional<double> NearestDouble(std::string_view digits, std::size_t decimals, bool negative) {
    TBigNumber numerator = TBigNumber::FromDigits(digits);
    if (numerator.IsZero())
        return negative ? -0.0 : 0.0;
    TBigNumber denominator = TBigNumber::PowerOfTen(decimals);

    // Scale by a power of two so that the quotient has 54 or 55 bits: the number is
    // (quotient + a fraction) * 2^exponent, the fraction telling only whether it is zero.
    const long long exponent = static_cast<long long>(numerator.BitLength()) -
                               static_cast<long long>(denominator.BitLength()) - 54;
    if (exponent >= 0)
        denominator = denominator.Shifted(static_cast<std::size_t>(exponent));
    else
        numerator = numerator.Shifted(static_cast<std::size_t>(-exponent));
    std::uint64_t quotient = 0;
    for (int bit = 55; bit >= 0; --bit) {
        const TBigNumber part = denominator.Shifted(static_cast<std::size_t>(bit));
        if (numerator.Compare(part) >= 0) {
            numerator.Subtract(part);
            quotient |= std::uint64_t(1) << bit;
        }
    }
    const bool inexact = !numerator.IsZero();

    // Round to the 53 bits of a double, or to fewer where the result is subnormal.
    constexpr long long kLowestExponent = -1074; // of the last bit of the smallest double
    constexpr long long kHighestExponent = 971;  // of the last bit of the largest double
    long long drop = BitLength(quotient) - 53;
    long long result_exponent = exponent + drop;
    if (result_exponent < kLowestExponent) {
        drop += kLowestExponent - result_exponent;
        result_exponent = kLowestExponent;
    }
    std::uint64_t mantissa = 0;
    if (drop < 64) {
        mantissa = quotient >> drop;
        const std::uint64_t rest = quotient & ((std::uint64_t(1) << drop) - 1);
        const std::uint64_t half = std::uint64_t(1) << (drop - 1);
        if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0)))
            ++mantissa;
    }
    if (mantissa == 0)
        return std::nullopt;
    if (mantissa == std::uint64_t(1) << 53) {
        mantissa >>= 1;
        ++result_exponent;
    }
    if (result_exponent > kHighestExponent)
        return std::nullopt;
    // Both steps are exact: the mantissa has at most 53 bits and the result is a double.
    const double magnitude =
        std::ldexp(static_cast<double>(mantissa), static_cast<int>(result_exponent));
    return negative ? -magnitude : magnitude;
}

} // namespace kalvo
