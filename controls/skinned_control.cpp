/*
 * Stores a skin section upper-cased for ASCII letters only; an empty name becomes "UNKNOWN".
 */
#include "controls/skinned_control.h"

namespace kalvo {

void TsSkinnedControl::SetSkinSection(const std::wstring& section) {
    if (section.empty()) {
        skin_section_ = L"UNKNOWN";
        return;
    }
    skin_section_ = section;
    for (wchar_t& c : skin_section_)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
}

} // namespace kalvo
