#include "render/blend.h"
#include "render/gradient.h"
#include "render/paint_fixture.h"
#include "render/section_painter.h"
#include "render/texture_fill.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kalvo {
namespace {

using test::ExpectPixels;
using test::Filled;
using test::Grey;
using test::MixedByMask;
using test::Parent;
using test::PerChannel;
using test::TTestSkin;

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
        std::function<TColor(TColor)> Expected; // from the parent's pixel
    } cases[] = {
        {0,
         [](TColor) {
             return SectionColor;
         }},
        {80,
         [](TColor behind) {
             return PerChannel(behind, SectionColor,
                               [](int d, int s) { return WeightedSum(d, s, 80 * 255 / 100); });
         }},
        {100,
         [](TColor behind) {
             return behind;
         }},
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
    PaintSectionFill(share.Skin.Model, share.Index, BitmapBackground(parent, 0, 0), 0, {0, 0, 5, 5},
                     {0, 0}, bitmap, -1, -1, 0x00AA55);
    ExpectPixels(
        bitmap, {0, 0, 5, 5}, [](int, int) { return 0x00AA55u; }, "custom colour");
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
    PaintSectionFill(skin.Model, index, ColorBackground(0x808080), 0, {0, 0, 3, 3}, {0, 0}, colour);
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
    PaintSectionFill(share.Skin.Model, share.Index, BitmapBackground(parent, 0, 0), 0, {2, 3, 6, 5},
                     {0, 0}, bitmap);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            if (!inside) {
                ASSERT_EQ(bitmap.Pixel(x, y), TColor(0x0A0B0C)) << x << ", " << y;
            }
        }
    // Inside, the background was read at the rectangle's own place.
    const TColor content =
        PerChannel(PerChannel(TShareSkin::Texture, TShareSkin::Gradient,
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
    PaintSectionWithMask(share.Skin.Model, share.Index, -1, -1, -1, bitmap, {0, 0}, {0, 0, 3, 3}, 0,
                         false, ColorBackground(TransparentColor));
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
        ExpectPixels(
            bitmap, {0, 0, 4, 4}, [](int, int) { return 0u; }, "refused rectangle");
    }
    TBitmap bitmap = Filled(4, 4, 0);
    PaintSection(skin.Model, 5, ColorBackground(TransparentColor), bitmap, {0, 0}, {0, 0, 4, 4}, 0,
                 true);
    EXPECT_EQ(bitmap.Pixel(0, 0), TColor(0));
    PaintSection(skin.Model, index, ColorBackground(TransparentColor), bitmap, {0, 0}, {0, 0, 4, 4},
                 0, true);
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
    PaintSection(skin.Model, index, ColorBackground(TransparentColor), bitmap, {0, 0}, {0, 0, 6, 5},
                 0, true);
    ExpectPixels(
        bitmap, {0, 0, 6, 5},
        [](int x, int y) {
            if (x == 0 || y == 0 || x == 5 || y == 4)
                return Grey(10); // the border, drawn after the corner image
            if (x == 1 && y == 1)
                return TColor(0x00FF00); // the corner image's own pixel
            return SectionColor;
        },
        "border and corner");
}

// Gradients that vary along the rectangle, over a coded texture and with the colour mixed in,
// against the same steps taken one at a time with the primitives over whole bitmaps.
TEST(PaintSectionFillTest, VaryingGradientsMatchTheStepsTakenOneByOne) {
    const TsGradArray gradients[] = {
        {{0xFFFFFF, 0x203040, 40, 0}, {0x203040, 0xC0E0F0, 60, 0}},      // vertical
        {{0x102030, 0xF0E0D0, 70, 1}, {0xF0E0D0, 0x00FF00, 30, 0}},      // horizontal
        {{0xFFFFFF, 0, 0, 2}, {0x405060, 0, 0, 0}, {0x00FF00, 0, 0, 0}}, // four triangles
        {{0xFFFFFF, 0x000000, 100, 0}},                                  // vertical, one row tall
    };
    const struct { int Gradient, Image; } shares[] = {{60, 30}, {70, 30}, {30, 0}, {100, 0}};
    for (const TsGradArray& steps : gradients)
        for (const auto& share : shares) {
            TTestSkin skin;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x)
                    skin.Master().SetPixel(
                        x, y, RGBColor(std::uint8_t(60 * x), 90, std::uint8_t(70 * y + 5)));
            const int texture = skin.AddMask({0, 0, 4, 3}, 1, 0, 0, itisaTexture, "S", "PATTERN");
            const int index = skin.AddSection("S");
            TsGeneralData& section = skin.Section(index);
            section.Color = 0x3366CC;
            section.GradientPercent = share.Gradient;
            section.ImagePercent = share.Image;
            section.GradientSteps = steps;
            const bool one_row = steps.size() == 1;
            const TRect rect{3, 2, 20, one_row ? 3 : 13};
            TBitmap bitmap = Filled(24, 16, 0x0A0B0C);
            PaintSectionFill(skin.Model, index, ColorBackground(TransparentColor), 0, rect, {0, 0},
                             bitmap);

            // The same, one step at a time.
            TBitmap expected = Filled(24, 16, 0x0A0B0C);
            const int w = rect.Width(), h = rect.Height();
            TBitmap gradient(w, h, pf24bit);
            PaintGradient(gradient, {0, 0, w, h}, steps);
            if (share.Image > 0) {
                TRect left = rect;
                FillTexture(expected, left, nullptr, 0, skin.Model, texture);
                BlendBitmapRect(expected, gradient, share.Image * 255 / 100, {rect.Left, rect.Top},
                                {0, 0, w, h});
            } else {
                PaintGradient(expected, rect, steps); // straight in: may leave pixels as they are
            }
            const int sum = share.Gradient + share.Image;
            if (sum < 100)
                BlendColorRect(expected, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1},
                               std::uint8_t(sum), section.Color);
            ExpectPixels(
                bitmap, {0, 0, 24, 16}, [&](int x, int y) { return expected.Pixel(x, y); },
                "mode " + std::to_string(steps.front().Mode) + ", gradient " +
                    std::to_string(share.Gradient) + ", image " + std::to_string(share.Image));
        }
}

