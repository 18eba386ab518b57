#include "render/section_painter.h"

#include "render/paint_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace kalvo {
namespace {

using test::Filled;
using test::Grey;
using test::TTestSkin;
using test::Parent;
using test::ExpectPixels;
using test::PerChannel;

// The two weighted sums the painters use, written out here from their definitions.
int WeightedSum(int d, int s, int a) {
    return (d * a + s * (255 - a) + 127) >> 8;
}
// keep % of the pixel and the rest of the colour, rounded on the exact value, ties to even.
int KeepPercent(int pixel, int color, int keep) {
    const int sum = keep * pixel + (100 - keep) * color;
    const int whole = sum / 100, rest = sum % 100;
    return rest > 50 || (rest == 50 && whole % 2 == 1) ? whole + 1 : whole;
}

constexpr TColor SectionColor = 0x2060A0;

TEST(PaintSectionFillTest, TransparencyMixesTheColourOverTheParentsImage) {
    // The control lies at (2, 1) in its parent, whose origin is at (1, 0) of the image.
    const TBitmap parent = Parent(12, 8);
    const BackgroundInfo background = BitmapBackground(parent, 1, 0);
    const struct {
        int Transparency;
        std::function<TColor(TColor)> Expected;  // from the parent's pixel
    } cases[] = {
        {0, [](TColor) { return SectionColor; }},
        {80,
         [](TColor behind) {
             return PerChannel(behind, SectionColor,
                               [](int d, int s) { return WeightedSum(d, s, 80 * 255 / 100); });
         }},
        {100, [](TColor behind) { return behind; }},
    };
    for (const auto& c : cases) {
        TTestSkin skin;
        const int index = skin.AddSection("PANEL");
        skin.Section(index).Color = SectionColor;
        skin.Section(index).Transparency = c.Transparency;
        TBitmap bitmap = Filled(6, 5, 0x010203);
        PaintSectionFill(skin.Model, index, background, 0, {0, 0, 6, 5}, {2, 1}, bitmap);
        ExpectPixels(
            bitmap, {0, 0, 6, 5},
            [&](int x, int y) { return c.Expected(parent.Pixel(x + 3, y + 1)); },
            "transparency " + std::to_string(c.Transparency));
    }
}

TEST(PaintSectionFillTest, EightyPercentOverWhiteWithBlackGivesTwoHundredThree) {
    TTestSkin skin;
    const int index = skin.AddSection("PANEL");
    skin.Section(index).Color = 0;
    skin.Section(index).Transparency = 80;
    const TBitmap white = Filled(4, 4, 0xFFFFFF);
    TBitmap bitmap = Filled(4, 4, 0);
    PaintSectionFill(skin.Model, index, BitmapBackground(white, 0, 0), 0, {0, 0, 4, 4}, {0, 0},
                     bitmap);
    EXPECT_EQ(bitmap.Pixel(3, 3), Grey(203));
}

// A section whose texture (its PATTERN, tiled) and gradient are single colours, so that the
// shares of texture, gradient and colour show in every pixel.
struct TShareSkin {
    static constexpr TColor Texture = 0x3050F0;
    static constexpr TColor Gradient = 0xE0A010;
    TTestSkin Skin;
    int Index = -1;
    int TextureMask = -1;

