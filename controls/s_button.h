// TsButton: the skinned push button. It behaves exactly as TButton does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/button.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsButton : public TsSkinned<TButton> {
public:
    explicit TsButton(TComponent* owner) : TsSkinned(owner, ckButton) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
