#include "render/texture_fill.h"

#include "render/background_paint.h"
#include "render/mask_layout.h"
#include "render/pixel_copy.h"
#include "render/stretch.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

namespace {

// A strip left uncovered by whole tiles, cut to the bitmap, shows the background.
void PaintStripBehind(TBitmap& bitmap, const TArea& strip, const BackgroundInfo& background) {
    const TArea s{std::max<std::int64_t>(strip.Left, 0), std::max<std::int64_t>(strip.Top, 0),
                  std::min<std::int64_t>(strip.Right, bitmap.Width()),
                  std::min<std::int64_t>(strip.Bottom, bitmap.Height())};
    if (s.Right > s.Left && s.Bottom > s.Top)
        PaintBehind(bitmap, ToRect(s), background);
}

// Number of whole tiles of `tile` pixels in `length` pixels.
std::int64_t WholeTiles(std::int64_t length, std::int64_t tile) {
    return length > 0 ? length / tile : 0;
}

} // namespace

void TilePicture(TBitmap& canvas, const TRect& rect, const TBitmap& picture) {
    if (picture.Empty())
        return;
    const TArea area = ToArea(rect);
    TileMaskPiece(canvas, area, area, picture, {0, 0, picture.Width(), picture.Height()}, 0, pmCopy,
                  TTransparentRule{});
}

void FillTexture(TBitmap& canvas, TRect& rect, const TBitmap* picture, int fill_mode,
                 const TsSkinModel& skin, int mask_index) {
    if (picture && !picture->Empty()) {
        TilePicture(canvas, rect, *picture);
        rect = NothingLeft;
        return;
    }
    const TsMaskData* mask = DrawableMask(skin, mask_index);
    const TBitmap* source = mask ? MaskPicture(skin, *mask) : nullptr;
    if (!source)
        return;
    const TArea tile = ToArea(mask->SourceRect);
    const std::int64_t tw = tile.Right - tile.Left;
    const std::int64_t th = tile.Bottom - tile.Top;
    if (tw <= 0 || th <= 0)
        return;
    const TArea r = ToArea(rect);
    // Everything painted stays inside the rectangle; what is left for the caller never
    // reaches past its opposite edge.
    auto tiles = [&](const TArea& area) {
        TileMaskPiece(canvas, area, r, *source, tile, 0, pmCopy, TTransparentRule{});
    };
    auto stretch = [&](const TArea& area) {
        if (FitsRect(area))
            StretchRect(canvas, ToRect(area), *source, mask->SourceRect, rect);
    };
    switch (fill_mode) {
    case tfStretch:
        stretch(r);
        rect = NothingLeft;
        break;
    case tfTopRow:
    case tfTopStretched: {
        const TArea top{r.Left, r.Top, r.Right, r.Top + th};
        if (fill_mode == tfTopRow)
            tiles(top);
        else
            stretch(top);
        rect.Top = std::int32_t(std::min(r.Top + th, r.Bottom));
        break;
    }
    case tfLeftColumn:
    case tfLeftStretched: {
        const TArea left{r.Left, r.Top, r.Left + tw, r.Bottom};
        if (fill_mode == tfLeftColumn)
            tiles(left);
        else
            stretch(left);
        rect.Left = std::int32_t(std::min(r.Left + tw, r.Right));
        break;
    }
    case tfBottomRow:
        tiles({r.Left, r.Bottom - th, r.Right, r.Bottom});
        rect.Bottom = std::int32_t(std::max(r.Bottom - th, r.Top));
        break;
    case tfRightColumn:
        tiles({r.Right - tw, r.Top, r.Right, r.Bottom});
        rect.Right = std::int32_t(std::max(r.Right - tw, r.Left));
        break;
    case tfWholeTiles: {
        // Columns as in mode 0 (the last one cut at the right edge), rows only while a whole
        // tile fits; the strip below them is handed back to the caller.
        const std::int64_t bottom = r.Top + WholeTiles(r.Bottom - r.Top, th) * th;
        tiles({r.Left, r.Top, r.Right, bottom});
        if (r.Right > r.Left && r.Bottom > bottom)
            rect.Top = std::int32_t(bottom);
        else
            rect = NothingLeft;
        break;
    }
    default:
        tiles(r);
        rect = NothingLeft;
        break;
    }
}

void FillMaskedTexture(TBitmap& bitmap, const TRect& rect, const BackgroundInfo& background,
                       int fill_mode, const TsSkinModel& skin, int mask_index) {
    if (fill_mode != tfTile && fill_mode != tfWholeTiles)
        return;
    const TsMaskData* mask = DrawableMask(skin, mask_index);
    const TBitmap* source = mask ? MaskPicture(skin, *mask) : nullptr;
    if (!source)
        return;
    // One frame of the image rows; its mask rows lie half the source rectangle below.
    const TMaskFrameRect frame = MaskFrameRect(*mask, 0);
    const std::int64_t mask_offset = MaskRowOffset(*mask);
    const TArea tile{frame.Left, frame.Top, frame.Left + frame.Width, frame.Top + mask_offset};
    if (frame.Width <= 0 || mask_offset <= 0)
        return;
    const TTransparentRule transparent = TextureTransparency(background);
    const TArea r = ToArea(rect);
    if (fill_mode == tfTile) {
        TileMaskPiece(bitmap, r, r, *source, tile, mask_offset, pmMask, transparent);
        return;
    }
    // Whole tiles only; the strips right of and below them show the background.
    const std::int64_t right = r.Left + WholeTiles(r.Right - r.Left, frame.Width) * frame.Width;
    const std::int64_t bottom = r.Top + WholeTiles(r.Bottom - r.Top, mask_offset) * mask_offset;
    TileMaskPiece(bitmap, {r.Left, r.Top, right, bottom}, r, *source, tile, mask_offset, pmMask,
                  transparent);
    PaintStripBehind(bitmap, {right, r.Top, r.Right, r.Bottom}, background);
    PaintStripBehind(bitmap, {r.Left, bottom, right, r.Bottom}, background);
}

} // namespace kalvo
