// Rectangles in pixels, Right and Bottom exclusive, and points, as the painters and the skin
// model use them.
#pragma once

#include <cstdint>
#include <limits>

namespace kalvo {

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Measures summed in 64 bits (so that no value from a skin or a property overflows) held in 32
// bits: a result beyond the range stops at its ends.
constexpr std::int32_t ClampToInt32(std::int64_t value) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value < lowest ? lowest : value > highest ? highest : value);
}

// A rectangle from edges summed in 64 bits, each held as ClampToInt32 holds it.
constexpr TRect RectFrom64(std::int64_t left, std::int64_t top, std::int64_t right,
                           std::int64_t bottom) {
    return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

} // namespace kalvo
