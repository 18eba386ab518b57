/*
 * Draws a button's glyph by choosing among BlendPicture, CopySkippingColor, greying and
 * CopyAlpha32, according to the glyph's format, its number of state images and the TGlyphDrawing.
 * Bitmap and list glyphs are first copied into a 24-bit bitmap. As a result, greying never alters
 * the caller's picture, and every mix works on three bytes per pixel.
 */
#include "render/button_glyph.h"

#include "render/alpha_copy.h"
#include "render/background_info.h"
#include "render/blend.h"
#include "render/pixel_access.h"
#include "render/pixel_copy.h"
#include "render/speed_button_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kalvo {
namespace {

// A 24-bit copy of `source_rect` of `picture`.
TBitmap Copy24(const TBitmap& picture, const TRect& source_rect) {
    TBitmap copy(source_rect.Right - source_rect.Left, source_rect.Bottom - source_rect.Top,
                 pf24bit);
    CopyRect(copy, {0, 0}, picture, source_rect);
    return copy;
}

TColor BottomLeft(const TBitmap& picture) {
    return picture.Pixel(0, picture.Height() - 1);
}

// Blend is clamped to 0..100 before scaling, so 150 gives 1.0, -5 gives 0.0 and 40 gives 0.4.
double BlendFactor(int blend) {
    return std::clamp(blend, 0, 100) / 100.0;
}

// Mixes all of `picture` in at `at` by BlendPicture, skipping `transparent`.
void Blended(TBitmap& dest, const TBitmap& picture, TPoint at, TColor transparent, double factor) {
    BlendPicture(dest, at, transparent, factor, {0, 0, picture.Width(), picture.Height()}, picture);
}

} // namespace

void DrawButtonGlyph(TBitmap& dest, const TBitmap& glyph, const TGlyphDrawing& how) {
    if (!IsPixelFormat(glyph))
        return;
    if (how.NumGlyphs != 1 || how.Blend != 0 || glyph.PixelFormat() != pf32bit)
        DrawBitmapGlyph(dest, glyph, how);
    else
        DrawAlphaGlyph(dest, glyph, how.At, how.Reflected);
}

void DrawBitmapGlyph(TBitmap& dest, const TBitmap& glyph, const TGlyphDrawing& how) {
    if (!IsPixelFormat(dest) || !IsPixelFormat(glyph))
        return;
    // A NumGlyphs below 1 counts as one state image.
    const int count = std::max(how.NumGlyphs, 1);
    const int height = glyph.Height();
    if (count == 1) {
        TBitmap copy = Copy24(glyph, {0, 0, glyph.Width(), height});
        TColor transparent = BottomLeft(copy);
        if (how.Enabled) {
            if (how.State > 0 || how.Blend < 1)
                CopySkippingColor(dest, copy, how.At, transparent);
            else
                Blended(dest, copy, how.At, transparent, BlendFactor(how.Blend));
            return;
        }
        if (how.DisabledGlyphKind & dgGrayed) {
            // Greying changes the bottom-left pixel too, so the transparent colour is read again
            // from the grey copy; otherwise the old colour would match no pixel and the background
            // would be drawn.
            GrayscaleBitmap(copy);
            transparent = BottomLeft(copy);
        }
        if (how.DisabledGlyphKind & dgBlended)
            Blended(dest, copy, how.At, transparent, 0.5);
        else
            CopySkippingColor(dest, copy, how.At, transparent);
        return;
    }
    // Each image is width div count wide. For example, 100 / 4 = 25, so image k spans columns 25k
    // to 25k + 25. A glyph narrower than count columns draws nothing.
    const int width = glyph.Width() / count;
    if (width < 1)
        return;
    const int k = GlyphStateImage(count, how.Enabled, how.State, how.Down);
    const TBitmap image = Copy24(glyph, {k * width, 0, (k + 1) * width, height});
    if (how.Enabled) {
        CopySkippingColor(dest, image, how.At, BottomLeft(image));
        return;
    }
    // This pixel lies in image 0, not necessarily in the image being drawn.
    const TColor transparent = BottomLeft(glyph);
    if (how.State == 0 && how.Blend > 0)
        Blended(dest, image, how.At, transparent, BlendFactor(how.Blend));
    else
        CopySkippingColor(dest, image, how.At, transparent);
}

void DrawAlphaGlyph(TBitmap& dest, const TBitmap& glyph, TPoint at, bool reflected,
                    int blend_percent, TColor tint) {
    // The glyph's place; a corner beyond the 32-bit range stops at its end, outside any bitmap.
    const auto end = [](std::int32_t start, int size) {
        // The sum is taken in 64 bits, so a start of 2147483600 with a size of 100 ends at
        // 2147483647 instead of wrapping.
        return std::int32_t(std::min<std::int64_t>(std::int64_t(start) + size,
                                                   std::numeric_limits<std::int32_t>::max()));
    };
    const TRect whole{0, 0, glyph.Width(), glyph.Height()};
    const TRect place{at.X, at.Y, end(at.X, glyph.Width()), end(at.Y, glyph.Height())};
    CopyAlpha32(dest, place, whole, reflected, blend_percent, tint, false, BackgroundInfo{},
                glyph);
}

void DrawListGlyph(TBitmap& dest, const TBitmap& picture, TColor transparent,
                   const TGlyphDrawing& how) {
    if (!IsPixelFormat(dest) || !IsPixelFormat(picture))
        return;
    // Greying below works on this copy, so the caller's picture is left unchanged.
    TBitmap copy = Copy24(picture, {0, 0, picture.Width(), picture.Height()});
    if (how.Enabled) {
        const bool hot = how.State > 0;
        // Grayed greys only the normal look; a hot glyph keeps its colours.
        if (!hot && how.Grayed)
            GrayscaleExceptColor(copy, transparent);
        if (hot || how.Blend < 1)
            CopySkippingColor(dest, copy, how.At, transparent);
        else
            Blended(dest, copy, how.At, transparent, BlendFactor(how.Blend));
        return;
    }
    if (how.DisabledGlyphKind & dgGrayed)
        GrayscaleExceptColor(copy, transparent);
    if (how.DisabledGlyphKind & dgBlended)
        Blended(dest, copy, how.At, transparent, 0.5);
    else
        CopySkippingColor(dest, copy, how.At, transparent);
}

} // namespace kalvo
