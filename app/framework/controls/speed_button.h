// TSpeedButton: a button without a window of its own, painted by its parent, with a caption
// and an optional glyph. It looks pressed while the left button is held down on it (and the
// mouse is over it) and clicks when the button is released over it. A flat speed button shows
// no frame until the mouse comes over it, and a flat transparent one lets its parent show
// through.
//
// Buttons of one parent with the same GroupIndex (above 0) are a group: a click makes one
// Down and raises the others; with AllowAllUp a click on the Down one raises it too. A button
// that goes down tells the other controls of its parent with CM_BUTTONPRESSED.
#pragma once

#include "app/framework/control.h"
#include "app/framework/controls/control_paint.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <span>

namespace kalvo {

// The state a speed button is shown in.
enum TButtonState : std::uint8_t {
    bsUp,
    bsDisabled,
    bsDown,      // held down by the mouse
    bsExclusive, // Down: held down as a member of its group (or set down by the program)
};

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // As TBitBtn's: up to four images side by side (up, disabled, pressed, down); the
    // transparent colour is the bitmap's own or that of its bottom-left pixel. A 32-bit glyph
    // with alpha is mixed with what lies under it instead.
    const TBitmap& Glyph() const { return glyph_; }
    void SetGlyph(TBitmap glyph);
    // A BMP or PNG file, told apart by its first bytes (a PNG with alpha gives a 32-bit glyph
    // with alpha); throws EInvalidGraphic for data it cannot read, and the glyph stays.
    void LoadGlyph(std::span<const std::uint8_t> file);
    int NumGlyphs() const { return num_glyphs_; }
    void SetNumGlyphs(int count);
    // Pixels between the glyph and the caption.
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    // Where the glyph sits beside the caption, and how far from its edge: -1 centres glyph
    // and caption together.
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    // A flat transparent button leaves its face unfilled, so that its parent shows through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // 0: no group. Joining a group while Down raises the group's other buttons.
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index);
    // Held down. Setting it raises the other buttons of the group; the program may raise any
    // button, a click raises a Down one only with AllowAllUp. Without a group only the
    // program changes it.
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allow_all_up_; }
    void SetAllowAllUp(bool allow) { allow_all_up_ = allow; }

    // The state it is shown in: bsDisabled when disabled, bsExclusive while Down, bsDown
    // while the mouse holds it (or a subclass says so), else bsUp.
    TButtonState State() const;
    // Whether it is shown pressed by the mouse now (the left button held down on it).
    bool Pressed() const { return pressed_; }

protected:
    void WndProc(TMessage& message) override;
    void Paint(HDC dc) override;
    // Shows the button in another state until the mouse or Down changes it again: a
    // drop-down button keeps bsDown while its menu is open and bsUp after.
    void SetButtonState(TButtonState state);

private:
    // The state Down and the mouse leave it in.
    TButtonState RestingState() const { return down_ ? bsExclusive : bsUp; }
    // Tells the other controls of the parent that this one went down in its group.
    void UpdateExclusive();

    TBitmap glyph_;
    int num_glyphs_ = 1;
    int spacing_ = 4;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    bool flat_ = false;
    bool transparent_ = true;
    int group_index_ = 0;
    bool down_ = false;
    bool allow_all_up_ = false;
    bool tracking_ = false; // the left button went down on it and is still down
    bool pressed_ = false;  // ... and the mouse is over it
    TButtonState state_ = bsUp;
};

} // namespace kalvo
