// The halo of a glowing control: the nine-part border of the section's glow mask stretched
// around the control (without centre), cut along the edges of the control's visible part, as a
// 32-bit picture with premultiplied alpha ready for a per-pixel-alpha layered window, and the
// screen position of that window.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"
#include "skin/skin_model.h"

namespace kalvo {

// Where a halo lies. The halo reaches WL - margin beyond the control on the left (WT, WR, WB
// likewise; WL ... WB are the glow mask's border margins, `glow_margin` is the section's
// GLOWMARGIN), so before any cut it is W = width + WL + WR - 2 * margin wide and
// H = height + WT + WB - 2 * margin high. Where the control is partly hidden, the halo is cut
// along the visible part's edges:
//   left cut   = WL + visible.Left - margin when visible.Left is not 0, else 0
//   top cut    = WT + visible.Top - margin when visible.Top is not 0, else 0
//   right cut  = 0 when visible.Right is the control's width, else W - left cut - visible
//                width when visible.Left is not 0, else width + WR - visible width - margin
//   bottom cut = the same with the heights, the tops and WB
// A cut is never negative and never takes more than is left (a halo is only ever made
// smaller). The cut halo is placed at (rect.Left + margin + left cut - WL,
// rect.Top + margin + top cut - WT).
struct TGlowGeometry {
    bool Valid = false; // false: nothing to show (no size left, or too large to be a bitmap)
    int FullWidth = 0;  // W and H, before the cuts
    int FullHeight = 0;
    int LeftCut = 0;
    int TopCut = 0;
    int RightCut = 0;
    int BottomCut = 0;
    int Width = 0; // after the cuts
    int Height = 0;
    TPoint Position; // of the cut halo's top-left corner, in screen coordinates
};

// `screen_rect` is the control in screen coordinates; `visible_rect` the part of it that is
// visible, in the control's own coordinates ((0, 0, width, height) when all of it is). The cuts
// apply only when the visible part is narrower or lower than the control.
TGlowGeometry GlowGeometry(const TsMaskData& mask, const TRect& screen_rect,
                           const TRect& visible_rect, int glow_margin);

struct TGlowImage {
    // 32 bits per pixel, premultiplied: each colour byte is (c * alpha + 127) / 255 of the
    // picture's straight colour c. Empty when there is nothing to show.
    TBitmap Bitmap;
    TPoint Position; // where the picture's top-left corner goes on the screen

    bool Empty() const { return Bitmap.Empty(); }
};

// The halo of the glow mask at `mask_index` around `screen_rect`, cut as GlowGeometry says:
// the mask's border drawn in state 0 over a fully transparent picture, without its centre and
// without any background, its own alpha kept (a 24-bit glow picture counts as opaque, and its
// pixels of the transparent colour in the corners stay transparent). An invalid mask index, a
// mask that cannot be drawn, a control without width or height, or a halo with no size left
// gives an empty result.
TGlowImage BuildGlowImage(const TsSkinModel& skin, int mask_index, const TRect& screen_rect,
                          const TRect& visible_rect, int glow_margin);

// Turns straight alpha into premultiplied alpha in a 32-bit bitmap: each colour byte becomes
// (c * alpha + 127) / 255. Other bitmaps are left alone.
void PremultiplyAlpha(TBitmap& bitmap);

} // namespace kalvo
