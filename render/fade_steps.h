// The arithmetic of fades: the weight of the old look on each step of a control's fade, the
// picture of one step, and the frames of a whole window's cross-fade from a snapshot of its
// old appearance to a rendering of its new one. "div" truncates toward zero.
#pragma once

#include "imaging/bitmap.h"

namespace kalvo {

// Weight (0..255) of the start image on step `step` of a fade of `steps` steps:
// clamp(255 - step * 256 div steps, 0, 255); 0 (only the new look) when steps <= 0. With 20
// steps: 243, 230, ... and 0 from step 20 on.
int FadeWeight(int step, int steps);

// Steps of a fade: the section's FADINGITERATIONS, halved (div 2) for a press or release of
// the mouse button, so that clicks answer faster than hovering.
int FadeStepsFor(int fading_iterations, bool press_event);

// One step of a fade: `out` becomes a 24-bit picture the size of `target` holding `start`
// mixed with `target` by the weighted sum of BlendBitmaps, FadeWeight(step, steps) being the
// share of `start`: (start * w + target * (255 - w) + 127) shr 8 per channel. Where the two
// pictures differ in size, only their common part (from the top-left corner) is mixed and the
// rest is `target`. `out` may be either input.
void FadeStepImage(TBitmap& out, const TBitmap& start, const TBitmap& target, int step, int steps);

// Frames of a window cross-fade lasting `time_ms`: time div 8 when the time is above 7,
// else 0 (no frames: the new picture is shown at once). With N frames, pictures k = 0 .. N
// are shown, N + 1 of them, 8 ms apart.
int WindowChangeFrames(int time_ms);

// Weight (0..255) of the old picture in frame k of n: max(0, 255 - k * (255 div n)); 0 when n
// is not positive.
int WindowChangeWeight(int k, int n);

// One frame of a window cross-fade: `out32` becomes a 32-bit picture the size of `new24`
// (alpha 255) whose every channel is (a * (old - new) + new * 256) shr 8, a being `weight`
// (clamped to 0..255), over the part the two pictures share; the rest is `new24`. The inputs
// may be 24- or 32-bit (their colour bytes are read); `out32` may be either of them.
void WindowChangeFrame(TBitmap& out32, const TBitmap& old24, const TBitmap& new24, int weight);

} // namespace kalvo