    TShareSkin(int gradient_percent, int image_percent) {
        Skin.Master().SetPixel(0, 0, Texture);
        Skin.Master().SetPixel(1, 0, Texture);
        TextureMask = Skin.AddMask({0, 0, 2, 1}, 1, 0, 0, itisaTexture, "BUTTON", "PATTERN");
        Index = Skin.AddSection("BUTTON");
        TsGeneralData& section = Skin.Section(Index);
        section.Color = SectionColor;
        section.GradientPercent = gradient_percent;
        section.ImagePercent = image_percent;
        section.GradientSteps = {{Gradient, Gradient, 100, 0}};
    }
};

TEST(PaintSectionFillTest, TextureGradientAndColourTakeTheirShares) {
    const auto texture_under_gradient = [](int image_percent) {
        return PerChannel(TShareSkin::Texture, TShareSkin::Gradient, [=](int t, int g) {
            return WeightedSum(t, g, image_percent * 255 / 100);
        });
    };
    const struct {
        int Gradient, Image;
        TColor Expected;
    } cases[] = {
        // 80 + 20: the texture keeps 20 % under the gradient and no colour is mixed in.
        {80, 20, texture_under_gradient(20)},
        // Neither: the plain colour.
        {0, 0, SectionColor},
        // The gradient alone keeps 30 % and the colour takes 70 %.
        {30, 0,
         PerChannel(TShareSkin::Gradient, SectionColor,
                    [](int g, int c) { return KeepPercent(g, c, 30); })},
        // The texture alone likewise.
        {0, 30,
         PerChannel(TShareSkin::Texture, SectionColor,
                    [](int t, int c) { return KeepPercent(t, c, 30); })},
        // Over 100 in all: texture and gradient, and no colour.
        {100, 5, texture_under_gradient(5)},
        {100, 0, TShareSkin::Gradient},
        {0, 100, TShareSkin::Texture},
    };
    for (const auto& c : cases) {
        TShareSkin share(c.Gradient, c.Image);
        TBitmap bitmap = Filled(5, 3, 0);
        PaintSectionFill(share.Skin.Model, share.Index, ColorBackground(TransparentColor), 0,
                         {0, 0, 5, 3}, {0, 0}, bitmap);
        ExpectPixels(
            bitmap, {0, 0, 5, 3}, [&](int, int) { return c.Expected; },
            "gradient " + std::to_string(c.Gradient) + ", image " + std::to_string(c.Image));
    }
}

TEST(PaintSectionFillTest, TheHotStateReadsTheHotValues) {
    TShareSkin share(0, 0);
    TsGeneralData& section = share.Skin.Section(share.Index);
    section.HotColor = 0x00FF00;
    section.HotGradientPercent = 100;
    section.HotGradientSteps = {{0x0000FF, 0x0000FF, 100, 0}};
    for (int state : {1, 2, 7}) {
        TBitmap bitmap = Filled(3, 3, 0);
        PaintSectionFill(share.Skin.Model, share.Index, ColorBackground(TransparentColor), state,
                         {0, 0, 3, 3}, {0, 0}, bitmap);
        EXPECT_EQ(bitmap.Pixel(1, 1), TColor(0x0000FF)) << state;
    }
    // A hot state without a gradient shows the hot colour.
    section.HotGradientPercent = 0;
    TBitmap bitmap = Filled(3, 3, 0);
    PaintSectionFill(share.Skin.Model, share.Index, ColorBackground(TransparentColor), 1,
                     {0, 0, 3, 3}, {0, 0}, bitmap);
    EXPECT_EQ(bitmap.Pixel(2, 2), TColor(0x00FF00));
}

TEST(PaintSectionFillTest, ATextureThatLeavesAStripHasItFilledWithTheColour) {
    // Fill mode 2: one row of tiles along the top; the rows below take the section colour.
    TShareSkin share(0, 100);
    share.Skin.Mask(share.TextureMask).StretchMode = 2;
    TBitmap bitmap = Filled(4, 3, 0);
    PaintSectionFill(share.Skin.Model, share.Index, ColorBackground(TransparentColor), 0,
                     {0, 0, 4, 3}, {0, 0}, bitmap);
    ExpectPixels(
        bitmap, {0, 0, 4, 3},
        [](int, int y) { return y == 0 ? TShareSkin::Texture : SectionColor; }, "mode 2");
}

TEST(PaintSectionFillTest, AJpegPatternIsTiledWhenTheSectionHasNoTextureMask) {
    TTestSkin skin;
    const int index = skin.AddSection("FORM");
    skin.Section(index).ImagePercent = 100;
    auto pattern = std::make_shared<TBitmap>(Filled(3, 2, 0x112233));
    pattern->SetPixel(0, 0, 0x445566);
    skin.Model.PatternTable.push_back({pattern, "FORM", "PATTERN"});
    TBitmap bitmap = Filled(7, 5, 0);
    PaintSectionFill(skin.Model, index, ColorBackground(TransparentColor), 0, {0, 0, 7, 5}, {0, 0},
                     bitmap);
    ExpectPixels(
        bitmap, {0, 0, 7, 5},
        [](int x, int y) { return x % 3 == 0 && y % 2 == 0 ? 0x445566u : 0x112233u; }, "pattern");
}

TEST(PaintSectionFillTest, ACustomColourIsPaintedOpaquely) {
    TShareSkin share(50, 50);
    share.Skin.Section(share.Index).Transparency = 80;
    const TBitmap parent = Parent(5, 5);
    TBitmap bitmap = Filled(5, 5, 0);
    PaintSectionFill(share.Skin.Model, share.Index, BitmapBackground(parent, 0, 0), 0,
                     {0, 0, 5, 5}, {0, 0}, bitmap, -1, -1, 0x00AA55);
    ExpectPixels(bitmap, {0, 0, 5, 5}, [](int, int) { return 0x00AA55u; }, "custom colour");
}

TEST(PaintSectionFillTest, WhatIsKnownOfTheBackgroundDecidesTheTransparentLook) {
    TTestSkin skin;
    const int index = skin.AddSection("PANEL");
    skin.Section(index).Color = SectionColor;
    skin.Section(index).Transparency = 80;
    // Nothing known behind the control: its content is painted as if it were opaque.
    TBitmap unknown = Filled(3, 3, 0);
    PaintSectionFill(skin.Model, index, ColorBackground(TransparentColor), 0, {0, 0, 3, 3}, {0, 0},
                     unknown);
    EXPECT_EQ(unknown.Pixel(1, 1), SectionColor);
    // A background known only by its colour: with neither texture nor gradient the section's
    // content is that colour, mixed over the same colour (which the weighted sum's rounding
    // takes down by one).
    TBitmap colour = Filled(3, 3, 0);
    PaintSectionFill(skin.Model, index, ColorBackground(0x808080), 0, {0, 0, 3, 3}, {0, 0},
                     colour);
    EXPECT_EQ(colour.Pixel(1, 1), Grey(WeightedSum(128, 128, 80 * 255 / 100)));
    // ... and at TRANSPARENCY 100 only that colour.
    skin.Section(index).Transparency = 100;
    skin.Section(index).GradientPercent = 100;
    TBitmap full = Filled(3, 3, 0);
    PaintSectionFill(skin.Model, index, ColorBackground(0x404040), 0, {0, 0, 3, 3}, {0, 0}, full);
    EXPECT_EQ(full.Pixel(2, 2), TColor(0x404040));
}

TEST(PaintSectionFillTest, PaintsOnlyItsRectangle) {
    TShareSkin share(30, 20);
    share.Skin.Section(share.Index).Transparency = 40;
    const TBitmap parent = Parent(8, 8);
    TBitmap bitmap = Filled(8, 8, 0x0A0B0C);
    PaintSectionFill(share.Skin.Model, share.Index, BitmapBackground(parent, 0, 0), 0,
                     {2, 3, 6, 5}, {0, 0}, bitmap);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            if (!inside) {
                ASSERT_EQ(bitmap.Pixel(x, y), TColor(0x0A0B0C)) << x << ", " << y;
            }
        }
    // Inside, the background was read at the rectangle's own place.
    const TColor content = PerChannel(
        PerChannel(TShareSkin::Texture, TShareSkin::Gradient,
                   [](int t, int g) { return WeightedSum(t, g, 20 * 255 / 100); }),
        SectionColor, [](int p, int c) { return KeepPercent(p, c, 50); });
    ExpectPixels(
        bitmap, {2, 3, 6, 5},
        [&](int x, int y) {
            return PerChannel(parent.Pixel(x, y), content,
                              [](int d, int s) { return WeightedSum(d, s, 40 * 255 / 100); });
        },
        "40 % over the parent");
}

