// Decimal text to double by integer arithmetic, checked against the C++ library's own
// correctly rounded reading of the same text.
#include "skin/nearest_double.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kalvo {
namespace {

// The C++ library's reading of "[-]digits" with a point before the last `decimals` digits;
// nullopt where it reports the value out of range.
std::optional<double> LibraryReading(const std::string& digits, std::size_t decimals,
                                     bool negative) {
    std::string text = negative ? "-" : "";
    // The whole part is the digits before the last `decimals` ones; when that is empty a "0" is
    // added, so "25" with 2 decimals, negative, becomes "-0.25".
    text += digits.substr(0, digits.size() - decimals);
    if (text.empty() || text == "-")
        text += '0';
    // The point is written even with no decimals, giving "2." for "2" and 0.
    text += '.';
    text += digits.substr(digits.size() - decimals);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A reading that stops before the end also counts as no value.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Digits and decimals of a text such as "12.5".
struct TDecimal {
    std::string digits;
    std::size_t decimals = 0;
};

TDecimal Split(const std::string& text) {
    // "12.5" gives digits "125" and 1 decimal; text without a point keeps every digit and 0
    // decimals.
    TDecimal split;
    const std::size_t point = text.find('.');
    split.digits = text;
    if (point != std::string::npos) {
        split.digits.erase(point, 1);
        split.decimals = text.size() - point - 1;
    }
    return split;
}

void ExpectAsLibrary(const std::string& text, bool negative = false) {
    const TDecimal d = Split(text);
    const std::optional<double> expected = LibraryReading(d.digits, d.decimals, negative);
    const std::optional<double> got = NearestDouble(d.digits, d.decimals, negative);
    // Presence is compared first, so a one-sided nullopt fails here and is never dereferenced.
    ASSERT_EQ(got.has_value(), expected.has_value()) << (negative ? "-" : "") << text;
    if (got) {
        // The sign is compared on its own because -0.0 == 0.0.
        EXPECT_EQ(std::signbit(*got), std::signbit(*expected)) << text;
        EXPECT_EQ(*got, *expected) << (negative ? "-" : "") << text;
    }
}

// All the digits of a value that a long double holds exactly, in fixed notation.
std::string ExactText(long double value) {
    std::vector<char> text(6000);
    // A binary fraction with k fractional bits has exactly k decimal places, so 1100 places write
    // every value these tests pass, down to half the smallest double (2^-1075), exactly.
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, 1100);
    EXPECT_EQ(error, std::errc());
    std::string exact(text.data(), end);
    // Trailing zeros and then a bare point are dropped, so "100.000" becomes "100" while the zeros
    // of the whole part stay.
    exact.erase(exact.find_last_not_of('0') + 1);
    if (exact.back() == '.')
        exact.pop_back();
    return exact;
}

TEST(NearestDouble, ShortDecimals) {
    EXPECT_EQ(NearestDouble("614", 2, false), 6.14);
    EXPECT_EQ(NearestDouble("629", 2, false), 6.29);
    EXPECT_EQ(NearestDouble("25", 2, true), -0.25);
    EXPECT_EQ(NearestDouble("2", 0, false), 2.0);
    // All-zero digits with the negative flag must give negative zero, which only signbit can tell
    // apart from 0.0.
    const std::optional<double> zero = NearestDouble("000", 2, true);
    ASSERT_TRUE(zero);
    EXPECT_EQ(*zero, 0.0);
    EXPECT_TRUE(std::signbit(*zero));
    for (const char* text : {"0.1", "0.2", "0.3", "6.30", "12.125", "100", "0.00001",
                             "10000000000000000", "9007199254740993", "123456789.123456789",
                             "0.1000000000000000055511151231257827021181583404541015625"})
        ExpectAsLibrary(text);
}

TEST(NearestDouble, RandomDecimalsOfEveryLength) {
    // A fixed seed makes every run check the same 20000 cases.
    std::mt19937_64 random(20240611);
    for (int n = 0; n < 20000; ++n) {
        const std::size_t length = 1 + random() % 40;
        std::string digits;
        for (std::size_t i = 0; i < length; ++i)
            digits += static_cast<char>('0' + random() % 10);
        // Decimals range from 0 to the whole length, so some cases have no whole part at all.
        const std::size_t decimals = random() % (length + 1);
        const TDecimal d{digits, decimals};
        const std::optional<double> expected = LibraryReading(d.digits, d.decimals, n % 2 == 1);
        const std::optional<double> got = NearestDouble(d.digits, d.decimals, n % 2 == 1);
        // Comparing the optionals tests both out-of-range agreement and value, though not the sign
        // of a zero.
        ASSERT_EQ(got, expected) << digits << " with " << decimals << " decimals";
    }
}

// Halfway between two neighbouring doubles the even one wins; a digit further on decides.
TEST(NearestDouble, HalfwayBetweenNeighbours) {
    // Halfway between two neighbouring doubles needs one bit more than a double holds; without it
    // the midpoint would round onto one of them.
    ASSERT_GE(std::numeric_limits<long double>::digits, 54)
        << "no long double to hold a halfway value";
    std::mt19937_64 random(7);
    std::vector<double> values = {1.0,
                                  6.14,
                                  0.1,
                                  1e15,
                                  9007199254740992.0,
                                  1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  3e-320};
    std::uniform_real_distribution<double> exponents(-320, 300);
    for (int n = 0; n < 300; ++n)
        values.push_back(std::pow(10.0, exponents(random)) * (1 + 0.001 * n));
    for (const double value : values) {
        const double next = std::nextafter(value, std::numeric_limits<double>::infinity());
        // The largest double has no finite neighbour above it.
        if (std::isinf(next))
            continue;
        const long double halfway = (static_cast<long double>(value) + next) / 2;
        const std::string text = ExactText(halfway);
        SCOPED_TRACE(text.substr(0, 60));
        ExpectAsLibrary(text);
        // Appending 0001 puts the text just above halfway, so the upper neighbour must win even
        // where a tie would go down.
        ExpectAsLibrary(text + (text.find('.') == std::string::npos ? ".0001" : "0001"));
        // The exact decimal value of a double must read back as that double.
        ExpectAsLibrary(ExactText(value));
    }
}

TEST(NearestDouble, OutOfRange) {
    // Beyond the largest double, and nearer to zero than to the smallest one.
    EXPECT_EQ(NearestDouble(std::string(400, '9'), 0, false), std::nullopt);
    // A long run of decimals with a value of 1 is still in range.
    EXPECT_EQ(NearestDouble("1" + std::string(330, '0'), 330, false).value_or(-1), 1.0);
    // One at the 330th decimal is nearer to zero than to the smallest double.
    EXPECT_EQ(NearestDouble("1", 330, false), std::nullopt);
    // Exactly halfway between zero and the smallest double: the even one, zero.
    ExpectAsLibrary(
        ExactText(static_cast<long double>(std::numeric_limits<double>::denorm_min()) / 2));
    // One at the 321st decimal lies among the subnormals.
    ExpectAsLibrary("0." + std::string(320, '0') + "1");
    ExpectAsLibrary("1" + std::string(308, '0'));
    // The two texts below sit close to the largest double, each to be judged in range or not as
    // the library judges it.
    ExpectAsLibrary("17976931348623158" + std::string(292, '0'));
    ExpectAsLibrary("17976931348623159" + std::string(292, '0'));
}

} // namespace
} // namespace kalvo
