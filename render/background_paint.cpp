/*
 * Fills part of a bitmap with what lies behind it. The rectangle is first clipped to the bitmap.
 * Without a ready background it is filled with the background's colour. Otherwise the area is
 * mapped through the background's offsets, cut to the parent's image and copied from there.
 */
#include "render/background_paint.h"

#include "render/pixel_access.h"
#include "render/pixel_copy.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

void PaintBehind(TBitmap& bitmap, const TRect& rect, const BackgroundInfo& background) {
    const TRect r = ClipRect(rect, bitmap.Width(), bitmap.Height());
    if (RectEmpty(r))
        return;
    if (!background.Ready) {
        if (background.FillColor != TransparentColor)
            FillRect(bitmap, r, background.FillColor);
        return;
    }
    const TBitmap* image = background.Bitmap;
    // Nothing is copied when there is no image, or when the image is the bitmap being painted.
    if (!image || image == &bitmap)
        return;
    // Where `r` lies in the background's bitmap, cut to it; 64-bit, as offsets may be anything.
    const TBehind behind = BehindRect(background, r);
    const std::int64_t left = std::max<std::int64_t>(behind.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(behind.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(behind.Right, image->Width());
    const std::int64_t bottom = std::min<std::int64_t>(behind.Bottom, image->Height());
    if (right <= left || bottom <= top)
        return;
    // The target corner moves as far as the left and top edges were cut: behind.Left -5 cut to 0
    // puts the copy 5 pixels right of r.Left.
    CopyRect(
        bitmap,
        {std::int32_t(r.Left + (left - behind.Left)), std::int32_t(r.Top + (top - behind.Top))},
        *image, {std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom)});
}

} // namespace kalvo
