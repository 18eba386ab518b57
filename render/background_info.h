// What lies behind a control: the parent's painted image with the parent's origin in it, or
// only a colour. The painters read the background where a section is transparent, where a
// picture has pixels of the transparent colour, and where a texture leaves strips uncovered.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kalvo {

struct BackgroundInfo {
    const TBitmap* Bitmap = nullptr;     // the parent's image (not owned), when Ready
    std::int32_t OffsetX = 0;            // the parent's origin inside Bitmap; a control adds its
    std::int32_t OffsetY = 0;            // own Left and Top
    TColor FillColor = TransparentColor; // when not Ready; 0xFF00FF: nothing known
    bool Ready = false;                  // Bitmap holds the background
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
// Offsets beyond the 32-bit range stop at its ends, which lie outside any bitmap all the same.
inline BackgroundInfo Shifted(BackgroundInfo background, std::int64_t dx, std::int64_t dy) {
    const auto add = [](std::int32_t offset, std::int64_t delta) {
        return std::int32_t(std::clamp<std::int64_t>(offset + delta, INT32_MIN, INT32_MAX));
    };
    background.OffsetX = add(background.OffsetX, dx);
    background.OffsetY = add(background.OffsetY, dy);
    return background;
}

// Where `rect` of the bitmap being painted lies in the background's bitmap, in 64-bit.
struct TBehind {
    std::int64_t Left, Top, Right, Bottom;
};
inline TBehind BehindRect(const BackgroundInfo& background, const TRect& rect) {
    return {std::int64_t(rect.Left) + background.OffsetX,
            std::int64_t(rect.Top) + background.OffsetY,
            std::int64_t(rect.Right) + background.OffsetX,
            std::int64_t(rect.Bottom) + background.OffsetY};
}

} // namespace kalvo
