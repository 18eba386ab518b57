// The alpha copy of 32-bit pictures (weights, blend, background holes, tint, reflection,
// clipping) and PNG pictures drawn onto a bitmap, scaled or not.
#include "render/alpha_copy.h"
#include "render/stretch.h"
#include "tests/render/paint_fixture.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace kalvo {
namespace {

using test::Filled;
using test::Grey;

// d' = ((s - d) * w + d * 256) shr 8 per channel.
int AlphaMix(int d, int s, int w) {
    // Adds the source's share to the destination in fixed point, shifted by 8. The sum equals d *
    // (256 - w) + s * w, so it is never negative for weights 0 to 256 and the shift only rounds
    // down. With w = 255 it stops one step short: d = 0, s = 255 gives 65025 >> 8 = 254. With w =
    // 0 it returns d unchanged.
    return ((s - d) * w + d * 256) >> 8;
}

// Mixes each of the three channels on its own through AlphaMix. Any top byte of either colour is
// dropped, because RGBColor rebuilds the result from the channels alone.
TColor AlphaMixColor(TColor d, TColor s, int w) {
    return RGBColor(std::uint8_t(AlphaMix(RedOf(d), RedOf(s), w)),
                    std::uint8_t(AlphaMix(GreenOf(d), GreenOf(s), w)),
                    std::uint8_t(AlphaMix(BlueOf(d), BlueOf(s), w)));
}

// A 32-bit picture whose pixels all differ, alpha varying too.
TBitmap Picture(int width, int height) {
    // Channels wrap through the uint8_t casts. Alpha is never wrapped for the sizes used here: the
    // largest is Picture(5, 6) at (4, 5), giving 30 + 160 + 45 = 235. The smallest alpha is 30, so
    // these pictures have no zero-alpha holes unless a test sets one.
    TBitmap picture(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             RGBColor(std::uint8_t(40 + x * 23 + y), std::uint8_t(200 - y * 17),
                                      std::uint8_t(x * y * 13)),
                             std::uint8_t(30 + x * 40 + y * 9));
    return picture;
}

// What CopyAlpha32 without tint, background or reflection gives at each pixel of `dest`: the
// picture's pixel laid over it from `dest_rect`'s corner, by the alpha copy's weight.
void ExpectAlphaCopy(const TBitmap& result, const TBitmap& before, const TBitmap& picture,
                     TPoint corner, int blend) {
    // Walks every destination pixel, not just the rectangle. Anything outside the picture's placed
    // area must therefore equal `before` exactly.
    for (int y = 0; y < result.Height(); ++y)
        for (int x = 0; x < result.Width(); ++x) {
            // `corner` is where the clipped copy puts the picture's (0, 0). Callers work it out
            // from the rectangles after clipping.
            const int sx = x - corner.X;
            const int sy = y - corner.Y;
            TColor expected = before.Pixel(x, y);
            if (sx >= 0 && sy >= 0 && sx < picture.Width() && sy < picture.Height()) {
                const int alpha = picture.Alpha(sx, sy);
                // Integer division: blend 40 with alpha 168 gives 60 * 168 / 100 = 100. Blend 100
                // gives weight 0, which leaves the destination as it was.
                const int w = blend == 0 ? alpha : (100 - blend) * alpha / 100;
                expected = AlphaMixColor(expected, picture.Pixel(sx, sy), w);
            }
            ASSERT_EQ(result.Pixel(x, y), expected) << x << ", " << y;
        }
}

// Blends 1 and 100 test the edges of the share formula, and 0 selects plain alpha.
TEST(CopyAlpha32Test, WeightIsTheAlphaOrItsShareLeftByTheBlend) {
    const TBitmap picture = Picture(4, 3);
    for (int blend : {0, 1, 40, 100}) {
        TBitmap dest = Filled(7, 5, RGBColor(90, 15, 240));
        const TBitmap before = dest.Clone();
        // The destination rectangle is 4 x 3, the same size as the source, so the picture is
        // copied pixel for pixel with no scaling.
        CopyAlpha32(dest, {2, 1, 6, 4}, {0, 0, 4, 3}, false, blend, NoTint, false, {}, picture);
        SCOPED_TRACE(blend);
        ExpectAlphaCopy(dest, before, picture, {2, 1}, blend);
    }
    // A 24-bit picture counts as opaque: alpha 255.
    TBitmap dest = Filled(2, 2, Grey(0));
    CopyAlpha32(dest, {0, 0, 2, 2}, {0, 0, 2, 2}, false, 0, NoTint, false, {},
                Filled(2, 2, Grey(255)));
    // Even a fully opaque pixel reaches only 254, because weight 255 falls one step short.
    EXPECT_EQ(dest.Pixel(1, 1), Grey(AlphaMix(0, 255, 255)));
}

TEST(CopyAlpha32Test, RectanglesAreCutToBothBitmaps) {
    const TBitmap picture = Picture(5, 4);
    struct Case {
        TRect dest_rect, source_rect;
        TPoint corner; // where the picture's (0, 0) lands
    };
    // Third case: the source's left edge -1 is cut to 0, which moves the destination left from 1
    // to 2. Its top edge -2 is cut to 0, which moves the destination top from 1 to 3. That gives
    // corner (2, 3).
    const Case cases[] = {
        {{-2, -1, 3, 3}, {0, 0, 5, 4}, {-2, -1}}, // negative position moves both
        {{3, 2, 8, 6}, {0, 0, 5, 4}, {3, 2}},     // beyond the destination
        {{1, 1, 9, 9}, {-1, -2, 9, 9}, {2, 3}},   // source reaching outside its bitmap
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 5, 4}, {INT_MIN, INT_MIN}},
    };
    for (const Case& c : cases) {
        TBitmap dest = Filled(6, 5, RGBColor(1, 2, 3));
        const TBitmap before = dest.Clone();
        CopyAlpha32(dest, c.dest_rect, c.source_rect, false, 0, NoTint, false, {}, picture);
        SCOPED_TRACE(testing::Message() << c.dest_rect.Left << ", " << c.dest_rect.Top);
        // INT_MIN marks the case where the picture lies entirely off the bitmap. The per-pixel
        // check is skipped there, since x - INT_MIN would overflow.
        if (c.corner.X == INT_MIN)
            EXPECT_TRUE(SamePixels(dest, before));
        else
            ExpectAlphaCopy(dest, before, picture, c.corner, 0);
    }
    // Hostile numbers everywhere, with reflection and a background: nothing to draw.
    TBitmap dest = Filled(6, 5, 0);
    const TBitmap before = dest.Clone();
    // An inverted destination rectangle together with a full-range source rectangle and background
    // offsets.
    CopyAlpha32(dest, {INT_MAX, 0, INT_MIN, 5}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true, 0,
                NoTint, true, BitmapBackground(dest, INT_MAX, INT_MIN), picture);
    // An empty source bitmap with an out-of-range blend and an arbitrary tint. Both this call and
    // the one above must leave every pixel as it was.
    CopyAlpha32(dest, {0, 0, 6, 5}, {0, 0, 6, 5}, true, 300, 0x1234, false, {}, TBitmap());
    EXPECT_TRUE(SamePixels(dest, before));
}

