// The manager's SkinInfo text: the version of an active skin with "." as the decimal
// separator whatever the locale, "N/A" without an active skin.
#include "skin/skin_info.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale>
#include <string>
#include <vector>

namespace kalvo {
namespace {

TsSkinData Skin(double version, bool active = true) {
    TsSkinData skin;
    skin.Version = version;
    skin.Active = active;
    return skin;
}

struct TVersionCase {
    double version;
    const char* text;
};

const std::vector<TVersionCase> VersionCases = {
    {6.14, "6.14"}, {6, "6"},     {6.2, "6.2"},      {6.29, "6.29"},
    {0.5, "0.5"},   {0, "0"},     {-0.0, "0"},       {12.125, "12.125"},
    {-1.5, "-1.5"}, {100, "100"}, {1e-5, "0.00001"}, {1e16, "10000000000000000"},
};

void ExpectVersions() {
    for (const TVersionCase& c : VersionCases)
        EXPECT_EQ(SkinInfoText(Skin(c.version)), c.text) << c.text;
}

TEST(SkinInfo, NotApplicableWithoutAnActiveSkin) {
    EXPECT_EQ(SkinInfoText(TsSkinData{}), "N/A");
    // A skin loaded but not (yet, or no longer) applied.
    EXPECT_EQ(SkinInfoText(Skin(6.14, false)), "N/A");
}

TEST(SkinInfo, VersionInDecimalNotation) {
    ExpectVersions();
}

TEST(SkinInfo, DigitsBeyondWhatADoubleHoldsAreRounded) {
    // Digits past the 15 a double holds faithfully are noise of the binary value.
    EXPECT_EQ(SkinInfoText(Skin(6.140000000000001)), "6.14");
    EXPECT_EQ(SkinInfoText(Skin(0.1 + 0.2)), "0.3");
    EXPECT_EQ(SkinInfoText(Skin(-0.999999999999999999)), "-1");
    EXPECT_EQ(SkinInfoText(Skin(123456789.123456789)), "123456789.123457");
    EXPECT_EQ(SkinInfoText(Skin(2.5e-16)), "0");
    EXPECT_EQ(SkinInfoText(Skin(-2.5e-16)), "0");
    // From 2^53 up every double is a whole number, written in all its digits.
    EXPECT_EQ(SkinInfoText(Skin(18014398509481988.0)), "18014398509481988");
    EXPECT_EQ(SkinInfoText(Skin(-1e20)), "-100000000000000000000");
    EXPECT_EQ(SkinInfoText(Skin(1e300)).size(), 301u);
}

// Restores the C and C++ global locales on leaving.
class TLocaleGuard {
public:
    TLocaleGuard() : cpp_(std::locale()) {
        if (const char* name = std::setlocale(LC_ALL, nullptr))
            c_ = name;
    }
    ~TLocaleGuard() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

private:
    std::locale cpp_;
    std::string c_ = "C";
};

struct TDecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// A C++ global locale with a decimal comma and thousands grouping, which needs no locale
// installed on the system.
TEST(SkinInfo, DecimalCommaInTheProgramsLocale) {
    TLocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new TDecimalComma));
    ExpectVersions();
}

// The C locale of a German user, where one is installed.
TEST(SkinInfo, DecimalCommaInTheUsersLocale) {
    TLocaleGuard guard;
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252"}) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string(std::localeconv()->decimal_point) == ",") {
            comma = true;
            break;
        }
    }
    if (!comma)
        GTEST_SKIP() << "no German locale installed: the decimal comma of a user's locale is "
                        "not tested here";
    try {
        std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
    } catch (const std::runtime_error&) {
        // The C library knows the locale, the C++ library does not: the C locale alone.
    }
    ExpectVersions();
}

} // namespace
} // namespace kalvo
