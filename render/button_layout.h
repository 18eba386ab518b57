// Where a push button (TsButton) and a bitmap button (TsBitBtn) put their caption, glyph and
// focus rectangle, and which of the three looks (0 normal, 1 hot, 2 pressed) they paint in:
// pure arithmetic over the button's measures, properties and state. The caller measures the
// caption; "div" truncates toward zero; every result is in the button's own pixels.
//
// The bitmap button's caption rectangle is not given by a formula of its own: it is placed
// exactly as the speed button places its caption beside a glyph (render/speed_button_layout.h)
// with no drop-down part, so that glyph and caption form the same block on both buttons.
#pragma once

#include "imaging/geometry.h"
#include "render/speed_button_layout.h"

namespace kalvo {

// What decides a push button's look.
struct TButtonStateInputs {
    bool Down = false;             // the Down property: shown pressed permanently
    bool Pushed = false;           // the button reports itself pushed (mouse or Space held)
    bool ForcedPressed = false;    // a pressed repaint was forced (the quick click's 30 ms look)
    bool MouseOver = false;        // the pointer is over the button
    bool LeftHeldOnIt = false;     // the left mouse button was pressed on it and is still held
    bool DefaultLook = false;      // the default-look flag (default button, or the focused one)
    bool DefaultPushStyle = false; // the window style is the default push button
    bool Focused = false;
};

// 2 when Down, or when pushed (or forced pressed) while the pointer is over the button or the
// left mouse button is not held on it (a held button dragged off is not pressed); else 1 when
// it has the default look, the default push style, the focus or the pointer; else 0.
int ButtonState(const TButtonStateInputs& inputs);

// The width a push button's caption is measured (and wrapped) in: Width - 2, never below 0;
// 0 for an empty caption.
int ButtonCaptionMeasureWidth(int width, bool caption_empty);

// The push button's caption rectangle for a caption measured tw x th: with dx = (Width - tw)
// div 2 and dy = (Height - th) div 2, (dx - 1, dy, Width - dx + 2, Height - dy), moved by
// (1, 1) in state 2.
TRect ButtonCaptionRect(int width, int height, int caption_width, int caption_height, int state);

// The bitmap button's measures (the properties keep their names).
struct TBitBtnMeasures {
    int Width = 0;
    int Height = 0;
    int Margin = -1; // negative: the block is placed by Alignment
    int Spacing = 4;
    TGlyphLayout Layout = TGlyphLayout::GlyphLeft;
    TBlockAlignment Alignment = TBlockAlignment::Center;
    int GlyphWidth = 0; // one state image (the picture's width div NumGlyphs) or the list image
    int GlyphHeight = 0;
    int CaptionWidth = 0; // as measured by the caller in BitBtnCaptionMeasureWidth
    int CaptionHeight = 0;
    bool ShowCaption = true;
    bool CaptionEmpty = true;
    int State = 0;
    bool Reflected = false;
    int TextOffset = 0;
};

// The width the caption is measured in: Width - 2 * Margin, less GlyphWidth + Spacing when a
// glyph is left or right of the caption; 0 when no caption is shown.
int BitBtnCaptionMeasureWidth(const TBitBtnMeasures& button);

// The glyph's rectangle (the table of the speed button with no drop-down part): with
// m = Margin + 3 (0 for a negative Margin), s = Spacing when a glyph and a shown, non-empty
// caption exist, hx = (Width - gw - s - tw) div 2 - m, hy = (Height - gh - s - th) div 2 - m.
// Moved by (1, 1) in state 2; a reflected glyph is raised by gw div 6.
TRect BitBtnGlyphRect(const TBitBtnMeasures& button);

// The caption's rectangle, moved by (1, 1) in state 2 and by TextOffset along x.
TRect BitBtnCaptionRect(const TBitBtnMeasures& button);

// Whether the focus rectangle is drawn: the button is enabled and focused, its caption is not
// empty and shown, and both the skin section and the button ask for it.
struct TButtonFocusInputs {
    bool Enabled = true;
    bool Focused = false;
    bool CaptionEmpty = true;
    bool ShowCaption = true; // always true for the push button
    bool SectionShowFocus = false;
    bool ShowFocus = true;
};
bool ButtonShowsFocus(const TButtonFocusInputs& inputs);

// The focus rectangle: the caption rectangle inflated by FocusMargin on every side.
TRect ButtonFocusRect(const TRect& caption, int focus_margin);

} // namespace kalvo
