/*
 * Implements the control's properties and its message chain. Setters return early when nothing
 * changes. Otherwise they invalidate, send a CM_ notice through Perform, and ask the parent to
 * realign when the control is aligned. Perform wraps a message in a TMessage, and Dispatch runs it
 * through the hooks, newest first, before WndProc and finally DefaultHandler. Font and colour
 * follow the parent while ParentFont and ParentColor hold. TGraphicControl has no window, so it
 * invalidates and paints through its parent's window and turns a press and release into a click.
 */
#include "app/framework/control.h"

#include "app/framework/win_control.h"

#include <algorithm>
#include <utility>
#include <windowsx.h>

namespace kalvo {

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // A font change not made by ParentFontChanged turns ParentFont off, so a font set by hand
    // stops following the parent.
    font_.OnChange = [this] {
        if (!applying_parent_font_)
            parent_font_ = false;
        Perform(CM_FONTCHANGED);
    };
}

TControl::~TControl() {
    // Setting csDestroying here makes Dispatch bypass the hooks while the control leaves its
    // parent.
    SetState(csDestroying, true);
    if (parent_)
        parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = nullptr;
    if (parent) {
        // Linked both ways first: inserting may make this control's window.
        parent_ = parent;
        parent->InsertControl(this);
        if (parent_font_)
            ParentFontChanged();
        if (parent_color_)
            ParentColorChanged();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Invalidating both before and after the change repaints the old area and the new one; the
    // base Invalidate does nothing.
    Invalidate();
    left_ = left;
    top_ = top;
    // A negative size is stored as zero: SetBounds(0, 0, -5, 10) gives width 0 and height 10.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Invalidate();
    if (parent_ && align_ != alNone)
        parent_->Realign();
}

bool TControl::Showing() const {
    // Walks up through every parent: a visible button on a hidden panel is not Showing.
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->visible_)
            return false;
    return true;
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    // The area is marked while the control is still visible when hiding, and after it becomes
    // visible when showing.
    if (!visible)
        Invalidate();
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible);
    if (visible)
        Invalidate();
    if (parent_ && align_ != alNone)
        parent_->Realign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED, enabled);
    Invalidate();
}

void TControl::SetText(const std::wstring& text) {
    // Compares with the virtual Text(), so a control that keeps its text elsewhere is compared by
    // what it reports.
    if (text == Text())
        return;
    text_ = text;
    TextChanged();
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

void TControl::SetParentFont(bool parent_font) {
    parent_font_ = parent_font;
    if (parent_font)
        ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parent_ || !parent_font_)
        return;
    applying_parent_font_ = true;
    font_.Assign(parent_->Font());
    applying_parent_font_ = false;
}

void TControl::SetColor(TColor color) {
    // Any explicit colour ends ParentColor, even one equal to the current colour.
    parent_color_ = false;
    if (color == color_)
        return;
    color_ = color;
    Perform(CM_COLORCHANGED);
    Invalidate();
}

void TControl::SetParentColor(bool parent_color) {
    parent_color_ = parent_color;
    if (parent_color)
        ParentColorChanged();
}

void TControl::ParentColorChanged() {
    // When the parent's colour already matches, no CM_COLORCHANGED is sent and nothing is
    // invalidated.
    if (!parent_ || !parent_color_ || parent_->Color() == color_)
        return;
    color_ = parent_->Color();
    Perform(CM_COLORCHANGED);
    Invalidate();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

LRESULT TControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam) {
    TMessage message{msg, wparam, lparam, 0};
    Dispatch(message);
    return message.Result;
}

void TControl::Dispatch(TMessage& message) {
    // While the control is destroyed, what the hooks captured may be gone already.
    if (hooks_.empty() || HasState(csDestroying)) {
        WndProc(message);
        return;
    }
    // A snapshot: hooks added or removed while a message travels do not disturb it.
    const std::vector<std::shared_ptr<THook>> chain = hooks_;
    DispatchFrom(message, chain, chain.size());
}

