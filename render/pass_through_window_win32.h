// Windows that only show a picture over others: the mouse passes through them to what lies
// below (HTTRANSPARENT), they never take activation, and they neither erase nor paint a frame
// (their picture is put on them by whoever made them). Glows and the window cross-fade's
// output window are such windows.
#pragma once

#include <windows.h>

namespace kalvo {

// Registers the window class (once per name) and makes the window; null when it cannot.
HWND CreatePassThroughWindow(const wchar_t* class_name, const wchar_t* text, DWORD ex_style,
                             DWORD style, const RECT& bounds, HWND parent_or_owner,
                             COLORREF background = CLR_INVALID);

} // namespace kalvo
