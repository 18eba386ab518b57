/*
 * Locates a mask's picture and state frames, and draws pieces of that picture into a bitmap.
 * MaskPicture, DrawableMask, MaskFrame and MaskFrameRect find what to draw, and CornerTransparency
 * and TextureTransparency turn a BackgroundInfo into a rule for pixels of the transparent colour.
 * TileMaskPiece clips the destination and the picture, walks the tile copies that reach the
 * visible part, and passes each cut piece to DrawPiece. DrawPiece mixes it row by row, reading
 * background pixels through one TBackgroundReader made per call.
 */
#include "render/mask_layout.h"

#include "render/pixel_access.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kalvo {

namespace {

// Reads background pixels for tkBackground through a row view of the background bitmap.
class TBackgroundReader {
public:
    // The reader stays detached unless the rule asks for background pixels. A bitmap the chosen
    // view will not attach (wrong bytes per pixel, or under 2 x 2) leaves At returning null, so
    // transparent pixels keep the destination.
    explicit TBackgroundReader(const TTransparentRule& rule) : rule_(rule) {
        if (rule.Kind != tkBackground || !rule.Background)
            return;
        if (rule.Background->PixelFormat() == pf24bit)
            attached_ = fast24_.Attach(rule.Background);
        else
            attached_ = fast32_.Attach(rule.Background);
        bpp_ = rule.Background->BytesPerPixel();
        width_ = rule.Background->Width();
        height_ = rule.Background->Height();
    }

    // The colour bytes behind destination pixel (x, y), or null where there is none.
    const std::uint8_t* At(std::int64_t x, std::int64_t y) const {
        if (!attached_)
            return nullptr;
        // Destination coordinates are shifted into the background's and then checked against its
        // size, so the unchecked row view is only read inside it.
        x += rule_.OffsetX;
        y += rule_.OffsetY;
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return nullptr;
        return bpp_ == 3 ? fast24_.At(int(x), int(y)) : fast32_.At(int(x), int(y));
    }

private:
    // Held by reference, so the rule must outlive the reader, as the parameter of TileMaskPiece
    // does.
    const TTransparentRule& rule_;
    TacFast24 fast24_;
    TacFast32 fast32_;
    bool attached_ = false;
    int bpp_ = 3;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
};

// Whether a row of `count` pixels holds the transparent colour.
bool HoldsTransparent(const std::uint8_t* pixels, std::int64_t count, int bpp) {
    for (std::int64_t x = 0; x < count; ++x, pixels += bpp)
        if (IsTransparentPixel(pixels))
            return true;
    return false;
}

std::uint8_t HalfToEven(int sum) {
    // Mean with a half rounded to the even value: a sum of 5 gives 2 (2.5 down to 2), and 7 gives
    // 4 (3.5 up to 4).
    const int half = sum >> 1;
    return std::uint8_t((sum & 1) && (half & 1) ? half + 1 : half);
}

// One piece, already inside both bitmaps (and the mask rows inside the picture).
void DrawPiece(TBitmap& dest, std::int64_t dx, std::int64_t dy, const TBitmap& picture,
               std::int64_t sx, std::int64_t sy, std::int64_t width, std::int64_t height,
               std::int64_t mask_offset, TPieceMix mix, const TTransparentRule& rule,
               const TBackgroundReader& background) {
    const int dbpp = dest.BytesPerPixel();
    const int sbpp = picture.BytesPerPixel();
    // The tkColor fill in the picture's byte order: blue, green, red.
    const std::uint8_t fill[3] = {BlueOf(rule.Color), GreenOf(rule.Color), RedOf(rule.Color)};
    const bool masked = mix == pmMask || mix == pmMaskLight;
    for (std::int64_t row = 0; row < height; ++row) {
        std::uint8_t* d = dest.ScanLine(int(dy + row)) + dx * dbpp;
        const std::uint8_t* s = picture.ScanLine(int(sy + row)) + sx * sbpp;
        // A plain copy of a row without transparent pixels is one block.
        if (mix == pmCopy && sbpp == dbpp &&
            (rule.Kind == tkOpaque || !HoldsTransparent(s, width, sbpp))) {
            std::memcpy(d, s, std::size_t(width * sbpp));
            continue;
        }
        // The mask row lies mask_offset rows below the image row, at the same columns.
        // TileMaskPiece has already kept both rows inside the picture.
        const std::uint8_t* m =
            masked ? picture.ScanLine(int(sy + row + mask_offset)) + sx * sbpp : nullptr;
        for (std::int64_t x = 0; x < width; ++x, d += dbpp, s += sbpp) {
            const std::uint8_t* mask = m ? m + x * sbpp : nullptr;
            // With tkKeep, or with tkBackground where the reader has no pixel, source stays null
            // and the destination pixel is left as it is.
            if (rule.Kind != tkOpaque && IsTransparentPixel(s)) {
                const std::uint8_t* source = rule.Kind == tkColor ? fill : nullptr;
                if (rule.Kind == tkBackground)
                    source = background.At(dx + x, dy + row);
                if (source)
                    std::copy(source, source + 3, d);
                continue;
            }
            switch (mix) {
            case pmCopy:
                std::copy(s, s + 3, d);
                if (dbpp == 4)
                    d[3] = sbpp == 4 ? s[3] : 255;
                break;
            case pmMask:
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = MixByMask(d[ch], s[ch], mask[ch]);
                break;
            case pmMaskLight:
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = MixByMask(d[ch], s[ch], std::uint8_t(std::min(mask[ch] + 100, 255)));
                break;
            case pmAverage:
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = HalfToEven(d[ch] + s[ch]);
                break;
            }
        }
    }
}

} // namespace

