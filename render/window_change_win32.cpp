/*
 * Cross-fades a window from its old look to its new one. PrepareWindowChange takes a screen
 * snapshot of the window and covers it with an output window. AnimateWindowChange then renders the
 * window's new look through WM_PRINT, mixes the snapshot into that rendering frame by frame in the
 * output window, and tears everything down. The state lives in one process-wide record, so only
 * one change runs at a time; preparing for another window discards what the last one left.
 */
#include "render/window_change_win32.h"

#include "imaging/dib_section_win32.h"
#include "render/background_query_win32.h"
#include "render/fade_steps.h"
#include "render/pass_through_window_win32.h"
#include "skin/skin_change_flags.h"

#include <memory>

namespace kalvo {

namespace {

// Colour given to the output window when it is created.
constexpr COLORREF OutputWindowColor = 0x800080;
// Pause after each mixed frame.
constexpr DWORD FramePauseMs = 8;

// One cross-fade's snapshot and output window, gone when it ends.
struct TWindowChange {
    // The window being changed; the other fields belong to it.
    HWND Form = nullptr;
    // The old look, 24-bit, sized to the whole window including its frame.
    std::unique_ptr<TBitmap> Snapshot;
    HWND Output = nullptr;
};

// A plain static, not thread-local: all threads share the one change record.
TWindowChange& Change() {
    static TWindowChange change;
    return change;
}

// Outer size, frame included, matching the WM_PRINT rendering and the screen snapshot.
SIZE WindowSize(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// Draws at 0,0 of the window's DC, so the picture lines up with the output window's top-left
// corner.
void CopyToWindow(const TBitmap& picture, HWND window) {
    HDC dc = GetDC(window);
    CopyBitmapToDC(picture, {0, 0, picture.Width(), picture.Height()}, dc, 0, 0);
    ReleaseDC(window, dc);
}

} // namespace

void RenderWindow(HWND window, HDC dc) {
    if (!IsWindowVisible(window))
        return;
    // The window may change the DC's state while it prints itself; restoring that state keeps the
    // children's origin and clip computed from a clean state.
    const int saved = SaveDC(dc);
    SendMessageW(window, WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
    RestoreDC(dc, saved);
    RECT outer;
    // The children's offsets are taken against this outer rectangle, which matches the DC's
    // origin.
    GetWindowRect(window, &outer);
    // From the back of the z-order to the front.
    for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child;
         child = GetWindow(child, GW_HWNDPREV)) {
        if (!IsWindowVisible(child))
            continue;
        RECT bounds;
        GetWindowRect(child, &bounds);
        const int child_saved = SaveDC(dc);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + bounds.left - outer.left, origin.y + bounds.top - outer.top,
                         nullptr);
        // The clip is in the shifted coordinates, so each child paints only inside its own bounds.
        // For example, with the parent at 100,50 and the child at 110,80, sized 40 by 20, the
        // origin moves by 10,30 and the clip runs from 0,0 to 40,20.
        IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        RenderWindow(child, dc);
        RestoreDC(dc, child_saved);
    }
}

void PrepareWindowChange(HWND form) {
    TWindowChange& change = Change();
    if (!form || !IsWindow(form))
        return;
    if (change.Form != form) {
        // Another window's change left behind: none of it belongs to this one.
        if (change.Output)
            DestroyWindow(change.Output);
        change = TWindowChange{};
    }
    change.Form = form;
    RECT bounds;
    GetWindowRect(form, &bounds);
    const SIZE size = WindowSize(form);
    // The snapshot is kept if one exists, so a second call for the same form keeps the look from
    // before the first call. It copies the screen at the window's place, so whatever covers the
    // window there is captured too.
    if (!change.Snapshot && size.cx > 0 && size.cy > 0) {
        change.Snapshot = std::make_unique<TBitmap>(CreateDIBBitmap(size.cx, size.cy, pf24bit));
        HDC screen = GetDC(nullptr);
        CopyDCToBitmap(screen, bounds.left, bounds.top, *change.Snapshot);
        ReleaseDC(nullptr, screen);
    }
    if (change.Output)
        return;
    HWND parent = GetParent(form);
    // A child form gets a sibling child as its cover, placed in the parent's client coordinates.
    if (parent && (GetWindowLongPtrW(form, GWL_STYLE) & WS_CHILD)) {
        // Over the form among its siblings.
        RECT place = bounds;
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        change.Output = CreatePassThroughWindow(OutputWindowClass, OutputWindowText, 0,
                                                WS_CHILD | WS_CLIPSIBLINGS, place, parent,
                                                OutputWindowColor);
        HWND above = GetWindow(form, GW_HWNDPREV);
        // Inserting after the window that lies before the form puts the output window directly
        // above the form; with none before it, it goes to the top.
        SetWindowPos(change.Output, above ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return;
    }
    // The popup cover takes no activation and stays out of the taskbar; it becomes topmost only if
    // the form is, and it shares the form's owner so it stacks with it.
    DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST)
        ex_style |= WS_EX_TOPMOST;
    change.Output = CreatePassThroughWindow(OutputWindowClass, OutputWindowText, ex_style,
                                            WS_POPUP, bounds, GetWindow(form, GW_OWNER),
                                            OutputWindowColor);
    // Right above the form: behind the window that lies before it.
    HWND before = GetWindow(form, GW_HWNDPREV);
    SetWindowPos(change.Output, before ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Works on the shared change record; a cover left for another form is replaced by one for this
// form.
int AnimateWindowChange(HWND form, int time_ms,
                        const std::function<void(const TBitmap& frame)>& on_frame) {
    TWindowChange& change = Change();
    // While the mark is set, controls wait for their parents and containers keep their
    // children's pictures as they are.
    struct TMark {
        // The earlier flag value is kept so a nested change leaves the flag as it found it.
        bool Before = SkinChangeAnimating;
        TMark() { SkinChangeAnimating = true; }
        // Runs on every return path, including the early ones, so the cover and snapshot never
        // outlive the call.
        ~TMark() {
            SkinChangeAnimating = Before;
            TWindowChange& done = Change();
            if (done.Output)
                DestroyWindow(done.Output);
            done.Output = nullptr;
            done.Snapshot.reset();
            done.Form = nullptr;
        }
    } mark;
    if (!change.Output || change.Form != form)
        PrepareWindowChange(form);
    // Prepare can fail, for example on an invalid window or an empty size, and then nothing is
    // animated.
    if (!change.Output || !change.Snapshot)
        return 0;
    const SIZE size = WindowSize(form);
    if (size.cx < 1 || size.cy < 1)
        return 0;

    // The new look is rendered off-screen from the window itself, not taken from the screen, where
    // the cover hides the window.
    TBitmap rendering = CreateDIBBitmap(size.cx, size.cy, pf24bit);
    {
        // The DC lives only for this block, so the bitmap is free again before frames are mixed
        // from it.
        const TBitmapDC canvas(rendering);
        RenderWindow(form, canvas.Handle());
    }
    int shown = 0;
    if (const int frames = WindowChangeFrames(time_ms); frames > 0) {
        TBitmap frame = CreateDIBBitmap(size.cx, size.cy, pf32bit);
        // The loop runs from 0 to frames inclusive, so frames + 1 frames are shown; for example, 3
        // frames give 4 mixes and a return value of 4.
        for (int k = 0; k <= frames; ++k) {
            WindowChangeFrame(frame, *change.Snapshot, rendering, WindowChangeWeight(k, frames));
            CopyToWindow(frame, change.Output);
            if (on_frame)
                on_frame(frame);
            ++shown;
            // Batched GDI drawing is flushed before the pause so that each frame reaches the
            // screen.
            GdiFlush();
            Sleep(FramePauseMs);
        }
    }
    // The last picture is the exact rendering, whatever the weight of the last mixed frame was.
    CopyToWindow(rendering, change.Output);

    SendMessageW(form, WM_SETREDRAW, TRUE, 0);
    // The form and its children repaint right away under the cover, which shows the same picture,
    // so removing the cover does not flash.
    RedrawWindow(form, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The cover is hidden early only for a non-layered form; for a layered one it stays until the
    // mark's destructor destroys it.
    if (!(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_LAYERED))
        SetWindowPos(change.Output, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE |
                         SWP_NOSIZE);
    return shown;
}

} // namespace kalvo
