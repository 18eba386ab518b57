/*
 * Adjusts single 0x00BBGGRR colours. ChangeSaturation moves each channel linearly relative to the
 * channel average. RotateHue converts to HSV, shifts the hue and rebuilds the colour through six
 * 60-degree sectors.
 */
#include "imaging/hue_saturation.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

TColor ChangeSaturation(TColor color, int amount) {
    if (amount == 0)
        return color;
    const double r = RedOf(color);
    const double g = GreenOf(color);
    const double b = BlueOf(color);
    const double average = (r + g + b) / 3;
    const auto move = [&](double c) {
        return NearestByte(amount * (average - c) / 100 + c);
    };
    return RGBColor(move(r), move(g), move(b));
}

TColor RotateHue(int degrees, TColor color) {
    const double r = RedOf(color);
    const double g = GreenOf(color);
    const double b = BlueOf(color);
    const double value = std::max({r, g, b});
    const double low = std::min({r, g, b});
    // Black and grey have no hue. Returning here also keeps value and delta from being zero
    // divisors below.
    if (value == 0 || value == low)
        return color;
    const double delta = value - low;
    const double saturation = delta / value;
    // Pure red (255, 0, 0) gives value 255, delta 255, saturation 1 and hue 0. Rotated by 120 it
    // lands in sector 2 with f 0, giving (p, v, t) = (0, 255, 0), green.
    double hue = value == r   ? 60 * (g - b) / delta
                 : value == g ? 120 + 60 * (b - r) / delta
                              : 240 + 60 * (r - g) / delta;
    if (hue < 0)
        hue += 360;
    // The new hue in 0..359, whatever the sign and size of the rotation.
    double rotated = std::fmod(std::nearbyint(hue + degrees), 360.0);
    // fmod keeps the dividend's sign: hue 10 turned by -30 gives -20, which is lifted here to 340.
    if (rotated < 0)
        rotated += 360;
    const int sector = int(rotated / 60);
    const double f = rotated / 60 - sector;
    const std::uint8_t v = NearestByte(value);
    const std::uint8_t p = NearestByte(value * (1 - saturation));
    const std::uint8_t q = NearestByte(value * (1 - f * saturation));
    const std::uint8_t t = NearestByte(value * (1 - (1 - f) * saturation));
    switch (sector) {
    case 0:
        return RGBColor(v, t, p);
    case 1:
        return RGBColor(q, v, p);
    case 2:
        return RGBColor(p, v, t);
    case 3:
        return RGBColor(p, q, v);
    case 4:
        return RGBColor(t, p, v);
    default:
        return RGBColor(v, p, q);
    }
}

} // namespace kalvo
