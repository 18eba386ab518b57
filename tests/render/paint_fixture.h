// Small pictures and skins for the painter tests: bitmaps filled with a colour or drawn pixel
// by pixel, and a skin model whose master bitmap and masks a test sets up itself.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "imaging/geometry.h"
#include "skin/skin_model.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kalvo::test {

// A bitmap of one colour (24-bit unless said otherwise; 32-bit pixels get `alpha`).
inline TBitmap Filled(int width, int height, TColor color, TPixelFormat format = pf24bit,
                      std::uint8_t alpha = 255) {
    TBitmap bitmap(width, height, format);
    bitmap.Fill(color, alpha);
    return bitmap;
}

inline TColor Grey(int level) {
    return TColor(level) * 0x010101;
}

// A parent's image whose every pixel differs from its neighbours, so that a background read at
// the wrong place shows.
inline TBitmap Parent(int width, int height, TPixelFormat format = pf24bit) {
    TBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, RGBColor(std::uint8_t(9 * x + 1), std::uint8_t(200 - 7 * y), 33));
    return bitmap;
}

inline bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Every pixel of `rect` (the whole bitmap when not given) against `expected(x, y)`.
inline void ExpectPixels(const TBitmap& bitmap, const TRect& rect,
                         const std::function<TColor(int, int)>& expected, const std::string& what) {
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), expected(x, y)) << what << " at " << x << ", " << y;
}
inline void ExpectPixels(const TBitmap& bitmap, const std::function<TColor(int, int)>& expected,
                         const std::string& what) {
    ExpectPixels(bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, expected, what);
}

// Every pixel of the bitmap outside `rect` still holds `sentinel`: nothing was painted there.
inline void ExpectUntouchedOutside(const TBitmap& bitmap, const TRect& rect, TColor sentinel) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (!Inside(rect, x, y)) {
                ASSERT_EQ(bitmap.Pixel(x, y), sentinel) << "outside at " << x << ", " << y;
            }
}

// `mix` applied to the red, green and blue of two colours alike.
inline TColor PerChannel(TColor a, TColor b, const std::function<int(int, int)>& mix) {
    TColor out = 0;
    for (int c = 0; c < 3; ++c)
        out |= TColor(mix(int(a >> (8 * c)) & 0xFF, int(b >> (8 * c)) & 0xFF) & 0xFF) << (8 * c);
    return out;
}

// The mask-row rule, channel by channel: d' = (s * 256 + (d - s) * m) shr 8, with the mask
// value raised by `lift` (at most 255).
inline TColor MixedByMask(TColor d, TColor s, TColor m, int lift = 0) {
    TColor out = 0;
    for (int c = 0; c < 3; ++c) {
        const int dc = int(d >> (8 * c)) & 0xFF, sc = int(s >> (8 * c)) & 0xFF;
        const int mc = std::min((int(m >> (8 * c)) & 0xFF) + lift, 255);
        out |= TColor(((sc * 256 + (dc - sc) * mc) >> 8) & 0xFF) << (8 * c);
    }
    return out;
}

// A skin model with a master bitmap of the given size and colour; masks added with AddMask
// belong to it (their OwnerManager is the model), so the painters draw them.
class TTestSkin {
public:
    TsSkinModel Model;

    explicit TTestSkin(int master_width = 64, int master_height = 64, TColor fill = 0) {
        Model.MasterBitmap = Filled(master_width, master_height, fill);
        Model.MasterBitmap.SetTransparent(true);
        Model.Loaded = true;
    }

    TBitmap& Master() { return Model.MasterBitmap; }

    // Adds a mask over `source` of the master bitmap and returns its index.
    int AddMask(const TRect& source, int image_count = 1, int mask_type = 0, int stretch_mode = 0,
                TacImgType type = itisaBorder, std::string section = "SECTION",
                std::string key = "BORDERSMASK") {
        TsMaskData mask;
        mask.SectionName = std::move(section);
        mask.PropertyName = std::move(key);
        mask.SourceRect = source;
        mask.ImageCount = std::int16_t(image_count);
        mask.MaskType = std::int16_t(mask_type);
        mask.StretchMode = std::int16_t(stretch_mode);
        mask.ImgType = type;
        mask.OwnerManager = &Model;
        Model.MaskTable.push_back(std::move(mask));
        return int(Model.MaskTable.size()) - 1;
    }
    TsMaskData& Mask(int index) { return Model.MaskTable[std::size_t(index)]; }

    // Adds a section record named `name` and returns its index.
    int AddSection(const std::string& name) {
        TsGeneralData section;
        section.SectionName = name;
        Model.SectionTable.push_back(std::move(section));
        return int(Model.SectionTable.size()) - 1;
    }
    TsGeneralData& Section(int index) { return Model.SectionTable[std::size_t(index)]; }
};

} // namespace kalvo::test
