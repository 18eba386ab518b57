// Where the pixels of a picture that pass a test lie, for tests that find a caption or a glyph
// in a screenshot.
#pragma once

#include "imaging/bitmap.h"

#include <algorithm>
#include <functional>
#include <windows.h>

namespace kalvo::test {

// The smallest rectangle holding the pixels of an area that pass a test (empty if none).
inline RECT BoundsOf(const TBitmap& image, const RECT& area, const std::function<bool(TColor)>& test) {
    RECT found{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(image.Pixel(x, y))) {
                found.left = std::min<LONG>(found.left, x);
                found.top = std::min<LONG>(found.top, y);
                found.right = std::max<LONG>(found.right, x + 1);
                found.bottom = std::max<LONG>(found.bottom, y + 1);
            }
    return found;
}

} // namespace kalvo::test
