// Where a check box (TsCheckBox) or radio button (TsRadioButton) puts its glyph and caption,
// how large it makes itself, which glyph and state image it shows and how a click moves its
// check state: pure arithmetic and logic over the control's measures and state. The caller
// measures the caption; "div" truncates toward zero; results are in the control's own pixels.
//
// The glyphs come in one size: there is no separate small box or circle, so a smaller control
// only shrinks its caption room.
#pragma once

#include "imaging/geometry.h"

#include <cstdint>
#include <string_view>

namespace kalvo {

// The size of the area reserved for the glyph when the skin has no glyph for the state.
inline constexpr int kMissingGlyphSize = 16;

enum class TCheckState : std::uint8_t { Unchecked, Checked, Grayed };

// The GLOBALINFO mask key of the glyph for a state: BOXUNCHECKED, BOXCHECKED or BOXGRAYED for a
// check box; RADIOCHECKED when a radio button is checked (Grayed counts as checked for a radio
// button, which has no third state), RADIOUNCHECKED otherwise.
std::string_view CheckGlyphKey(bool radio, TCheckState state);

struct TGlyphSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TGlyphSize&) const = default;
};

// A skin glyph's size. A mask with a picture of its own holds three state images side by side
// over its mask rows: picture width div 3 x picture height div 2. A mask cut from the skin's
// master bitmap has StateImageWidth x StateImageHeight. Without a mask (found is false):
// 16 x 16, reserved though nothing is drawn.
TGlyphSize SkinGlyphSize(bool found, bool own_picture, int picture_width, int picture_height,
                         int state_image_width, int state_image_height);

// An own or image-list glyph of width x height: three state images over a mask half,
// width div 3 x height div 2.
TGlyphSize OwnGlyphSize(int width, int height);

// The state image drawn, 0 to image_count - 1: 2 while pressed; 1 while hot and not read-only;
// else 0. A glyph with fewer images shows its last one (a glyph with none, image 0).
int CheckGlyphStateImage(bool pressed, bool hot, bool read_only, int image_count);

// The state the control's section is painted in: 1 while hot and not read-only, else 0.
int CheckSectionState(bool hot, bool read_only);

struct TCheckMeasures {
    int Width = 0;
    int Height = 0;
    int GlyphWidth = 0;
    int GlyphHeight = 0;
    int Margin = 2;
    int TextIndent = 0;
    bool CaptionRight = true; // the caption is right of the glyph (after right-to-left mirroring)
    bool WordWrap = false;
    int CaptionWidth = 0; // measured in CheckCaptionMeasureWidth
    int CaptionHeight = 0;
};

// The glyph's rectangle: left Margin when the caption is right of it, else
// Width - gw - Margin; top (Height - gh) div 2.
TRect CheckGlyphRect(const TCheckMeasures& control);

// The width a = Width - gw - TextIndent - 2 * Margin - 2 the caption is measured in.
int CheckCaptionMeasureWidth(const TCheckMeasures& control);

// The caption's rectangle: top = max((Height - th) div 2, Margin), bottom top + th; left
// gw + TextIndent + Margin + 4 and width tw when the caption is right of the glyph, else left
// Margin and width a; then moved up by 1, and left by 1 when WordWrap.
TRect CheckCaptionRect(const TCheckMeasures& control);

// The focus rectangle around a caption rectangle: 1 pixel wider on the left and on the right,
// and 1 pixel longer at the bottom when WordWrap.
TRect CheckFocusRect(const TRect& caption, bool word_wrap);

// The automatic size while skinned: width gw + 2 * Margin (+ tw + TextIndent + 8 with a caption,
// tw measured on one line); height max(gh, th + 2 * Margin) + 2, th counting only for a
// caption.
TGlyphSize CheckAutoSize(int glyph_width, int glyph_height, int margin, int text_indent,
                         bool has_caption, int caption_width, int caption_height);

// The automatic size without a skin: tw + 20 wide, max(th + 4, 20) high.
TGlyphSize CheckAutoSizeUnskinned(int caption_width, int caption_height);

// The check box's state after a click (or Space): unchecked becomes checked; checked becomes
// grayed with AllowGrayed, else unchecked; grayed becomes unchecked. A read-only box keeps its
// state.
TCheckState NextCheckState(TCheckState state, bool allow_grayed, bool read_only);

} // namespace kalvo
