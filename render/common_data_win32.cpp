/*
 * Holds the skin state of one control, which is either a framework control or a bare window. It
 * binds that control to a skin manager, its own one or else the default one, and turns its section
 * name into section, border-mask and texture indexes. It answers the colour and background
 * questions of its children, and reacts to skin commands and window messages. SetSkinSection,
 * SetSkinManager and Loaded all lead to UpdateIndexes and then to NotifyOwner. Messages mostly set
 * BackgroundChanged, PaintLocked, Hovered or Focused and ask for a repaint. A child's
 * acGetBackground reaches AnswerBackground, which may pass the question on up through the parents
 * with the offsets added.
 */
#include "render/common_data_win32.h"

#include "app/framework/application.h"
#include "app/framework/form.h"
#include "app/framework/controls/speed_button.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/blend.h"
#include "render/fade_win32.h"
#include "render/glow_win32.h"
#include "render/visual_styles_win32.h"
#include "skin/alpha_command_guard_win32.h"
#include "skin/alpha_commands.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_manager_win32.h"

#include <algorithm>

namespace kalvo {

namespace {

// Null both for a null control and for a control without a window of its own (dynamic_cast of a
// null pointer gives null).
TWinControl* AsWindowed(TControl* control) {
    return dynamic_cast<TWinControl*>(control);
}

// True only for a speed button that has the mouse over it.
bool IsHoveredSpeedButton(TControl& control) {
    return dynamic_cast<TSpeedButton*>(&control) && control.MouseInControl();
}

} // namespace

// Only ASCII letters are raised, so "checkBox" becomes "CHECKBOX" and every other character stays
// as it is; section names are kept in this form.
std::wstring UpperSectionName(std::wstring name) {
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    return name;
}

// Walks up the parents and returns the section of the first one whose section gives its own font.
// It stops with fallback at the first parent that is not skinned or whose transparency is 50 or
// less. A parent at 80 without its own font therefore lets the search go on to the grandparent.
int OwnFontSectionOf(const TsSkinModel& skin, const TControl& control, int fallback) {
    for (TWinControl* parent = control.Parent(); parent; parent = parent->Parent()) {
        // acGetSectionIndex answers SectionIndex + 1, so an unskinned parent that answers 0 gives
        // -1 and ends the search.
        const int index = int(SendAlphaCommand(*parent, acGetSectionIndex)) - 1;
        if (!skin.SectionIndexValid(index))
            return fallback;
        const TsGeneralData& section = skin.SectionTable[std::size_t(index)];
        if (section.GiveOwnFont)
            return index;
        if (section.Transparency <= 50)
            return fallback;
    }
    return fallback;
}

// An empty name when the kind is unknown or has no default section.
std::wstring DefaultSectionOfKind(int kind) {
    const TacKindInfo* info = FindKind(kind);
    return info && info->DefaultSection ? Utf8ToWide(info->DefaultSection) : std::wstring();
}

bool IsEditLikeKind(int kind) {
    return KindHas(kind, ktEditLike);
}

bool IsKindWithoutHover(int kind) {
    return KindHas(kind, ktNoHover);
}

bool IsKindWithoutGlow(int kind) {
    return KindHas(kind, ktNoGlow);
}

// OwnerControl is null when the owner is not a control (a skin provider, say), while OwnerObject
// keeps the component for the loading and destroying checks. The cache starts at 0 x 0 and
// PrepareCache sizes it later.
TsCommonData::TsCommonData(TComponent* owner, int control_kind, bool create_cache)
    : OwnerControl(dynamic_cast<TControl*>(owner)), OwnerObject(owner), ControlKind(control_kind) {
    InstallAlphaCommandGuard();
    if (create_cache)
        CacheBitmap = std::make_unique<TBitmap>(CreateDIBBitmap(0, 0, pf24bit));
}

// Delegates with a null owner, so both owner pointers are null and every owner query goes to the
// window instead.
TsCommonData::TsCommonData(HWND window, int control_kind, bool create_cache)
    : TsCommonData(static_cast<TComponent*>(nullptr), control_kind, create_cache) {
    owner_window_ = window;
}

// The fade timer and the glow go before the manager lets this client go. Both managers are then
// told about the control so that neither keeps it as its control under the mouse.
TsCommonData::~TsCommonData() {
    FadeTimer.reset();
    RemoveGlow();
    if (skin_manager_)
        skin_manager_->RemoveClient(this);
    // The default manager keeps the control under the mouse (a named one may, too).
    if (OwnerControl) {
        if (TsSkinManager* manager = DefaultSkinManager())
            manager->Notification(OwnerControl);
        if (skin_manager_)
            skin_manager_->Notification(OwnerControl);
    }
    SectionIndex = BorderMaskIndex = TextureIndex = HotTextureIndex = -1;
}

// A null own manager means the default manager serves this control.
TsSkinManager* TsCommonData::GetSkinManager() const {
    return skin_manager_ ? skin_manager_ : DefaultSkinManager();
}

// Only the manager this control holds matters. After it goes, a default manager with a loaded skin
// (a non-empty section table) gets fresh indexes and unlocked painting; without one, Forget locks
// painting and empties the cache.
void TsCommonData::SkinManagerDestroyed(TsSkinManager* manager) {
    if (manager != skin_manager_)
        return;
    // The default manager takes its place.
    skin_manager_ = nullptr;
    const TsSkinManager* current = GetSkinManager();
    if (current && !current->SkinModel().SectionTable.empty()) {
        UpdateIndexes();
        PaintLocked = false;
    } else {
        Forget();
    }
    RequestRepaint();
}

// Null while a windowed control has no handle yet; any other owner gives the window passed to the
// window constructor.
HWND TsCommonData::Window() const {
    if (auto* windowed = AsWindowed(OwnerControl))
        return windowed->HandleAllocated() ? windowed->Handle() : nullptr;
    return owner_window_;
}

// Goes to the control when there is one, else to the bare window; with neither it answers 0.
LRESULT TsCommonData::SendToOwner(TacAlphaCommand command, LPARAM lparam,
                                  std::uint16_t parameter) {
    if (OwnerControl)
        return SendAlphaCommand(*OwnerControl, command, lparam, parameter);
    if (owner_window_)
        return SendOwnAlphaCommand(owner_window_, command, lparam, parameter);
    return 0;
}

// A control's negative size counts as 0; a bare window gives its screen rectangle's size; with
// neither the size is 0 x 0.
SIZE TsCommonData::OwnerSize() const {
    if (OwnerControl)
        return {std::max(OwnerControl->Width(), 0), std::max(OwnerControl->Height(), 0)};
    RECT bounds{};
    if (owner_window_)
        GetWindowRect(owner_window_, &bounds);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// True while the owner is loading, being read or being destroyed; false when there is no owner
// object.
bool TsCommonData::OwnerBusy() const {
    return OwnerObject && (OwnerObject->HasState(csLoading) || OwnerObject->HasState(csReading) ||
                           OwnerObject->HasState(csDestroying));
}

const TsSkinModel* TsCommonData::Skin() const {
    const TsSkinManager* manager = GetSkinManager();
    return manager ? &manager->SkinModel() : nullptr;
}

// Null when there is no skin or the index lies outside the section table, so callers check it
// before use.
const TsGeneralData* TsCommonData::Section() const {
    const TsSkinModel* skin = Skin();
    return skin && skin->SectionIndexValid(SectionIndex)
               ? &skin->SectionTable[std::size_t(SectionIndex)]
               : nullptr;
}

// Not skinned while the manager or the owner is being destroyed, or when the index does not fit
// the current skin's table; with require_active the manager's skin must also be active.
bool TsCommonData::Skinned(bool require_active) const {
    const TsSkinManager* manager = GetSkinManager();
    if (!manager || SectionIndex < 0 || manager->HasState(csDestroying) ||
        (OwnerObject && OwnerObject->HasState(csDestroying)))
        return false;
    if (!manager->SkinModel().SectionIndexValid(SectionIndex))
        return false;
    return !require_active || manager->SkinActive();
}

void TsCommonData::SetSkinSection(const std::wstring& section) {
    // An empty name becomes "UNKNOWN". The name is compared after raising, so "Edit" after "EDIT"
    // changes nothing and notifies no one.
    const std::wstring upper = section.empty() ? L"UNKNOWN" : UpperSectionName(section);
    if (upper == skin_section_)
        return;
    skin_section_ = upper;
    const TsSkinManager* manager = GetSkinManager();
    if (!manager || manager->SkinModel().SectionTable.empty())
        SectionIndex = -1;
    else
        UpdateIndexes();
    // A control that is placed and not busy is told to repaint or lose its skin; a skin provider
    // only marks its background stale.
    if (OwnerControl && !OwnerBusy() && OwnerControl->Parent())
        NotifyOwner();
    else if (ControlKind == ckSkinProvider)
        BackgroundChanged = true;
}

// The default manager is stored as null, so it is reached through the fallback in GetSkinManager
// and never registered as this control's own manager.
void TsCommonData::SetSkinManager(TsSkinManager* manager) {
    if (manager == DefaultSkinManager())
        manager = nullptr;
    if (manager == skin_manager_)
        return;
    if (skin_manager_)
        skin_manager_->RemoveClient(this);
    skin_manager_ = manager;
    if (skin_manager_)
        skin_manager_->AddClient(this);
    // While loading, the indexes are left for Loaded to work out.
    if (OwnerObject && OwnerObject->HasState(csLoading))
        return;
    const TsSkinManager* current = GetSkinManager();
    if (current && !current->SkinModel().SectionTable.empty())
        UpdateIndexes();
    else
        SectionIndex = -1;
    if (OwnerControl && !OwnerControl->HasState(csDestroying) && OwnerControl->Parent())
        NotifyOwner();
}

// Needs a non-null OwnerControl, which every caller checks. The manager goes in lParam, which is
// what HandleSkinCommand compares to tell its own manager's commands apart.
void TsCommonData::NotifyOwner() {
    const TsSkinManager* manager = GetSkinManager();
    const bool valid = manager && manager->SkinModel().Loaded && Skinned();
    OwnerControl->Perform(SM_ALPHACMD, WPARAM(AlphaCommandParam(valid ? acRepaintSkin : acRemoveSkin)),
                          LPARAM(manager));
}

// Turning the custom colour off gives a skinned edit its section's colours back at once.
void TsCommonData::SetCustomColor(bool custom) {
    custom_color_ = custom;
    if (!custom && IsEditOwner() && Skinned() && !OwnerBusy())
        ApplyEditColors(true);
    RequestRepaint();
}

// Climbs to the topmost parent and tells it that this control is loaded; a control without a
// parent tells no one.
void TsCommonData::NotifyForm() {
    TWinControl* form = OwnerControl ? OwnerControl->Parent() : nullptr;
    if (!form)
        return;
    while (form->Parent())
        form = form->Parent();
    SendAlphaCommand(*form, acControlLoaded, LPARAM(OwnerControl));
}

bool TsCommonData::IsEditOwner() const {
    return OwnerControl && IsEditLikeKind(ControlKind);
}

// Needs a non-null OwnerControl. Without a section (unskinned, or none found) the system window
// colours are used; a custom colour or font is left alone either way. The frame is redrawn too.
void TsCommonData::ApplyEditColors(bool skinned) {
    const TsGeneralData* section = skinned ? Section() : nullptr;
    if (!custom_color_)
        OwnerControl->SetColor(section ? ColorToRGB(section->Color) : clWindow);
    if (!custom_font_)
        OwnerControl->Font().SetColor(section ? ColorToRGB(section->FontColor.Color)
                                              : clWindowText);
    if (auto* windowed = AsWindowed(OwnerControl); windowed && windowed->HandleAllocated())
        RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TsCommonData::SetCustomFont(bool custom) {
    custom_font_ = custom;
    RequestRepaint();
}

// With no section name set, the kind's default section is used, else the owner's class name.
// Either differs from the empty name, so SetSkinSection always works out the indexes; a name set
// earlier only needs fresh indexes.
void TsCommonData::Loaded() {
    if (skin_section_.empty()) {
        std::wstring section = DefaultSectionOfKind(ControlKind);
        if (section.empty() && OwnerObject)
            section = Utf8ToWide(OwnerObject->ClassName());
        SetSkinSection(section);
    } else {
        UpdateIndexes();
    }
    if (OwnerControl && Skinned() && OwnerControl->Parent() && !OwnerControl->HasState(csLoading)) {
        NotifyForm();
        if (IsEditOwner())
            ApplyEditColors(true);
    }
}

// FillKind gets 4 for an image, ORed with 1, 2 or 3 for the first gradient step's mode 1, 0 or any
// other. An image with a mode-0 gradient gives 6. PlainBackground is zeroed here and rebuilt at
// the end.
void TsCommonData::UpdateIndexes() {
    BackgroundChanged = true;
    const TsSkinModel* skin = Skin();
    const std::string name = WideToAnsi(skin_section_);
    SectionIndex = skin ? skin->FindSection(name) : -1;
    FillKind = 0;
    PlainBackground = 0;
    const TsGeneralData* section = Section();
    if (!section) {
        BorderMaskIndex = TextureIndex = HotTextureIndex = -1;
        return;
    }
    if (section->ImagePercent != 0)
        FillKind = 4;
    if (section->GradientPercent != 0 && !section->GradientSteps.empty()) {
        const int mode = section->GradientSteps.front().Mode;
        FillKind |= mode == 1 ? 1 : mode == 0 ? 2 : 3;
    }
    BorderMaskIndex = section->BordersMaskIndex;
    // skin cannot be null here, because a section was found in it.
    TextureIndex = skin->FindTexture(SectionIndex, name, "PATTERN");
    HotTextureIndex = skin->FindTexture(SectionIndex, name, "HOTPATTERN");
    UpdatePlainBackground();
}

// True for borders wider than 30 pixels in total across or down (WL 16 + WR 16 = 32), for any
// partial transparency, and for an image or a gradient. At transparency 100 it depends on whether
// the parent reports a plain background; a control without a parent counts as painted.
bool TsCommonData::NeedsPaintedBackground() const {
    const TsSkinModel* skin = Skin();
    const TsGeneralData* section = Section();
    if (!section)
        return false;
    if (skin->MaskIndexValid(BorderMaskIndex)) {
        const TsMaskData& mask = skin->MaskTable[std::size_t(BorderMaskIndex)];
        if (mask.WL + mask.WR > 30 || mask.WT + mask.WB > 30)
            return true;
    }
    const int t = section->Transparency;
    if (t == 100) {
        if (!OwnerControl || !OwnerControl->Parent())
            return true;
        return (SendAlphaCommand(*OwnerControl->Parent(), acPlainBackground, 0) & pbPlain) == 0;
    }
    if (t > 0)
        return true;
    return section->ImagePercent != 0 || section->GradientPercent != 0;
}

// Only the pbPlain bit is changed, and only for containers; any other owner keeps whatever bits
// UpdateIndexes left.
void TsCommonData::UpdatePlainBackground() {
    // Only containers, forms and providers tell their children their background is plain.
    const bool container = ControlKind == ckPanel || ControlKind == ckSkinProvider ||
                           dynamic_cast<TForm*>(OwnerControl) != nullptr;
    if (!container)
        return;
    if (NeedsPaintedBackground())
        PlainBackground &= std::uint16_t(~pbPlain);
    else
        PlainBackground |= pbPlain;
}

// Tells whether painting must wait. Under a designing manager it never waits. An idle control on a
// plain background, with no skin change animating, waits only for its own lock. Otherwise its own
// lock, or the parent's acParentNotReady answer (its BackgroundChanged or PaintLocked), makes it
// wait.
bool TsCommonData::Updating() const {
    const TsSkinManager* manager = GetSkinManager();
    if (!manager || manager->HasState(csDesigning))
        return false;
    const bool idle = (!Hovered && !Focused) || IsKindWithoutHover(ControlKind);
    if ((PlainBackground & pbPlain) && idle && !SkinChangeAnimating)
        return PaintLocked;
    if (PaintLocked)
        return true;
    if (OwnerControl)
        return OwnerControl->Parent() &&
               SendAlphaCommand(*OwnerControl->Parent(), acParentNotReady) != 0;
    HWND parent = owner_window_ ? GetParent(owner_window_) : nullptr;
    return parent && SendMessageW(parent, SM_ALPHACMD,
                                  WPARAM(AlphaCommandParam(acParentNotReady)), 0) != 0;
}

// True means a move needs a repaint. That holds with AlwaysRepaint, when unskinned, while loading
// or hidden, and for a disabled or transparent control whose parent depends on its position or has
// no handle. An enabled opaque control never needs one.
bool TsCommonData::RepaintIfMoved() const {
    if (AlwaysRepaint || !Skinned() || !OwnerControl || OwnerControl->HasState(csLoading) ||
        !OwnerControl->Visible())
        return true;
    const TsGeneralData* section = Section();
    if (!section)
        return false;
    if (!OwnerControl->Enabled() || section->Transparency > 0) {
        TWinControl* parent = OwnerControl->Parent();
        if (parent && parent->HandleAllocated())
            return SendAlphaCommand(*parent, acDependsOnPosition) != 0;
        return true;
    }
    return false;
}

// The control's colour, else a skin provider's form colour, else the system button face.
TColor TsCommonData::OwnerColor() const {
    if (OwnerControl)
        return ColorToRGB(OwnerControl->Color());
    if (ControlKind == ckSkinProvider && OwnerObject)
        if (auto* form = dynamic_cast<TForm*>(OwnerObject->Owner()))
            return ColorToRGB(form->Color());
    return SysColorRGB(COLOR_BTNFACE);
}

// The colour the owner's parent shows its children: its own answer when it is a skinned
// control, else its colour.
TColor TsCommonData::ParentColorForChildren() const {
    TWinControl* parent = OwnerControl ? OwnerControl->Parent() : nullptr;
    if (!parent)
        return OwnerColor();
    if (HandlesOwnChildren(*parent)) {
        const auto answer = TColor(SendAlphaCommand(*parent, acGetColorForChildren));
        if (answer != TransparentColor)
            return answer;
    }
    return ColorToRGB(parent->Color());
}

// A state above 0 takes the hot colour and hot transparency. From 1 to 99 the own colour is mixed
// with what lies behind at t / 100, so 40 gives 0.4. A bare window without a parent gives button
// face at 100 or more and 0 below.
TColor TsCommonData::StateColor(int state, HWND window) const {
    const TsGeneralData* section = Skinned() ? Section() : nullptr;
    if (!section || custom_color_)
        return OwnerColor();
    const int t = state > 0 ? section->HotTransparency : section->Transparency;
    const TColor own = ColorToRGB(state > 0 ? section->HotColor : section->Color);
    if (t <= 0)
        return own;
    TColor behind;
    if (OwnerControl)
        behind = ParentColorForChildren();
    else if (window && GetParent(window))
        behind = TColor(SendMessageW(GetParent(window), SM_ALPHACMD,
                                     WPARAM(AlphaCommandParam(acGetColorForChildren)), 0));
    else
        return t >= 100 ? SysColorRGB(COLOR_BTNFACE) : 0;
    if (t >= 100)
        return behind;
    return MixColors(own, behind, t / 100.0);
}

// Mixes each byte of the colour on its own as (t * (p - c) + c * 256) >> 8. With t 50, own channel
// 200 and parent channel 100 that is (-5000 + 51200) >> 8 = 180. The clamp keeps each channel
// within 0 to 255.
TColor TsCommonData::ColorForChildren() const {
    const TsGeneralData* section = Skinned() ? Section() : nullptr;
    if (!section)
        return OwnerColor();
    const int t = section->Transparency;
    const TColor own = ColorToRGB(section->Color);
    if (t <= 0)
        return own;
    if (!OwnerControl || !OwnerControl->Parent())
        return OwnerColor();
    const TColor behind = ParentColorForChildren();
    if (t >= 100)
        return behind;
    TColor mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int p = int(behind >> shift & 0xFF);
        const int c = int(own >> shift & 0xFF);
        const int channel = std::clamp((t * (p - c) + c * 256) >> 8, 0, 255);
        mixed |= TColor(channel) << shift;
    }
    return mixed;
}

// Fills in the query from a child about what lies behind it. An unskinned or custom-coloured owner
// gives its colour; a plain opaque section gives its state colour plus the cache when only asked;
// a fully transparent one with thin borders passes the question to its parent. Without a cache a
// fully transparent section gives its parent's colour and a mixed one TransparentColor. Every
// other case uses the cache.
void TsCommonData::AnswerBackground(TBackgroundQuery& query) {
    const TsGeneralData* section = Skinned() && !custom_color_ ? Section() : nullptr;
    if (!section) {
        query.Kind = bqColor;
        query.Color = OwnerColor();
        return;
    }
    const int t = section->Transparency;
    const int g = section->GradientPercent;
    const int i = section->ImagePercent;
    const bool has_cache = CacheBitmap && CacheBitmap->Width() > 0 && CacheBitmap->Height() > 0;
    // Skin() is not null here, because a section was found in it.
    const TsSkinModel& skin = *Skin();
    bool thin = true;
    if (skin.MaskIndexValid(BorderMaskIndex)) {
        const TsMaskData& mask = skin.MaskTable[std::size_t(BorderMaskIndex)];
        // Borders count as thin up to 24 pixels in total each way, so WL 10 + WR 10 = 20 is thin.
        thin = mask.WL + mask.WR <= 24 && mask.WT + mask.WB <= 24;
    }
    const auto paint_color = [&](TColor color) {
        query.Kind = bqColor;
        query.Color = color;
        if (query.PaintNow && query.DC) {
            HBRUSH brush = CreateSolidBrush(color);
            FillRect(query.DC, &query.Rect, brush);
            DeleteObject(brush);
        }
    };
    if (t == 0 && g <= 0 && i <= 0) {
        paint_color(StateColor(0));
        if (!query.PaintNow && has_cache) {
            query.Bitmap = CacheBitmap.get();
            query.OffsetX = query.OffsetY = 0;
        }
        return;
    }
    if (t == 100 && thin) {
        // Fully transparent: whatever lies behind the owner lies behind its children, asked
        // of the owner's parent from where the owner lies in it.
        const auto pass_on = [&query](POINT at, const auto& ask) {
            if (query.PaintNow) {
                query.OffsetX += at.x;
                query.OffsetY += at.y;
            }
            ask();
            if (!query.PaintNow && query.Kind == bqBitmap) {
                query.OffsetX += at.x;
                query.OffsetY += at.y;
            }
        };
        if (OwnerControl && OwnerControl->Parent()) {
            pass_on({OwnerControl->Left(), OwnerControl->Top()},
                    [&] { QueryBackground(query, *OwnerControl->Parent(), query.PaintNow); });
            return;
        }
        // A window without a control of the framework asks its parent window.
        if (HWND parent = !OwnerControl && owner_window_ ? GetParent(owner_window_) : nullptr) {
            RECT bounds;
            GetWindowRect(owner_window_, &bounds);
            // Turns the window's screen rectangle into its parent's client coordinates, so its top
            // left is the offset within the parent.
            MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
            pass_on({bounds.left, bounds.top},
                    [&] { QueryBackground(query, parent, query.PaintNow); });
            return;
        }
        query.Kind = bqColor;
        const TsSkinManager* manager = GetSkinManager();
        query.Color = manager ? manager->GlobalSkinColor() : SysColorRGB(COLOR_BTNFACE);
        return;
    }
    if (t == 100 && !has_cache) {
        query.Kind = bqColor;
        query.Color = OwnerControl && OwnerControl->Parent()
                          ? ParentColorForChildren()
                          : GetSkinManager()->GlobalSkinColor();
        return;
    }
    // Callers such as ParentColorForChildren take TransparentColor as having no colour answer and
    // fall back to another colour.
    if (!has_cache && (t > 0 || g > 0 || i > 0)) {
        query.Kind = bqColor;
        query.Color = TransparentColor;
        return;
    }
    AnswerWithCache(query);
}

// Painting now copies the query's rectangle out of the cache, starting at the query's offsets.
// Only asking hands over the cache itself with offsets 0. An empty cache answers with the state
// colour instead.
void TsCommonData::AnswerWithCache(TBackgroundQuery& query) const {
    if (!CacheBitmap || CacheBitmap->Width() < 1 || CacheBitmap->Height() < 1) {
        query.Kind = bqColor;
        query.Color = StateColor(0);
        return;
    }
    query.Kind = bqBitmap;
    if (query.PaintNow && query.DC) {
        const RECT source{query.OffsetX, query.OffsetY,
                          query.OffsetX + (query.Rect.right - query.Rect.left),
                          query.OffsetY + (query.Rect.bottom - query.Rect.top)};
        CopyBitmapToDC(*CacheBitmap, source, query.DC, query.Rect.left, query.Rect.top);
        return;
    }
    query.Bitmap = CacheBitmap.get();
    query.OffsetX = query.OffsetY = 0;
}

// A missing cache, or one without a DIB while the owner has a positive size, is made anew as a
// 24-bit DIB of the owner's size; any other cache is only resized when its size differs.
void TsCommonData::PrepareCache() {
    const SIZE size = OwnerSize();
    const int width = size.cx;
    const int height = size.cy;
    if (!CacheBitmap || (!DIBHandle(*CacheBitmap) && width > 0 && height > 0))
        CacheBitmap = std::make_unique<TBitmap>(CreateDIBBitmap(width, height, pf24bit));
    else if (CacheBitmap->Width() != width || CacheBitmap->Height() != height)
        CacheBitmap->SetSize(width, height);
}

// Leaves painting locked until a new skin or a repaint command unlocks it.
void TsCommonData::Forget() {
    SectionIndex = BorderMaskIndex = TextureIndex = HotTextureIndex = -1;
    PaintLocked = true;
    if (CacheBitmap)
        CacheBitmap->SetSize(0, 0);
}

// The background is marked stale even while the owner is busy, so the next paint rebuilds it. A
// control without a window is invalidated for its parent to paint; a window is redrawn with its
// frame and children, and only while it has the visible style.
void TsCommonData::RequestRepaint() {
    BackgroundChanged = true;
    if (OwnerBusy())
        return;
    if (OwnerControl && !AsWindowed(OwnerControl)) {
        // A control without a window is painted by its parent.
        if (OwnerControl->Parent() && OwnerControl->Visible())
            OwnerControl->Invalidate();
        return;
    }
    if (OwnerControl && !OwnerControl->Parent())
        return;
    HWND window = Window();
    if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE))
        return;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The owner (or a skin provider's form) hears of the lock so that its children can wait too.
void TsCommonData::BeginPaintLock() {
    PaintLocked = true;
    if (OwnerControl || owner_window_)
        SendToOwner(acBeginPaintLock);
    else if (ControlKind == ckSkinProvider && OwnerObject)
        if (auto* form = dynamic_cast<TForm*>(OwnerObject->Owner()))
            SendAlphaCommand(*form, acBeginPaintLock);
}

void TsCommonData::EndPaintLock() {
    PaintLocked = false;
    if (OwnerControl || owner_window_)
        SendToOwner(acEndPaintLock);
    else if (ControlKind == ckSkinProvider && OwnerObject)
        if (auto* form = dynamic_cast<TForm*>(OwnerObject->Owner()))
            SendAlphaCommand(*form, acEndPaintLock);
}

// Records whether the paint was held back, for ResumeFromLock to act on later.
bool TsCommonData::PaintMustWait() {
    waiting_ = Updating();
    return waiting_;
}

// False when nothing was locked or waiting. Otherwise the lock is dropped and the result tells
// whether painting can go on now.
bool TsCommonData::ResumeFromLock() {
    if (!PaintLocked && !waiting_)
        return false;
    PaintLocked = false;
    waiting_ = Updating();
    return !waiting_;
}

// GlowId is -1 while no glow is shown.
void TsCommonData::RemoveGlow() {
    HideGlow(GlowId);
    GlowId = -1;
}

// True when the command was dealt with. New, remove and repaint commands count only when lParam is
// this control's current manager, so a broadcast from another manager leaves it alone.
bool TsCommonData::HandleSkinCommand(TMessage& message) {
    const TacAlphaCommand command = AlphaCommandOf(message.WParam);
    const std::uint16_t parameter = AlphaParameterOf(message.WParam);
    const bool from_own_manager = LPARAM(GetSkinManager()) == message.LParam;
    switch (command) {
    case acNewSkin:
        if (!from_own_manager)
            return false;
        UpdateIndexes();
        // A lock the last skin's removal left ends with the new skin.
        PaintLocked = false;
        return true;
    case acRemoveSkin:
        if (!from_own_manager)
            return false;
        // A manager that goes away is forgotten.
        if (skin_manager_ && skin_manager_->HasState(csDestroying)) {
            skin_manager_->RemoveClient(this);
            skin_manager_ = nullptr;
        }
        Forget();
        if (IsEditOwner())
            ApplyEditColors(false);
        return true;
    case acRepaintSkin:
        if (!from_own_manager)
            return false;
        BackgroundChanged = true;
        PaintLocked = false;
        if (Skinned() && IsEditOwner())
            ApplyEditColors(true);
        // Only a windowed control with a parent tells its form again.
        if (Skinned() && OwnerControl && AsWindowed(OwnerControl) && OwnerControl->Parent()) {
            NotifyForm();
        }
        UpdatePlainBackground();
        return true;
    case acIsSkinned:
        message.Result = 1;
        return true;
    case acRelaysToChildren:
        message.Result = KindHas(ControlKind, ktContainer) ? 1 : 0;
        return true;
    case acStopFading:
        if (FadeTimer) {
            StopFade(*this);
            RequestRepaint();
        }
        // Answers false even after stopping the fade.
        return false;
    case acSetPaintLock:
        // Parameter 1 locks painting; any other value unlocks it.
        PaintLocked = parameter == 1;
        return true;
    case acSetAlwaysRepaint:
        AlwaysRepaint = parameter == 1;
        return true;
    case acParentNotReady:
        // Children's Updating reads this answer to wait while this background is stale or locked.
        message.Result = BackgroundChanged || PaintLocked ? 1 : 0;
        return true;
    case acIsPartlyHidden:
        message.Result = PartlyHidden ? 1 : 0;
        return true;
    case acTransparentChanged:
        // Only a section with some transparency is affected, and only with parameter 1.
        if (const TsGeneralData* section = Section(); section && section->Transparency > 0 &&
                                                      parameter == 1)
            BackgroundChanged = true;
        return true;
    case acSectionChanged:
        // lParam names the section that changed.
        if (message.LParam && skin_section_ == reinterpret_cast<const wchar_t*>(message.LParam))
            RequestRepaint();
        return true;
    case acBackgroundChanged:
        BackgroundChanged = true;
        return true;
    // A fully transparent section passes on its parent's answer with the top bit of its low byte
    // cleared. An image or a gradient always depends on the position; any other section uses
    // RepaintIfMoved.
    case acDependsOnPosition: {
        const TsGeneralData* section = Section();
        if (!section)
            return false;
        TWinControl* parent = OwnerControl ? OwnerControl->Parent() : nullptr;
        if (section->Transparency == 100 && parent && parent->HandleAllocated())
            message.Result = SendAlphaCommand(*parent, acDependsOnPosition) & 0x7F;
        else if (section->GradientPercent + section->ImagePercent > 0)
            message.Result = 1;
        else
            message.Result = RepaintIfMoved() ? 1 : 0;
        return true;
    }
    // Parameter 1 invalidates the window and its children. Children hear of the move, with the
    // same parameter, only when this control needs a repaint after it.
    case acMoved: {
        const bool moved = RepaintIfMoved();
        BackgroundChanged = BackgroundChanged || moved;
        auto* windowed = AsWindowed(OwnerControl);
        if (windowed && windowed->HandleAllocated() && parameter == 1)
            RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        if (windowed && moved) {
            const std::vector<TControl*> children = windowed->Controls();
            for (TControl* child : children)
                if (!child->HasState(csDestroying))
                    SendAlphaCommand(*child, acMoved, 0, parameter);
        }
        return true;
    }
    case acGetColorForChildren:
        message.Result = LRESULT(ColorForChildren());
        return true;
    case acSetPartlyHidden:
        PartlyHidden = true;
        return true;
    case acGetSectionIndex:
        // Answers 0 for no section; OwnFontSectionOf subtracts the 1 again.
        message.Result = SectionIndex + 1;
        return true;
    case acGetBackground:
        if (message.LParam)
            AnswerBackground(*reinterpret_cast<TBackgroundQuery*>(message.LParam));
        return true;
    case acPlainBackground:
        // lParam 1 works out the plain flag again and sends the same request down to every child,
        // so the whole subtree updates; any other lParam only reads the bits.
        if (message.LParam == 1) {
            UpdatePlainBackground();
            if (auto* windowed = AsWindowed(OwnerControl)) {
                const std::vector<TControl*> children = windowed->Controls();
                for (TControl* child : children)
                    SendAlphaCommand(*child, acPlainBackground, 1);
            }
        } else {
            message.Result = PlainBackground;
        }
        return true;
    case acGetApplication:
        message.Result = LRESULT(Application);
        return true;
    default:
        return false;
    }
}

// True only for a skinned window's keyboard-cue change; every other message goes on to normal
// handling as well.
bool TsCommonData::HandleWindowMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_MOVE:
        // The move also reaches the owner as acMoved with parameter 1, and any glow is dropped
        // because it sits at the old place.
        if (RepaintIfMoved()) {
            BackgroundChanged = true;
            SendToOwner(acMoved, 0, 1);
            RemoveGlow();
        }
        return false;
    case WM_SIZE:
        if (Skinned()) {
            BackgroundChanged = true;
            const TsGeneralData* section = Section();
            // With a gradient, children not anchored right or bottom are told they moved, since
            // what lies under them changes with the size.
            if (auto* windowed = AsWindowed(OwnerControl); windowed && section->GradientPercent > 0) {
                const std::vector<TControl*> children = windowed->Controls();
                for (TControl* child : children)
                    if (!child->HasState(csDestroying) &&
                        !(child->Anchors() & (akRight | akBottom)))
                        SendAlphaCommand(*child, acMoved, 0, 1);
            }
        }
        RemoveGlow();
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        auto* windowed = AsWindowed(OwnerControl);
        // Only an enabled control that takes tab stops keeps track of focus.
        if (windowed && windowed->TabStop && windowed->Enabled()) {
            BackgroundChanged = true;
            Focused = message.Msg == WM_SETFOCUS;
            // An edit redraws its frame at once: always on gaining focus, and on losing it only
            // while visible.
            if (IsEditLikeKind(ControlKind) && windowed->HandleAllocated() &&
                (Focused || IsWindowVisible(windowed->Handle())))
                RedrawWindow(windowed->Handle(), nullptr, nullptr,
                             RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return false;
    }
    case WM_FONTCHANGE:
    // Hover and focus are both cleared; a control that is now disabled also loses its glow.
    case CM_ENABLEDCHANGED:
        Hovered = false;
        Focused = false;
        if (OwnerControl && !OwnerControl->Enabled())
            RemoveGlow();
        return false;
    case WM_UPDATEUISTATE:
        if (HWND window = Window(); window && Skinned()) {
            // The window's keyboard cues change, and its children hear of it (a standard
            // child draws its focus rectangle and underlines by them), but the window class
            // does not repaint the skinned control in its own look.
            message.Result = DefWindowProcW(window, message.Msg, message.WParam, message.LParam);
            // Windows' own handling tells the children too; Wine 8's does not, and keeps no
            // state for a child that it could be asked about: they are told here as well
            // (hearing it twice changes nothing).
            for (HWND child = GetWindow(window, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                SendMessageW(child, message.Msg, message.WParam, message.LParam);
            return true;
        }
        // With visual styles active and no skin, the window's theme is reset.
        if (HWND window = Window(); window && VisualStylesActive())
            ResetWindowTheme(window);
        return false;
    case WM_PARENTNOTIFY:
        // A child window's creation makes the owner tell its form again.
        if (LOWORD(message.WParam) == WM_CREATE && AsWindowed(OwnerControl) &&
            OwnerControl->Parent()) {
            NotifyForm();
        }
        return false;
    case CM_VISIBLECHANGED:
        // Shown: painting unlocks and the background is rebuilt. Hidden: the cache is emptied.
        if (OwnerControl && OwnerControl->Visible()) {
            PaintLocked = false;
            BackgroundChanged = true;
        } else {
            if (CacheBitmap)
                CacheBitmap->SetSize(0, 0);
            // A hidden control shows no glow.
            RemoveGlow();
        }
        return false;
    case CM_MOUSEENTER:
        // Every hovered speed button inside the owner, other than the one named in lParam, hears
        // CM_MOUSELEAVE.
        if (auto* windowed = AsWindowed(OwnerControl); windowed && DefaultSkinManager()) {
            // The mouse left the speed buttons inside the owner (an edit's button, say).
            const std::vector<TControl*> children = windowed->Controls();
            for (TControl* child : children)
                if (child != reinterpret_cast<TControl*>(message.LParam) &&
                    IsHoveredSpeedButton(*child))
                    child->Perform(CM_MOUSELEAVE, 0, LPARAM(child));
        }
        if (!IsKindWithoutHover(ControlKind))
            Hovered = true;
        if (AsWindowed(OwnerControl)) {
            // The default manager learns which control is under the mouse, and a glow is shown
            // unless the kind takes none.
            if (TsSkinManager* manager = DefaultSkinManager())
                manager->ChangeActiveControl(OwnerControl);
            if (!IsKindWithoutGlow(ControlKind))
                ShowControlGlow(*this, false);
            // A skinned edit redraws its frame at once in its hot look.
            if (IsEditLikeKind(ControlKind) && Skinned()) {
                BackgroundChanged = true;
                HWND window = AsWindowed(OwnerControl)->Handle();
                RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            }
        }
        return false;
    case CM_MOUSELEAVE:
        if (!IsKindWithoutHover(ControlKind))
            Hovered = false;
        // Only its own glow: the control the mouse entered has heard of it first and may
        // glow already.
        if (!IsKindWithoutGlow(ControlKind))
            RemoveGlow();
        // A visible edit redraws its frame at once so that its hot look goes.
        if (auto* windowed = AsWindowed(OwnerControl);
            windowed && IsEditLikeKind(ControlKind) && windowed->HandleAllocated() &&
            IsWindowVisible(windowed->Handle())) {
            BackgroundChanged = true;
            RedrawWindow(windowed->Handle(), nullptr, nullptr,
                         RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return false;
    default:
        return false;
    }
}

} // namespace kalvo
