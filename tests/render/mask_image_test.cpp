/*
 * Tests DrawMaskImage and DrawCornerImages against a small test skin whose master bitmap the
 * fixture fills with coded pixels. Every pixel colour differs by frame and position, so a pixel
 * read from the wrong frame or place shows up as a mismatch. Each test draws into a fresh bitmap
 * and checks every pixel against a value computed from the same coded colours, mask values and
 * background. The last test only checks that pixels outside the drawn place stay zero, and relies
 * on sanitizers to catch any read or write outside a bitmap.
 */
#include "render/mask_image.h"
#include "render/paint_fixture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kalvo {
namespace {

using test::ExpectPixels;
using test::Filled;
using test::Inside;
using test::MixedByMask;
using test::Parent;
using test::PerChannel;
using test::TTestSkin;

// Master pixels of this colour are left out by the painter: the tests expect the background or the
// bitmap's own pixel in their place.
constexpr TColor Magenta = TransparentColor;

// Gives each frame and place its own colour, for example frame 1, x 2, y 1 gives RGBColor(80, 65,
// 91). Every use here stays below 256 per channel: at most x 4, y 3 and frame 2.
TColor Coded(int frame, int x, int y) {
    return RGBColor(std::uint8_t(20 + 30 * x), std::uint8_t(25 + 40 * y),
                    std::uint8_t(41 + 50 * frame));
}

// Three 3 x 2 frames of coded pixels (the middle bottom one transparent) at (2, 2), and two
// 2 x 2 frames over mask rows at (2, 10).
class MaskImageTest : public ::testing::Test {
protected:
    // The constructor body can use `skin` because members are initialised before the body runs.
    // The glyph is 9 wide, so it splits into 3 frames of 3; the masked image is 4 high, with its 2
    // image rows above its 2 mask rows.
    MaskImageTest() {
        for (int frame = 0; frame < 3; ++frame)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    skin.Master().SetPixel(2 + 3 * frame + x, 2 + y,
                                           x == 1 && y == 1 ? Magenta : Coded(frame, x, y));
        // Three frames across the source, MaskType 0: the frames hold no mask rows.
        glyph = skin.AddMask({2, 2, 11, 4}, 3, 0, 0, itisaGlyph);
        // Per channel, black makes the image show exactly and white leaves almost all of the
        // bitmap.
        const TColor masks[2][2] = {{0x000000, 0xFFFFFF}, {0x64C832, 0x9B9B9B}};
        for (int frame = 0; frame < 2; ++frame)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    // Only frame 0 has a transparent pixel, at its bottom-left.
                    Image[frame][y][x] =
                        frame == 0 && x == 0 && y == 1 ? Magenta : Coded(frame, x, y);
                    Mask[y][x] = masks[y][x];
                    skin.Master().SetPixel(2 + 2 * frame + x, 10 + y, Image[frame][y][x]);
                    // The same 2 x 2 mask lies under both frames, so `Mask` has no frame index.
                    skin.Master().SetPixel(2 + 2 * frame + x, 12 + y, masks[y][x]);
                }
        // MaskType 1 halves the source height: rows 10 to 11 are the image and rows 12 to 13 are
        // its mask.
        masked = skin.AddMask({2, 10, 6, 14}, 2, 1, 0, itisaGlyph);
    }

    // Copies of what was written to the master bitmap, so that expectations can read them
    // directly.
    TColor Image[2][2][2] = {};
    TColor Mask[2][2] = {};
    TTestSkin skin{32, 32, 0};
    int glyph = -1, masked = -1;
};

