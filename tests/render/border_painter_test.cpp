/*
 * Checks PaintBorderMask, which paints a skin mask as a nine-piece border into a rectangle of a
 * bitmap. The fixture paints three 7 x 8 frames of Coded pixels into the skin's master bitmap and
 * registers one three-frame mask over them. Each test paints into a bitmap prefilled with
 * Sentinel, then compares every pixel with an expectation built separately from Coded, Fit and the
 * frame geometry. Cases cover which frame a state picks, when nothing is drawn, stretched versus
 * tiled edges, transparent pixels and what shows behind them, masks with mask rows, masks with
 * their own picture, and extreme inputs.
 */
#include "render/border_painter.h"
#include "render/paint_fixture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kalvo {
namespace {

using test::ExpectPixels;
using test::Filled;
using test::Grey;
using test::Inside;
using test::MixedByMask;
using test::Parent;
using test::TTestSkin;
using test::ExpectUntouchedOutside;

// Prefill for target bitmaps, so a pixel still equal to it after painting is one the painter left
// alone.
constexpr TColor Sentinel = 0x5A5A5A;
// Marks transparent source pixels; as a background colour it means no colour is known behind the
// control.
constexpr TColor Magenta = TransparentColor;

// A border pixel that tells its frame and its place in the frame.
TColor Coded(int frame, int x, int y) {
    // Each channel depends on one coordinate only, so every pixel of the three frames is distinct
    // and a wrong source pick shows up: Coded(1, 2, 3) is (80, 95, 100). The largest values are x
    // = 6 giving 200, y = 7 giving 195 and frame 2 giving 160, all within a byte.
    return RGBColor(std::uint8_t(20 + 30 * x), std::uint8_t(20 + 25 * y),
                    std::uint8_t(40 + 60 * frame));
}

// Widths that do not fit are cut by half the excess on each side, the second side losing one
// more pixel when the size is odd.
void Fit(int& first, int& second, int size) {
    // Widths that fit are left alone. Traced: 2 + 2 into 3 gives d = 0 and, the size being odd,
    // widths 2 and 1; 2 + 2 into 2 gives d = 1, so 1 and 1; 2 + 3 into 3 gives d = 1, so 1 and 1.
    // std::max stops a width going below zero.
    if (size >= first + second)
        return;
    const int d = (first + second - size) / 2;
    first = std::max(first - d, 0);
    second = std::max(second - d - (size % 2), 0);
}

// Three 7 x 8 frames of coded pixels at (10, 10), widths 2, 2, 2, 3: middle pieces 3 x 3.
class BorderTest : public ::testing::Test {
protected:
    // Frame size in pixels; frame k starts at column 10 + k * FW of the master bitmap.
    static constexpr int FW = 7, FH = 8;

    BorderTest() {
        // Frame k goes just right of frame k - 1, each pixel coded with its frame and its own
        // coordinates.
        for (int frame = 0; frame < 3; ++frame)
            for (int y = 0; y < FH; ++y)
                for (int x = 0; x < FW; ++x)
                    skin.Master().SetPixel(10 + frame * FW + x, 10 + y, Coded(frame, x, y));
        // One mask over all three frames, with mask type 0 and stretch mode 0; tests that need the
        // centre or another mode change StretchMode on it.
        border = AddBorder({10, 10, 10 + 3 * FW, 10 + FH}, 3, 0, 0);
    }

    // Registers a mask over `source` and sets its four widths; the defaults match the widths
    // Expected assumes, and the returned index is what PaintBorderMask takes.
    int AddBorder(const TRect& source, int frames, int mask_type, int stretch_mode, int l = 2,
                  int t = 2, int r = 2, int b = 3) {
        const int index = skin.AddMask(source, frames, mask_type, stretch_mode);
        TsMaskData& mask = skin.Mask(index);
        mask.WL = std::int16_t(l);
        mask.WT = std::int16_t(t);
        mask.WR = std::int16_t(r);
        mask.WB = std::int16_t(b);
        return index;
    }

