// What lies behind a control: the parent's painted image with the parent's origin in it, or
// only a colour. The painters read the background where a section is transparent, where a
// picture has pixels of the transparent colour, and where a texture leaves strips uncovered.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"

#include <cstdint>

namespace kalvo {

struct BackgroundInfo {
    const TBitmap* Bitmap = nullptr;  // the parent's image (not owned), when Ready
    std::int32_t OffsetX = 0;         // the parent's origin inside Bitmap; a control adds its
    std::int32_t OffsetY = 0;         // own Left and Top
    TColor FillColor = TransparentColor;  // when not Ready; 0xFF00FF: nothing known
    bool Ready = false;                   // Bitmap holds the background
};

// A background of one colour (0xFF00FF: nothing known behind the control).
inline BackgroundInfo ColorBackground(TColor color) {
    BackgroundInfo background;
    background.FillColor = color;
    return background;
}

// A background read from `bitmap`, whose point (offset_x, offset_y) is the parent's origin.
inline BackgroundInfo BitmapBackground(const TBitmap& bitmap, std::int32_t offset_x,
                                       std::int32_t offset_y) {
    BackgroundInfo background;
    background.Bitmap = &bitmap;
    background.OffsetX = offset_x;
    background.OffsetY = offset_y;
    background.Ready = true;
    return background;
}

// The same background seen from a point (dx, dy) further into the parent: the offsets grow by
// (dx, dy), so that pixel (x, y) of the bitmap being painted reads the background at
// (x + OffsetX, y + OffsetY).
inline BackgroundInfo Shifted(BackgroundInfo background, std::int32_t dx, std::int32_t dy) {
    background.OffsetX += dx;
    background.OffsetY += dy;
    return background;
}

} // namespace kalvo
