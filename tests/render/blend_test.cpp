// The mixing primitives: weighted sums of two bitmaps, pictures over pictures, tints, mask
// rows, grey pictures, the disabled look and the rounded weight mask, each checked against its
// formula and against rectangles and points that reach outside the bitmaps.
#include "render/blend.h"
#include "tests/render/paint_fixture.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace kalvo {
namespace {

using test::Filled;
using test::Grey;

// A 24-bit bitmap whose every byte differs from its neighbours: seed-dependent noise.
TBitmap Noise(int width, int height, int seed) {
    TBitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y,
                            RGBColor(std::uint8_t(x * 37 + y * 11 + seed),
                                     std::uint8_t(x * 5 + y * 91 + seed * 3),
                                     std::uint8_t((x ^ y) * 29 + seed * 7)));
    return bitmap;
}

// The weighted sum of one channel.
int Weighted(int d, int s, int a) {
    return (d * a + s * (255 - a) + 127) >> 8;
}

TColor WeightedColor(TColor d, TColor s, int a) {
    return RGBColor(std::uint8_t(Weighted(RedOf(d), RedOf(s), a)),
                    std::uint8_t(Weighted(GreenOf(d), GreenOf(s), a)),
                    std::uint8_t(Weighted(BlueOf(d), BlueOf(s), a)));
}

// nearest() of the formulas: ties to even.
int Nearest(double value) {
    return int(std::nearbyint(value));
}

// ---- BlendBitmapRect and BlendBitmaps ------------------------------------------------------

TEST(BlendBitmapRectTest, WeightsOfTheTransparencyMix) {
    struct Case {
        int weight;
        TColor dest, source, expected;
    };
    const Case cases[] = {
        {255, 0xFFFFFF, 0x000000, Grey(254)},            // all destination still loses one step
        {0, 0x000000, 0xFFFFFF, Grey(254)},              // all source likewise
        {80 * 255 / 100, 0xFFFFFF, 0x000000, Grey(203)}, // TRANSPARENCY 80 over white
    };
    for (const Case& c : cases) {
        TBitmap dest = Filled(5, 3, c.dest);
        const TBitmap source = Filled(5, 3, c.source);
        BlendBitmapRect(dest, source, c.weight, {0, 0}, {0, 0, 5, 3});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(dest.Pixel(x, y), c.expected) << "weight " << c.weight;
    }
}

TEST(BlendBitmapRectTest, EveryByteOfLongAndShortRowsFollowsTheFormula) {
    // Rows of many widths, so that whole blocks and every length of remainder are met.
    for (int width : {2, 5, 10, 11, 21, 22, 43, 70, 131}) {
        for (int weight : {0, 1, 77, 204, 255}) {
            TBitmap dest = Noise(width, 3, 1);
            const TBitmap before = dest.Clone();
            const TBitmap source = Noise(width, 3, 2);
            BlendBitmapRect(dest, source, weight, {0, 0}, {0, 0, width, 3});
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(dest.Pixel(x, y),
                              WeightedColor(before.Pixel(x, y), source.Pixel(x, y), weight))
                        << width << " wide, weight " << weight << " at " << x << ", " << y;
        }
    }
}

// Where each destination pixel should read from: the source rectangle laid at `at`, pixel for
// pixel, kept only where both pixels exist.
void ExpectPlaced(const TBitmap& result, const TBitmap& before, const TBitmap& source, int weight,
                  TPoint at, const TRect& rect) {
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x) {
            const std::int64_t sx = std::int64_t(x) - at.X + rect.Left;
            const std::int64_t sy = std::int64_t(y) - at.Y + rect.Top;
            const bool inside = sx >= rect.Left && sx < rect.Right && sy >= rect.Top &&
                                sy < rect.Bottom && sx >= 0 && sy >= 0 && sx < source.Width() &&
                                sy < source.Height();
            const TColor expected =
                inside ? WeightedColor(before.Pixel(x, y), source.Pixel(int(sx), int(sy)), weight)
                       : before.Pixel(x, y);
            ASSERT_EQ(result.Pixel(x, y), expected) << x << ", " << y;
        }
}

