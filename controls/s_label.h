// TsCustomLabel and TsLabel: the skinned labels. They keep TLabel's behaviour and are
// transparent. While a skin is active their text takes the skin's colour: that of the nearest
// container section that gives its own font colour, else the skin's global font colour, or
// the colour of the section SkinSection names, which is also painted behind the text. A
// disabled label mixes its colour into the background instead of looking embossed.
#pragma once

#include "app/framework/controls/label.h"

#include <string>

namespace kalvo {

class TsSkinManager;

class TsCustomLabel : public TLabel {
public:
    explicit TsCustomLabel(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // A section painted behind the text; empty or missing: only the text.
    const std::wstring& SkinSection() const { return skin_section_; }
    void SetSkinSection(const std::wstring& section);

    // The index of SkinSection in the default manager's skin when it is a section to paint
    // (not the first one, the global values), else -1.
    int PaintedSectionIndex() const;
    // The colour the text is drawn in now.
    TColor TextColor() const;
    // The section the text's colour comes from, and its index (-1 without an active skin).
    int ColorSectionIndex() const;

protected:
    void WndProc(TMessage& message) override;
    void Paint(HDC dc) override;
    // Whether the text follows the skin's colours.
    virtual bool FollowsSkinColor() const { return true; }

private:
    std::wstring skin_section_;
};

class TsLabel : public TsCustomLabel {
public:
    using TsCustomLabel::TsCustomLabel;
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool UseSkinColor() const { return use_skin_color_; }
    void SetUseSkinColor(bool use);

protected:
    bool FollowsSkinColor() const override { return use_skin_color_; }

private:
    bool use_skin_color_ = true;
};

} // namespace kalvo