// A 2 x 2 tile over its 2 x 2 mask rows at (0, 0) of the master bitmap: the image is blue
// except for one transparent pixel, the mask black (image shows) on the left, white on the
// right.
struct TMaskedTileSkin {
    static constexpr TColor Image = 0xFF0000;
    TTestSkin Skin;
    int Tile = -1;
    int Section = -1;

    explicit TMaskedTileSkin(int fill_mode, const char* key = "PATTERN") {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                Skin.Master().SetPixel(x, y, x == 1 && y == 1 ? TransparentColor : Image);
                Skin.Master().SetPixel(x, 2 + y, x == 0 ? 0 : 0xFFFFFF);
            }
        Tile = Skin.AddMask({0, 0, 2, 4}, 1, 1, fill_mode, itisaTexture, "PANEL", key);
        Section = Skin.AddSection("PANEL");
        Skin.Section(Section).Color = Skin.Section(Section).HotColor = SectionColor;
    }

    // What a tile pixel at (x, y) of the tiling makes of `below` (the background where the
    // pixel is transparent).
    static TColor Tiled(int x, int y, TColor below, TColor behind) {
        if (x % 2 == 1 && y % 2 == 1)
            return behind;
        return MixedByMask(below, Image, x % 2 == 0 ? 0 : 0xFFFFFF);
    }
};

TEST(PaintSectionFillTest, ASectionPatternWithMaskRowsIsMixedTileByTile) {
    TMaskedTileSkin skin(0);
    skin.Skin.Section(skin.Section).ImagePercent = 100;
    const TBitmap parent = Parent(6, 6);
    TBitmap bitmap = Filled(5, 4, 0x0A0B0C);
    PaintSectionFill(skin.Skin.Model, skin.Section, BitmapBackground(parent, 1, 0), 0, {0, 0, 5, 4},
                     {0, 0}, bitmap);
    // Content straight in (TRANSPARENCY 0): the mask mixes over what the bitmap held, and the
    // transparent pixel shows the parent.
    ExpectPixels(
        bitmap, {0, 0, 5, 4},
        [&](int x, int y) {
            return TMaskedTileSkin::Tiled(x, y, 0x0A0B0C, parent.Pixel(x + 1, y));
        },
        "masked pattern");
}

TEST(PaintSectionFillTest, ACallersMaskedPatternOfWholeTilesLiesOnTopInStateZero) {
    TMaskedTileSkin skin(tfWholeTiles, "MASKED");
    const TBitmap parent = Parent(8, 8);
    for (const TColor custom : {TransparentColor, TColor(0x00AA55)})
        for (int state : {0, 1}) {
            TBitmap bitmap = Filled(5, 5, 0);
            PaintSectionFill(skin.Skin.Model, skin.Section, BitmapBackground(parent, 2, 1), state,
                             {0, 0, 5, 5}, {0, 0}, bitmap, skin.Tile, -1, custom);
            const TColor fill = custom == TransparentColor ? SectionColor : custom;
            // The given index is no texture of the fill: the section's colour (or the custom
            // one) lies below; in state 0 the whole tiles go over it and the strips they leave
            // (column 4, row 4) show the parent.
            ExpectPixels(
                bitmap, {0, 0, 5, 5},
                [&](int x, int y) {
                    if (state != 0)
                        return fill;
                    if (x == 4 || y == 4)
                        return parent.Pixel(x + 2, y + 1);
                    return TMaskedTileSkin::Tiled(x, y, fill, parent.Pixel(x + 2, y + 1));
                },
                "state " + std::to_string(state) + (custom == TransparentColor ? "" : ", custom"));
        }
}

