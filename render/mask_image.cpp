/*
 * Draws one state frame of a skin mask at a point, and a section's four corner images in the
 * corners of a rectangle. DrawMaskImage finds a drawable mask and its picture, picks the frame for
 * the state, and chooses how picture pixels mix with the destination and what transparent pixels
 * become. It then hands one frame-sized tile to TileMaskPiece, which does all the clipping.
 * DrawCornerImages places each corner mask and calls DrawMaskImage in mode 1, with the bitmap as
 * its own background.
 */
#include "render/mask_image.h"

#include "render/mask_layout.h"

#include <cstdint>

namespace kalvo {

void DrawMaskImage(TBitmap& bitmap, TPoint point, int state, const BackgroundInfo& background,
                   const TsSkinModel& skin, int mask_index, int draw_mode) {
    const TsMaskData* mask = DrawableMask(skin, mask_index);
    const TBitmap* picture = mask ? MaskPicture(skin, *mask) : nullptr;
    if (!picture)
        return;
    // A picture of the mask's own is drawn only when it holds the whole source rectangle.
    if (mask->Image &&
        (picture->Width() < mask->SourceRect.Right || picture->Height() < mask->SourceRect.Bottom))
        return;
    const TMaskFrameRect frame = MaskFrameRect(*mask, MaskFrame(*mask, state));
    if (frame.Width <= 0 || frame.Height <= 0)
        return;

    TPieceMix mix = pmCopy;
    TTransparentRule transparent;
    transparent.Kind = tkKeep;
    // Mask rows decide the mix on their own. Without them, a mask drawn from the master bitmap is
    // copied over the background in mode 1 or averaged otherwise, and one with its own picture is
    // copied while its transparent pixels keep the destination.
    if (HasMaskRows(*mask))
        mix = draw_mode == 1 ? pmMask : pmMaskLight;
    else if (!mask->Image && draw_mode == 1)
        transparent = CornerTransparency(bitmap, background, true);
    else if (!mask->Image)
        mix = pmAverage;

    // Held in 64 bits, so point plus frame size cannot overflow. The area is also its own clip,
    // and a tile as large as the area is drawn once.
    const TArea area{point.X, point.Y, point.X + frame.Width, point.Y + frame.Height};
    TileMaskPiece(bitmap, area, area, *picture,
                  {frame.Left, frame.Top, frame.Left + frame.Width, frame.Top + frame.Height},
                  MaskRowOffset(*mask), mix, transparent);
}

void DrawCornerImages(TBitmap& bitmap, const TRect& rect, int state, const TsSkinModel& skin,
                      const TsGeneralData& section) {
    // The painted bitmap is its own background: transparent pixels keep what it holds.
    const BackgroundInfo itself = BitmapBackground(bitmap, 0, 0);
    const struct {
        int Index;
        bool Right;
        bool Bottom;
    } corners[] = {{section.CornerTopLeftIndex, false, false},
                   {section.CornerTopRightIndex, true, false},
                   {section.CornerBottomLeftIndex, false, true},
                   {section.CornerBottomRightIndex, true, true}};
    for (const auto& corner : corners) {
        const TsMaskData* mask = DrawableMask(skin, corner.Index);
        if (!mask)
            continue;
        const TMaskFrameRect frame = MaskFrameRect(*mask, 0);
        // Right and bottom corners are aligned by the width and height of frame 0, and every frame
        // of a mask has that size. Example: Right 100 and a frame 16 wide give x 84.
        const std::int64_t x = corner.Right ? std::int64_t(rect.Right) - frame.Width : rect.Left;
        const std::int64_t y = corner.Bottom ? std::int64_t(rect.Bottom) - frame.Height : rect.Top;
        // The point is narrowed to 32 bits below, so a corner whose coordinates leave that range
        // is skipped.
        if (!FitsRect({x, y, x, y}))
            continue;
        DrawMaskImage(bitmap, {std::int32_t(x), std::int32_t(y)}, state, itself, skin, corner.Index,
                      1);
    }
}

} // namespace kalvo
