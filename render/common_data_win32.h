// TsCommonData: the skin state of one skinned control or form, published as its SkinData.
// It holds the control's skin section and the indexes resolved from it, the control's cached
// image (a 24-bit DIB section of the control's size that the painters draw into), the flags
// that say when that image is stale, and the hover and focus state painting needs. It answers
// the skin commands and queries for its control (the background and colour it shows its
// children, its section, repaint requests), follows moves, resizes, focus, visibility and
// the mouse, and offers the control painters: the whole background of the control, the
// border corners against a changed parent, the copy of the cache to the screen and the
// skinned text.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "render/background_info.h"
#include "render/background_query_win32.h"
#include "render/control_kinds.h"
#include "skin/skin_manager_win32.h"

#include <cstdint>
#include <memory>
#include <string>
#include <windows.h>

namespace kalvo {

class TComponent;
class TControl;
class TWinControl;
class TsFadeTimer;
class TsSkinManager;
struct TMessage;
struct TsGeneralData;
struct TsSkinModel;

// A section name as every lookup in a skin takes it: upper-cased.
std::wstring UpperSectionName(std::wstring name);

// The section whose font colours a control's text takes when its own section shows what lies
// behind it: the nearest ancestor's section that gives its own font colour, looked for up
// through sections more than half transparent (command 26); `fallback` when none does.
int OwnFontSectionOf(const TsSkinModel& skin, const TControl& control, int fallback);

// The section a control of `kind` is painted with when its definition names none; empty when
// the kind has no default (the owner's class name is used then).
std::wstring DefaultSectionOfKind(int kind);
bool IsEditLikeKind(int kind);
bool IsKindWithoutHover(int kind);
bool IsKindWithoutGlow(int kind);

// Bits of PlainBackground.
enum : std::uint16_t {
    pbPlain = 1,             // the control's background is one colour: children may use it
    pbGlyphUpdating = 0x800, // the owner's glyph properties change without a repaint
};

// Bits of the corner set of UpdateCorners.
enum : int { crTopLeft = 1, crBottomLeft = 2, crTopRight = 4, crBottomRight = 8, crAll = 15 };

class TsCommonData : private TSkinManagerClient {
public:
    // `owner` is a control, or another component (a form's skin provider) that paints a
    // window. With `create_cache` the cached image exists at once (empty).
    TsCommonData(TComponent* owner, int control_kind, bool create_cache = true);
    // For a window that has no control of the framework (a wrapped standard window).
    TsCommonData(HWND window, int control_kind, bool create_cache = true);
    ~TsCommonData();
    TsCommonData(const TsCommonData&) = delete;
    TsCommonData& operator=(const TsCommonData&) = delete;

    // The section, always upper-case; an empty name is stored as "UNKNOWN".
    const std::wstring& SkinSection() const { return skin_section_; }
    void SetSkinSection(const std::wstring& section);
    // The control keeps its own font colour.
    bool CustomFont() const { return custom_font_; }
    void SetCustomFont(bool custom);
    // The control keeps its own colour, which its section then paints opaquely.
    bool CustomColor() const { return custom_color_; }
    void SetCustomColor(bool custom);
    // The manager named for this control; null means the default manager.
    TsSkinManager* SkinManager() const { return skin_manager_; }
    void SetSkinManager(TsSkinManager* manager);
    // The named manager, else the default one (null when the process has none).
    TsSkinManager* GetSkinManager() const;
    // The window the skin state paints for when its owner is no control of the framework (a
    // form's frame, a wrapped standard window); a windowed owner control's own window wins.
    HWND OwnerWindow() const { return owner_window_; }
    void SetOwnerWindow(HWND window) { owner_window_ = window; }

    // The owner's definition has been read: the default section when none is named.
    void Loaded();
    // Re-reads the section's indexes from the manager's skin.
    void UpdateIndexes();

    // There is a manager, the section exists in its skin and nothing is being destroyed;
    // with `require_active`, the skin is also announced.
    bool Skinned(bool require_active = false) const;
    // The loaded skin and the section's record, when Skinned.
    const TsSkinModel* Skin() const;
    const TsGeneralData* Section() const;
    // The control's background cannot be one plain colour.
    bool NeedsPaintedBackground() const;
    // Painting waits: the control is locked, or its parent's picture is not ready.
    bool Updating() const;
    // For a paint about to compose the picture: true when it must wait (Updating); the wait
    // is remembered, and the parent's acResumePaint repaints the control once it may paint.
    // Unlike a lock, a wait ends by itself once its reason does.
    bool PaintMustWait();
    // Moving the control changes what it shows.
    bool RepaintIfMoved() const;
    // The colour the control shows in `state` (for answers that are a plain colour).
    TColor StateColor(int state, HWND window = nullptr) const;
    // The colour it shows its children (the answer to acGetColorForChildren).
    TColor ColorForChildren() const;

