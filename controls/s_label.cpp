/*
 * Paints skinned labels from the default skin manager, and only while that manager has a skin
 * active; otherwise TLabel paints them. When SkinSection is found in the skin, the label's
 * rectangle shows that section over the parent's background. The text colour comes from that
 * section, or from the section OwnFontSectionOf picks under GLOBALINFO, or from the skin's global
 * font colour. Labels for which FollowsSkinColor is false keep their font colour, and disabled
 * text is mixed toward the colour behind the label.
 */
#include "controls/s_label.h"

#include "app/framework/class_info.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/background_query_win32.h"
#include "render/blend.h"
#include "render/section_painter.h"
#include "skin/default_skin_manager_win32.h"
#include "render/common_data_win32.h"
#include "skin/skin_manager_win32.h"

#include <algorithm>

namespace kalvo {

namespace {

// The default manager when it has a skin announced.
const TsSkinManager* ActiveManager() {
    const TsSkinManager* manager = DefaultSkinManager();
    return manager && manager->SkinActive() ? manager : nullptr;
}

} // namespace

TsCustomLabel::TsCustomLabel(TComponent* owner) : TLabel(owner) {
    // Transparent from the start, so the parent shows behind the text.
    SetTransparent(true);
}

void TsCustomLabel::SetSkinSection(const std::wstring& section) {
    skin_section_ = UpperSectionName(section);
    Invalidate();
}

int TsCustomLabel::PaintedSectionIndex() const {
    const TsSkinManager* manager = ActiveManager();
    if (!manager || skin_section_.empty())
        return -1;
    const int index = manager->SkinModel().FindSection(WideToAnsi(skin_section_));
    // Index 0 counts as not found, just like a negative index, so the result is either above 0 or
    // -1.
    return index > 0 ? index : -1;
}

int TsCustomLabel::ColorSectionIndex() const {
    const TsSkinManager* manager = ActiveManager();
    if (!manager)
        return -1;
    // A painted section decides the colour. Otherwise OwnFontSectionOf chooses, given the label
    // and GLOBALINFO's index.
    if (const int painted = PaintedSectionIndex(); painted > 0)
        return painted;
    const TsSkinModel& skin = manager->SkinModel();
    return OwnFontSectionOf(skin, *this, skin.FindSection("GLOBALINFO"));
}

TColor TsCustomLabel::TextColor() const {
    const TsSkinManager* manager = ActiveManager();
    if (!manager || !FollowsSkinColor())
        return font_.Color();
    const TsSkinModel& skin = manager->SkinModel();
    const int index = ColorSectionIndex();
    // Without the section, the skin's global font colour (0xFF00FF when it has none).
    const TColor color = skin.SectionIndexValid(index)
                             ? ColorToRGB(skin.SectionTable[std::size_t(index)].FontColor.Color)
                             : manager->GlobalSkinFontColor();
    // A transparent colour from the skin means no colour, so the label's own font colour is kept.
    return color == TransparentColor ? font_.Color() : color;
}

void TsCustomLabel::Paint(HDC dc) {
    const TsSkinManager* manager = ActiveManager();
    if (!manager) {
        TLabel::Paint(dc);
        return;
    }
    RECT rect = ClientRect();
    const TBackgroundQuery query = ParentBackground(*this);
    // An empty label paints no section, so no zero-sized bitmap is made.
    if (const int section = PaintedSectionIndex(); section > 0 && width_ > 0 && height_ > 0) {
        // The section is painted into a 24-bit bitmap of the label's size, which is then copied to
        // the client rectangle.
        TBitmap picture = CreateDIBBitmap(width_, height_, pf24bit);
        PaintSection(manager->SkinModel(), section, ToBackgroundInfo(query), picture,
                     {left_, top_}, {0, 0, width_, height_}, 0, true);
        CopyBitmapToDC(picture, rect, dc, 0, 0);
    } else if (!Transparent()) {
        // An opaque label shows its own colour behind the text.
        HBRUSH brush = CreateSolidBrush(ColorToRGB(color_));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    // Saving the DC keeps the font and modes set below from outlasting this call.
    const int saved = SaveDC(dc);
    SelectObject(dc, font_.Handle());
    SetBkMode(dc, TRANSPARENT);
    TColor color = TextColor();
    if (!enabled_) {
        // The text fades into what lies behind it.
        const BackgroundInfo behind = ToBackgroundInfo(query);
        TColor background = behind.FillColor;
        // Samples the one parent pixel at the label's top-left corner, clamped into the bitmap.
        if (behind.Ready && behind.Bitmap->Width() > 0 && behind.Bitmap->Height() > 0)
            background = behind.Bitmap->Pixel(
                std::clamp(behind.OffsetX + left_, 0, behind.Bitmap->Width() - 1),
                std::clamp(behind.OffsetY + top_, 0, behind.Bitmap->Height() - 1));
        // The text colour is blended with the background by MixColors at 0.4; a transparent
        // background leaves the colour as it is.
        if (background != TransparentColor)
            color = MixColors(ColorToRGB(color), background, 0.4);
    }
    SetTextColor(dc, ColorToRGB(color));
    DrawTextW(dc, text_.c_str(), int(text_.size()), &rect, TextFormat());
    RestoreDC(dc, saved);
}

void TsCustomLabel::WndProc(TMessage& message) {
    if (message.Msg == SM_ALPHACMD) {
        switch (AlphaCommandOf(message.WParam)) {
        case acRemoveSkin:
            // Back to the standard look: the system's text colour.
            if (message.LParam == LPARAM(DefaultSkinManager()) && FollowsSkinColor())
                font_.SetColor(clWindowText);
            Invalidate();
            return;
        case acNewSkin:
        case acRepaintSkin:
            Invalidate();
            return;
        // Other skin commands are swallowed here and never reach TLabel.
        default:
            return;
        }
    }
    TLabel::WndProc(message);
}

const TClassInfo& TsCustomLabel::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TsCustomLabel>("TsCustomLabel", &TLabel::StaticClassInfo())
            .String("SkinSection", &TsCustomLabel::SkinSection, &TsCustomLabel::SetSkinSection)
            .Build();
    return info;
}

void TsLabel::SetUseSkinColor(bool use) {
    use_skin_color_ = use;
    // Repaints so that the new colour source shows at once.
    Invalidate();
}

const TClassInfo& TsLabel::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TsLabel>("TsLabel", &TsCustomLabel::StaticClassInfo())
            .Creatable()
            .Boolean("UseSkinColor", &TsLabel::UseSkinColor, &TsLabel::SetUseSkinColor)
            .Build();
    return info;
}

} // namespace kalvo