void TControl::DispatchFrom(TMessage& message, const std::vector<std::shared_ptr<THook>>& chain,
                            std::size_t index) {
    // The snapshot still holds hooks unhooked after it was taken; those are skipped when reached.
    while (index > 0 && chain[index - 1]->Removed)
        --index;
    if (index == 0) {
        WndProc(message);
        return;
    }
    // Each `next` passes the message one hook further down. With hooks A then B, B runs first with
    // a next leading to A, and A's next leads to WndProc.
    const TWndMethod next = [this, &chain, index](TMessage& m) {
        DispatchFrom(m, chain, index - 1);
    };
    chain[index - 1]->Function(message, next);
}

THookId TControl::HookWindowProc(TWndHook hook) {
    const THookId id = next_hook_id_++;
    hooks_.push_back(std::make_shared<THook>(THook{id, std::move(hook)}));
    return id;
}

void TControl::UnhookWindowProc(THookId id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if ((*it)->Id == id) {
            (*it)->Removed = true;
            hooks_.erase(it);
            return;
        }
}

void TControl::BringToFront() {
    if (parent_)
        parent_->MoveControlToFront(this);
}

void TControl::Invalidate() {}

void TControl::Repaint() {}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::Changed() {
    if (OnChange)
        OnChange(this);
}

void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CM_MOUSEENTER:
        mouse_in_control_ = true;
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        mouse_in_control_ = false;
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    case CM_PARENTFONTCHANGED:
        ParentFontChanged();
        break;
    case CM_PARENTCOLORCHANGED:
        ParentColorChanged();
        break;
    default:
        break;
    }
    // DefaultHandler runs after the control's own handling of every message, whichever case
    // matched.
    DefaultHandler(message);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    // The old bounds are kept so that only a real change of position sends WM_MOVE and only a real
    // change of size sends WM_SIZE.
    const RECT before = BoundsRect();
    TControl::SetBounds(left, top, width, height);
    if (left_ != before.left || top_ != before.top)
        Perform(WM_MOVE, 0, MAKELPARAM(left_, top_));
    if (width_ != before.right - before.left || height_ != before.bottom - before.top)
        Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width_, height_));
}

void TGraphicControl::Invalidate() {
    if (parent_ && parent_->HandleAllocated()) {
        // The bounds are in the parent's client coordinates, which is the area of the parent's
        // window that is marked.
        const RECT bounds = BoundsRect();
        InvalidateRect(parent_->Handle(), &bounds, TRUE);
    }
}

void TGraphicControl::Repaint() {
    Invalidate();
    // UpdateWindow paints the pending area at once rather than waiting for the next paint.
    if (parent_ && parent_->HandleAllocated())
        UpdateWindow(parent_->Handle());
}

void TGraphicControl::PaintTo(HDC dc) {
    // SaveDC and RestoreDC undo the clip and origin changes, even when Paint throws.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
    POINT origin;
    // The control then paints from (0, 0): at left 10 and top 20, its point (0, 0) lands on the
    // parent's point (10, 20).
    OffsetViewportOrgEx(dc, left_, top_, &origin);
    try {
        Perform(WM_PAINT, WPARAM(dc));
    } catch (...) {
        RestoreDC(dc, saved);
        throw;
    }
    RestoreDC(dc, saved);
}

void TGraphicControl::WndProc(TMessage& message) {
    // A WM_PAINT carrying a DC (sent by PaintTo) goes straight to Paint and skips
    // TControl::WndProc and DefaultHandler.
    if (message.Msg == WM_PAINT && message.WParam) {
        Paint(HDC(message.WParam));
        return;
    }
    // A click is a press and a release on the control.
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK)
        pressed_ = true;
    // Losing the capture cancels the press, so a later release makes no click.
    if (message.Msg == WM_CAPTURECHANGED)
        pressed_ = false;
    if (message.Msg == WM_LBUTTONUP) {
        // The press, the point and the client area are taken before the message is passed on. The
        // release handlers run before Click. With width 50 and height 20, a release at (60, 5)
        // gives no click.
        const bool was_pressed = std::exchange(pressed_, false);
        const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        const RECT client = ClientRect();
        TControl::WndProc(message);
        if (was_pressed && enabled_ && PtInRect(&client, at))
            Click();
        return;
    }
    TControl::WndProc(message);
}

} // namespace kalvo