TEST(BlendBitmapRectTest, RectanglesAreShiftedAndCutToBothBitmaps) {
    struct Case {
        TPoint at;
        TRect rect;
    };
    const Case cases[] = {
        {{2, 1}, {0, 0, 4, 3}},      // inside both
        {{-2, -1}, {1, 1, 6, 5}},    // left of and above the destination
        {{3, 2}, {-2, -1, 5, 4}},    // left of and above the source
        {{5, 3}, {0, 0, 7, 6}},      // beyond the destination's right and bottom
        {{0, 0}, {4, 3, 12, 10}},    // beyond the source's right and bottom
        {{-4, 5}, {-3, -8, 20, 30}}, // everything at once
        {{7, 5}, {0, 0, 3, 3}},      // starts past the destination
        {{0, 0}, {6, 5, 9, 9}},      // starts past the source
        {{1, 1}, {3, 3, 1, 1}},      // inverted
        {{INT_MIN, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {{-3, -3}, {INT_MIN + 1, INT_MIN + 1, 4, 4}},
    };
    const TBitmap source = Noise(6, 5, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "at " << c.at.X << ", " << c.at.Y << " rect " << c.rect.Left << ", "
                     << c.rect.Top << ", " << c.rect.Right << ", " << c.rect.Bottom);
        TBitmap dest = Noise(7, 5, 4);
        const TBitmap before = dest.Clone();
        BlendBitmapRect(dest, source, 90, c.at, c.rect);
        ExpectPlaced(dest, before, source, 90, c.at, c.rect);
    }
}

TEST(BlendBitmapRectTest, BitmapsItCannotUseAreLeftAlone) {
    const TBitmap source = Filled(4, 4, 0xFFFFFF);
    // A single column or row is mixed like any other area: weight 0 over black with white
    // gives (255 * 255 + 127) shr 8 = 254.
    TBitmap thin = Filled(1, 4, 0);
    BlendBitmapRect(thin, source, 0, {0, 0}, {0, 0, 4, 4});
    EXPECT_EQ(thin.Pixel(0, 3), Grey(254));
    TBitmap dest = Filled(4, 4, 0);
    BlendBitmapRect(dest, Filled(4, 1, 0xFFFFFF), 0, {0, 0}, {0, 0, 4, 1});
    EXPECT_EQ(dest.Pixel(3, 0), Grey(254));
    EXPECT_EQ(dest.Pixel(3, 1), 0u);
    dest = Filled(4, 4, 0);
    // Not 24 bits.
    BlendBitmapRect(dest, Filled(4, 4, 0xFFFFFF, pf32bit), 0, {0, 0}, {0, 0, 4, 4});
    EXPECT_EQ(dest.Pixel(0, 0), 0u);
    BlendBitmapRect(dest, TBitmap(), 0, {0, 0}, {0, 0, 4, 4});
    EXPECT_EQ(dest.Pixel(0, 0), 0u);
}

TEST(BlendBitmapRectTest, MixingABitmapIntoItselfReadsTheOldPixels) {
    TBitmap bitmap = Noise(8, 4, 5);
    const TBitmap before = bitmap.Clone();
    // Overlapping rectangles: pixel (x, y) takes the old pixel (x - 2, y).
    BlendBitmapRect(bitmap, bitmap, 100, {2, 0}, {0, 0, 6, 4});
    ExpectPlaced(bitmap, before, before, 100, {2, 0}, {0, 0, 6, 4});
}

TEST(BlendBitmapsTest, WholeBitmapsOfEqualSizeOnly) {
    TBitmap dest = Noise(9, 4, 6);
    const TBitmap before = dest.Clone();
    const TBitmap source = Noise(9, 4, 7);
    BlendBitmaps(dest, source, 60);
    ExpectPlaced(dest, before, source, 60, {0, 0}, {0, 0, 9, 4});

    for (const TBitmap& other : {Noise(9, 5, 7), Noise(8, 4, 7)}) {
        TBitmap unchanged = before.Clone();
        BlendBitmaps(unchanged, other, 60);
        EXPECT_TRUE(SamePixels(unchanged, before));
    }
}

// ---- BlendPicture, TintTowardColor, MixColors ----------------------------------------------

TEST(BlendPictureTest, MixesByTheFactorAndSkipsTheTransparentColour) {
    const TColor d = RGBColor(10, 100, 250);
    const TColor s = RGBColor(200, 0, 51);
    const auto expected = [&](double x) {
        const auto channel = [&](int dc, int sc) {
            return std::uint8_t(Nearest(sc - x * (sc - dc)));
        };
        return RGBColor(channel(RedOf(d), RedOf(s)), channel(GreenOf(d), GreenOf(s)),
                        channel(BlueOf(d), BlueOf(s)));
    };
    TBitmap source = Filled(3, 2, s);
    source.SetPixel(1, 0, TransparentColor);
    struct Case {
        TColor transparent;
        double factor;
        bool skipped; // whether the pixel of the transparent colour is left out
    };
    const Case cases[] = {
        {TransparentColor, 0.4, true},
        {TransparentColor, 0.5, true},
        {0xFF000000 | TransparentColor, 0.4, false}, // a top byte of 0xFF: none is skipped
        {0xFFFFFFFF, 0.25, false},
    };
    for (const Case& c : cases) {
        TBitmap dest = Filled(4, 3, d);
        BlendPicture(dest, {1, 1}, c.transparent, c.factor, {0, 0, 3, 2}, source);
        EXPECT_EQ(dest.Pixel(0, 0), d);
        EXPECT_EQ(dest.Pixel(3, 2), expected(c.factor));
        EXPECT_EQ(dest.Pixel(1, 1), expected(c.factor));
        const double x = c.factor;
        const TColor over_magenta = RGBColor(std::uint8_t(Nearest(255 - x * (255 - 10))),
                                             std::uint8_t(Nearest(0 - x * (0 - 100))),
                                             std::uint8_t(Nearest(255 - x * (255 - 250))));
        EXPECT_EQ(dest.Pixel(2, 1), c.skipped ? d : over_magenta) << std::hex << c.transparent;
    }
}

TEST(BlendPictureTest, RowsAndColumnsOutsideEitherBitmapAreSkipped) {
    const TBitmap source = Filled(3, 3, 0xFFFFFF);
    TBitmap dest = Filled(3, 3, 0);
    // Placed at (-1, 2): source (1, 0) lands on (0, 2), (2, 0) on (1, 2); nothing else.
    BlendPicture(dest, {-1, 2}, TransparentColor, 0.0, {0, 0, 3, 3}, source);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.Pixel(x, y), (y == 2 && x < 2) ? 0xFFFFFFu : 0u) << x << ", " << y;
    // A source rectangle reaching beyond its bitmap, and hostile numbers.
    TBitmap other = Filled(3, 3, 0);
    BlendPicture(other, {0, 0}, TransparentColor, 0.0, {2, 2, 9, 9}, source);
    EXPECT_EQ(other.Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(other.Pixel(1, 0), 0u);
    BlendPicture(other, {INT_MAX, INT_MIN}, TransparentColor, 0.0, {INT_MIN, 0, INT_MAX, 3},
                 source);
    BlendPicture(other, {0, 0}, TransparentColor, std::nan(""), {0, 0, 3, 3}, source);
}

TEST(TintTowardColorTest, MovesEveryPixelButTheSkippedColourTowardTheColour) {
    const TColor c = RGBColor(0, 128, 255);
    TBitmap bitmap = Filled(2, 1, RGBColor(100, 31, 0));
    bitmap.SetPixel(1, 0, TransparentColor);
    TintTowardColor(bitmap, c, TransparentColor, 0.3);
    const auto channel = [](int p, int cc) {
        return std::uint8_t(Nearest(0.3 * (p - cc) + cc));
    };
    EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(channel(100, 0), channel(31, 128), channel(0, 255)));
    EXPECT_EQ(bitmap.Pixel(1, 0), TransparentColor);
}

