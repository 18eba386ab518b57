/*
 * Computes push-button and bitmap-button layout. The bitmap button's caption width and its glyph
 * and caption rectangles are handed to the speed-button functions through AsSpeedButton. The push
 * button's own caption and focus rectangles are computed here and passed through ClampToInt32.
 */
#include "render/button_layout.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {
namespace {

// Sums are taken in 64 bits (ClampToInt32 holds the results).
using Int = std::int64_t;

// ArrowWidth 0 means no drop-down part. A hidden or empty caption is passed as 0 x 0 with
// HasCaption false, so the speed-button layout sees a glyph alone.
TSpeedButtonMeasures AsSpeedButton(const TBitBtnMeasures& button) {
    TSpeedButtonMeasures speed;
    speed.Width = button.Width;
    speed.Height = button.Height;
    speed.ArrowWidth = 0;
    speed.Margin = button.Margin;
    speed.Spacing = button.Spacing;
    speed.Layout = button.Layout;
    speed.Alignment = button.Alignment;
    speed.GlyphWidth = button.GlyphWidth;
    speed.GlyphHeight = button.GlyphHeight;
    speed.HasCaption = button.ShowCaption && !button.CaptionEmpty;
    speed.CaptionWidth = speed.HasCaption ? button.CaptionWidth : 0;
    speed.CaptionHeight = speed.HasCaption ? button.CaptionHeight : 0;
    speed.State = button.State;
    speed.Reflected = button.Reflected;
    speed.TextOffset = button.TextOffset;
    return speed;
}

} // namespace

int ButtonState(const TButtonStateInputs& inputs) {
    if (inputs.Down)
        return 2;
    if ((inputs.Pushed || inputs.ForcedPressed) && (inputs.MouseOver || !inputs.LeftHeldOnIt))
        return 2;
    if (inputs.DefaultLook || inputs.DefaultPushStyle || inputs.Focused || inputs.MouseOver)
        return 1;
    return 0;
}

int ButtonCaptionMeasureWidth(int width, bool caption_empty) {
    if (caption_empty)
        return 0;
    return ClampToInt32(std::max<Int>(Int(width) - 2, 0));
}

TRect ButtonCaptionRect(int width, int height, int caption_width, int caption_height, int state) {
    // Example: width 75, height 25 and a caption 41 x 13 give dx = 17 and dy = 6. The rectangle is
    // (16, 6, 60, 19), or (17, 7, 61, 20) when pressed, which is 3 pixels wider than the caption.
    const Int dx = (Int(width) - caption_width) / 2;
    const Int dy = (Int(height) - caption_height) / 2;
    Int left = dx - 1, top = dy, right = Int(width) - dx + 2, bottom = Int(height) - dy;
    if (state == 2) {
        ++left;
        ++top;
        ++right;
        ++bottom;
    }
    return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

int BitBtnCaptionMeasureWidth(const TBitBtnMeasures& button) {
    if (!button.ShowCaption || button.CaptionEmpty)
        return 0;
    return MaxCaptionWidth(AsSpeedButton(button));
}

TRect BitBtnGlyphRect(const TBitBtnMeasures& button) {
    return GlyphRect(AsSpeedButton(button));
}

TRect BitBtnCaptionRect(const TBitBtnMeasures& button) {
    return CaptionRect(AsSpeedButton(button));
}

bool ButtonShowsFocus(const TButtonFocusInputs& inputs) {
    return inputs.Enabled && inputs.Focused && !inputs.CaptionEmpty && inputs.ShowCaption &&
           inputs.SectionShowFocus && inputs.ShowFocus;
}

TRect ButtonFocusRect(const TRect& caption, int focus_margin) {
    const Int m = focus_margin;
    // A negative focus_margin shrinks the rectangle instead. The 64-bit sums are clamped, so
    // extreme caption coordinates do not wrap.
    return {ClampToInt32(caption.Left - m), ClampToInt32(caption.Top - m), ClampToInt32(caption.Right + m),
            ClampToInt32(caption.Bottom + m)};
}

} // namespace kalvo