TEST(PaintSectionWithMaskTest, SharesAboveOneHundredEndInThePlainColour) {
    const struct {
        int Gradient, Image;
        TColor Expected;
    } cases[] = {
        {100, 5, SectionColor},
        {100, 0, TShareSkin::Gradient},
        {0, 0, SectionColor},
        {60, 40,
         PerChannel(TShareSkin::Texture, TShareSkin::Gradient,
                    [](int t, int g) { return WeightedSum(t, g, 40 * 256 / 100); })},
    };
    for (const auto& c : cases) {
        TShareSkin share(c.Gradient, c.Image);
        TBitmap bitmap = Filled(4, 4, 0);
        PaintSectionWithMask(share.Skin.Model, share.Index, -1, share.TextureMask, -1, bitmap,
                             {0, 0}, {0, 0, 4, 4}, 0, true, ColorBackground(TransparentColor));
        ExpectPixels(
            bitmap, {0, 0, 4, 4}, [&](int, int) { return c.Expected; },
            "gradient " + std::to_string(c.Gradient) + ", image " + std::to_string(c.Image));
    }
}

TEST(PaintSectionWithMaskTest, TakesNoPatternOfItsOwnAndColoursOnlyWithAReadyBackground) {
    // No texture index: the section's PATTERN is not looked up.
    TShareSkin share(0, 100);
    TBitmap bitmap = Filled(3, 3, 0);
    PaintSectionWithMask(share.Skin.Model, share.Index, -1, -1, -1, bitmap, {0, 0},
                         {0, 0, 3, 3}, 0, false, ColorBackground(TransparentColor));
    // Sum 100 and nothing painted: the bitmap keeps what it held.
    EXPECT_EQ(bitmap.Pixel(1, 1), TColor(0));
    // A background known only by its colour is not mixed in: TRANSPARENCY 50 paints the
    // content directly.
    TTestSkin skin;
    const int index = skin.AddSection("SCROLLBAR1H");
    skin.Section(index).Color = SectionColor;
    skin.Section(index).Transparency = 50;
    TBitmap direct = Filled(3, 3, 0);
    PaintSectionWithMask(skin.Model, index, -1, -1, -1, direct, {0, 0}, {0, 0, 3, 3}, 0, false,
                         ColorBackground(0xFFFFFF));
    EXPECT_EQ(direct.Pixel(0, 0), SectionColor);
    // A rectangle reaching beyond the bitmap paints nothing.
    TBitmap outside = Filled(3, 3, 0);
    PaintSectionWithMask(skin.Model, index, -1, -1, -1, outside, {0, 0}, {0, 0, 4, 3}, 0, false,
                         ColorBackground(TransparentColor));
    EXPECT_EQ(outside.Pixel(0, 0), TColor(0));
}

