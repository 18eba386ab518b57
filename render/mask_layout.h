// How the pixels of a skin mask are laid out and mixed: the state frames side by side in its
// source rectangle, the mask rows below the image rows, and the rule by which a mask value
// mixes an image pixel into what lies under it.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "render/background_info.h"
#include "skin/skin_model.h"

#include <cstdint>

namespace kalvo {

// The picture a mask's pixels come from: its own Image when it has one, else the skin's
// master bitmap. Null when that picture is empty.
const TBitmap* MaskPicture(const TsSkinModel& skin, const TsMaskData& mask);

// The mask at `index` when the index is valid and the mask can be drawn (it belongs to a
// manager and has at least one state frame); null otherwise.
const TsMaskData* DrawableMask(const TsSkinModel& skin, int index);

// Frame drawn for a control state: min(state, ImageCount - 1), and 0 for a negative state.
int MaskFrame(const TsMaskData& mask, int state);

// A mask value m mixes image channel s into destination channel d; black (0) gives the image,
// white leaves nearly the destination: (s * 256 + (d - s) * m) shr 8, low 8 bits.
constexpr std::uint8_t MixByMask(std::uint8_t d, std::uint8_t s, std::uint8_t m) {
    return std::uint8_t((s * 256 + (d - s) * m) >> 8);
}

// Whether the three colour bytes at `pixel` (blue, green, red) are the transparent colour.
constexpr bool IsTransparentPixel(const std::uint8_t* pixel) {
    return pixel[0] == 0xFF && pixel[1] == 0x00 && pixel[2] == 0xFF;
}

// A rectangle in 64-bit coordinates, so that sums of a caller's rectangle and of widths read
// from a skin file cannot overflow.
struct TArea {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
};

inline TArea ToArea(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Whether every coordinate of the area fits a TRect, and the TRect when it does.
inline bool FitsRect(const TArea& area) {
    constexpr std::int64_t low = INT32_MIN;
    constexpr std::int64_t high = INT32_MAX;
    return area.Left >= low && area.Top >= low && area.Right <= high && area.Bottom <= high;
}
inline TRect ToRect(const TArea& area) {
    return {std::int32_t(area.Left), std::int32_t(area.Top), std::int32_t(area.Right),
            std::int32_t(area.Bottom)};
}

// Where a state frame lies in the mask's picture: W(SourceRect) div ImageCount wide, H(SourceRect)
// div (MaskType + 1) high, frame k at SourceRect.Left + k * width. An ImageCount below 1 counts
// as 1 and a MaskType below 0 as 0; a broken source rectangle gives a size of 0 or less.
struct TMaskFrameRect {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};
TMaskFrameRect MaskFrameRect(const TsMaskData& mask, int frame);

// Whether the lower half of the mask's source rectangle holds mask rows, and how far below an
// image row its mask row lies (H(SourceRect) div 2).
bool HasMaskRows(const TsMaskData& mask);
std::int64_t MaskRowOffset(const TsMaskData& mask);

// How a pixel of a mask's picture goes onto the destination.
enum TPieceMix {
    pmCopy,      // the picture's pixel
    pmMask,      // mixed by its mask pixel with MixByMask
    pmMaskLight, // the same with the mask value raised by 100 (at most 255): a lighter look
    pmAverage,   // the mean of picture and destination, a half rounded to the even value
};

// What a pixel of the transparent colour in the picture becomes.
enum TTransparentKind {
    tkOpaque,     // nothing special: it is drawn like every other pixel
    tkKeep,       // the destination keeps its pixel
    tkBackground, // the background's pixel at (x + OffsetX, y + OffsetY), where there is one
    tkColor,      // Color
};

struct TTransparentRule {
    TTransparentKind Kind = tkOpaque;
    TColor Color = 0;                    // tkColor
    const TBitmap* Background = nullptr; // tkBackground: 24- or 32-bit, at least 2 x 2
    std::int64_t OffsetX = 0;
    std::int64_t OffsetY = 0;
};

// Transparent pixels of border corners and of mask images: the background's pixel when
// `use_background` is set and the background is Ready with a 24-bit bitmap other than `dest`;
// the destination's own pixel when it is Ready otherwise, or when nothing at all is known
// (FillColor 0xFF00FF); its FillColor when it is not Ready.
TTransparentRule CornerTransparency(const TBitmap& dest, const BackgroundInfo& background,
                                    bool use_background);

// Transparent pixels of textures with mask rows: the background's pixel when it is Ready (from
// a 32-bit background bitmap only when FillColor is 0xFF00FF, else FillColor); FillColor when
// it is not Ready, and the destination's own pixel when that is 0xFF00FF too.
TTransparentRule TextureTransparency(const BackgroundInfo& background);

// Draws `tile` (a rectangle of `picture`) again and again over `area` of `dest`: the first copy
// at the area's top-left corner, then steps of the tile's size, the last column and row cut at
// the area's right and bottom edges. A tile as large as the area is a single copy. Only pixels
// inside `clip` and inside both bitmaps are read or written; mask pixels (pmMask, pmMaskLight)
// lie `mask_offset` rows below their image pixels. Nothing is drawn for an empty tile.
void TileMaskPiece(TBitmap& dest, const TArea& area, const TArea& clip, const TBitmap& picture,
                   const TArea& tile, std::int64_t mask_offset, TPieceMix mix,
                   const TTransparentRule& transparent);

} // namespace kalvo
