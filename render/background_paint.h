// Painting what lies behind a control into part of its bitmap: the parent's image at the
// background's offsets, or the background's colour.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/geometry.h"
#include "render/background_info.h"

namespace kalvo {

// Paints the background behind `rect` (cut to the bitmap): pixel (x, y) takes the background
// bitmap's pixel at (x + OffsetX, y + OffsetY) when the background is Ready, or its FillColor
// when it is not. Pixels with nothing behind them keep what they hold: those beyond the
// background bitmap, all of them when that bitmap is `bitmap` itself, and all of them when
// nothing is known (FillColor 0xFF00FF).
void PaintBehind(TBitmap& bitmap, const TRect& rect, const BackgroundInfo& background);

} // namespace kalvo
