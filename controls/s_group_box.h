// TsGroupBox: the skinned group box. It keeps TGroupBox's behaviour and, while its skin section
// exists, paints itself: the strip of its caption over its parent's background, its section's
// frame from half the caption's height down, and the caption on a band of CaptionSkin (the
// transparent CHECKBOX when none is named) that covers the frame line behind the text. As a
// container it passes the skin commands on to its children. Without a skin it paints as
// TGroupBox.
#pragma once

#include "app/framework/controls/group_box.h"
#include "controls/skinned_control.h"

namespace kalvo {

enum TsGroupCaptionLayout : std::uint8_t { clTopLeft, clTopCenter, clTopRight };

class TsGroupBox : public TsSkinned<TGroupBox> {
public:
    explicit TsGroupBox(TComponent* owner) : TsSkinned(owner, ckGroupBox) {}
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TsGroupCaptionLayout CaptionLayout() const { return caption_layout_; }
    void SetCaptionLayout(TsGroupCaptionLayout layout);
    // Moves the caption band and the client area down (or, negative, the band up).
    int CaptionYOffset() const { return caption_y_offset_; }
    void SetCaptionYOffset(int offset);
    // The section painted behind the caption; empty: CHECKBOX.
    const std::wstring& CaptionSkin() const { return caption_skin_; }
    void SetCaptionSkin(const std::wstring& section);

    // The band the caption is drawn on, in the box's coordinates.
    RECT CaptionRect() const;
    RECT ClientRect() const override;

protected:
    void WndProc(TMessage& message) override;

private:
    void RebuildCache();
    void PaintSkinned(HDC dc);
    bool HandleCommand(TMessage& message);
    bool RightToLeft() const;

    TsGroupCaptionLayout caption_layout_ = clTopLeft;
    int caption_y_offset_ = 0;
    std::wstring caption_skin_;
};

} // namespace kalvo
