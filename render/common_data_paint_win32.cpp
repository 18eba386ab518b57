// The painting operations of the control skin state: the control's whole background, its
// border corners against a changed parent, and the copy of its cache to the screen.
#include "render/common_data_win32.h"

#include "app/framework/controls/control_paint.h"
#include "app/framework/win_control.h"
#include "render/border_painter.h"
#include "render/mask_image.h"
#include "render/mask_layout.h"
#include "render/pixel_copy.h"
#include "render/section_painter.h"

#include <algorithm>
#include "skin/skin_manager_win32.h"

namespace kalvo {

namespace {

TRect ToTRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A group box window of the system's button class without a sunken edge.
bool IsFramedGroupBox(HWND window) {
    wchar_t name[8] = {};
    GetClassNameW(window, name, 8);
    return lstrcmpiW(name, L"Button") == 0 &&
           (GetWindowLongPtrW(window, GWL_STYLE) & 0x0F) == BS_GROUPBOX &&
           !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

} // namespace

void TsCommonData::PaintControlSkin(const BackgroundInfo& background, bool fill_centre, int state,
                                    const RECT& rect, POINT offset, TBitmap& bitmap,
                                    bool use_background) {
    const TsSkinModel* skin = Skin();
    const TsGeneralData* section = Section();
    if (!skin || !section || rect.left < 0 || rect.top < 0 || rect.right > bitmap.Width() ||
        rect.bottom > bitmap.Height())
        return;
    const TRect area = ToTRect(rect);
    PaintSectionFill(*skin, SectionIndex, background, state, area, {offset.x, offset.y}, bitmap,
                     TextureIndex, HotTextureIndex,
                     custom_color_ ? OwnerColor() : TransparentColor);
    const BackgroundInfo shifted = Shifted(background, offset.x, offset.y);
    if (skin->MaskIndexValid(BorderMaskIndex))
        PaintBorderMask(bitmap, area, fill_centre, shifted, *skin, BorderMaskIndex, state,
                        use_background);
    DrawCornerImages(bitmap, area, state, *skin, *section);
}

void TsCommonData::PaintControlSkinFrom(TControl& control, bool use_background, bool fill_centre,
                                        int state, TBitmap& bitmap, POINT offset,
                                        const RECT& rect) {
    TBackgroundQuery query;
    QueryBackground(query, control, false);
    PaintControlSkin(ToBackgroundInfo(query), fill_centre, state, rect, offset, bitmap,
                     use_background);
}

void TsCommonData::UpdateCorners(int state, int corners) {
    const TsSkinModel* skin = Skin();
    if (!skin || !skin->MaskIndexValid(BorderMaskIndex) || !CacheBitmap || !OwnerControl ||
        OwnerControl->Width() < 2 || OwnerControl->Height() < 2 ||
        CacheBitmap->Width() != OwnerControl->Width() ||
        CacheBitmap->Height() != OwnerControl->Height())
        return;
    const TsMaskData& mask = skin->MaskTable[std::size_t(BorderMaskIndex)];
    const BackgroundInfo behind = Shifted(ToBackgroundInfo(ParentBackground(*OwnerControl)),
                                          OwnerControl->Left(), OwnerControl->Top());
    const int w = CacheBitmap->Width();
    const int h = CacheBitmap->Height();
    // The corners painted again over a copy of the picture, their see-through pixels taking
    // what lies behind the control now. Which pixels those are: the border painted over one
    // grey picture twice, over black and over white behind it; where the two differ, the
    // border lets the background through. A border mixed in through mask rows gives only
    // those pixels back (mixing its other pixels in again would darken them at every paint,
    // and a fill or a caption under large corners stays); a plain one its own pixels too.
    TBitmap work(w, h, pf24bit);
    CopyRect(work, {0, 0}, *CacheBitmap, {0, 0, w, h});
    PaintBorderMask(work, {0, 0, w, h}, false, behind, *skin, BorderMaskIndex, state, true);
    constexpr TColor grey = 0x808080;
    TBitmap over_black(w, h, pf24bit);
    TBitmap over_white(w, h, pf24bit);
    over_black.Fill(grey);
    over_white.Fill(grey);
    PaintBorderMask(over_black, {0, 0, w, h}, false, ColorBackground(0x000000), *skin,
                    BorderMaskIndex, state, true);
    PaintBorderMask(over_white, {0, 0, w, h}, false, ColorBackground(0xFFFFFF), *skin,
                    BorderMaskIndex, state, true);
    const bool mixed = HasMaskRows(mask);
    const TRect pieces[] = {
        {0, 0, mask.WL, mask.WT},         // top left
        {0, h - mask.WB, mask.WL, h},     // bottom left
        {w - mask.WR, 0, w, mask.WT},     // top right
        {w - mask.WR, h - mask.WB, w, h}, // bottom right
    };
    for (int i = 0; i < 4; ++i) {
        if (!(corners & (1 << i)))
            continue;
        const TRect& piece = pieces[i];
        for (int y = std::max(piece.Top, 0); y < std::min(piece.Bottom, h); ++y)
            for (int x = std::max(piece.Left, 0); x < std::min(piece.Right, w); ++x)
                if (!mixed || over_black.Pixel(x, y) != over_white.Pixel(x, y))
                    CacheBitmap->SetPixel(x, y, work.Pixel(x, y));
    }
}

void TsCommonData::CopyCacheToDC(const RECT& source, HDC dc, const RECT& dest,
                                 bool refresh_corners) {
    if (!CacheBitmap)
        return;
    if (refresh_corners)
        UpdateCorners(0, crAll);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, dest.left, dest.top, dest.right, dest.bottom);
    CopyBitmapToDC(*CacheBitmap, source, dc, dest.left, dest.top);
    RestoreDC(dc, saved);
}

void TsCommonData::CopyCacheToDC(HWND window, const RECT& source, HDC dc, const RECT& dest,
                                 bool refresh_corners) {
    if (!CacheBitmap)
        return;
    const int saved = SaveDC(dc);
    // A group box covers only its frame (the skin's GROUPBOX margins and its caption strip):
    // the inside shows what lies behind it. Every other child window is left out whole.
    const TsSkinManager* manager = GetSkinManager();
    const TsSkinModel* skin = manager ? &manager->SkinModel() : nullptr;
    const int frame = skin ? skin->FindMask(skin->FindSection("GROUPBOX"), "GROUPBOX", "BORDERSMASK")
                           : -1;
    ForEachVisibleChildWindow(window, [&](HWND child, const RECT& bounds) {
        if (frame < 0 || !IsFramedGroupBox(child)) {
            ExcludeClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
            return;
        }
        const TsMaskData& mask = skin->MaskTable[std::size_t(frame)];
        const int caption = int(SendMessageW(child, SM_ALPHACMD,
                                             WPARAM(AlphaCommandParam(acCaptionHeight)), 0));
        ExcludeClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.top + caption);
        ExcludeClipRect(dc, bounds.left, bounds.top, bounds.left + mask.WL, bounds.bottom);
        ExcludeClipRect(dc, bounds.right - mask.WR, bounds.top, bounds.right, bounds.bottom);
        ExcludeClipRect(dc, bounds.left, bounds.bottom - mask.WB, bounds.right, bounds.bottom);
    });
    CopyCacheToDC(source, dc, dest, refresh_corners);
    RestoreDC(dc, saved);
}

} // namespace kalvo