TEST_F(MaskImageTest, DrawModesWithoutMaskRows) {
    const TBitmap parent = Parent(12, 12);
    TBitmap bitmap;
    const TColor under = RGBColor(7, 10, 33);
    // std::nearbyint uses the default rounding mode, so halves go to the even value, as the checks
    // below show.
    auto average = [](TColor s, TColor d) {
        return PerChannel(s, d, [](int a, int b) { return int(std::nearbyint((a + b) / 2.0)); });
    };
    struct Case {
        const char* what;
        int draw_mode;
        std::function<BackgroundInfo()> background;
        std::function<TColor(TColor source, int x, int y)> pixel; // (x, y) in the bitmap
        TColor hole;                                              // the transparent pixel
    };
    const Case cases[] = {
        {"copy over a colour", 1, [] { return ColorBackground(0x00AA00); },
         [](TColor s, int, int) { return s; }, 0x00AA00},
        {"copy over the parent", 1, [&] { return BitmapBackground(parent, 1, 2); },
         [](TColor s, int, int) { return s; }, parent.Pixel(5, 7)},
        {"copy over itself", 1, [&] { return BitmapBackground(bitmap, 0, 0); },
         [](TColor s, int, int) { return s; }, under},
        {"faded", 0, [] { return ColorBackground(0x00AA00); },
         [&](TColor s, int, int) { return average(s, under); }, under},
        {"faded, any other mode", 7, [&] { return BitmapBackground(parent, 1, 2); },
         [&](TColor s, int, int) { return average(s, under); }, under},
    };
    // The bitmap is refilled for each case because the "copy over itself" background reads from
    // it.
    for (const Case& c : cases) {
        bitmap = Filled(8, 6, under);
        DrawMaskImage(bitmap, {3, 4}, 0, c.background(), skin.Model, glyph, c.draw_mode);
        ExpectPixels(
            bitmap,
            [&](int x, int y) {
                // The 3 x 2 frame drawn at (3, 4) covers x 3 to 5 and y 4 to 5.
                if (!Inside({3, 4, 6, 6}, x, y))
                    return under;
                // The master's transparent pixel is frame position (1, 1), which lands at (4, 5).
                // With BitmapBackground(parent, 1, 2) that place reads parent (5, 7).
                if (x == 4 && y == 5)
                    return c.hole;
                return c.pixel(Coded(0, x - 3, y - 4), x, y);
            },
            c.what);
    }
    // The mean rounds a half to the even value.
    EXPECT_EQ(average(RGBColor(20, 0, 0), RGBColor(7, 0, 0)), RGBColor(14, 0, 0));
    // 57 / 2 = 28.5 goes down to the even 28, while 27 / 2 = 13.5 goes up to 14.
    EXPECT_EQ(average(RGBColor(50, 0, 0), RGBColor(7, 0, 0)), RGBColor(28, 0, 0));
}

// Draw mode 1 mixes by the mask as it stands; mode 2 raises each mask channel by 100 before
// mixing, which leaves more of the bitmap.
TEST_F(MaskImageTest, MaskRowsMixNormallyOrLighter) {
    // Parent gives every pixel a distinct colour, so a mix against the wrong destination pixel
    // would show.
    const TBitmap under = Parent(6, 6);
    for (const int draw_mode : {1, 2}) {
        TBitmap bitmap = under.Clone();
        DrawMaskImage(bitmap, {2, 3}, 0, ColorBackground(0x00AA00), skin.Model, masked, draw_mode);
        ExpectPixels(
            bitmap,
            [&](int x, int y) {
                const TColor d = under.Pixel(x, y);
                if (!Inside({2, 3, 4, 5}, x, y))
                    return d;
                const TColor s = Image[0][y - 3][x - 2];
                if (s == Magenta)
                    return d;
                // Worked through for one channel with d 100 and s 20: a white mask gives (5120 +
                // 80 * 255) >> 8 = 99. In mode 2 a black mask becomes 100 and gives (5120 + 8000)
                // >> 8 = 51.
                return MixedByMask(d, s, Mask[y - 3][x - 2], draw_mode == 1 ? 0 : 100);
            },
            "draw mode " + std::to_string(draw_mode));
    }
    // A black mask pixel gives the image exactly.
    TBitmap bitmap = under.Clone();
    // State 1 draws frame 1, whose top-left mask pixel is black, so (s * 256) >> 8 gives s back.
    DrawMaskImage(bitmap, {0, 0}, 1, ColorBackground(0x00AA00), skin.Model, masked, 1);
    EXPECT_EQ(bitmap.Pixel(0, 0), Image[1][0][0]);
}

TEST_F(MaskImageTest, TheStateChoosesTheFrame) {
    struct Case {
        int state, frame;
    };
    // States past the last frame give the last frame, and negative states give frame 0.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}, Case{-3, 0}}) {
        TBitmap bitmap = Filled(3, 2, 0);
        DrawMaskImage(bitmap, {0, 0}, c.state, ColorBackground(0), skin.Model, glyph, 1);
        // (2, 1) is checked rather than (1, 1), which is the transparent pixel in every glyph
        // frame.
        EXPECT_EQ(bitmap.Pixel(2, 1), Coded(c.frame, 2, 1)) << c.state;
        EXPECT_EQ(bitmap.Pixel(0, 0), Coded(c.frame, 0, 0)) << c.state;
    }
}

