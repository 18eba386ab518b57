// The halo of a glow: its size and screen position from the control's rectangle, the glow
// mask's margins and GLOWMARGIN, the nine-part border of a 32-bit glow picture with its alpha
// kept and premultiplied, the transparent centre, and the cuts along the visible part of a
// control that lies partly outside its parent.
#include "render/glow_image.h"
#include "tests/render/paint_fixture.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kalvo {
namespace {

using test::TTestSkin;

// The glow picture: 10 x 9, margins WL 3, WT 2, WR 4, WB 5, so that the middle pieces are 3
// columns (10 - 3 - 4) and 2 rows (9 - 2 - 5) of the source.
constexpr int PW = 10, PH = 9;
constexpr int WL = 3, WT = 2, WR = 4, WB = 5;

// Every pixel's colour differs from its neighbours' and its alpha tells its part of the nine.
TColor Coded(int x, int y) {
    return RGBColor(std::uint8_t(20 * x + 5), std::uint8_t(25 * y + 3),
                    std::uint8_t(7 * (x + y) + 1));
}
int Region(int p, int near, int far, int size) {
    return p < near ? 0 : p >= size - far ? 2 : 1;
}
std::uint8_t CodedAlpha(int x, int y) {
    return std::uint8_t(20 + 25 * (3 * Region(y, WT, WB, PH) + Region(x, WL, WR, PW)) +
                        (x + y) % 5);
}

struct TGlowSkin {
    TTestSkin skin{4, 4, 0};
    int glow = -1;

