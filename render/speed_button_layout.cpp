/*
 * Places a speed button's glyph and caption and picks the glyph's state image, using only the
 * values in a TSpeedButtonMeasures; nothing is drawn and no state is kept. CaptionWidth and
 * CaptionHeight have to be filled in before GlyphRect or CaptionRect is called, because both split
 * the button's free space using them. The two functions share the margin m and the half-slack
 * values hx and hy, so a glyph and caption laid out with the same measures sit side by side with
 * the spacing between them. Sums are done in 64 bits and narrowed only at the end, so large
 * measures cannot wrap on the way.
 */
#include "render/speed_button_layout.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {
namespace {

// The measures are summed in 64 bits (ClampToInt32 holds the results).
using Int = std::int64_t;

// In these layouts the glyph and caption share a row, so the glyph's width is taken from the
// caption's room.
bool Across(TGlyphLayout layout) {
    return layout == TGlyphLayout::GlyphLeft || layout == TGlyphLayout::GlyphRight;
}

} // namespace

int ContentMargin(const TSpeedButtonMeasures& button) {
    // Margin 2 gives m = 5; Margin -1 gives 0. The +3 is done in 64 bits, so a huge Margin is
    // clamped instead of wrapping.
    return button.Margin < 0 ? 0 : ClampToInt32(Int(button.Margin) + 3);
}

int MaxCaptionWidth(const TSpeedButtonMeasures& button) {
    if (!button.HasCaption)
        return 0;
    // This uses the raw Margin, not m. Example: Width 100, Margin 2, ArrowWidth 16, a 16-wide
    // glyph on the left, Spacing 4 gives 100 - 4 - 16 - 20 = 60. The default Margin -1 adds 2
    // instead.
    Int width = Int(button.Width) - 2 * Int(button.Margin) - button.ArrowWidth;
    if (Across(button.Layout) && button.GlyphWidth != 0)
        width -= Int(button.GlyphWidth) + button.Spacing;
    return ClampToInt32(width);
}

TRect GlyphRect(const TSpeedButtonMeasures& button) {
    const Int w = button.Width, h = button.Height, a = button.ArrowWidth;
    const Int m = ContentMargin(button);
    const Int gw = button.GlyphWidth, gh = button.GlyphHeight;
    const Int tw = button.CaptionWidth, th = button.CaptionHeight;
    // With no caption or no glyph width there is no gap, so a lone glyph is centred on its own.
    const Int s = button.HasCaption && gw > 0 ? button.Spacing : 0;
    // Example: Width 100, no arrow, gw 16, s 4, tw 40, m 0 gives hx = 20. Negative slack truncates
    // toward zero, so -3 becomes -1.
    const Int hx = (w - a - gw - s - tw) / 2 - m;
    const Int hy = (h - gh - s - th) / 2 - m;
    Int x = 0, y = (h - gh) / 2;
    switch (button.Layout) {
    case TGlyphLayout::GlyphLeft:
        x = button.Alignment == TBlockAlignment::LeftJustify    ? m
            : button.Alignment == TBlockAlignment::RightJustify ? m + 2 * hx
                                                                : m + hx;
        break;
    case TGlyphLayout::GlyphRight:
        x = button.Alignment == TBlockAlignment::LeftJustify    ? w - a - m - 2 * hx - s - gw
            : button.Alignment == TBlockAlignment::RightJustify ? w - a - gw - m
                                                                : (tw + w + s - a - gw) / 2;
        break;
    case TGlyphLayout::GlyphTop:
        x = (w - a - gw) / 2 + 1;
        y = m + hy;
        break;
    case TGlyphLayout::GlyphBottom:
        x = (w - a - gw) / 2 + 1;
        y = h - m - hy - gh;
        break;
    }
    // A pressed button moves the glyph by one pixel, just as CaptionRect moves the caption.
    if (button.State == 2) {
        ++x;
        ++y;
    }
    // The rise is based on the glyph's width: gw 24 raises it by 4.
    if (button.Reflected)
        y -= gw / 6;
    return RectFrom64(x, y, x + gw, y + gh);
}

TRect CaptionRect(const TSpeedButtonMeasures& button) {
    const Int w = button.Width, h = button.Height, a = button.ArrowWidth;
    const Int m = ContentMargin(button);
    const Int gw = button.GlyphWidth, gh = button.GlyphHeight;
    const Int tw = button.CaptionWidth, th = button.CaptionHeight;
    // g1 ignores HasCaption and is used only for the caption's left edge in the glyph-left
    // layouts.
    const Int s1 = gw > 0 && button.HasCaption ? button.Spacing : 0;
    const Int s2 = gh > 0 && button.HasCaption ? button.Spacing : 0;
    const Int g1 = gw > 0 ? button.Spacing : 0;
    const Int hx = (w - a - gw - s1 - tw) / 2 - m;
    const Int hy = (h - gh - s2 - th) / 2 - m;
    Int left = 0, right = 0;
    // Example: Height 30 and th 14 give top 8 and bottom 22.
    Int top = (h - th) / 2, bottom = h - (h - th) / 2;
    switch (button.Layout) {
    case TGlyphLayout::GlyphLeft:
        switch (button.Alignment) {
        case TBlockAlignment::LeftJustify:
            left = gw + button.Margin + g1;
            right = w - a - m - 2 * hx;
            break;
        case TBlockAlignment::RightJustify:
            left = m + 2 * hx + gw + g1;
            right = w - a - m;
            break;
        case TBlockAlignment::Center:
            left = m + hx + gw + g1;
            right = w - a - m - hx;
            break;
        }
        break;
    case TGlyphLayout::GlyphRight:
        switch (button.Alignment) {
        case TBlockAlignment::LeftJustify:
            left = m;
            break;
        case TBlockAlignment::RightJustify:
            left = m + 2 * hx;
            break;
        case TBlockAlignment::Center:
            left = m + hx;
            break;
        }
        // In the glyph-right layouts the caption is exactly tw wide, starting from its computed
        // left edge.
        right = left + tw;
        break;
    case TGlyphLayout::GlyphTop:
    case TGlyphLayout::GlyphBottom:
        // Example: Width 100, tw 40, ArrowWidth 16 gives left 22 and right 62.
        left = (w - tw - a) / 2;
        right = w - (w - tw - a) / 2 - a;
        if (button.Layout == TGlyphLayout::GlyphTop) {
            top = m + hy + gh + s2;
            bottom = h - hy - m;
        } else {
            top = m + hy;
            bottom = h - m - hy - gh - s2;
        }
        break;
    }
    left += Int(button.TextOffset) - 1;
    right += Int(button.TextOffset) + 2;
    if (button.State == 2) {
        ++left;
        ++top;
        ++right;
        ++bottom;
    }
    return RectFrom64(left, top, right, bottom);
}

int GlyphStateImage(int num_glyphs, bool enabled, int state, bool down) {
    if (num_glyphs <= 1)
        return 0;
    // num_glyphs is above 1 here, so a disabled button always shows image 1.
    if (!enabled)
        return std::min(num_glyphs, 1);
    switch (state) {
    case 1:
        // Example: with 4 images a hot button shows image 0, because there is no image 4.
        return num_glyphs > 4 ? 4 : 0;
    case 2:
        if (down && num_glyphs > 3)
            return 3;
        return num_glyphs > 2 ? 2 : 0;
    default:
        return 0;
    }
}

} // namespace kalvo