    // What a tiled border of the coded frames puts at (x, y) of `rect`, or the sentinel where
    // it paints nothing.
    TColor Expected(const TRect& rect, int frame, bool centre, int x, int y) const {
        // Traced for rect {3, 2, 15, 15}: w = 12, h = 13, the widths fit and cw = ch = 3. Column
        // px = 5 lies in the middle and reads 2 + (5 - 2) % 3 = 2; px = 10 is the first column of
        // the right piece and reads 2 + 3 + 0 = 5.
        if (!Inside(rect, x, y))
            return Sentinel;
        const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
        int l = 2, t = 2, r = 2, b = 3;
        Fit(l, r, w);
        Fit(t, b, h);
        // Middle sizes come from the fitted widths, so the right piece still ends at the frame's
        // last column: three wide fits 2 and 1, cw = 4, and the right column reads 2 + 4 = 6 = FW
        // - 1.
        const int cw = std::max(0, FW - l - r), ch = std::max(0, FH - t - b);
        const int px = x - rect.Left, py = y - rect.Top;
        const bool middle_x = px >= l && px < w - r, middle_y = py >= t && py < h - b;
        if (middle_x && middle_y && !centre)
            return Sentinel;
        const int sx = px < l ? px : px >= w - r ? l + cw + px - (w - r) : l + (px - l) % cw;
        // Rows below the middle read from frame row FH - b onward; three high fits b to 1, so the
        // bottom row reads frame row 7.
        const int sy = py < t ? py : py >= h - b ? FH - b + py - (h - b) : t + (py - t) % ch;
        return Coded(frame, sx, sy);
    }

