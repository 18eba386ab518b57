// The process's default skin manager: the one that controls naming no manager of their own
// are painted by. The first manager made becomes it; it stays until that manager is
// destroyed (or another one takes its place through IsDefault).
#pragma once

namespace kalvo {

class TsSkinManager;

// Null while the process has no default manager.
TsSkinManager* DefaultSkinManager();
// Only managers call this: when they are made, through IsDefault, and when they are destroyed
// (with null).
void SetDefaultSkinManager(TsSkinManager* manager);

} // namespace kalvo
