// The check box's and radio button's measures: glyph and caption placement, automatic size,
// the glyph key and state image, and the check cycle, worked out by hand from the control's
// numbers (the arithmetic is in each row's comment).
#include "render/check_layout.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

// The setup's check box: 130 x 19, a 13 x 13 skin glyph (BOXCHECKED 39 x 13, three state
// images of the master bitmap), Margin 2, TextIndent 0, a one-line caption 80 x 13.
TCheckMeasures SetupCheckBox() {
    TCheckMeasures box;
    box.Width = 130;
    box.Height = 19;
    box.GlyphWidth = 13;
    box.GlyphHeight = 13;
    box.CaptionWidth = 80;
    box.CaptionHeight = 13;
    return box;
}

TEST(CheckLayoutTest, SetupCheckBoxPlacesGlyphAndCaption) {
    const TCheckMeasures box = SetupCheckBox();
    // Left Margin = 2, top (19 - 13) div 2 = 3.
    EXPECT_EQ(CheckGlyphRect(box), (TRect{2, 3, 15, 16}));
    // Left 13 + 0 + 2 + 4 = 19, width 80; top max((19 - 13) div 2, 2) = 3, less 1.
    EXPECT_EQ(CheckCaptionRect(box), (TRect{19, 2, 99, 15}));
    // a = 130 - 13 - 0 - 4 - 2 = 111.
    EXPECT_EQ(CheckCaptionMeasureWidth(box), 111);
}

struct PlaceRow {
    const char* what;
    int width, height, gw, gh, margin, indent;
    bool right, wrap;
    int tw, th;
    TRect glyph, caption;
};

TEST(CheckLayoutTest, PlacementTable) {
    const PlaceRow rows[] = {
        // Caption left of the glyph: glyph left 130 - 13 - 2 = 115; caption left 2, width
        // a = 111; top 3 - 1.
        {"caption left",
         130,
         19,
         13,
         13,
         2,
         0,
         false,
         false,
         80,
         13,
         {115, 3, 128, 16},
         {2, 2, 113, 15}},
        // TextIndent 5, Margin 4: glyph (4, 3); caption left 13 + 5 + 4 + 4 = 26; top
        // max(3, 4) = 4, less 1.
        {"indent and margin",
         130,
         19,
         13,
         13,
         4,
         5,
         true,
         false,
         80,
         13,
         {4, 3, 17, 16},
         {26, 3, 106, 16}},
        // Word wrap, two lines 26 high in a 40-high box: top max((40 - 26) div 2, 2) = 7, less
        // 1; left 19 less 1.
        {"word wrap", 130, 40, 13, 13, 2, 0, true, true, 60, 26, {2, 13, 15, 26}, {18, 6, 78, 32}},
        // No skin glyph: the 16 x 16 reserve; glyph (2, (19 - 16) div 2 = 1); caption left
        // 16 + 2 + 4 = 22.
        {"16 x 16 reserve",
         130,
         19,
         16,
         16,
         2,
         0,
         true,
         false,
         80,
         13,
         {2, 1, 18, 17},
         {22, 2, 102, 15}},
        // A caption taller than the box: top max((19 - 30) div 2 = -5, 2) = 2, less 1.
        {"tall caption",
         130,
         19,
         13,
         13,
         2,
         0,
         true,
         false,
         80,
         30,
         {2, 3, 15, 16},
         {19, 1, 99, 31}},
    };
    for (const PlaceRow& row : rows) {
        TCheckMeasures c;
        c.Width = row.width;
        c.Height = row.height;
        c.GlyphWidth = row.gw;
        c.GlyphHeight = row.gh;
        c.Margin = row.margin;
        c.TextIndent = row.indent;
        c.CaptionRight = row.right;
        c.WordWrap = row.wrap;
        c.CaptionWidth = row.tw;
        c.CaptionHeight = row.th;
        EXPECT_EQ(CheckGlyphRect(c), row.glyph) << row.what;
        EXPECT_EQ(CheckCaptionRect(c), row.caption) << row.what;
    }
}

TEST(CheckLayoutTest, FocusRectWidensTheCaption) {
    EXPECT_EQ(CheckFocusRect({19, 2, 99, 15}, false), (TRect{18, 2, 100, 15}));
    EXPECT_EQ(CheckFocusRect({18, 6, 78, 32}, true), (TRect{17, 6, 79, 33}));
}

