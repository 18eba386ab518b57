/*
 * Wraps a native window around a control. Handle makes the window on first need, parent first, and
 * Attach subclasses it with StdWndProc, which finds the object through a window property and
 * dispatches each message. WndProc hands notifications from child windows back to those children
 * as CN_ messages, paints windows of the framework's own class along with their windowless
 * children, and routes mouse input to those children with its own capture and enter/leave
 * tracking. SetBounds, AnchorChildren and Realign lay the children out.
 */
#include "app/framework/win_control.h"

#include "app/framework/application.h"

#include <algorithm>
#include <stdexcept>
#include <windowsx.h>

namespace kalvo {

namespace {

// The class used for windows that name no class of their own, and the property under which each
// window keeps a pointer to its TWinControl.
constexpr wchar_t OwnClassName[] = L"KalvoWindow";
constexpr wchar_t ObjectProperty[] = L"KalvoControl";

void RegisterOwnClass() {
    // Registers once per process, and a class already registered under this name is accepted too.
    // CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW; // replaced per window in Attach
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = OwnClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the framework's window class");
    registered = true;
}

// Wheel messages carry screen coordinates in lParam, while RouteMouse reads lParam as client
// coordinates.
bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL &&
           msg != WM_MOUSEHWHEEL;
}

} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // csDestroying is set first so that RemoveControl leaves the children's windows alone and
    // DestroyHandle does not save the text. DestroyWindow on this window then takes the child
    // windows with it.
    SetState(csDestroying, true);
    // Children that belong to other owners lose their parent, not their life.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    DestroyHandle();
    // The cached brush is deleted only after the window that may have been painting with it.
    if (brush_)
        DeleteObject(brush_);
}

TWinControl* TWinControl::FromHandle(HWND window) {
    // A window with no such property, one not attached here, gives nullptr.
    return window ? static_cast<TWinControl*>(GetPropW(window, ObjectProperty)) : nullptr;
}

void TWinControl::CreateParams(TCreateParams& params) {
    // ClassName is left empty, which Handle reads as the framework's own class. The id counter is
    // shared by all controls and grows on every call, so a recreated window gets a new id: the
    // first call gives 1000, the next 1001.
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (visible_)
        params.Style |= WS_VISIBLE;
    if (!enabled_)
        params.Style |= WS_DISABLED;
    if (TabStop)
        params.Style |= WS_TABSTOP;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    static int next_id = 1000;
    params.ControlId = next_id++;
}

HWND TWinControl::Handle() {
    if (handle_)
        return handle_;
    TCreateParams params;
    CreateParams(params);
    // A child window cannot exist without its parent's, so the parent's is made first. A control
    // with no parent throws std::logic_error.
    if (params.Style & WS_CHILD) {
        if (!parent_)
            throw std::logic_error(std::string("control ") + Name() + " has no parent window");
        params.WndParent = parent_->Handle();
        // Making the parent's window makes its children's, this one's among them.
        if (handle_)
            return handle_;
    }
    // own_class_ later decides whether WndProc erases and paints this window itself.
    own_class_ = params.ClassName.empty();
    if (own_class_) {
        RegisterOwnClass();
        params.ClassName = OwnClassName;
    }
    // For a child window, the menu argument carries the control id; a top-level window gets none.
    HWND window = CreateWindowExW(
        params.ExStyle, params.ClassName.c_str(), text_.c_str(), params.Style, params.X, params.Y,
        params.Width, params.Height, params.WndParent,
        (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(params.ControlId)) : nullptr,
        GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw std::runtime_error(std::string("cannot create the window of ") + Name());
    Attach(window);
    CreateWnd();
    return handle_;
}

// The property is set before subclassing, so every message StdWndProc receives finds the object.
// Messages sent during CreateWindowExW reached only the class's procedure. The old procedure is
// kept for DefaultHandler and for restoring at WM_NCDESTROY.
void TWinControl::Attach(HWND window) {
    handle_ = window;
    SetPropW(window, ObjectProperty, this);
    default_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StdWndProc)));
}

