// Textures of skin sections: a texture mask tiled or stretched over an area by its fill mode,
// a texture with mask rows mixed in tile by tile, and a whole picture tiled.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"
#include "render/background_info.h"
#include "skin/skin_model.h"

namespace kalvo {

// Fill modes of a texture mask (its StretchMode).
enum TTextureFillMode : int {
    tfTile = 0,          // tiles over the whole area, the last column and row cut
    tfStretch = 1,       // stretched to the whole area
    tfTopRow = 2,        // one row of tiles along the top
    tfLeftColumn = 3,    // one column of tiles down the left side
    tfTopStretched = 4,  // stretched to the width, along the top
    tfLeftStretched = 5, // stretched to the height, down the left side
    tfBottomRow = 6,     // one row of tiles along the bottom
    tfRightColumn = 7,   // one column of tiles down the right side
    tfWholeTiles = 10,   // whole tiles only in height (see FillTexture)
};

// The rectangle FillTexture hands back when nothing is left to paint.
constexpr TRect NothingLeft{-1, -1, -1, -1};

// Fills `rect` of `canvas` from the texture mask at `mask_index` by `fill_mode`, or, when
// `picture` is given and not empty, tiles `picture` over it instead. Plain pixel copies, no
// transparency. `rect` is in-out: on return the part of it still to be painted by the caller
// (modes 2 to 7, and in mode 10 the strip below the last whole row of tiles), or NothingLeft.
// Modes other than those of TTextureFillMode tile like mode 0.
// An invalid mask paints nothing and leaves `rect` as it was.
void FillTexture(TBitmap& canvas, TRect& rect, const TBitmap* picture, int fill_mode,
                 const TsSkinModel& skin, int mask_index);

// Tiles one frame of a texture with mask rows (MaskType 1) over `rect` of a 24-bit bitmap,
// mixing each pixel by its mask value; pixels of the transparent colour show the background.
// Fill mode 0 tiles the whole area (last column and row cut); 10 tiles whole tiles only and
// paints the uncovered strips at the right and bottom with the background (its bitmap, or its
// FillColor unless that is 0xFF00FF). Other modes paint nothing.
void FillMaskedTexture(TBitmap& bitmap, const TRect& rect, const BackgroundInfo& background,
                       int fill_mode, const TsSkinModel& skin, int mask_index);

// Tiles the whole of `picture` from the top-left corner of `rect`, cut at its right and
// bottom edges.
void TilePicture(TBitmap& canvas, const TRect& rect, const TBitmap& picture);

} // namespace kalvo
