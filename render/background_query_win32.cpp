/*
 * Finds out what lies behind a child by sending the background command to its parent. When the
 * parent does not answer, the result falls back to a colour, or, with PaintNow and a DC, the
 * parent paints itself into that DC. ToBackgroundInfo turns the answer into the form the section
 * painters take. The painters draw into DIB-section bitmaps, which TBitmapDC exposes to GDI for
 * blits to and from device contexts.
 */
#include "render/background_query_win32.h"

#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/section_painter.h"
#include "skin/alpha_command_guard_win32.h"
#include "skin/alpha_commands.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_manager_win32.h"

namespace kalvo {

namespace {

constexpr WPARAM BackgroundCommand = WPARAM(AlphaCommandParam(acGetBackground));
constexpr WPARAM ColorCommand = WPARAM(AlphaCommandParam(acGetColorForChildren));

// The parent paints itself into the caller's DC, moved so that its point (OffsetX, OffsetY) lands
// at Rect's top-left, as a cached picture's answer puts it, and clipped to Rect.
void PaintParentInto(TBackgroundQuery& query, HWND parent, TControl* control) {
    HDC dc = query.DC;
    const int saved = SaveDC(dc);
    // The viewport moves so that the parent's point (OffsetX, OffsetY) draws at Rect's top-left:
    // Rect.left 10 and OffsetX 40 give dx -30, so parent x 40 lands at device x 10.
    const int dx = query.Rect.left - query.OffsetX;
    const int dy = query.Rect.top - query.OffsetY;
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + dx, origin.y + dy, nullptr);
    RECT clip = query.Rect;
    // IntersectClipRect takes logical coordinates after the viewport moved, so Rect is shifted
    // back by (dx, dy) to cover the same device pixels.
    OffsetRect(&clip, -dx, -dy);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (control) {
        control->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
        control->Perform(WM_PAINT, WPARAM(dc), 0);
    } else if (parent) {
        SendMessageW(parent, WM_ERASEBKGND, WPARAM(dc), 0);
        SendMessageW(parent, WM_PAINT, WPARAM(dc), 0);
    }
    // Restoring the saved state undoes the viewport and clip changes before the caller draws on
    // the DC again.
    RestoreDC(dc, saved);
    query.Kind = bqColor; // answered: nothing more to draw
}

} // namespace

TBitmapDC::TBitmapDC(const TBitmap& bitmap) {
    HBITMAP handle = DIBHandle(bitmap);
    if (!handle)
        return;
    dc_ = CreateCompatibleDC(nullptr);
    // old_ keeps the DC's first bitmap so that the destructor can select it back before deleting
    // the DC; if the DC cannot be made, Handle stays null.
    if (dc_)
        old_ = SelectObject(dc_, handle);
}

