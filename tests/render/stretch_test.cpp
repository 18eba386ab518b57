/*
 * Tests StretchRect and Stretched against reference values worked out in the test itself. Growing
 * an axis must match linear interpolation between pixel centres, clamped at both ends. Shrinking
 * must match an area-weighted mean of the covered source pixels, to within half a level. GreyRow
 * builds one-row grey sources, Interpolated and Averaged give the exact expected levels, and Level
 * reads one channel back. Further tests check that constant colours and equal sizes come through
 * exactly, that alpha is resampled apart from colour, that destination and source rectangles are
 * clipped, that hostile rectangles stay inside, that a bitmap can be copied onto itself, and how
 * Stretched handles sizes.
 */
#include "render/paint_fixture.h"
#include "render/stretch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace kalvo {
namespace {

using test::Filled;
using test::Grey;

// A one-row grey picture with the given levels.
TBitmap GreyRow(const std::vector<int>& levels, TPixelFormat format = pf24bit) {
    // One pixel per level, so output x of a stretch can be compared with index-based reference
    // values.
    TBitmap bitmap(int(levels.size()), 1, format);
    for (std::size_t x = 0; x < levels.size(); ++x)
        bitmap.SetPixel(int(x), 0, Grey(levels[x]));
    return bitmap;
}

// Linear interpolation between pixel centres, clamped at both ends: the exact value that output
// pixel i of `to` takes from `levels`.
double Interpolated(const std::vector<int>& levels, int to, int i) {
    const int from = int(levels.size());
    // The source position of output centre i, clamped to the first and last source centres; for
    // {0, 255} grown to 8, i = 3 gives 3.5 * 2 / 8 - 0.5 = 0.375, so 0 + 0.375 * 255 = 95.6, while
    // i = 7 gives 1.375, clamped to 1, so exactly 255.
    const double p = std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
    const int j = int(std::floor(p));
    // At the last source pixel j + 1 would run past the vector; k stays at j and p - j is then 0,
    // so the end level comes back unchanged.
    const int k = std::min(j + 1, from - 1);
    return levels[std::size_t(j)] + (p - j) * (levels[std::size_t(k)] - levels[std::size_t(j)]);
}

// The mean of `levels` over output pixel i's share of them, each source pixel counted by the
// part of it that the output pixel covers.
double Averaged(const std::vector<int>& levels, int to, int i) {
    // For {0, 255, 90} shrunk to 2, scale is 1.5: output 0 covers [0, 1.5), giving (0 * 1 + 255 *
    // 0.5) / 1.5 = 85, and output 1 covers [1.5, 3), giving (255 * 0.5 + 90 * 1) / 1.5 = 145.
    const double scale = double(levels.size()) / to;
    const double low = i * scale, high = (i + 1) * scale;
    double sum = 0;
    for (std::size_t j = 0; j < levels.size(); ++j)
        sum += levels[j] * std::max(0.0, std::min(high, j + 1.0) - std::max(low, double(j)));
    // The covered widths sum to scale, so dividing turns the weighted sum into a mean.
    return sum / scale;
}

int Level(const TBitmap& bitmap, int x, int y) {
    // Reads only the red channel, which is enough because every picture measured with it is
    // written with Grey.
    return RedOf(bitmap.Pixel(x, y));
}

TEST(StretchRectTest, GrowingInterpolatesBetweenPixelCentres) {
    const std::vector<int> black_white = {0, 255};
    // The destination starts at level 7, so a pixel the stretch skipped cannot pass for the
    // expected ramp.
    TBitmap dest = Filled(8, 1, Grey(7));
    StretchRect(dest, {0, 0, 8, 1}, GreyRow(black_white), {0, 0, 2, 1});
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(Level(dest, x, 0), Interpolated(black_white, 8, x), 0.5) << x;
    // A smooth ramp: the ends are the source pixels, every step in between rises.
    EXPECT_EQ(Level(dest, 0, 0), 0);
    EXPECT_EQ(Level(dest, 7, 0), 255);
    // Starts at 2 because outputs 0 and 1 both clamp to the first centre and are both 0; likewise
    // 6 and 7 are both 255, so the strict rise is checked only up to 6.
    for (int x = 2; x < 7; ++x)
        EXPECT_GT(Level(dest, x, 0), Level(dest, x - 1, 0)) << x;

    const std::vector<int> levels = {10, 200, 40};
    TBitmap wide = Filled(7, 1, 0);
    // Three levels over seven pixels: the source centres fall between output centres, not on them.
    StretchRect(wide, {0, 0, 7, 1}, GreyRow(levels), {0, 0, 3, 1});
    for (int x = 0; x < 7; ++x)
        EXPECT_NEAR(Level(wide, x, 0), Interpolated(levels, 7, x), 0.5) << x;
}

TEST(StretchRectTest, ShrinkingAveragesTheCoveredPixels) {
    struct Case {
        std::vector<int> levels;
        int to;
    };
    // The last case folds seven alternating pixels into one, expecting 4 * 255 / 7, about 145.7.
    const Case cases[] = {
        {{0, 255, 100, 50}, 2}, // pairs
        {{0, 255, 90}, 2},      // one and a half pixels each
        {{30, 60, 90, 120, 250}, 3},
        {{255, 0, 255, 0, 255, 0, 255}, 1},
    };
    for (const Case& c : cases) {
        TBitmap dest = Filled(c.to, 1, 0);
        StretchRect(dest, {0, 0, c.to, 1}, GreyRow(c.levels), {0, 0, int(c.levels.size()), 1});
        for (int x = 0; x < c.to; ++x)
            EXPECT_NEAR(Level(dest, x, 0), Averaged(c.levels, c.to, x), 0.5)
                << c.levels.size() << " to " << c.to << " at " << x;
    }
}

TEST(StretchRectTest, BothAxesAreResampledEachByItself) {
    // 2 x 2 grown to 4 x 3: bilinear between centres (the two passes round once each).
    TBitmap source(2, 2, pf24bit);
    const int corner[2][2] = {{0, 200}, {100, 40}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            source.SetPixel(x, y, Grey(corner[y][x]));
    TBitmap dest = Filled(4, 3, 0);
    StretchRect(dest, {0, 0, 4, 3}, source, {0, 0, 2, 2});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const double top = Interpolated({corner[0][0], corner[0][1]}, 4, x);
            const double bottom = Interpolated({corner[1][0], corner[1][1]}, 4, x);
            // The vertical weight for 2 rows grown to 3: y = 0 gives -1/6, clamped to 0, y = 1
            // gives 0.5, and y = 2 gives 7/6, clamped to 1; the tolerance is 1.0 because each pass
            // rounds separately.
            const double fy = std::clamp((y + 0.5) * 2 / 3 - 0.5, 0.0, 1.0);
            EXPECT_NEAR(Level(dest, x, y), top + fy * (bottom - top), 1.0) << x << ", " << y;
        }
}

TEST(StretchRectTest, ConstantColourStaysExact) {
    struct Case {
        int sw, sh, dw, dh;
    };
    // Mixes growing, shrinking, one axis up while the other goes down, a single pixel and an
    // unchanged size.
    const Case cases[] = {
        {3, 3, 17, 5}, {17, 5, 3, 3}, {7, 2, 3, 11}, {1, 1, 9, 9}, {13, 7, 13, 7}};
    for (const TPixelFormat format : {pf24bit, pf32bit})
        for (const Case& c : cases) {
            const TBitmap source = Filled(c.sw, c.sh, 0x3A7BC5, format, 77);
            TBitmap dest = Filled(c.dw, c.dh, 0, format, 0);
            StretchRect(dest, {0, 0, c.dw, c.dh}, source, {0, 0, c.sw, c.sh});
            for (int y = 0; y < c.dh; ++y)
                for (int x = 0; x < c.dw; ++x) {
                    ASSERT_EQ(dest.Pixel(x, y), TColor(0x3A7BC5))
                        << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
                    // A 32-bit destination must keep the source's alpha of 77; a 24-bit one reads
                    // back 255.
                    ASSERT_EQ(dest.Alpha(x, y), format == pf32bit ? 77 : 255);
                }
        }
}

TEST(StretchRectTest, EqualSizeIsAnExactCopy) {
    TBitmap source(9, 6, pf32bit);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            source.SetPixel(
                x, y, RGBColor(std::uint8_t(x * 29), std::uint8_t(y * 41), std::uint8_t(x * y * 7)),
                std::uint8_t(255 - x * y));
    TBitmap dest = Filled(12, 10, 0x010203, pf32bit);
    // Both rectangles are 6 x 4, so no resampling happens; the destination sits 1 right and 2 down
    // of the source, hence source.Pixel(x - 1, y - 2), and every pixel outside keeps its fill and
    // alpha 255.
    StretchRect(dest, {2, 3, 8, 7}, source, {1, 1, 7, 5});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 8 && y >= 3 && y < 7;
            EXPECT_EQ(dest.Pixel(x, y), inside ? source.Pixel(x - 1, y - 2) : 0x010203u);
            EXPECT_EQ(dest.Alpha(x, y), inside ? source.Alpha(x - 1, y - 2) : 255);
        }
}

