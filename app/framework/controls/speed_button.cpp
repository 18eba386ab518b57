/*
 * Draws and drives a windowless button. The parent routes mouse messages to WndProc, which updates
 * tracking_, pressed_ and the shown state_ and repaints. Paint turns State() into a face, an edge
 * and a glyph drawn by DrawButtonFace. A button that goes down in a group sends CM_BUTTONPRESSED
 * to its siblings, and each Down one of the same group raises itself.
 */
#include "app/framework/controls/speed_button.h"

#include "app/framework/class_info.h"
#include "app/framework/controls/control_properties.h"
#include "app/framework/win_control.h"
#include "imaging/bmp_codec.h"
#include "imaging/png_graphic.h"

#include <algorithm>
#include <vector>
#include <windowsx.h>

namespace kalvo {

namespace {

// The names a definition writes for the Layout property, each mapped to its TButtonLayout value.
const TEnumInfo LayoutNames{{{"blGlyphLeft", blGlyphLeft},
                             {"blGlyphRight", blGlyphRight},
                             {"blGlyphTop", blGlyphTop},
                             {"blGlyphBottom", blGlyphBottom}}};

// The face of a button held down: a fine checker of the face and highlight colours.
void FillHeldDownFace(HDC dc, const RECT& rect) {
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    // A monochrome pattern takes the text colour for 0 bits and the background for 1 bits.
    const COLORREF old_text = SetTextColor(dc, ColorToRGB(clBtnFace));
    const COLORREF old_back = SetBkColor(dc, ColorToRGB(clBtnHighlight));
    FillRect(dc, &rect, brush);
    SetBkColor(dc, old_back);
    SetTextColor(dc, old_text);
    DeleteObject(brush);
    DeleteObject(pattern);
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    width_ = 23;
    height_ = 22;
}

void TSpeedButton::SetGlyph(TBitmap glyph) {
    glyph_ = std::move(glyph);
    Invalidate();
}

// IsPNG picks the reader from the data's first bytes. If a reader throws, SetGlyph is never
// reached, so the old glyph stays and the exception goes to the caller.
void TSpeedButton::LoadGlyph(std::span<const std::uint8_t> file) {
    if (IsPNG(file)) {
        TPNGGraphic picture;
        picture.LoadFromBytes(file);
        SetGlyph(std::move(picture));
    } else {
        SetGlyph(ReadBMP(file));
    }
}

// Counts outside 1 to 4 move to the nearest end: 0 gives 1, 7 gives 4.
void TSpeedButton::SetNumGlyphs(int count) {
    num_glyphs_ = std::clamp(count, 1, 4);
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing) {
    spacing_ = spacing;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin) {
    margin_ = margin;
    Invalidate();
}

void TSpeedButton::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Invalidate();
}

// An unchanged index does nothing. A new one, while this button is Down, raises the Down buttons
// of the group it joins.
void TSpeedButton::SetGroupIndex(int index) {
    if (index == group_index_)
        return;
    group_index_ = index;
    UpdateExclusive();
}

// A button raised while the mouse still holds it shows bsDown, otherwise bsUp. UpdateExclusive
// acts only when down, so raising a button tells no sibling.
void TSpeedButton::SetDown(bool down) {
    if (down == down_)
        return;
    down_ = down;
    state_ = down_ ? bsExclusive : pressed_ ? bsDown : bsUp;
    Invalidate();
    UpdateExclusive();
}

// There is nothing to tell when the button is up, outside a group or without a parent.
void TSpeedButton::UpdateExclusive() {
    if (!down_ || group_index_ <= 0 || !parent_)
        return;
    // A copy: a control may leave the parent (or be freed) while it hears of the press.
    const std::vector<TControl*> siblings = parent_->Controls();
    for (TControl* sibling : siblings) {
        // parent_ is read again on each pass; once it is null, the remaining siblings are skipped.
        if (sibling == this || !parent_)
            continue;
        // Each sibling is looked up in the parent's current list, so one removed by an earlier
        // sibling's handler gets no message.
        const auto& current = parent_->Controls();
        if (std::find(current.begin(), current.end(), sibling) != current.end())
            sibling->Perform(CM_BUTTONPRESSED, WPARAM(group_index_), LPARAM(this));
    }
}

// A disabled button shows bsDisabled whatever state_ holds, and state_ shows again once it is
// enabled.
TButtonState TSpeedButton::State() const {
    return enabled_ ? state_ : bsDisabled;
}

void TSpeedButton::SetButtonState(TButtonState state) {
    // The caller takes over from the mouse.
    tracking_ = false;
    // With tracking_ cleared, mouse moves stop recomputing state_ until the next press. An
    // unchanged state skips the repaint.
    pressed_ = false;
    if (state == state_)
        return;
    state_ = state;
    Repaint();
}

void TSpeedButton::WndProc(TMessage& message) {
    // Shows a state at once: the mouse expects to see its press.
    const auto show = [this](TButtonState state) {
        if (state == state_)
            return;
        state_ = state;
        Repaint();
    };
    switch (message.Msg) {
    // When the parent's window class asks for double clicks, a quick second press arrives as
    // WM_LBUTTONDBLCLK and counts as a press too. A disabled button ignores both.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (enabled_) {
            tracking_ = true;
            pressed_ = true;
            show(down_ ? bsExclusive : bsDown);
        }
        break;
    case WM_MOUSEMOVE:
        // Only a press that began here is followed. Dragging outside the client rectangle shows
        // bsUp, and dragging back shows bsDown again; a Down button stays bsExclusive throughout.
        if (tracking_) {
            const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
            const RECT client = ClientRect();
            pressed_ = PtInRect(&client, at) != FALSE;
            show(down_ ? bsExclusive : pressed_ ? bsDown : bsUp);
        }
        break;
    case WM_LBUTTONUP: {
        // Up first: the click may open a window or a modal loop.
        const bool was_tracking = tracking_;
        tracking_ = false;
        pressed_ = false;
        // A release that follows no press on this button is no click.
        if (!was_tracking) {
            TControl::WndProc(message);
            return;
        }
        const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        const RECT client = ClientRect();
        // Down changes only on a release inside the button and only in a group. An up button goes
        // down, and a Down one goes up only with AllowAllUp.
        if (group_index_ > 0 && PtInRect(&client, at)) {
            if (!down_)
                SetDown(true);
            else if (allow_all_up_)
                SetDown(false);
        }
        // Whatever happened, the button settles on bsExclusive or bsUp and repaints before the
        // base class sees the release.
        state_ = RestingState();
        Repaint();
        break;
    }
    case WM_CAPTURECHANGED:
        // The press was taken away (a message box, a menu): no longer held by the mouse.
        if (tracking_) {
            tracking_ = false;
            pressed_ = false;
            show(RestingState());
        }
        break;
    case CM_BUTTONPRESSED:
        // Only a message from another button of the same group raises this one. It raises itself
        // without telling anyone, so no chain of messages follows.
        if (group_index_ > 0 && message.WParam == WPARAM(group_index_) &&
            reinterpret_cast<TControl*>(message.LParam) != this && down_) {
            down_ = false;
            state_ = pressed_ ? bsDown : bsUp;
            Invalidate();
        }
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The base class handles the message first. A flat button then repaints, because its frame
        // depends on whether the mouse is over it.
        TGraphicControl::WndProc(message);
        if (flat_)
            Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        // A press in progress is dropped when Enabled changes, so enabling the button again does
        // not bring back a held look.
        tracking_ = false;
        pressed_ = false;
        state_ = RestingState();
        break;
    case CM_FONTCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint(HDC dc) {
    const TButtonState state = State();
    const bool shown_down = state == bsDown || state == bsExclusive;
    const RECT client = ClientRect();
    RECT rect = client;
    // Only a button that is both flat and transparent skips the fill.
    if (!flat_ || !transparent_) {
        HBRUSH face = CreateSolidBrush(ColorToRGB(color_));
        FillRect(dc, &rect, face);
        DeleteObject(face);
    }
    // Held down in its group, the face is checkered, except under the mouse on a flat one.
    if (state == bsExclusive && !(flat_ && mouse_in_control_)) {
        RECT inside = client;
        // The checker sits inside the edge: one pixel in for a flat button's single-line edge, two
        // for the raised two-line one.
        InflateRect(&inside, flat_ ? -1 : -2, flat_ ? -1 : -2);
        FillHeldDownFace(dc, inside);
    }
    // The edge is sunken when shown down and raised for a non-flat button. A flat one gets a thin
    // raised frame only while the mouse is over it and it is enabled.
    if (shown_down) {
        DrawEdge(dc, &rect, flat_ ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    } else if (!flat_) {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    } else if (mouse_in_control_ && enabled_) {
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    }
    InflateRect(&rect, -2, -2);
    // For example, a disabled button that is Down is still drawn with gsDisabled, since State()
    // returns bsDisabled first.
    const TGlyphState glyph_state = state == bsDisabled    ? gsDisabled
                                    : state == bsExclusive ? gsDown
                                    : state == bsDown      ? gsPressed
                                                           : gsUp;
    // When shown down, the glyph and caption move one pixel right and down.
    DrawButtonFace(dc, rect, {&glyph_, num_glyphs_}, glyph_state, text_, font_.Handle(),
                   font_.Color(), spacing_, shown_down ? POINT{1, 1} : POINT{0, 0}, layout_,
                   margin_);
}

// Built on the first call and kept in a function-local static. Creatable lets a definition make
// the button. Glyph is given only a loader, so a definition writes it as binary data and there is
// no getter.
const TClassInfo& TSpeedButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TSpeedButton>("TSpeedButton", &TGraphicControl::StaticClassInfo())
            .Creatable()
            .Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
            .Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
            .Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown)
            .Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat)
            .Property(BinaryProperty<TSpeedButton>("Glyph", &TSpeedButton::LoadGlyph))
            .Enum("Layout", LayoutNames, &TSpeedButton::Layout, &TSpeedButton::SetLayout)
            .Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin)
            .Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
            .Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing)
            .Boolean("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent)
            .Build();
    return info;
}

} // namespace kalvo
