// A button's glyph drawn into its picture: the state image each state shows, the transparent
// colour of the bottom-left pixel, the half mix of a disabled glyph, Blend, grey glyphs, the
// alpha glyph with its reflection, an image list's glyph, and glyphs partly outside the
// picture. Expectations come from the formulas: a copy shows the glyph's pixel, BlendPicture
// gives nearest(s - x * (s - d)), the alpha copy ((s - d) * w + d * 256) shr 8.
#include "render/button_glyph.h"
#include "tests/render/paint_fixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kalvo {
namespace {

using test::Inside;
using test::Parent;

constexpr TColor Lime = 0x00FF00; // the glyphs' transparent colour
const TColor StateColors[4] = {RGBColor(200, 31, 47), RGBColor(20, 180, 60), RGBColor(70, 90, 230),
                               RGBColor(250, 240, 10)};
constexpr int GW = 3, GH = 3; // one state image

// `count` state images side by side, state k of colour StateColors[k], each with the
// transparent colour in its bottom-left and top-right pixels.
TBitmap StateGlyph(int count, TPixelFormat format = pf24bit) {
    TBitmap glyph(GW * count, GH, format);
    for (int k = 0; k < count; ++k)
        for (int y = 0; y < GH; ++y)
            for (int x = 0; x < GW; ++x) {
                const bool key = (x == 0 && y == GH - 1) || (x == GW - 1 && y == 0);
                glyph.SetPixel(k * GW + x, y, key ? Lime : StateColors[k]);
            }
    return glyph;
}

// The glyph's pixel (colour function of its own coordinates) over `before` where it lands
// inside the picture and is not `transparent`; `mix` combines glyph and picture pixels.
void ExpectGlyph(const TBitmap& dest, const TBitmap& before, TPoint at, int width, int height,
                 const std::function<TColor(int, int)>& glyph, TColor transparent,
                 const std::function<TColor(TColor, TColor)>& mix, const std::string& what) {
    test::ExpectPixels(
        dest,
        [&](int x, int y) {
            const TColor under = before.Pixel(x, y);
            if (!Inside({at.X, at.Y, at.X + width, at.Y + height}, x, y))
                return under;
            const TColor s = glyph(x - at.X, y - at.Y);
            return s == transparent ? under : mix(s, under);
        },
        what);
}

TColor Copied(TColor s, TColor) {
    return s;
}

// BlendPicture's d' = nearest(s - x * (s - d)), ties to even.
std::function<TColor(TColor, TColor)> Blended(double factor) {
    return [factor](TColor s, TColor d) {
        return test::PerChannel(s, d, [factor](int sc, int dc) {
            return int(std::nearbyint(sc - factor * (sc - dc)));
        });
    };
}

TColor Grey(TColor c) {
    return test::Grey((RedOf(c) + GreenOf(c) + BlueOf(c)) / 3);
}

std::function<TColor(int, int)> StateImage(const TBitmap& glyph, int k) {
    return [&glyph, k](int x, int y) {
        return glyph.Pixel(k * GW + x, y);
    };
}

TEST(ButtonGlyphTest, AGlyphOfFourStateImages) {
    const TBitmap glyph = StateGlyph(4);
    const TBitmap before = Parent(8, 6);
    struct Case {
        const char* what;
        bool enabled;
        int state;
        bool down;
        int image;
    };
    const Case cases[] = {
        {"idle", true, 0, false, 0},
        {"hot", true, 1, false, 0},
        {"disabled", false, 0, false, 1},
        {"disabled and hot", false, 1, false, 1},
        {"pressed", true, 2, false, 2},
        {"Down", true, 2, true, 3},
        {"Down, not pressed", true, 0, true, 0},
    };
    for (const Case& c : cases) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = {2, 1};
        how.NumGlyphs = 4;
        how.Enabled = c.enabled;
        how.State = c.state;
        how.Down = c.down;
        DrawButtonGlyph(dest, glyph, how);
        ExpectGlyph(dest, before, how.At, GW, GH, StateImage(glyph, c.image), Lime, Copied, c.what);
    }
}

