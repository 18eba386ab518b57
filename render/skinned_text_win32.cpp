// Text in a skin section's colours: the four contour colours of the state drawn one pixel
// off to each side, then the text itself.
#include "render/common_data_win32.h"

#include "app/framework/win_control.h"
#include "render/blend.h"
#include "skin/alpha_commands.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_manager_win32.h"

namespace kalvo {

namespace {

// The state's contours (left, top, right, bottom, each only when set), then the text.
void DrawContouredText(HDC dc, const std::wstring& text, const TsTextColors& colors, RECT rect,
                       UINT format, bool keep_font_color) {
    // With keep_font_color set, no contour is drawn and the text colour is not touched, so the
    // text comes out in whatever colour the DC already holds; WriteSkinnedText sets the owner's
    // font colour first in that case.
    if (!keep_font_color) {
        const std::pair<TColor, POINT> contours[] = {{colors.TCLeft, {-1, 0}},
                                                     {colors.TCTop, {0, -1}},
                                                     {colors.TCRight, {1, 0}},
                                                     {colors.TCBottom, {0, 1}}};
        // The contours are drawn before the text, so the text lands on top of them and each
        // contour shows only as a one-pixel fringe on its side.
        for (const auto& [color, shift] : contours) {
            // clNone marks an unset contour; that side gets no fringe.
            if (color == clNone)
                continue;
            // The shift is applied to a copy, so every contour and the final text start from the
            // same unmoved rectangle.
            RECT moved = rect;
            OffsetRect(&moved, shift.x, shift.y);
            SetTextColor(dc, ColorToRGB(color));
            DrawTextW(dc, text.c_str(), int(text.size()), &moved, format);
        }
        // The loop leaves the last contour's colour selected, so the main colour has to be set
        // again after it.
        SetTextColor(dc, ColorToRGB(colors.Color));
    }
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
}

} // namespace

void TsCommonData::WriteSkinnedText(HDC dc, const std::wstring& text, bool enabled, bool hot,
                                    UINT format, RECT rect) const {
    // SaveDC/RestoreDC undo the font selection, the clip, the background mode and the text colour
    // set below.
    const int saved = SaveDC(dc);
    HFONT underlined = nullptr;
    if (OwnerControl) {
        HFONT font = OwnerControl->Font().Handle();
        // A hot WEBBUTTON gets an underlined copy of the owner's font. It is freed only after
        // RestoreDC has put the previous font back, so it is no longer selected when deleted.
        if (hot && skin_section_ == L"WEBBUTTON") {
            LOGFONTW description{};
            GetObjectW(font, sizeof description, &description);
            description.lfUnderline = TRUE;
            underlined = CreateFontIndirectW(&description);
            font = underlined;
        }
        SelectObject(dc, font);
    }
    // The clip bounds every draw below, including those with DT_NOCLIP and the contours shifted
    // one pixel outside the rectangle.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (!text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        const TsSkinModel* skin = Skin();
        const bool skinned = Skinned();
        const TColor own_color = OwnerControl ? OwnerControl->Font().Color() : clWindowText;
        if (enabled && skinned) {
            int index = SectionIndex;
            const TsGeneralData& own = skin->SectionTable[std::size_t(index)];
            const int transparency = hot ? own.HotTransparency : own.Transparency;
            // Check boxes, radio buttons, group boxes, and non-windowed controls that use their
            // parent's font, take their colours from the section OwnFontSectionOf returns, but
            // only when their own section is transparent in this state.
            const bool asks_parent =
                ControlKind == ckCheckBox || ControlKind == ckRadioButton ||
                ControlKind == ckGroupBox ||
                (OwnerControl && !dynamic_cast<const TWinControl*>(OwnerControl) &&
                 OwnerControl->ParentFont() && OwnerControl->Parent());
            if (asks_parent && transparency > 0 && OwnerControl)
                index = OwnFontSectionOf(*skin, *OwnerControl, index);
            const TsGeneralData& section = skin->SectionTable[std::size_t(index)];
            // A custom font keeps the owner's font colour; DrawContouredText is then told to keep
            // it, so no contours are drawn.
            if (custom_font_)
                SetTextColor(dc, ColorToRGB(own_color));
            DrawContouredText(dc, text, hot ? section.HotFontColor : section.FontColor, rect,
                              format | DT_NOCLIP, custom_font_);
        } else if (enabled) {
            SetTextColor(dc, ColorToRGB(own_color));
            DrawTextW(dc, text.c_str(), int(text.size()), &rect, format | DT_NOCLIP);
        } else if (const TsGeneralData* section = Section()) {
            const TsSkinManager* manager = GetSkinManager();
            SetTextColor(dc, ColorToRGB(MixColors(ColorToRGB(section->FontColor.Color),
                                                  manager->GlobalSkinColor(), 0.4)));
            DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
        } else {
            SetTextColor(dc, ColorToRGB(own_color));
            DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
        }
    }
    RestoreDC(dc, saved);
    if (underlined)
        DeleteObject(underlined);
}

void WriteSectionText(HDC dc, const std::wstring& text, bool enabled,
                      const TsSkinManager* manager, bool hot, int section_index, UINT format,
                      RECT rect) {
    // Nothing is drawn without a default skin manager, even when `manager` is given; a null
    // `manager` falls back to it.
    if (!DefaultSkinManager())
        return;
    if (!manager)
        manager = DefaultSkinManager();
    const TsSkinModel& skin = manager->SkinModel();
    // An invalid section or empty text returns before the DC is saved or changed.
    if (!skin.SectionIndexValid(section_index) || text.empty())
        return;
    const TsGeneralData& section = skin.SectionTable[std::size_t(section_index)];
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        DrawContouredText(dc, text, hot ? section.HotFontColor : section.FontColor, rect, format,
                          false);
    } else {
        // Unlike WriteSkinnedText, disabled text here is mixed with the section's own Color
        // instead of the global skin colour.
        SetTextColor(dc, ColorToRGB(MixColors(ColorToRGB(section.FontColor.Color),
                                              ColorToRGB(section.Color), 0.4)));
        DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
    }
    RestoreDC(dc, saved);
}

} // namespace kalvo