TEST(StretchRectTest, AlphaIsResampledApartFromColour) {
    // Red fading from transparent to opaque: with straight alpha the colour stays red while
    // the alpha ramps up.
    TBitmap source(2, 1, pf32bit);
    source.SetPixel(0, 0, 0x0000FF, 0);
    source.SetPixel(1, 0, 0x0000FF, 255);
    TBitmap dest = Filled(6, 1, 0, pf32bit, 0);
    StretchRect(dest, {0, 0, 6, 1}, source, {0, 0, 2, 1});
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(dest.Pixel(x, 0), 0x0000FFu) << x;
        // Alpha follows the same interpolation as a {0, 255} level ramp, while the colour, not
        // weighted by alpha, stays exactly red.
        EXPECT_NEAR(dest.Alpha(x, 0), Interpolated({0, 255}, 6, x), 0.5) << x;
    }
    // A 24-bit picture is opaque.
    TBitmap opaque = Filled(3, 1, 0, pf32bit, 0);
    // The 24-bit grey source has no alpha, so the 32-bit destination's alpha of 0 must become 255
    // everywhere.
    StretchRect(opaque, {0, 0, 3, 1}, GreyRow({0, 255}), {0, 0, 2, 1});
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(opaque.Alpha(x, 0), 255);
}

