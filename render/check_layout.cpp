/*
 * Computes a check box's or radio button's skin key, glyph size, state image, rectangles, autosize
 * and next check state. It is pure arithmetic on measures supplied by the caller.
 */
#include "render/check_layout.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {
namespace {

// Sums are taken in 64 bits (ClampToInt32 holds the results).
using Int = std::int64_t;

} // namespace

// A radio button has only two keys, so Grayed counts as checked there.
std::string_view CheckGlyphKey(bool radio, TCheckState state) {
    if (radio)
        return state == TCheckState::Unchecked ? "RADIOUNCHECKED" : "RADIOCHECKED";
    switch (state) {
    case TCheckState::Checked:
        return "BOXCHECKED";
    case TCheckState::Grayed:
        return "BOXGRAYED";
    case TCheckState::Unchecked:
        break;
    }
    return "BOXUNCHECKED";
}

TGlyphSize SkinGlyphSize(bool found, bool own_picture, int picture_width, int picture_height,
                         int state_image_width, int state_image_height) {
    if (!found)
        return {kMissingGlyphSize, kMissingGlyphSize};
    if (own_picture)
        return OwnGlyphSize(picture_width, picture_height);
    return {std::max(state_image_width, 0), std::max(state_image_height, 0)};
}

// An own picture is split into three columns and two rows, so 48 x 32 gives 16 x 16, and negative
// sizes count as 0.
TGlyphSize OwnGlyphSize(int width, int height) {
    return {std::max(width, 0) / 3, std::max(height, 0) / 2};
}

int CheckGlyphStateImage(bool pressed, bool hot, bool read_only, int image_count) {
    // Pressed wins over hot, and a read-only control never shows hot. The index is then capped to
    // the images present: pressed with 2 images gives 1, and 0 images gives 0.
    const int wanted = pressed ? 2 : (hot && !read_only ? 1 : 0);
    return std::clamp(wanted, 0, std::max(image_count - 1, 0));
}

int CheckSectionState(bool hot, bool read_only) {
    return hot && !read_only ? 1 : 0;
}

TRect CheckGlyphRect(const TCheckMeasures& control) {
    const Int gw = control.GlyphWidth, gh = control.GlyphHeight;
    // Example: Width 100, Height 17, Margin 2 and a glyph 13 x 13 with the caption on the left
    // give left 85 and top 2.
    const Int left =
        control.CaptionRight ? Int(control.Margin) : Int(control.Width) - gw - control.Margin;
    const Int top = (Int(control.Height) - gh) / 2;
    return RectFrom64(left, top, left + gw, top + gh);
}

int CheckCaptionMeasureWidth(const TCheckMeasures& control) {
    return ClampToInt32(Int(control.Width) - control.GlyphWidth - control.TextIndent -
                   2 * Int(control.Margin) - 2);
}

TRect CheckCaptionRect(const TCheckMeasures& control) {
    const Int th = control.CaptionHeight;
    // top is never smaller than Margin, so a caption taller than the control starts at Margin
    // rather than at a negative row.
    const Int top = std::max<Int>((Int(control.Height) - th) / 2, control.Margin);
    Int left = 0, width = 0;
    if (control.CaptionRight) {
        left = Int(control.GlyphWidth) + control.TextIndent + control.Margin + 4;
        width = control.CaptionWidth;
    } else {
        left = control.Margin;
        width = CheckCaptionMeasureWidth(control);
    }
    // A word-wrapped caption shifts one pixel left, and every caption rectangle is raised by one
    // pixel.
    const Int dx = control.WordWrap ? -1 : 0;
    return RectFrom64(left + dx, top - 1, left + width + dx, top + th - 1);
}

TRect CheckFocusRect(const TRect& caption, bool word_wrap) {
    return RectFrom64(Int(caption.Left) - 1, caption.Top, Int(caption.Right) + 1,
                    Int(caption.Bottom) + (word_wrap ? 1 : 0));
}

TGlyphSize CheckAutoSize(int glyph_width, int glyph_height, int margin, int text_indent,
                         bool has_caption, int caption_width, int caption_height) {
    Int width = Int(glyph_width) + 2 * Int(margin);
    if (has_caption)
        width += Int(caption_width) + text_indent + 8;
    const Int th = has_caption ? caption_height : 0;
    // Example: glyph 13 x 13, margin 2, indent 2 and caption 40 x 13 give a width of 13 + 4 + 40 +
    // 2 + 8 = 67 and a height of max(13, 17) + 2 = 19.
    const Int height = std::max<Int>(glyph_height, th + 2 * Int(margin)) + 2;
    return {ClampToInt32(width), ClampToInt32(height)};
}

TGlyphSize CheckAutoSizeUnskinned(int caption_width, int caption_height) {
    return {ClampToInt32(Int(caption_width) + 20), ClampToInt32(std::max<Int>(Int(caption_height) + 4, 20))};
}

TCheckState NextCheckState(TCheckState state, bool allow_grayed, bool read_only) {
    // The states cycle Unchecked, Checked, then Grayed only with allow_grayed, and back to
    // Unchecked. A read-only control keeps its state.
    if (read_only)
        return state;
    switch (state) {
    case TCheckState::Unchecked:
        return TCheckState::Checked;
    case TCheckState::Checked:
        return allow_grayed ? TCheckState::Grayed : TCheckState::Unchecked;
    case TCheckState::Grayed:
        break;
    }
    return TCheckState::Unchecked;
}

} // namespace kalvo
