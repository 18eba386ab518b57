// TsEdit: the skinned one-line text box. It behaves exactly as TEdit does, carries its skin
// state (SkinData) and can carry a caption label (BoundLabel); the skin paints it as the
// standard control for now, in its section's colours.
#pragma once

#include "app/framework/controls/edit.h"
#include "controls/bound_label.h"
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
    void Loaded() override;
    void SetBounds(int left, int top, int width, int height) override;

    // A caption label beside or above the box.
    TsBoundLabel BoundLabel{*this};

protected:
    void WndProc(TMessage& message) override;
};

} // namespace kalvo