TEST(CheckLayoutTest, AutomaticSize) {
    struct Row {
        const char* what;
        int gw, gh, margin, indent;
        bool caption;
        int tw, th;
        TGlyphSize size;
    };
    const Row rows[] = {
        // 13 + 4 + (80 + 0 + 8) = 105; max(13, 13 + 4) + 2 = 19.
        {"setup skin, one line", 13, 13, 2, 0, true, 80, 13, {105, 19}},
        // No caption: 13 + 4 = 17; max(13, 0 + 4) + 2 = 15.
        {"no caption", 13, 13, 2, 0, false, 80, 13, {17, 15}},
        // The 16 x 16 reserve, indent 3: 16 + 4 + 80 + 3 + 8 = 111; max(16, 17) + 2 = 19.
        {"reserve and indent", 16, 16, 2, 3, true, 80, 13, {111, 19}},
        // A tall glyph: max(24, 17) + 2 = 26; width 24 + 0 + 88 = 112.
        {"tall glyph", 24, 24, 0, 0, true, 80, 13, {112, 26}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            CheckAutoSize(row.gw, row.gh, row.margin, row.indent, row.caption, row.tw, row.th),
            row.size)
            << row.what;
    // Without a skin: 80 + 20 wide, max(13 + 4, 20) = 20 high; max(30 + 4, 20) = 34.
    EXPECT_EQ(CheckAutoSizeUnskinned(80, 13), (TGlyphSize{100, 20}));
    EXPECT_EQ(CheckAutoSizeUnskinned(80, 30), (TGlyphSize{100, 34}));
}

TEST(CheckLayoutTest, GlyphSizes) {
    // Setup skin: no own picture, state images 13 x 13 (39 div 3).
    EXPECT_EQ(SkinGlyphSize(true, false, 0, 0, 13, 13), (TGlyphSize{13, 13}));
    // Own picture 39 x 26: 39 div 3 x 26 div 2.
    EXPECT_EQ(SkinGlyphSize(true, true, 39, 26, 13, 13), (TGlyphSize{13, 13}));
    // Own picture 50 x 33: 16 x 16.
    EXPECT_EQ(SkinGlyphSize(true, true, 50, 33, 0, 0), (TGlyphSize{16, 16}));
    // No mask: the 16 x 16 reserve.
    EXPECT_EQ(SkinGlyphSize(false, false, 0, 0, 13, 13), (TGlyphSize{16, 16}));
    // Own glyph 45 x 30: 15 x 15.
    EXPECT_EQ(OwnGlyphSize(45, 30), (TGlyphSize{15, 15}));
}

TEST(CheckLayoutTest, GlyphKeys) {
    EXPECT_EQ(CheckGlyphKey(false, TCheckState::Unchecked), "BOXUNCHECKED");
    EXPECT_EQ(CheckGlyphKey(false, TCheckState::Checked), "BOXCHECKED");
    EXPECT_EQ(CheckGlyphKey(false, TCheckState::Grayed), "BOXGRAYED");
    EXPECT_EQ(CheckGlyphKey(true, TCheckState::Unchecked), "RADIOUNCHECKED");
    EXPECT_EQ(CheckGlyphKey(true, TCheckState::Checked), "RADIOCHECKED");
}

TEST(CheckLayoutTest, StateImageAndSectionState) {
    struct Row {
        const char* what;
        bool pressed, hot, read_only;
        int images, image, section;
    };
    const Row rows[] = {
        {"normal", false, false, false, 3, 0, 0},
        {"hot", false, true, false, 3, 1, 1},
        {"pressed", true, true, false, 3, 2, 1},
        {"read-only and hot shows normal", false, true, true, 3, 0, 0},
        {"two images, pressed shows the last", true, false, false, 2, 1, 0},
        {"one image", false, true, false, 1, 0, 1},
        {"no images", true, true, false, 0, 0, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CheckGlyphStateImage(row.pressed, row.hot, row.read_only, row.images), row.image)
            << row.what;
        EXPECT_EQ(CheckSectionState(row.hot, row.read_only), row.section) << row.what;
    }
}

TEST(CheckLayoutTest, CheckCycle) {
    using S = TCheckState;
    // With AllowGrayed: unchecked, checked, grayed, unchecked.
    EXPECT_EQ(NextCheckState(S::Unchecked, true, false), S::Checked);
    EXPECT_EQ(NextCheckState(S::Checked, true, false), S::Grayed);
    EXPECT_EQ(NextCheckState(S::Grayed, true, false), S::Unchecked);
    // Without: unchecked and checked alternate; a grayed state set by the program unchecks.
    EXPECT_EQ(NextCheckState(S::Unchecked, false, false), S::Checked);
    EXPECT_EQ(NextCheckState(S::Checked, false, false), S::Unchecked);
    EXPECT_EQ(NextCheckState(S::Grayed, false, false), S::Unchecked);
    // Read-only keeps every state.
    for (S state : {S::Unchecked, S::Checked, S::Grayed})
        EXPECT_EQ(NextCheckState(state, true, true), state);
}

} // namespace
} // namespace kalvo
