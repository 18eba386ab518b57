// Hue rotation and saturation change of one colour, as a skin's colours are adjusted when it
// is loaded. Grey colours (red, green and blue equal) come back unchanged from both.
#pragma once

#include "imaging/color.h"

namespace kalvo {

// amount 0 returns the colour; otherwise each channel c becomes
// clamp(nearest(amount * (avg - c) / 100 + c), 0, 255) with avg = (r + g + b) / 3: a positive
// amount moves the colour towards grey, a negative one away from it. The top byte is 0.
TColor ChangeSaturation(TColor color, int amount);

// Rotates the hue by `degrees` (HSV, red at 0, green at 120, blue at 240): the new hue is
// nearest(H + degrees) mod 360, taken in 0..359 for turns of either sign, and the colour is
// rebuilt from the six sectors with value and saturation kept (top byte 0). A colour without
// saturation is returned unchanged.
TColor RotateHue(int degrees, TColor color);

} // namespace kalvo
