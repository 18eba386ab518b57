// TsCheckBox: the skinned check box. It behaves exactly as TCheckBox does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/check_box.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsCheckBox : public TsSkinned<TCheckBox> {
public:
    explicit TsCheckBox(TComponent* owner) : TsSkinned(owner, ckCheckBox) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
