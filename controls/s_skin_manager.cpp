/*
 * Publishes TsSkinManager's settings so that form definitions can be read into a manager.
 * BuildClassInfo registers the InternalSkins collection through a reader lambda, the plain
 * settings through their getters and setters, and the nested MenuSupport and ThirdParty fields
 * under dotted names through lambdas. StaticClassInfo builds this once and keeps it for the life
 * of the program.
 */
#include "controls/s_skin_manager.h"

#include "app/framework/class_info.h"
#include "skin/stored_skins_form.h"

#include <stdexcept>
#include <utility>

namespace kalvo {

namespace {

// The lists of ThirdParty, each published as ThirdParty.<member name>.
const std::pair<const char*, std::wstring ThirdPartyList::*> ThirdPartyEntries[] = {
    {"ThirdEdits", &ThirdPartyList::ThirdEdits},
    {"ThirdButtons", &ThirdPartyList::ThirdButtons},
    {"ThirdBitBtns", &ThirdPartyList::ThirdBitBtns},
    {"ThirdCheckBoxes", &ThirdPartyList::ThirdCheckBoxes},
    {"ThirdComboBoxes", &ThirdPartyList::ThirdComboBoxes},
    {"ThirdGrids", &ThirdPartyList::ThirdGrids},
    {"ThirdGroupBoxes", &ThirdPartyList::ThirdGroupBoxes},
    {"ThirdListViews", &ThirdPartyList::ThirdListViews},
    {"ThirdPanels", &ThirdPartyList::ThirdPanels},
    {"ThirdTreeViews", &ThirdPartyList::ThirdTreeViews},
    {"ThirdWWEdits", &ThirdPartyList::ThirdWWEdits},
    {"ThirdGridEh", &ThirdPartyList::ThirdGridEh},
    {"ThirdVirtualTrees", &ThirdPartyList::ThirdVirtualTrees},
    {"ThirdPageControl", &ThirdPartyList::ThirdPageControl},
    {"ThirdTabControl", &ThirdPartyList::ThirdTabControl},
    {"ThirdToolBar", &ThirdPartyList::ThirdToolBar},
    {"ThirdStatusBar", &ThirdPartyList::ThirdStatusBar},
};

// Builds the description in a single chain plus a loop; property names must match the names used
// in form definitions.
TClassInfo BuildClassInfo() {
    using M = TsSkinManager;
    TClassBuilder<M> builder("TsSkinManager", &TComponent::StaticClassInfo());
    // The internal skins, a collection (not readable back as text: packages are large).
    builder.Creatable()
        .Property({"InternalSkins",
                   pkItems,
                   nullptr,
                   [](TComponent& c, const TFormValue& v, TReadContext& context) {
                       // ReadStoredSkins fills the manager's InternalSkins from the collection
                       // value.
                       try {
                           ReadStoredSkins(v, static_cast<M&>(c).InternalSkins);
                       } catch (const std::invalid_argument& error) {
                           // A malformed collection becomes a read failure reported at the value's
                           // line; exceptions of any other type are not caught here.
                           context.Fail(v.Line, error.what());
                       }
                   },
                   {}})
        .Boolean("Active", &M::Active, &M::SetActive)
        .Boolean("AllowGlowing", &M::AllowGlowing, &M::SetAllowGlowing)
        .Integer("HueOffset", &M::HueOffset, &M::SetHueOffset)
        .Integer("Saturation", &M::Saturation, &M::SetSaturation)
        .Boolean("IsDefault", &M::IsDefault, &M::SetIsDefault)
        .String("SkinDirectory", &M::SkinDirectory, &M::SetSkinDirectory)
        .String("SkinName", &M::SkinName, &M::SetSkinName)
        .String("SkinInfo", &M::SkinInfo, &M::SetSkinInfo)
        .Boolean("SkinnedPopups", &M::SkinnedPopups, &M::SetSkinnedPopups)
        .String(
            "MenuSupport.IcoLineSkin", [](const M& m) { return m.MenuSupport.IcoLineSkin; },
            [](M& m, const std::wstring& section) { m.MenuSupport.IcoLineSkin = section; });
    // Each entry's pointer to member is captured by value in both lambdas, so one loop publishes
    // all seventeen lists, for example as "ThirdParty.ThirdEdits".
    for (const auto& [name, member] : ThirdPartyEntries)
        builder.String(
            std::string("ThirdParty.") + name,
            [member](const M& m) { return m.ThirdParty.*member; },
            [member](M& m, const std::wstring& classes) { m.ThirdParty.*member = classes; });
    return builder.Build();
}

} // namespace

const TClassInfo& TsSkinManager::StaticClassInfo() {
    // A function-local static: built on the first call, with its initialisation thread-safe under
    // C++11.
    static const TClassInfo info = BuildClassInfo();
    return info;
}

} // namespace kalvo