TEST(MixColorsTest, RoundsToEvenAndKeepsTheFirstTopByte) {
    struct Case {
        TColor a, b;
        double factor;
        TColor expected;
    };
    const Case cases[] = {
        {RGBColor(1, 3, 200), RGBColor(2, 0, 100), 0.5, RGBColor(2, 2, 150)}, // 1.5 and 1.5 to 2
        {RGBColor(1, 0, 0), RGBColor(0, 0, 0), 0.5, RGBColor(0, 0, 0)},       // 0.5 to 0
        {RGBColor(255, 0, 90), RGBColor(0, 255, 10), 1.0, RGBColor(255, 0, 90)},
        {0x7F000000 | RGBColor(10, 20, 30), 0x01FFFFFF, 0.0, 0x7F000000 | RGBColor(255, 255, 255)},
        {0xFF000000, 0x00FFFFFF, 0.25, 0xFF000000 | Grey(Nearest(0.75 * 255))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixColors(c.a, c.b, c.factor), c.expected)
            << std::hex << c.a << " " << c.b << " " << c.factor;
}

// ---- CopyByMaskRows, CopySkippingColor -----------------------------------------------------

TEST(CopyByMaskRowsTest, TwentyFourBitSourceMixesThroughItsMaskRows) {
    // Three image pixels over three mask pixels: black mask takes the image, white keeps
    // (nearly) the destination, a coloured mask mixes each channel by its own value.
    TBitmap source(3, 2, pf24bit);
    const TColor image[3] = {RGBColor(200, 10, 90), TransparentColor, RGBColor(7, 77, 177)};
    const TColor mask[3] = {0x000000, 0xFFFFFF, RGBColor(64, 128, 200)};
    for (int x = 0; x < 3; ++x) {
        source.SetPixel(x, 0, image[x]);
        source.SetPixel(x, 1, mask[x]);
    }
    const TColor d = RGBColor(50, 60, 70);
    const auto mix = [](int dc, int sc, int m) {
        return std::uint8_t(((dc - sc) * m + sc * 256) >> 8);
    };
    const auto mixed = [&](TColor s, TColor m) {
        return RGBColor(mix(RedOf(d), RedOf(s), RedOf(m)), mix(GreenOf(d), GreenOf(s), GreenOf(m)),
                        mix(BlueOf(d), BlueOf(s), BlueOf(m)));
    };
    // Without a Ready background the transparent pixel is mixed like any other.
    TBitmap dest = Filled(4, 2, d);
    CopyByMaskRows(dest, {1, 1, 4, 2}, {0, 0, 3, 1}, ColorBackground(0x123456), source);
    EXPECT_EQ(dest.Pixel(0, 1), d);
    EXPECT_EQ(dest.Pixel(0, 0), d);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dest.Pixel(x + 1, 1), mixed(image[x], mask[x])) << x;

    // With one, it shows the background pixel under it (offsets added).
    TBitmap back = Filled(8, 8, 0);
    back.SetPixel(2 + 3, 1 + 2, RGBColor(1, 2, 3));
    TBitmap over = Filled(4, 2, d);
    CopyByMaskRows(over, {1, 1, 4, 2}, {0, 0, 3, 1}, BitmapBackground(back, 3, 2), source);
    EXPECT_EQ(over.Pixel(2, 1), RGBColor(1, 2, 3));
    EXPECT_EQ(over.Pixel(1, 1), mixed(image[0], mask[0]));
}

