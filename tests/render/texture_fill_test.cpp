/*
 * Tests FillTexture and FillMaskedTexture, which paint a skin mask's texture into a rectangle of a
 * bitmap. The fixtures draw small textures into a test skin's master bitmap and register them as
 * texture masks. FillTexture takes the rectangle by reference: depending on the mode it tiles or
 * stretches the texture over the whole rectangle or over one band along an edge, then shrinks the
 * rectangle to the part still left for the caller. FillMaskedTexture blends image pixels through
 * mask rows and shows a background where a texture pixel is TransparentColor. Expected pictures
 * are given per pixel through ExpectPixels, with coded textures whose colours reveal the tile
 * position each pixel came from.
 */
#include "render/paint_fixture.h"
#include "render/texture_fill.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kalvo {
namespace {

using test::ExpectPixels;
using test::Filled;
using test::Inside;
using test::MixedByMask;
using test::Parent;
using test::TTestSkin;
using test::ExpectUntouchedOutside;

// The canvas fill; any pixel still holding it was not painted.
constexpr TColor Sentinel = 0x5A5A5A;
// As a texture pixel it marks transparency, and as a ColorBackground it means no colour is known,
// so the old pixel stays.
constexpr TColor Magenta = TransparentColor;

// A texture pixel that tells where it came from.
TColor Coded(int x, int y) {
    // Red steps by 30 per column and green by 40 per row, so each pixel of a texture has its own
    // colour.
    return RGBColor(std::uint8_t(50 + 30 * x), std::uint8_t(60 + 40 * y), 7);
}

// Unlike %, the result stays in [0, b) for negative a as well.
int Mod(int a, int b) {
    return ((a % b) + b) % b;
}

// A 3 x 2 texture of coded pixels at (10, 20) of the master bitmap, and textures striped by
// row and by column for the stretched modes.
class FillTextureTest : public ::testing::Test {
protected:
    // Three 3 x 2 textures go into the master bitmap: coded at (10, 20), uniform rows at (20, 20)
    // and uniform columns at (20, 24).
    FillTextureTest() {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                skin.Master().SetPixel(10 + x, 20 + y, Coded(x, y));
                skin.Master().SetPixel(20 + x, 20 + y, y == 0 ? RowA : RowB);
                skin.Master().SetPixel(20 + x, 24 + y, Column[x]);
            }
        // The second argument is the frame count; the masks test below passes 0 for a mask with no
        // frames.
        coded = skin.AddMask({10, 20, 13, 22}, 1, 0, 0, itisaTexture);
        rows = skin.AddMask({20, 20, 23, 22}, 1, 0, 0, itisaTexture);
        columns = skin.AddMask({20, 24, 23, 26}, 1, 0, 0, itisaTexture);
    }

    static constexpr TColor RowA = 0x2040C0, RowB = 0xC04020;
    static constexpr TColor Column[3] = {0x102030, 0x807060, 0xE0D0C0};
    TTestSkin skin{32, 32, 0};
    int coded = -1, rows = -1, columns = -1;
};

TEST_F(FillTextureTest, TiledModesPaintTheirPartAndHandBackTheRest) {
    // An 8 x 7 rectangle: two whole columns of 3-pixel tiles and a cut one, three whole rows
    // of 2-pixel tiles and a cut one.
    constexpr TRect rect{5, 4, 13, 11};
    struct Case {
        int mode;
        TRect painted;
        // The top-left of the tile holding texture pixel (0, 0): for the bottom and right bands it
        // is the band's own corner, not the rectangle's.
        TPoint origin; // where the first tile lies
        TRect left;
    };
    // For the 8 x 7 rectangle: the bottom band is rows 9 and 10, the right band columns 10 to 12,
    // and whole-tile mode paints the three whole rows of tiles, 4 to 9, across the full width
    // including the cut column.
    const Case cases[] = {
        {tfTile, rect, {5, 4}, NothingLeft},
        {tfTopRow, {5, 4, 13, 6}, {5, 4}, {5, 6, 13, 11}},
        {tfLeftColumn, {5, 4, 8, 11}, {5, 4}, {8, 4, 13, 11}},
        {tfBottomRow, {5, 9, 13, 11}, {5, 9}, {5, 4, 13, 9}},
        {tfRightColumn, {10, 4, 13, 11}, {10, 4}, {5, 4, 10, 11}},
        // Whole rows only; the strip below is left to the caller.
        {tfWholeTiles, {5, 4, 13, 10}, {5, 4}, {5, 10, 13, 11}},
        // Unknown modes tile like mode 0.
        {8, rect, {5, 4}, NothingLeft},
        {-3, rect, {5, 4}, NothingLeft},
    };
    for (const Case& c : cases) {
        TBitmap canvas = Filled(20, 16, Sentinel);
        TRect r = rect;
        // r is updated in place to what remains; NothingLeft means the whole rectangle was used.
        FillTexture(canvas, r, nullptr, c.mode, skin.Model, coded);
        const std::string what = "mode " + std::to_string(c.mode);
        EXPECT_EQ(r, c.left) << what;
        ExpectPixels(
            canvas,
            [&](int x, int y) {
                return Inside(c.painted, x, y)
                           ? Coded(Mod(x - c.origin.X, 3), Mod(y - c.origin.Y, 2))
                           : Sentinel;
            },
            what);
    }
}

