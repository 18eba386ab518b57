/*
 * Draws a speed button from the skin and shows it by copying a cached picture onto its parent's
 * window. Property setters and messages mark the picture stale through
 * skin_data_.BackgroundChanged and call LookChanged or RefreshButton; PaintButtonImage composes
 * the background, the skin section, the glyph, the caption and the drop-down arrow into the cache.
 * ChangeButtonLook either shows the new look at once or starts a fade run by a TsAnimTimer. Each
 * fade step is shown through acPaintFadeStep, and acStopFading ends the fade. A drop-down button
 * opens its popup menu from OpenDropDown; the process-wide DropDownButton and DropDownMenuOpen
 * allow one such menu at a time.
 */
#include "controls/s_speed_button.h"

#include "app/framework/class_info.h"
#include "app/framework/component_property.h"
#include "app/framework/controls/control_paint.h"
#include "app/framework/controls/image_list.h"
#include "app/framework/controls/popup_menu.h"
#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/blend.h"
#include "render/border_painter.h"
#include "render/fade_steps.h"
#include "render/glow_win32.h"
#include "render/mask_image.h"
#include "render/pixel_copy.h"
#include "render/section_painter.h"
#include "render/speed_button_layout.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"

#include <algorithm>

namespace kalvo {

namespace {

// The drop-down menu open in the process, and its button; one at a time.
TsSpeedButton* DropDownButton = nullptr;
// Stays true while Popup runs, so a second click does not open another menu inside the first.
bool DropDownMenuOpen = false;

TRect ToTRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRECT(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Any alignment other than left or right, taCenter included, centres the text.
UINT AlignmentFlag(TAlignment alignment) {
    switch (alignment) {
    case taLeftJustify:
        return DT_LEFT;
    case taRightJustify:
        return DT_RIGHT;
    default:
        return DT_CENTER;
    }
}

} // namespace

// The skin state is marked loaded as soon as the button is built.
TsSpeedButton::TsSpeedButton(TComponent* owner) : TsSkinned(owner, ckSpeedButton) {
    skin_data_.Loaded();
}

// Order matters here. Resetting alive_ first expires the weak pointer held by a running
// OpenDropDown, and csDestroying keeps StopSpeedButtonFade from repainting a dying button.
TsSpeedButton::~TsSpeedButton() {
    alive_.reset();
    SetState(csDestroying, true);
    StopSpeedButtonFade();
    if (DropDownButton == this)
        DropDownButton = nullptr;
}

void TsSpeedButton::Loaded() {
    TsSkinned::Loaded();
    // A glyph from the image list stands instead of the bitmap.
    if (images_ && image_index_ >= 0)
        SetGlyph(TBitmap());
    // These baselines let Paint notice later changes of NumGlyphs or Spacing and rebuild the
    // picture.
    last_num_glyphs_ = NumGlyphs();
    last_spacing_ = Spacing();
}

// Drops the pointers to an image list or menu that is being freed, so the button never uses a dead
// object.
void TsSpeedButton::Notification(TComponent* component, TOperation operation) {
    TsSkinned::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == images_) {
        images_ = nullptr;
        LookChanged();
    }
    if (component == dropdown_menu_)
        dropdown_menu_ = nullptr;
}

// A button without a parent, or one still loading, reading or being destroyed, is not painted from
// the skin.
bool TsSpeedButton::Ready() const {
    return !HasState(csLoading) && !HasState(csReading) && !HasState(csDestroying) && parent_;
}

// Nothing is done while the glyph is being updated (pbGlyphUpdating) or when repaint is false. An
// invisible button only waits for its next paint.
void TsSpeedButton::LookChanged(bool repaint) {
    if (!repaint || (skin_data_.PlainBackground & pbGlyphUpdating))
        return;
    if (visible_) {
        skin_data_.BackgroundChanged = true;
        RefreshButton();
    }
}

// Outside loading, the width grows by DropDownWidth on entering tbsDropDown and shrinks by it on
// leaving, so the main part keeps its size. Stored widths already include the arrow, so they are
// not changed.
void TsSpeedButton::SetButtonStyle(TToolButtonStyle style) {
    if (style == button_style_)
        return;
    if (!HasState(csLoading) && !HasState(csReading)) {
        if (style == tbsDropDown)
            SetWidth(width_ + DropDownWidth);
        else if (button_style_ == tbsDropDown)
            SetWidth(width_ - DropDownWidth);
    }
    button_style_ = style;
    LookChanged();
}

// The old menu's free notification is removed before the new menu is registered, so only the
// current menu can clear dropdown_menu_.
void TsSpeedButton::SetDropdownMenu(TPopupMenu* menu) {
    if (dropdown_menu_)
        dropdown_menu_->RemoveFreeNotification(this);
    dropdown_menu_ = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TsSpeedButton::SetImages(TImageList* images) {
    if (images == images_)
        return;
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    LookChanged();
}

void TsSpeedButton::SetImageIndex(int index) {
    if (index == image_index_)
        return;
    image_index_ = index;
    LookChanged();
}

// Example: 150 is stored as 100 and -5 as 0, and a clamped value equal to the current one repaints
// nothing.
void TsSpeedButton::SetBlend(int blend) {
    blend = std::clamp(blend, 0, 100);
    if (blend == blend_)
        return;
    blend_ = blend;
    LookChanged();
}

void TsSpeedButton::SetGrayed(bool grayed) {
    if (grayed == grayed_)
        return;
    grayed_ = grayed;
    LookChanged();
}

void TsSpeedButton::SetDisabledGlyphKind(unsigned kind) {
    disabled_glyph_kind_ = kind;
    LookChanged();
}

void TsSpeedButton::SetDisabledKind(unsigned kind) {
    disabled_kind_ = kind;
    LookChanged();
}

void TsSpeedButton::SetReflected(bool reflected) {
    reflected_ = reflected;
    skin_data_.BackgroundChanged = true;
    RefreshButton();
}

// While hidden, the caption is kept in saved_caption_ and the text is emptied. An empty text never
// overwrites the saved copy, so showing the caption again restores it.
void TsSpeedButton::SetShowCaption(bool show) {
    if (show == show_caption_)
        return;
    show_caption_ = show;
    if (!text_.empty())
        saved_caption_ = text_;
    SetText(show ? saved_caption_ : std::wstring());
    LookChanged();
}

void TsSpeedButton::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    LookChanged();
}

// Changes only where the caption sits inside its rectangle, so invalidating is enough; no relayout
// through LookChanged is needed.
void TsSpeedButton::SetTextAlignment(TAlignment alignment) {
    text_alignment_ = alignment;
    skin_data_.BackgroundChanged = true;
    Invalidate();
}

void TsSpeedButton::SetTextOffset(int offset) {
    text_offset_ = offset;
    LookChanged();
}

void TsSpeedButton::SetDrawOverBorder(bool over) {
    draw_over_border_ = over;
    LookChanged();
}

// Returns 2 for pressed (down or exclusive) and 1 for hot, meaning hovered or focused while
// enabled, for a kind that shows hover. Anything else gives 0.
int TsSpeedButton::CurrentState() const {
    const TButtonState state = State();
    if (state == bsDown || state == bsExclusive)
        return 2;
    const bool hot = (skin_data_.Hovered || skin_data_.Focused) && enabled_ &&
                     !IsKindWithoutHover(skin_data_.ControlKind);
    return hot ? 1 : 0;
}

// A valid image list entry wins over the bitmap. Either width is split among the glyphs, so a
// strip 64 wide with 4 glyphs gives 16. At least one glyph is assumed, so the division never meets
// zero.
SIZE TsSpeedButton::GlyphSize() const {
    const int glyphs = std::max(NumGlyphs(), 1);
    if (images_ && images_->Count() > 0 && image_index_ >= 0 && image_index_ < images_->Count())
        return {images_->Width() / glyphs, images_->Height()};
    const TBitmap& glyph = Glyph();
    if (glyph.Width() < 1 || glyph.Height() < 1)
        return {0, 0};
    return {glyph.Width() / glyphs, glyph.Height()};
}

// Measures the wrapped caption on a memory DC with the button's font; the height grows with each
// wrapped line. A hidden or empty caption, or no room, gives 0 by 0.
SIZE TsSpeedButton::CaptionSize(int max_width) const {
    if (!show_caption_ || text_.empty() || max_width <= 0)
        return {0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_.Handle());
    RECT rect{0, 0, max_width, 0};
    DrawTextW(dc, text_.c_str(), int(text_.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    DeleteDC(dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

// Gathers the layout inputs. The caption size is left out because the width it may take depends on
// these measures; the callers add it.
TSpeedButtonMeasures Measures(const TsSpeedButton& button, SIZE glyph, int arrow) {
    TSpeedButtonMeasures m;
    m.Width = button.Width();
    m.Height = button.Height();
    m.ArrowWidth = arrow;
    m.Margin = button.Margin();
    m.Spacing = button.Spacing();
    m.Layout = TGlyphLayout(button.Layout());
    m.Alignment = TBlockAlignment(button.Alignment());
    m.GlyphWidth = glyph.cx;
    m.GlyphHeight = glyph.cy;
    m.HasCaption = button.ShowCaption() && !button.Text().empty();
    m.State = button.CurrentState();
    m.Reflected = button.Reflected();
    m.TextOffset = button.TextOffset();
    return m;
}

} // namespace

// Layout runs in two passes: first to find the widest caption allowed, then with the measured
// caption to place the glyph.
RECT TsSpeedButton::GlyphRectNow() const {
    TSpeedButtonMeasures m = Measures(*this, GlyphSize(), ArrowWidth());
    const SIZE caption = CaptionSize(MaxCaptionWidth(m));
    m.CaptionWidth = caption.cx;
    m.CaptionHeight = caption.cy;
    return ToRECT(GlyphRect(m));
}

// Uses the same two passes as GlyphRectNow, so the glyph and the caption never overlap.
RECT TsSpeedButton::CaptionRectNow() const {
    TSpeedButtonMeasures m = Measures(*this, GlyphSize(), ArrowWidth());
    const SIZE caption = CaptionSize(MaxCaptionWidth(m));
    m.CaptionWidth = caption.cx;
    m.CaptionHeight = caption.cy;
    return ToRECT(CaptionRect(m));
}

void TsSpeedButton::DrawButtonCaption(HDC dc) {
    if (!show_caption_ || text_.empty())
        return;
    const int saved = SaveDC(dc);
    SelectObject(dc, font_.Handle());
    SetBkMode(dc, TRANSPARENT);
    const UINT format = AlignmentFlag(text_alignment_) | DT_VCENTER | DT_EXPANDTABS | DT_WORDBREAK;
    // The state flag is true in the hot and pressed states, so the text can take the colours of
    // those states.
    skin_data_.WriteSkinnedText(dc, text_, true, CurrentState() != 0, format, CaptionRectNow());
    RestoreDC(dc, saved);
}

// Uses the bitmap glyph when there is one, else the image list entry: through its alpha channel
// when the list has one, else through a background colour.
void TsSpeedButton::DrawGlyph(TBitmap& picture) {
    const RECT at = GlyphRectNow();
    TGlyphDrawing how;
    how.At = {at.left, at.top};
    how.NumGlyphs = std::max(NumGlyphs(), 1);
    how.Enabled = enabled_;
    how.State = CurrentState();
    how.Down = Down();
    how.Blend = blend_;
    how.Grayed = grayed_;
    how.DisabledGlyphKind = disabled_glyph_kind_;
    how.Reflected = reflected_;
    if (!Glyph().Empty()) {
        DrawButtonGlyph(picture, Glyph(), how);
        return;
    }
    if (!images_ || image_index_ < 0 || image_index_ >= images_->Count())
        return;
    const TBitmap image = images_->GetImage(image_index_);
    if (images_->HasAlpha()) {
        // The state image of the list's picture, mixed in by its alpha.
        const int width = image.Width() / how.NumGlyphs;
        const int shown = std::min(how.State, how.NumGlyphs - 1);
        TBitmap part(width, image.Height(), pf32bit);
        CopyRect(part, {0, 0}, image, {shown * width, 0, (shown + 1) * width, image.Height()});
        // In the normal look: Blend, and grey in the section's colour when Grayed.
        const TsGeneralData* section = skin_data_.Section();
        // Only the normal state is tinted, and only when Grayed is set: with the section's colour,
        // or the system button face without a section.
        const TColor tint = how.State == 0 && grayed_
                                ? (section ? ColorToRGB(section->Color) : SysColorRGB(COLOR_BTNFACE))
                                : NoTint;
        // Blend also applies only in the normal state; hot and pressed glyphs are drawn at full
        // strength.
        DrawAlphaGlyph(picture, part, how.At, reflected_, how.State == 0 ? blend_ : 0, tint);
        return;
    }
    const TColor background =
        images_->BkColor() == TImageList::NoBkColor ? TransparentColor : images_->BkColor();
    TBitmap flat(image.Width(), image.Height(), pf24bit);
    flat.Fill(background);
    // Pixels that match the image's bottom-left pixel are skipped, so that colour shows the
    // background instead.
    CopySkippingColor(flat, image, {0, 0}, image.Pixel(0, image.Height() - 1));
    DrawListGlyph(picture, flat, background, how);
}

// Paints one part of the button at rect in the given state. Only the main part gets the caption
// and glyph; the drop-down part gets none.
void TsSpeedButton::PaintPart(const BackgroundInfo& background, const RECT& rect, int state,
                              bool main) {
    TBitmap& cache = *skin_data_.CacheBitmap;
    const TsSkinModel& skin = *skin_data_.Skin();
    const auto paint_content = [&] {
        if (!main)
            return;
        {
            const TBitmapDC canvas(cache);
            DrawButtonCaption(canvas.Handle());
        }
        DrawGlyph(cache);
    };
    // Over the border, each part is painted by the skin state from the background behind its own
    // place; the corners are updated for the main part only.
    if (draw_over_border_) {
        // Each part reads the background at its own place behind the button.
        skin_data_.PaintControlSkin(background, true, state, rect, {left_, top_}, cache, true);
        if (main)
            skin_data_.UpdateCorners(state, crAll);
        paint_content();
        return;
    }
    // Otherwise the section fill is drawn first, then the content, and the border mask last, so
    // the border lies over the glyph and the caption.
    PaintSectionFill(skin, skin_data_.SectionIndex, background, state, ToTRect(rect),
                     {left_, top_}, cache, skin_data_.TextureIndex, skin_data_.HotTextureIndex,
                     skin_data_.CustomColor() ? ColorToRGB(color_) : TransparentColor);
    paint_content();
    if (skin.MaskIndexValid(skin_data_.BorderMaskIndex))
        PaintBorderMask(cache, ToTRect(rect), true, Shifted(background, left_, top_), skin,
                        skin_data_.BorderMaskIndex, state, false);
}

// Composes the whole look into the cache for the current state and marks it fresh. PaintPart,
// DrawGlyph and DrawButtonCaption all draw into this cache.
void TsSpeedButton::PaintButtonImage() {
    skin_data_.PrepareCache();
    // The cache is prepared before the checks, so it exists even when nothing is drawn.
    if (!skin_data_.Skinned() || width_ < 1 || height_ < 1 || !skin_data_.CacheBitmap)
        return;
    TBitmap& cache = *skin_data_.CacheBitmap;
    const TBackgroundQuery query = ParentBackground(*this);
    const BackgroundInfo background = ToBackgroundInfo(query);
    // The parent's picture is ready but empty, so the cache is left as it was.
    if (background.Ready && background.Bitmap->Width() == 0)
        return;
    const TsSkinModel& skin = *skin_data_.Skin();
    // Copies the parent's picture at the button's place, shifted by the offset the parent reports,
    // or fills with a plain colour when no picture is ready.
    const auto copy_background = [&] {
        if (background.Ready)
            CopyRect(cache, {0, 0}, *background.Bitmap,
                     {left_ + background.OffsetX, top_ + background.OffsetY,
                      left_ + background.OffsetX + width_, top_ + background.OffsetY + height_});
        else
            FillRect(cache, {0, 0, width_, height_}, background.FillColor);
    };
    const int state = CurrentState();
    if (button_style_ == tbsSeparator) {
        copy_background();
    } else if (button_style_ == tbsDivider) {
        copy_background();
        const int divider = skin.FindSection("DIVIDER");
        const int mask = divider >= 0 ? skin.FindMask(divider, "DIVIDER", "BORDERSMASK") : -1;
        if (skin.MaskIndexValid(mask)) {
            const int fw = skin.StateImageSize(mask).first;
            // The divider mask is centred across the width. Example: width 10 and mask 4 wide give
            // columns 3 to 7.
            PaintBorderMask(cache, {(width_ - fw) / 2, 0, (width_ + fw) / 2, height_}, true,
                            Shifted(background, left_, top_), skin, mask, 0, false);
        }
    } else {
        // The main part leaves room for the arrow, since ArrowWidth is the arrow part's width in
        // drop-down style.
        PaintPart(background, {0, 0, width_ - ArrowWidth(), height_}, state, true);
        if (button_style_ == tbsDropDown) {
            // The arrow part is pressed (2) while its menu shows or the button is down, hot (1)
            // when the button is hot, and normal (0) otherwise.
            const int part_state =
                (dropdown_menu_ && menu_showing_) || Down() || State() == bsDown ||
                        State() == bsExclusive
                    ? 2
                    : CurrentState() == 1 ? 1 : 0;
            PaintPart(background, {width_ - DropDownWidth, 0, width_, height_}, part_state, false);
            const int arrow = skin_data_.GetSkinManager()->KnownIndexes().ScrollBtnBottom.GlyphMask;
            if (skin.MaskIndexValid(arrow)) {
                const TsMaskData& mask = skin.MaskTable[std::size_t(arrow)];
                const int fw = StateImageWidth(mask);
                const int fh = StateImageHeight(mask);
                // Centres the arrow glyph in the drop-down part, one pixel to the right, in the
                // part's state.
                DrawMaskImage(cache,
                              {(DropDownWidth - fw) / 2 + (width_ - DropDownWidth) + 1,
                               (height_ - fh) / 2},
                              part_state, BitmapBackground(cache, 0, 0), skin, arrow, 1);
            }
        }
        // The disabled look goes over the finished picture, with the parent's background and the
        // normal state's colour.
        if (!enabled_) {
            const TBackgroundQuery behind = ParentBackground(*this);
            ApplyDisabledKind(cache, disabled_kind_, {left_, top_}, ToBackgroundInfo(behind),
                              skin_data_.StateColor(0));
        }
    }
    // OnPaint draws last, over the finished picture, and its drawing is kept in the cache.
    if (OnPaint)
        OnPaint(this, cache);
    skin_data_.PaintedState = state;
    skin_data_.BackgroundChanged = false;
}

// While a fade runs, its step picture is shown if it has the button's width; otherwise the cache
// is shown.
const TBitmap* TsSpeedButton::ShownPicture() const {
    if (anim_timer_ && anim_timer_->Enabled() && anim_timer_->StepImage.Width() == width_)
        return &anim_timer_->StepImage;
    return skin_data_.CacheBitmap.get();
}

// The button has no window, so the picture goes straight onto the parent's DC, at the button's
// place and clipped to its bounds, without waiting for WM_PAINT.
void TsSpeedButton::ShowPicture() {
    const TBitmap* picture = ShownPicture();
    if (!picture || picture->Width() < 1 || !parent_ || !parent_->HandleAllocated())
        return;
    HWND window = parent_->Handle();
    HDC dc = GetDC(window);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
    CopyBitmapToDC(*picture, {0, 0, width_, height_}, dc, left_, top_);
    RestoreDC(dc, saved);
    ReleaseDC(window, dc);
}

// Shows the current look at once. Unskinned buttons repaint normally; skinned ones rebuild a stale
// picture, redraw the controls over it, and copy it to the parent.
void TsSpeedButton::RefreshButton() {
    if (!Ready() || !visible_ || !parent_->HandleAllocated())
        return;
    if (!skin_data_.Skinned()) {
        Repaint();
        return;
    }
    if (skin_data_.BackgroundChanged) {
        PaintButtonImage();
        PaintOverlappingControls();
    }
    ShowPicture();
}

void TsSpeedButton::PaintOverlappingControls() {
    // Needs a cache that matches the current width; otherwise the siblings would be drawn onto a
    // picture of another size.
    if (!parent_ || !skin_data_.CacheBitmap || skin_data_.CacheBitmap->Width() != width_)
        return;
    const RECT bounds = BoundsRect();
    const TBitmapDC canvas(*skin_data_.CacheBitmap);
    if (!canvas.Handle())
        return;
    // The siblings in front of the button: those after it in its parent's order.
    const std::vector<TControl*> siblings = parent_->Controls();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // If the button is not among its parent's controls, the loop starts at the end and draws
    // nothing.
    for (auto it = self == siblings.end() ? self : self + 1; it != siblings.end(); ++it) {
        auto* graphic = dynamic_cast<TGraphicControl*>(*it);
        if (!graphic || !graphic->Visible())
            continue;
        const POINT first{graphic->Left(), graphic->Top()};
        const POINT last{graphic->Left() + graphic->Width() - 1,
                         graphic->Top() + graphic->Height() - 1};
        // A sibling counts when its top-left or bottom-right pixel lies inside the button.
        if (!PtInRect(&bounds, first) && !PtInRect(&bounds, last))
            continue;
        // The parent's coordinates moved onto the picture.
        const int saved = SaveDC(canvas.Handle());
        // Siblings paint in the parent's coordinates. Moving the origin by (-left_, -top_) maps
        // the button's corner onto the picture's (0, 0).
        SetViewportOrgEx(canvas.Handle(), -left_, -top_, nullptr);
        graphic->PaintTo(canvas.Handle());
        RestoreDC(canvas.Handle(), saved);
    }
}

// A ready, skinned button is invalidated so that its Paint runs; otherwise the base class repaints
// it.
void TsSpeedButton::Repaint() {
    if (Ready() && skin_data_.Skinned()) {
        Invalidate();
        return;
    }
    TsSkinned::Repaint();
}

void TsSpeedButton::Paint(HDC dc) {
    const TsSkinManager* manager = skin_data_.GetSkinManager();
    // With an active skin and no section found yet (index below 1), the indexes are looked up now.
    if (manager && manager->SkinActive() && skin_data_.SectionIndex < 1)
        skin_data_.UpdateIndexes();
    if (!skin_data_.Skinned()) {
        TSpeedButton::Paint(dc);
        return;
    }
    if (width_ < 1 || height_ < 1)
        return;
    // During a fade the step picture is copied as it is; the cache is not touched.
    if (const TBitmap* step = ShownPicture(); step != skin_data_.CacheBitmap.get() && step) {
        CopyBitmapToDC(*step, {0, 0, width_, height_}, dc, 0, 0);
        return;
    }
    TsCommonData& data = skin_data_;
    // Hot and pressed looks are always rebuilt, as are a change of Down and a button that was
    // partly hidden last time.
    if (CurrentState() > 0 || Down() != last_down_ || data.PartlyHidden)
        data.BackgroundChanged = true;
    last_down_ = Down();
    data.PartlyHidden = data.RepaintIfMoved();
    // A rebuild refreshes the baselines. Otherwise a changed glyph count or spacing alone forces
    // the rebuild.
    if (data.BackgroundChanged) {
        last_num_glyphs_ = NumGlyphs();
        last_spacing_ = Spacing();
    } else if (NumGlyphs() != last_num_glyphs_ || Spacing() != last_spacing_) {
        data.BackgroundChanged = true;
        last_num_glyphs_ = NumGlyphs();
        last_spacing_ = Spacing();
    }
    if (data.BackgroundChanged && !data.AlwaysRepaint)
        PaintButtonImage();
    data.UpdateCorners(0, crAll);
    // A cache of another width is not copied, so nothing is drawn until it matches.
    if (data.CacheBitmap && data.CacheBitmap->Width() == width_)
        CopyBitmapToDC(*data.CacheBitmap, {0, 0, width_, height_}, dc, 0, 0);
}

// Fades only when animation is allowed, no skin is loading, the section enables fading, and the
// picture is not already stale; any other case shows the new look at once. Either way, the glow
// follows.
void TsSpeedButton::ChangeButtonLook(bool press_event, bool allow_animation) {
    const TsGeneralData* section = skin_data_.Section();
    if (allow_animation && !SkinLoading && skin_data_.Skinned() && section &&
        section->FadingEnabled && !skin_data_.BackgroundChanged) {
        skin_data_.BackgroundChanged = true;
        StartSpeedButtonFade(press_event);
        ShowControlGlow(skin_data_, press_event);
        return;
    }
    skin_data_.BackgroundChanged = true;
    // A running fade is stopped so that the immediate refresh shows the cache, not an old step.
    if (anim_timer_ && anim_timer_->Enabled())
        StopSpeedButtonFade();
    RefreshButton();
    ShowControlGlow(skin_data_, press_event);
}

void TsSpeedButton::StartSpeedButtonFade(bool press_event) {
    // A running animation ends first; the new one starts from the picture shown now, at the
    // level the old one had left to go.
    int level = 1;
    TBitmap shown;
    if (anim_timer_) {
        // Continues from what the old fade had left. Example: 10 steps at step 7 start the new
        // fade at step 3, capped by the new step count.
        level = std::max(anim_timer_->FadeSteps - anim_timer_->FadeStep, 1);
        // The step picture counts only after a step has been made; otherwise the cache is the look
        // shown now.
        if (anim_timer_->StepImage.Width() == width_ && step_made_)
            shown = anim_timer_->StepImage.Clone();
        anim_timer_->SetEnabled(false);
        anim_timer_.reset();
        step_made_ = false;
    }
    const TsGeneralData* section = skin_data_.Section();
    // Without fading, the function returns after the old timer is freed, and nothing is animated.
    if (!section || !section->FadingEnabled || !skin_data_.CacheBitmap)
        return;
    auto timer = std::make_unique<TsAnimTimer>();
    timer->FadedData = &skin_data_;
    timer->FadeSteps = FadeStepsFor(section->FadingIterations, press_event);
    timer->FadeStep = std::min(level, timer->FadeSteps);
    // StartImage holds the look before the change; PaintButtonImage then puts the new look into
    // the cache.
    timer->StartImage = shown.Empty() ? skin_data_.CacheBitmap->Clone() : std::move(shown);
    anim_timer_ = std::move(timer);
    // The new look, composed without being shown, with the controls lying over the button.
    PaintButtonImage();
    PaintOverlappingControls();
    anim_timer_->OnTimer = [this](TComponent*) { AnimationStep(); };
    anim_timer_->SetEnabled(true);
    // The first step is made at once, not at the first tick.
    AnimationStep();
}

void TsSpeedButton::AnimationStep() {
    TsAnimTimer* timer = anim_timer_.get();
    // InStep guards against re-entry when a step causes a tick to run again.
    if (!timer || timer->InStep)
        return;
    timer->InStep = true;
    const bool stepped = timer->MakeStep();
    timer->InStep = false;
    if (!stepped) {
        // Over: the button ends the animation (which frees the timer) and shows its look.
        Perform(SM_ALPHACMD, WPARAM(AlphaCommandParam(acStopFading)), 0);
        return;
    }
    step_made_ = true;
    // Setting PaintedState to -1 makes the state look unpainted, so the look after the fade is
    // repainted.
    skin_data_.PaintedState = -1;
    // Locks painting, then shows the step; acPaintFadeStep clears the lock and copies the step
    // picture to the parent.
    Perform(SM_ALPHACMD, WPARAM(AlphaCommandParam(acSetPaintLock, 0)), 0);
    Perform(SM_ALPHACMD, WPARAM(AlphaCommandParam(acPaintFadeStep)), 0);
    ++timer->FadeStep;
}

void TsSpeedButton::StopSpeedButtonFade() {
    if (!anim_timer_)
        return;
    anim_timer_->SetEnabled(false);
    const bool stepped = step_made_;
    step_made_ = false;
    // Moved out first, so ShownPicture returns the cache while RefreshButton runs.
    std::unique_ptr<TsAnimTimer> timer = std::move(anim_timer_);
    // A refresh is needed only if a step was shown, and never on a button being destroyed.
    if (stepped && !HasState(csDestroying)) {
        skin_data_.BackgroundChanged = true;
        RefreshButton();
    }
    // Freed last: this may run inside the timer's own tick, which touches it no more.
    timer.reset();
}

// Returns true when the click is consumed by the drop-down menu, so WndProc skips normal handling.
bool TsSpeedButton::OpenDropDown(int x) {
    if (button_style_ != tbsDropDown || !dropdown_menu_ || !enabled_)
        return false;
    // With an OnClick handler, only clicks right of width_ - DropDownWidth open the menu; the rest
    // of the button clicks as usual.
    if (OnClick && x <= width_ - DropDownWidth)
        return false;
    DropDownButton = this;
    StopSpeedButtonFade();
    // A menu is already open, so the click is consumed and no second menu is opened.
    if (DropDownMenuOpen)
        return true;
    DropDownMenuOpen = true;
    menu_showing_ = true;
    skin_data_.BackgroundChanged = true;
    if (!OnClick)
        SetButtonState(bsDown);
    RefreshButton();
    // The menu opens just under the button's bottom-left corner, in screen coordinates.
    POINT at{left_, top_ + height_ + 1};
    if (parent_ && parent_->HandleAllocated())
        ClientToScreen(parent_->Handle(), &at);
    // The chosen item's OnClick runs before Popup returns: it may throw, or free this button.
    const std::weak_ptr<bool> alive = alive_;
    struct TMenuClosed {
        TsSpeedButton* Button;
        std::weak_ptr<bool> Alive;
        // Runs on every exit, an exception included. It resets the process-wide state, and it
        // touches the button only when the button is still alive.
        ~TMenuClosed() {
            DropDownMenuOpen = false;
            DropDownButton = nullptr;
            if (!Alive.expired())
                Button->menu_showing_ = false;
        }
    } closed{this, alive};
    dropdown_menu_->SetPopupComponent(this);
    dropdown_menu_->Popup(at.x, at.y);
    // The button was freed inside the menu, so its members must not be used.
    if (alive.expired())
        return true;
    POINT cursor;
    GetCursorPos(&cursor);
    if (parent_ && parent_->HandleAllocated())
        ScreenToClient(parent_->Handle(), &cursor);
    const RECT bounds = BoundsRect();
    // If the cursor left during the menu while the button still counts as under the mouse, the
    // leave is sent now.
    if (!PtInRect(&bounds, cursor) && MouseInControl())
        Perform(CM_MOUSELEAVE, 0, LPARAM(this));
    menu_showing_ = false;
    if (!OnClick)
        SetButtonState(Down() ? bsExclusive : bsUp);
    skin_data_.BackgroundChanged = true;
    RefreshButton();
    return true;
}

void TsSpeedButton::WndProc(TMessage& message) {
    TsCommonData& data = skin_data_;
    const bool own = message.LParam == LPARAM(data.GetSkinManager());
    // Skin commands are answered here and never reach the window-message handling below.
    if (message.Msg == SM_ALPHACMD) {
        switch (AlphaCommandOf(message.WParam)) {
        // acNewSkin from another manager falls to the skin state's general handling.
        case acNewSkin:
            if (own) {
                data.HandleSkinCommand(message);
                return;
            }
            break;
        case acRemoveSkin:
            if (own && !HasState(csDestroying)) {
                StopSpeedButtonFade();
                data.HandleSkinCommand(message);
                if (visible_)
                    Invalidate();
            }
            // The removal always reaches the base class, whatever manager sends it.
            TSpeedButton::WndProc(message);
            return;
        case acRepaintSkin:
            if (own) {
                data.HandleSkinCommand(message);
                if (visible_)
                    Invalidate();
                return;
            }
            break;
        case acResumePaint:
            // A refresh runs only when painting was held back; otherwise the skin state handles
            // the command.
            if (data.Updating() || data.PaintLocked) {
                data.PaintLocked = false;
                RefreshButton();
                return;
            }
            break;
        case acIsSkinned:
            message.Result = 1;
            return;
        case acPaintFadeStep:
            data.PaintLocked = false;
            ShowPicture();
            return;
        case acParentNotReady:
            if (data.Skinned()) {
                // A skinned button asks its parent to wait while its own painting is locked.
                message.Result = data.PaintLocked ? 1 : 0;
                return;
            }
            break;
        case acSectionChanged:
            if (data.Skinned()) {
                RefreshButton();
                return;
            }
            break;
        case acStopFading:
            StopSpeedButtonFade();
            return;
        default:
            break;
        }
        if (!data.HandleSkinCommand(message))
            TSpeedButton::WndProc(message);
        return;
    }

    // When not ready or not skinned, hover is still tracked, so the first skinned paint shows the
    // right state.
    if (!Ready() || !data.Skinned()) {
        if (message.Msg == CM_MOUSEENTER && enabled_)
            data.Hovered = true;
        if (message.Msg == CM_MOUSELEAVE && enabled_)
            data.Hovered = false;
        if (!data.HandleWindowMessage(message))
            TSpeedButton::WndProc(message);
        return;
    }

    switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // A resized or moved button sees a different background behind it, so its picture is
        // stale.
        if (visible_)
            data.BackgroundChanged = true;
        break;
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    case WM_LBUTTONUP:
        // A fade under way ends at once (and shows the button's look).
        if (ShownPicture() != skin_data_.CacheBitmap.get())
            StopSpeedButtonFade();
        if (button_style_ == tbsDropDown && enabled_) {
            menu_showing_ = false;
            if (DropDownButton == this)
                DropDownButton = nullptr;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The x coordinate is read as signed 16 bits, so positions left of the button stay
        // negative.
        if (OpenDropDown(short(LOWORD(message.LParam))))
            return;
        break;
    case CM_TEXTCHANGED:
        if (show_caption_) {
            data.BackgroundChanged = true;
            // The base class updates the text first, so the refresh draws the new caption.
            TSpeedButton::WndProc(message);
            RefreshButton();
            return;
        }
        break;
    case CM_MOUSEENTER:
        if (enabled_) {
            TSpeedButton::WndProc(message);
            // The look changes only on the first enter, so repeated enter messages do not restart
            // a fade.
            if (!data.Hovered) {
                data.Hovered = true;
                ChangeButtonLook(false, CanAnimate(aeMouseEnter, animat_events_,
                                                   data.GetSkinManager()));
            }
            data.HandleWindowMessage(message);
            return;
        }
        break;
    case CM_MOUSELEAVE:
        if (enabled_ && data.Hovered) {
            TSpeedButton::WndProc(message);
            data.Hovered = false;
            if (visible_)
                ChangeButtonLook(false, CanAnimate(aeMouseLeave, animat_events_,
                                                   data.GetSkinManager()));
            data.HandleWindowMessage(message);
            return;
        }
        break;
    default:
        break;
    }

    if (!data.HandleWindowMessage(message))
        TSpeedButton::WndProc(message);

    // Presses and releases change the look after the base class has updated the button's state.
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ChangeButtonLook(true, CanAnimate(aeMouseDown, animat_events_, data.GetSkinManager()));
        break;
    case WM_LBUTTONUP:
        if (!HasState(csDestroying))
            ChangeButtonLook(true, CanAnimate(aeMouseUp, animat_events_, data.GetSkinManager()));
        break;
    case CM_VISIBLECHANGED:
        data.Hovered = false;
        break;
    case CM_BUTTONPRESSED:
        // Only a button of the same group changes its look.
        if (int(message.WParam) != GroupIndex())
            break;
        [[fallthrough]];
    case CM_ENABLEDCHANGED:
        data.BackgroundChanged = true;
        RefreshButton();
        break;
    default:
        break;
    }
}

// The name tables and the class information are function-local statics, built on the first call;
// the property names match those in form definitions.
const TClassInfo& TsSpeedButton::StaticClassInfo() {
    static const TEnumInfo StyleNames{{{"tbsButton", tbsButton},
                                       {"tbsCheck", tbsCheck},
                                       {"tbsDropDown", tbsDropDown},
                                       {"tbsSeparator", tbsSeparator},
                                       {"tbsDivider", tbsDivider}}};
    static const TEnumInfo AlignmentNames{
        {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}};
    static const TEnumInfo GlyphKindNames{{{"dgBlended", dgBlended}, {"dgGrayed", dgGrayed}}};
    static const TEnumInfo KindNames{{{"dkBlended", dkBlended}, {"dkGrayed", dkGrayed}}};
    static const TEnumInfo EventNames{{{"aeMouseEnter", aeMouseEnter},
                                       {"aeMouseLeave", aeMouseLeave},
                                       {"aeMouseDown", aeMouseDown},
                                       {"aeMouseUp", aeMouseUp},
                                       {"aeGlobalDef", aeGlobalDef}}};
    using B = TsSpeedButton;
    static const TClassInfo info =
        PublishSkinData(TClassBuilder<B>("TsSpeedButton", &TSpeedButton::StaticClassInfo())
                            .Creatable())
            .Enum("ButtonStyle", StyleNames, &B::ButtonStyle, &B::SetButtonStyle)
            .Property(ComponentProperty<B, TPopupMenu>("DropdownMenu", &B::DropdownMenu,
                                                       &B::SetDropdownMenu))
            .Property(ComponentProperty<B, TImageList>("Images", &B::Images, &B::SetImages))
            .Integer("ImageIndex", &B::ImageIndex, &B::SetImageIndex)
            .Integer("Blend", &B::Blend, &B::SetBlend)
            .Boolean("Grayed", &B::Grayed, &B::SetGrayed)
            .SetOf("DisabledGlyphKind", GlyphKindNames, &B::DisabledGlyphKind,
                   &B::SetDisabledGlyphKind)
            .SetOf("DisabledKind", KindNames, &B::DisabledKind, &B::SetDisabledKind)
            .Boolean("Reflected", &B::Reflected, &B::SetReflected)
            .Boolean("ShowCaption", &B::ShowCaption, &B::SetShowCaption)
            .Enum("Alignment", AlignmentNames, &B::Alignment, &B::SetAlignment)
            .Enum("TextAlignment", AlignmentNames, &B::TextAlignment, &B::SetTextAlignment)
            .Integer("TextOffset", &B::TextOffset, &B::SetTextOffset)
            .Boolean("DrawOverBorder", &B::DrawOverBorder, &B::SetDrawOverBorder)
            .SetOf("AnimatEvents", EventNames, &B::AnimatEvents, &B::SetAnimatEvents)
            .Build();
    return info;
}

} // namespace kalvo
