#include "skin/alpha_command_guard_win32.h"

#include "app/framework/win_control.h"

#include <vector>

namespace kalvo {

namespace {

struct TOwnSend {
    HWND Window;
    WPARAM WParam;
    LPARAM LParam;
};

// The program's own sends under way on this thread, the innermost last.
thread_local std::vector<TOwnSend> OwnSends;

bool Refuse(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    return !AlphaCommandTrusted(window, msg, wparam, lparam);
}

} // namespace

bool AlphaCommandTrusted(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != SM_ALPHACMD || !AlphaCommandCarriesPointer(AlphaCommandOf(wparam)))
        return true;
    // Only the send under way: a message that arrives from elsewhere while the program waits
    // for its own send (one from another thread, say) is no part of it.
    return !OwnSends.empty() && OwnSends.back().Window == window &&
           OwnSends.back().WParam == wparam && OwnSends.back().LParam == lparam;
}

void InstallAlphaCommandGuard() {
    TWinControl::SetMessageFilter(&Refuse);
}

LRESULT SendOwnAlphaCommand(HWND window, TacAlphaCommand command, LPARAM lparam,
                            std::uint16_t parameter) {
    const WPARAM wparam = WPARAM(AlphaCommandParam(command, parameter));
    OwnSends.push_back({window, wparam, lparam});
    struct TPop {
        ~TPop() { OwnSends.pop_back(); }
    } pop;
    return SendMessageW(window, SM_ALPHACMD, wparam, lparam);
}

} // namespace kalvo
