/*
 * Applies a hue and saturation change to a loaded skin model in place. A TColorAdjuster holds the
 * two amounts. AdjustSkinColors runs it over the master bitmap, each mask picture, the colours and
 * gradient steps of every section, and two global colours. SkinAdjustment wraps that call as a
 * loader hook. Nothing is done when the adjuster has neither a hue offset nor a saturation amount.
 */
#include "skin/skin_adjustment.h"

#include "imaging/hue_saturation.h"

#include <cstddef>
#include <cstdint>

namespace kalvo {
namespace {

class TColorAdjuster {
public:
    // The saturation amount is the negated remainder: 150 gives -49, and 101 gives 0.
    TColorAdjuster(int hue_offset, int saturation)
        : hue_(hue_offset), amount_(-(saturation % 101)) {}

    bool Active() const { return hue_ != 0 || amount_ != 0; }

    TColor operator()(TColor color) const {
        if (hue_ != 0)
            color = RotateHue(hue_, color);
        if (amount_ != 0)
            color = ChangeSaturation(color, amount_);
        return color;
    }

    // Colours with a top byte are not RGB values (clNone, system colours) and stay as they
    // are.
    void Adjust(TColor& color) const {
        if ((color & 0xFF000000) == 0)
            color = (*this)(color);
    }

    void Adjust(TsTextColors& colors) const {
        for (TColor* color :
             {&colors.Color, &colors.TCLeft, &colors.TCTop, &colors.TCRight, &colors.TCBottom})
            Adjust(*color);
    }

    void Adjust(TsGradArray& steps) const {
        for (GradientStep& step : steps) {
            Adjust(step.Color1);
            Adjust(step.Color2);
        }
    }

    // Every pixel that is neither the transparent colour nor grey. An adjusted pixel that
    // comes out as the transparent colour is moved off it by one step of green, so that the
    // adjustment never punches holes into a picture.
    void AdjustPixels(TBitmap& picture) const {
        if (picture.Empty())
            return;
        const int bpp = picture.BytesPerPixel();
        // The last input colour and its result are remembered so that a run of one colour is
        // converted only once. Starting both at the transparent colour is harmless, since such
        // pixels are skipped before the cache is read.
        TColor last_in = TransparentColor;
        TColor last_out = TransparentColor;
        for (int y = 0; y < picture.Height(); ++y) {
            std::uint8_t* pixel = picture.ScanLine(y);
            for (int x = 0; x < picture.Width(); ++x, pixel += bpp) {
                // Pixel bytes are read and written in blue, green, red order.
                const TColor color = RGBColor(pixel[2], pixel[1], pixel[0]);
                if (color == TransparentColor || (pixel[0] == pixel[1] && pixel[1] == pixel[2]))
                    continue;
                if (color != last_in) {
                    last_in = color;
                    last_out = (*this)(color);
                    if (last_out == TransparentColor)
                        last_out = RGBColor(0xFF, 0x01, 0xFF);
                }
                pixel[0] = BlueOf(last_out);
                pixel[1] = GreenOf(last_out);
                pixel[2] = RedOf(last_out);
            }
        }
    }

private:
    int hue_;
    int amount_;
};

} // namespace

void AdjustSkinColors(TsSkinModel& skin, int hue_offset, int saturation) {
    const TColorAdjuster adjust(hue_offset, saturation);
    // For example, hue 0 with saturation 101 gives an inactive adjuster, so the skin is left
    // untouched.
    if (!adjust.Active())
        return;
    adjust.AdjustPixels(skin.MasterBitmap);
    for (TsMaskData& mask : skin.MaskTable)
        if (mask.Image)
            adjust.AdjustPixels(*mask.Image);
    for (TsGeneralData& section : skin.SectionTable) {
        adjust.Adjust(section.Color);
        adjust.Adjust(section.HotColor);
        adjust.Adjust(section.FontColor);
        adjust.Adjust(section.HotFontColor);
        adjust.Adjust(section.GradientSteps);
        adjust.Adjust(section.HotGradientSteps);
    }
    adjust.Adjust(skin.SkinData.Shadow1Color);
    adjust.Adjust(skin.SkinData.BorderColor);
}

std::function<void(TsSkinModel&)> SkinAdjustment(int hue_offset, int saturation) {
    // Only exact zeros give no hook. Hue 0 with saturation 101 still gives one, which then changes
    // nothing.
    if (hue_offset == 0 && saturation == 0)
        return {};
    return [hue_offset, saturation](TsSkinModel& skin) {
        AdjustSkinColors(skin, hue_offset, saturation);
    };
}

} // namespace kalvo
