// TsProgressBar: the skinned progress bar. It behaves exactly as TProgressBar does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/progress_bar.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsProgressBar : public TsSkinned<TProgressBar> {
public:
    explicit TsProgressBar(TComponent* owner) : TsSkinned(owner, ckProgressBar) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