const TBitmap* MaskPicture(const TsSkinModel& skin, const TsMaskData& mask) {
    const TBitmap* picture = mask.Image ? mask.Image.get() : &skin.MasterBitmap;
    // An empty picture counts as none, and DrawMaskImage then draws nothing.
    return picture->Empty() ? nullptr : picture;
}

const TsMaskData* DrawableMask(const TsSkinModel& skin, int index) {
    if (!skin.MaskIndexValid(index))
        return nullptr;
    const TsMaskData& mask = skin.MaskTable[std::size_t(index)];
    return mask.OwnerManager && mask.ImageCount >= 1 ? &mask : nullptr;
}

int MaskFrame(const TsMaskData& mask, int state) {
    // Example: ImageCount 3 maps state 5 to frame 2 and state -1 to frame 0, and ImageCount 0
    // keeps the upper bound at 0.
    return std::clamp(state, 0, std::max<int>(mask.ImageCount - 1, 0));
}

TMaskFrameRect MaskFrameRect(const TsMaskData& mask, int frame) {
    const TRect& source = mask.SourceRect;
    TMaskFrameRect result;
    // Example: a source 60 wide with ImageCount 3 gives frames 20 wide, with frame 2 at Left + 40.
    // MaskType 1 halves the height, so the image rows sit above the mask rows. The differences are
    // taken in 64 bits, so a broken rectangle cannot overflow.
    result.Width = (std::int64_t(source.Right) - source.Left) / std::max<int>(mask.ImageCount, 1);
    result.Height =
        (std::int64_t(source.Bottom) - source.Top) / (std::max<int>(mask.MaskType, 0) + 1);
    result.Left = source.Left + std::int64_t(frame) * result.Width;
    result.Top = source.Top;
    return result;
}

bool HasMaskRows(const TsMaskData& mask) {
    return mask.MaskType > 0;
}

std::int64_t MaskRowOffset(const TsMaskData& mask) {
    // Half the source height whatever MaskType is; HasMaskRows decides whether the offset is used.
    return (std::int64_t(mask.SourceRect.Bottom) - mask.SourceRect.Top) / 2;
}

TTransparentRule CornerTransparency(const TBitmap& dest, const BackgroundInfo& background,
                                    bool use_background) {
    TTransparentRule rule;
    // Branches are tried in order. An unready background is either unknown, so the destination
    // keeps its pixel, or a plain fill colour. A ready one lends its pixels only when asked to,
    // when it is 24-bit, and when it is not the bitmap being drawn on.
    if (!background.Ready && background.FillColor == TransparentColor) {
        rule.Kind = tkKeep; // nothing known behind: the pixel below stays
    } else if (!background.Ready) {
        rule.Kind = tkColor;
        rule.Color = ColorToRGB(background.FillColor);
    } else if (use_background && background.Bitmap && background.Bitmap != &dest &&
               background.Bitmap->PixelFormat() == pf24bit) {
        rule.Kind = tkBackground;
        rule.Background = background.Bitmap;
        rule.OffsetX = background.OffsetX;
        rule.OffsetY = background.OffsetY;
    } else {
        rule.Kind = tkKeep;
    }
    return rule;
}

