// The push button's and bitmap button's measures: the look a state gives, the caption, glyph
// and focus rectangles, worked out by hand from the button's numbers (the arithmetic is in each
// row's comment).
#include "render/button_layout.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

struct StateRow {
    const char* what;
    TButtonStateInputs inputs;
    int state;
};

TEST(ButtonLayoutTest, StateFollowsDownPressHoverFocusAndDefault) {
    // Fields: Down, Pushed, ForcedPressed, MouseOver, LeftHeldOnIt, DefaultLook,
    // DefaultPushStyle, Focused.
    const StateRow rows[] = {
        {"idle", {}, 0},
        {"Down holds pressed with the mouse elsewhere", {true}, 2},
        {"Down holds pressed while dragged off",
         {true, true, false, false, true, false, false, false},
         2},
        {"pushed under the mouse", {false, true, false, true, true, false, false, false}, 2},
        {"held and dragged off, focused: hot, not pressed",
         {false, true, false, false, true, false, false, true},
         1},
        {"held and dragged off, not focused: normal",
         {false, true, false, false, true, false, false, false},
         0},
        {"pushed by Space (no mouse button held)",
         {false, true, false, false, false, false, false, true},
         2},
        {"forced pressed repaint of a quick click",
         {false, false, true, true, false, false, false, false},
         2},
        {"focused with the mouse elsewhere",
         {false, false, false, false, false, false, false, true},
         1},
        {"under the mouse", {false, false, false, true, false, false, false, false}, 1},
        {"default look", {false, false, false, false, false, true, false, false}, 1},
        {"default push style", {false, false, false, false, false, false, true, false}, 1},
    };
    for (const StateRow& row : rows)
        EXPECT_EQ(ButtonState(row.inputs), row.state) << row.what;
}

struct CaptionRow {
    int width, height, tw, th, state;
    TRect expected;
};

TEST(ButtonLayoutTest, PushButtonCaptionRect) {
    const CaptionRow rows[] = {
        // dx = (89 - 60) div 2 = 14, dy = (25 - 13) div 2 = 6: (13, 6, 89 - 14 + 2, 25 - 6).
        {89, 25, 60, 13, 0, {13, 6, 77, 19}},
        {89, 25, 60, 13, 1, {13, 6, 77, 19}},
        // The same moved by (1, 1) when pressed.
        {89, 25, 60, 13, 2, {14, 7, 78, 20}},
        // dx = (89 - 87) div 2 = 1, dy = (25 - 26) div 2 = 0 (truncated toward zero):
        // (0, 0, 90, 25).
        {89, 25, 87, 26, 0, {0, 0, 90, 25}},
        // Wider caption than the button: dx = (40 - 45) div 2 = -2, dy = (20 - 13) div 2 = 3:
        // (-3, 3, 44, 17).
        {40, 20, 45, 13, 0, {-3, 3, 44, 17}},
    };
    for (const CaptionRow& row : rows)
        EXPECT_EQ(ButtonCaptionRect(row.width, row.height, row.tw, row.th, row.state), row.expected)
            << row.width << "x" << row.height << " caption " << row.tw << "x" << row.th << " state "
            << row.state;
}

TEST(ButtonLayoutTest, PushButtonMeasureWidth) {
    EXPECT_EQ(ButtonCaptionMeasureWidth(89, false), 87); // 89 - 2
    EXPECT_EQ(ButtonCaptionMeasureWidth(89, true), 0);   // empty caption
    EXPECT_EQ(ButtonCaptionMeasureWidth(1, false), 0);   // 1 - 2 stops at 0
}