TEST(StretchRectTest, OnlyTheVisiblePartIsWrittenWithTheWholeMapping) {
    const std::vector<int> levels = {0, 255};
    // Half of an 8-pixel ramp lies left of the bitmap: the right half shows.
    TBitmap dest = Filled(6, 3, Grey(9));
    // An 8-pixel-wide target starting at x = -4: visible columns 0 to 3 are outputs 4 to 7 of the
    // whole mapping, hence x + 4, and rows 0 and 2 stay untouched.
    StretchRect(dest, {-4, 1, 4, 2}, GreyRow(levels), {0, 0, 2, 1});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            if (y == 1 && x < 4)
                EXPECT_NEAR(Level(dest, x, y), Interpolated(levels, 8, x + 4), 0.5) << x;
            else
                EXPECT_EQ(dest.Pixel(x, y), Grey(9)) << x << ", " << y;
        }
    // With a clip, the mapping stays that of the whole rectangle.
    TBitmap clipped = Filled(8, 1, Grey(9));
    // The clip lets only columns 3 and 4 be written, yet their values are those of the full
    // 8-pixel mapping, not of a 2-pixel stretch.
    StretchRect(clipped, {0, 0, 8, 1}, GreyRow(levels), {0, 0, 2, 1}, {3, 0, 5, 1});
    for (int x = 0; x < 8; ++x) {
        if (x >= 3 && x < 5)
            EXPECT_NEAR(Level(clipped, x, 0), Interpolated(levels, 8, x), 0.5) << x;
        else
            EXPECT_EQ(clipped.Pixel(x, 0), Grey(9)) << x;
    }
}