TEST(PaintSectionFillTest, HotStatesTakeTheHotPattern) {
    TTestSkin skin;
    skin.Master().SetPixel(0, 0, 0x111111);
    skin.Master().SetPixel(1, 0, 0x222222);
    skin.AddMask({0, 0, 1, 1}, 1, 0, 0, itisaTexture, "BUTTON", "PATTERN");
    skin.AddMask({1, 0, 2, 1}, 1, 0, 0, itisaTexture, "BUTTON", "HOTPATTERN");
    const int index = skin.AddSection("BUTTON");
    skin.Section(index).ImagePercent = 100;
    skin.Section(index).HotImagePercent = 100;
    for (int state : {0, 1, 2}) {
        TBitmap bitmap = Filled(2, 2, 0);
        PaintSectionFill(skin.Model, index, ColorBackground(TransparentColor), state, {0, 0, 2, 2},
                         {0, 0}, bitmap);
        EXPECT_EQ(bitmap.Pixel(1, 1), state == 0 ? 0x111111u : 0x222222u) << state;
    }
}

TEST(PaintSectionFillTest, PaintingIntoTheBackgroundsOwnBitmapMixesOverItsPixels) {
    TTestSkin skin;
    const int index = skin.AddSection("PANEL");
    skin.Section(index).Color = 0;
    for (int transparency : {100, 50}) {
        skin.Section(index).Transparency = transparency;
        TBitmap bitmap = Parent(4, 4);
        const TBitmap before = bitmap.Clone();
        PaintSectionFill(skin.Model, index, BitmapBackground(bitmap, 0, 0), 0, {0, 0, 4, 4}, {0, 0},
                         bitmap);
        ExpectPixels(
            bitmap, {0, 0, 4, 4},
            [&](int x, int y) {
                return PerChannel(before.Pixel(x, y), 0, [&](int d, int s) {
                    return transparency == 100 ? d : WeightedSum(d, s, 50 * 255 / 100);
                });
            },
            "transparency " + std::to_string(transparency));
    }
}

TEST(PaintSectionFillTest, ASingleRowIsMixedOverAnyParent) {
    TTestSkin skin;
    const int index = skin.AddSection("DIVIDER");
    skin.Section(index).Color = 0;
    skin.Section(index).Transparency = 50;
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        const TBitmap parent = Filled(5, 1, 0xFFFFFF, format);
        TBitmap bitmap = Filled(5, 1, 0x123456);
        PaintSectionFill(skin.Model, index, BitmapBackground(parent, 0, 0), 0, {0, 0, 5, 1}, {0, 0},
                         bitmap);
        EXPECT_EQ(bitmap.Pixel(4, 0), Grey(WeightedSum(255, 0, 50 * 255 / 100)))
            << (format == pf24bit ? "24" : "32") << "-bit parent";
    }
}

TEST(PaintSectionWithMaskTest, AReadyBackgroundIsCopiedOrMixedAndTheBorderFollowsTheOffset) {
    TTestSkin skin(8, 8, Grey(10));
    skin.Master().SetPixel(0, 0, TransparentColor);
    const int border = skin.AddMask({0, 0, 3, 3});
    skin.Mask(border).WL = skin.Mask(border).WT = skin.Mask(border).WR = skin.Mask(border).WB = 1;
    const int index = skin.AddSection("SCROLLBAR1H");
    skin.Section(index).Color = 0;
    const TBitmap parent = Parent(12, 12);
    const struct {
        int Transparency;
        std::function<TColor(TColor)> Inside; // from the parent's pixel
    } cases[] = {
        {100,
         [](TColor behind) {
             return behind;
         }},
        {50,
         [](TColor behind) {
             return PerChannel(behind, 0, [](int d, int s) { return WeightedSum(d, s, 127); });
         }},
        {-5,
         [](TColor) {
             return TColor(0x0A0B0C);
         }}, // no fill at all
    };
    for (const auto& c : cases) {
        skin.Section(index).Transparency = c.Transparency;
        TBitmap bitmap = Filled(6, 5, 0x0A0B0C);
        PaintSectionWithMask(skin.Model, index, border, -1, -1, bitmap, {3, 2}, {0, 0, 6, 5}, 0,
                             false, BitmapBackground(parent, 1, 1));
        // Inside the border, the fill; the border's transparent top-left pixel shows the
        // parent at the offset moved by (3, 2).
        ExpectPixels(
            bitmap, {1, 1, 5, 4},
            [&](int x, int y) { return c.Inside(parent.Pixel(x + 4, y + 3)); },
            "transparency " + std::to_string(c.Transparency));
        EXPECT_EQ(bitmap.Pixel(0, 0), parent.Pixel(4, 3)) << c.Transparency;
        EXPECT_EQ(bitmap.Pixel(1, 0), Grey(10)) << c.Transparency;
    }
}

TEST(PaintSectionWithMaskTest, NothingKnownBehindAFullyTransparentSectionShowsItsColour) {
    TTestSkin skin;
    const int index = skin.AddSection("SCROLLBAR2H");
    skin.Section(index).Color = SectionColor;
    skin.Section(index).Transparency = 100;
    for (const TColor known : {TColor(0x404040), TransparentColor}) {
        TBitmap bitmap = Filled(3, 3, 0);
        PaintSectionWithMask(skin.Model, index, -1, -1, -1, bitmap, {0, 0}, {0, 0, 3, 3}, 0, false,
                             ColorBackground(known));
        EXPECT_EQ(bitmap.Pixel(1, 1), known == TransparentColor ? SectionColor : known);
    }
}

} // namespace
} // namespace kalvo