void TWinControl::CreateWnd() {
    SendMessageW(handle_, WM_SETFONT, WPARAM(font_.Handle()), FALSE);
    // The window may have changed the size it was asked for (a combo box does).
    RECT bounds;
    GetWindowRect(handle_, &bounds);
    // The rectangle is mapped as two points into the parent's client coordinates, and only a child
    // window's bounds are read back.
    MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&bounds), 2);
    if (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) {
        left_ = bounds.left;
        top_ = bounds.top;
        width_ = bounds.right - bounds.left;
        height_ = bounds.bottom - bounds.top;
    }
    // Once this window exists, the windowed children's windows are made, put in tab order and laid
    // out.
    for (TControl* control : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(control))
            child->HandleNeeded();
    ArrangeTabOrder();
    Realign();
}

void TWinControl::DestroyHandle() {
    if (!handle_)
        return;
    // Children's windows go first, so each saves its text while its window still exists.
    for (TControl* control : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(control))
            child->DestroyHandle();
    // What the user typed stays with the object, for a window made again later.
    if (!HasState(csDestroying))
        text_ = Text();
    HWND window = handle_;
    DestroyWindow(window);
    handle_ = nullptr;
}

void TWinControl::RecreateWnd() {
    if (!handle_)
        return;
    // GW_HWNDPREV is the sibling just above this window in z-order; if there is none, the window
    // was on top and goes back on top. Focus is read before destroying, because a destroyed window
    // loses it.
    HWND before = GetWindow(handle_, GW_HWNDPREV);
    const bool focused = GetFocus() == handle_;
    DestroyHandle();
    HWND window = Handle();
    // The new window takes the old one's place among its siblings.
    SetWindowPos(window, before ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (focused)
        ::SetFocus(window);
}

namespace {

// A process-wide hook over every framework window. A true result swallows the message and answers
// 0.
TWinControl::TMessageFilter MessageFilter = nullptr;

} // namespace

void TWinControl::SetMessageFilter(TMessageFilter filter) {
    MessageFilter = filter;
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    TWinControl* control = FromHandle(window);
    if (!control)
        return DefWindowProcW(window, msg, wparam, lparam);
    if (MessageFilter && MessageFilter(window, msg, wparam, lparam))
        return 0;
    WNDPROC default_proc = control->default_proc_;
    if (msg == WM_NCDESTROY) {
        // The window is going: give the class its last message and forget the window.
        RemovePropW(window, ObjectProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(default_proc));
        control->handle_ = nullptr;
        return CallWindowProcW(default_proc, window, msg, wparam, lparam);
    }
    TMessage message{msg, wparam, lparam, 0};
    // No exception may cross the system's frames: it ends the handler and is shown.
    try {
        control->Dispatch(message);
    } catch (...) {
        HandleFrameworkException(std::current_exception());
    }
    // The answer is the Result left in the message, which is 0 unless a handler set it, even after
    // a caught exception.
    return message.Result;
}

void TWinControl::DefaultHandler(TMessage& message) {
    // The framework's own notifications mean nothing to a window class.
    if (message.Msg >= CM_BASE && message.Msg <= CM_LAST)
        return;
    // Without a window or saved procedure, the message keeps the Result it already had.
    if (handle_ && default_proc_)
        message.Result =
            CallWindowProcW(default_proc_, handle_, message.Msg, message.WParam, message.LParam);
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_COMMAND:
        // A command from a child window of ours is handed back to that child. Menu and accelerator
        // commands carry no window in lParam and go on to the class.
        if (TWinControl* child = FromHandle(HWND(message.LParam)); child && child != this) {
            message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
            return;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        if (TWinControl* child = header ? FromHandle(header->hwndFrom) : nullptr;
            child && child != this) {
            message.Result = child->Perform(CN_NOTIFY, message.WParam, message.LParam);
            return;
        }
        break;
    }
    case WM_DRAWITEM: {
        // Owner-drawn child windows paint themselves; menus are not windows of ours.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
        if (TWinControl* child =
                item && item->CtlType != ODT_MENU ? FromHandle(item->hwndItem) : nullptr;
            child && child != this) {
            message.Result = child->Perform(CN_DRAWITEM, message.WParam, message.LParam);
            return;
        }
        break;
    }
    // A child that answers CN_CTLCOLOR with a brush chooses its own colours. An answer of 0 leaves
    // the message to this window's class.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (TWinControl* child = FromHandle(HWND(message.LParam)); child && child != this) {
            message.Result = child->Perform(CN_CTLCOLOR, message.WParam, message.LParam);
            if (message.Result)
                return;
        }
        break;
    case CN_CTLCOLOR: {
        // The colours a system control is painted with: our font colour and Color.
        HDC dc = HDC(message.WParam);
        SetTextColor(dc, ColorToRGB(font_.Color()));
        SetBkColor(dc, ColorToRGB(color_));
        // The brush is made once and reused until CM_COLORCHANGED deletes it, because the system
        // uses the returned brush after this returns.
        if (!brush_)
            brush_ = CreateSolidBrush(ColorToRGB(color_));
        message.Result = LRESULT(brush_);
        return;
    }
    case WM_ERASEBKGND:
        // Windows of the framework's class are erased with Color, and a Result of 1 tells the
        // system the background is done.
        if (own_class_) {
            RECT client;
            GetClientRect(handle_, &client);
            HBRUSH brush = CreateSolidBrush(ColorToRGB(color_));
            FillRect(HDC(message.WParam), &client, brush);
            DeleteObject(brush);
            message.Result = 1;
            return;
        }
        break;
    case WM_PAINT:
        if (own_class_) {
            PAINTSTRUCT ps;
            // A DC passed in wParam is used as it is. Otherwise the paint cycle is opened here and
            // closed on every path, including an exception, before the exception goes on to
            // StdWndProc.
            HDC dc = message.WParam ? HDC(message.WParam) : BeginPaint(handle_, &ps);
            try {
                PaintWindow(dc);
                PaintControls(dc);
            } catch (...) {
                if (!message.WParam)
                    EndPaint(handle_, &ps);
                throw;
            }
            if (!message.WParam)
                EndPaint(handle_, &ps);
            return;
        }
        break;
    case WM_SIZE:
        // A child's size already came through SetBounds, so only a top-level window reads its size
        // back here. Realign runs in both cases.
        if (!(GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD)) {
            // A top-level window changes size by the user's hand too.
            RECT bounds;
            GetWindowRect(handle_, &bounds);
            const int old_width = width_;
            const int old_height = height_;
            width_ = bounds.right - bounds.left;
            height_ = bounds.bottom - bounds.top;
            if (width_ != old_width || height_ != old_height)
                AnchorChildren(old_width, old_height);
        }
        Realign();
        break;
    case WM_CAPTURECHANGED:
        // Capture taken away (a message box, say): the windowless control that had the
        // button down hears of it and stops waiting for the release.
        if (capture_control_ && HWND(message.LParam) != handle_) {
            TControl* lost = capture_control_;
            capture_control_ = nullptr;
            lost->Perform(WM_CAPTURECHANGED, message.WParam, message.LParam);
        }
        break;
    case WM_MOUSELEAVE:
        // A TME_LEAVE request ends with this message, so the flag clears and the next move asks
        // again. The windowless child under the mouse hears first, then this control.
        tracking_mouse_ = false;
        if (mouse_control_) {
            mouse_control_->Perform(CM_MOUSELEAVE);
            mouse_control_ = nullptr;
        }
        Perform(CM_MOUSELEAVE);
        break;
    case CM_ENABLEDCHANGED:
        // Each change is pushed into the window if there is one; otherwise CreateParams and Handle
        // pick it up when the window is made.
        if (handle_)
            EnableWindow(handle_, enabled_);
        break;
    case CM_VISIBLECHANGED:
        if (handle_)
            ShowWindow(handle_, visible_ ? SW_SHOWNA : SW_HIDE);
        break;
    case CM_TEXTCHANGED:
        if (handle_)
            SetWindowTextW(handle_, text_.c_str());
        break;
    case CM_FONTCHANGED:
        if (handle_)
            SendMessageW(handle_, WM_SETFONT, WPARAM(font_.Handle()), TRUE);
        // Font and colour changes go to every child, for those that follow their parent.
        for (TControl* control : controls_)
            control->Perform(CM_PARENTFONTCHANGED);
        break;
    case CM_COLORCHANGED:
        // The cached brush holds the old colour; deleting it makes CN_CTLCOLOR create a new one.
        if (brush_) {
            DeleteObject(brush_);
            brush_ = nullptr;
        }
        for (TControl* control : controls_)
            control->Perform(CM_PARENTCOLORCHANGED);
        break;
    default:
        break;
    }
    if (IsMouseMessage(message.Msg)) {
        // The first move after the mouse leaves asks for WM_MOUSELEAVE again and tells this
        // control the mouse entered.
        if (message.Msg == WM_MOUSEMOVE && !tracking_mouse_ && handle_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
            tracking_mouse_ = TrackMouseEvent(&track) != FALSE;
            Perform(CM_MOUSEENTER);
        }
        RouteMouse(message);
        // A nonzero Result means a windowless child took the message, so neither TControl nor the
        // window class handles it.
        if (message.Result)
            return;
    }
    TControl::WndProc(message);
}

