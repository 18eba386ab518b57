// Decimal text to double by exact integer arithmetic, independent of the locale and of the
// C++ library's number conversions.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kalvo {

// The double nearest to the decimal number whose digits ('0' to '9', without the point) are
// `digits`, the last `decimals` of them after the point; a tie goes to the even neighbour.
// Zero keeps its sign. nullopt when the number is beyond the largest double, or is not zero
// but nearer to zero than to the smallest one.
std::optional<double> NearestDouble(std::string_view digits, std::size_t decimals, bool negative);

} // namespace kalvo
