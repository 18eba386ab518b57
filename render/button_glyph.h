// Drawing a button's glyph into its picture: a bitmap with one or more state images side by
// side (the state image chosen by the button's state, transparent where it shows the colour of
// its bottom-left pixel, mixed or greyed as the button's Blend and disabled look say), a
// 32-bit picture mixed by its alpha, and a picture taken from an image list. Pixels that would
// land outside the destination are skipped.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "render/alpha_copy.h"

namespace kalvo {

// How a disabled button's glyph of one state image is drawn: a set of these bits.
enum TDisabledGlyphKind : unsigned { dgBlended = 1, dgGrayed = 2 };

struct TGlyphDrawing {
    TPoint At;         // the glyph's top-left corner in the destination
    int NumGlyphs = 1; // state images side by side in the glyph
    bool Enabled = true;
    int State = 0; // 0 normal, 1 hot, 2 pressed
    bool Down = false;
    int Blend = 0;       // 0..100: the share of what lies under the glyph in state 0
    bool Grayed = false; // an image list's glyph drawn grey in state 0
    unsigned DisabledGlyphKind = dgBlended;
    bool Reflected = false; // a 32-bit glyph's fading reflection drawn below it
};

// The glyph of a button drawn from a bitmap: a 32-bit glyph of one state image without Blend
// is mixed in by its alpha (DrawAlphaGlyph); every other glyph is drawn as a bitmap glyph
// (DrawBitmapGlyph). An empty glyph draws nothing.
void DrawButtonGlyph(TBitmap& dest, const TBitmap& glyph, const TGlyphDrawing& how);

// The bitmap glyph, drawn from a 24-bit copy of `glyph`.
// One state image: the transparent colour c is the bottom-left pixel. Enabled, the glyph is
//   copied skipping c when the state is above 0 or Blend is 0, else mixed in by BlendPicture
//   with factor Blend / 100 (d' = nearest(s - x * (s - d))), skipping c. Disabled, dgGrayed
//   makes the copy grey first (c is read again from it), then dgBlended mixes it half with
//   what lies under it (BlendPicture with factor 0.5), or else it is copied skipping c.
// Several: state image GlyphStateImage(...) (GlyphWidth = glyph width div NumGlyphs). Enabled,
//   it is copied skipping the colour of its own bottom-left pixel. Disabled, it is mixed in by
//   BlendPicture with factor Blend / 100 in state 0 with a Blend above 0, else copied, both
//   skipping the colour of the whole glyph's bottom-left pixel.
void DrawBitmapGlyph(TBitmap& dest, const TBitmap& glyph, const TGlyphDrawing& how);

// A 32-bit glyph mixed in by its alpha at `at` (CopyAlpha32 without blend or tint), with its
// fading reflection below it when `reflected`. A 24-bit glyph counts as opaque.
// `blend_percent` and `tint` as CopyAlpha32 takes them (an image list's glyph in the normal look:
// its Blend, and its section's colour when Grayed).
void DrawAlphaGlyph(TBitmap& dest, const TBitmap& glyph, TPoint at, bool reflected,
                    int blend_percent = 0, TColor tint = NoTint);

// An image list's glyph, already taken into a 24-bit picture whose background is
// `transparent` (the list's background colour, 0xFF00FF when it has none). Hot means a state
// above 0. Enabled: in state 0 with Grayed the picture is made grey; then it is copied
// skipping `transparent` when hot or when Blend is 0, else mixed in by BlendPicture with
// factor Blend / 100. Disabled: dgGrayed makes it grey, then dgBlended mixes it half with what
// lies under it, or else it is copied. Greying leaves the background colour as it is, so that
// it is still skipped (whatever colour the image's top-left pixel has).
void DrawListGlyph(TBitmap& dest, const TBitmap& picture, TColor transparent,
                   const TGlyphDrawing& how);

} // namespace kalvo
