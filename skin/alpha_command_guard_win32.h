// Keeps the skin commands that carry an address (a record, a bitmap, a control) out of the
// reach of other programs and threads: such a command is honoured only when the program's own
// thread sends it. A posted one is dropped from the thread's queue before any message loop
// dispatches it, and one sent from another thread or process is refused at the framework's
// window procedure.
#pragma once

namespace kalvo {

// Installs the guard for the calling thread; more calls do nothing.
void InstallAlphaCommandGuard();

} // namespace kalvo
