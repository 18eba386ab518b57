/*
 * Paints the skinned group box into its skin-data cache bitmap and copies that bitmap to the
 * window. CaptionRect alone places the caption band, both for painting and for the acCaptionHeight
 * answer. HandleCommand answers skin commands and passes many of them on to the children. WndProc
 * sends painting to PaintSkinned only while the box is skinned.
 */
#include "controls/s_group_box.h"

#include "app/framework/class_info.h"
#include "app/framework/controls/control_paint.h"
#include "app/framework/platform/text_convert.h"
#include "controls/skinned_container.h"
#include "render/pixel_copy.h"
#include "render/section_painter.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_manager_win32.h"

#include <algorithm>

namespace kalvo {

void TsGroupBox::SetCaptionLayout(TsGroupCaptionLayout layout) {
    caption_layout_ = layout;
    // The layout only moves the caption, so a box without text needs no repaint.
    if (!Text().empty())
        skin_data_.RequestRepaint();
}

void TsGroupBox::SetCaptionYOffset(int offset) {
    caption_y_offset_ = offset;
    skin_data_.RequestRepaint();
    // Realign is needed because ClientRect depends on the offset, and the children must move with
    // it.
    Realign();
}

void TsGroupBox::SetCaptionSkin(const std::wstring& section) {
    caption_skin_ = UpperSectionName(section);
    skin_data_.RequestRepaint();
}

bool TsGroupBox::RightToLeft() const {
    // Without a window the box counts as left-to-right.
    return HandleAllocated() && (GetWindowLongPtrW(WindowHandle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
}

RECT TsGroupBox::CaptionRect() const {
    const std::wstring caption = Text();
    const int text_width = caption.empty() ? 0 : int(MeasureText(font_.Handle(), caption,
                                                                 DT_SINGLELINE).cx);
    // The line height is measured on a W, so an empty caption still gets a band.
    const int line = int(MeasureText(font_.Handle(), L"W", DT_SINGLELINE).cy);
    // For example, a 13-pixel line gives h = 15, and a zero-height line still gives 6.
    const int h = std::max(4, line) + 2;
    RECT band{0, 0, 0, h};
    // Unskinned, the offset does not move the band. Skinned, a positive offset lengthens the band
    // downward, and a negative one shifts the whole band above the box.
    if (skin_data_.Skinned()) {
        band.bottom = h + caption_y_offset_;
        if (caption_y_offset_ < 0)
            band.top = caption_y_offset_;
    }
    const bool rtl = RightToLeft();
    // For example, with width 200 and text 80, the centred layout gives left 55 and the right
    // layout gives 106. Right-to-left swaps the left and right layouts.
    if (caption_layout_ == clTopCenter)
        band.left = (width_ - text_width - 10) / 2;
    else if ((caption_layout_ == clTopLeft) != rtl)
        band.left = 6;
    else
        band.left = width_ - text_width - 14;
    band.left = std::max<LONG>(band.left, 0);
    // The band runs 8 pixels past the text and is clamped to the box; for example, 6 + 80 + 8 =
    // 94.
    band.right = std::min<LONG>(band.left + text_width + 8, width_);
    return band;
}

RECT TsGroupBox::ClientRect() const {
    RECT client = TGroupBox::ClientRect();
    // Only the top moves, and never past the bottom; a negative offset raises it.
    client.top = std::min<LONG>(client.top + caption_y_offset_, client.bottom);
    return client;
}

void TsGroupBox::RebuildCache() {
    skin_data_.PrepareCache();
    TBitmap& cache = *skin_data_.CacheBitmap;
    const BackgroundInfo behind = ToBackgroundInfo(ParentBackground(*this));
    const RECT band = CaptionRect();
    const int band_height = band.bottom - band.top;
    // The strip above the frame shows the parent.
    const TRect strip{0, 0, width_, std::min(band_height, height_)};
    // Copies the parent's pixels at the box's position, shifted by the query's offsets; when no
    // bitmap is ready, it fills with the parent's colour.
    if (behind.Ready)
        CopyRect(cache, {0, 0}, *behind.Bitmap,
                 {strip.Left + behind.OffsetX + left_, strip.Top + behind.OffsetY + top_,
                  strip.Right + behind.OffsetX + left_, strip.Bottom + behind.OffsetY + top_});
    else
        FillRect(cache, strip, behind.FillColor);
    // A raised caption lets the frame start at the top. Otherwise the frame starts mid-band, so a
    // band of 15 gives 7.
    const int frame_top = caption_y_offset_ < 0 ? 0 : band_height / 2;
    skin_data_.PaintControlSkin(behind, false, 0, {0, frame_top, width_, height_},
                                {left_, top_}, cache, true);
    const std::wstring caption = Text();
    if (!caption.empty()) {
        const TsSkinManager* manager = skin_data_.GetSkinManager();
        const TsSkinModel& skin = manager->SkinModel();
        const std::string name = caption_skin_.empty() ? "CHECKBOX" : WideToAnsi(caption_skin_);
        // The part of the band above the box is not painted, but the text is still centred in the
        // full band.
        const RECT visible{band.left, std::max<LONG>(band.top, 0), band.right, band.bottom};
        // State 1 is used while the skin data reports focus, otherwise 0.
        PaintSection(skin, skin.FindSection(name), behind, cache, {left_, top_},
                     {visible.left, visible.top, visible.right, visible.bottom},
                     skin_data_.Focused ? 1 : 0, true);
        const TBitmapDC canvas(cache);
        skin_data_.WriteSkinnedText(canvas.Handle(), caption, enabled_, false,
                                    DT_CENTER | DT_VCENTER | DT_SINGLELINE, band);
    }
    // Cleared so that acParentNotReady stops reporting this picture as stale.
    skin_data_.BackgroundChanged = false;
}

void TsGroupBox::PaintSkinned(HDC dc) {
    // During an animated skin change, a box that is not showing is not painted.
    if (SkinChangeAnimating && !Showing())
        return;
    if (skin_data_.PaintMustWait())
        return;
    // The box is partly hidden when either corner, one pixel inside, lies outside the parent's
    // client area.
    if (skin_data_.RepaintIfMoved() && parent_) {
        const RECT parent_client = parent_->ClientRect();
        const POINT first{left_ + 1, top_ + 1};
        const POINT last{left_ + width_ - 2, top_ + height_ - 2};
        skin_data_.PartlyHidden = !PtInRect(&parent_client, first) || !PtInRect(&parent_client, last);
    } else {
        skin_data_.PartlyHidden = false;
    }
    // The cache is reused only when AlwaysRepaint is set and a cache of the current width exists.
    if (!skin_data_.AlwaysRepaint || !skin_data_.CacheBitmap ||
        skin_data_.CacheBitmap->Width() != width_)
        RebuildCache();
    const RECT whole{0, 0, width_, height_};
    skin_data_.CopyCacheToDC(WindowHandle(), whole, dc, whole, false);
    // Children are painted after the cached picture, so they lie over it.
    PaintControls(dc);
}

bool TsGroupBox::HandleCommand(TMessage& message) {
    // own means the command came from this box's skin manager. For acRepaintSkin and acStopFading
    // the children get the command even when it is not own, and for acNewSkin they always do.
    const bool own = message.LParam == LPARAM(skin_data_.GetSkinManager());
    switch (AlphaCommandOf(message.WParam)) {
    case acNewSkin:
        // Children get a new skin before the box's own state takes it.
        SendToChildren(*this, message);
        if (own)
            skin_data_.HandleSkinCommand(message);
        return true;
    case acRemoveSkin:
    case acRepaintSkin:
        if (own)
            skin_data_.HandleSkinCommand(message);
        // The children lose their skin only with the skin itself, not with this box's.
        if (AlphaCommandOf(message.WParam) == acRepaintSkin || SendingRemoveSkin)
            SendToChildren(*this, message);
        if (own)
            Repaint();
        return true;
    case acStopFading:
        skin_data_.HandleSkinCommand(message);
        SendToChildren(*this, message);
        return true;
    case acGetBackground:
        // With a caption section of its own the box shows its picture to its children.
        if (!caption_skin_.empty() && message.LParam) {
            skin_data_.AnswerWithCache(*reinterpret_cast<TBackgroundQuery*>(message.LParam));
            return true;
        }
        return skin_data_.HandleSkinCommand(message);
    case acParentNotReady:
        // 1 tells children to wait while the box's picture is stale or is being updated.
        message.Result =
            skin_data_.Skinned() && (skin_data_.BackgroundChanged || skin_data_.Updating()) ? 1
                                                                                            : 0;
        return true;
    case acCaptionHeight: {
        const RECT band = CaptionRect();
        message.Result = band.bottom - band.top;
        return true;
    }
    case acResumePaint:
        // Redraws, frame included, only when the lock has lifted and the box is showing with a
        // window.
        if (skin_data_.ResumeFromLock() && Showing() && HandleAllocated())
            RedrawWindow(WindowHandle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        return true;
    case acSetAlwaysRepaint:
        skin_data_.HandleSkinCommand(message);
        // Once AlwaysRepaint is on, the cache is built at once so PaintSkinned can reuse it.
        if (skin_data_.AlwaysRepaint && skin_data_.Skinned())
            RebuildCache();
        return true;
    default:
        return skin_data_.HandleSkinCommand(message);
    }
}

void TsGroupBox::WndProc(TMessage& message) {
    switch (message.Msg) {
    case SM_ALPHACMD:
        // What the skin state does not answer goes to the box itself.
        if (!HandleCommand(message))
            TGroupBox::WndProc(message);
        return;
    case WM_ERASEBKGND:
        // Skinned painting covers the whole box, so erasing is skipped.
        if (skin_data_.Skinned()) {
            message.Result = 1;
            return;
        }
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (skin_data_.Skinned() && HandleAllocated() && !HasState(csDestroying)) {
            PaintContainer(*this, WindowHandle(), message.WParam, Visible(),
                           [this](HDC dc) { PaintSkinned(dc); });
            return;
        }
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        // A new font or text changes the caption; a box without text has no caption to repaint.
        if (!Text().empty())
            skin_data_.RequestRepaint();
        break;
    default:
        break;
    }
    TsSkinned::WndProc(message);
}

const TClassInfo& TsGroupBox::StaticClassInfo() {
    static const TEnumInfo LayoutNames{
        {{"clTopLeft", clTopLeft}, {"clTopCenter", clTopCenter}, {"clTopRight", clTopRight}}};
    using G = TsGroupBox;
    static const TClassInfo info =
        PublishSkinData(TClassBuilder<G>("TsGroupBox", &TGroupBox::StaticClassInfo()).Creatable())
            .Enum("CaptionLayout", LayoutNames, &G::CaptionLayout, &G::SetCaptionLayout)
            .Integer("CaptionYOffset", &G::CaptionYOffset, &G::SetCaptionYOffset)
            .String("CaptionSkin", &G::CaptionSkin, &G::SetCaptionSkin)
            .Build();
    return info;
}

} // namespace kalvo