TEST(ButtonLayoutTest, FocusRectangleAndWhenItShows) {
    // (13, 6, 77, 19) inflated by 1 and by 3.
    EXPECT_EQ(ButtonFocusRect({13, 6, 77, 19}, 1), (TRect{12, 5, 78, 20}));
    EXPECT_EQ(ButtonFocusRect({13, 6, 77, 19}, 3), (TRect{10, 3, 80, 22}));
    EXPECT_EQ(ButtonFocusRect({13, 6, 77, 19}, 0), (TRect{13, 6, 77, 19}));

    struct Row {
        const char* what;
        TButtonFocusInputs inputs;
        bool shows;
    };
    // Fields: Enabled, Focused, CaptionEmpty, ShowCaption, SectionShowFocus, ShowFocus.
    const Row rows[] = {
        {"everything asks for it", {true, true, false, true, true, true}, true},
        {"disabled", {false, true, false, true, true, true}, false},
        {"not focused", {true, false, false, true, true, true}, false},
        {"empty caption", {true, true, true, true, true, true}, false},
        {"caption hidden", {true, true, false, false, true, true}, false},
        {"skin without SHOWFOCUS", {true, true, false, true, false, true}, false},
        {"ShowFocus false", {true, true, false, true, true, false}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ButtonShowsFocus(row.inputs), row.shows) << row.what;
}

struct BitBtnRow {
    TGlyphLayout layout;
    TBlockAlignment alignment;
    TRect glyph;
    TRect caption;
};

// An 89 x 25 bitmap button, Margin 2 (m = 5), Spacing 4, a 16 x 16 glyph, a 30 x 13 caption.
// s = 4; hx = (89 - 16 - 4 - 30) div 2 - 5 = 19 - 5 = 14; hy = (25 - 16 - 4 - 13) div 2 - 5
// = -4 - 5 = -9; y beside the caption = (25 - 16) div 2 = 4.
// Caption (left, right) before the final (left - 1, right + 2); top 6, bottom 19 beside.
TEST(ButtonLayoutTest, BitBtnGlyphAndCaptionForEveryLayout) {
    TBitBtnMeasures button;
    button.Width = 89;
    button.Height = 25;
    button.Margin = 2;
    button.Spacing = 4;
    button.GlyphWidth = 16;
    button.GlyphHeight = 16;
    button.CaptionWidth = 30;
    button.CaptionHeight = 13;
    button.CaptionEmpty = false;
    using L = TGlyphLayout;
    using A = TBlockAlignment;
    const BitBtnRow rows[] = {
        // x = m = 5. Caption left gw + Margin + 4 = 22, right 89 - 5 - 28 = 56.
        {L::GlyphLeft, A::LeftJustify, {5, 4, 21, 20}, {21, 6, 58, 19}},
        // x = m + 2hx = 33. Caption left 5 + 28 + 16 + 4 = 53, right 89 - 5 = 84.
        {L::GlyphLeft, A::RightJustify, {33, 4, 49, 20}, {52, 6, 86, 19}},
        // x = m + hx = 19. Caption left 5 + 14 + 20 = 39, right 89 - 5 - 14 = 70.
        {L::GlyphLeft, A::Center, {19, 4, 35, 20}, {38, 6, 72, 19}},
        // x = 89 - 5 - 28 - 4 - 16 = 36. Caption left m = 5, right 35.
        {L::GlyphRight, A::LeftJustify, {36, 4, 52, 20}, {4, 6, 37, 19}},
        // x = 89 - 16 - 5 = 68. Caption left 5 + 28 = 33, right 63.
        {L::GlyphRight, A::RightJustify, {68, 4, 84, 20}, {32, 6, 65, 19}},
        // x = (30 + 89 + 4 - 16) div 2 = 53. Caption left 5 + 14 = 19, right 49.
        {L::GlyphRight, A::Center, {53, 4, 69, 20}, {18, 6, 51, 19}},
        // x = (89 - 16) div 2 + 1 = 37, y = m + hy = -4. Caption left (89 - 30) div 2 = 29,
        // right 60, top 5 - 9 + 16 + 4 = 16, bottom 25 + 9 - 5 = 29.
        {L::GlyphTop, A::Center, {37, -4, 53, 12}, {28, 16, 62, 29}},
        // y = 25 - 5 + 9 - 16 = 13. Caption top 5 - 9 = -4, bottom 25 - 5 + 9 - 16 - 4 = 9.
        {L::GlyphBottom, A::LeftJustify, {37, 13, 53, 29}, {28, -4, 62, 9}},
    };
    for (const BitBtnRow& row : rows) {
        button.Layout = row.layout;
        button.Alignment = row.alignment;
        EXPECT_EQ(BitBtnGlyphRect(button), row.glyph)
            << int(row.layout) << "/" << int(row.alignment);
        EXPECT_EQ(BitBtnCaptionRect(button), row.caption)
            << int(row.layout) << "/" << int(row.alignment);
    }
}

TEST(ButtonLayoutTest, BitBtnPressedReflectedHiddenCaptionAndMeasureWidth) {
    TBitBtnMeasures button;
    button.Width = 89;
    button.Height = 25;
    button.Margin = -1; // m = 0
    button.Spacing = 4;
    button.GlyphWidth = 18;
    button.GlyphHeight = 16;
    button.CaptionWidth = 30;
    button.CaptionHeight = 13;
    button.CaptionEmpty = false;
    // Left, centre: hx = (89 - 18 - 4 - 30) div 2 = 18; x = 18, y = (25 - 16) div 2 = 4.
    EXPECT_EQ(BitBtnGlyphRect(button), (TRect{18, 4, 36, 20}));
    button.State = 2; // moved by (1, 1)
    EXPECT_EQ(BitBtnGlyphRect(button), (TRect{19, 5, 37, 21}));
    button.State = 0;
    button.Reflected = true; // raised by 18 div 6 = 3
    EXPECT_EQ(BitBtnGlyphRect(button), (TRect{18, 1, 36, 17}));
    button.Reflected = false;
    // No caption shown: s = 0 and tw = 0, hx = (89 - 18) div 2 = 35, the glyph is centred.
    button.ShowCaption = false;
    EXPECT_EQ(BitBtnGlyphRect(button), (TRect{35, 4, 53, 20}));
    EXPECT_EQ(BitBtnCaptionMeasureWidth(button), 0);
    button.ShowCaption = true;
    // Measure width: 89 - 2 * (-1) - (18 + 4) = 69; above or below the glyph 89 + 2 = 91.
    EXPECT_EQ(BitBtnCaptionMeasureWidth(button), 69);
    button.Layout = TGlyphLayout::GlyphTop;
    EXPECT_EQ(BitBtnCaptionMeasureWidth(button), 91);
    // TextOffset 5 moves the caption: top layout left (89 - 30) div 2 = 29 -> 29 + 5 - 1.
    button.TextOffset = 5;
    EXPECT_EQ(BitBtnCaptionRect(button).Left, 33);
}

} // namespace
} // namespace kalvo