TEST(CopyByMaskRowsTest, ThirtyTwoBitSourceMixesByAlpha) {
    TBitmap source(3, 1, pf32bit);
    const std::uint8_t alphas[3] = {0, 128, 255};
    for (int x = 0; x < 3; ++x)
        source.SetPixel(x, 0, RGBColor(250, 5, 128), alphas[x]);
    const TColor d = RGBColor(10, 200, 100);
    TBitmap dest = Filled(3, 1, d);
    CopyByMaskRows(dest, {0, 0, 3, 1}, {0, 0, 3, 1}, ColorBackground(TransparentColor), source);
    const auto mix = [](int dc, int sc, int a) {
        return std::uint8_t(((sc - dc) * a + dc * 256) >> 8);
    };
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dest.Pixel(x, 0), RGBColor(mix(10, 250, alphas[x]), mix(200, 5, alphas[x]),
                                             mix(100, 128, alphas[x])))
            << int(alphas[x]);
}

TEST(CopyByMaskRowsTest, RectanglesOutsideTheBitmapsTouchNothingOutside) {
    TBitmap source(4, 4, pf24bit); // image rows 0-1, mask rows 2-3 (black: the image)
    source.Fill(0xFFFFFF);
    for (int x = 0; x < 4; ++x)
        for (int y = 2; y < 4; ++y)
            source.SetPixel(x, y, 0);
    TBitmap dest = Filled(3, 3, 0);
    // Negative destination position: both rectangles move; the image may not run into the
    // mask rows, so only rows 0-1 of the source are drawn.
    CopyByMaskRows(dest, {-1, -1, 5, 5}, {0, 0, 6, 6}, ColorBackground(TransparentColor), source);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.Pixel(x, y), y == 0 ? 0xFFFFFFu : 0u) << x << ", " << y;
    CopyByMaskRows(dest, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                   ColorBackground(TransparentColor), source);
    CopyByMaskRows(dest, {0, 0, 3, 3}, {0, 0, 3, 3}, ColorBackground(0), TBitmap());
}