TEST(CopyAlpha32Test, HolesShowTheBackgroundOrLeaveTheDestination) {
    TBitmap picture = Filled(2, 1, RGBColor(255, 0, 255), pf32bit, 0); // 0x00FF00FF
    picture.SetPixel(1, 0, RGBColor(255, 0, 255), 255); // opaque magenta: an ordinary pixel
    TBitmap back = Filled(10, 10, 0);
    // The hole sits at destination (1, 2). With background offsets (4, 3) it reads background
    // pixel (5, 5).
    back.SetPixel(1 + 4, 2 + 3, RGBColor(7, 8, 9));
    const TColor d = RGBColor(100, 110, 120);
    struct Case {
        bool use_background;
        BackgroundInfo background;
        TColor hole;
    };
    // In order: a used bitmap background shows its pixel; an unused background leaves the
    // destination; a colour background leaves the destination; an offset of 400 puts the hole past
    // the background's width, so the destination stays.
    const Case cases[] = {
        {true, BitmapBackground(back, 4, 3), RGBColor(7, 8, 9)},
        {false, BitmapBackground(back, 4, 3), d},
        {true, ColorBackground(0x00FF00), d},
        {true, BitmapBackground(back, 400, 3), d}, // the background has no pixel there
    };
    for (const Case& c : cases) {
        TBitmap dest = Filled(4, 4, d);
        CopyAlpha32(dest, {1, 2, 3, 3}, {0, 0, 2, 1}, false, 0, NoTint, c.use_background,
                    c.background, picture);
        EXPECT_EQ(dest.Pixel(1, 2), c.hole);
        // The opaque magenta pixel is not a hole. It is mixed at weight 255 like any colour.
        EXPECT_EQ(dest.Pixel(2, 2), AlphaMixColor(d, RGBColor(255, 0, 255), 255));
    }
}

