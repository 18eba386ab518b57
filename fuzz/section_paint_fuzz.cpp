// libFuzzer entry for the skin painters: the bytes are the options text of a skin folder whose
// pictures exist (a master bitmap with transparent and mask pixels, a bitmap file, a PNG with
// alpha). Whatever loads is painted: every section at several sizes (0, 1 and 2 pixels among
// them) and states, over a background image, a background colour and none, with the section
// painters, and every mask by itself with the texture, border and picture painters. The
// sanitizers catch any read or write outside a bitmap.
#include "imaging/bmp_codec.h"
#include "imaging/png_writer.h"
#include "render/alpha_copy.h"
#include "render/border_painter.h"
#include "render/mask_image.h"
#include "render/section_painter.h"
#include "render/texture_fill.h"
#include "skin/skin_adjustment.h"
#include "skin/skin_error.h"
#include "skin/skin_loader.h"
#include "tests/skin/memory_skin_files.h"

#include <cstdint>
#include <string>

namespace {

using namespace kalvo;

// Built once on first use and shared by every run: three pictures held in memory under the folder
// the loader is given.
const testing::TMemorySkinFiles& Files() {
    static const testing::TMemorySkinFiles files = [] {
        testing::TMemorySkinFiles made;
        TBitmap master(128, 96, pf24bit);
        // Each pixel where x + y is a multiple of 7, such as (0,0), (3,4) or (7,0), is
        // TransparentColor. The others carry a gradient from their coordinates.
        for (int y = 0; y < master.Height(); ++y)
            for (int x = 0; x < master.Width(); ++x)
                master.SetPixel(
                    x, y,
                    (x + y) % 7 == 0
                        ? TransparentColor
                        : RGBColor(std::uint8_t(x * 2), std::uint8_t(y * 2), std::uint8_t(x ^ y)));
        made.Add("C:\\Skin\\MASTER.BMP", WriteBMP(master));
        // A 24-bit 18 x 12 bitmap written without setting any pixel.
        made.Add("C:\\Skin\\EDGE.BMP", WriteBMP(TBitmap(18, 12, pf24bit)));
        // Alpha grows by 60 per row (0, 60, 120, 180), so the loader meets a PNG with partial
        // alpha.
        TBitmap glow(6, 4, pf32bit);
        for (int y = 0; y < glow.Height(); ++y)
            for (int x = 0; x < glow.Width(); ++x)
                glow.SetPixel(x, y, RGBColor(200, std::uint8_t(40 * x), 90), std::uint8_t(60 * y));
        made.Add("C:\\Skin\\GLOW.PNG", EncodePNG(glow));
        return made;
    }();
    return files;
}

// A 40 x 30 image whose pixels vary by coordinate, so a change of offset changes what is copied.
const TBitmap& Parent() {
    static const TBitmap parent = [] {
        TBitmap made(40, 30, pf24bit);
        for (int y = 0; y < made.Height(); ++y)
            for (int x = 0; x < made.Width(); ++x)
                made.SetPixel(x, y, RGBColor(std::uint8_t(x * 6), std::uint8_t(y * 8), 77));
        return made;
    }();
    return parent;
}

void PaintEverything(const TsSkinModel& skin, std::uint8_t knob) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 9}, {7, 5}, {33, 21}};
    // The offset comes from the knob: x runs from -3 to 3 and y from 0 to 4. For knob 2 it is (-1,
    // 2).
    const BackgroundInfo backgrounds[] = {ColorBackground(TransparentColor),
                                          ColorBackground(0x808080),
                                          BitmapBackground(Parent(), -3 + knob % 7, knob % 5)};
    const int states[] = {0, 1, 2, 5};
    for (int index = 0; index < int(skin.SectionTable.size()); ++index)
        for (const auto& size : sizes)
            for (int state : states) {
                // States 0, 1, 2 and 5 give three different remainders for any section, so each
                // section meets all three backgrounds.
                const BackgroundInfo& background = backgrounds[std::size_t(state + index) % 3];
                TBitmap bitmap(size[0], size[1], pf24bit);
                const TRect whole{0, 0, size[0], size[1]};
                PaintSection(skin, index, background, bitmap, {knob % 3, 1}, whole, state, true);
                const int masks = int(skin.MaskTable.size());
                // This is -1 when the skin has no masks. Otherwise it wraps around the table: with
                // 3 masks, section 4 and state 5 give 0.
                const int mask = masks ? (index + state) % masks : -1;
                PaintSectionWithMask(skin, index, mask, mask, mask, bitmap, {1, 2}, whole, state,
                                     state % 2 == 0, background);
                // This rectangle starts left of and above the bitmap and ends 3 pixels past its
                // right edge.
                PaintSectionFill(skin, index, background, state, {-2, -1, size[0] + 3, 4}, {0, 0},
                                 bitmap, mask, mask);
            }
    for (int mask = 0; mask < int(skin.MaskTable.size()); ++mask)
        for (const auto& size : sizes) {
            TBitmap bitmap(size[0], size[1], pf24bit);
            const TRect whole{0, 0, size[0], size[1]};
            const BackgroundInfo background = BitmapBackground(Parent(), knob % 4, 2);
            for (int mode : {0, 1, 2, 5, 6, 7, 10, 13}) {
                TRect left = {-1, 1, size[0] + 2, size[1]};
                FillTexture(bitmap, left, nullptr, mode, skin, mask);
                FillMaskedTexture(bitmap, whole, background, mode, skin, mask);
            }
            for (int state : {0, 1, 3}) {
                PaintBorderMask(bitmap, whole, true, background, skin, mask, state, state != 1);
                DrawMaskImage(bitmap, {state - 2, -1}, state, background, skin, mask, state % 2);
                DrawMaskImage(bitmap, {1, 0}, state, ColorBackground(0x123456), skin, mask, 1);
            }
            const TsMaskData& data = skin.MaskTable[std::size_t(mask)];
            // Only a mask's own 32-bit image is passed to CopyAlpha32. The blend is knob mod 101
            // (0 to 100), and odd knobs use NoTint.
            if (data.Image && data.Image->PixelFormat() == pf32bit)
                CopyAlpha32(bitmap, {-1, 0, size[0], size[1]}, data.SourceRect, true, knob % 101,
                            knob % 2 ? NoTint : 0x3080C0, true, background, *data.Image);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no knob byte.
    if (size == 0)
        return 0;
    const std::uint8_t knob = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const TsOptionsFile options(text);
    TsSkinModel model;
    TSkinLoadSource source;
    source.Options = &options;
    source.Files = &Files();
    source.SkinFolder = "C:\\Skin\\";
    source.OwnerManager = &model;
    // For knob 100 this gives -28 and 0. Every third knob zeroes the first value and every fifth
    // the second.
    source.Adjust = SkinAdjustment(knob % 3 == 0 ? 0 : knob - 128, knob % 5 == 0 ? 0 : 60 - knob);
    try {
        LoadSkin(model, source);
    } catch (const EConvertError&) {
        return 0;
    }
    PaintEverything(model, knob);
    return 0;
}
