// Small pictures and skins for the painter tests: bitmaps filled with a colour or drawn pixel
// by pixel, and a skin model whose master bitmap and masks a test sets up itself.
#pragma once

#include "imaging/bitmap.h"
#include "imaging/color.h"
#include "skin/skin_model.h"

#include <cstdint>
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
