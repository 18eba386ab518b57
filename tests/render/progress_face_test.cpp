// The progress bar's picture as geometry: the progress rectangle, block size and slots, every
// piece for blocks, the smooth bar and the marquee, the kept picture and the marquee's steps,
// worked out by hand from the bar's numbers (the arithmetic is in each case's comment).
#include "render/progress_face.h"

#include <gtest/gtest.h>
#include <vector>

namespace kalvo {
namespace {

// The setup's bar: 320 x 17, BorderWidth 0, range 0 to 100, horizontal blocks.
TProgressMeasures SetupBar(int position) {
    TProgressMeasures bar;
    bar.Width = 320;
    bar.Height = 17;
    bar.Position = position;
    return bar;
}

TEST(ProgressFaceTest, NearestRoundsHalvesToEven) {
    struct Row {
        double x;
        int n;
    };
    const Row rows[] = {{9.9, 10}, {12.4, 12}, {12.71, 13}, {13.02, 13}, {0.5, 0}, {1.5, 2},
                        {2.5, 2},  {-0.5, 0},  {-1.5, -2},  {-2.6, -3},  {7.0, 7}};
    for (const Row& row : rows)
        EXPECT_EQ(NearestEven(row.x), row.n) << row.x;
}

TEST(ProgressFaceTest, SetupBarBlockSizeAndSlots) {
    const TProgressMeasures bar = SetupBar(40);
    // h = 17 - 2 = 15, w = nearest(15 * 0.66 = 9.9) - 2 = 8.
    EXPECT_EQ(ProgressBlockSize(bar), (TBlockSize{8, 15}));
    // span = 316, n = 316 div 10 = 31, g = (316 - 248) div 30 = 2.
    EXPECT_EQ(ProgressBlockSlots(bar), (TBlockSlots{316, 31, 2}));
}

// Blocks i at (1 + 10 i, 1), 8 x 15.
std::vector<TRect> SetupBlocks(int count) {
    std::vector<TRect> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back({1 + 10 * i, 1, 9 + 10 * i, 16});
    return blocks;
}

TEST(ProgressFaceTest, SetupBarAtForty) {
    const TProgressMeasures bar = SetupBar(40);
    // count = nearest(40 * 31 / 100 = 12.4) = 12, at x = 1, 11, ..., 111.
    EXPECT_EQ(ProgressBlockCount(bar), 12);
    const std::vector<TRect> pieces = ProgressPieces(bar);
    EXPECT_EQ(pieces, SetupBlocks(12));
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(pieces.back().Left, 111);
}

TEST(ProgressFaceTest, SetupBarFullHasClosingPiece) {
    const TProgressMeasures bar = SetupBar(100);
    // count = 31, the last block at 1 + 300 = 301; rest = 316 - 30 * 10 - 8 = 8 > 3: one more
    // piece 8 wide at 1 + 31 * 10 = 311, ending at 319 = W - 1.
    std::vector<TRect> expected = SetupBlocks(31);
    expected.push_back({311, 1, 319, 16});
    EXPECT_EQ(ProgressBlockCount(bar), 31);
    EXPECT_EQ(ProgressPieces(bar), expected);
}

TEST(ProgressFaceTest, ZeroPositionAndEmptyRangePaintTheTroughOnly) {
    EXPECT_TRUE(ProgressPieces(SetupBar(0)).empty());
    TProgressMeasures bar = SetupBar(40);
    bar.Max = 0; // Max <= Min; the count must not divide by Max = 0
    EXPECT_EQ(ProgressBlockCount(bar), 0);
    EXPECT_TRUE(ProgressPieces(bar).empty());
    bar.Max = 10;
    bar.Min = 20;
    EXPECT_TRUE(ProgressPieces(bar).empty());
}

TEST(ProgressFaceTest, FortyOneToFortyTwoKeepsThePicture) {
    // nearest(41 * 0.31 = 12.71) = 13 and nearest(42 * 0.31 = 13.02) = 13.
    EXPECT_EQ(ProgressBlockCount(SetupBar(41)), 13);
    EXPECT_EQ(ProgressBlockCount(SetupBar(42)), 13);
    EXPECT_TRUE(ProgressKeepsPicture(SetupBar(42), true, 13));
    // 40 has 12 blocks: a change from 13.
    EXPECT_FALSE(ProgressKeepsPicture(SetupBar(40), true, 13));
    // Nothing painted yet, or a cache of another size: paint.
    EXPECT_FALSE(ProgressKeepsPicture(SetupBar(42), true, -1));
    EXPECT_FALSE(ProgressKeepsPicture(SetupBar(42), false, 13));
    // The smooth bar and the marquee always paint.
    TProgressMeasures smooth = SetupBar(42);
    smooth.Smooth = true;
    EXPECT_FALSE(ProgressKeepsPicture(smooth, true, 13));
    TProgressMeasures marquee = SetupBar(42);
    marquee.Marquee = true;
    EXPECT_FALSE(ProgressKeepsPicture(marquee, true, 13));
}

TEST(ProgressFaceTest, SmoothBar) {
    struct Row {
        int position;
        TRect piece;
    };
    const Row rows[] = {
        // Right = 1 + nearest(318 / 100 * 50 = 159) = 160.
        {50, {1, 1, 160, 16}},
        // Position = Max: Right = 320 - 1.
        {100, {1, 1, 319, 16}},
        // 1 + nearest(3.18 * 33 = 104.94) = 106.
        {33, {1, 1, 106, 16}},
    };
    for (const Row& row : rows) {
        TProgressMeasures bar = SetupBar(row.position);
        bar.Smooth = true;
        EXPECT_EQ(ProgressRect(bar), row.piece) << row.position;
        EXPECT_EQ(ProgressPieces(bar), std::vector<TRect>{row.piece}) << row.position;
    }
    // Position 0: Right = Left, an empty rectangle, nothing painted.
    TProgressMeasures bar = SetupBar(0);
    bar.Smooth = true;
    EXPECT_TRUE(ProgressPieces(bar).empty());
}

TEST(ProgressFaceTest, SmoothVerticalBar) {
    // 17 x 120, L = 1: at 25 of 100 Top = 119 - nearest(118 / 100 * 25 = 29.5) = 119 - 30
    // (29.5 rounds to the even 30).
    TProgressMeasures bar;
    bar.Width = 17;
    bar.Height = 120;
    bar.Vertical = true;
    bar.Smooth = true;
    bar.Position = 25;
    EXPECT_EQ(ProgressPieces(bar), (std::vector<TRect>{{1, 89, 16, 119}}));
    bar.Position = 100; // Top = L
    EXPECT_EQ(ProgressPieces(bar), (std::vector<TRect>{{1, 1, 16, 119}}));
}

TEST(ProgressFaceTest, VerticalBlocks) {
    // 17 x 120, vertical: w = 15, h = nearest(9.9) - 2 = 8; span = 116, n = 116 div 10 = 11,
    // g = (116 - 88) div 10 = 2.
    TProgressMeasures bar;
    bar.Width = 17;
    bar.Height = 120;
    bar.Vertical = true;
    bar.Position = 30;
    EXPECT_EQ(ProgressBlockSize(bar), (TBlockSize{15, 8}));
    EXPECT_EQ(ProgressBlockSlots(bar), (TBlockSlots{116, 11, 2}));
    // count = nearest(30 * 0.11 = 3.3) = 3, piece i at y = 119 - 10 i - 8.
    EXPECT_EQ(ProgressPieces(bar),
              (std::vector<TRect>{{1, 111, 16, 119}, {1, 101, 16, 109}, {1, 91, 16, 99}}));
    // Full: 11 blocks, the last at 119 - 100 - 8 = 11; rest = 116 - 100 - 8 = 8 > 3: a piece
    // of height (120 - 2) - 11 * 10 = 8 at (1, 1).
    bar.Position = 100;
    const std::vector<TRect> pieces = ProgressPieces(bar);
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(pieces[10], (TRect{1, 11, 16, 19}));
    EXPECT_EQ(pieces[11], (TRect{1, 1, 16, 9}));
}

TEST(ProgressFaceTest, ClosingPieceStaysInsideTheBorder) {
    // BorderWidth 1 on a 320 x 19 bar: L = 2, h = 19 - 2 - 2 = 15, w = 8; span = 316, n = 31,
    // g = 2. Full: rest = 8, the piece would run from 2 + 310 = 312 to 320, over the border
    // column; it stops at W - L = 318.
    TProgressMeasures bar = SetupBar(100);
    bar.Height = 19;
    bar.BorderWidth = 1;
    const std::vector<TRect> pieces = ProgressPieces(bar);
    ASSERT_EQ(pieces.size(), 32u);
    EXPECT_EQ(pieces[30], (TRect{302, 2, 310, 17}));
    EXPECT_EQ(pieces[31], (TRect{312, 2, 318, 17}));
}

TEST(ProgressFaceTest, TinyBarsHaveNoBlocks) {
    // 12 wide: span 8, b = 8, n = 8 div 10 = 0.
    TProgressMeasures bar = SetupBar(100);
    bar.Width = 12;
    EXPECT_EQ(ProgressBlockSlots(bar).Slots, 0);
    EXPECT_TRUE(ProgressPieces(bar).empty());
    // 4 high: h = 2, w = nearest(1.32) - 2 = -1, below 2.
    bar = SetupBar(100);
    bar.Height = 4;
    EXPECT_TRUE(ProgressPieces(bar).empty());
}

TEST(ProgressFaceTest, MarqueePieces) {
    TProgressMeasures bar = SetupBar(0);
    bar.Marquee = true;
    // 9 x 15 blocks with a gap of 1 from Left = 1 + offset.
    EXPECT_EQ(ProgressBlockSize(bar), (TBlockSize{9, 15}));
    bar.MarqueeOffset = 0;
    EXPECT_EQ(
        ProgressPieces(bar),
        (std::vector<TRect>{
            {1, 1, 10, 16}, {11, 1, 20, 16}, {21, 1, 30, 16}, {31, 1, 40, 16}, {41, 1, 50, 16}}));
    // Offset 312: Left 313; 323, 333, 343, 353 exceed 320 and begin at 3, 13, 23, 33.
    bar.MarqueeOffset = 312;
    EXPECT_EQ(
        ProgressPieces(bar),
        (std::vector<TRect>{
            {313, 1, 322, 16}, {3, 1, 12, 16}, {13, 1, 22, 16}, {23, 1, 32, 16}, {33, 1, 42, 16}}));
}

TEST(ProgressFaceTest, VerticalMarqueePieces) {
    // 17 x 100, offset 80: Bottom = 20; y = 20 - 10 i - 9 = 11, 1, -9 + 100 = 91, 81, 71.
    TProgressMeasures bar;
    bar.Width = 17;
    bar.Height = 100;
    bar.Vertical = true;
    bar.Marquee = true;
    bar.MarqueeOffset = 80;
    EXPECT_EQ(
        ProgressPieces(bar),
        (std::vector<TRect>{
            {1, 11, 16, 20}, {1, 1, 16, 10}, {1, 91, 16, 100}, {1, 81, 16, 90}, {1, 71, 16, 80}}));
}

TEST(ProgressFaceTest, MarqueeStepsAndWraps) {
    // A 320-wide bar, step 6: 0, 6, ..., 312, then 318 is not below 320 - 6 = 314: 0.
    int offset = 0;
    for (int tick = 1; tick <= 52; ++tick) {
        offset = NextMarqueeOffset(offset, 6, 1, 320);
        ASSERT_EQ(offset, 6 * tick) << tick;
    }
    EXPECT_EQ(offset, 312);
    EXPECT_EQ(NextMarqueeOffset(312, 6, 1, 320), 0);
    // 306 + 6 = 312 stays below 314.
    EXPECT_EQ(NextMarqueeOffset(306, 6, 1, 320), 312);
    // Running backwards: 6 - 6 = 0 stays; 0 - 6 wraps to the last offset below 314.
    EXPECT_EQ(NextMarqueeOffset(6, 6, -1, 320), 0);
    EXPECT_EQ(NextMarqueeOffset(0, 6, -1, 320), 313);
    // A bar shorter than the step never moves its marquee.
    EXPECT_EQ(NextMarqueeOffset(0, 6, 1, 5), 0);
}

} // namespace
} // namespace kalvo
