// What every skinned control and the skin provider share: a TsCommonData, the control's skin
// state, published to form definitions as SkinData. TsSkinned<Base> makes a framework control
// skinned: it owns the state, hands it the skin commands and the window messages before the
// control's own handling, and completes it once the definition is read.
#pragma once

#include "app/framework/class_info.h"
#include "app/framework/control.h"
#include "render/common_data_win32.h"
#include "skin/skin_manager_win32.h"
#include "skin/alpha_commands.h"

#include <string>

namespace kalvo {

class TsSkinnedControl {
public:
    virtual ~TsSkinnedControl() = default;
    virtual TsCommonData& SkinData() = 0;
    virtual const TsCommonData& SkinData() const = 0;
};

template <class Base> class TsSkinned : public Base, public TsSkinnedControl {
public:
    TsSkinned(TComponent* owner, int control_kind)
        : Base(owner), skin_data_(this, control_kind) {}
    TsCommonData& SkinData() override { return skin_data_; }
    const TsCommonData& SkinData() const override { return skin_data_; }

    void Loaded() override {
        Base::Loaded();
        skin_data_.Loaded();
    }

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == SM_ALPHACMD ? skin_data_.HandleSkinCommand(message)
                                       : skin_data_.HandleWindowMessage(message))
            return;
        Base::WndProc(message);
    }

    TsCommonData skin_data_;
};

// Publishes SkinData (its section and its custom colour and font flags) on the class being
// built.
template <class T> TClassBuilder<T>& PublishSkinData(TClassBuilder<T>& builder) {
    return builder
        .String(
            "SkinData.SkinSection", [](const T& c) { return c.SkinData().SkinSection(); },
            [](T& c, const std::wstring& section) { c.SkinData().SetSkinSection(section); })
        .Boolean(
            "SkinData.CustomColor", [](const T& c) { return c.SkinData().CustomColor(); },
            [](T& c, bool custom) { c.SkinData().SetCustomColor(custom); })
        .Boolean(
            "SkinData.CustomFont", [](const T& c) { return c.SkinData().CustomFont(); },
            [](T& c, bool custom) { c.SkinData().SetCustomFont(custom); })
        // A manager of the same form by its name; stored only when it is not the default.
        .Property({"SkinData.SkinManager", pkComponent, nullptr,
                   [](TComponent& c, const TFormValue& value, TReadContext& context) {
                       context.ResolveLater(value, [&c, value, &context](TComponent* target) {
                           auto* manager = dynamic_cast<TsSkinManager*>(target);
                           if (!manager)
                               context.Fail(value.Line, "'" + value.Text + "' is no skin manager");
                           static_cast<T&>(c).SkinData().SetSkinManager(manager);
                       });
                   },
                   [](const TComponent& c) {
                       const TsSkinManager* manager = static_cast<const T&>(c).SkinData().SkinManager();
                       return manager ? manager->Name() : std::string();
                   }});
}

} // namespace kalvo
