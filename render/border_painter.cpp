/*
 * Paints a skin mask's nine-part border. The mask's frame for the state is cut by the mask's four
 * widths into corners, edges and a centre, and each piece is tiled into the matching part of the
 * rectangle, or stretched over it for a stretchable mask without mask rows. FitWidths first
 * shrinks widths that exceed the rectangle, and the source pieces are cut with the shrunk widths,
 * so the corners keep a one-to-one size.
 */
#include "render/border_painter.h"

#include "render/mask_layout.h"
#include "render/stretch.h"

#include <algorithm>
#include <cstdint>

namespace kalvo {

namespace {

// Border widths that do not fit into `size` are cut by the same amount on both sides, the
// second side losing one pixel more when the size is odd.
void FitWidths(std::int64_t& first, std::int64_t& second, std::int64_t size) {
    // Widths that already fit are kept as they are. Otherwise, for example 10 and 10 in a size of
    // 15: d = 2 gives 8 and 8, and the odd size takes the second down to 7, so 8 + 7 = 15.
    if (size >= first + second)
        return;
    const std::int64_t d = (first + second - size) / 2;
    first -= d;
    second -= d;
    if (size % 2 != 0)
        --second;
    first = std::max<std::int64_t>(first, 0);
    second = std::max<std::int64_t>(second, 0);
}

} // namespace

void PaintBorderMask(TBitmap& bitmap, const TRect& rect, bool fill_centre,
                     const BackgroundInfo& background, const TsSkinModel& skin, int mask_index,
                     int state, bool use_background) {
    const TsMaskData* mask = DrawableMask(skin, mask_index);
    if (!mask || (state == 0 && (mask->StretchMode & bsNotInNormal)))
        return;
    const TBitmap* picture = MaskPicture(skin, *mask);
    const TArea r = ToArea(rect);
    if (!picture || r.Right - r.Left < 2 || r.Bottom - r.Top < 2)
        return;
    const TMaskFrameRect frame = MaskFrameRect(*mask, MaskFrame(*mask, state));
    if (frame.Width <= 0 || frame.Height <= 0)
        return;

    // Widths from the skin file; a negative one means no piece on that side.
    std::int64_t left = std::max<std::int64_t>(mask->WL, 0);
    std::int64_t top = std::max<std::int64_t>(mask->WT, 0);
    std::int64_t right = std::max<std::int64_t>(mask->WR, 0);
    std::int64_t bottom = std::max<std::int64_t>(mask->WB, 0);
    FitWidths(left, right, r.Right - r.Left);
    FitWidths(top, bottom, r.Bottom - r.Top);

    // Source of the middle pieces, and where the right column and bottom rows start.
    const std::int64_t cw = std::max<std::int64_t>(0, frame.Width - left - right);
    const std::int64_t ch = std::max<std::int64_t>(0, frame.Height - top - bottom);
    const std::int64_t x0 = frame.Left;
    const std::int64_t y0 = frame.Top;
    const std::int64_t right_x = x0 + left + cw;
    const std::int64_t bottom_y = y0 + frame.Height - bottom;

    // A mask with mask rows mixes each piece through them at mask_offset and is never stretched;
    // any other mask copies its pieces.
    const bool masked = HasMaskRows(*mask);
    const std::int64_t mask_offset = MaskRowOffset(*mask);
    const TPieceMix mix = masked ? pmMask : pmCopy;
    const bool stretch = !masked && (mask->StretchMode & bsStretchEdges);
    // The corners follow the caller's background rule, while the edges and the centre use tkKeep
    // when masked and tkOpaque otherwise.
    const TTransparentRule corner_rule = CornerTransparency(bitmap, background, use_background);
    TTransparentRule edge_rule;
    edge_rule.Kind = masked ? tkKeep : tkOpaque;

    // Every piece stays inside the rectangle.
    auto corner = [&](std::int64_t dx, std::int64_t dy, std::int64_t sx, std::int64_t sy,
                      std::int64_t width, std::int64_t height) {
        TileMaskPiece(bitmap, {dx, dy, dx + width, dy + height}, r, *picture,
                      {sx, sy, sx + width, sy + height}, mask_offset, mix, corner_rule);
    };
    auto edge = [&](const TArea& dest, const TArea& source) {
        // Stretching needs both areas as TRect, so a piece that FitsRect rejects is skipped rather
        // than tiled.
        if (!stretch)
            TileMaskPiece(bitmap, dest, r, *picture, source, mask_offset, mix, edge_rule);
        else if (FitsRect(dest) && FitsRect(source))
            StretchRect(bitmap, ToRect(dest), *picture, ToRect(source), rect);
    };

    // inner is what remains after the fitted widths. A corner's destination and source have the
    // same size, while an edge's destination spans inner and its source spans cw or ch, which is
    // why edges are tiled or stretched.
    const TArea inner{r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom};
    corner(r.Left, r.Top, x0, y0, left, top);
    edge({r.Left, inner.Top, inner.Left, inner.Bottom}, {x0, y0 + top, x0 + left, y0 + top + ch});
    edge({inner.Left, r.Top, inner.Right, inner.Top}, {x0 + left, y0, x0 + left + cw, y0 + top});
    corner(r.Left, inner.Bottom, x0, bottom_y, left, bottom);
    edge({inner.Left, inner.Bottom, inner.Right, r.Bottom},
         {x0 + left, bottom_y, x0 + left + cw, bottom_y + bottom});
    corner(inner.Right, inner.Bottom, right_x, bottom_y, right, bottom);
    corner(inner.Right, r.Top, right_x, y0, right, top);
    edge({inner.Right, inner.Top, r.Right, inner.Bottom},
         {right_x, y0 + top, right_x + right, y0 + top + ch});
    // The centre also goes through edge, so it is tiled or stretched just like the edges.
    if (fill_centre && (mask->StretchMode & bsDrawCentre))
        edge(inner, {x0 + left, y0 + top, x0 + left + cw, y0 + top + ch});
}

} // namespace kalvo
