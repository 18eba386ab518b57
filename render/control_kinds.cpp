/*
 * Holds a table of skinned control kinds, each row giving a readable name, a default section (null
 * for none) and trait bits, and looks up rows by kind. Rows stay in ascending kind order, so
 * FindKind can binary-search them, and KindHas reads traits through FindKind.
 */
#include "render/control_kinds.h"

#include <algorithm>
#include <iterator>

namespace kalvo {

namespace {

// In kind order.
constexpr TacKindInfo Kinds[] = {
    {ckEdit, "edit", "EDIT", ktEditLike},
    {ckMemo, "memo", "EDIT", ktEditLike},
    {ckListView, "list view", "EDIT", ktEditLike},
    {ckCheckBox, "check box", "CHECKBOX", ktButtonLike},
    {ckRadioButton, "radio button", "RADIOBUTTON", ktButtonLike},
    {ckPanel, "panel", "PANEL", ktNoHover | ktNoGlow | ktContainer},
    {ckGroupBox, "group box", "GROUPBOX", ktNoHover | ktNoGlow | ktContainer},
    {ckSpeedButton, "speed button", "SPEEDBUTTON", ktNoGlow | ktButtonLike},
    {ckButton, "button", "BUTTON", ktNoGlow | ktButtonLike},
    {ckBitBtn, "bit button", "BUTTON", ktNoGlow | ktButtonLike},
    {ckTreeView, "tree view", "EDIT", ktEditLike},
    {ckFileDirEdit, "file or folder edit", nullptr, ktEditLike},
    {ckDirectoryEdit, "directory edit", nullptr, ktEditLike},
    {ckCustomComboEdit, "combo edit", nullptr, ktEditLike},
    {ckProgressBar, "progress bar", "GAUGE", ktNoHover | ktNoGlow},
    {ckSkinProvider, "skin provider", nullptr, ktContainer},
    {ckFrameAdapter, "frame adapter", "GROUPBOX", ktNoGlow | ktContainer},
    {ckFrameAdapterItem, "frame adapter item", "EDIT", 0},
};

// If a row is added out of order, the build fails here, because lower_bound would otherwise miss
// rows.
static_assert(std::is_sorted(std::begin(Kinds), std::end(Kinds),
                             [](const TacKindInfo& a, const TacKindInfo& b) {
                                 return a.Kind < b.Kind;
                             }));

} // namespace

const TacKindInfo* FindKind(int kind) {
    const auto it = std::lower_bound(std::begin(Kinds), std::end(Kinds), kind,
                                     [](const TacKindInfo& row, int k) { return row.Kind < k; });
    // lower_bound stops at the first row whose kind is not below `kind`, so for 95 it lands on
    // ckTreeView (96), and the equality check rejects that row.
    return it != std::end(Kinds) && it->Kind == kind ? &*it : nullptr;
}

bool KindHas(int kind, TacKindTrait trait) {
    const TacKindInfo* info = FindKind(kind);
    // A kind with no row, such as 0, has a null row and so has none of the traits.
    return info && (info->Traits & trait) != 0;
}

} // namespace kalvo
