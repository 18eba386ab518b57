// The arithmetic of fades: the start image's weight on each step, the steps of a press, the
// picture of one step, and the frames and weights of a window cross-fade, each checked against
// its formula worked out by hand or computed pixel by pixel from the inputs.
#include "render/fade_steps.h"
#include "tests/render/paint_fixture.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace kalvo {
namespace {

using test::Filled;

// A 24-bit (or 32-bit) picture whose every byte differs from its neighbours.
TBitmap Noise(int width, int height, int seed, TPixelFormat format = pf24bit) {
    // Every channel is cut to a byte, so the formulas wrap modulo 256; the alpha 60 + x gives each
    // column its own alpha, which only a 32-bit format keeps, and the cross-fade tests rely on
    // that to show their frames come out opaque anyway.
    TBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y,
                            RGBColor(std::uint8_t(x * 41 + y * 13 + seed),
                                     std::uint8_t(x * 7 + y * 83 + seed * 5),
                                     std::uint8_t((x ^ y) * 31 + seed * 11)),
                            std::uint8_t(60 + x));
    return bitmap;
}

// The weighted sum of one channel, the start image weighing w.
int StepChannel(int start, int target, int w) {
    // Adding 127 before the shift by 8 rounds the 256ths; for example start 100, target 200 and w
    // 127 give (12700 + 25600 + 127) >> 8 = 38427 >> 8 = 150.
    return (start * w + target * (255 - w) + 127) >> 8;
}

TColor StepColor(TColor start, TColor target, int w) {
    // StepChannel is handed to test::PerChannel as the rule for each pair of channels, so the
    // expected colour comes from the same formula for red, green and blue.
    return test::PerChannel(start, target, [w](int s, int t) { return StepChannel(s, t, w); });
}

// Division by 256 rounding down, written without a shift.
int FloorDiv256(int value) {
    // Integer division truncates toward zero, so -1 / 256 would be 0; the negative branch gives
    // -((1 + 255) / 256) = -1 and -257 gives -((257 + 255) / 256) = -2, the floor in each case.
    return value >= 0 ? value / 256 : -((-value + 255) / 256);
}

TColor FrameColor(TColor old_color, TColor new_color, int a) {
    // a * (o - n) + n * 256 equals a * o + (256 - a) * n, so weight 0 gives the new value exactly
    // and equal values v give 256 v / 256 = v at any weight; old 100, new 50 at weight 128 gives
    // 6400 + 12800 = 19200, which is 75.
    return test::PerChannel(old_color, new_color,
                            [a](int o, int n) { return FloorDiv256(a * (o - n) + n * 256); });
}

// ---- FadeWeight and FadeStepsFor ----------------------------------------------------------

TEST(FadeWeightTest, TableOfStepsAndWeights) {
    struct Case {
        int step, steps, weight;
    };
    // Every row expects 255 - step * 256 div steps kept within 0..255, with steps of 0 or below
    // giving 0; the INT_MAX and INT_MIN rows need that product not to wrap before the clamp.
    const Case cases[] = {
        {0, 20, 255},      // 255 - 0
        {1, 20, 243},      // 256 div 20 = 12; 255 - 12
        {2, 20, 230},      // 512 div 20 = 25; 255 - 25
        {3, 20, 217},      // 768 div 20 = 38; 255 - 38
        {10, 20, 127},     // 2560 div 20 = 128; 255 - 128
        {19, 20, 12},      // 4864 div 20 = 243; 255 - 243
        {20, 20, 0},       // 5120 div 20 = 256; 255 - 256 = -1, clamped
        {21, 20, 0},       // 5376 div 20 = 268; below 0
        {1, 10, 230},      // the steps of a press: 256 div 10 = 25
        {5, 10, 127},      // 1280 div 10 = 128
        {1, 5, 204},       // 256 div 5 = 51
        {4, 5, 51},        // 1024 div 5 = 204
        {5, 5, 0},         // 1280 div 5 = 256
        {1, 1, 0},         // 256 div 1 = 256
        {0, 1, 255},       // nothing of the step done yet
        {-1, 20, 255},     // -256 div 20 = -12 (toward zero): 267, clamped
        {3, 0, 0},         // no steps: only the new look
        {1, -4, 0},        // negative steps likewise
        {INT_MAX, 20, 0},  // no overflow of step * 256
        {INT_MIN, 20, 255} // nor on the other side
    };
    for (const Case& c : cases)
        EXPECT_EQ(FadeWeight(c.step, c.steps), c.weight) << c.step << " of " << c.steps;
}

