/*
 * Looks up the visual-style functions of uxtheme.dll once and uses them to tell whether visual
 * styles are active and to switch a window's theme off or back on. Every call does nothing, or
 * answers false, when the library or a function is not found.
 */
#include "render/visual_styles_win32.h"

namespace kalvo {

namespace {

using IsThemeActiveFunction = BOOL(WINAPI*)();
using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

// The two functions found in uxtheme.dll; a null member means that function was not found.
struct TThemeFunctions {
    IsThemeActiveFunction IsThemeActive = nullptr;
    SetWindowThemeFunction SetWindowTheme = nullptr;
};

const TThemeFunctions& Functions() {
    // The static local is filled once, on the first call, and C++ makes that first fill
    // thread-safe; the library is never freed here, so the pointers stay valid.
    static const TThemeFunctions functions = [] {
        TThemeFunctions found;
        if (HMODULE library = LoadLibraryW(L"uxtheme.dll")) {
            found.IsThemeActive = reinterpret_cast<IsThemeActiveFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "IsThemeActive")));
            found.SetWindowTheme = reinterpret_cast<SetWindowThemeFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "SetWindowTheme")));
        }
        return found;
    }();
    return functions;
}

} // namespace

bool VisualStylesActive() {
    const TThemeFunctions& functions = Functions();
    // Both functions must exist, so a true answer means the window functions below will also work.
    return functions.IsThemeActive && functions.SetWindowTheme && functions.IsThemeActive();
}

void SwitchOffVisualStyles(HWND window) {
    // Passing a single space as both names matches no theme, so the window falls back to the
    // classic look.
    if (const auto set = Functions().SetWindowTheme)
        set(window, L" ", L" ");
}

void ResetWindowTheme(HWND window) {
    // Null names remove the window's own theme choice, so it follows the desktop again.
    if (const auto set = Functions().SetWindowTheme)
        set(window, nullptr, nullptr);
}

} // namespace kalvo
