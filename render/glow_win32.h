// Glows: the soft halo a control of a section with glow pictures shows while the mouse is over
// it, drawn in a layered window of its own (per-pixel alpha) that lies over the control's form,
// takes no activation and lets the mouse through to what lies below. Every glow shown has an
// id (its place in the process's list of glows); a control keeps the id of its own in its skin
// state's GlowId. Without the system's layered-window function no glow is ever shown.
#pragma once

#include <string>
#include <windows.h>

namespace kalvo {

class TsCommonData;
class TsSkinManager;

// The window class of glow windows (for tools that list the program's windows).
inline constexpr wchar_t GlowWindowClass[] = L"TacGlowWindow";

// Whether the system offers per-pixel-alpha layered windows (looked up once).
bool GlowsAvailable();

// Shows or removes the glow of a control: removed while it is not hovered, while its left
// mouse button is held down, or when `refresh` is asked and one is shown; shown otherwise,
// around the control's visible part, when its manager allows glowing and its section has
// glow pictures. Without an owner control, `window` gives the rectangle and the form.
void ShowControlGlow(TsCommonData& data, bool refresh, HWND window = nullptr);

// Shows a halo around `screen_rect` (`visible_rect` is the visible part of it, in its own
// coordinates) from the mask `key` + "0" of `section` in the manager's skin (null: the
// default manager), over the top-level window of `window`. Returns the glow's id, or -1 when
// no glow can be shown (no layered windows, no such mask, nothing visible).
int ShowGlow(const RECT& screen_rect, const RECT& visible_rect, const std::wstring& section,
             const TsSkinManager* manager, HWND window, int alpha, int margin, const char* key);
void HideGlow(int id);
void HideAllGlows();

// The window of a shown glow, or null.
HWND GlowWindow(int id);

} // namespace kalvo
