// Painting shared by the controls the framework draws itself: text that can be shown
// disabled, and the inside of buttons with a glyph beside the caption.
#pragma once

#include "app/framework/controls/bitmap_paint.h"

#include <cstdint>
#include <functional>
#include <string>
#include <windows.h>

namespace kalvo {

// Draws text with DrawTextW in the DC's font, with a transparent background. Disabled text is
// drawn embossed: once in the highlight colour one pixel down and right, then in the shadow
// colour, as the system shows disabled captions.
void DrawControlText(HDC dc, const std::wstring& text, RECT rect, UINT format, TColor color,
                     bool enabled);

// Calls `visit` for each visible child window of `window` with its bounds in `window`'s
// client coordinates: for painting a window whose DC does not leave its children out.
void ForEachVisibleChildWindow(HWND window,
                               const std::function<void(HWND child, const RECT& bounds)>& visit);

// The size DrawTextW gives the text in a font (DT_CALCRECT); for word wrapping, `width` is the
// width to wrap in.
SIZE MeasureText(HFONT font, const std::wstring& text, UINT format, int width = 0);

// Images in a button glyph, side by side in one bitmap, in this order. A glyph without a
// down image shows its pressed one, and one without a pressed image its first.
enum TGlyphState : std::uint8_t { gsUp, gsDisabled, gsPressed, gsDown };

// Where a button's glyph sits beside its caption.
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

struct TButtonGlyph {
    const TBitmap* Bitmap = nullptr; // null or empty: no glyph
    int NumGlyphs = 1;               // 1 to 4 images side by side
};

// A glyph's transparent colour: its own when the bitmap is marked transparent, otherwise the
// colour of its bottom-left pixel. A 32-bit glyph with alpha has none: its alpha says.
TBitmapMask GlyphMask(const TBitmap& bitmap);

// The inside of a button: the glyph beside the caption as `layout` says, moved by `offset` (a
// pressed button moves its face one pixel down and right). With `margin` -1 (any negative
// number) the pair is centred in `area`; otherwise the glyph lies `margin` pixels from the
// side of `area` it is on, and the caption follows it. Across that direction both are
// centred. A 32-bit glyph with alpha is mixed with what lies under it. A disabled button
// without an image of its own for that state shows its glyph's shape embossed.
void DrawButtonFace(HDC dc, const RECT& area, const TButtonGlyph& glyph, TGlyphState state,
                    const std::wstring& caption, HFONT font, TColor font_color, int spacing,
                    POINT offset, TButtonLayout layout = blGlyphLeft, int margin = -1);

} // namespace kalvo
