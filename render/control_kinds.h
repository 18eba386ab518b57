// The kinds of skinned controls and what each kind implies: its default skin section, whether
// it is edit-like (hover redraws its frame), hovers at all, glows, is a container that hands
// the skin commands on to its own children, or is button-like. One table instead of number
// ranges spread through the code; a kind the table does not hold has no traits and takes its
// owner's class name as its section.
#pragma once

#include <cstdint>

namespace kalvo {

// Kinds of the controls this program skins.
enum TacControlKind : int {
    ckEdit = 3,
    ckMemo = 7,
    ckListView = 10,
    ckCheckBox = 32,
    ckRadioButton = 33,
    ckPanel = 51,
    ckGroupBox = 74,
    ckSpeedButton = 92,
    ckButton = 93,
    ckBitBtn = 94,
    ckTreeView = 96,
    ckFileDirEdit = 132,
    ckDirectoryEdit = 134,
    ckCustomComboEdit = 138,
    ckProgressBar = 161,
    ckSkinProvider = 224,
    ckFrameAdapter = 226,
    ckFrameAdapterItem = 227,
};

enum TacKindTrait : std::uint16_t {
    ktEditLike = 1,     // hovering and focus redraw its frame at once
    ktNoHover = 2,      // the mouse over it does not make it hot
    ktNoGlow = 4,       // it never shows a glow
    ktContainer = 8,    // it hands the skin commands on to its own children itself
    ktButtonLike = 16,  // it is pressed and released, fading between its looks
};

struct TacKindInfo {
    int Kind;
    const char* Name;           // for readers of dumps and tests
    const char* DefaultSection; // null: the owner's class name
    std::uint16_t Traits;
};

// The kind's row; null for a kind the table does not hold.
const TacKindInfo* FindKind(int kind);
bool KindHas(int kind, TacKindTrait trait);

} // namespace kalvo
