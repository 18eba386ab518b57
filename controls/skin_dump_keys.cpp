#include "controls/skin_dump_keys.h"

#include "app/framework/automation/automation_dump.h"
#include "app/framework/form.h"
#include "app/framework/platform/text_convert.h"
#include "controls/s_label.h"
#include "controls/skinned_control.h"
#include "render/glow_win32.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_manager_win32.h"

namespace kalvo {

namespace {

void SkinKeys(TControl& control, TDumpKeys& keys) {
    if (auto* skinned = dynamic_cast<TsSkinnedControl*>(&control)) {
        const TsCommonData& data = skinned->SkinData();
        keys.String("skinSection", WideToUtf8(data.SkinSection()));
        keys.Integer("sectionIndex", data.SectionIndex);
        // The state its picture was last painted in (0 normal, 1 hot, 2 pressed), and whether
        // a glow window shows around it now.
        keys.Integer("state", data.PaintedState);
        keys.Boolean("glow", GlowWindow(data.GlowId) != nullptr);
    } else if (auto* label = dynamic_cast<TsCustomLabel*>(&control)) {
        const int index = label->ColorSectionIndex();
        const TsSkinManager* manager = DefaultSkinManager();
        keys.String("skinSection",
                    index >= 0 && manager
                        ? manager->SkinModel().SectionTable[std::size_t(index)].SectionName
                        : WideToUtf8(label->SkinSection()));
        keys.Integer("sectionIndex", index);
    }
    if (!dynamic_cast<TForm*>(&control))
        return;
    for (TComponent* component : control.Components())
        if (auto* manager = dynamic_cast<TsSkinManager*>(component)) {
            keys.Object("skinManager", [manager](TDumpValues& values) {
                values.String("skinName", WideToUtf8(manager->SkinName()));
                values.String("skinInfo", WideToUtf8(manager->SkinInfo()));
                values.Boolean("active", manager->Active());
            });
            return;
        }
}

} // namespace

void AddSkinDumpKeys() {
    static const int id = [] {
        // The glow windows the skin shows around controls: plain top-level popups of their
        // own class, listed among the top-level windows.
        AddDumpedWindowClass(GlowWindowClass, "glow");
        return AddDumpExtension(SkinKeys);
    }();
    (void)id;
}

} // namespace kalvo
