/*
 * Computes the geometry of a skinned progress bar in the bar's own pixels, taking sums in 64 bits
 * and clamping results back to 32 bits. ProgressRect gives the filled area and ProgressBlockSize
 * the size of one piece. ProgressBlockSlots and ProgressBlockCount give how many blocks fit and
 * how many show. ProgressPieces combines these into the rectangles to paint. No state is shared:
 * each call works only from the measures passed in.
 */
#include "render/progress_face.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kalvo {
namespace {

// Sums are taken in 64 bits (ClampToInt32 holds the results).
using Int = std::int64_t;

constexpr int kMarqueeBlocks = 5;
constexpr int kMarqueeBlockLength = 9;

// The rectangle the filled part lives in: the inner rectangle shrunk by BorderWidth.
TRect InsetRect(const TProgressMeasures& bar) {
    // Insets all four sides by L, e.g. 100 x 20 with BorderWidth 0 gives (1, 1, 99, 19).
    const Int l = ProgressInset(bar);
    return RectFrom64(l, l, Int(bar.Width) - l, Int(bar.Height) - l);
}

TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& r) {
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

} // namespace

int NearestEven(double x) {
    if (std::isnan(x))
        return 0;
    const double low = std::floor(x);
    const double fraction = x - low;
    double rounded = low;
    // Only an exact half looks at parity: 2.5 has an even floor and stays 2, 3.5 goes to 4, and
    // 2.6 goes to 3 either way.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(low, 2.0) != 0.0))
        rounded = low + 1.0;
    // Infinities and out-of-range values stop at the 32-bit ends before the cast, which would
    // otherwise be undefined.
    if (rounded <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return int(rounded);
}

int ProgressInset(const TProgressMeasures& bar) {
    return ClampToInt32(Int(bar.BorderWidth) + 1);
}

TRect ProgressRect(const TProgressMeasures& bar) {
    const Int w = bar.Width, h = bar.Height, l = ProgressInset(bar);
    Int left = l, top = l, right = w - l, bottom = h - l;
    // The marquee ignores Position, Min and Max; its rectangle follows offset and length alone and
    // is not clamped.
    if (bar.Marquee) {
        if (bar.Vertical) {
            bottom = h - bar.MarqueeOffset;
            top = bottom - bar.MarqueeLength;
        } else {
            left = l + bar.MarqueeOffset;
            right = left + bar.MarqueeLength;
        }
        return RectFrom64(left, top, right, bottom);
    }
    // At Position = Max the full inner rectangle is kept without rounding.
    if (bar.Position != bar.Max) {
        const Int range = Int(bar.Max) - bar.Min;
        const double along = double(bar.Vertical ? h - 2 * l : w - 2 * l);
        // Example: W = 100, BorderWidth 0, Min 0, Max 100, Position 50 gives along 98 and filled
        // nearest(49) = 49, so Right = 50; Min = Max gives no fill.
        const Int filled = range == 0 ? 0 : NearestEven(along / double(range) * bar.Position);
        // The clamp keeps the fill inside the inner rectangle even for a negative Position or one
        // beyond Max.
        if (bar.Vertical)
            top = std::clamp<Int>(bottom - filled, std::min(l, bottom), bottom);
        else
            right = std::clamp<Int>(left + filled, left, std::max(left, w - l));
    }
    return RectFrom64(left, top, right, bottom);
}

TBlockSize ProgressBlockSize(const TProgressMeasures& bar) {
    const Int across =
        (bar.Vertical ? Int(bar.Width) : Int(bar.Height)) - 2 - 2 * Int(bar.BorderWidth);
    Int along = 0;
    if (bar.Marquee) {
        along = kMarqueeBlockLength;
    } else if (bar.Smooth) {
        const TRect r = ProgressRect(bar);
        return {r.Width(), r.Height()};
    } else {
        // Example: H = 20, BorderWidth 0 gives across 18 and along nearest(11.88) - 2 = 10.
        along = Int(NearestEven(double(across) * 0.66)) - 2;
    }
    if (bar.Vertical)
        return {ClampToInt32(across), ClampToInt32(along)};
    return {ClampToInt32(along), ClampToInt32(across)};
}

TBlockSlots ProgressBlockSlots(const TProgressMeasures& bar) {
    TProgressMeasures blocks = bar;
    // Slots always use the normal block size, whatever style the bar shows.
    blocks.Marquee = false;
    blocks.Smooth = false;
    const TBlockSize size = ProgressBlockSize(blocks);
    const Int b = bar.Vertical ? size.Height : size.Width;
    const Int span = (bar.Vertical ? Int(bar.Height) : Int(bar.Width)) - 4;
    TBlockSlots slots;
    slots.Span = ClampToInt32(span);
    if (b + 2 <= 0 || span <= 0)
        return slots;
    // Each slot needs the block plus 2 pixels: W = 100 gives span 96, and b = 10 gives n = 8 and
    // gap (96 - 80) div 7 = 2.
    const Int n = span / (b + 2);
    // A single slot would make the gap divide by zero, so it counts as none.
    if (n <= 1)
        return slots;
    slots.Slots = ClampToInt32(n);
    slots.Gap = ClampToInt32((span - n * b) / (n - 1));
    return slots;
}

int ProgressBlockCount(const TProgressMeasures& bar) {
    const TBlockSlots slots = ProgressBlockSlots(bar);
    if (slots.Slots < 2 || bar.Max <= 0)
        return 0;
    // Example: Position 50, Max 100 and 8 slots give 4 blocks.
    const int count = NearestEven(double(bar.Position) * (double(slots.Slots) / double(bar.Max)));
    return std::clamp(count, 0, slots.Slots);
}

std::vector<TRect> ProgressPieces(const TProgressMeasures& bar) {
    std::vector<TRect> pieces;
    if (bar.Max <= bar.Min)
        return pieces;
    const TRect r = ProgressRect(bar);
    if (IsEmpty(r))
        return pieces;
    const TBlockSize size = ProgressBlockSize(bar);
    if (size.Width < 2 || size.Height < 2)
        return pieces;
    const Int w = size.Width, h = size.Height;
    const Int bar_w = bar.Width, bar_h = bar.Height;

    if (bar.Marquee) {
        // Blocks step by w + 1. A horizontal block starting past the bar's width moves back by
        // that width, and a vertical one above 0 moves down by the height.
        for (Int i = 0; i < kMarqueeBlocks; ++i) {
            if (bar.Vertical) {
                Int y = Int(r.Bottom) - i * (h + 1) - h;
                if (y < 0)
                    y += bar_h;
                pieces.push_back(RectFrom64(r.Left, y, r.Left + w, y + h));
            } else {
                Int x = Int(r.Left) + i * (w + 1);
                if (x > bar_w)
                    x -= bar_w;
                pieces.push_back(RectFrom64(x, r.Top, x + w, r.Top + h));
            }
        }
        return pieces;
    }
    if (bar.Smooth) {
        pieces.push_back(r);
        return pieces;
    }

    const TBlockSlots slots = ProgressBlockSlots(bar);
    const Int count = ProgressBlockCount(bar);
    const Int g = slots.Gap;
    for (Int i = 0; i < count; ++i) {
        if (bar.Vertical) {
            const Int y = Int(r.Bottom) - i * (h + g) - h;
            pieces.push_back(RectFrom64(r.Left, y, r.Left + w, y + h));
        } else {
            const Int x = Int(r.Left) + i * (w + g);
            pieces.push_back(RectFrom64(x, r.Top, x + w, r.Top + h));
        }
    }
    if (count > 0 && bar.Position == bar.Max) {
        const Int b = bar.Vertical ? h : w;
        // rest is what lies beyond the last block: count 8, b 10, gap 2 and span 96 give 96 - 84 -
        // 10 = 2, too little for a closing piece.
        const Int rest = Int(slots.Span) - (count - 1) * (b + g) - b;
        if (rest > 3) {
            TRect last;
            if (bar.Vertical)
                last = RectFrom64(r.Left, r.Top, r.Left + w, r.Top + (bar_h - 2) - count * (h + g));
            else
                last = RectFrom64(r.Left + count * (w + g), r.Top, r.Left + count * (w + g) + rest,
                                r.Top + h);
            // Clipping to the inset rectangle keeps the closing piece off the trough's edge.
            last = Intersect(last, InsetRect(bar));
            if (!IsEmpty(last))
                pieces.push_back(last);
        }
    }
    return pieces;
}

bool ProgressKeepsPicture(const TProgressMeasures& bar, bool cache_fits, int painted_blocks) {
    if (bar.Marquee || bar.Smooth || !cache_fits)
        return false;
    return ProgressBlockCount(bar) == painted_blocks;
}

int NextMarqueeOffset(int offset, int step, int direction, int bar_length) {
    const Int limit = Int(bar_length) - step;
    const Int next = Int(offset) + Int(step) * direction;
    // Example: bar length 100, step 10: offset 85 forward gives 95 >= 90, so the offset goes back
    // to 0; offset 5 backwards gives -5, which wraps to 89.
    if (next >= limit)
        return 0;
    if (next < 0)
        return ClampToInt32(std::max<Int>(limit - 1, 0));
    return ClampToInt32(next);
}

} // namespace kalvo
