/*
 * Reports whether a 32-bit picture has any pixel with alpha below 255, and draws part of a picture
 * over a device context. For drawing, the clipped rectangle is copied into a temporary top-down
 * 32-bit DIB section with premultiplied colours. That section is selected into a memory DC and
 * handed to AlphaBlend, and both are freed before returning. Pictures of other formats are drawn
 * as opaque.
 */
#include "app/framework/controls/alpha_paint.h"

#include <algorithm>

namespace kalvo {

bool UsesAlpha(const TBitmap& bitmap) {
    if (bitmap.Empty() || bitmap.PixelFormat() != pf32bit)
        return false;
    // Stops at the first alpha byte below 255, so a fully opaque 32-bit picture is read to its
    // end.
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (row[x * 4 + 3] != 255)
                return true;
    }
    return false;
}

void DrawAlphaBitmap(HDC dc, POINT at, const TBitmap& bitmap, const RECT& source,
                     std::uint8_t opacity) {
    // Clips source to the picture: source {-3, 0, 20, 10} on a 16-pixel-wide picture gives left 0
    // and width 16.
    const int left = std::max<int>(source.left, 0);
    const int top = std::max<int>(source.top, 0);
    const int width = std::min<int>(source.right, bitmap.Width()) - left;
    const int height = std::min<int>(source.bottom, bitmap.Height()) - top;
    if (width <= 0 || height <= 0 || opacity == 0)
        return;
    // The blend takes premultiplied colours from a 32-bit DIB section.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return;
    const bool alpha = bitmap.PixelFormat() == pf32bit;
    const int bpp = bitmap.BytesPerPixel();
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bitmap.ScanLine(top + y) + left * bpp;
        for (int x = 0; x < width; ++x, from += bpp, out += 4) {
            const unsigned a = alpha ? from[3] : 255;
            // Premultiplies with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = std::uint8_t((from[channel] * a + 127) / 255);
            out[3] = std::uint8_t(a);
        }
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, section);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    AlphaBlend(dc, at.x + (left - source.left), at.y + (top - source.top), width, height, memory, 0,
               0, width, height, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(section);
}

} // namespace kalvo