TEST(CopySkippingColorTest, CopiesAllButTheColourAndClips) {
    TBitmap source = Filled(3, 2, RGBColor(9, 8, 7));
    source.SetPixel(1, 1, TransparentColor);
    TBitmap dest = Filled(3, 3, 0);
    CopySkippingColor(dest, source, {-1, 1}, TransparentColor);
    // Source column 0 is left of the destination; (1, 1) is the skipped colour.
    const TColor expected[3][3] = {
        {0, 0, 0}, {RGBColor(9, 8, 7), RGBColor(9, 8, 7), 0}, {0, RGBColor(9, 8, 7), 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dest.Pixel(x, y), expected[y][x]) << x << ", " << y;
    CopySkippingColor(dest, source, {INT_MAX, INT_MIN}, TransparentColor);
}

// ---- grey pictures and the disabled look ---------------------------------------------------

TEST(GrayscaleTest, AverageOfTheThreeChannelsRoundedDown) {
    TBitmap bitmap = Filled(2, 1, RGBColor(10, 20, 32));
    bitmap.SetPixel(1, 0, TransparentColor);
    TBitmap except = bitmap.Clone();
    GrayscaleBitmap(bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), Grey((10 + 20 + 32) / 3));
    EXPECT_EQ(bitmap.Pixel(1, 0), Grey((255 + 0 + 255) / 3));
    GrayscaleExceptColor(except, TransparentColor);
    EXPECT_EQ(except.Pixel(0, 0), Grey(20));
    EXPECT_EQ(except.Pixel(1, 0), TransparentColor);
}

TEST(ApplyDisabledKindTest, GreyedBlendedAndBoth) {
    const TColor p = RGBColor(200, 40, 10);
    const TColor g = Grey((200 + 40 + 10) / 3);
    const TColor fill = RGBColor(0, 100, 255);
    const TColor parent = RGBColor(255, 255, 0);
    TBitmap back = Filled(10, 10, 0);
    back.SetPixel(2 + 3, 1 + 4, RGBColor(90, 180, 30));
    // 0.4 of the picture, 0.6 of the background (or half and half with a colour).
    const auto over = [](TColor picture, TColor under, double keep) {
        const auto channel = [&](int pc, int uc) {
            return std::uint8_t(Nearest(uc - keep * (uc - pc)));
        };
        return RGBColor(channel(RedOf(picture), RedOf(under)),
                        channel(GreenOf(picture), GreenOf(under)),
                        channel(BlueOf(picture), BlueOf(under)));
    };
    struct Case {
        const char* name;
        unsigned kind;
        BackgroundInfo background;
        TColor expected; // of pixel (0, 0), lying at (2, 1) from the background's origin
    };
    const Case cases[] = {
        {"greyed", dkGrayed, ColorBackground(fill), g},
        {"blended over a bitmap", dkBlended, BitmapBackground(back, 3, 4),
         over(p, RGBColor(90, 180, 30), 0.4)},
        {"blended with a colour", dkBlended, ColorBackground(fill), over(p, fill, 0.5)},
        {"blended with the parent's colour", dkBlended, ColorBackground(TransparentColor),
         over(p, parent, 0.5)},
        {"both", dkGrayed | dkBlended, BitmapBackground(back, 3, 4),
         over(g, RGBColor(90, 180, 30), 0.4)},
        {"neither", 0, ColorBackground(fill), p},
    };
    for (const Case& c : cases) {
        TBitmap picture = Filled(3, 2, p);
        ApplyDisabledKind(picture, c.kind, {2, 1}, c.background, parent);
        EXPECT_EQ(picture.Pixel(0, 0), c.expected) << c.name;
    }
    // Parts of the picture beyond the background's edges are not blended.
    TBitmap picture = Filled(3, 2, p);
    ApplyDisabledKind(picture, dkBlended, {8, 9}, BitmapBackground(back, 0, 0), parent);
    EXPECT_EQ(picture.Pixel(0, 0), over(p, 0, 0.4));
    EXPECT_EQ(picture.Pixel(2, 0), p);
    EXPECT_EQ(picture.Pixel(0, 1), p);
    ApplyDisabledKind(picture, dkBlended, {INT_MAX, INT_MIN}, BitmapBackground(back, INT_MAX, 5),
                      parent);
}

// ---- BlendColorRoundRect -------------------------------------------------------------------

int MaskMix(int p, int c, int m) {
    return ((p - c) * m + c * 256) >> 8;
}