TEST(ButtonGlyphTest, OneStateImageDisabledIsMixedHalfWithWhatLiesUnderIt) {
    const TBitmap glyph = StateGlyph(1);
    const TBitmap before = Parent(8, 6);
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    how.At = {2, 1};
    how.Enabled = false;
    how.DisabledGlyphKind = dgBlended;
    DrawButtonGlyph(dest, glyph, how);
    // Glyph (200, 31, 47) over the parent's (19, 193, 33) at (2, 1): 200 - 0.5 * 181 = 109.5,
    // to the even 110; 31 + 0.5 * 162 = 112; 47 - 0.5 * 14 = 40.
    EXPECT_EQ(before.Pixel(2, 1), RGBColor(19, 193, 33));
    EXPECT_EQ(dest.Pixel(2, 1), RGBColor(110, 112, 40));
    ExpectGlyph(dest, before, how.At, GW, GH, StateImage(glyph, 0), Lime, Blended(0.5),
                "dgBlended");
}

TEST(ButtonGlyphTest, OneStateImageDisabledLooks) {
    const TBitmap glyph = StateGlyph(1);
    const TBitmap before = Parent(8, 6);
    // Grey: (200 + 31 + 47) div 3 = 92; the transparent colour is read again from the grey
    // copy: (0 + 255 + 0) div 3 = 85, which no other pixel has.
    const auto grey = [&](int x, int y) {
        return Grey(glyph.Pixel(x, y));
    };
    struct Case {
        const char* what;
        unsigned kind;
        std::function<TColor(int, int)> picture;
        TColor transparent;
        std::function<TColor(TColor, TColor)> mix;
    };
    const Case cases[] = {
        {"grey and blended", dgBlended | dgGrayed, grey, test::Grey(85), Blended(0.5)},
        {"grey", dgGrayed, grey, test::Grey(85), Copied},
        {"neither", 0, StateImage(glyph, 0), Lime, Copied},
    };
    for (const Case& c : cases) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = {4, 2};
        how.Enabled = false;
        how.DisabledGlyphKind = c.kind;
        DrawButtonGlyph(dest, glyph, how);
        ExpectGlyph(dest, before, how.At, GW, GH, c.picture, c.transparent, c.mix, c.what);
    }
}

TEST(ButtonGlyphTest, BlendMixesTheGlyphInStateZeroOnly) {
    const TBitmap glyph = StateGlyph(1);
    const TBitmap before = Parent(8, 6);
    for (const int state : {0, 1, 2}) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = {2, 1};
        how.Blend = 40;
        how.State = state;
        DrawButtonGlyph(dest, glyph, how);
        if (state == 0) {
            // 200 - 0.4 * (200 - 19) = 127.6: 128.
            EXPECT_EQ(RedOf(dest.Pixel(2, 1)), 128);
        }
        ExpectGlyph(dest, before, how.At, GW, GH, StateImage(glyph, 0), Lime,
                    state == 0 ? Blended(0.4) : Copied, "Blend 40, state " + std::to_string(state));
    }
}

TEST(ButtonGlyphTest, BlendWithSeveralStateImages) {
    // Enabled, the state image is copied whatever Blend says; disabled in state 0, the
    // disabled image is mixed in by Blend, skipping the colour of the glyph's bottom-left pixel.
    const TBitmap glyph = StateGlyph(4);
    const TBitmap before = Parent(8, 6);
    struct Case {
        const char* what;
        bool enabled;
        int state;
        int image;
        bool blended;
    };
    const Case cases[] = {
        {"enabled", true, 0, 0, false},
        {"disabled", false, 0, 1, true},
        {"disabled and hot", false, 1, 1, false},
    };
    for (const Case& c : cases) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = {1, 2};
        how.NumGlyphs = 4;
        how.Blend = 40;
        how.Enabled = c.enabled;
        how.State = c.state;
        DrawButtonGlyph(dest, glyph, how);
        ExpectGlyph(dest, before, how.At, GW, GH, StateImage(glyph, c.image), Lime,
                    c.blended ? Blended(0.4) : Copied, c.what);
    }
}

