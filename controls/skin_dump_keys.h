// The skin's part of the automation dump: every control with a skin state tells its section
// and the section's index in the skin (-1 when unskinned), the state it was last painted in
// and whether it glows, a label the section its look comes from, and a form that owns a skin
// manager the manager's skin name, version and state. The glow windows are listed among the
// top-level windows, as "glow".
#pragma once

namespace kalvo {

// Adds the keys to every dump from now on (test builds only).
void AddSkinDumpKeys();

} // namespace kalvo
