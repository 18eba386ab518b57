// The speed button's measures: where the glyph and the caption go for every layout and
// alignment, worked out by hand from the button's numbers (the arithmetic is in each row's
// comment), and which of a glyph's state images a state shows.
#include "render/speed_button_layout.h"

#include <gtest/gtest.h>
#include <string>

namespace kalvo {
namespace {

using L = TGlyphLayout;
using A = TBlockAlignment;

std::string Name(L layout, A alignment) {
    const char* layouts[] = {"left", "right", "top", "bottom"};
    const char* alignments[] = {"left justify", "right justify", "centre"};
    return std::string(layouts[int(layout)]) + ", " + alignments[int(alignment)];
}

struct Row {
    L layout;
    A alignment;
    TRect glyph;
    TRect caption;
};

void ExpectRows(TSpeedButtonMeasures button, const Row* rows, std::size_t count,
                const std::string& what) {
    for (std::size_t i = 0; i < count; ++i) {
        button.Layout = rows[i].layout;
        button.Alignment = rows[i].alignment;
        EXPECT_EQ(GlyphRect(button), rows[i].glyph)
            << what << ": glyph, " << Name(rows[i].layout, rows[i].alignment);
        EXPECT_EQ(CaptionRect(button), rows[i].caption)
            << what << ": caption, " << Name(rows[i].layout, rows[i].alignment);
    }
}

// An 89 x 25 button, no drop-down part (A = 0), Margin -1 (m = 0), Spacing 4, a 16 x 16 glyph
// and a 30 x 13 caption, state 0.
// Glyph:   s = 4; hx = (89 - 0 - 16 - 4 - 30) div 2 - 0 = 39 div 2 = 19;
//          hy = (25 - 16 - 4 - 13) div 2 - 0 = -8 div 2 = -4; y of left and right = 9 div 2 = 4.
// Caption: s1 = s2 = g1 = 4, the same hx and hy; top (25 - 13) div 2 = 6, bottom 25 - 6 = 19;
//          the result is (left - 1, top, right + 2, bottom) (TextOffset 0).
TEST(SpeedButtonLayoutTest, EveryLayoutAndAlignmentWithoutMargin) {
    TSpeedButtonMeasures button;
    button.Width = 89;
    button.Height = 25;
    button.Margin = -1;
    button.Spacing = 4;
    button.GlyphWidth = 16;
    button.GlyphHeight = 16;
    button.CaptionWidth = 30;
    button.CaptionHeight = 13;
    button.HasCaption = true;
    const Row rows[] = {
        // x = m = 0. Caption left = gw + Margin + g1 = 16 - 1 + 4 = 19, right = 89 - 0 - 2 * 19
        // = 51.
        {L::GlyphLeft, A::LeftJustify, {0, 4, 16, 20}, {18, 6, 53, 19}},
        // x = m + 2 hx = 38. Caption left = 0 + 38 + 16 + 4 = 58, right = 89.
        {L::GlyphLeft, A::RightJustify, {38, 4, 54, 20}, {57, 6, 91, 19}},
        // x = m + hx = 19. Caption left = 19 + 16 + 4 = 39, right = 89 - 19 = 70.
        {L::GlyphLeft, A::Center, {19, 4, 35, 20}, {38, 6, 72, 19}},
        // x = 89 - 0 - 0 - 38 - 4 - 16 = 31. Caption left = m = 0, right = 0 + 30.
        {L::GlyphRight, A::LeftJustify, {31, 4, 47, 20}, {-1, 6, 32, 19}},
        // x = 89 - 16 - 0 = 73. Caption left = 38, right = 68.
        {L::GlyphRight, A::RightJustify, {73, 4, 89, 20}, {37, 6, 70, 19}},
        // x = (30 + 89 + 4 - 0 - 16) div 2 = 107 div 2 = 53. Caption left = 19, right = 49.
        {L::GlyphRight, A::Center, {53, 4, 69, 20}, {18, 6, 51, 19}},
        // x = (89 - 16) div 2 + 1 = 37, y = m + hy = -4. Caption left = (89 - 30) div 2 = 29,
        // right = 89 - 29 = 60, top = 0 - 4 + 16 + 4 = 16, bottom = 25 + 4 - 0 = 29. The same
        // for every alignment.
        {L::GlyphTop, A::LeftJustify, {37, -4, 53, 12}, {28, 16, 62, 29}},
        {L::GlyphTop, A::RightJustify, {37, -4, 53, 12}, {28, 16, 62, 29}},
        {L::GlyphTop, A::Center, {37, -4, 53, 12}, {28, 16, 62, 29}},
        // y = 25 - 0 + 4 - 16 = 13. Caption top = m + hy = -4, bottom = 25 - 0 + 4 - 16 - 4 = 9.
        {L::GlyphBottom, A::LeftJustify, {37, 13, 53, 29}, {28, -4, 62, 9}},
        {L::GlyphBottom, A::RightJustify, {37, 13, 53, 29}, {28, -4, 62, 9}},
        {L::GlyphBottom, A::Center, {37, 13, 53, 29}, {28, -4, 62, 9}},
    };
    ExpectRows(button, rows, std::size(rows), "no margin");
}

// A 60 x 30 drop-down button (A = 16), Margin 2 (m = 5), Spacing 3, an 11 x 9 glyph, a 25 x 14
// caption, pressed (state 2), Reflected, TextOffset 3.
// Glyph:   s = 3; hx = (60 - 16 - 11 - 3 - 25) div 2 - 5 = 5 div 2 - 5 = -3;
//          hy = (30 - 9 - 3 - 14) div 2 - 5 = 2 - 5 = -3; y of left and right = 21 div 2 = 10.
//          State 2 adds (1, 1), the reflection raises by 11 div 6 = 1: x + 1, y + 0.
// Caption: s1 = s2 = g1 = 3, the same hx and hy; top (30 - 14) div 2 = 8, bottom 22; the result
//          is (left + 3 - 1, top, right + 3 + 2, bottom) moved by (1, 1): (left + 3, top + 1,
//          right + 6, bottom + 1).
TEST(SpeedButtonLayoutTest, EveryLayoutAndAlignmentPressedWithMarginArrowAndReflection) {
    TSpeedButtonMeasures button;
    button.Width = 60;
    button.Height = 30;
    button.ArrowWidth = 16;
    button.Margin = 2;
    button.Spacing = 3;
    button.GlyphWidth = 11;
    button.GlyphHeight = 9;
    button.CaptionWidth = 25;
    button.CaptionHeight = 14;
    button.HasCaption = true;
    button.State = 2;
    button.Reflected = true;
    button.TextOffset = 3;
    const Row rows[] = {
        // x = m = 5 -> 6. Caption left = 11 + 2 + 3 = 16, right = 60 - 16 - 5 + 6 = 45.
        {L::GlyphLeft, A::LeftJustify, {6, 10, 17, 19}, {19, 9, 51, 23}},
        // x = 5 - 6 = -1 -> 0. Caption left = 5 - 6 + 11 + 3 = 13, right = 60 - 16 - 5 = 39.
        {L::GlyphLeft, A::RightJustify, {0, 10, 11, 19}, {16, 9, 45, 23}},
        // x = 5 - 3 = 2 -> 3. Caption left = 5 - 3 + 11 + 3 = 16, right = 39 + 3 = 42.
        {L::GlyphLeft, A::Center, {3, 10, 14, 19}, {19, 9, 48, 23}},
        // x = 60 - 16 - 5 + 6 - 3 - 11 = 31 -> 32. Caption left = 5, right = 30.
        {L::GlyphRight, A::LeftJustify, {32, 10, 43, 19}, {8, 9, 36, 23}},
        // x = 60 - 16 - 11 - 5 = 28 -> 29. Caption left = 5 - 6 = -1, right = 24.
        {L::GlyphRight, A::RightJustify, {29, 10, 40, 19}, {2, 9, 30, 23}},
        // x = (25 + 60 + 3 - 16 - 11) div 2 = 61 div 2 = 30 -> 31. Caption left = 2, right = 27.
        {L::GlyphRight, A::Center, {31, 10, 42, 19}, {5, 9, 33, 23}},
        // x = (60 - 16 - 11) div 2 + 1 = 17 -> 18, y = 5 - 3 = 2 -> 2. Caption left = (60 - 25 -
        // 16) div 2 = 9, right = 60 - 9 - 16 = 35, top = 5 - 3 + 9 + 3 = 14, bottom = 30 + 3 - 5
        // = 28.
        {L::GlyphTop, A::LeftJustify, {18, 2, 29, 11}, {12, 15, 41, 29}},
        {L::GlyphTop, A::RightJustify, {18, 2, 29, 11}, {12, 15, 41, 29}},
        {L::GlyphTop, A::Center, {18, 2, 29, 11}, {12, 15, 41, 29}},
        // y = 30 - 5 + 3 - 9 = 19 -> 19. Caption top = 5 - 3 = 2, bottom = 30 - 5 + 3 - 9 - 3
        // = 16.
        {L::GlyphBottom, A::LeftJustify, {18, 19, 29, 28}, {12, 3, 41, 17}},
        {L::GlyphBottom, A::RightJustify, {18, 19, 29, 28}, {12, 3, 41, 17}},
        {L::GlyphBottom, A::Center, {18, 19, 29, 28}, {12, 3, 41, 17}},
    };
    ExpectRows(button, rows, std::size(rows), "margin, arrow, pressed, reflected");
}

// A glyph larger than its 12 x 9 button and no caption (tw = th = 0, every spacing 0 but g1):
// negative halves truncate toward zero. hx = (12 - 16) div 2 = -2; hy = (9 - 16) div 2 = -3
// (not -4); y of left and right = (9 - 16) div 2 = -3.
TEST(SpeedButtonLayoutTest, NegativeHalvesTruncateTowardZero) {
    TSpeedButtonMeasures button;
    button.Width = 12;
    button.Height = 9;
    button.GlyphWidth = 16;
    button.GlyphHeight = 16;
    const Row rows[] = {
        // x = m + hx = -2. Caption: g1 = 4, hx' = -2; left = 0 - 2 + 16 + 4 = 18, right = 12 + 2
        // = 14; top 9 div 2 = 4, bottom 9 - 4 = 5.
        {L::GlyphLeft, A::Center, {-2, -3, 14, 13}, {17, 4, 16, 5}},
        // x = (12 - 16) div 2 + 1 = -1, y = -3. Caption left = 12 div 2 = 6, right = 6, top =
        // -3 + 16 = 13, bottom = 9 + 3 = 12.
        {L::GlyphTop, A::Center, {-1, -3, 15, 13}, {5, 13, 8, 12}},
        // y = 9 + 3 - 16 = -4. Caption top = -3, bottom = 9 + 3 - 16 = -4.
        {L::GlyphBottom, A::Center, {-1, -4, 15, 12}, {5, -3, 8, -4}},
    };
    ExpectRows(button, rows, std::size(rows), "glyph larger than the button");
}

TEST(SpeedButtonLayoutTest, ContentMarginAndMaxCaptionWidth) {
    TSpeedButtonMeasures button;
    for (const auto& [margin, m] : {std::pair{-1, 0}, {-7, 0}, {0, 3}, {2, 5}}) {
        button.Margin = margin;
        EXPECT_EQ(ContentMargin(button), m) << "Margin " << margin;
    }
    button.Width = 89;
    button.Margin = -1;
    button.Spacing = 4;
    button.GlyphWidth = 16;
    button.HasCaption = true;
    button.Layout = L::GlyphLeft;
    EXPECT_EQ(MaxCaptionWidth(button), 71); // 89 + 2 - 0 - (16 + 4)
    button.Layout = L::GlyphRight;
    EXPECT_EQ(MaxCaptionWidth(button), 71);
    button.Layout = L::GlyphTop;
    EXPECT_EQ(MaxCaptionWidth(button), 91); // the glyph is above: 89 + 2
    button.Layout = L::GlyphLeft;
    button.GlyphWidth = 0;
    EXPECT_EQ(MaxCaptionWidth(button), 91); // no glyph beside it
    button.GlyphWidth = 11;
    button.Width = 60;
    button.Margin = 2;
    button.ArrowWidth = 16;
    button.Spacing = 3;
    EXPECT_EQ(MaxCaptionWidth(button), 26); // 60 - 4 - 16 - (11 + 3)
    button.HasCaption = false;
    EXPECT_EQ(MaxCaptionWidth(button), 0);
}

TEST(SpeedButtonLayoutTest, AHiddenCaptionTakesNoSpacing) {
    // The 89 x 25 button of the first table with its caption hidden and the caller's measure of
    // it 0: s = 0, hx = (89 - 16) div 2 = 36, so the centred glyph sits at 36.
    TSpeedButtonMeasures button;
    button.Width = 89;
    button.Height = 25;
    button.GlyphWidth = 16;
    button.GlyphHeight = 16;
    button.Layout = L::GlyphLeft;
    button.Alignment = A::Center;
    EXPECT_EQ(GlyphRect(button), (TRect{36, 4, 52, 20}));
    button.Layout = L::GlyphTop;
    // hy = (25 - 16) div 2 = 4: y = 4.
    EXPECT_EQ(GlyphRect(button), (TRect{37, 4, 53, 20}));
}

TEST(GlyphStateImageTest, StateImagesForOneToFiveImages) {
    struct Case {
        int n;
        bool enabled;
        int state;
        bool down;
        int image;
    };
    const Case cases[] = {
        // One image: always it.
        {1, true, 0, false, 0},
        {1, true, 1, false, 0},
        {1, true, 2, true, 0},
        {1, false, 0, false, 0},
        // Two: the second is the disabled look; pressed has none of its own.
        {2, true, 0, false, 0},
        {2, true, 1, false, 0},
        {2, false, 0, false, 1},
        {2, true, 2, false, 0},
        {2, true, 2, true, 0},
        // Three: pressed shows image 2, a Down button too (it has no image 3).
        {3, false, 2, false, 1},
        {3, true, 2, false, 2},
        {3, true, 2, true, 2},
        {3, true, 1, false, 0},
        // Four: idle and hot 0, disabled 1, pressed 2, Down 3.
        {4, true, 0, false, 0},
        {4, true, 1, false, 0},
        {4, false, 0, false, 1},
        {4, false, 2, true, 1},
        {4, true, 2, false, 2},
        {4, true, 2, true, 3},
        {4, true, 0, true, 0}, // Down counts only while pressed
        // Five: the hot image.
        {5, true, 1, false, 4},
        {5, true, 2, true, 3},
        // No image count, and states no button has.
        {0, false, 2, true, 0},
        {4, true, 7, false, 0},
        {4, true, -1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlyphStateImage(c.n, c.enabled, c.state, c.down), c.image)
            << "N " << c.n << (c.enabled ? " enabled" : " disabled") << " state " << c.state
            << (c.down ? " down" : "");
}

} // namespace
} // namespace kalvo
