// What the skin managers of the process are doing right now, for painters and controls to
// read: a control asked to paint while a skin is loaded or announced waits for the
// announcement instead of painting from a model that is being replaced. Only the managers
// set these; everything runs on the user-interface thread.
#pragma once

namespace kalvo {

// A manager is loading a skin (from the name lookup until the new skin is announced).
inline bool SkinLoading = false;
// A manager is telling every control about a new skin.
inline bool SendingNewSkin = false;
// A manager is telling every control that its skin is gone.
inline bool SendingRemoveSkin = false;
// The default manager has locked its forms' drawing for a skin change that fades in.
inline bool SkinChangeAnimating = false;

} // namespace kalvo