TEST(FadeWeightTest, TwentyStepsFallEveryStepAndEndAtZeroOnTheTwentieth) {
    // Starting from the step-0 weight of 255 makes step 1 already prove a fall; the lowest weight
    // inside the loop is 12, at step 19.
    int previous = 255;
    for (int step = 1; step < 20; ++step) {
        const int w = FadeWeight(step, 20);
        EXPECT_LT(w, previous) << "step " << step;
        EXPECT_GT(w, 0) << "step " << step;
        previous = w;
    }
    EXPECT_EQ(FadeWeight(20, 20), 0);
}

TEST(FadeStepsForTest, APressFadesInHalfTheSteps) {
    struct Case {
        int iterations;
        bool press;
        int steps;
    };
    // A press halves the iterations with division truncating toward zero, so 5 gives 2, 1 gives 0
    // and -3 gives -1, while a hover keeps them as given.
    const Case cases[] = {{20, false, 20}, {20, true, 10}, {5, false, 5}, {5, true, 2},
                          {1, true, 0},    {0, false, 0},  {-3, true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FadeStepsFor(c.iterations, c.press), c.steps)
            << c.iterations << (c.press ? " press" : " hover");
}

// ---- FadeStepImage ------------------------------------------------------------------------

TEST(FadeStepImageTest, EveryPixelIsTheWeightedSumOfStartAndTarget) {
    const TBitmap start = Noise(7, 5, 1);
    const TBitmap target = Noise(7, 5, 2);
    // Weights 255 (step 0), 243, 217, 127, 12 and 0 (steps 0, 1, 3, 10, 19, 20 of 20).
    const int steps[] = {0, 1, 3, 10, 19, 20};
    const int weights[] = {255, 243, 217, 127, 12, 0};
    // weights[i] is the FadeWeight of steps[i] of 20 from the table above, and StepColor
    // recomputes each expected pixel, so a rounding slip in any channel or position fails with its
    // step in the message.
    for (int i = 0; i < 6; ++i) {
        TBitmap out;
        FadeStepImage(out, start, target, steps[i], 20);
        ASSERT_EQ(out.Width(), 7);
        ASSERT_EQ(out.Height(), 5);
        ASSERT_EQ(out.PixelFormat(), pf24bit);
        test::ExpectPixels(
            out,
            [&](int x, int y) {
                return StepColor(start.Pixel(x, y), target.Pixel(x, y), weights[i]);
            },
            "step " + std::to_string(steps[i]));
    }
}

TEST(FadeStepImageTest, HandWorkedPixel) {
    // Start white, target black, step 1 of 20 (w = 243): (255 * 243 + 0 + 127) shr 8 = 242.
    TBitmap out;
    FadeStepImage(out, Filled(3, 2, 0xFFFFFF), Filled(3, 2, 0x000000), 1, 20);
    EXPECT_EQ(out.Pixel(2, 1), test::Grey(242));
    // Start black, target white, step 19 of 20 (w = 12): (0 + 255 * 243 + 127) shr 8 = 242.
    FadeStepImage(out, Filled(3, 2, 0x000000), Filled(3, 2, 0xFFFFFF), 19, 20);
    EXPECT_EQ(out.Pixel(0, 0), test::Grey(242));
}

TEST(FadeStepImageTest, PicturesOfDifferentSizesMixOnlyTheirCommonPart) {
    const TBitmap start = Noise(9, 3, 3);
    const TBitmap target = Noise(6, 5, 4);
    TBitmap out = Filled(2, 2, 0x123456); // any size before: it takes the target's
    FadeStepImage(out, start, target, 10, 20);
    ASSERT_EQ(out.Width(), 6);
    ASSERT_EQ(out.Height(), 5);
    test::ExpectPixels(
        out,
        [&](int x, int y) {
            // Start is 9 x 3 and target 6 x 5, so the common part is 6 x 3: rows 0 to 2 mix at
            // weight 127 (step 10 of 20) and rows 3 and 4 copy the target unchanged.
            return y < 3 ? StepColor(start.Pixel(x, y), target.Pixel(x, y), 127)
                         : target.Pixel(x, y);
        },
        "common part");
}

TEST(FadeStepImageTest, TheOutputMayBeEitherInputAndTargetsOf32BitsGiveA24BitStep) {
    const TBitmap start = Noise(5, 4, 5);
    const TBitmap target32 = Noise(5, 4, 6, pf32bit);
    auto expected = [&](int x, int y) {
        return StepColor(start.Pixel(x, y), target32.Pixel(x, y), 217);
    };

    // The call writes into a clone, so start and target32, which the expected lambda reads, keep
    // their pixels; weight 217 is step 3 of 20.
    TBitmap into_start = start.Clone();
    FadeStepImage(into_start, into_start, target32, 3, 20);
    EXPECT_EQ(into_start.PixelFormat(), pf24bit);
    test::ExpectPixels(into_start, expected, "out is the start image");

    TBitmap into_target = target32.Clone();
    FadeStepImage(into_target, start, into_target, 3, 20);
    EXPECT_EQ(into_target.PixelFormat(), pf24bit);
    test::ExpectPixels(into_target, expected, "out is the target");
}

TEST(FadeStepImageTest, SingleRowsAndAnEmptyTarget) {
    const TBitmap start = Noise(4, 1, 7);
    const TBitmap target = Noise(4, 1, 8);
    TBitmap out;
    FadeStepImage(out, start, target, 1, 5);
    test::ExpectPixels(
        out, [&](int x, int y) { return StepColor(start.Pixel(x, y), target.Pixel(x, y), 204); },
        "one row");
    // With an empty target the output is empty although the start has pixels, since the output
    // takes the target's size.
    FadeStepImage(out, start, TBitmap(), 1, 5);
    EXPECT_TRUE(out.Empty());
}

// ---- The window cross-fade ----------------------------------------------------------------

TEST(WindowChangeTest, UpTo7MillisecondsShowNoFrames) {
    // The counts match time div 8 with none below 8: 15 ms still gives one frame and 100 ms gives
    // 12.
    for (int time = -5; time <= 7; ++time)
        EXPECT_EQ(WindowChangeFrames(time), 0) << time;
    EXPECT_EQ(WindowChangeFrames(8), 1);
    EXPECT_EQ(WindowChangeFrames(15), 1);
    EXPECT_EQ(WindowChangeFrames(16), 2);
    EXPECT_EQ(WindowChangeFrames(100), 12);
}

TEST(WindowChangeTest, A100MillisecondChangeShows13PicturesOfFallingWeight) {
    const int n = WindowChangeFrames(100);
    ASSERT_EQ(n, 12);
    // 255 div 12 = 21: 255 - 21 k for k = 0 .. 12.
    const int expected[] = {255, 234, 213, 192, 171, 150, 129, 108, 87, 66, 45, 24, 3};
    std::vector<int> weights;
    // k runs from 0 to n inclusive, so 12 frames give 13 weights; the last is 3, not 0, because 12
    // * 21 = 252 leaves 255 - 252.
    for (int k = 0; k <= n; ++k)
        weights.push_back(WindowChangeWeight(k, n));
    EXPECT_EQ(weights, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST(WindowChangeTest, WeightsAtTheirLimits) {
    // Rows expect 255 - k * (255 div n) kept within 0..255, with n of 0 or below giving 0.
    struct Case {
        int k, n, weight;
    };
    const Case cases[] = {
        {0, 1, 255},      // 255 div 1 = 255
        {1, 1, 0},        // 255 - 255
        {2, 1, 0},        // -255, clamped
        {3, 2, 0},        // 255 div 2 = 127; 255 - 381, clamped
        {1, 2, 128},      // 255 - 127
        {5, 0, 0},        // no frames
        {1, -3, 0},       // nor negative ones
        {INT_MAX, 12, 0}, // no overflow of k * (255 div n)
        {-1, 12, 255},    // before the first frame: clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowChangeWeight(c.k, c.n), c.weight) << c.k << " of " << c.n;
}

TEST(WindowChangeFrameTest, HandWorkedChannels) {
    struct Case {
        int old_value, new_value, weight, expected;
    };
    const Case cases[] = {
        {10, 200, 100, 125}, // old < new: 100 * -190 + 51200 = 32200; 32200 shr 8 = 125
        {200, 10, 100, 84},  // 100 * 190 + 2560 = 21560; shr 8 = 84
        {0, 255, 255, 0},    // 255 * -255 + 65280 = 255; shr 8 = 0
        {255, 0, 255, 254},  // 65025 shr 8 = 254
        {0, 255, 0, 255},    // weight 0: the new picture
        {37, 37, 170, 37},   // equal values stay
        {1, 2, 255, 1},      // -255 + 512 = 257; shr 8 = 1
    };
    for (const Case& c : cases) {
        TBitmap out;
        // Grey fills put one value in all three channels, so one pixel of a 2 x 2 picture checks
        // the channel formula; the frame is 32-bit and must be fully opaque whatever the inputs.
        WindowChangeFrame(out, Filled(2, 2, test::Grey(c.old_value)),
                          Filled(2, 2, test::Grey(c.new_value)), c.weight);
        ASSERT_EQ(out.PixelFormat(), pf32bit);
        EXPECT_EQ(out.Pixel(1, 1), test::Grey(c.expected))
            << c.old_value << " -> " << c.new_value << " at " << c.weight;
        EXPECT_EQ(out.Alpha(1, 1), 255);
    }
}

TEST(WindowChangeFrameTest, EveryPixelFollowsTheFormulaAndIsOpaque) {
    const TBitmap old_picture = Noise(9, 6, 9);
    const TBitmap new_picture = Noise(9, 6, 10);
    // Besides both ends, the weights include 3, 66, 129 and 234 from the 100 ms sequence.
    for (const int weight : {0, 1, 3, 66, 129, 234, 255}) {
        TBitmap out;
        WindowChangeFrame(out, old_picture, new_picture, weight);
        ASSERT_EQ(out.Width(), 9);
        ASSERT_EQ(out.Height(), 6);
        test::ExpectPixels(
            out,
            [&](int x, int y) {
                return FrameColor(old_picture.Pixel(x, y), new_picture.Pixel(x, y), weight);
            },
            "weight " + std::to_string(weight));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(out.Alpha(x, y), 255);
    }
}

TEST(WindowChangeFrameTest, WeightsBeyondTheRangeAreClamped) {
    const TBitmap old_picture = Noise(4, 3, 11);
    const TBitmap new_picture = Noise(4, 3, 12);
    TBitmap high, full, low, none;
    // 300 must draw like 255 and -7 like 0, and weight 0 must reproduce the new picture exactly.
    WindowChangeFrame(high, old_picture, new_picture, 300);
    WindowChangeFrame(full, old_picture, new_picture, 255);
    WindowChangeFrame(low, old_picture, new_picture, -7);
    WindowChangeFrame(none, old_picture, new_picture, 0);
    EXPECT_TRUE(SamePixels(high, full));
    EXPECT_TRUE(SamePixels(low, none));
    test::ExpectPixels(
        none, [&](int x, int y) { return new_picture.Pixel(x, y); }, "weight 0");
}

TEST(WindowChangeFrameTest, DifferentSizesAnAliasedOutputAndA32BitRendering) {
    const TBitmap old_picture = Noise(3, 6, 13);
    TBitmap new_picture = Noise(5, 4, 14, pf32bit); // alpha 60 + x: the frame is opaque still
    // before keeps the new picture's pixels, since the call writes over new_picture while also
    // reading it as an input.
    const TBitmap before = new_picture.Clone();
    WindowChangeFrame(new_picture, old_picture, new_picture, 150);
    ASSERT_EQ(new_picture.Width(), 5);
    ASSERT_EQ(new_picture.Height(), 4);
    test::ExpectPixels(
        new_picture,
        [&](int x, int y) {
            // Old is 3 x 6 and new 5 x 4; the frame takes the new size, columns 0 to 2 of rows 0
            // to 3 mix at weight 150, and columns 3 and 4 keep the new pixels.
            return x < 3 ? FrameColor(old_picture.Pixel(x, y), before.Pixel(x, y), 150)
                         : before.Pixel(x, y);
        },
        "common part");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(new_picture.Alpha(x, y), 255);
}

} // namespace
} // namespace kalvo