TEST(StretchRectTest, SourceIsCutToItsBitmap) {
    const TBitmap source = Filled(4, 4, 0x445566);
    // Reaching past the source: only its pixels are read, the colour stays.
    TBitmap dest = Filled(5, 5, 0);
    // Because the source is one colour, any pixel read from inside it gives 0x445566.
    StretchRect(dest, {0, 0, 5, 5}, source, {-3, -3, 9, 9});
    EXPECT_EQ(dest.Pixel(4, 4), 0x445566u);
    // Entirely outside, inverted or empty: nothing is drawn.
    for (const TRect from : {TRect{4, 0, 8, 4}, TRect{3, 3, 1, 1}, TRect{2, 2, 2, 3}}) {
        // The three rectangles lie wholly beyond the right edge, have right and bottom before left
        // and top, or have zero width; each must leave the destination as filled.
        TBitmap untouched = Filled(5, 5, 0x111111);
        StretchRect(untouched, {0, 0, 5, 5}, source, from);
        EXPECT_TRUE(SamePixels(untouched, Filled(5, 5, 0x111111)));
    }
}

TEST(StretchRectTest, HostileRectanglesAndTinyBitmapsStayInside) {
    // Covers a width that overflows int, a rectangle at the very end of the int range, negative
    // and inverted rectangles, and a height far beyond any bitmap.
    const TRect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {INT_MAX - 1, 0, INT_MAX, 1},
                           {-5, -5, 0, 0},
                           {0, 0, 1, 1},
                           {1, 1, -1, -1},
                           {-1, -1, 2, 2},
                           {0, 0, 2, 100000}};
    // Sizes 0 to 2 include an empty bitmap; each pairing of destination and source rectangles is
    // tried.
    for (int size = 0; size <= 2; ++size)
        for (const TRect& to : rects)
            for (const TRect& from : rects) {
                const TBitmap source = Filled(size, size, 0x0A0B0C);
                // Source and destination share one colour, so drawing any part or nothing leaves
                // the same constant picture.
                TBitmap dest = Filled(size, size, 0x0A0B0C, pf32bit);
                StretchRect(dest, to, source, from);
                // Whatever part was drawn, a constant source leaves a constant picture.
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        ASSERT_EQ(dest.Pixel(x, y), 0x0A0B0Cu);
            }
}

TEST(StretchRectTest, OverlappingPiecesOfOneBitmapReadTheOldPixels) {
    TBitmap bitmap(6, 1, pf24bit);
    for (int x = 0; x < 6; ++x)
        bitmap.SetPixel(x, 0, Grey(40 * x));
    const TBitmap before = bitmap.Clone();
    // The destination is the source shifted right by one at equal width; expected x = 1..5 read 0,
    // 40, 80, 120 and 160, whereas reading pixels already written would repeat level 0 along the
    // row.
    StretchRect(bitmap, {1, 0, 6, 1}, bitmap, {0, 0, 5, 1});
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(bitmap.Pixel(x, 0), before.Pixel(x - 1, 0)) << x;
}

TEST(StretchedTest, MakesANewPictureOfTheGivenSize) {
    const TBitmap source = Filled(3, 2, 0x102030, pf32bit, 90);
    const TBitmap grown = Stretched(source, 7, 5);
    ASSERT_EQ(grown.Width(), 7);
    ASSERT_EQ(grown.Height(), 5);
    EXPECT_EQ(grown.PixelFormat(), pf32bit);
    // The new bitmap keeps the source's format, colour and alpha of 90 in every pixel.
    EXPECT_TRUE(SamePixels(grown, Filled(7, 5, 0x102030, pf32bit, 90)));
    // A zero or negative dimension gives an empty bitmap, and so does an INT_MAX by INT_MAX
    // request.
    EXPECT_TRUE(Stretched(source, 0, 5).Empty());
    EXPECT_TRUE(Stretched(source, 5, -1).Empty());
    EXPECT_TRUE(Stretched(source, INT_MAX, INT_MAX).Empty());
}

} // namespace
} // namespace kalvo