TEST_F(MaskImageTest, PointsOutsideTheBitmapAreClippedWithTheSource) {
    // The extreme points test that the clipping arithmetic neither overflows nor wraps onto the
    // bitmap.
    for (const TPoint point : {TPoint{-2, -1}, TPoint{-1, 0}, TPoint{3, 3}, TPoint{-3, 0},
                               TPoint{INT_MIN, INT_MIN}, TPoint{INT_MAX, INT_MAX}}) {
        TBitmap bitmap = Filled(4, 4, 0x111111);
        DrawMaskImage(bitmap, point, 0, ColorBackground(0x00AA00), skin.Model, glyph, 1);
        ExpectPixels(
            bitmap,
            [&](int x, int y) {
                // The difference is taken in 64 bits because x - INT_MIN would overflow an int.
                const std::int64_t sx = std::int64_t(x) - point.X, sy = std::int64_t(y) - point.Y;
                if (sx < 0 || sy < 0 || sx >= 3 || sy >= 2)
                    return TColor(0x111111);
                // The transparent frame pixel takes the colour background, because draw mode 1
                // copies.
                return sx == 1 && sy == 1 ? TColor(0x00AA00) : Coded(0, int(sx), int(sy));
            },
            "point " + std::to_string(point.X) + ", " + std::to_string(point.Y));
    }
}

