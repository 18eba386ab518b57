// Where a speed button puts its glyph and its caption, and which of the glyph's state images it
// shows: pure arithmetic over the button's measures, properties and state. "div" truncates
// toward zero; every result is in the button's own pixels.
#pragma once

#include "imaging/geometry.h"

#include <cstdint>

namespace kalvo {

// Where the glyph sits beside the caption (the values of the button's Layout property:
// glyph left 0, right 1, top 2, bottom 3).
enum class TGlyphLayout : std::uint8_t { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// Placement of the glyph-and-caption block (the values of the Alignment property: left
// justify 0, right justify 1, centre 2).
enum class TBlockAlignment : std::uint8_t { LeftJustify, RightJustify, Center };

struct TSpeedButtonMeasures {
    int Width = 0;
    int Height = 0;
    int ArrowWidth = 0; // 16 for a drop-down button, else 0
    int Margin = -1;    // the Margin property; negative: the block is placed by Alignment
    int Spacing = 4;
    TGlyphLayout Layout = TGlyphLayout::GlyphLeft;
    TBlockAlignment Alignment = TBlockAlignment::Center;
    int GlyphWidth = 0; // gw: one state image's width (the picture's width div NumGlyphs)
    int GlyphHeight = 0;
    int CaptionWidth = 0; // tw, th: the caption as measured by the caller
    int CaptionHeight = 0;
    bool HasCaption = false; // the caption is shown and not empty
    int State = 0;           // 0 normal, 1 hot, 2 pressed
    bool Reflected = false;  // the glyph is drawn with a reflection below it
    int TextOffset = 0;
};

// m: 0 for a negative Margin, else Margin + 3.
int ContentMargin(const TSpeedButtonMeasures& button);

// The width the caption may wrap in: 0 without a caption; else Width - 2 * Margin -
// ArrowWidth, less GlyphWidth + Spacing when the glyph is left or right of the caption and has
// a width.
int MaxCaptionWidth(const TSpeedButtonMeasures& button);

// The glyph's rectangle (x, y, x + gw, y + gh). With s = Spacing when there is a caption and gw
// > 0 (else 0), hx = (Width - A - gw - s - tw) div 2 - m and hy = (Height - gh - s - th) div 2
// - m, the top-left corner is:
//   left,   left justify:  (m, (Height - gh) div 2)
//   left,   right justify: (m + 2 * hx, (Height - gh) div 2)
//   left,   centre:        (m + hx, (Height - gh) div 2)
//   right,  left justify:  (Width - A - m - 2 * hx - s - gw, (Height - gh) div 2)
//   right,  right justify: (Width - A - gw - m, (Height - gh) div 2)
//   right,  centre:        ((tw + Width + s - A - gw) div 2, (Height - gh) div 2)
//   top:    ((Width - A - gw) div 2 + 1, m + hy)
//   bottom: ((Width - A - gw) div 2 + 1, Height - m - hy - gh)
// A pressed button (state 2) moves it by (1, 1); a reflected glyph is raised by gw div 6.
TRect GlyphRect(const TSpeedButtonMeasures& button);

// The caption's rectangle. With s1 = Spacing when gw > 0 and there is a caption, s2 = Spacing
// when gh > 0 and there is a caption, g1 = Spacing when gw > 0 (else 0 each),
// hx = (Width - A - gw - s1 - tw) div 2 - m and hy = (Height - gh - s2 - th) div 2 - m:
//   left,   left justify:  left gw + Margin + g1 (the property, not m), right Width - A - m - 2hx
//   left,   right justify: left m + 2hx + gw + g1, right Width - A - m
//   left,   centre:        left m + hx + gw + g1, right Width - A - m - hx
//   right,  left justify:  left m, right m + tw
//   right,  right justify: left m + 2hx, right m + 2hx + tw
//   right,  centre:        left m + hx, right m + hx + tw
//   (left and right layouts: top (Height - th) div 2, bottom Height - (Height - th) div 2)
//   top:    left (Width - tw - A) div 2, right Width - (Width - tw - A) div 2 - A,
//           top m + hy + gh + s2, bottom Height - hy - m
//   bottom: left and right as for top, top m + hy, bottom Height - m - hy - gh - s2
// The result is (left + TextOffset - 1, top, right + TextOffset + 2, bottom), moved by (1, 1)
// in state 2.
TRect CaptionRect(const TSpeedButtonMeasures& button);

// Which state image of a glyph of `num_glyphs` images side by side is shown: a glyph of one
// image (or fewer) always shows it (0). Otherwise: disabled, image min(N, 1); state 0, image
// 0; state 1 (hot), image 4 when N > 4, else 0; state 2 (pressed), image 3 when the button is
// Down and N > 3, else 2 when N > 2, else 0. Other states show image 0.
int GlyphStateImage(int num_glyphs, bool enabled, int state, bool down);

} // namespace kalvo