// Mouse messages over a windowless child go to it, in its own coordinates; after a button
// goes down on one, it gets every mouse message until the button is released.
void TWinControl::RouteMouse(TMessage& message) {
    const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    // The control holding the capture takes precedence over the one under the point.
    TControl* target = capture_control_ ? capture_control_ : GraphicControlAt(at);
    // Enter and leave are sent only on moves without capture, so a control pressed and dragged off
    // stays the mouse control until the release.
    if (message.Msg == WM_MOUSEMOVE && target != mouse_control_ && !capture_control_) {
        if (mouse_control_)
            mouse_control_->Perform(CM_MOUSELEAVE);
        mouse_control_ = target;
        if (target)
            target->Perform(CM_MOUSEENTER);
    }
    if (!target)
        return;
    const bool down = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN ||
                      message.Msg == WM_MBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
    const bool up =
        message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP || message.Msg == WM_MBUTTONUP;
    // Each press captures the mouse for this window, so the release comes back here even from
    // outside it.
    if (down) {
        capture_control_ = target;
        SetCapture(handle_);
    }
    // For example, a point at (50, 30) over a control at Left 40, Top 20 reaches it as (10, 10).
    const LPARAM local = MAKELPARAM(at.x - target->Left(), at.y - target->Top());
    // Released before the control hears of the button-up: its handler may free this window.
    if (up && capture_control_) {
        // capture_control_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that this
        // sends finds no control to tell.
        capture_control_ = nullptr;
        ReleaseCapture();
    }
    message.Result = 1; // handled; the window's own procedure does not see it
    target->Perform(message.Msg, message.WParam, local);
}