TEST(ButtonGlyphTest, AGlyphPartlyOutsideThePicture) {
    const TBitmap glyph = StateGlyph(4);
    const TBitmap before = Parent(8, 6);
    for (const TPoint at : {TPoint{-1, 4}, TPoint{6, -2}, TPoint{-2, -2}, TPoint{7, 5}}) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = at;
        how.NumGlyphs = 4;
        how.State = 2;
        DrawButtonGlyph(dest, glyph, how);
        ExpectGlyph(dest, before, at, GW, GH, StateImage(glyph, 2), Lime, Copied,
                    "at " + std::to_string(at.X) + ", " + std::to_string(at.Y));
    }
    // Wholly outside: nothing changes.
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    how.At = {8, 0};
    DrawButtonGlyph(dest, StateGlyph(1), how);
    EXPECT_TRUE(SamePixels(dest, before));
}

// A 32-bit glyph of one state image without Blend is mixed in by its alpha.
TBitmap AlphaGlyph() {
    TBitmap glyph(2, 6, pf32bit);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 2; ++x)
            glyph.SetPixel(x, y, RGBColor(std::uint8_t(40 * y), std::uint8_t(250 - 30 * x), 99),
                           200);
    return glyph;
}

TColor ByAlpha(TColor s, TColor d, int w) {
    return test::PerChannel(s, d, [w](int sc, int dc) { return ((sc - dc) * w + dc * 256) >> 8; });
}

TEST(ButtonGlyphTest, A32BitGlyphIsMixedByItsAlpha) {
    const TBitmap glyph = AlphaGlyph();
    const TBitmap before = test::Filled(6, 12, test::Grey(100));
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    how.At = {1, 1};
    DrawButtonGlyph(dest, glyph, how);
    test::ExpectPixels(
        dest,
        [&](int x, int y) {
            if (!Inside({1, 1, 3, 7}, x, y))
                return before.Pixel(x, y);
            return ByAlpha(glyph.Pixel(x - 1, y - 1), before.Pixel(x, y), 200);
        },
        "alpha glyph");
}

TEST(ButtonGlyphTest, AReflectedAlphaGlyphFadesBelowItself) {
    const TBitmap glyph = AlphaGlyph();
    const TBitmap before = test::Filled(6, 12, test::Grey(100));
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    how.At = {1, 1};
    how.Reflected = true;
    DrawButtonGlyph(dest, glyph, how);
    // The glyph fills rows 1 to 6. Its reflection: j = 1 .. min(6 div 2 - 1, 12 - 7 - 1) = 2;
    // row 7 + j takes glyph row 6 - j - 1 at weight (200 div 3) * L div 255, L = 255 on the
    // first row, then 255 - 255 div 3 = 170: 66 and 44. Row 7 and rows from 10 on stay.
    test::ExpectPixels(
        dest,
        [&](int x, int y) {
            if (x < 1 || x >= 3)
                return before.Pixel(x, y);
            if (y >= 1 && y < 7)
                return ByAlpha(glyph.Pixel(x - 1, y - 1), before.Pixel(x, y), 200);
            if (y == 8)
                return ByAlpha(glyph.Pixel(x - 1, 4), before.Pixel(x, y), 66);
            if (y == 9)
                return ByAlpha(glyph.Pixel(x - 1, 3), before.Pixel(x, y), 44);
            return before.Pixel(x, y);
        },
        "reflection");
}

TEST(ButtonGlyphTest, A32BitGlyphWithBlendOrSeveralImagesIsDrawnAsABitmapGlyph) {
    // Blend 40: its 24-bit copy is mixed in by BlendPicture, its alpha unused, skipping the
    // colour of its bottom-left pixel.
    TBitmap glyph = StateGlyph(1, pf32bit);
    for (int y = 0; y < GH; ++y)
        for (int x = 0; x < GW; ++x)
            glyph.SetPixel(x, y, glyph.Pixel(x, y), 10); // nearly transparent
    const TBitmap before = Parent(8, 6);
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    how.At = {3, 3};
    how.Blend = 40;
    DrawButtonGlyph(dest, glyph, how);
    ExpectGlyph(dest, before, how.At, GW, GH, StateImage(glyph, 0), Lime, Blended(0.4),
                "32-bit glyph with Blend");

    const TBitmap states = StateGlyph(4, pf32bit);
    dest = before.Clone();
    how.Blend = 0;
    how.NumGlyphs = 4;
    how.State = 2;
    DrawButtonGlyph(dest, states, how);
    ExpectGlyph(dest, before, how.At, GW, GH, StateImage(states, 2), Lime, Copied,
                "32-bit glyph of four images");
}

