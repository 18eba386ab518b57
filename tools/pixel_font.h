// A 5 x 7 pixel font for the labels of the tools' pictures (contact sheets): capitals, digits
// and a little punctuation; other characters show as an empty box. Lower case is drawn as
// capitals.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"

#include <string_view>

namespace kalvo {

constexpr int PixelFontAdvance = 6; // glyph width 5 and one column of space
constexpr int PixelFontHeight = 7;

// Draws `text` with the top-left corner of its first glyph at (x, y), each glyph pixel a
// `scale` x `scale` square of `color`; pixels outside the bitmap are left out.
void DrawPixelText(TBitmap& bitmap, int x, int y, std::string_view text, TColor color,
                   int scale = 1);

} // namespace kalvo
