// The system's visual styles for one window: switched off while a skin paints it, and given
// back. The style functions are looked up once, at the first use; without them (a system
// without visual styles) nothing happens.
#pragma once

#include <windows.h>

namespace kalvo {

// Visual styles are in use on this desktop.
bool VisualStylesActive();
// The window paints in the classic look (its parts are then ours to paint).
void SwitchOffVisualStyles(HWND window);
// The window takes the desktop's visual style again.
void ResetWindowTheme(HWND window);

} // namespace kalvo
