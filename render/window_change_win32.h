// The cross-fade of a whole window: a snapshot of the window's old look is taken before it
// changes (PrepareWindowChange), then a rendering of its new look is mixed in over it, frame
// by frame, in an output window that covers the window while it changes (AnimateWindowChange).
// It is meant for a form whose skin changes while it is shown, once the form frame holds the
// form back for the change.
#pragma once

#include "imaging/bitmap.h"

#include <functional>
#include <windows.h>

namespace kalvo {

// The window class and text of the window that covers a form during its cross-fade.
inline constexpr wchar_t OutputWindowClass[] = L"TOutputWindow";
inline constexpr wchar_t OutputWindowText[] = L"acOutputWindow";

// Takes the snapshot of what the window shows now, and puts the output window over it, unless
// they exist already.
void PrepareWindowChange(HWND form);

// Renders the window with its children as it looks now and cross-fades the snapshot into it
// over `time_ms` (time div 8 frames 8 ms apart; below 8 ms the new look at once), then lets
// the window draw itself again and takes the output window away. `on_frame` sees every mixed
// frame. Returns the number of mixed frames shown.
int AnimateWindowChange(HWND form, int time_ms,
                        const std::function<void(const TBitmap& frame)>& on_frame = {});

// Paints a window and its visible child windows, each at its place, into a DC whose origin is
// the window's top-left corner (skinned controls answer WM_PRINT themselves).
void RenderWindow(HWND window, HDC dc);

} // namespace kalvo
