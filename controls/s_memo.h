// TsMemo: the skinned text box of several lines. It behaves exactly as TMemo does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/memo.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsMemo : public TsSkinned<TMemo> {
public:
    explicit TsMemo(TComponent* owner) : TsSkinned(owner, ckMemo) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