TEST_F(MaskImageTest, AMaskWithItsOwnPicture) {
    // The picture's 32-bit pixels carry alpha 40, yet the expectations show they are copied as
    // they are.
    auto picture = std::make_unique<TBitmap>(5, 4, pf32bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            picture->SetPixel(x, y, x == 2 && y == 2 ? Magenta : Coded(2, x, y), 40);
    const int own = skin.AddMask({1, 1, 4, 4}, 1, 0, 0, itisaGlyph);
    // With an Image of its own the mask reads from this picture, not from the master bitmap.
    skin.Mask(own).Image = std::move(picture);
    // Its pixels are copied in every draw mode; transparent ones are skipped.
    for (const int draw_mode : {1, 2}) {
        TBitmap bitmap = Filled(5, 5, 0x111111);
        // Drawn at (1, 0) from source (1, 1), bitmap (x, y) reads picture (x, y + 1). Picture (2,
        // 2) is transparent, which is why bitmap (2, 1) is left alone.
        DrawMaskImage(bitmap, {1, 0}, 0, ColorBackground(0x00AA00), skin.Model, own, draw_mode);
        ExpectPixels(
            bitmap,
            [&](int x, int y) {
                if (!Inside({1, 0, 4, 3}, x, y) || (x == 2 && y == 1))
                    return TColor(0x111111);
                return Coded(2, x, y + 1);
            },
            "own picture, mode " + std::to_string(draw_mode));
    }
    // A picture that does not hold the source rectangle is not drawn.
    skin.Mask(own).SourceRect = {1, 1, 6, 4};
    TBitmap bitmap = Filled(5, 5, 0x111111);
    DrawMaskImage(bitmap, {0, 0}, 0, ColorBackground(0x00AA00), skin.Model, own, 1);
    EXPECT_TRUE(SamePixels(bitmap, Filled(5, 5, 0x111111)));
}

TEST_F(MaskImageTest, CornerImagesSitInTheirCorners) {
    // Top-left 2 x 2, top-right 3 x 2 in two frames, bottom-left 2 x 3, bottom-right 3 x 3 with
    // a transparent pixel in the middle; each a colour of its own.
    struct Corner {
        TRect source;
        int frames;
        TColor colour;
    };
    // The top-right source is 6 wide in two frames, so each frame is 3 wide.
    const Corner corners[] = {{{16, 0, 18, 2}, 1, 0x0000C0},
                              {{16, 4, 22, 6}, 2, 0x00C000},
                              {{16, 8, 18, 11}, 1, 0xC00000},
                              {{16, 12, 19, 15}, 1, 0xC0C000}};
    int index[4];
    for (int i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        for (int y = c.source.Top; y < c.source.Bottom; ++y)
            for (int x = c.source.Left; x < c.source.Right; ++x)
                skin.Master().SetPixel(x, y, c.colour + TColor(x - c.source.Left < 3 ? 0 : 0x10));
        index[i] = skin.AddMask(c.source, c.frames, 0, 0, itisaGlyph);
    }
    // This is the middle, (1, 1), of the bottom-right 3 x 3 source.
    skin.Master().SetPixel(17, 13, Magenta);
    TsGeneralData& section = skin.Section(skin.AddSection("PANEL"));
    section.CornerTopLeftIndex = index[0];
    section.CornerTopRightIndex = index[1];
    section.CornerBottomLeftIndex = index[2];
    section.CornerBottomRightIndex = index[3];

    const TBitmap under = Parent(18, 14);
    TBitmap bitmap = under.Clone();
    // State 1 selects the second top-right frame; the one-frame corners show their only frame.
    DrawCornerImages(bitmap, {3, 2, 15, 12}, 1, skin.Model, section);
    ExpectPixels(
        bitmap,
        [&](int x, int y) {
            if (Inside({3, 2, 5, 4}, x, y))
                return TColor(0x0000C0);
            // The top-right image ends at the rectangle's right edge, so its 3 columns run from 12
            // to 14.
            if (Inside({12, 2, 15, 4}, x, y))
                return TColor(0x00C000 + 0x10); // the hot frame
            if (Inside({3, 9, 5, 12}, x, y))
                return TColor(0xC00000);
            // Bottom-right image position (1, 1) lands at (12 + 1, 9 + 1).
            if (Inside({12, 9, 15, 12}, x, y) && !(x == 13 && y == 10))
                return TColor(0xC0C000);
            return under.Pixel(x, y);
        },
        "corners");

    // Missing or undrawable masks are skipped.
    skin.Mask(index[0]).OwnerManager = nullptr;
    section.CornerTopRightIndex = -1;
    section.CornerBottomLeftIndex = 1000;
    TBitmap none = under.Clone();
    DrawCornerImages(none, {3, 2, 15, 12}, 0, skin.Model, section);
    EXPECT_EQ(none.Pixel(3, 2), under.Pixel(3, 2));
    EXPECT_EQ(none.Pixel(14, 2), under.Pixel(14, 2));
    EXPECT_EQ(none.Pixel(3, 11), under.Pixel(3, 11));
    // Only the bottom-right corner is still drawn, this time in state 0.
    EXPECT_EQ(none.Pixel(14, 11), TColor(0xC0C000));
}

// Hostile masks, points and rectangles on tiny bitmaps: nothing outside the frame's place
// changes, and no pixel outside a bitmap is touched (the sanitizers watch that).
TEST(MaskImageHostileTest, TinyBitmapsAndHostileMasks) {
    TTestSkin skin(8, 8, 0x00FF00);
    skin.Master().SetPixel(1, 1, Magenta);
    // The sources include inverted, out-of-master and overflowing rectangles.
    const TRect sources[] = {{0, 0, 6, 6},       {-3, -3, 4, 4},     {6, 6, 20, 20},
                             {5, 5, 1, 1},       {0, 0, INT_MAX, 8}, {INT_MIN, 0, INT_MAX, 2},
                             {0, INT_MIN, 8, 8}, {0, 0, 8, INT_MAX}};
    std::vector<int> masks;
    for (const TRect& source : sources)
        for (const int frames : {1, 3, 32767})
            for (const int mask_type : {0, 1})
                masks.push_back(skin.AddMask(source, frames, mask_type, 0, itisaGlyph));
    const TPoint points[] = {{0, 0}, {-1, -1}, {1, 0}, {INT_MIN, 0}, {0, INT_MAX}, {-5, 1}};
    const TRect rects[] = {{0, 0, 2, 2}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {2, 2, 0, 0}};
    TsGeneralData section;
    for (int size = 0; size <= 2; ++size) {
        const TBitmap parent = Parent(size, size);
        for (const int mask : masks) {
            const TsMaskData& m = skin.Mask(mask);
            // The frame size is worked out in 64 bits from the same fields the painter reads. A
            // pixel outside the covered place must stay zero whatever was drawn.
            const std::int64_t width =
                (std::int64_t(m.SourceRect.Right) - m.SourceRect.Left) / m.ImageCount;
            const std::int64_t height =
                (std::int64_t(m.SourceRect.Bottom) - m.SourceRect.Top) / (m.MaskType + 1);
            for (const TPoint point : points)
                for (const int state : {-1, 0, 2, 40000})
                    for (const int draw_mode : {0, 1}) {
                        TBitmap bitmap = Filled(size, size, 0);
                        DrawMaskImage(bitmap, point, state, BitmapBackground(parent, -1, 1),
                                      skin.Model, mask, draw_mode);
                        // A second draw with a colour background goes over the first, and it must
                        // stay inside the same place.
                        DrawMaskImage(bitmap, point, state, ColorBackground(0x123456), skin.Model,
                                      mask, draw_mode);
                        for (int y = 0; y < size; ++y)
                            for (int x = 0; x < size; ++x) {
                                const bool covered =
                                    x >= point.X && std::int64_t(x) - point.X < width &&
                                    y >= point.Y && std::int64_t(y) - point.Y < height;
                                if (!covered) {
                                    ASSERT_EQ(bitmap.Pixel(x, y), 0u);
                                }
                            }
                    }
            section.CornerTopLeftIndex = section.CornerTopRightIndex = mask;
            section.CornerBottomLeftIndex = section.CornerBottomRightIndex = mask;
            for (const TRect& rect : rects) {
                TBitmap bitmap = Filled(size, size, 0);
                // Nothing is asserted here: these calls only have to stay inside the bitmaps.
                DrawCornerImages(bitmap, rect, 1, skin.Model, section);
            }
        }
    }
}

} // namespace
} // namespace kalvo
