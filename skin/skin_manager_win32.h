// TsSkinManager: the non-visual component of a form that owns the skin its windows are painted
// with. It finds the skin named by SkinName (a packed file or a folder in the skin directory,
// or one of its internal skins), loads it with its hue and saturation adjustment, keeps the
// loaded model for the painters and tells every skinned form and control of the process, with
// the command message SM_ALPHACMD, that a skin was loaded, removed or must be repainted. The
// first manager of the process is the default one.
#pragma once

#include "app/framework/component.h"
#include "imaging/color.h"
#include "skin/alpha_commands.h"
#include "skin/known_indexes.h"
#include "skin/skin_model.h"
#include "skin/skin_sources.h"
#include "skin/skin_thread_hook_win32.h"
#include "skin/stored_skins.h"

#include <string>
#include <vector>

namespace kalvo {

class TControl;
class TForm;
class TsSkinManager;

// Takes every glow window away (set by the glow module once it shows one): the manager calls
// it when a skin is loaded or removed and when it goes.
inline void (*RemoveAllGlows)() = nullptr;

// Whatever names a manager of its own (a control's skin state) and must forget it when the
// manager goes away, whether or not that manager has a skin at the time.
class TSkinManagerClient {
public:
    virtual void SkinManagerDestroyed(TsSkinManager* manager) = 0;

protected:
    ~TSkinManagerClient() = default;
};

// How popup menus look.
struct TacMenuSupport {
    // The section that paints the icon column of a popup menu.
    std::wstring IcoLineSkin = L"ICOLINE";
};

// Class names of controls that are not skinned controls themselves but are to be painted like
// the skinned control of the same kind, one name per line. A single blank means none.
struct ThirdPartyList {
    std::wstring ThirdEdits = L" ";
    std::wstring ThirdButtons = L"TButton";
    std::wstring ThirdBitBtns = L" ";
    std::wstring ThirdCheckBoxes = L" ";
    std::wstring ThirdComboBoxes = L" ";
    std::wstring ThirdGrids = L" ";
    std::wstring ThirdGroupBoxes = L" ";
    std::wstring ThirdListViews = L" ";
    std::wstring ThirdPanels = L" ";
    std::wstring ThirdTreeViews = L" ";
    std::wstring ThirdWWEdits = L" ";
    std::wstring ThirdGridEh = L" ";
    std::wstring ThirdVirtualTrees = L" ";
    std::wstring ThirdPageControl = L" ";
    std::wstring ThirdTabControl = L" ";
    std::wstring ThirdToolBar = L" ";
    std::wstring ThirdStatusBar = L" ";
};
inline constexpr int ThirdPartyListCount = 17;

// One animation of the skin system: whether it runs and for how long.
struct TacFormAnimation {
    bool Active = true;
    int Time = 0; // milliseconds
};

enum TacBtnEvent : std::uint8_t {
    beMouseEnter = 1,
    beMouseLeave = 2,
    beMouseDown = 4,
    beMouseUp = 8,
};
using TacBtnEvents = std::uint8_t;

// The animations of the controls and forms a manager skins.
struct TacAnimEffects {
    explicit TacAnimEffects(TsSkinManager* manager) : Manager(manager) {}
    TsSkinManager* Manager;
    // The mouse events on which buttons fade to their new look.
    TacBtnEvents ButtonEvents = beMouseEnter | beMouseLeave | beMouseDown | beMouseUp;
    TacFormAnimation DialogShow;
    TacFormAnimation FormShow;
    TacFormAnimation PageChange;
    // The cross-fade of a visible form when its skin changes.
    TacFormAnimation SkinChanging{true, 100};
};

class TsSkinManager : public TComponent {
public:
    explicit TsSkinManager(TComponent* owner);
    ~TsSkinManager() override;
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The default manager of the process, or null.
    static TsSkinManager* DefaultManager();

    // False removes the skin; true loads the skin SkinName names.
    bool Active() const { return active_; }
    void SetActive(bool active);
    bool AllowGlowing() const { return allow_glowing_; }
    void SetAllowGlowing(bool allow) { allow_glowing_ = allow; }
    // The colour adjustment applied to a loaded skin: a change reloads the skin in use.
    int HueOffset() const { return hue_offset_; }
    void SetHueOffset(int offset);
    int Saturation() const { return saturation_; }
    void SetSaturation(int saturation);
    // True exactly while this manager is the default one. Setting true (or false while the
    // process has none) makes it the default; false never gives the place up.
    bool IsDefault() const;
    void SetIsDefault(bool is_default);
    // Where skins kept as folders and packed files are looked for.
    const std::wstring& SkinDirectory() const { return skin_directory_; }
    void SetSkinDirectory(const std::wstring& directory);
    // Setting the name loads that skin while the manager is active. When no skin of that name
    // exists (or it cannot be loaded), the first internal skin is loaded and the name becomes
    // its name; without internal skins the manager becomes inactive.
    const std::wstring& SkinName() const { return skin_name_; }
    void SetSkinName(const std::wstring& name);
    // The version of the skin in use ("6.14", with a point whatever the locale), or "N/A".
    std::wstring SkinInfo() const;
    bool SkinnedPopups() const { return skinned_popups_; }
    void SetSkinnedPopups(bool skinned) { skinned_popups_ = skinned; }
    // Option lines laid over every skin loaded (INI lines: "[SECTION]", "KEY=value"). Blanks
    // are removed from every line that is not a comment; setting the lines reloads the skin.
    const std::vector<std::wstring>& CommonSections() const { return common_sections_; }
    void SetCommonSections(const std::vector<std::wstring>& lines);