TControl* TWinControl::GraphicControlAt(POINT point) const {
    // Walks from the end of the list, which holds the control painted last and so on top. Windowed
    // children get their own messages and are passed over, as are invisible and disabled controls.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        if (dynamic_cast<TWinControl*>(control) || !control->Visible() || !control->Enabled())
            continue;
        const RECT bounds = control->BoundsRect();
        if (PtInRect(&bounds, point))
            return control;
    }
    return nullptr;
}

void TWinControl::PaintControls(HDC dc) {
    // Painted in list order, so each later control paints over the earlier ones.
    for (TControl* control : controls_)
        if (auto* graphic = dynamic_cast<TGraphicControl*>(control); graphic && graphic->Visible())
            graphic->PaintTo(dc);
}

void TWinControl::InsertControl(TControl* control) {
    // A new control goes on top. Its window is made now only if this control already has one.
    controls_.push_back(control);
    if (handle_)
        if (auto* child = dynamic_cast<TWinControl*>(control))
            child->HandleNeeded();
    control->Invalidate();
}

void TWinControl::MoveControlToFront(TControl* control) {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end())
        return;
    // Rotating moves the control to the end, which is on top: [A, B, C] with A moved gives [B, C,
    // A].
    std::rotate(found, found + 1, controls_.end());
    auto* child = dynamic_cast<TWinControl*>(control);
    if (child && child->handle_)
        SetWindowPos(child->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
    // The control may be half destroyed: repaint its place here rather than through it.
    if (handle_) {
        const RECT bounds = control->BoundsRect();
        InvalidateRect(handle_, &bounds, TRUE);
    }
    // This control and each ancestor hear of the removal before the pointers to the control are
    // dropped.
    for (TWinControl* ancestor = this; ancestor; ancestor = ancestor->Parent())
        ancestor->ControlRemoved(control);
    if (mouse_control_ == control)
        mouse_control_ = nullptr;
    if (capture_control_ == control)
        capture_control_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    // A windowed child loses its window here, unless this control is being destroyed.
    if (auto* child = dynamic_cast<TWinControl*>(control); child && !HasState(csDestroying))
        child->DestroyHandle();
}

void TWinControl::SetTabOrder(int order) {
    tab_order_ = order;
    if (parent_)
        parent_->ArrangeTabOrder();
}

