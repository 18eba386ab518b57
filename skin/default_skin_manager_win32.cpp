/*
 * Keeps the process's default skin manager pointer; null until one is set.
 */
#include "skin/default_skin_manager_win32.h"

namespace kalvo {

namespace {

// Not synchronised; reads and writes happen without locking.
TsSkinManager* default_manager = nullptr;

} // namespace

TsSkinManager* DefaultSkinManager() {
    return default_manager;
}

void SetDefaultSkinManager(TsSkinManager* manager) {
    default_manager = manager;
}

} // namespace kalvo