TEST(ButtonGlyphTest, NothingIsDrawnFromAnEmptyGlyphOrTooManyStateImages) {
    const TBitmap before = Parent(8, 6);
    TBitmap dest = before.Clone();
    TGlyphDrawing how;
    DrawButtonGlyph(dest, TBitmap(), how);
    EXPECT_TRUE(SamePixels(dest, before));
    how.NumGlyphs = 5; // 3 columns for five images: none is a column wide
    DrawButtonGlyph(dest, StateGlyph(1), how);
    EXPECT_TRUE(SamePixels(dest, before));
}

// An image list's glyph in a 24-bit picture: the list's background 0xFF00FF at (1, 2) and
// (2, 2), a top-left pixel of its own colour, the rest one colour.
TBitmap ListPicture() {
    TBitmap picture = test::Filled(3, 3, RGBColor(200, 100, 0));
    picture.SetPixel(0, 0, RGBColor(10, 20, 30));
    picture.SetPixel(1, 2, TransparentColor);
    picture.SetPixel(2, 2, TransparentColor);
    return picture;
}

TEST(ListGlyphTest, StatesGreyAndBlend) {
    const TBitmap picture = ListPicture();
    const TBitmap before = Parent(8, 6);
    const auto plain = [&](int x, int y) {
        return picture.Pixel(x, y);
    };
    // Grey except the background, which still shows what lies under the glyph: (200 + 100 +
    // 0) div 3 = 100, and (10 + 20 + 30) div 3 = 20 for the top-left pixel.
    const auto grey = [&](int x, int y) {
        const TColor c = picture.Pixel(x, y);
        return c == TransparentColor ? c : Grey(c);
    };
    struct Case {
        const char* what;
        bool enabled;
        int state;
        bool grayed;
        int blend;
        unsigned kind;
        std::function<TColor(int, int)> glyph;
        std::function<TColor(TColor, TColor)> mix;
    };
    const Case cases[] = {
        {"idle", true, 0, false, 0, dgBlended, plain, Copied},
        {"Grayed", true, 0, true, 0, dgBlended, grey, Copied},
        {"Grayed but hot", true, 1, true, 0, dgBlended, plain, Copied},
        {"Blend 40", true, 0, false, 40, dgBlended, plain, Blended(0.4)},
        {"Blend 40 but pressed", true, 2, false, 40, dgBlended, plain, Copied},
        {"Grayed and Blend 40", true, 0, true, 40, dgBlended, grey, Blended(0.4)},
        {"disabled", false, 0, false, 0, dgBlended, plain, Blended(0.5)},
        {"disabled grey", false, 0, false, 0, dgBlended | dgGrayed, grey, Blended(0.5)},
        {"disabled grey only", false, 0, false, 0, dgGrayed, grey, Copied},
        {"disabled plain", false, 0, false, 0, 0, plain, Copied},
    };
    for (const Case& c : cases) {
        TBitmap dest = before.Clone();
        TGlyphDrawing how;
        how.At = {2, 2};
        how.Enabled = c.enabled;
        how.State = c.state;
        how.Grayed = c.grayed;
        how.Blend = c.blend;
        how.DisabledGlyphKind = c.kind;
        DrawListGlyph(dest, picture, TransparentColor, how);
        ExpectGlyph(dest, before, how.At, 3, 3, c.glyph, TransparentColor, c.mix, c.what);
    }
    // The picture itself is left as it was.
    EXPECT_TRUE(SamePixels(picture, ListPicture()));
}

} // namespace
} // namespace kalvo