TColor MaskMixColor(TColor p, TColor c, int m) {
    return RGBColor(std::uint8_t(MaskMix(RedOf(p), RedOf(c), m)),
                    std::uint8_t(MaskMix(GreenOf(p), GreenOf(c), m)),
                    std::uint8_t(MaskMix(BlueOf(p), BlueOf(c), m)));
}

TEST(BlendColorRoundRectTest, WithoutEdgeTheWholeAreaButTheLastColumnAndRow) {
    const TColor c = RGBColor(30, 60, 90);
    TBitmap bitmap = Noise(8, 6, 8);
    const TBitmap before = bitmap.Clone();
    const TRect rect{1, 1, 7, 5};
    BlendColorRoundRect(bitmap, rect, 60, c, 0, 0);
    const int d = 60 * 255 / 100;
    ASSERT_EQ(d, 153);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside =
                x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
            const bool last = x == rect.Right - 1 || y == rect.Bottom - 1;
            const TColor expected =
                !inside ? before.Pixel(x, y) : MaskMixColor(before.Pixel(x, y), c, last ? 255 : d);
            ASSERT_EQ(bitmap.Pixel(x, y), expected) << x << ", " << y;
        }
}

TEST(BlendColorRoundRectTest, EdgeRingsFadeFromWhiteAndCornersAreRound) {
    // T = 60, N = 2 on 10 x 10: ring 1 (columns 1-7) is g(1), ring 2 and the inner rectangle
    // (columns 2-6) are D; column 8 is only under ring 0 (white) and column 9 under nothing.
    const int d = 153;
    const auto g = [&](int t, int n) {
        return d + Nearest(double(n - t + 1) * (255 - d) / (n + 1));
    };
    const TColor p = Grey(200);
    const TColor c = Grey(0);
    TBitmap square = Filled(10, 10, p);
    BlendColorRoundRect(square, {0, 0, 10, 10}, 60, c, 2, 0);
    const int along_row[10] = {255, g(1, 2), d, d, d, d, d, g(1, 2), 255, 255};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(square.Pixel(x, 5), MaskMixColor(p, c, along_row[x])) << x;
    EXPECT_EQ(square.Pixel(1, 1), MaskMixColor(p, c, g(1, 2)));

    // Corner size 6 (radius 3): the centre of pixel (1, 1) lies 2.5 away from ring 1's corner
    // centre (4, 4) in each direction, farther than 3, so the pixel is left to ring 0, whose
    // corner circle around (3, 3) holds it: white.
    TBitmap round = Filled(16, 16, p);
    BlendColorRoundRect(round, {0, 0, 16, 16}, 60, c, 3, 6);
    EXPECT_EQ(round.Pixel(1, 1), MaskMixColor(p, c, 255));
    EXPECT_EQ(round.Pixel(1, 8), MaskMixColor(p, c, g(1, 3)));
    EXPECT_EQ(round.Pixel(2, 8), MaskMixColor(p, c, g(2, 3)));
    EXPECT_EQ(round.Pixel(8, 8), MaskMixColor(p, c, d));
}

TEST(BlendColorRoundRectTest, AreaPartlyOutsideTheBitmapKeepsItsShape) {
    const TColor c = Grey(0);
    const TColor p = Grey(255);
    TBitmap bitmap = Filled(6, 2, p);
    // The area's columns -5 to 4: the last one (4) stays white, the rest take D.
    BlendColorRoundRect(bitmap, {-5, 0, 5, 4}, 60, c, 0, 0);
    EXPECT_EQ(bitmap.Pixel(3, 0), MaskMixColor(p, c, 153));
    EXPECT_EQ(bitmap.Pixel(4, 0), MaskMixColor(p, c, 255));
    EXPECT_EQ(bitmap.Pixel(5, 0), p);
    // Hostile sizes finish quickly and touch only the bitmap.
    BlendColorRoundRect(bitmap, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 250, c, INT_MAX, INT_MAX);
    BlendColorRoundRect(bitmap, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, -3, c, INT_MIN, INT_MIN);
    BlendColorRoundRect(bitmap, {3, 3, 1, 1}, 60, c, 0, 0);
    // The first keeps everything (weight 255 everywhere), the second takes the colour (weight
    // 0 up to the far-away last column and row).
    EXPECT_EQ(bitmap.Pixel(5, 0), MaskMixColor(MaskMixColor(p, c, 255), c, 0));
}

} // namespace
} // namespace kalvo