    TTestSkin skin{64, 64, 0};
    // Index of the fixture's three-frame mask, set by the constructor.
    int border = -1;
};

TEST_F(BorderTest, NinePiecesAreTiledFromTheStateFrame) {
    struct Case {
        const char* what;
        TRect rect;
        int state;
        int frame;
        int stretch_mode;
        bool fill_centre;
        bool centre;
    };
    // States 9 and -4 expect a state past the last frame to draw the last one and a negative state
    // the first. The centre is expected only when both the fill flag and bsDrawCentre are set.
    const Case cases[] = {
        {"centre asked and allowed", {3, 2, 15, 15}, 0, 0, bsDrawCentre, true, true},
        {"centre not asked", {3, 2, 15, 15}, 0, 0, bsDrawCentre, false, false},
        {"centre not allowed", {3, 2, 15, 15}, 0, 0, 0, true, false},
        {"hot frame", {3, 2, 15, 15}, 1, 1, bsDrawCentre, true, true},
        {"state past the frames", {3, 2, 15, 15}, 9, 2, bsDrawCentre, true, true},
        {"negative state", {3, 2, 15, 15}, -4, 0, bsDrawCentre, true, true},
        // 2 + 2 into 3: left piece 2 wide, right piece 1, no middle.
        {"three wide", {3, 2, 6, 15}, 0, 0, bsDrawCentre, true, true},
        // 2 + 2 into 2 loses one each; 2 + 3 into 3 loses one each and one more below.
        {"two wide, three high", {3, 2, 5, 5}, 0, 0, bsDrawCentre, true, true},
        {"wider than the frame", {0, 0, 20, 6}, 0, 0, bsDrawCentre, true, true},
    };
    for (const Case& c : cases) {
        // All cases share the mask, so its stretch mode is set again for each one.
        skin.Mask(border).StretchMode = std::int16_t(c.stretch_mode);
        TBitmap bitmap = Filled(20, 20, Sentinel);
        PaintBorderMask(bitmap, c.rect, c.fill_centre, ColorBackground(Magenta), skin.Model, border,
                        c.state, true);
        ExpectPixels(
            bitmap, [&](int x, int y) { return Expected(c.rect, c.frame, c.centre, x, y); },
            c.what);
    }
}

TEST_F(BorderTest, ThreePixelsWideTakesTwoLeftColumnsAndOneRight) {
    // Written out: columns 0 and 1 from the frame's first two, column 2 from its last.
    TBitmap bitmap = Filled(3, 9, Sentinel);
    // Widths 2 + 2 fitted into 3 columns become 2 and 1, leaving no middle column, so every pixel
    // is painted even with the centre off.
    PaintBorderMask(bitmap, {0, 0, 3, 9}, false, ColorBackground(Magenta), skin.Model, border, 0,
                    true);
    for (int y = 0; y < 9; ++y) {
        // Rows: two from the top, the middle rows 2 to 4 tiled, three from the bottom.
        const int sy = y < 2 ? y : y < 6 ? 2 + (y - 2) % 3 : FH - 3 + (y - 6);
        EXPECT_EQ(bitmap.Pixel(0, y), Coded(0, 0, sy)) << y;
        EXPECT_EQ(bitmap.Pixel(1, y), Coded(0, 1, sy)) << y;
        EXPECT_EQ(bitmap.Pixel(2, y), Coded(0, FW - 1, sy)) << y;
    }
}

TEST_F(BorderTest, NothingIsDrawnWhenTheBorderDoesNotApply) {
    // With bsNotInNormal the mask must draw nothing in state 0 but still draw in state 1, as the
    // check after the loop shows.
    const int hot_only = AddBorder({10, 10, 10 + 3 * FW, 10 + FH}, 3, 0, bsNotInNormal);
    const int no_owner = AddBorder({10, 10, 10 + FW, 10 + FH}, 1, 0, 0);
    skin.Mask(no_owner).OwnerManager = nullptr;
    const int no_frames = AddBorder({10, 10, 10 + FW, 10 + FH}, 0, 0, 0);
    struct Case {
        const char* what;
        int mask;
        TRect rect;
        int state;
    };
    // One-pixel rectangles draw nothing even though the widths could be fitted; {5, 5, 2, 2} has
    // Right below Left; 99 lies past the masks added and -1 is below them.
    const Case cases[] = {
        {"not in state 0", hot_only, {0, 0, 10, 10}, 0},
        {"one pixel wide", border, {2, 2, 3, 10}, 1},
        {"one pixel high", border, {2, 2, 10, 3}, 1},
        {"empty", border, {5, 5, 2, 2}, 1},
        {"no manager", no_owner, {0, 0, 10, 10}, 0},
        {"no frames", no_frames, {0, 0, 10, 10}, 0},
        {"no such mask", 99, {0, 0, 10, 10}, 0},
        {"negative index", -1, {0, 0, 10, 10}, 0},
    };
    for (const Case& c : cases) {
        TBitmap bitmap = Filled(12, 12, Sentinel);
        PaintBorderMask(bitmap, c.rect, true, ColorBackground(0x00AA00), skin.Model, c.mask,
                        c.state, true);
        // A fill flag and a green fill colour are given, yet the whole bitmap must match a fresh
        // sentinel fill.
        EXPECT_TRUE(SamePixels(bitmap, Filled(12, 12, Sentinel))) << c.what;
    }
    // The same mask in a hot state is drawn.
    TBitmap bitmap = Filled(12, 12, Sentinel);
    PaintBorderMask(bitmap, {0, 0, 10, 10}, true, ColorBackground(0x00AA00), skin.Model, hot_only,
                    1, true);
    // State 1 picks frame 1 of the three, and (0, 0) is its top-left corner pixel.
    EXPECT_EQ(bitmap.Pixel(0, 0), Coded(1, 0, 0));
}

TEST_F(BorderTest, EdgesAreStretchedOrTiled) {
    // 1-pixel corners around two black and white middle pixels each way.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool middle_x = x == 1 || x == 2, middle_y = y == 1 || y == 2;
            TColor colour = 0x808080;
            if (middle_x && !middle_y)
                colour = Grey(x == 1 ? 0 : 255);
            if (middle_y && !middle_x)
                colour = Grey(y == 1 ? 0 : 255);
            skin.Master().SetPixel(40 + x, 40 + y, colour);
        }
    // The same frame is added as a fresh mask in each mode: tiled first, then with bsStretchEdges.
    for (const bool stretched : {false, true}) {
        const int mask =
            AddBorder({40, 40, 44, 44}, 1, 0, stretched ? bsStretchEdges : 0, 1, 1, 1, 1);
        TBitmap bitmap = Filled(10, 10, Sentinel);
        PaintBorderMask(bitmap, {0, 0, 10, 10}, false, ColorBackground(Magenta), skin.Model, mask,
                        0, true);
        for (int i = 0; i < 8; ++i) {
            // Exact positions of the centres of 2 pixels spread over 8.
            const double p = std::clamp((i + 0.5) * 2 / 8 - 0.5, 0.0, 1.0);
            const int level = RedOf(bitmap.Pixel(1 + i, 0));
            const int down = RedOf(bitmap.Pixel(0, 1 + i));
            if (stretched) {
                EXPECT_NEAR(level, 255 * p, 0.5) << "top edge at " << i;
                EXPECT_NEAR(down, 255 * p, 0.5) << "left edge at " << i;
            } else {
                // Tiled, the 2-pixel edge repeats black then white along its 8 pixels.
                EXPECT_EQ(level, i % 2 ? 255 : 0) << "top edge at " << i;
                EXPECT_EQ(down, i % 2 ? 255 : 0) << "left edge at " << i;
            }
        }
        // (9, 9) is the bottom-right corner, copied as it is; (5, 5) is in the middle, left alone
        // because the fill flag is false.
        EXPECT_EQ(bitmap.Pixel(9, 9), 0x808080u);
        EXPECT_EQ(bitmap.Pixel(5, 5), Sentinel);
    }
}