TBitmapDC::~TBitmapDC() {
    if (!dc_)
        return;
    // Pending GDI drawing is flushed so that the bitmap's pixels are complete before it is
    // deselected.
    GdiFlush();
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

TBackgroundQuery ParentBackground(const TControl& control) {
    TBackgroundQuery query;
    // A control without a parent gives its own colour as the background.
    if (control.Parent()) {
        QueryBackground(query, *control.Parent(), false);
    } else {
        query.Kind = bqColor;
        query.Color = ColorToRGB(control.Color());
    }
    return query;
}

void QueryBackground(TBackgroundQuery& query, TControl& parent, bool paint_now) {
    query.Kind = bqNone;
    query.PaintNow = paint_now;
    // The parent fills the query in when it answers; otherwise Kind stays bqNone.
    parent.Perform(SM_ALPHACMD, BackgroundCommand, LPARAM(&query));
    if (query.Kind != bqNone)
        return;
    // With no answer and a target DC, the parent paints itself through its own erase and paint
    // handlers.
    if (paint_now && query.DC) {
        PaintParentInto(query, nullptr, &parent);
        return;
    }
    // A skinned parent's answer is a colour, black too; any other parent shows its own.
    query.Kind = bqColor;
    query.Color = HandlesOwnChildren(parent) ? TColor(parent.Perform(SM_ALPHACMD, ColorCommand, 0))
                                             : ColorToRGB(parent.Color());
}

void QueryBackground(TBackgroundQuery& query, HWND parent, bool paint_now) {
    query.Kind = bqNone;
    query.PaintNow = paint_now;
    if (!parent)
        return;
    SendOwnAlphaCommand(parent, acGetBackground, LPARAM(&query));
    if (query.Kind != bqNone)
        return;
    if (paint_now && query.DC) {
        PaintParentInto(query, parent, nullptr);
        return;
    }
    query.Kind = bqColor;
    const TsSkinManager* manager = DefaultSkinManager();
    // With no default manager, the system button face colour is used.
    query.Color = manager ? manager->GlobalSkinColor() : SysColorRGB(COLOR_BTNFACE);
}

BackgroundInfo ToBackgroundInfo(const TBackgroundQuery& query) {
    // A bitmap answer that carries no bitmap falls back to the query's colour.
    if (query.Kind == bqBitmap && query.Bitmap)
        return BitmapBackground(*query.Bitmap, query.OffsetX, query.OffsetY);
    return ColorBackground(ColorToRGB(query.Color));
}

void CopyBitmapToDC(const TBitmap& bitmap, const RECT& source, HDC dc, int x, int y) {
    // Nothing to copy: an empty bitmap never becomes a DIB section.
    if (bitmap.Width() < 1 || bitmap.Height() < 1 || source.right <= source.left ||
        source.bottom <= source.top)
        return;
    if (DIBHandle(bitmap)) {
        const TBitmapDC memory(bitmap);
        BitBlt(dc, x, y, source.right - source.left, source.bottom - source.top, memory.Handle(),
               source.left, source.top, SRCCOPY);
        return;
    }
    // A bitmap that is no DIB section is copied into one, and the copy goes through the same path.
    const TBitmap copy = ToDIBBitmap(bitmap);
    CopyBitmapToDC(copy, source, dc, x, y);
}

void CopyDCToBitmap(HDC dc, int x, int y, TBitmap& bitmap) {
    const TBitmapDC memory(bitmap);
    // Without a DIB section the memory DC has no handle, and the bitmap is left as it was.
    if (memory.Handle())
        BitBlt(memory.Handle(), 0, 0, bitmap.Width(), bitmap.Height(), dc, x, y, SRCCOPY);
}

void PaintSectionToDC(const TsSkinManager& manager, int section_index,
                      const BackgroundInfo& background, HDC dc, POINT offset, const RECT& rect,
                      int state, bool fill_centre) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A rectangle with a negative corner or no area paints nothing.
    if (rect.left < 0 || rect.top < 0 || width < 1 || height < 1)
        return;
    // The section is painted at (0, 0) of a 24-bit DIB bitmap of the rectangle's size, seen from
    // `offset`, and then blitted to rect's top-left.
    TBitmap bitmap = CreateDIBBitmap(width, height, pf24bit);
    PaintSection(manager.SkinModel(), section_index, background, bitmap, {offset.x, offset.y},
                 {0, 0, width, height}, state, fill_centre);
    CopyBitmapToDC(bitmap, {0, 0, width, height}, dc, rect.left, rect.top);
}

int PaintSectionByName(TBitmap& bitmap, const std::string& name, const std::string& fallback,
                       HDC dc, TColor fill_color, const RECT& rect, const TsSkinManager* manager,
                       int state) {
    if (!manager)
        manager = DefaultSkinManager();
    // With neither a given nor a default manager, no section is painted and -1 is returned.
    if (!manager)
        return -1;
    const TsSkinModel& skin = manager->SkinModel();
    int index = skin.FindSection(name);
    if (index < 0)
        index = skin.FindSection(fallback);
    if (index < 0)
        return -1;
    BackgroundInfo background = ColorBackground(fill_color);
    // With a DC, what it shows at rect's top-left is read into the bitmap, which then serves as
    // the background at offset zero.
    if (dc) {
        CopyDCToBitmap(dc, rect.left, rect.top, bitmap);
        background = BitmapBackground(bitmap, 0, 0);
    }
    PaintSection(skin, index, background, bitmap, {0, 0}, {0, 0, bitmap.Width(), bitmap.Height()},
                 state, true);
    return index;
}

} // namespace kalvo
