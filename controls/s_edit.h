// TsEdit: the skinned one-line text box. It behaves exactly as TEdit does and carries
// its skin state (SkinData); the skin paints it as the standard control for now.
#pragma once

#include "app/framework/controls/edit.h"
#include "controls/skinned_control.h"

namespace kalvo {

class TsEdit : public TsSkinned<TEdit> {
public:
    explicit TsEdit(TComponent* owner) : TsSkinned(owner, ckEdit) {}

protected:
    // Kinds of edits with more to them.
    TsEdit(TComponent* owner, int kind) : TsSkinned(owner, kind) {}

public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

} // namespace kalvo
