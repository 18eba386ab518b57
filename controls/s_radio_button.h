// TsRadioButton: the skinned radio button. It behaves exactly as TRadioButton does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/radio_button.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsRadioButton : public TsSkinned<TRadioButton> {
public:
    explicit TsRadioButton(TComponent* owner) : TsSkinned(owner, ckRadioButton) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