TTransparentRule TextureTransparency(const BackgroundInfo& background) {
    TTransparentRule rule;
    const bool no_color = background.FillColor == TransparentColor;
    // Unlike corners, a ready background lends its pixels without being asked, and a non-24-bit
    // one only when there is no fill colour to fall back on.
    if (background.Ready && background.Bitmap &&
        (background.Bitmap->PixelFormat() == pf24bit || no_color)) {
        rule.Kind = tkBackground;
        rule.Background = background.Bitmap;
        rule.OffsetX = background.OffsetX;
        rule.OffsetY = background.OffsetY;
    } else if (no_color) {
        rule.Kind = tkKeep;
    } else {
        rule.Kind = tkColor;
        rule.Color = ColorToRGB(background.FillColor);
    }
    return rule;
}

void TileMaskPiece(TBitmap& dest, const TArea& area, const TArea& clip, const TBitmap& picture,
                   const TArea& tile, std::int64_t mask_offset, TPieceMix mix,
                   const TTransparentRule& transparent) {
    const std::int64_t tile_width = tile.Right - tile.Left;
    const std::int64_t tile_height = tile.Bottom - tile.Top;
    // An empty or inverted tile would make the tile steps below zero or negative, so it ends the
    // call first.
    if (tile_width <= 0 || tile_height <= 0)
        return;
    // Destination pixels that may be written.
    const TArea visible{std::max<std::int64_t>({area.Left, clip.Left, 0}),
                        std::max<std::int64_t>({area.Top, clip.Top, 0}),
                        std::min<std::int64_t>({area.Right, clip.Right, dest.Width()}),
                        std::min<std::int64_t>({area.Bottom, clip.Bottom, dest.Height()})};
    if (visible.Right <= visible.Left || visible.Bottom <= visible.Top)
        return;
    // Picture pixels that may be read: with mask rows, both an image row and its mask row.
    const bool masked = mix == pmMask || mix == pmMaskLight;
    const std::int64_t offset = masked ? mask_offset : 0;
    // With mask offset k, image row y is readable only if row y + k is inside the picture too.
    // Example: k 10 in a picture 40 high allows image rows 0 to 29.
    const TArea readable{0, std::max<std::int64_t>(0, -offset), picture.Width(),
                         std::min<std::int64_t>(picture.Height(), picture.Height() - offset)};
    const TBackgroundReader background(transparent);

    // Only the tiles that reach into the visible part are visited.
    const std::int64_t first_x = area.Left + (visible.Left - area.Left) / tile_width * tile_width;
    const std::int64_t first_y = area.Top + (visible.Top - area.Top) / tile_height * tile_height;
    for (std::int64_t ty = first_y; ty < visible.Bottom; ty += tile_height) {
        for (std::int64_t tx = first_x; tx < visible.Right; tx += tile_width) {
            // The tile's copy at (tx, ty), cut to the visible part and the readable picture,
            // dropping the same columns and rows on both sides.
            std::int64_t dx = tx, dy = ty, sx = tile.Left, sy = tile.Top;
            // Columns dropped from both sides alike keep picture and destination pixels paired. A
            // negative tile.Left is dropped as well, since the picture has no such columns.
            const std::int64_t skip_x = std::max<std::int64_t>({0, visible.Left - dx, -sx});
            const std::int64_t skip_y =
                std::max<std::int64_t>({0, visible.Top - dy, readable.Top - sy});
            dx += skip_x;
            sx += skip_x;
            dy += skip_y;
            sy += skip_y;
            // The piece ends at the tile's edge, the visible part or the picture, whichever comes
            // first. A piece cut to nothing is skipped.
            const std::int64_t width =
                std::min({tile_width - skip_x, visible.Right - dx, readable.Right - sx});
            const std::int64_t height =
                std::min({tile_height - skip_y, visible.Bottom - dy, readable.Bottom - sy});
            if (width > 0 && height > 0)
                DrawPiece(dest, dx, dy, picture, sx, sy, width, height, offset, mix, transparent,
                          background);
        }
    }
}

} // namespace kalvo
