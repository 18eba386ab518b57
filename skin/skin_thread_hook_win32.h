// The default skin manager's hook on the user-interface thread. It keeps the list of the
// popup menu windows the thread creates, so that a skin change reaches and redraws them, and
// the rules for which foreign windows are to be skinned. Painting foreign popup menus and
// standard dialogs themselves is not done: they keep the system's look.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

namespace kalvo {

enum TacSkinningRule : std::uint8_t {
    srStdForms = 1,   // forms without a skin provider of their own
    srStdDialogs = 2, // the system's standard dialogs
    srThirdParty = 4, // controls of the ThirdParty class lists
};
using TacSkinningRules = std::uint8_t;
inline constexpr TacSkinningRules AllSkinningRules = srStdForms | srStdDialogs | srThirdParty;

// Installs the hook (once; later calls only update the rules) and starts an empty popup list.
void InstallSkinThreadHook(TacSkinningRules rules);
// Removes the hook and forgets the popup list.
void UninstallSkinThreadHook();
bool SkinThreadHookInstalled();
// The rules the hook was installed with.
TacSkinningRules SkinThreadHookRules();

// The popup menu windows created since the hook was installed and not destroyed yet.
const std::vector<HWND>& PopupWindows();

} // namespace kalvo
