/*
 * Paints a skinned panel and relays skin commands to its children. WndProc sends SM_ALPHACMD to
 * HandleCommand and, while skinned, WM_PAINT and WM_PRINTCLIENT through PaintContainer to
 * PaintSkinned. PaintSkinned either copies the cached picture, rebuilt by RebuildCache when stale,
 * or draws through a temporary picture that it frees at once. The shared flag
 * skin_data_.BackgroundChanged marks the picture stale: text, font and custom-colour changes set
 * it, and RebuildCache clears it. Graphic children are painted over the picture afterwards by
 * PaintControls.
 */
#include "controls/s_panel.h"

#include "app/framework/class_info.h"
#include "controls/skinned_container.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_manager_win32.h"

namespace kalvo {

// Hovering counts only against a plain background; a custom colour always rules the cache out,
// unless a skin change is animating. Example: a plain section with a custom colour, not hovered
// and not animating, gives false, so PaintSkinned draws through a temporary picture.
bool TsPanel::Cached() const {
    const bool hot = skin_data_.Hovered;
    return SkinChangeAnimating ||
           (((skin_data_.PlainBackground & pbPlain) == 0 || hot) && !skin_data_.CustomColor());
}

void TsPanel::RebuildCache() {
    skin_data_.PrepareCache();
    TBitmap& cache = *skin_data_.CacheBitmap;
    const RECT whole{0, 0, width_, height_};
    // Without a parent, the section is not painted and the cache keeps whatever it held before.
    if (parent_)
        skin_data_.PaintControlSkinFrom(*parent_, true, false, 0, cache, {left_, top_}, whole);
    const std::wstring caption = Text();
    // The caption and OnPaint are drawn into the cache too, so a later copy of the cache shows
    // them without repainting.
    if (!caption.empty() || OnPaint) {
        const TBitmapDC canvas(cache);
        RECT inside = whole;
        // Each bevel that is not bvNone takes BevelWidth pixels on every side. Example: both
        // bevels set and width 2 give 4, so the caption area shrinks by 4 on each edge.
        const int bevels = ((BevelOuter() != bvNone) + (BevelInner() != bvNone)) * BevelWidth();
        InflateRect(&inside, -bevels, -bevels);
        PaintCaption(canvas.Handle(), inside);
        if (OnPaint)
            OnPaint(this, canvas.Handle());
    }
    // Cleared last, so the next cached paint copies this picture instead of rebuilding it.
    skin_data_.BackgroundChanged = false;
}

// Centres one line of caption in rect: horizontally by DT_CENTER, and vertically by the height of
// a "W" in the panel's font.
void TsPanel::PaintCaption(HDC dc, RECT rect) {
    const std::wstring caption = Text();
    if (caption.empty())
        return;
    // SaveDC and RestoreDC put back the font that was selected before, so callers get their DC
    // unchanged.
    const int saved = SaveDC(dc);
    SelectObject(dc, font_.Handle());
    SIZE line{};
    GetTextExtentPoint32W(dc, L"W", 1, &line);
    rect.top += (rect.bottom - rect.top - line.cy) / 2;
    rect.bottom = rect.top + line.cy;
    skin_data_.WriteSkinnedText(dc, caption, enabled_, false, DT_CENTER | DT_SINGLELINE, rect);
    RestoreDC(dc, saved);
}

// Called by PaintContainer with the DC to paint, while the panel is skinned.
void TsPanel::PaintSkinned(HDC dc) {
    const RECT whole{0, 0, width_, height_};
    if (Cached()) {
        // While the skin state says painting must wait, nothing is drawn now.
        if (skin_data_.PaintMustWait())
            return;
        // Read before PartlyHidden is updated, so a panel that was partly hidden at the last paint
        // rebuilds its picture now.
        const bool stale = skin_data_.BackgroundChanged || skin_data_.PartlyHidden;
        // When moving calls for repainting, the panel remembers whether this paint covers less
        // than its whole area, so the next paint rebuilds.
        if (skin_data_.RepaintIfMoved()) {
            RECT clip;
            GetClipBox(dc, &clip);
            skin_data_.PartlyHidden = !EqualRect(&clip, &whole);
        } else {
            skin_data_.PartlyHidden = false;
        }
        // With AlwaysRepaint set, the stale picture is not rebuilt here and the existing cache is
        // copied as it is.
        if (stale && !skin_data_.AlwaysRepaint)
            RebuildCache();
        skin_data_.CopyCacheToDC(whole, dc, whole, false);
        // Graphic child controls have no window of their own, so they are drawn over the picture.
        PaintControls(dc);
        return;
    }
    // Without a cache and with OnPaint set, only the handler paints the panel.
    if (OnPaint) {
        OnPaint(this, dc);
        return;
    }
    // A plain background: painted through a picture of the moment, freed at once.
    RebuildCache();
    skin_data_.CopyCacheToDC(whole, dc, whole, false);
    // Frees the picture's pixels; setting BackgroundChanged makes the next use of the cache
    // rebuild it first.
    skin_data_.CacheBitmap->SetSize(0, 0);
    skin_data_.BackgroundChanged = true;
    PaintControls(dc);
}

// Returns true when the command was dealt with here; false lets WndProc pass it to TPanel. A
// command counts as this panel's own when its LParam is the panel's skin manager.
bool TsPanel::HandleCommand(TMessage& message) {
    const bool own = message.LParam == LPARAM(skin_data_.GetSkinManager());
    switch (AlphaCommandOf(message.WParam)) {
    case acNewSkin:
        // Children receive a new skin whichever manager sends it; only the panel's own manager
        // changes the panel's skin.
        SendToChildren(*this, message);
        if (own)
            skin_data_.HandleSkinCommand(message);
        return true;
    case acRemoveSkin:
        if (own) {
            skin_data_.HandleSkinCommand(message);
            Invalidate();
        }
        // The children lose their skin only with the skin itself, not with this panel's.
        if (SendingRemoveSkin)
            SendToChildren(*this, message);
        return true;
    case acRepaintSkin:
        if (own) {
            skin_data_.HandleSkinCommand(message);
            if (HandleAllocated())
                RedrawWindow(WindowHandle(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
        }
        // The repaint reaches the children whether or not the manager is the panel's own.
        SendToChildren(*this, message);
        return true;
    case acStopFading:
        skin_data_.HandleSkinCommand(message);
        SendToChildren(*this, message);
        return true;
    case acGetBackground:
        // The panel has no window frame: its picture and its client area start together.
        if (skin_data_.BackgroundChanged && !skin_data_.Updating() && skin_data_.Skinned() &&
            Cached())
            RebuildCache();
        skin_data_.HandleSkinCommand(message);
        return true;
    case acParentNotReady:
        // Unskinned, the panel paints as the standard panel: nothing to wait for.
        message.Result = skin_data_.Skinned() && skin_data_.Updating() ? 1 : 0;
        return true;
    case acResumePaint:
        // Redraws only when the skin state reports leaving a paint lock; the children are resumed
        // in any case.
        if (skin_data_.ResumeFromLock() && HandleAllocated())
            RedrawWindow(WindowHandle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        ResumeChildPainting(*this);
        return true;
    default:
        // Any other command is answered by the skin state, and its result decides whether TPanel
        // sees it.
        return skin_data_.HandleSkinCommand(message);
    }
}

void TsPanel::WndProc(TMessage& message) {
    switch (message.Msg) {
    case SM_ALPHACMD:
        // What the skin state does not answer goes to the panel itself.
        if (!HandleCommand(message))
            TPanel::WndProc(message);
        return;
    case WM_ERASEBKGND:
        // The skinned paint covers the whole client area, so erasing is suppressed to avoid a
        // flash of the plain colour.
        if (skin_data_.Skinned()) {
            message.Result = 1;
            return;
        }
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (skin_data_.Skinned() && HandleAllocated()) {
            // PaintContainer receives the DC from WParam and hands it to PaintSkinned through the
            // lambda.
            PaintContainer(*this, WindowHandle(), message.WParam, Showing(),
                           [this](HDC dc) { PaintSkinned(dc); });
            return;
        }
        break;
    case CM_COLORCHANGED:
        // The colour reaches the picture only when it is a custom colour, so only then is the
        // picture made stale.
        if (skin_data_.CustomColor())
            skin_data_.BackgroundChanged = true;
        break;
    case CM_TEXTCHANGED:
        skin_data_.BackgroundChanged = true;
        Invalidate();
        break;
    case CM_FONTCHANGED:
        // The font shows only through the caption, so an empty caption leaves the picture valid.
        if (!Text().empty())
            skin_data_.BackgroundChanged = true;
        break;
    default:
        break;
    }
    // Every message not returned above, including those that only set flags, reaches the skinned
    // base's handling.
    TsSkinned::WndProc(message);
}

const TClassInfo& TsPanel::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(TClassBuilder<TsPanel>("TsPanel", &TPanel::StaticClassInfo()).Creatable())
            .Build();
    return info;
}

} // namespace kalvo