// Tab navigation between child windows follows their z-order, so the windows are chained by
// tab_order_. Orders 2, 0, 1 for A, B, C place B first, then C, then A; equal orders keep the
// list's order.
void TWinControl::ArrangeTabOrder() {
    if (!handle_)
        return;
    std::vector<TWinControl*> windows;
    for (TControl* control : controls_)
        if (auto* child = dynamic_cast<TWinControl*>(control); child && child->handle_)
            windows.push_back(child);
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const TWinControl* a, const TWinControl* b) { return a->tab_order_ < b->tab_order_; });
    HWND after = HWND_TOP;
    for (TWinControl* child : windows) {
        SetWindowPos(child->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child->handle_;
    }
}

bool TWinControl::Focused() const {
    return handle_ && GetFocus() == handle_;
}

void TWinControl::SetFocus() {
    ::SetFocus(Handle());
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    const int old_width = width_;
    const int old_height = height_;
    // The window takes left_, top_, width_ and height_ as TControl::SetBounds leaves them.
    // Children are anchored only when the size changed.
    TControl::SetBounds(left, top, width, height);
    if (handle_)
        SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    if (width_ != old_width || height_ != old_height)
        AnchorChildren(old_width, old_height);
}

// Children anchored right or bottom keep their distance to that edge when this control
// changes size; anchored on both sides, they stretch.
void TWinControl::AnchorChildren(int old_width, int old_height) {
    // For example, a width growing from 200 to 260 gives dx 60. A child anchored right only moves
    // from left 150 to 210; one anchored left and right widens from 100 to 160. Aligned children
    // are left to Realign.
    const int dx = width_ - old_width;
    const int dy = height_ - old_height;
    for (TControl* control : controls_) {
        if (control->Align() != alNone)
            continue;
        const TAnchors anchors = control->Anchors();
        int left = control->Left(), top = control->Top();
        int width = control->Width(), height = control->Height();
        if (anchors & akRight) {
            if (anchors & akLeft)
                width += dx;
            else
                left += dx;
        }
        if (anchors & akBottom) {
            if (anchors & akTop)
                height += dy;
            else
                top += dy;
        }
        control->SetBounds(left, top, width, height);
    }
}

RECT TWinControl::ClientRect() const {
    // Without a window, this is the whole bounds at (0, 0); with one, it is the system's client
    // area.
    RECT client{0, 0, width_, height_};
    if (handle_)
        GetClientRect(handle_, &client);
    return client;
}

void TWinControl::Realign() {
    RECT free = ClientRect();
    // Each pass cuts its controls out of the free rectangle, and alClient controls take what is
    // left. For example, in a 300×200 client area with a top control 30 high and a left one 50
    // wide: top gets (0,0)-(300,30), left gets (0,30)-(50,200), and a client control gets
    // (50,30)-(300,200). Invisible controls take no space.
    for (const TAlign pass : {alTop, alBottom, alLeft, alRight, alClient})
        for (TControl* control : controls_) {
            if (control->Align() != pass || !control->Visible())
                continue;
            const int w = control->Width(), h = control->Height();
            switch (pass) {
            case alTop:
                control->SetBounds(free.left, free.top, free.right - free.left, h);
                free.top += h;
                break;
            case alBottom:
                control->SetBounds(free.left, free.bottom - h, free.right - free.left, h);
                free.bottom -= h;
                break;
            case alLeft:
                control->SetBounds(free.left, free.top, w, free.bottom - free.top);
                free.left += w;
                break;
            case alRight:
                control->SetBounds(free.right - w, free.top, w, free.bottom - free.top);
                free.right -= w;
                break;
            default:
                control->SetBounds(free.left, free.top, free.right - free.left,
                                   free.bottom - free.top);
                break;
            }
        }
}

std::wstring TWinControl::Text() const {
    if (!handle_)
        return text_;
    // The length excludes the terminator, so one more character is allocated, and the string is
    // cut to the count actually copied.
    std::wstring text(std::size_t(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(handle_, text.data(), int(text.size()))));
    return text;
}

void TWinControl::Invalidate() {
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Repaint() {
    // Unlike Invalidate, this paints at once, erasing the background and including child windows.
    if (handle_)
        RedrawWindow(handle_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

} // namespace kalvo
