#include "skin/skin_manager_win32.h"

#include "app/framework/application.h"
#include "app/framework/class_info.h"
#include "app/framework/controls/control_properties.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/form.h"
#include "skin/alpha_command_guard_win32.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_adjustment.h"
#include "skin/skin_error.h"
#include "skin/skin_files.h"
#include "skin/skin_info.h"
#include "skin/skin_loader.h"
#include "skin/stored_skins_form.h"

#include <algorithm>
#include <cwctype>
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

const std::pair<const char*, TacFormAnimation TacAnimEffects::*> AnimationEntries[] = {
    {"DialogShow", &TacAnimEffects::DialogShow},
    {"FormShow", &TacAnimEffects::FormShow},
    {"PageChange", &TacAnimEffects::PageChange},
    {"SkinChanging", &TacAnimEffects::SkinChanging},
};

const TEnumInfo SkinningRuleNames{
    {{"srStdForms", srStdForms}, {"srStdDialogs", srStdDialogs}, {"srThirdParty", srThirdParty}}};
const TEnumInfo ButtonEventNames{{{"beMouseEnter", beMouseEnter},
                                  {"beMouseLeave", beMouseLeave},
                                  {"beMouseDown", beMouseDown},
                                  {"beMouseUp", beMouseUp}}};

TClassInfo BuildClassInfo() {
    using M = TsSkinManager;
    TClassBuilder<M> builder("TsSkinManager", &TComponent::StaticClassInfo());
    // The internal skins, a collection (not readable back as text: packages are large).
    builder.Creatable()
        .Property({"InternalSkins",
                   pkItems,
                   nullptr,
                   [](TComponent& c, const TFormValue& v, TReadContext& context) {
                       try {
                           ReadStoredSkins(v, static_cast<M&>(c).InternalSkins);
                       } catch (const std::invalid_argument& error) {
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
        // Lines over every skin: after the name, so that a definition's skin loads once
        // with them (see SetCommonSections).
        .Property(StringsProperty<M>("CommonSections", &M::CommonSections, &M::SetCommonSections))
        // The version of the loaded skin. A definition stores the text the skin gave when it
        // was written; it is read and dropped, since the skin loaded now gives its own.
        .String("SkinInfo", &M::SkinInfo, [](M&, const std::wstring&) {})
        // The skin system's version: never stored, only read.
        .String(
            "Version", [](const M&) { return M::Version(); }, [](M&, const std::wstring&) {})
        .Event("OnBeforeChange", &M::OnBeforeChange)
        .Event("OnAfterChange", &M::OnAfterChange)
        .Boolean("SkinnedPopups", &M::SkinnedPopups, &M::SetSkinnedPopups)
        .SetOf("SkinningRules", SkinningRuleNames, &M::SkinningRules, &M::SetSkinningRules)
        .SetOf(
            "AnimEffects.Buttons.Events", ButtonEventNames,
            [](const M& m) { return m.AnimEffects.ButtonEvents; },
            [](M& m, TacBtnEvents events) { m.AnimEffects.ButtonEvents = events; })
        .String(
            "MenuSupport.IcoLineSkin", [](const M& m) { return m.MenuSupport.IcoLineSkin; },
            [](M& m, const std::wstring& section) { m.MenuSupport.IcoLineSkin = section; });
    for (const auto& [name, member] : AnimationEntries) {
        builder.Boolean(
            std::string("AnimEffects.") + name + ".Active",
            [member](const M& m) { return (m.AnimEffects.*member).Active; },
            [member](M& m, bool active) { (m.AnimEffects.*member).Active = active; });
        builder.Integer(
            std::string("AnimEffects.") + name + ".Time",
            [member](const M& m) { return (m.AnimEffects.*member).Time; },
            [member](M& m, int time) { (m.AnimEffects.*member).Time = time; });
    }
    for (const auto& [name, member] : ThirdPartyEntries)
        builder.String(
            std::string("ThirdParty.") + name,
            [member](const M& m) { return m.ThirdParty.*member; },
            [member](M& m, const std::wstring& classes) { m.ThirdParty.*member = classes; });
    return builder.Build();
}

} // namespace

const TClassInfo& TsSkinManager::StaticClassInfo() {
    static const TClassInfo info = BuildClassInfo();
    return info;
}

namespace {

// Clears a process-wide flag on every way out of a scope.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

// The information for a skin of a newer format, and the warning for internal data that is
// not a skin package.
void InformUser(const std::string& text) {
    if (Application)
        Application->ShowMessageBox(Utf8ToWide(text), MB_OK | MB_ICONINFORMATION);
}

} // namespace

TsSkinManager::TsSkinManager(TComponent* owner) : TComponent(owner) {
    InstallAlphaCommandGuard();
    if (!DefaultSkinManager())
        SetDefaultSkinManager(this);
    RefreshThirdPartyLists();
}

TsSkinManager::~TsSkinManager() {
    SetState(csDestroying, true);
    SetActive(false);
    if (DefaultSkinManager() == this) {
        UninstallSkinThreadHook();
        SetDefaultSkinManager(nullptr);
        if (RemoveAllGlows)
            RemoveAllGlows();
    }
    // Whoever still names this manager forgets it, whether a skin was announced or not.
    const std::vector<TSkinManagerClient*> clients = std::move(clients_);
    clients_.clear();
    for (TSkinManagerClient* client : clients)
        client->SkinManagerDestroyed(this);
}

void TsSkinManager::AddClient(TSkinManagerClient* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void TsSkinManager::RemoveClient(TSkinManagerClient* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

TsSkinManager* TsSkinManager::DefaultManager() {
    return DefaultSkinManager();
}

bool TsSkinManager::IsDefault() const {
    return DefaultSkinManager() == this;
}

void TsSkinManager::SetIsDefault(bool is_default) {
    if (!is_default && DefaultSkinManager())
        return;
    SetDefaultSkinManager(this);
    if (!active_)
        AnnounceSkinRemoval();
    else
        AnnounceNewSkin(true);
}

void TsSkinManager::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        SetSkinName(skin_name_);
        return;
    }
    if (!Reading()) {
        AnnounceSkinRemoval();
    } else {
        // Nobody has been told of the skin yet: it is only dropped.
        model_.Clear();
        from_package_ = false;
    }
    known_indexes_ = ComputeKnownIndexes(model_);
}

void TsSkinManager::SetSkinDirectory(const std::wstring& directory) {
    if (directory == skin_directory_)
        return;
    skin_directory_ = directory;
    const TStdSkinFiles files;
    model_.SkinData.SkinFolder = FullSkinDirectory(WideToAnsi(directory), files.ProgramFolder());
}

void TsSkinManager::SetSkinName(const std::wstring& name) {
    skin_name_ = name;
    if (!active_)
        return;
    if (OnBeforeChange)
        OnBeforeChange(this);
    {
        const TFlagScope loading(SkinLoading);
        model_.SkinData.Active = false;
        if (LoadNamedSkin()) {
            AnnounceNewSkin(true);
        } else {
            active_ = false;
            AnnounceSkinRemoval();
            known_indexes_ = ComputeKnownIndexes(model_);
        }
    }
    if (OnAfterChange)
        OnAfterChange(this);
}

void TsSkinManager::SetHueOffset(int offset) {
    if (offset == hue_offset_)
        return;
    hue_offset_ = offset;
    ReloadSkin();
}

void TsSkinManager::SetSaturation(int saturation) {
    if (saturation == saturation_)
        return;
    saturation_ = saturation;
    ReloadSkin();
}

void TsSkinManager::SetCommonSections(const std::vector<std::wstring>& lines) {
    common_sections_.clear();
    for (std::wstring line : lines) {
        if (line.empty() || line.front() != L';')
            line.erase(std::remove(line.begin(), line.end(), L' '), line.end());
        common_sections_.push_back(std::move(line));
    }
    // While a definition is read before any skin is loaded, the lines wait for the skin name
    // that follows: looking for a skin now, by a name not read yet, could find none and turn
    // the manager off before its name arrives.
    if (Reading() && !model_.Loaded)
        return;
    SetSkinName(skin_name_);
}

std::wstring TsSkinManager::SkinInfo() const {
    return Utf8ToWide(SkinInfoText(model_.SkinData));
}

void TsSkinManager::Loaded() {
    TComponent::Loaded();
    if (skin_directory_.empty())
        skin_directory_ = L"c:\\Skins";
    if (MenuSupport.IcoLineSkin.empty())
        MenuSupport.IcoLineSkin = TacMenuSupport().IcoLineSkin;
    const ThirdPartyList defaults;
    for (const auto& entry : ThirdPartyEntries) {
        std::wstring& classes = ThirdParty.*entry.second;
        if (classes.empty())
            classes = defaults.*entry.second;
    }
    RefreshThirdPartyLists();
    if (!active_ || skin_name_.empty())
        return;
    // Within a definition still being read, the announcement waits until every component of
    // it is loaded: the broadcast leaves out forms that are loading.
    if (Owner() && Owner()->HasState(csLoading))
        announcement_due_ = true;
    else
        AnnounceNewSkin(false);
}

void TsSkinManager::DefinitionLoaded() {
    TComponent::DefinitionLoaded();
    if (!announcement_due_)
        return;
    announcement_due_ = false;
    if (active_)
        AnnounceNewSkin(false);
}

bool TsSkinManager::LoadFrom(const TSkinSource& source) {
    TSkinLoadOptions options;
    options.Inform = InformUser;
    options.OwnerManager = this;
    for (const std::wstring& line : common_sections_)
        options.CommonSections.push_back(WideToAnsi(line));
    options.Adjust = SkinAdjustment(hue_offset_, saturation_);
    try {
        return LoadFoundSkin(model_, TStdSkinFiles(), source, InternalSkins, options);
    } catch (const std::runtime_error&) {
        // A damaged package, an options value that is no number, a file that cannot be read:
        // the skin counts as missing and the model stays as it was.
        return false;
    }
}

bool TsSkinManager::LoadNamedSkin() {
    const TStdSkinFiles files;
    const std::vector<std::string> internal_names = InternalSkins.Names();
    const std::string name = WideToAnsi(skin_name_);
    TSkinSource source = FindSkinSource(files, WideToAnsi(skin_directory_), name, internal_names);
    const auto internal = [&](int index) {
        TSkinSource taken;
        taken.Kind = TSkinSourceKind::Internal;
        taken.InternalIndex = index;
        taken.SkinName = internal_names[std::size_t(index)];
        return taken;
    };
    bool loaded = LoadFrom(source);
    // A skin that does not load is as good as missing: the internal skin of that name is
    // next, else the first internal skin.
    if (!loaded && source.Kind != TSkinSourceKind::Internal && !internal_names.empty()) {
        const auto match = std::find(internal_names.begin(), internal_names.end(), name);
        source = internal(match == internal_names.end() ? 0 : int(match - internal_names.begin()));
        loaded = LoadFrom(source);
    }
    if (!loaded && source.Kind == TSkinSourceKind::Internal && source.InternalIndex != 0) {
        source = internal(0);
        loaded = LoadFrom(source);
    }
    if (!loaded)
        return false;
    source_ = source;
    from_package_ = source.Kind == TSkinSourceKind::PackedFile;
    if (source.Kind == TSkinSourceKind::Internal)
        skin_name_ = AnsiToWide(source.SkinName);
    return true;
}

void TsSkinManager::ReloadSkin() {
    // A skin is in use: announced, or loaded from the definition being read and announced
    // once it is read whole.
    if (!active_ || !model_.Loaded)
        return;
    const bool announced = model_.SkinData.Active;
    bool reloaded = false;
    {
        const TFlagScope loading(SkinLoading);
        model_.SkinData.Active = false;
        // The same skin from the same place: looking it up by name again could find another.
        reloaded = LoadFrom(source_);
        model_.SkinData.Active = announced && reloaded;
        if (reloaded && announced)
            known_indexes_ = ComputeKnownIndexes(model_);
    }
    if (!reloaded) {
        // Gone or damaged since it was loaded: another skin takes its place, which is a
        // change of skin, announced as one.
        SetSkinName(skin_name_);
        return;
    }
    if (!Reading())
        RepaintAll();
}

// Holds the manager's forms locked for the life of the scope, unless asked not to; whatever
// way the scope is left, the forms are let go and the animation mark is cleared.
class TsSkinManager::TFormsLock {
public:
    TFormsLock(TsSkinManager& manager, bool lock) : manager_(manager), locked_(lock) {
        if (locked_)
            manager_.LockForms();
    }
    ~TFormsLock() {
        if (locked_)
            manager_.UnlockForms(false);
    }
    TFormsLock(const TFormsLock&) = delete;
    TFormsLock& operator=(const TFormsLock&) = delete;
    // Lets the forms go now, with the change's animation and a full redraw.
    void Release() {
        if (!locked_)
            return;
        locked_ = false;
        manager_.UnlockForms(true);
    }

private:
    TsSkinManager& manager_;
    bool locked_;
};

void TsSkinManager::AnnounceNewSkin(bool repaint) {
    // Nothing is announced while the definition is read (Loaded does it), nor without a
    // loaded skin.
    if (Reading() || !model_.Loaded)
        return;
    announcement_due_ = false;
    if (RemoveAllGlows)
        RemoveAllGlows();
    TFormsLock lock(*this, repaint);
    model_.SkinData.Active = false;
    {
        const TFlagScope sending(SendingNewSkin);
        known_indexes_ = ComputeKnownIndexes(model_);
        Broadcast(acNewSkin);
    }
    model_.SkinData.Active = true;
    if (IsDefault() && !SkinThreadHookInstalled())
        InstallSkinThreadHook(skinning_rules_);
    if (repaint)
        RepaintAll();
}

void TsSkinManager::AnnounceSkinRemoval() {
    if (RemoveAllGlows)
        RemoveAllGlows();
    if (IsDefault())
        UninstallSkinThreadHook();
    model_.SkinData.Active = false;
    {
        const TFlagScope sending(SendingRemoveSkin);
        Broadcast(acRemoveSkin);
        model_.Clear();
        from_package_ = false;
    }
    if (active_control_)
        ChangeActiveControl(nullptr);
}

void TsSkinManager::RepaintAll() {
    Broadcast(acStopFading);
    TFormsLock lock(*this, !Reading());
    Broadcast(acRepaintSkin);
    lock.Release();
    const std::vector<HWND> popups = PopupWindows();
    for (HWND popup : popups)
        if (IsWindow(popup) && IsWindowVisible(popup))
            RedrawWindow(popup, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TsSkinManager::Broadcast(TacAlphaCommand command) {
    BroadcastAlphaMessage(AlphaMessage(command, LPARAM(this)));
}

namespace {

bool ApplicationMinimized() {
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->HandleAllocated() && IsIconic(main->Handle());
}

} // namespace

// The forms a skin change holds back: shown, not minimized, top level, with a skin provider
// (query 4) that paints with this manager.
std::vector<TForm*> TsSkinManager::LockableForms() const {
    std::vector<TForm*> forms;
    for (const TSkinnedForm& entry : SkinnedForms()) {
        TForm* form = entry.Form;
        const TsSkinManager* manager = entry.Manager ? entry.Manager : DefaultSkinManager();
        if (manager != this || !form->HandleAllocated() || form->Parent() || !form->Visible() ||
            IsIconic(form->Handle()) || !SendAlphaCommand(*form, acGetProvider))
            continue;
        forms.push_back(form);
    }
    return forms;
}

void TsSkinManager::LockForms() {
    if (ApplicationMinimized())
        return;
    // A form stays locked until the next unlock, however often it is locked meanwhile (a new
    // skin locks, and its repaint locks and unlocks again).
    for (TForm* form : LockableForms())
        if (std::find(locked_forms_.begin(), locked_forms_.end(), form) == locked_forms_.end()) {
            SendMessageW(form->Handle(), WM_SETREDRAW, FALSE, 0);
            locked_forms_.push_back(form);
        }
    // The change fades in only where a form was locked for it.
    if (IsDefault() && AnimEffects.SkinChanging.Active && !locked_forms_.empty())
        SkinChangeAnimating = true;
}

void TsSkinManager::UnlockForms(bool animate) {
    if (IsDefault())
        SkinChangeAnimating = false;
    // A form locked before the program was minimized is let go all the same, only not
    // redrawn now.
    if (ApplicationMinimized())
        animate = false;
    const std::vector<TForm*> locked = std::move(locked_forms_);
    locked_forms_.clear();
    const std::vector<TSkinnedForm>& skinned = SkinnedForms();
    for (TForm* form : locked) {
        // A form that left the skinned forms meanwhile may be gone.
        if (std::none_of(skinned.begin(), skinned.end(),
                         [form](const TSkinnedForm& entry) { return entry.Form == form; }) ||
            !form->HandleAllocated())
            continue;
        HWND window = form->Handle();
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
        if (animate)
            RedrawWindow(window, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void TsSkinManager::SetSkinningRules(TacSkinningRules rules) {
    skinning_rules_ = rules;
    if (IsDefault() && SkinThreadHookInstalled())
        InstallSkinThreadHook(rules);
}

void TsSkinManager::ChangeActiveControl(TControl* control) {
    if (control == active_control_)
        return;
    TControl* previous = active_control_;
    active_control_ = control;
    if (previous)
        SendAlphaCommand(*previous, acDeactivated, LPARAM(this));
    if (control)
        SendAlphaCommand(*control, acActivated, LPARAM(this));
}

void TsSkinManager::Notification(TControl* control) {
    if (control == active_control_)
        active_control_ = nullptr;
}

void TsSkinManager::RefreshThirdPartyLists() {
    for (int i = 0; i < ThirdPartyListCount; ++i) {
        std::vector<std::wstring>& list = third_party_lists_[i];
        list.clear();
        const std::wstring& text = ThirdParty.*ThirdPartyEntries[i].second;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find(L'\n', start), text.size());
            std::wstring line = text.substr(start, end - start);
            while (!line.empty() && std::iswspace(line.back()))
                line.pop_back();
            while (!line.empty() && std::iswspace(line.front()))
                line.erase(line.begin());
            if (!line.empty())
                list.push_back(std::move(line));
            start = end + 1;
        }
    }
}

const std::vector<std::wstring>& TsSkinManager::ThirdPartyClasses(int index) const {
    static const std::vector<std::wstring> none;
    return index >= 0 && index < ThirdPartyListCount ? third_party_lists_[index] : none;
}

namespace {

bool UsableMenuColor(TColor color) {
    return color != TColor(-1) && color != TransparentColor && color != 0xFFFFFF;
}

} // namespace

const TsGeneralData* TsSkinManager::Section(const char* name) const {
    const int index = model_.FindSection(name);
    return index >= 0 ? &model_.SectionTable[std::size_t(index)] : nullptr;
}

TColor TsSkinManager::GlobalSkinColor() const {
    const TsGeneralData* global = Section("GLOBALINFO");
    return global ? ColorToRGB(global->Color) : SysColorRGB(COLOR_BTNFACE);
}

TColor TsSkinManager::GlobalSkinFontColor() const {
    const TsGeneralData* global = Section("GLOBALINFO");
    return global ? ColorToRGB(global->FontColor.Color) : TransparentColor;
}

TColor TsSkinManager::GlobalHotColor() const {
    const TsGeneralData* global = Section("GLOBALINFO");
    return global ? ColorToRGB(global->HotColor) : SysColorRGB(COLOR_WINDOW);
}

TColor TsSkinManager::EditHotFontColor() const {
    const TsGeneralData* edit = Section("EDIT");
    return edit ? ColorToRGB(edit->HotFontColor.Color) : TransparentColor;
}

TColor TsSkinManager::MenuHotColor() const {
    const TsGeneralData* item = Section("MENUITEM");
    return item && UsableMenuColor(item->HotColor) ? ColorToRGB(item->HotColor)
                                                   : SysColorRGB(COLOR_HIGHLIGHT);
}

TColor TsSkinManager::MenuHotFontColor() const {
    const TsGeneralData* item = Section("MENUITEM");
    if (item && UsableMenuColor(item->HotColor) && UsableMenuColor(item->HotFontColor.Color) &&
        item->HotFontColor.Color != 0)
        return ColorToRGB(item->HotFontColor.Color);
    return SysColorRGB(COLOR_HIGHLIGHTTEXT);
}

} // namespace kalvo