TEST(PaintSectionTest, RefusesRectanglesOutsideTheBitmapAndInvalidSections) {
    TTestSkin skin;
    const int index = skin.AddSection("PANEL");
    skin.Section(index).Color = SectionColor;
    const TRect refused[] = {{0, 0, 5, 4}, {-1, 0, 3, 3}, {0, -1, 3, 3}, {2, 2, 2, 3}};
    for (const TRect& rect : refused) {
        TBitmap bitmap = Filled(4, 4, 0);
        PaintSection(skin.Model, index, ColorBackground(TransparentColor), bitmap, {0, 0}, rect, 0,
                     true);
        ExpectPixels(bitmap, {0, 0, 4, 4}, [](int, int) { return 0u; }, "refused rectangle");
    }
    TBitmap bitmap = Filled(4, 4, 0);
    PaintSection(skin.Model, 5, ColorBackground(TransparentColor), bitmap, {0, 0}, {0, 0, 4, 4}, 0,
                 true);
    EXPECT_EQ(bitmap.Pixel(0, 0), TColor(0));
    PaintSection(skin.Model, index, ColorBackground(TransparentColor), bitmap, {0, 0},
                 {0, 0, 4, 4}, 0, true);
    EXPECT_EQ(bitmap.Pixel(3, 3), SectionColor);
}

TEST(PaintSectionTest, BorderAndCornerImagesLieOverTheFill) {
    // A border of one pixel all round: grey 10 corners and edges, centre drawn only with
    // the centre bit; a top-left corner image of 2 x 2 whose transparent pixel keeps the fill.
    TTestSkin skin(16, 16, Grey(10));
    const int border = skin.AddMask({0, 0, 3, 3});
    skin.Mask(border).WL = skin.Mask(border).WT = skin.Mask(border).WR = skin.Mask(border).WB = 1;
    skin.Master().SetPixel(8, 0, 0x00FF00);
    skin.Master().SetPixel(9, 0, TransparentColor);
    skin.Master().SetPixel(8, 1, 0x00FF00);
    skin.Master().SetPixel(9, 1, 0x00FF00);
    const int corner = skin.AddMask({8, 0, 10, 2}, 1, 0, 0, itisaGlyph, "PANEL", "IMGTOPLEFT");
    const int index = skin.AddSection("PANEL");
    skin.Section(index).Color = SectionColor;
    skin.Section(index).BordersMaskIndex = border;
    skin.Section(index).CornerTopLeftIndex = corner;
    TBitmap bitmap = Filled(6, 5, 0);
    PaintSection(skin.Model, index, ColorBackground(TransparentColor), bitmap, {0, 0},
                 {0, 0, 6, 5}, 0, true);
    ExpectPixels(
        bitmap, {0, 0, 6, 5},
        [](int x, int y) {
            if (x == 0 || y == 0 || x == 5 || y == 4)
                return Grey(10);  // the border, drawn after the corner image
            if (x == 1 && y == 1)
                return TColor(0x00FF00);  // the corner image's own pixel
            return SectionColor;
        },
        "border and corner");
}

} // namespace
} // namespace kalvo