TEST_F(BorderTest, TransparentCornerPixelsShowWhatLiesBehind) {
    // Corner pixel (0, 0) and top-edge pixel (2, 0) of a copy of frame 0 are transparent.
    const int mask = AddBorder({10, 30, 10 + FW, 30 + FH}, 1, 0, 0);
    for (int y = 0; y < FH; ++y)
        for (int x = 0; x < FW; ++x)
            skin.Master().SetPixel(10 + x, 30 + y, Coded(0, x, y));
    skin.Master().SetPixel(10, 30, Magenta);
    skin.Master().SetPixel(12, 30, Magenta);

    const TBitmap parent = Parent(12, 12);
    // The 32-bit parent is expected to show nothing behind the transparent corner.
    const TBitmap parent32 = Parent(12, 12, pf32bit);
    // Declared outside the loop so that the "parent is the bitmap" case can pass the very bitmap
    // being painted; each case refills it.
    TBitmap bitmap;
    struct Case {
        const char* what;
        std::function<BackgroundInfo()> background;
        bool use_background;
        TColor corner; // what pixel (2, 1) of the bitmap shows
    };
    // With offset (3, 4), the corner at bitmap (2, 1) shows parent pixel (5, 5). Offset (10, 0)
    // puts it at parent column 12, past the 12-wide parent, so nothing shows. A colour background
    // shows even when use_background is false.
    const Case cases[] = {
        {"parent", [&] { return BitmapBackground(parent, 3, 4); }, true, parent.Pixel(5, 5)},
        {"parent not wanted", [&] { return BitmapBackground(parent, 3, 4); }, false, Sentinel},
        {"parent is the bitmap", [&] { return BitmapBackground(bitmap, 0, 0); }, true, Sentinel},
        {"outside the parent", [&] { return BitmapBackground(parent, 10, 0); }, true, Sentinel},
        {"32-bit parent", [&] { return BitmapBackground(parent32, 3, 4); }, true, Sentinel},
        {"colour", [] { return ColorBackground(0x00AA00); }, true, 0x00AA00},
        {"colour, background not wanted", [] { return ColorBackground(0x00AA00); }, false,
         0x00AA00},
        // Nothing known behind the control: the pixel below stays rather than turning magenta.
        {"no colour", [] { return ColorBackground(Magenta); }, true, Sentinel},
    };
    for (const Case& c : cases) {
        bitmap = Filled(14, 14, Sentinel);
        PaintBorderMask(bitmap, {2, 1, 12, 12}, false, c.background(), skin.Model, mask, 0,
                        c.use_background);
        EXPECT_EQ(bitmap.Pixel(2, 1), c.corner) << c.what;
        // (3, 1) is the corner's second pixel, frame pixel (1, 0), which is opaque and copied.
        EXPECT_EQ(bitmap.Pixel(3, 1), Coded(0, 1, 0)) << c.what;
        // Edges are plain copies: the transparent colour goes on as it is.
        EXPECT_EQ(bitmap.Pixel(4, 1), Magenta) << c.what;
    }
}