TEST_F(FillTextureTest, WholeTilesThatFitExactlyAreAllDrawn) {
    TBitmap canvas = Filled(20, 16, Sentinel);
    // 6 x 6 is exactly two tiles across and three down, so whole-tile mode leaves no strip.
    TRect r{5, 4, 11, 10}; // 2 x 3 whole tiles
    FillTexture(canvas, r, nullptr, tfWholeTiles, skin.Model, coded);
    EXPECT_EQ(r, NothingLeft);
    ExpectPixels(
        canvas,
        [&](int x, int y) {
            return Inside({5, 4, 11, 10}, x, y) ? Coded((x - 5) % 3, (y - 4) % 2) : Sentinel;
        },
        "exact fit");
}

// The striped textures make stretching checkable exactly: a texture whose rows are uniform keeps
// each row's colour when stretched sideways.
TEST_F(FillTextureTest, StretchedModesCoverTheirPart) {
    constexpr TRect rect{5, 4, 13, 11};
    struct Case {
        int mode;
        int* mask;
        TRect painted;
        TRect left;
        std::function<TColor(int, int)> colour; // inside the painted part
    };
    const Case cases[] = {
        // The row-striped texture keeps each row's colour however wide it is stretched.
        {tfTopStretched,
         &rows,
         {5, 4, 13, 6},
         {5, 6, 13, 11},
         [](int, int y) {
             return y == 4 ? RowA : RowB;
         }},
        // The column-striped one keeps each column's colour however high.
        {tfLeftStretched,
         &columns,
         {5, 4, 8, 11},
         {8, 4, 13, 11},
         [](int x, int) {
             // The left band is exactly the texture's 3 pixels wide, so x - 5 is the column index.
             return Column[x - 5];
         }},
    };
    for (const Case& c : cases) {
        TBitmap canvas = Filled(20, 16, Sentinel);
        TRect r = rect;
        FillTexture(canvas, r, nullptr, c.mode, skin.Model, *c.mask);
        const std::string what = "mode " + std::to_string(c.mode);
        EXPECT_EQ(r, c.left) << what;
        ExpectPixels(
            canvas,
            [&](int x, int y) { return Inside(c.painted, x, y) ? c.colour(x, y) : Sentinel; },
            what);
    }
    // Mode 1 stretches the texture over the whole rectangle.
    for (int x = 0; x < 4; ++x)
        skin.Master().SetPixel(x, 0, 0x336699);
    // A uniform 4 x 1 texture: stretched over the 8 x 7 rectangle, every pixel must still be
    // exactly that colour.
    const int plain = skin.AddMask({0, 0, 4, 1}, 1, 0, tfStretch, itisaTexture);
    TBitmap canvas = Filled(20, 16, Sentinel);
    TRect r = rect;
    FillTexture(canvas, r, nullptr, tfStretch, skin.Model, plain);
    EXPECT_EQ(r, NothingLeft);
    ExpectPixels(
        canvas, [&](int x, int y) { return Inside(rect, x, y) ? 0x336699 : Sentinel; }, "mode 1");
}

