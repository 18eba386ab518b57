// The picture of a skinned progress bar (TsProgressBar) as geometry: where the progress
// rectangle ends, how large a block is, how many blocks fit with which gap, where every piece
// of the filled part goes (blocks, the smooth bar, the running marquee), how the marquee moves
// per timer tick and when a repaint can keep the picture it has. "div" truncates toward zero;
// nearest() rounds halves to the even neighbour; every result is in the bar's own pixels.
//
// Choices made here where the arithmetic alone would go wrong:
// - A bar whose Max is 0 or below shows no blocks (the count would divide by Max), and the count
//   never goes below 0 or beyond the slots that fit.
// - The smooth bar and the closing piece of a full bar never reach beyond the progress
//   rectangle (L, L, W - L, H - L), so a wide gap or a BorderWidth never paints over the
//   trough's edge; the setup's bar is not affected.
// - A marquee run backwards (a negative step or direction) wraps from its start to its far end
//   instead of running off the bar.
// - With Min other than 0 the block count divides by Max and the smooth length by Max - Min,
//   both multiplying the raw Position, as the bar has always done.
#pragma once

#include "imaging/geometry.h"

#include <vector>

namespace kalvo {

struct TProgressMeasures {
    int Width = 0;
    int Height = 0;
    int BorderWidth = 0;
    int Min = 0;
    int Max = 100;
    int Position = 0;
    bool Vertical = false;
    bool Smooth = false;
    bool Marquee = false;
    int MarqueeOffset = 0;
    int MarqueeLength = 40;
};

// x rounded to the nearest integer, halves to the even neighbour; stops at the 32-bit ends.
int NearestEven(double x);

// L = 1 + BorderWidth.
int ProgressInset(const TProgressMeasures& bar);

// The progress rectangle: (L, L, W - L, H - L), then for the marquee Left = L + offset,
// Right = Left + length (vertical: Bottom = H - offset, Top = Bottom - length); for the normal
// style Right = W - L at Position = Max, else Left + nearest((W - 2L) / (Max - Min) *
// Position) (vertical: Top = L, else Bottom - nearest(...)), kept inside (L, L, W - L, H - L).
TRect ProgressRect(const TProgressMeasures& bar);

struct TBlockSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TBlockSize&) const = default;
};

// One piece: marquee 9 x (H - 2 - 2BW) (vertical (W - 2 - 2BW) x 9); blocks h = H - 2 - 2BW,
// w = nearest(h * 0.66) - 2 (vertical the other way round); smooth the progress rectangle's size.
TBlockSize ProgressBlockSize(const TProgressMeasures& bar);

struct TBlockSlots {
    int Span = 0;  // inner length - 2 along the bar: W - 4 or H - 4
    int Slots = 0; // n = span div (b + 2); 1 or fewer means no blocks
    int Gap = 0;   // g = (span - n * b) div (n - 1)
    bool operator==(const TBlockSlots&) const = default;
};
TBlockSlots ProgressBlockSlots(const TProgressMeasures& bar);

// The number of blocks shown: nearest(Position * (n / Max)), 0 without slots.
int ProgressBlockCount(const TProgressMeasures& bar);

// Every piece of the filled part, in painting order: none when Max <= Min, when the progress
// rectangle is empty or a block is smaller than 2 in either direction. Marquee: five blocks
// with a gap of 1, a block beginning beyond the far edge beginning that much from the near one
// instead. Smooth: the progress rectangle. Blocks: count blocks from the near end (left, or
// bottom) with the gap between them, and at Position = Max a closing piece filling the rest
// when more than 3 pixels remain.
std::vector<TRect> ProgressPieces(const TProgressMeasures& bar);

// Whether a repaint keeps the picture: only for blocks (normal style, not smooth), when the
// cache has the bar's size and the block count equals the count last painted (-1 when none
// was painted yet).
bool ProgressKeepsPicture(const TProgressMeasures& bar, bool cache_fits, int painted_blocks);

// The marquee's offset after one tick: offset + step * direction, back to 0 when it reaches
// (bar length along the orientation) - step; a marquee running backwards wraps from below 0
// to the last offset before that limit.
int NextMarqueeOffset(int offset, int step, int direction, int bar_length);

} // namespace kalvo