TEST_F(BorderTest, MaskRowsMixEveryPieceAndAlwaysTile) {
    // A 4 x 4 frame over its mask rows, widths 1: corners black (the image), edges white,
    // centre grey; one transparent corner pixel and one transparent edge pixel.
    std::vector<std::vector<TColor>> image(4, std::vector<TColor>(4));
    std::vector<std::vector<TColor>> mask(4, std::vector<TColor>(4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool edge_x = x == 0 || x == 3, edge_y = y == 0 || y == 3;
            image[y][x] = Coded(0, x, y);
            mask[y][x] = edge_x && edge_y ? 0x000000 : edge_x || edge_y ? 0xFFFFFF : Grey(100);
        }
    // Transparent corner pixel (3, 3) and top-edge pixel (1, 0).
    image[3][3] = Magenta;
    image[0][1] = Magenta;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            skin.Master().SetPixel(30 + x, 40 + y, image[y][x]);
            skin.Master().SetPixel(30 + x, 44 + y, mask[y][x]);
        }
    // The 4 x 8 source holds the image in rows 40 to 43 and the mask rows under it in rows 44 to
    // 47; the expectation reads both.
    const int masked = AddBorder({30, 40, 34, 48}, 1, 1, bsStretchEdges | bsDrawCentre, 1, 1, 1, 1);
    const TBitmap under = Parent(8, 8);
    // Painted over a clone so that `under` keeps the pixels each expectation mixes with.
    TBitmap bitmap = under.Clone();
    PaintBorderMask(bitmap, {1, 1, 7, 7}, true, ColorBackground(0x00AA00), skin.Model, masked, 0,
                    true);
    ExpectPixels(
        bitmap,
        [&](int x, int y) {
            const TColor d = under.Pixel(x, y);
            if (!Inside({1, 1, 7, 7}, x, y))
                return d;
            // Columns 1..6 of the rectangle: 0, then 1 2 1 2 tiled, then 3; rows the same.
            auto source = [](int p) {
                // For the 6-wide rectangle with widths of 1: p = 4 gives 1 + 3 % 2 = 2, and p = 5
                // gives the last column, 3. Tiling is expected here even though bsStretchEdges is
                // set.
                return p == 0 ? 0 : p == 5 ? 3 : 1 + (p - 1) % 2;
            };
            const int sx = source(x - 1), sy = source(y - 1);
            if (image[sy][sx] != Magenta)
                return MixedByMask(d, image[sy][sx], mask[sy][sx]);
            // The transparent edge pixel (1, 0) lands at bitmap (2, 1) and (4, 1) and shows the
            // pixel under it.
            return sx == 3 && sy == 3 ? TColor(0x00AA00) : d; // corner: the fill colour
        },
        "mask rows");
}