    // A glow mask as a "!" descriptor makes it: the whole picture, one frame, no mask rows,
    // StretchMode 4 (tiled edges) unless said otherwise.
    explicit TGlowSkin(TPixelFormat format = pf32bit, int stretch_mode = 4) {
        auto picture = std::make_unique<TBitmap>(PW, PH, format);
        for (int y = 0; y < PH; ++y)
            for (int x = 0; x < PW; ++x)
                picture->SetPixel(x, y, Coded(x, y), CodedAlpha(x, y));
        glow = skin.AddMask({0, 0, PW, PH}, 1, 0, stretch_mode, itisaGlow, "BUTTON", "GLOW0");
        TsMaskData& mask = skin.Mask(glow);
        mask.Image = std::move(picture);
        mask.WL = WL;
        mask.WT = WT;
        mask.WR = WR;
        mask.WB = WB;
    }
    TBitmap& Picture() { return *skin.Mask(glow).Image; }
    TGlowImage Build(const TRect& screen, const TRect& visible, int margin) {
        return BuildGlowImage(skin.Model, glow, screen, visible, margin);
    }
};

// The control of most tests: 20 x 12 at (100, 50) on the screen, GLOWMARGIN 1. The halo is
// W = 20 + 3 + 4 - 2 = 25 wide and H = 12 + 2 + 5 - 2 = 17 high, at (100 + 1 - 3, 50 + 1 - 2).
const TRect Control{100, 50, 120, 62};
const TRect AllVisible{0, 0, 20, 12};
constexpr int Margin = 1;
constexpr int W = 25, H = 17;

struct TPremultiplied {
    TColor Color;
    std::uint8_t Alpha;
    bool operator==(const TPremultiplied&) const = default;
};

TPremultiplied Premultiply(TColor color, std::uint8_t alpha) {
    return {test::PerChannel(color, 0, [alpha](int c, int) { return (c * alpha + 127) / 255; }),
            alpha};
}

TPremultiplied At(const TBitmap& bitmap, int x, int y) {
    return {bitmap.Pixel(x, y), bitmap.Alpha(x, y)};
}

// Pixel (x, y) of the whole halo from the picture: corners copied, edges tiled in pieces of
// the middle columns and rows, the centre left transparent.
TPremultiplied ExpectedHalo(const TBitmap& picture, int x, int y) {
    const int cw = PW - WL - WR, ch = PH - WT - WB;
    if (x >= WL && x < W - WR && y >= WT && y < H - WB)
        return {0, 0}; // the centre is not drawn
    const int sx = x < WL ? x : x >= W - WR ? PW - WR + (x - (W - WR)) : WL + (x - WL) % cw;
    const int sy = y < WT ? y : y >= H - WB ? PH - WB + (y - (H - WB)) : WT + (y - WT) % ch;
    const bool corner = (x < WL || x >= W - WR) && (y < WT || y >= H - WB);
    if (corner && picture.Pixel(sx, sy) == TransparentColor)
        return {0, 0}; // a corner's pixel of the transparent colour shows nothing
    return Premultiply(picture.Pixel(sx, sy), picture.Alpha(sx, sy));
}

void ExpectHaloPart(const TGlowImage& glow, const TBitmap& picture, int left_cut, int top_cut,
                    const std::string& what) {
    for (int y = 0; y < glow.Bitmap.Height(); ++y)
        for (int x = 0; x < glow.Bitmap.Width(); ++x)
            ASSERT_EQ(At(glow.Bitmap, x, y), ExpectedHalo(picture, x + left_cut, y + top_cut))
                << what << " at " << x << ", " << y;
}

TEST(GlowImageTest, SizeAndPositionOfAWholeHalo) {
    TGlowSkin glow;
    const TGlowImage image = glow.Build(Control, AllVisible, Margin);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(image.Bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(image.Bitmap.Width(), W);
    EXPECT_EQ(image.Bitmap.Height(), H);
    EXPECT_EQ(image.Position, (TPoint{98, 49}));
}

TEST(GlowImageTest, CornersArePremultipliedAndKeepTheirAlpha) {
    TGlowSkin glow;
    TBitmap& picture = glow.Picture();
    picture.SetPixel(0, 0, RGBColor(200, 100, 50), 40);
    picture.SetPixel(PW - 1, 0, RGBColor(255, 255, 255), 128);
    picture.SetPixel(0, PH - 1, RGBColor(90, 60, 30), 0);
    picture.SetPixel(PW - 1, PH - 1, RGBColor(0, 255, 128), 255);
    const TGlowImage image = glow.Build(Control, AllVisible, Margin);
    ASSERT_FALSE(image.Empty());
    // (200 * 40 + 127) / 255 = 31, (100 * 40 + 127) / 255 = 16, (50 * 40 + 127) / 255 = 8.
    EXPECT_EQ(At(image.Bitmap, 0, 0), (TPremultiplied{RGBColor(31, 16, 8), 40}));
    // (255 * 128 + 127) / 255 = 128.
    EXPECT_EQ(At(image.Bitmap, W - 1, 0), (TPremultiplied{RGBColor(128, 128, 128), 128}));
    // Alpha 0: nothing of the colour is left.
    EXPECT_EQ(At(image.Bitmap, 0, H - 1), (TPremultiplied{0, 0}));
    // Opaque: the colour as it is.
    EXPECT_EQ(At(image.Bitmap, W - 1, H - 1), (TPremultiplied{RGBColor(0, 255, 128), 255}));
}

TEST(GlowImageTest, EveryPixelOfTheBorderAndATransparentCentre) {
    TGlowSkin glow;
    glow.Picture().SetPixel(1, 0, TransparentColor, 200); // the colour key in a corner
    const TGlowImage image = glow.Build(Control, AllVisible, Margin);
    ASSERT_EQ(image.Bitmap.Width(), W);
    ExpectHaloPart(image, glow.Picture(), 0, 0, "whole halo");
    // The centre: every byte 0.
    for (int y = WT; y < H - WB; ++y)
        for (int x = WL; x < W - WR; ++x)
            ASSERT_EQ(At(image.Bitmap, x, y), (TPremultiplied{0, 0})) << x << ", " << y;
    EXPECT_EQ(At(image.Bitmap, 1, 0), (TPremultiplied{0, 0}));
}

TEST(GlowImageTest, CutsAlongTheVisiblePartOfTheControl) {
    struct Case {
        const char* what;
        TRect visible;
        int left_cut, top_cut, width, height;
        TPoint position;
    };
    const Case cases[] = {
        // Left: cut = WL + visible.Left - margin = 3 + 6 - 1 = 8; 25 - 8 = 17 wide, at
        // 100 + 1 + 8 - 3 = 106, the visible part's own left edge.
        {"cut on the left", {6, 0, 20, 12}, 8, 0, 17, 17, {106, 49}},
        // Right: cut = width + WR - visible width - margin = 20 + 4 - 15 - 1 = 8; 17 wide at 98,
        // ending at 115 = 100 + 15.
        {"cut on the right", {0, 0, 15, 12}, 0, 0, 17, 17, {98, 49}},
        // Both: left cut 3 + 5 - 1 = 7, right cut W - 7 - 9 = 9; the visible 9 columns.
        {"cut on both sides", {5, 0, 14, 12}, 7, 0, 9, 17, {105, 49}},
        // Top: cut = WT + visible.Top - margin = 2 + 3 - 1 = 4; 13 high at 50 + 1 + 4 - 2 = 53.
        {"cut at the top", {0, 3, 20, 12}, 0, 4, 25, 13, {98, 53}},
        // Half outside at the bottom: cut = 12 + WB - 6 - 1 = 10; 7 high, ending at 56.
        {"half outside at the bottom", {0, 0, 20, 6}, 0, 0, 25, 7, {98, 49}},
        // Top and bottom: top cut 2 + 4 - 1 = 5, bottom cut H - 5 - 5 = 7; 5 rows at 54.
        {"cut at top and bottom", {0, 4, 20, 9}, 0, 5, 25, 5, {98, 54}},
    };
    TGlowSkin glow;
    for (const Case& c : cases) {
        const TGlowImage image = glow.Build(Control, c.visible, Margin);
        ASSERT_FALSE(image.Empty()) << c.what;
        EXPECT_EQ(image.Bitmap.Width(), c.width) << c.what;
        EXPECT_EQ(image.Bitmap.Height(), c.height) << c.what;
        EXPECT_EQ(image.Position, c.position) << c.what;
        // The kept part is the whole halo's, moved by the cuts.
        ExpectHaloPart(image, glow.Picture(), c.left_cut, c.top_cut, c.what);
    }
}

TEST(GlowGeometryTest, TableOfCuts) {
    TsMaskData mask;
    mask.WL = WL;
    mask.WT = WT;
    mask.WR = WR;
    mask.WB = WB;
    struct Case {
        const char* what;
        TRect visible;
        int margin;
        int full_width, full_height, left, top, right, bottom;
        TPoint position;
    };
    const Case cases[] = {
        {"all visible", {0, 0, 20, 12}, 1, 25, 17, 0, 0, 0, 0, {98, 49}},
        {"left", {6, 0, 20, 12}, 1, 25, 17, 8, 0, 0, 0, {106, 49}},
        {"right", {0, 0, 15, 12}, 1, 25, 17, 0, 0, 8, 0, {98, 49}},
        // Bottom with a top cut: H - top cut - visible height = 17 - 5 - 5 = 7.
        {"top and bottom", {0, 4, 20, 9}, 1, 25, 17, 0, 5, 0, 7, {98, 54}},
        // Bottom alone: 12 + 5 - 6 - 1 = 10.
        {"bottom", {0, 0, 20, 6}, 1, 25, 17, 0, 0, 0, 10, {98, 49}},
        // GLOWMARGIN 6: W = 20 + 7 - 12 = 15, H = 12 + 7 - 12 = 7, at (100 + 6 - 3, 50 + 6 - 2).
        // The halo starts 3 columns inside the control, right of the visible part's left edge
        // at 1: 3 + 1 - 6 = -2 cuts nothing.
        {"nothing to cut on the left", {1, 0, 20, 12}, 6, 15, 7, 0, 0, 0, 0, {103, 54}},
        // 20 + 4 - 19 - 6 = -1 cuts nothing on the right either.
        {"nothing to cut on the right", {0, 0, 19, 12}, 6, 15, 7, 0, 0, 0, 0, {103, 54}},
        // GLOWMARGIN 0: W = 27, H = 19; top cut 2 + 2 - 0 = 4, bottom cut 19 - 4 - 8 = 7.
        {"margin 0", {0, 2, 20, 10}, 0, 27, 19, 0, 4, 0, 7, {97, 52}},
    };
    for (const Case& c : cases) {
        const TGlowGeometry g = GlowGeometry(mask, Control, c.visible, c.margin);
        ASSERT_TRUE(g.Valid) << c.what;
        EXPECT_EQ(g.FullWidth, c.full_width) << c.what;
        EXPECT_EQ(g.FullHeight, c.full_height) << c.what;
        EXPECT_EQ(g.LeftCut, c.left) << c.what;
        EXPECT_EQ(g.TopCut, c.top) << c.what;
        EXPECT_EQ(g.RightCut, c.right) << c.what;
        EXPECT_EQ(g.BottomCut, c.bottom) << c.what;
        EXPECT_EQ(g.Width, c.full_width - c.left - c.right) << c.what;
        EXPECT_EQ(g.Height, c.full_height - c.top - c.bottom) << c.what;
        EXPECT_EQ(g.Position, c.position) << c.what;
    }
}

TEST(GlowImageTest, NothingToShowGivesAnEmptyResult) {
    TGlowSkin glow;
    const auto empty = [&](int index, const TRect& screen, const TRect& visible, int margin) {
        return BuildGlowImage(glow.skin.Model, index, screen, visible, margin).Empty();
    };
    EXPECT_TRUE(empty(-1, Control, AllVisible, Margin)) << "no mask";
    EXPECT_TRUE(empty(99, Control, AllVisible, Margin)) << "an index beyond the table";
    EXPECT_TRUE(empty(glow.glow, {100, 50, 100, 62}, AllVisible, Margin)) << "no width";
    EXPECT_TRUE(empty(glow.glow, {100, 50, 120, 40}, AllVisible, Margin)) << "negative height";
    // 20 + 7 - 40 < 0.
    EXPECT_TRUE(empty(glow.glow, Control, AllVisible, 20)) << "margin larger than the halo";
    EXPECT_TRUE(empty(glow.glow, {INT_MIN, 0, INT_MAX, 10}, {0, 0, 1, 10}, Margin))
        << "wider than any bitmap";
    EXPECT_TRUE(empty(glow.glow, {0, 0, 100000, 100000}, {0, 0, 100000, 100000}, Margin))
        << "more pixels than a bitmap may have";
    // Both cuts meet: a visible part 0 columns wide that begins inside the halo.
    EXPECT_TRUE(empty(glow.glow, Control, {5, 0, 5, 12}, Margin)) << "nothing visible";

    glow.skin.Mask(glow.glow).OwnerManager = nullptr;
    EXPECT_TRUE(empty(glow.glow, Control, AllVisible, Margin)) << "a mask of no manager";
    glow.skin.Mask(glow.glow).OwnerManager = &glow.skin.Model;
    glow.skin.Mask(glow.glow).ImageCount = 0;
    EXPECT_TRUE(empty(glow.glow, Control, AllVisible, Margin)) << "no frame";
}

TEST(GlowImageTest, A24BitGlowPictureIsOpaqueWhereItIsDrawn) {
    TGlowSkin glow(pf24bit);
    glow.Picture().SetPixel(PW - 1, 0, TransparentColor); // the colour key in a corner
    const TGlowImage image = glow.Build(Control, AllVisible, Margin);
    ASSERT_EQ(image.Bitmap.Width(), W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool centre = x >= WL && x < W - WR && y >= WT && y < H - WB;
            const bool key = x == W - 1 && y == 0;
            ASSERT_EQ(image.Bitmap.Alpha(x, y), centre || key ? 0 : 255) << x << ", " << y;
        }
    ExpectHaloPart(image, glow.Picture(), 0, 0, "24-bit picture");
}

TEST(GlowImageTest, StretchedEdgesKeepTheirAlphaToo) {
    TGlowSkin glow(pf32bit, 5); // edges stretched
    glow.Picture().Fill(RGBColor(40, 80, 160), 100);
    // (40 * 100 + 127) / 255 = 16, (80 * 100 + 127) / 255 = 31, (160 * 100 + 127) / 255 = 63.
    const TPremultiplied drawn{RGBColor(16, 31, 63), 100};
    for (const TRect& visible : {AllVisible, TRect{6, 3, 15, 12}}) {
        const TGlowImage image = glow.Build(Control, visible, Margin);
        const TGlowGeometry g = GlowGeometry(glow.skin.Mask(glow.glow), Control, visible, Margin);
        ASSERT_EQ(image.Bitmap.Width(), g.Width);
        ASSERT_EQ(image.Bitmap.Height(), g.Height);
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x) {
                const int hx = x + g.LeftCut, hy = y + g.TopCut;
                const bool centre = hx >= WL && hx < W - WR && hy >= WT && hy < H - WB;
                const TPremultiplied expected = centre ? TPremultiplied{0, 0} : drawn;
                ASSERT_EQ(At(image.Bitmap, x, y), expected) << x << ", " << y;
            }
    }
}

TEST(PremultiplyAlphaTest, EveryAlphaOfOneChannel) {
    TBitmap bitmap(256, 1, pf32bit);
    for (int a = 0; a < 256; ++a)
        bitmap.SetPixel(a, 0, RGBColor(255, 128, 1), std::uint8_t(a));
    PremultiplyAlpha(bitmap);
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(RedOf(bitmap.Pixel(a, 0)), (255 * a + 127) / 255) << a;
        ASSERT_EQ(GreenOf(bitmap.Pixel(a, 0)), (128 * a + 127) / 255) << a;
        ASSERT_EQ(BlueOf(bitmap.Pixel(a, 0)), (1 * a + 127) / 255) << a;
        ASSERT_EQ(bitmap.Alpha(a, 0), a);
    }
    TBitmap opaque = test::Filled(2, 2, 0x405060); // 24 bits: nothing to do
    PremultiplyAlpha(opaque);
    EXPECT_EQ(opaque.Pixel(1, 1), TColor(0x405060));
}

} // namespace
} // namespace kalvo
