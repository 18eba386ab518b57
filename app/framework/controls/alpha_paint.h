// Drawing 32-bit pictures with straight alpha into device contexts, mixed with what the DC
// shows by each pixel's alpha.
#pragma once

#include "imaging/bitmap.h"

#include <cstdint>
#include <windows.h>

namespace kalvo {

// Whether a picture needs mixing: 32 bits per pixel with at least one pixel less than opaque.
bool UsesAlpha(const TBitmap& bitmap);

// Draws the `source` part of a picture at `at`, unscaled, each pixel mixed over the DC's by
// its alpha times `opacity` / 255 (a 24-bit picture counts as opaque). Parts of `source`
// outside the picture are left out.
void DrawAlphaBitmap(HDC dc, POINT at, const TBitmap& bitmap, const RECT& source,
                     std::uint8_t opacity = 255);

} // namespace kalvo
