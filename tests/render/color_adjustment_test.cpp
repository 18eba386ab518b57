// Hue rotation and saturation change of single colours, and the adjustment of a whole loaded
// skin: its pictures, section colours and global colours, also when run by the loader.
#include "imaging/bmp_codec.h"
#include "imaging/hue_saturation.h"
#include "skin/skin_adjustment.h"
#include "skin/skin_loader.h"
#include "tests/render/paint_fixture.h"
#include "tests/skin/memory_skin_files.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kalvo {
namespace {

using test::Filled;
using test::Grey;

// ---- single colours ------------------------------------------------------------------------

TEST(HueSaturationTest, GreyColoursComeBackUnchanged) {
    for (int level : {0, 1, 127, 128, 254, 255})
        for (int amount : {-100, -49, 1, 30, 100, 250}) {
            EXPECT_EQ(ChangeSaturation(Grey(level), amount), Grey(level)) << level << " " << amount;
            EXPECT_EQ(RotateHue(amount, Grey(level)), Grey(level)) << level << " " << amount;
        }
    EXPECT_EQ(ChangeSaturation(RGBColor(9, 200, 30), 0), RGBColor(9, 200, 30));
}

TEST(HueSaturationTest, SaturationMovesEachChannelByItsDistanceFromTheAverage) {
    // c' = nearest(amount * (avg - c) / 100 + c), clamped; worked out by hand.
    struct Case {
        TColor color;
        int amount;
        TColor expected;
    };
    const Case cases[] = {
        // avg 100: red 200 - 50 = 150, green stays, blue 0 + 50.
        {RGBColor(200, 100, 0), 50, RGBColor(150, 100, 50)},
        // away from grey: red 250, blue -50 clamped to 0.
        {RGBColor(200, 100, 0), -50, RGBColor(250, 100, 0)},
        {RGBColor(200, 100, 0), 100, RGBColor(100, 100, 100)},
        // avg 1: red 3 - 0.5 = 2.5 goes to 2, green and blue 0.25 to 0.
        {RGBColor(3, 0, 0), 25, RGBColor(2, 0, 0)},
        // red 3.5 goes to 4, the others -0.25 to 0.
        {RGBColor(3, 0, 0), -25, RGBColor(4, 0, 0)},
        // The top byte is dropped.
        {0x05000000 | RGBColor(200, 100, 0), 50, RGBColor(150, 100, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeSaturation(c.color, c.amount), c.expected)
            << std::hex << c.color << std::dec << " by " << c.amount;
}

TEST(HueSaturationTest, HueTurnsAroundTheSixSectors) {
    // Worked out by hand from H, S = (V - min) / V and the sector formulas.
    struct Case {
        TColor color;
        int degrees;
        TColor expected;
    };
    const Case cases[] = {
        {RGBColor(255, 0, 0), 120, RGBColor(0, 255, 0)},
        {RGBColor(255, 0, 0), 240, RGBColor(0, 0, 255)},
        {RGBColor(255, 0, 0), -120, RGBColor(0, 0, 255)}, // negative turns go the other way
        {RGBColor(255, 0, 0), 360, RGBColor(255, 0, 0)},
        {RGBColor(255, 0, 0), -1080, RGBColor(255, 0, 0)},
        // INT_MAX is 127 more than a whole number of turns: sector 2, f = 7 / 60, so
        // (p, V, t) = (0, 255, nearest(255 * 7 / 60)) = (0, 255, 30).
        {RGBColor(255, 0, 0), INT_MAX, RGBColor(0, 255, 30)},
        {RGBColor(255, 255, 0), 60, RGBColor(0, 255, 0)}, // yellow (60) to green
        // V 200, S 0.5, H 0 + 30: sector 0, f 0.5: (V, V(1 - 0.25), V(1 - 0.5)).
        {RGBColor(200, 100, 100), 30, RGBColor(200, 150, 100)},
        // ... + 90: sector 1, f 0.5: (V(1 - 0.25), V, V(1 - 0.5)).
        {RGBColor(200, 100, 100), 90, RGBColor(150, 200, 100)},
        // H = 60 * 128 / 255 = 30.1; + 90 rounds to 120: pure green of V 255, S 1.
        {RGBColor(255, 128, 0), 90, RGBColor(0, 255, 0)},
        // V 90, S 2/3 (min 30), H 240 (blue); + 150 = 30: (V, V(1 - 0.5 S), V(1 - S)).
        {RGBColor(30, 30, 90), 150, RGBColor(90, 60, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotateHue(c.degrees, c.color), c.expected)
            << std::hex << c.color << std::dec << " by " << c.degrees;
}

// ---- the whole skin ------------------------------------------------------------------------

// A skin with one picture of each kind and one section of each kind of colour.
struct TAdjustedSkin {
    test::TTestSkin skin{4, 1, RGBColor(255, 0, 0)};
    int section = -1;

    TAdjustedSkin() {
        TBitmap& master = skin.Master();
        master.SetPixel(1, 0, TransparentColor);
        master.SetPixel(2, 0, Grey(90));
        master.SetPixel(3, 0, RGBColor(0, 0, 255));
        const int mask = skin.AddMask({0, 0, 2, 1});
        skin.Mask(mask).Image =
            std::make_unique<TBitmap>(Filled(2, 1, RGBColor(255, 0, 0), pf32bit, 77));
        skin.Mask(mask).Image->SetPixel(1, 0, TransparentColor, 0);
        TsPatternData pattern;
        pattern.Image = std::make_shared<const TBitmap>(Filled(2, 2, RGBColor(255, 0, 0)));
        skin.Model.PatternTable.push_back(pattern);

        section = skin.AddSection("BUTTON");
        TsGeneralData& s = skin.Section(section);
        s.Color = RGBColor(255, 0, 0);
        s.HotColor = Grey(200);
        s.FontColor = {RGBColor(0, 255, 0), clNone, RGBColor(0, 0, 255), clNone, clNone};
        s.HotFontColor = {clNone, RGBColor(255, 0, 0), clNone, clNone, clBtnFace};
        s.GradientSteps = {{RGBColor(255, 0, 0), RGBColor(0, 255, 0), 50, 0}};
        s.HotGradientSteps = {{Grey(7), RGBColor(0, 0, 255), 100, 1}};
        skin.Model.SkinData.Shadow1Color = RGBColor(255, 0, 0);
        skin.Model.SkinData.BorderColor = RGBColor(0, 255, 0);
    }
    const TsGeneralData& Section() { return skin.Section(section); }
};

TEST(AdjustSkinColorsTest, HueReachesEveryColourButGreysMagentaNoneAndPatterns) {
    TAdjustedSkin adjusted;
    AdjustSkinColors(adjusted.skin.Model, 120, 0);
    const TsSkinModel& model = adjusted.skin.Model;
    // Red -> green, green -> blue, blue -> red.
    EXPECT_EQ(model.MasterBitmap.Pixel(0, 0), RGBColor(0, 255, 0));
    EXPECT_EQ(model.MasterBitmap.Pixel(1, 0), TransparentColor);
    EXPECT_EQ(model.MasterBitmap.Pixel(2, 0), Grey(90));
    EXPECT_EQ(model.MasterBitmap.Pixel(3, 0), RGBColor(255, 0, 0));
    const TBitmap& image = *model.MaskTable[0].Image;
    EXPECT_EQ(image.PixelFormat(), pf32bit);
    EXPECT_EQ(image.Pixel(0, 0), RGBColor(0, 255, 0));
    EXPECT_EQ(image.Alpha(0, 0), 77);
    EXPECT_EQ(image.Pixel(1, 0), TransparentColor);
    EXPECT_EQ(model.PatternTable[0].Image->Pixel(0, 0), RGBColor(255, 0, 0));

    const TsGeneralData& s = adjusted.Section();
    EXPECT_EQ(s.Color, RGBColor(0, 255, 0));
    EXPECT_EQ(s.HotColor, Grey(200));
    EXPECT_EQ(s.FontColor.Color, RGBColor(0, 0, 255));
    EXPECT_EQ(s.FontColor.TCLeft, clNone);
    EXPECT_EQ(s.FontColor.TCTop, RGBColor(255, 0, 0));
    EXPECT_EQ(s.HotFontColor.TCLeft, RGBColor(0, 255, 0));
    EXPECT_EQ(s.HotFontColor.TCBottom, clBtnFace); // a system colour is no RGB value
    EXPECT_EQ(s.GradientSteps[0].Color1, RGBColor(0, 255, 0));
    EXPECT_EQ(s.GradientSteps[0].Color2, RGBColor(0, 0, 255));
    EXPECT_EQ(s.HotGradientSteps[0].Color1, Grey(7));
    EXPECT_EQ(s.HotGradientSteps[0].Color2, RGBColor(255, 0, 0));
    EXPECT_EQ(model.SkinData.Shadow1Color, RGBColor(0, 255, 0));
    EXPECT_EQ(model.SkinData.BorderColor, RGBColor(0, 0, 255));
}

TEST(AdjustSkinColorsTest, SaturationTakesTheNegatedRemainderAfterTheHue) {
    struct Case {
        int hue, saturation;
        TColor expected; // of the section colour, red (255, 0, 0) before: avg 85
    };
    const Case cases[] = {
        // -(50 rem 101) = -50: away from grey, red 255 + 85 clamped, the others 0 - 42.5.
        {0, 50, RGBColor(255, 0, 0)},
        // -(-30 rem 101) = 30: red 255 - 51 = 204, the others 25.5 -> 26 (to even).
        {0, -30, RGBColor(204, 26, 26)},
        // 131 rem 101 = 30 with the sign of 131: -30, away from grey.
        {0, 131, RGBColor(255, 0, 0)},
        // -131 rem 101 = -30: 30 towards grey.
        {0, -131, RGBColor(204, 26, 26)},
        // Hue first: green, then 30 towards grey.
        {120, -30, RGBColor(26, 204, 26)},
        // 101 and 202 leave a remainder of 0: no change.
        {0, 101, RGBColor(255, 0, 0)},
        {0, -202, RGBColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        TAdjustedSkin adjusted;
        AdjustSkinColors(adjusted.skin.Model, c.hue, c.saturation);
        EXPECT_EQ(adjusted.Section().Color, c.expected) << c.hue << " " << c.saturation;
        EXPECT_EQ(adjusted.skin.Master().Pixel(0, 0), c.expected) << c.hue << " " << c.saturation;
    }
}

TEST(AdjustSkinColorsTest, NothingChangesWithoutHueAndSaturation) {
    TAdjustedSkin adjusted;
    const TBitmap master = adjusted.skin.Master().Clone();
    const TBitmap image = adjusted.skin.Mask(0).Image->Clone();
    AdjustSkinColors(adjusted.skin.Model, 0, 0);
    EXPECT_TRUE(SamePixels(adjusted.skin.Master(), master));
    EXPECT_TRUE(SamePixels(*adjusted.skin.Mask(0).Image, image));
    EXPECT_EQ(adjusted.Section().Color, RGBColor(255, 0, 0));
    EXPECT_EQ(adjusted.Section().FontColor.TCTop, RGBColor(0, 0, 255));
    EXPECT_FALSE(SkinAdjustment(0, 0));
    EXPECT_TRUE(SkinAdjustment(0, 1));
    EXPECT_TRUE(SkinAdjustment(-5, 0));
}

TEST(AdjustSkinColorsTest, APixelTurnedIntoTheTransparentColourStaysVisible) {
    // Red turned by 300 degrees is exactly 0xFF00FF: it would become a hole in the picture.
    EXPECT_EQ(RotateHue(300, RGBColor(255, 0, 0)), TransparentColor);
    TAdjustedSkin adjusted;
    AdjustSkinColors(adjusted.skin.Model, 300, 0);
    EXPECT_EQ(adjusted.skin.Master().Pixel(0, 0), RGBColor(255, 1, 255));
    EXPECT_EQ(adjusted.skin.Mask(0).Image->Pixel(0, 0), RGBColor(255, 1, 255));
}

TEST(AdjustSkinColorsTest, TheLoaderRunsTheHookOnAFolderSkin) {
    testing::TMemorySkinFiles files;
    files.Add("C:\\Skins\\Red\\Options.dat",
              std::string("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nBORDERCOLOR=255\n"
                          "[BUTTON]\nCOLOR=255\nHOTCOLOR=8421504\n"));
    files.Add("C:\\Skins\\Red\\MASTER.BMP", WriteBMP(Filled(4, 4, RGBColor(255, 0, 0))));
    TsSkinModel plain;
    ASSERT_TRUE(LoadSkinFolder(plain, files, "C:\\Skins\\Red"));
    TsSkinModel turned;
    TSkinLoadOptions options;
    options.Adjust = SkinAdjustment(120, 0);
    ASSERT_TRUE(LoadSkinFolder(turned, files, "C:\\Skins\\Red", options));

    const TsGeneralData& before = plain.SectionTable.at(std::size_t(plain.FindSection("BUTTON")));
    const TsGeneralData& after = turned.SectionTable.at(std::size_t(turned.FindSection("BUTTON")));
    EXPECT_EQ(before.Color, RGBColor(255, 0, 0));
    EXPECT_EQ(after.Color, RGBColor(0, 255, 0));
    EXPECT_EQ(after.HotColor, Grey(128));
    EXPECT_EQ(turned.SkinData.BorderColor, RGBColor(0, 255, 0));
    EXPECT_EQ(plain.MasterBitmap.Pixel(2, 2), RGBColor(255, 0, 0));
    EXPECT_EQ(turned.MasterBitmap.Pixel(2, 2), RGBColor(0, 255, 0));
}

} // namespace
} // namespace kalvo