TEST_F(FillTextureTest, ATextureTallerThanTheRectangleStaysInside) {
    // One row high, the texture two: the top row shows the texture's first row, the bottom
    // row its last, and nothing is left.
    struct Case {
        int mode;
        int texture_row;
        TRect left;
    };
    // The bands are clamped to the one-row rectangle: the top row uses texture row 0 and moves Top
    // down by one, and the bottom row uses texture row 1 and moves Bottom up by one, each leaving
    // an empty rectangle.
    for (const Case& c : {Case{tfTopRow, 0, {5, 5, 13, 5}}, Case{tfBottomRow, 1, {5, 4, 13, 4}}}) {
        TBitmap canvas = Filled(20, 16, Sentinel);
        TRect r{5, 4, 13, 5};
        FillTexture(canvas, r, nullptr, c.mode, skin.Model, coded);
        EXPECT_EQ(r, c.left) << c.mode;
        ExpectPixels(
            canvas,
            [&](int x, int y) {
                return y == 4 && x >= 5 && x < 13 ? Coded((x - 5) % 3, c.texture_row) : Sentinel;
            },
            "mode " + std::to_string(c.mode));
    }
}

TEST_F(FillTextureTest, APictureIsTiledInsteadOfTheMask) {
    TBitmap picture(2, 3, pf32bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            picture.SetPixel(x, y, Coded(x + 3, y + 3), 10);
    for (const int mask : {coded, -1}) {
        TBitmap canvas = Filled(12, 12, Sentinel);
        TRect r{1, 2, 6, 10};
        // With a picture, the tfTopRow mode still tiles the whole rectangle and uses it all, and
        // the mask index, even -1, does not matter.
        FillTexture(canvas, r, &picture, tfTopRow, skin.Model, mask);
        EXPECT_EQ(r, NothingLeft);
        ExpectPixels(
            canvas,
            [&](int x, int y) {
                // The picture's colours are expected exactly although its alpha is 10.
                return Inside({1, 2, 6, 10}, x, y) ? Coded((x - 1) % 2 + 3, (y - 2) % 3 + 3)
                                                   : Sentinel;
            },
            "picture");
    }
    // An empty picture leaves the mask to do the work.
    TBitmap canvas = Filled(12, 12, Sentinel);
    TRect r{0, 0, 3, 2};
    const TBitmap empty;
    FillTexture(canvas, r, &empty, tfTile, skin.Model, coded);
    // Tiling starts at (0, 0), so (2, 1) is the texture's own pixel (2, 1).
    EXPECT_EQ(canvas.Pixel(2, 1), Coded(2, 1));
}

TEST_F(FillTextureTest, MasksThatCannotBeDrawnLeaveEverything) {
    // Each of the five masks fails differently: no owner, zero frames, a source rectangle whose
    // right and bottom come first, and the indices -1 and 99, none of which the skin has.
    const int no_owner = skin.AddMask({10, 20, 13, 22}, 1, 0, 0, itisaTexture);
    skin.Mask(no_owner).OwnerManager = nullptr;
    const int no_frames = skin.AddMask({10, 20, 13, 22}, 0, 0, 0, itisaTexture);
    const int inverted = skin.AddMask({13, 22, 10, 20}, 1, 0, 0, itisaTexture);
    for (const int mask : {-1, 99, no_owner, no_frames, inverted}) {
        TBitmap canvas = Filled(8, 8, Sentinel);
        TRect r{1, 1, 7, 7};
        FillTexture(canvas, r, nullptr, tfTopRow, skin.Model, mask);
        // A mask that cannot be drawn leaves both the rectangle and the canvas unchanged.
        EXPECT_EQ(r, TRect({1, 1, 7, 7})) << mask;
        EXPECT_TRUE(SamePixels(canvas, Filled(8, 8, Sentinel))) << mask;
    }
}

// A 2 x 2 texture with mask rows, two frames: frame 0 is the one tiled.
class FillMaskedTextureTest : public ::testing::Test {
protected:
    FillMaskedTextureTest() {
        // The image's pixel (1, 1) is transparent, and the mask row holds black for the exact
        // image, white for mostly the old pixel and a mid grey for a blend.
        const TColor image[2][2] = {{0x1080F0, 0x60A020}, {0x33CC99, Magenta}};
        const TColor mask[2][2] = {{0x000000, 0xFFFFFF}, {0x646464, 0x000000}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                Image[y][x] = image[y][x];
                Mask[y][x] = mask[y][x];
                skin.Master().SetPixel(4 + x, 8 + y, image[y][x]);
                skin.Master().SetPixel(4 + x, 10 + y, mask[y][x]);
                // Frame 1 is a white image under a black mask, so if it were tiled by mistake it
                // would show as plain white.
                skin.Master().SetPixel(6 + x, 8 + y, 0xFFFFFF); // frame 1
                skin.Master().SetPixel(6 + x, 10 + y, 0x000000);
            }
        // The 4 x 4 source holds image rows above mask rows and two 2-pixel frames side by side.
        texture = skin.AddMask({4, 8, 8, 12}, 2, 1, 0, itisaTexture);
    }

    // The pixel a tile gives over `d` at tile position (tx, ty), for a non-transparent pixel.
    TColor Tile(TColor d, int tx, int ty) const {
        return MixedByMask(d, Image[ty][tx], Mask[ty][tx]);
    }

    static constexpr TColor Under = 0x406080;
    TColor Image[2][2] = {};
    TColor Mask[2][2] = {};
    TTestSkin skin{16, 16, 0};
    int texture = -1;
};

TEST_F(FillMaskedTextureTest, MaskRowsMixTheImageIn) {
    // Black gives the image exactly, white keeps (s + 255 * d) shr 8 of the old value.
    EXPECT_EQ(Tile(Under, 0, 0), Image[0][0]);
    for (int c = 0; c < 3; ++c) {
        const int s = int(Image[0][1] >> (8 * c)) & 0xFF, d = int(Under >> (8 * c)) & 0xFF;
        // For the lowest byte, image 0x20 = 32 over 0x80 = 128 gives (32 + 255 * 128) >> 8 = 127.
        EXPECT_EQ(int(Tile(Under, 1, 0) >> (8 * c)) & 0xFF, (s + 255 * d) >> 8);
    }
    // Tiled over 5 x 3 pixels from (1, 1): the last column and row cut.
    TBitmap bitmap = Filled(8, 6, Under);
    FillMaskedTexture(bitmap, {1, 1, 6, 4}, ColorBackground(Magenta), tfTile, skin.Model, texture);
    ExpectPixels(
        bitmap,
        [&](int x, int y) {
            const int tx = (x - 1) % 2, ty = (y - 1) % 2;
            // The transparent tile pixel falls on odd offsets in both axes; with no background
            // colour known it keeps Under.
            const bool painted = Inside({1, 1, 6, 4}, x, y) && !(tx == 1 && ty == 1);
            return painted ? Tile(Under, tx, ty) : Under;
        },
        "mode 0");
}

TEST_F(FillMaskedTextureTest, TransparentPixelsShowTheBackground) {
    const TBitmap parent24 = Parent(10, 10);
    const TBitmap parent32 = Parent(10, 10, pf32bit);
    struct Case {
        const char* what;
        BackgroundInfo background;
        TColor expected;
    };
    // Takes the background by value, so setting FillColor changes only the copy.
    auto with_fill = [](BackgroundInfo b, TColor fill) {
        b.FillColor = fill;
        return b;
    };
    // The transparent pixel lands on (3, 3).
    const Case cases[] = {
        {"24-bit parent", BitmapBackground(parent24, 1, 2), parent24.Pixel(4, 5)},
        {"32-bit parent, no colour", BitmapBackground(parent32, 1, 2), parent32.Pixel(4, 5)},
        {"32-bit parent with a colour", with_fill(BitmapBackground(parent32, 1, 2), 0x00AA00),
         0x00AA00},
        {"24-bit parent, outside it", BitmapBackground(parent24, 7, 0), Under},
        {"colour only", ColorBackground(0x00AA00), 0x00AA00},
        {"nothing known", ColorBackground(Magenta), Under},
    };
    for (const Case& c : cases) {
        TBitmap bitmap = Filled(6, 6, Under);
        FillMaskedTexture(bitmap, {2, 2, 4, 4}, c.background, tfTile, skin.Model, texture);
        EXPECT_EQ(bitmap.Pixel(3, 3), c.expected) << c.what;
        // The top-left pixel has a black mask, so it is the image whatever the background.
        EXPECT_EQ(bitmap.Pixel(2, 2), Image[0][0]) << c.what;
    }
}

TEST_F(FillMaskedTextureTest, WholeTilesLeaveStripsOfBackground) {
    const TBitmap parent = Parent(12, 12);
    struct Case {
        const char* what;
        BackgroundInfo background;
        std::function<TColor(int, int)> behind;
    };
    const Case cases[] = {
        {"parent", BitmapBackground(parent, 2, 1),
         [&](int x, int y) {
             return parent.Pixel(x + 2, y + 1);
         }},
        {"colour", ColorBackground(0x0000CC),
         [](int, int) {
             return TColor(0x0000CC);
         }},
        {"nothing known", ColorBackground(Magenta),
         [](int, int) {
             return Under;
         }},
    };
    for (const Case& c : cases) {
        // 5 x 5 from (1, 1): two whole tiles each way, strips of one pixel right and below.
        TBitmap bitmap = Filled(8, 8, Under);
        FillMaskedTexture(bitmap, {1, 1, 6, 6}, c.background, tfWholeTiles, skin.Model, texture);
        ExpectPixels(
            bitmap,
            [&](int x, int y) {
                if (!Inside({1, 1, 6, 6}, x, y))
                    return Under;
                if (!Inside({1, 1, 5, 5}, x, y))
                    return c.behind(x, y);
                const int tx = (x - 1) % 2, ty = (y - 1) % 2;
                // Inside whole tiles the transparent pixel also shows the background.
                return tx == 1 && ty == 1 ? c.behind(x, y) : Tile(Under, tx, ty);
            },
            c.what);
    }
    // Tiles that fit exactly leave no strip.
    TBitmap exact = Filled(8, 8, Under);
    FillMaskedTexture(exact, {1, 1, 5, 5}, ColorBackground(0x0000CC), tfWholeTiles, skin.Model,
                      texture);
    ExpectPixels(
        exact,
        [&](int x, int y) {
            if (!Inside({1, 1, 5, 5}, x, y))
                return Under;
            const int tx = (x - 1) % 2, ty = (y - 1) % 2;
            return tx == 1 && ty == 1 ? TColor(0x0000CC) : Tile(Under, tx, ty);
        },
        "exact fit");
}

TEST_F(FillMaskedTextureTest, OtherModesPaintNothing) {
    // Only the tiled and whole-tile modes paint here; unlike FillTexture, an unknown mode such as
    // 42 is not treated as mode 0.
    for (const int mode : {int(tfStretch), int(tfTopRow), int(tfRightColumn), 42}) {
        TBitmap bitmap = Filled(6, 6, Under);
        FillMaskedTexture(bitmap, {0, 0, 6, 6}, ColorBackground(0x0000CC), mode, skin.Model,
                          texture);
        EXPECT_TRUE(SamePixels(bitmap, Filled(6, 6, Under))) << mode;
    }
}

// Hostile rectangles, textures and tiny bitmaps: nothing outside the rectangle changes and no
// pixel outside a bitmap is touched (the sanitizers watch the latter).
TEST(TextureFillHostileTest, NothingOutsideTheRectangleChanges) {
    TTestSkin skin(8, 8, 0x00FF00);
    // Source rectangles beyond the 8 x 8 master, partly negative, with right and bottom before
    // left and top, and reaching INT_MAX or INT_MIN.
    const TRect sources[] = {{0, 0, 3, 4},       {6, 6, 12, 12},     {-5, -5, 2, 2},
                             {5, 5, 2, 2},       {0, 0, INT_MAX, 3}, {INT_MIN, 0, 0, 8},
                             {0, 0, 1, INT_MAX}, {7, 7, 8, 8}};
    std::vector<int> masks;
    for (const TRect& source : sources) {
        // Each source is registered with 1, 3 and 32767 frames.
        masks.push_back(skin.AddMask(source, 1, 0, 0, itisaTexture));
        masks.push_back(skin.AddMask(source, 3, 1, 0, itisaTexture));
        masks.push_back(skin.AddMask(source, 32767, 1, 0, itisaTexture));
    }
    const TRect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {-3, -3, 1, 1},
                           {1, 1, 2, 2},
                           {2, 2, 0, 0},
                           {1, 0, INT_MAX, 2},
                           {INT_MIN, 1, 1, INT_MAX}};
    // Modes 10, 11 and -1 are unknown values.
    const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, -1};
    for (int size = 0; size <= 2; ++size)
        for (const TRect& rect : rects)
            for (const int mask : masks)
                for (const int mode : modes) {
                    TBitmap canvas = Filled(size, size, Sentinel);
                    TRect r = rect;
                    // FillTexture gets a copy because it shrinks its rectangle; the masked calls
                    // take the original one.
                    FillTexture(canvas, r, nullptr, mode, skin.Model, mask);
                    // Offset (-9, 3) makes part of each row read from left of the master bitmap.
                    FillMaskedTexture(canvas, rect, BitmapBackground(skin.Master(), -9, 3), mode,
                                      skin.Model, mask);
                    FillMaskedTexture(canvas, rect, ColorBackground(0x123456), mode, skin.Model,
                                      mask);
                    // Only pixels outside the rectangle are checked, since the three calls may
                    // each paint inside it.
                    ExpectUntouchedOutside(canvas, rect, Sentinel);
                }
}

} // namespace
} // namespace kalvo