TEST(CopyAlpha32Test, TintColoursTheGreyValueAndLeavesThePictureAlone) {
    TBitmap picture(2, 1, pf32bit);
    picture.SetPixel(0, 0, RGBColor(200, 100, 31), 255);
    picture.SetPixel(1, 0, RGBColor(255, 0, 255), 0);
    const TBitmap original = picture.Clone();
    const TColor tint = RGBColor(255, 128, 0);
    // v = 331 / 3 = 110. The tinted channels then come to 110, round(55.2) = 55 and 0.
    const int v = (200 + 100 + 31) / 3;
    const auto tinted = [&](int component) {
        return std::uint8_t(std::min(255.0, std::nearbyint(v * component / 255.0)));
    };
    const TColor d = RGBColor(10, 20, 30);
    const TColor expected = AlphaMixColor(d, RGBColor(tinted(255), tinted(128), tinted(0)), 255);
    // Drawn twice, each time onto the same pixels: the same result, the picture unchanged.
    for (int time = 0; time < 2; ++time) {
        TBitmap dest = Filled(2, 1, d);
        CopyAlpha32(dest, {0, 0, 2, 1}, {0, 0, 2, 1}, false, 0, tint, false, {}, picture);
        EXPECT_EQ(dest.Pixel(0, 0), expected) << time;
        // The second pixel has alpha 0, so it leaves the destination as it was.
        EXPECT_EQ(dest.Pixel(1, 0), d) << time;
        EXPECT_TRUE(SamePixels(picture, original));
    }
}