TEST_F(BorderTest, AMaskWithItsOwnPictureReadsItsColourBytes) {
    // Alpha runs 0, 30, ... 180 across the columns; the expectation ignores it, so only the colour
    // bytes may reach the bitmap.
    auto picture = std::make_unique<TBitmap>(FW, FH, pf32bit);
    for (int y = 0; y < FH; ++y)
        for (int x = 0; x < FW; ++x)
            picture->SetPixel(x, y, Coded(2, x, y), std::uint8_t(x * 30));
    // Source {0, 0, FW, FH} is read from the mask's own picture, which holds frame 2's codes.
    const int own = AddBorder({0, 0, FW, FH}, 1, 0, 0);
    skin.Mask(own).Image = std::move(picture);
    // At 12 x 13 with the default widths, the middles are 8 wide and 8 high, tiled from the
    // frame's 3 x 3 middle.
    const TRect rect{1, 1, 13, 14};
    TBitmap bitmap = Filled(16, 16, Sentinel);
    PaintBorderMask(bitmap, rect, false, ColorBackground(Magenta), skin.Model, own, 0, true);
    ExpectPixels(
        bitmap, [&](int x, int y) { return Expected(rect, 2, false, x, y); }, "own picture");
}

// Widths, source rectangles, frame counts, states and rectangles as a hostile skin file and
// caller might give them: nothing outside the rectangle changes, and no pixel outside either
// bitmap is touched (the sanitizers watch that).
TEST(BorderHostileTest, NothingOutsideTheRectangleChanges) {
    TTestSkin skin(16, 16, 0x00FF00);
    // A transparent pixel at (3, 3) makes the transparency paths run as well.
    skin.Master().SetPixel(3, 3, Magenta);
    // WL takes each value, WT half of it, WR its negation and WB a fixed 2, so negative, zero and
    // extreme widths meet within one mask.
    const std::int16_t widths[] = {0, 1, 3, -7, INT16_MAX, INT16_MIN};
    // Sources that run off the skin, are inverted, or span the whole int range.
    const TRect sources[] = {{0, 0, 9, 9},       {-4, -4, 9, 9},      {10, 10, 30, 30},
                             {9, 9, 0, 0},       {0, 0, INT_MAX, 16}, {INT_MIN, 0, INT_MAX, 4},
                             {0, 0, 16, INT_MAX}};
    std::vector<int> masks;
    // 7 sources, 3 frame counts, 2 mask types, 2 stretch modes and 6 widths make 504 masks.
    for (const TRect& source : sources)
        for (const int frames : {1, 3, 32767})
            for (const int mask_type : {0, 1})
                for (const int stretch : {0, 7}) {
                    for (const std::int16_t w : widths) {
                        const int index = skin.AddMask(source, frames, mask_type, stretch);
                        TsMaskData& mask = skin.Mask(index);
                        mask.WL = w;
                        mask.WT = std::int16_t(w / 2);
                        mask.WR = std::int16_t(-w);
                        mask.WB = 2;
                        masks.push_back(index);
                    }
                }
    // Rectangles whose width or height overflows int, that lie partly off the bitmap, or that are
    // inverted.
    const TRect rects[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {0, 0, 2, 2},
                           {-3, -2, 2, 3},
                           {1, 0, INT_MAX, 2},
                           {INT_MIN, 1, 1, INT_MAX},
                           {2, 2, 0, 0}};
    const TBitmap parent = Parent(4, 4);
    // Bitmaps of 0 to 3 pixels square, so most rectangles reach past them.
    for (int size = 0; size <= 3; ++size)
        for (const TRect& rect : rects)
            for (const int mask : masks)
                for (const int state : {-1, 0, 1, 70000}) {
                    TBitmap bitmap = Filled(size, size, Sentinel);
                    // Painted once with a parent at offset (-2, 1) and use_background on, then
                    // once with a colour and use_background off.
                    PaintBorderMask(bitmap, rect, true, BitmapBackground(parent, -2, 1), skin.Model,
                                    mask, state, true);
                    PaintBorderMask(bitmap, rect, true, ColorBackground(0x123456), skin.Model, mask,
                                    state, false);
                    // Every pixel of the bitmap outside `rect` must still hold the sentinel.
                    ExpectUntouchedOutside(bitmap, rect, Sentinel);
                }
}

} // namespace
} // namespace kalvo
