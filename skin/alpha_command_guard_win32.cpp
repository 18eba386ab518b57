#include "skin/alpha_command_guard_win32.h"

#include "app/framework/win_control.h"
#include "skin/alpha_commands.h"

#include <windows.h>

namespace kalvo {

namespace {

bool CarriesPointer(UINT msg, WPARAM wparam) {
    return msg == SM_ALPHACMD && AlphaCommandCarriesPointer(AlphaCommandOf(wparam));
}

bool RefuseFromAnotherThread(UINT msg, WPARAM wparam, LPARAM) {
    return CarriesPointer(msg, wparam);
}

thread_local HHOOK QueueHook = nullptr;

// Every message taken from the thread's queue, whatever loop takes it (ours, a modal form's,
// a message box's): a posted command with an address becomes a message that does nothing.
LRESULT CALLBACK QueueFilter(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lparam);
        if (message && CarriesPointer(message->message, message->wParam)) {
            message->message = WM_NULL;
            message->wParam = 0;
            message->lParam = 0;
        }
    }
    return CallNextHookEx(QueueHook, code, wparam, lparam);
}

} // namespace

void InstallAlphaCommandGuard() {
    TWinControl::SetCrossThreadFilter(&RefuseFromAnotherThread);
    if (!QueueHook)
        QueueHook = SetWindowsHookExW(WH_GETMESSAGE, &QueueFilter, nullptr, GetCurrentThreadId());
}

} // namespace kalvo
