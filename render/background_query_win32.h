// Asking a parent for what lies behind a child, and painting a section straight into a device
// context: the device-context side of the section painters.
#pragma once

#include "imaging/bitmap.h"
#include "render/background_info.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace kalvo {

class TControl;
class TsSkinManager;

// The record of the background query (acGetBackground), passed by address in lParam.
struct TBackgroundQuery {
    const TBitmap* Bitmap = nullptr; // out, kind 2: the image holding the background
    TColor Color = 0;                // out, kind 1: the background colour
    std::int32_t OffsetX = 0;        // in with PaintNow: where the wanted area lies in the
    std::int32_t OffsetY = 0;        // answerer; out: the answerer's origin inside Bitmap
    RECT Rect{};                     // in: the area to paint with PaintNow
    std::uint8_t Kind = 0;           // out: 0 no answer, 1 a colour, 2 a bitmap
    bool PaintNow = false;           // in: paint the background into DC at Rect instead
    HDC DC = nullptr;                // in: the target of PaintNow
};
enum : std::uint8_t { bqNone = 0, bqColor = 1, bqBitmap = 2 };

// Asks `parent` for the background behind its child. A parent that does not answer is asked
// for the colour it shows its children (acGetColorForChildren), else its Color is used; with
// `paint_now` it is made to paint itself into the query's DC instead.
void QueryBackground(TBackgroundQuery& query, TControl& parent, bool paint_now);
// The same for a parent known only by its window: a window that does not answer gives the
// default manager's global colour (the button face without a manager).
void QueryBackground(TBackgroundQuery& query, HWND parent, bool paint_now);

// The answer as the painters take it.
BackgroundInfo ToBackgroundInfo(const TBackgroundQuery& query);

// Paints `section_index` over `rect` of a DC through a bitmap of the rectangle's size.
void PaintSectionToDC(const TsSkinManager& manager, int section_index,
                      const BackgroundInfo& background, HDC dc, POINT offset, const RECT& rect,
                      int state, bool fill_centre);

// Paints the section named `name` (or `fallback` when the skin lacks it) over the whole of
// `bitmap`: over what `dc` shows at rect's top-left when a DC is given, else over
// `fill_color`. Returns the section index used, -1 when neither exists.
int PaintSectionByName(TBitmap& bitmap, const std::string& name, const std::string& fallback,
                       HDC dc, TColor fill_color, const RECT& rect, const TsSkinManager* manager,
                       int state);

// A memory DC with a DIB-section bitmap selected, for GDI drawing into the bitmap's pixels
// (text, say) and blits from them; GDI's work is flushed when it goes.
class TBitmapDC {
public:
    explicit TBitmapDC(const TBitmap& bitmap);
    ~TBitmapDC();
    TBitmapDC(const TBitmapDC&) = delete;
    TBitmapDC& operator=(const TBitmapDC&) = delete;
    // Null when the bitmap is no DIB section.
    HDC Handle() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The background behind `control`: what its parent answers, or its own colour without one.
TBackgroundQuery ParentBackground(const TControl& control);

// Copies `source` of a bitmap to `dest` of a DC (same size), or the whole bitmap at (x, y).
void CopyBitmapToDC(const TBitmap& bitmap, const RECT& source, HDC dc, int x, int y);
// Copies what the DC shows at (x, y) into the whole bitmap.
void CopyDCToBitmap(HDC dc, int x, int y, TBitmap& bitmap);

} // namespace kalvo
