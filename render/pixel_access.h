// Row views for the painters: a pixel of a 24- or 32-bit bitmap read or written through the
// address of row 0 and the signed row stride, with no per-pixel call into the bitmap. The
// views check nothing; the painters clip their rectangles first.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kalvo {

// A view of a 24-bit (Bpp 3) or 32-bit (Bpp 4) bitmap of at least 2 x 2 pixels; other bitmaps
// are not attached (Attached() is false and the caller paints nothing from them). Colours
// are 0x00BBGGRR, with the alpha byte on top for 32 bits.
template <int Bpp> class TacFastPixels {
public:
    TacFastPixels() = default;
    explicit TacFastPixels(const TBitmap* bitmap) { Attach(bitmap); }

    bool Attach(const TBitmap* bitmap) {
        attached_ = bitmap && bitmap->BytesPerPixel() == Bpp && bitmap->Width() >= 2 &&
                    bitmap->Height() >= 2;
        if (!attached_)
            return false;
        row0_ = bitmap->Row0();
        stride_ = bitmap->Stride();
        width_ = bitmap->Width();
        height_ = bitmap->Height();
        return true;
    }
    bool Attached() const { return attached_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint8_t* At(int x, int y) const {
        return row0_ + std::ptrdiff_t(y) * stride_ + std::ptrdiff_t(Bpp) * x;
    }
    TColor Pixel(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        const TColor color = TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
        if constexpr (Bpp == 4)
            return color | TColor(p[3]) << 24;
        return color;
    }
    void SetPixel(int x, int y, TColor color) const {
        std::uint8_t* p = At(x, y);
        p[0] = BlueOf(color);
        p[1] = GreenOf(color);
        p[2] = RedOf(color);
        if constexpr (Bpp == 4)
            p[3] = std::uint8_t(color >> 24);
    }

private:
    std::uint8_t* row0_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool attached_ = false;
};

using TacFast24 = TacFastPixels<3>;
using TacFast32 = TacFastPixels<4>;

// Whether the painters can read or write the bitmap: it has pixels of 24 or 32 bits.
inline bool IsPixelFormat(const TBitmap& bitmap) {
    return !bitmap.Empty() && (bitmap.PixelFormat() == pf24bit || bitmap.PixelFormat() == pf32bit);
}

// The rectangle clipped to a bitmap of width x height; may come out empty (Right <= Left or
// Bottom <= Top).
inline TRect ClipRect(const TRect& rect, int width, int height) {
    return {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
            std::min(rect.Bottom, height)};
}

inline bool RectEmpty(const TRect& rect) {
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

} // namespace kalvo
