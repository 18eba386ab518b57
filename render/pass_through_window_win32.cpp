/*
 * Creates windows whose procedure hides them from the mouse and from activation, and skips erasing
 * and frame painting. CreatePassThroughWindow registers a class with that procedure the first time
 * it sees a name, then creates a window of that class.
 */
#include "render/pass_through_window_win32.h"

#include <set>
#include <string>

namespace kalvo {

namespace {

LRESULT CALLBACK PassThroughWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    // HTTRANSPARENT sends the hit test on to the window beneath.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // A nonzero result tells Windows the background is erased, so nothing is painted under the
        // window's picture.
        return 1;
    case WM_NCPAINT:
        return 0;
    default:
        return DefWindowProcW(window, msg, wparam, lparam);
    }
}

} // namespace

HWND CreatePassThroughWindow(const wchar_t* class_name, const wchar_t* text, DWORD ex_style,
                             DWORD style, const RECT& bounds, HWND parent_or_owner,
                             COLORREF background) {
    // Names already registered in this process. A later call with the same name reuses the class,
    // including the background brush chosen the first time.
    static std::set<std::wstring> registered;
    if (!registered.count(class_name)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &PassThroughWndProc;
        // The class and the windows both use the executable's module, and the two must match for
        // CreateWindowExW to find the class.
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        if (background != CLR_INVALID)
            wc.hbrBackground = CreateSolidBrush(background);
        wc.lpszClassName = class_name;
        if (!RegisterClassExW(&wc))
            return nullptr;
        registered.insert(class_name);
    }
    return CreateWindowExW(ex_style, class_name, text, style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top,
                           parent_or_owner, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace kalvo
