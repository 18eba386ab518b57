// The part of every skinned control (and of the skin provider) that form definitions address
// as SkinData: the name of the skin section it is painted with. The control skin state that
// paints from the section builds on this.
#pragma once

#include "app/framework/class_info.h"

#include <string>

namespace kalvo {

class TsSkinnedControl {
public:
    const std::wstring& SkinSection() const { return skin_section_; }
    // Stored upper-cased, as every lookup in a skin is exact against upper-cased names; an
    // empty name is stored as "UNKNOWN".
    void SetSkinSection(const std::wstring& section);

private:
    std::wstring skin_section_;
};

// Publishes SkinData.SkinSection on the class being built.
template <class T> TClassBuilder<T>& PublishSkinData(TClassBuilder<T>& builder) {
    return builder.String(
        "SkinData.SkinSection", [](const T& control) { return control.SkinSection(); },
        [](T& control, const std::wstring& section) { control.SetSkinSection(section); });
}

} // namespace kalvo
