#include "render/fade_steps.h"

#include "render/blend.h"
#include "render/pixel_access.h"
#include "render/pixel_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kalvo {
namespace {

// Gives `bitmap` the size and pixel format asked for, keeping its kind of storage.
void Reshape(TBitmap& bitmap, int width, int height, TPixelFormat format) {
    if (bitmap.PixelFormat() != format) {
        bitmap.SetSize(0, 0); // nothing worth converting
        bitmap.SetPixelFormat(format);
    }
    bitmap.SetSize(width, height);
}

// `picture` itself, or a copy of it in `copy` when it is `out`, which is about to change.
const TBitmap& Unaliased(const TBitmap& out, const TBitmap& picture, TBitmap& copy) {
    if (&out != &picture)
        return picture;
    copy = picture.Clone();
    return copy;
}

} // namespace

int FadeWeight(int step, int steps) {
    if (steps <= 0)
        return 0;
    const std::int64_t w = 255 - std::int64_t(step) * 256 / steps;
    return int(std::clamp<std::int64_t>(w, 0, 255));
}

int FadeStepsFor(int fading_iterations, bool press_event) {
    return press_event ? fading_iterations / 2 : fading_iterations;
}

void FadeStepImage(TBitmap& out, const TBitmap& start, const TBitmap& target, int step, int steps) {
    // The start image as 24 bits, read as it was even when `out` is the start image.
    TBitmap start_copy;
    const TBitmap* from = &start;
    if (&out == &start || start.PixelFormat() != pf24bit) {
        start_copy = start.Clone();
        start_copy.SetPixelFormat(pf24bit);
        from = &start_copy;
    }
    // The target first, then the start image mixed into the part the two share. The weighted
    // sum is symmetric: the target's share 255 - w as the destination's weight gives
    // (target * (255 - w) + start * w + 127) shr 8, the start image weighing w.
    if (&out != &target) {
        Reshape(out, target.Width(), target.Height(), pf24bit);
        if (!target.Empty())
            CopyRect(out, {0, 0}, target, {0, 0, target.Width(), target.Height()});
    } else if (out.PixelFormat() != pf24bit) {
        out.SetPixelFormat(pf24bit);
    }
    const int w = FadeWeight(step, steps);
    BlendBitmapRect(out, *from, 255 - w, {0, 0}, {0, 0, from->Width(), from->Height()});
}

int WindowChangeFrames(int time_ms) {
    return time_ms > 7 ? time_ms / 8 : 0;
}

int WindowChangeWeight(int k, int n) {
    if (n <= 0)
        return 0;
    const std::int64_t a = 255 - std::int64_t(k) * (255 / n);
    return int(std::clamp<std::int64_t>(a, 0, 255));
}

void WindowChangeFrame(TBitmap& out32, const TBitmap& old24, const TBitmap& new24, int weight) {
    TBitmap old_copy, new_copy;
    const TBitmap& old_picture = Unaliased(out32, old24, old_copy);
    const TBitmap& new_picture = Unaliased(out32, new24, new_copy);
    Reshape(out32, new_picture.Width(), new_picture.Height(), pf32bit);
    if (!IsPixelFormat(new_picture))
        return;
    CopyRect(out32, {0, 0}, new_picture, {0, 0, new_picture.Width(), new_picture.Height()});
    if (new_picture.PixelFormat() == pf32bit) {
        // The frame is opaque whatever alpha the rendering carries.
        for (int y = 0; y < out32.Height(); ++y) {
            std::uint8_t* out = out32.ScanLine(y);
            for (int x = 0; x < out32.Width(); ++x)
                out[4 * std::ptrdiff_t(x) + 3] = 255;
        }
    }
    if (!IsPixelFormat(old_picture))
        return;
    const int a = std::clamp(weight, 0, 255);
    const int width = std::min(old_picture.Width(), new_picture.Width());
    const int height = std::min(old_picture.Height(), new_picture.Height());
    const int old_bpp = old_picture.BytesPerPixel();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = out32.ScanLine(y);
        const std::uint8_t* old_pixel = old_picture.ScanLine(y);
        for (int x = 0; x < width; ++x, out += 4, old_pixel += old_bpp) {
            // `out` holds the new picture's colour bytes already. Where old < new the product
            // is negative, and >> on a negative int shifts arithmetically (floor division by
            // 256); for a weight of at most 255 the whole sum, a * old + (256 - a) * new, is
            // never negative, so every channel stays within 0..255.
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t((a * (old_pixel[c] - out[c]) + out[c] * 256) >> 8);
        }
    }
}

} // namespace kalvo
