/*
 * Draws text plain or embossed as disabled, measures text, and lays out and paints a button's
 * glyph and caption. DrawButtonFace selects the font, measures the caption and places glyph and
 * caption along the layout's direction. It then picks the glyph's image from the strip by state
 * through GlyphIndex, draws it embossed, alpha-mixed or masked, and draws the caption through
 * DrawControlText. Each routine puts back the font, background mode and text colour it changed on
 * the DC before it returns.
 */
#include "app/framework/controls/control_paint.h"

#include "app/framework/controls/alpha_paint.h"

#include <algorithm>

namespace kalvo {

void DrawControlText(HDC dc, const std::wstring& text, RECT rect, UINT format, TColor color,
                     bool enabled) {
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = GetTextColor(dc);
    if (enabled) {
        SetTextColor(dc, ColorToRGB(color));
        DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
    } else {
        RECT light = rect;
        OffsetRect(&light, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawTextW(dc, text.c_str(), int(text.size()), &light, format);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
        DrawTextW(dc, text.c_str(), int(text.size()), &rect, format);
    }
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
}

// The screen DC only carries the font; with DT_CALCRECT DrawTextW draws nothing and sets rect to
// the text's extent, so width matters only for formats that wrap.
SIZE MeasureText(HFONT font, const std::wstring& text, UINT format, int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &rect, format | DT_CALCRECT);
    SelectObject(dc, old_font);
    ReleaseDC(nullptr, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

TBitmapMask GlyphMask(const TBitmap& bitmap) {
    TBitmapMask mask;
    // An empty picture or one with alpha gets no key set here, so Key keeps TBitmapMask's default.
    if (bitmap.Transparent())
        mask.Key = bitmap.TransparentColor();
    else if (!bitmap.Empty() && !UsesAlpha(bitmap))
        mask.Key = bitmap.Pixel(0, bitmap.Height() - 1);
    return mask;
}

namespace {

// The image of a glyph that shows a state, among the `count` the bitmap holds.
int GlyphIndex(TGlyphState state, int count) {
    // With three images gsDown falls back to gsPressed (2); with two, gsPressed is out of range
    // too and gives 0, the first image.
    int index = int(state);
    if (index == gsDown && count <= gsDown)
        index = gsPressed;
    return index < count ? index : 0;
}

} // namespace

void DrawButtonFace(HDC dc, const RECT& area, const TButtonGlyph& glyph, TGlyphState state,
                    const std::wstring& caption, HFONT font, TColor font_color, int spacing,
                    POINT offset, TButtonLayout layout, int margin) {
    const TBitmap* bitmap = glyph.Bitmap && !glyph.Bitmap->Empty() ? glyph.Bitmap : nullptr;
    // A 64-pixel-wide bitmap with NumGlyphs 4 gives glyphs 16 pixels wide; counts outside 1 to 4
    // are clamped.
    const int count = std::clamp(glyph.NumGlyphs, 1, 4);
    const int glyph_width = bitmap ? bitmap->Width() / count : 0;
    const int glyph_height = bitmap ? bitmap->Height() : 0;

    HGDIOBJ old_font = SelectObject(dc, font);
    constexpr UINT Format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    SIZE text{0, 0};
    if (!caption.empty()) {
        RECT measure{0, 0, 0, 0};
        DrawTextW(dc, caption.c_str(), int(caption.size()), &measure, Format | DT_CALCRECT);
        text = {measure.right - measure.left, measure.bottom - measure.top};
    }
    const int gap = glyph_width > 0 && text.cx > 0 ? spacing : 0;
    const int area_width = area.right - area.left;
    const int area_height = area.bottom - area.top;
    const bool across = layout == blGlyphLeft || layout == blGlyphRight;
    // Glyph and caption along the layout's direction: where the pair (or, with a margin, the
    // glyph) starts from its side.
    const int total = across ? glyph_width + gap + text.cx : glyph_height + gap + text.cy;
    // Centred across: an area 100 wide with glyph 16, gap 4 and text 40 gives total 60 and start
    // 20, so the glyph is at left + 20 and the text at left + 40.
    const int start = margin < 0 ? ((across ? area_width : area_height) - total) / 2 : margin;
    // Centres across the layout's direction; each case below sets only the coordinate along it.
    POINT glyph_at{area.left + (area_width - glyph_width) / 2,
                   area.top + (area_height - glyph_height) / 2};
    RECT text_rect{area.left, area.top, area.right, area.bottom};
    UINT text_format = Format;
    switch (layout) {
    case blGlyphLeft:
        glyph_at.x = area.left + start;
        text_rect.left = glyph_at.x + glyph_width + gap;
        text_rect.right = text_rect.left + text.cx + 1;
        break;
    case blGlyphRight:
        glyph_at.x =
            margin < 0 ? area.left + start + text.cx + gap : area.right - margin - glyph_width;
        text_rect.left = glyph_at.x - gap - text.cx;
        text_rect.right = text_rect.left + text.cx + 1;
        break;
    case blGlyphTop:
        glyph_at.y = area.top + start;
        text_rect.top = glyph_at.y + glyph_height + gap;
        text_rect.bottom = text_rect.top + text.cy;
        text_format = DT_SINGLELINE | DT_TOP | DT_CENTER;
        break;
    case blGlyphBottom:
        glyph_at.y =
            margin < 0 ? area.top + start + text.cy + gap : area.bottom - margin - glyph_height;
        text_rect.top = glyph_at.y - gap - text.cy;
        text_rect.bottom = text_rect.top + text.cy;
        text_format = DT_SINGLELINE | DT_TOP | DT_CENTER;
        break;
    }
    const bool enabled = state != gsDisabled;

    if (bitmap && glyph_width > 0) {
        const int x = glyph_at.x + offset.x;
        const int y = glyph_at.y + offset.y;
        const TBitmapMask mask = GlyphMask(*bitmap);
        const int index = GlyphIndex(state, count);
        const RECT source{index * glyph_width, 0, (index + 1) * glyph_width, glyph_height};
        // Only a disabled state that falls back to the first image is embossed; a strip with its
        // own disabled image draws that image normally.
        if (!enabled && index == 0) {
            DrawBitmapShape(dc, {x + 1, y + 1}, *bitmap, source, mask, clBtnHighlight);
            DrawBitmapShape(dc, {x, y}, *bitmap, source, mask, clBtnShadow);
        } else if (UsesAlpha(*bitmap)) {
            DrawAlphaBitmap(dc, {x, y}, *bitmap, source);
        } else {
            DrawBitmap(dc, {x, y, x + glyph_width, y + glyph_height}, *bitmap, source, mask);
        }
    }
    if (text.cx > 0) {
        OffsetRect(&text_rect, offset.x, offset.y);
        DrawControlText(dc, caption, text_rect, text_format, font_color, enabled);
    }
    SelectObject(dc, old_font);
}

void ForEachVisibleChildWindow(HWND window,
                               const std::function<void(HWND child, const RECT& bounds)>& visit) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT bounds;
        GetWindowRect(child, &bounds);
        // The RECT is mapped as its two corner points, from screen coordinates to window's client
        // coordinates.
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&bounds), 2);
        visit(child, bounds);
    }
}

} // namespace kalvo
