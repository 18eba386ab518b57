/*
 * Installs a per-thread WH_CBT hook and keeps in a shared list every popup menu window the thread
 * creates and has not yet destroyed. It also keeps the skinning rules it was given. CbtHook adds a
 * window to the list when it is created and drops it when it is destroyed. Install and uninstall
 * both start the list afresh.
 */
#include "skin/skin_thread_hook_win32.h"

#include <algorithm>

namespace kalvo {

namespace {

HHOOK hook = nullptr;
TacSkinningRules hook_rules = AllSkinningRules;

// A function-local static is built on first use, so the hook can touch the list at any time.
std::vector<HWND>& Popups() {
    static std::vector<HWND> popups;
    return popups;
}

bool IsPopupMenu(HWND window) {
    // "#32768" has six characters, so 16 is enough; a longer class name is cut short and never
    // matches.
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32768") == 0;
}

LRESULT CALLBACK CbtHook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        // The window's class is known by now, whether it was named or given as an atom.
        if (IsPopupMenu(HWND(wparam)))
            Popups().push_back(HWND(wparam));
    } else if (code == HCBT_DESTROYWND) {
        auto& popups = Popups();
        popups.erase(std::remove(popups.begin(), popups.end(), HWND(wparam)), popups.end());
    }
    // Every code is passed on to the next hook, so the hook only watches windows and changes
    // nothing.
    return CallNextHookEx(hook, code, wparam, lparam);
}

} // namespace

void InstallSkinThreadHook(TacSkinningRules rules) {
    // The rules are updated even when the hook already exists; the list is cleared only on the
    // first install.
    hook_rules = rules;
    if (hook)
        return;
    Popups().clear();
    // The thread id limits the hook to the calling thread's windows.
    hook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

void UninstallSkinThreadHook() {
    if (hook)
        UnhookWindowsHookEx(hook);
    hook = nullptr;
    Popups().clear();
}

bool SkinThreadHookInstalled() {
    return hook != nullptr;
}

TacSkinningRules SkinThreadHookRules() {
    return hook_rules;
}

const std::vector<HWND>& PopupWindows() {
    return Popups();
}

} // namespace kalvo