    // Makes CacheBitmap exist at the owner's size.
    void PrepareCache();
    // The whole background of the control into `rect` of `bitmap`: section fill over
    // `background`, the border and the corner images.
    void PaintControlSkin(const BackgroundInfo& background, bool fill_centre, int state,
                          const RECT& rect, POINT offset, TBitmap& bitmap, bool use_background);
    // The same over the background `control` shows its children.
    void PaintControlSkinFrom(TControl& control, bool use_background, bool fill_centre, int state,
                              TBitmap& bitmap, POINT offset, const RECT& rect);
    // Paints the chosen border corners of the cache again over the parent's background.
    void UpdateCorners(int state, int corners);
    // Copies `source` of the cache to `dest` of a DC (child windows are clipped by their
    // parent's DC; windowless children paint over the copy).
    void CopyCacheToDC(const RECT& source, HDC dc, const RECT& dest, bool refresh_corners);
    // The same leaving out every visible child window of `window`.
    void CopyCacheToDC(HWND window, const RECT& source, HDC dc, const RECT& dest,
                       bool refresh_corners);
    // Text in the section's colours (with its contours), in the owner's font.
    void WriteSkinnedText(HDC dc, const std::wstring& text, bool enabled, bool hot, UINT format,
                          RECT rect) const;
    // Marks the cache stale and has the owner's window painted again.
    void RequestRepaint();
    void BeginPaintLock();
    void EndPaintLock();
    // A container's answer to acResumePaint: the lock is cleared and a paint that waited is
    // weighed again; true when the control may now paint, and the owner then redraws.
    bool ResumeFromLock();

    // A SM_ALPHACMD message to the owner: true when it was handled here (the answer is in
    // message.Result).
    bool HandleSkinCommand(TMessage& message);
    // Any other message to the owner, before the owner's own handling: true when it needs no
    // further handling.
    bool HandleWindowMessage(TMessage& message);
    // Recomputes bit pbPlain of PlainBackground for containers, forms and providers.
    void UpdatePlainBackground();
    // Answers a background query with the cached picture (painted into the query's DC when it
    // asks for that), or, while there is none, with the control's colour.
    void AnswerWithCache(TBackgroundQuery& query) const;

    int GlowId = -1;
    // Painting is suspended on purpose (the skin removed, acSetPaintLock, BeginPaintLock):
    // until the change that suspended it ends, or the parent, having painted, tells its
    // children to go on (acResumePaint).
    bool PaintLocked = false;
    int BorderMaskIndex = -1;
    int SectionIndex = -1;
    int TextureIndex = -1;
    int HotTextureIndex = -1;
    bool AlwaysRepaint = false;
    bool BackgroundChanged = true;
    bool PartlyHidden = true;
    TControl* OwnerControl = nullptr;
    TComponent* OwnerObject = nullptr;
    std::unique_ptr<TBitmap> CacheBitmap;
    int ControlKind = 0;
    bool Focused = false;
    bool Hovered = false;
    std::uint16_t PlainBackground = 0;
    std::uint16_t FillKind = 0;
    // The state (0 normal, 1 hot, 2 pressed) the owner's picture was last painted in, -1
    // while a fade shows a picture between two looks.
    int PaintedState = 0;
    // The fade running for the owner, if any.
    std::unique_ptr<TsFadeTimer> FadeTimer;

private:
    void SkinManagerDestroyed(TsSkinManager* manager) override;
    bool OwnerBusy() const;             // being read, loaded or destroyed
    // The window painted: the windowed owner control's (when it has one) or OwnerWindow.
    HWND Window() const;
    // A command to the owner: through its message chain, or to OwnerWindow.
    LRESULT SendToOwner(TacAlphaCommand command, LPARAM lparam = 0, std::uint16_t parameter = 0);
    SIZE OwnerSize() const;
    TColor OwnerColor() const;          // the owner's own colour
    TColor ParentColorForChildren() const;
    void AnswerBackground(TBackgroundQuery& query);
    void NotifyOwner();                 // acRepaintSkin or acRemoveSkin to the owner
    void NotifyForm();                  // acControlLoaded to the owner's form
    void Forget();                      // indexes -1, cache emptied (acRemoveSkin)
    void RemoveGlow();
    // An edit's colour and font colour: the section's while skinned, the system's window
    // colours otherwise, each unless the control keeps its own; then its frame is redrawn.
    void ApplyEditColors(bool skinned);
    bool IsEditOwner() const;

    std::wstring skin_section_;
    bool custom_font_ = false;
    bool custom_color_ = false;
    TsSkinManager* skin_manager_ = nullptr;
    HWND owner_window_ = nullptr;
    bool waiting_ = false; // a paint waited for the parent's picture
};

// Text drawn for a section without a control: the section's colours and contours; disabled
// text mixed from its font colour and its colour.
void WriteSectionText(HDC dc, const std::wstring& text, bool enabled,
                      const TsSkinManager* manager, bool hot, int section_index, UINT format,
                      RECT rect);

} // namespace kalvo
