// Keeps the skin commands that carry an address (a record, a bitmap, a control) out of the
// reach of other programs, threads and code: such a command reaches a window of the framework
// only when the program sends it itself through SendOwnAlphaCommand, on its own thread, to
// that window with those very parameters. Posted, sent from another thread or process, or sent
// by anyone else, it is dropped at the framework's window procedure.
#pragma once

#include "skin/alpha_commands.h"

#include <cstdint>
#include <windows.h>

namespace kalvo {

// Installs the guard; more calls do nothing.
void InstallAlphaCommandGuard();

// Sends a skin command to a window as the program's own.
LRESULT SendOwnAlphaCommand(HWND window, TacAlphaCommand command, LPARAM lparam = 0,
                            std::uint16_t parameter = 0);

// Whether a skin command with these parameters, arriving at `window` now, may be honoured (for
// window procedures outside the framework's, such as a wrapper's).
bool AlphaCommandTrusted(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

} // namespace kalvo
