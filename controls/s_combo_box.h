// TsComboBox: the skinned combo box. It behaves exactly as TComboBox does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/combo_box.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsComboBox : public TsSkinned<TComboBox> {
public:
    explicit TsComboBox(TComponent* owner) : TsSkinned(owner, ckEdit) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
