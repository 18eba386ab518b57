/*
 * Works out where a control's glow halo goes and how much of it is kept, then paints it.
 * GlowGeometry does all its arithmetic in 64 bits and calls CutAxis once per axis for a partly
 * hidden control. It reports Valid only when every size and position fits an int and the pixel
 * count stays within MaxBitmapPixels. BuildGlowImage paints the mask's border into a transparent
 * 32-bit bitmap of the cut size, offset so that the cut parts fall outside it. PremultiplyAlpha
 * then prepares the pixels for a layered window.
 */
#include "render/glow_image.h"

#include "render/background_info.h"
#include "render/border_painter.h"
#include "render/mask_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kalvo {
namespace {

bool FitsInt(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

// The cuts of one axis. `before` and `after` are the mask's margins on the near and far side,
// `size` the control's, [first, last) its visible part, `full` the halo's size before cutting.
struct TAxisCut {
    std::int64_t Near = 0;
    std::int64_t Far = 0;
};
// Example: before 10, margin 4, size 100, first 5, last 100, full 112. Near is 10 + 5 - 4 = 11,
// Far is 0, and 101 remains. With first 0 and last 60 instead: Near is 0 and Far is 100 + 10 - 60
// - 4 = 46, which leaves 66, that is the 60 visible pixels plus the 6 the halo reaches out on the
// near side.
TAxisCut CutAxis(std::int64_t before, std::int64_t after, std::int64_t margin, std::int64_t size,
                 std::int64_t first, std::int64_t last, std::int64_t full) {
    const std::int64_t visible = last - first;
    TAxisCut cut;
    if (first != 0)
        cut.Near = before + first - margin;
    if (last != size)
        cut.Far = first != 0 ? full - cut.Near - visible : size + after - visible - margin;
    // Where the visible part reaches beyond the halo there is nothing to cut.
    cut.Near = std::clamp<std::int64_t>(cut.Near, 0, full);
    // Far is bounded by what Near leaves, so the kept size never drops below 0; GlowGeometry
    // rejects 0.
    cut.Far = std::clamp<std::int64_t>(cut.Far, 0, full - cut.Near);
    return cut;
}

} // namespace

TGlowGeometry GlowGeometry(const TsMaskData& mask, const TRect& screen_rect,
                           const TRect& visible_rect, int glow_margin) {
    TGlowGeometry g;
    // The values are widened first, so extreme rectangle coordinates cannot overflow.
    const std::int64_t width = std::int64_t(screen_rect.Right) - screen_rect.Left;
    const std::int64_t height = std::int64_t(screen_rect.Bottom) - screen_rect.Top;
    if (width <= 0 || height <= 0)
        return g;
    const std::int64_t margin = glow_margin;
    // Example: width 100, WL = WR = 10, margin 4 gives 100 + 20 - 8 = 112.
    const std::int64_t full_width = width + mask.WL + mask.WR - 2 * margin;
    const std::int64_t full_height = height + mask.WT + mask.WB - 2 * margin;
    if (full_width <= 0 || full_height <= 0 || !FitsInt(full_width) || !FitsInt(full_height))
        return g;

    TAxisCut horizontal, vertical;
    const std::int64_t visible_width = std::int64_t(visible_rect.Right) - visible_rect.Left;
    const std::int64_t visible_height = std::int64_t(visible_rect.Bottom) - visible_rect.Top;
    // A fully visible control keeps both cuts at 0.
    if (visible_width < width || visible_height < height) {
        horizontal = CutAxis(mask.WL, mask.WR, margin, width, visible_rect.Left, visible_rect.Right,
                             full_width);
        vertical = CutAxis(mask.WT, mask.WB, margin, height, visible_rect.Top, visible_rect.Bottom,
                           full_height);
    }
    const std::int64_t cut_width = full_width - horizontal.Near - horizontal.Far;
    const std::int64_t cut_height = full_height - vertical.Near - vertical.Far;
    // With no cut, Left 200, margin 4 and WL 10 give x = 194, six pixels left of the control.
    const std::int64_t x = std::int64_t(screen_rect.Left) + margin + horizontal.Near - mask.WL;
    const std::int64_t y = std::int64_t(screen_rect.Top) + margin + vertical.Near - mask.WT;
    // Both factors fit an int here, so their product cannot overflow 64 bits.
    if (cut_width <= 0 || cut_height <= 0 || cut_width * cut_height > MaxBitmapPixels ||
        !FitsInt(x) || !FitsInt(y))
        return g;

    g.Valid = true;
    g.FullWidth = int(full_width);
    g.FullHeight = int(full_height);
    g.LeftCut = int(horizontal.Near);
    g.RightCut = int(horizontal.Far);
    g.TopCut = int(vertical.Near);
    g.BottomCut = int(vertical.Far);
    g.Width = int(cut_width);
    g.Height = int(cut_height);
    g.Position = {int(x), int(y)};
    return g;
}

TGlowImage BuildGlowImage(const TsSkinModel& skin, int mask_index, const TRect& screen_rect,
                          const TRect& visible_rect, int glow_margin) {
    TGlowImage glow;
    const TsMaskData* mask = DrawableMask(skin, mask_index);
    if (!mask || !MaskPicture(skin, *mask))
        return glow;
    const TGlowGeometry g = GlowGeometry(*mask, screen_rect, visible_rect, glow_margin);
    if (!g.Valid)
        return glow;
    // The whole halo drawn with its top-left corner moved by the cuts, so that only the part
    // that is kept lands in the picture: the same pixels as drawing it whole and cropping.
    glow.Bitmap = TBitmap(g.Width, g.Height, pf32bit); // every byte 0: fully transparent
    // With LeftCut 11, the halo is drawn from x = -11, so its first 11 columns fall outside the
    // bitmap.
    const TRect halo{-g.LeftCut, -g.TopCut, g.FullWidth - g.LeftCut, g.FullHeight - g.TopCut};
    PaintBorderMask(glow.Bitmap, halo, false, ColorBackground(TransparentColor), skin, mask_index,
                    0, false);
    // A layered window blended with AC_SRC_ALPHA expects premultiplied colours.
    PremultiplyAlpha(glow.Bitmap);
    glow.Position = g.Position;
    return glow;
}

void PremultiplyAlpha(TBitmap& bitmap) {
    if (bitmap.PixelFormat() != pf32bit || bitmap.Empty())
        return;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            // An opaque pixel would come out unchanged, since (c * 255 + 127) / 255 equals c.
            if (alpha == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = std::uint8_t((pixel[c] * alpha + 127) / 255);
        }
    }
}

} // namespace kalvo