// The reflection below dest rect bottom B: row B + j takes picture row (bottom - j - 1) for
// j from 1 while j <= min(height div 2 - 1, dest height - B - 1), with the faded weight.
void ExpectReflection(const TBitmap& result, const TBitmap& before, const TBitmap& picture,
                      int left, int bottom, int blend) {
    // For a 10-row picture, half = 5. With the rectangle bottom at 13, a 30-row destination gives
    // last = min(4, 16) = 4, and a 16-row one gives min(4, 2) = 2.
    const int half = picture.Height() / 2;
    const int last = std::min(half - 1, result.Height() - bottom - 1);
    // Guards against a call whose reflection would draw no rows, which would make the check empty.
    EXPECT_TRUE(last >= 1);
    for (int y = bottom; y < result.Height(); ++y) {
        // Row j = 0, the rectangle's bottom row, is never part of the reflection.
        const int j = y - bottom;
        for (int x = 0; x < result.Width(); ++x) {
            const int sx = x - left;
            TColor expected = before.Pixel(x, y);
            if (j >= 1 && j <= last && sx >= 0 && sx < picture.Width()) {
                // j = 1 reads picture row 8 and j = 4 reads row 5.
                const int sy = picture.Height() - j - 1;
                const int alpha = picture.Alpha(sx, sy);
                const bool hole = alpha == 0 && picture.Pixel(sx, sy) == TransparentColor;
                // 255 / half = 51 for height 10, so the fade runs 255, 204, 153, 102 for j = 1 to
                // 4.
                const int fade = 255 - (j - 1) * (255 / half);
                // The reflection starts at a third of the weight the picture itself would get.
                const int base = blend == 0 ? alpha / 3 : (100 - blend) * alpha / 300;
                if (!hole)
                    expected = AlphaMixColor(expected, picture.Pixel(sx, sy),
                                             std::max(0, base * fade / 255));
            }
            ASSERT_EQ(result.Pixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(CopyAlpha32Test, ReflectionFadesDownwardsBelowTheRectangle) {
    TBitmap picture = Picture(3, 10);
    // Row 6 is j = 3, destination row 16. It is reached only in the 30-row destination, because
    // the 16-row one stops at j = 2.
    picture.SetPixel(1, 6, TransparentColor, 0); // a hole: skipped in the reflection
    for (int blend : {0, 25}) {
        for (int dest_height : {30, 16}) { // room for all 4 rows, and for fewer
            SCOPED_TRACE(testing::Message() << blend << " " << dest_height);
            TBitmap dest = Filled(5, dest_height, RGBColor(60, 70, 80));
            const TBitmap before = dest.Clone();
            CopyAlpha32(dest, {1, 3, 4, 13}, {0, 0, 3, 10}, true, blend, NoTint, false, {},
                        picture);
            ExpectReflection(dest, before, picture, 1, 13, blend);
        }
    }
    // No room below: nothing but the picture.
    TBitmap dest = Filled(3, 11, 0);
    // The 11-row destination leaves last = min(4, 0) = 0, so no reflected row is drawn.
    CopyAlpha32(dest, {0, 0, 3, 10}, {0, 0, 3, 10}, true, 0, NoTint, false, {}, picture);
    EXPECT_EQ(dest.Pixel(0, 10), 0u);
}

// ---- DrawPNGGraphic ------------------------------------------------------------------------

TPNGGraphic Graphic(TBitmap pixels, bool reflected = false) {
    TPNGGraphic graphic;
    // Replaces only the bitmap part of the graphic with the given pixels. The reflected flag is
    // set afterwards.
    static_cast<TBitmap&>(graphic) = std::move(pixels);
    graphic.SetReflected(reflected);
    return graphic;
}

TEST(DrawPNGGraphicTest, PictureOfTheRectanglesSizeIsMixedByAlpha) {
    const TPNGGraphic graphic = Graphic(Picture(4, 10), true);
    TBitmap canvas = Filled(8, 20, RGBColor(33, 66, 99));
    const TBitmap before = canvas.Clone();
    DrawPNGGraphic(canvas, {2, 1, 6, 11}, graphic);
    TBitmap expected = before.Clone();
    // The rectangle is the picture's own size, so drawing must match a plain alpha copy with
    // reflection.
    CopyAlpha32(expected, {2, 1, 6, 11}, {0, 0, 4, 10}, true, 0, NoTint, false, {}, graphic);
    EXPECT_TRUE(SamePixels(canvas, expected));
    // Canvas rows 12 to 15 hold the reflection, since last = min(4, 20 - 11 - 1) = 4.
    ExpectReflection(canvas, before, graphic, 2, 11, 0);
}

// Any rectangle of a different size must equal stretching the picture to that size first, then
// alpha-copying it whole at the rectangle.
TEST(DrawPNGGraphicTest, ScaledPictureEqualsTheStretchedPictureDrawnWherever) {
    const TPNGGraphic plain = Graphic(Picture(5, 6));
    const TPNGGraphic reflected = Graphic(Picture(5, 6), true);
    const TRect rects[] = {
        {2, 1, 11, 13},   // larger, all on the canvas
        {-4, -3, 7, 9},   // partly left of and above the canvas
        {10, 15, 22, 40}, // partly right of and below it
        {1, -20, 9, 4},   // its reflection reaches the canvas from above
        {3, 3, 5, 5},     // smaller than the picture
    };
    for (const TPNGGraphic* graphic : {&plain, &reflected})
        for (const TRect& rect : rects) {
            SCOPED_TRACE(testing::Message()
                         << graphic->Reflected() << " " << rect.Left << ", " << rect.Top << ", "
                         << rect.Right << ", " << rect.Bottom);
            TBitmap canvas = Filled(16, 24, RGBColor(200, 150, 100));
            TBitmap expected = canvas.Clone();
            DrawPNGGraphic(canvas, rect, *graphic);
            const TBitmap stretched = Stretched(*graphic, rect.Width(), rect.Height());
            // The stretched picture must keep 32 bits, or CopyAlpha32 would treat it as opaque.
            ASSERT_EQ(stretched.PixelFormat(), pf32bit);
            CopyAlpha32(expected, rect, {0, 0, rect.Width(), rect.Height()}, graphic->Reflected(),
                        0, NoTint, false, {}, stretched);
            EXPECT_TRUE(SamePixels(canvas, expected));
        }
}

// Without alpha, a same-size rectangle copies pixels directly, and a different size goes through
// StretchRect. Neither case mixes with the canvas.
TEST(DrawPNGGraphicTest, PictureWithoutAlphaIsCopiedOrStretched) {
    TBitmap pixels(3, 2, pf24bit);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.SetPixel(x, y, RGBColor(std::uint8_t(x * 80), std::uint8_t(y * 200), 7));
    const TPNGGraphic graphic = Graphic(std::move(pixels));
    TBitmap canvas = Filled(6, 5, 0x123456);
    DrawPNGGraphic(canvas, {-1, 2, 2, 4}, graphic);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x < 2 && y >= 2 && y < 4;
            // The rectangle starts at x = -1, so canvas column x shows picture column x + 1.
            EXPECT_EQ(canvas.Pixel(x, y), inside ? graphic.Pixel(x + 1, y - 2) : 0x123456u)
                << x << ", " << y;
        }
    TBitmap stretched_canvas = Filled(6, 5, 0);
    TBitmap expected = stretched_canvas.Clone();
    DrawPNGGraphic(stretched_canvas, {1, 0, 6, 5}, graphic);
    // The 5 x 5 rectangle against the 3 x 2 picture forces the stretched path.
    StretchRect(expected, {1, 0, 6, 5}, graphic, {0, 0, 3, 2});
    EXPECT_TRUE(SamePixels(stretched_canvas, expected));
}

TEST(DrawPNGGraphicTest, RectanglesOffTheCanvasOrTooLargeDrawNothing) {
    const TPNGGraphic graphic = Graphic(Picture(4, 6), true);
    TBitmap canvas = Filled(5, 5, 0);
    const TBitmap before = canvas.Clone();
    // In order: a full-range rectangle, one with an INT_MIN left edge, one past the right and
    // bottom, one left of the canvas, one of zero width, and an inverted one.
    const TRect rects[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, 0, 4, 4},
        {5, 5, 9, 9},
        {-9, 0, -1, 5},
        {3, 3, 3, 9},
        {2, 2, 1, 1},
    };
    for (const TRect& rect : rects)
        DrawPNGGraphic(canvas, rect, graphic);
    // An empty graphic draws nothing either.
    DrawPNGGraphic(canvas, {0, 0, 4, 6}, TPNGGraphic());
    EXPECT_TRUE(SamePixels(canvas, before));
    // A picture scaled to an enormous height far above the canvas: only its reflection's last
    // rows land, in columns 0 to 3.
    DrawPNGGraphic(canvas, {0, INT_MIN, 4, -1000000}, graphic);
    // The rectangle is 4 wide, so column 4 must remain untouched.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(canvas.Pixel(4, y), 0u);
}

} // namespace
} // namespace kalvo