    // The loaded skin: its global values, sections, masks, patterns and master bitmap.
    const TsSkinModel& SkinModel() const { return model_; }
    const TsSkinData& SkinData() const { return model_.SkinData; }
    // A skin is loaded and announced: controls paint with it.
    bool SkinActive() const { return model_.SkinData.Active; }
    // The current skin came from a packed file in the skin directory.
    bool FromPackage() const { return from_package_; }
    // Indexes of the sections and masks painters use without looking them up; all -1 while
    // no skin is announced.
    const TacKnownIndexes& KnownIndexes() const { return known_indexes_; }
    // The version of the skin system.
    static std::wstring Version() { return L"6.23"; }

    // Which foreign windows the default manager's thread hook is to skin.
    TacSkinningRules SkinningRules() const { return skinning_rules_; }
    void SetSkinningRules(TacSkinningRules rules);

    // The colours of the loaded skin, each with its fallback when the skin lacks the section.
    TColor GlobalSkinColor() const;     // GLOBALINFO COLOR, else the button face colour
    TColor GlobalSkinFontColor() const; // GLOBALINFO FONTCOLOR, else 0xFF00FF
    TColor GlobalHotColor() const;      // GLOBALINFO HOTCOLOR, else the window colour
    TColor EditHotFontColor() const;    // EDIT HOTFONTCOLOR, else 0xFF00FF
    TColor MenuHotColor() const;        // MENUITEM HOTCOLOR when usable, else the highlight
    TColor MenuHotFontColor() const;    // MENUITEM HOTFONTCOLOR when usable, else its text

    // The control under the mouse, as far as the manager's controls tell it; the previous one
    // hears acDeactivated, the new one acActivated.
    TControl* ActiveControl() const { return active_control_; }
    void ChangeActiveControl(TControl* control);
    // A control is going away: the manager forgets it.
    void Notification(TControl* control);

    // The ThirdParty entries as lists of class names, refreshed from their texts after
    // construction and after the definition is read.
    const std::vector<std::wstring>& ThirdPartyClasses(int index) const;

    // Tells every control about the loaded skin; with `repaint`, then repaints them all.
    // Nothing while the definition is read or no skin is loaded.
    void AnnounceNewSkin(bool repaint);
    // Tells every control that the skin is gone, then frees the model.
    void AnnounceSkinRemoval();
    // Stops the fades and repaints every skinned form and control with the current skin.
    void RepaintAll();

    void Loaded() override;
    void DefinitionLoaded() override;

    // Clients are told when the manager is destroyed.
    void AddClient(TSkinManagerClient* client);
    void RemoveClient(TSkinManagerClient* client);

    // Fired around every change of skin by name (not around a reload for hue or saturation).
    TNotifyEvent OnBeforeChange;
    TNotifyEvent OnAfterChange;

    TacMenuSupport MenuSupport;
    ThirdPartyList ThirdParty;
    TacAnimEffects AnimEffects{this};
    // Skins carried in the form definition (a package each, or an unpacked skin), found by
    // name after the skin directory is looked at.
    TsStoredSkins InternalSkins;

private:
    bool Reading() const { return HasState(csLoading); }
    // Finds the skin SkinName names and loads it into the model; a source that does not load
    // counts as missing and the internal skins are tried. False when nothing could be
    // loaded (the model is then as before).
    bool LoadNamedSkin();
    bool LoadFrom(const TSkinSource& source);
    // Loads the current skin again from where it came, with the current adjustment and
    // common lines; a skin that cannot be loaded again is a change of skin by name.
    void ReloadSkin();
    // Sends a skin command, with this manager in lParam, to every skinned form and control.
    void Broadcast(TacAlphaCommand command);
    // Drawing of the visible skinned forms of this manager held back for a skin change, and
    // let go again (with the change's animation and a full redraw when `animate`). A lock
    // taken by TFormsLock is let go on every way out, an exception's too.
    class TFormsLock;
    void LockForms();
    void UnlockForms(bool animate);
    std::vector<TForm*> LockableForms() const;
    void RefreshThirdPartyLists();
    const TsGeneralData* Section(const char* name) const;

    bool active_ = true;
    bool allow_glowing_ = true;
    int hue_offset_ = 0;
    int saturation_ = 0;
    std::wstring skin_directory_ = L"c:\\Skins";
    std::wstring skin_name_;
    bool skinned_popups_ = true;
    std::vector<std::wstring> common_sections_;

    TsSkinModel model_;
    TSkinSource source_; // where the skin in use came from
    bool from_package_ = false;
    // The skin was loaded while the definition holding the manager was read: it is announced
    // once the whole definition is read, so that every control of it hears the announcement.
    bool announcement_due_ = false;
    std::vector<TSkinManagerClient*> clients_;
    TacKnownIndexes known_indexes_;
    TacSkinningRules skinning_rules_ = AllSkinningRules;
    TControl* active_control_ = nullptr;
    std::vector<TForm*> locked_forms_; // drawing held back for the change under way
    std::vector<std::wstring> third_party_lists_[ThirdPartyListCount];
};

} // namespace kalvo
