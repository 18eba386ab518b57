// The skin painters against copying the bytes of the bitmap they paint: a 492 x 424 bitmap,
// the setup window's client area.
#include "bench/bench.h"
#include "imaging/bitmap.h"
#include "render/blend.h"
#include "render/border_painter.h"
#include "render/gradient.h"
#include "render/pixel_copy.h"
#include "render/section_painter.h"
#include "render/texture_fill.h"
#include "skin/skin_model.h"

#include <cstring>
#include <memory>
#include <vector>

namespace kalvo::bench {
namespace {

constexpr int Width = 492, Height = 424;
const TRect Whole{0, 0, Width, Height};

Body CopyBytes() {
    const std::size_t size = RowBytes(Width, pf24bit) * Height;
    return [source = std::vector<std::uint8_t>(size, 7),
            target = std::vector<std::uint8_t>(size)]() mutable {
        std::memcpy(target.data(), source.data(), source.size());
        Consume(target.data());
    };
}

TBitmap Picture(int width, int height, int seed) {
    TBitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y,
                            RGBColor(std::uint8_t(x * 3 + seed), std::uint8_t(y * 5),
                                     std::uint8_t((x ^ y) + seed)));
    return bitmap;
}

// A skin with one section: a vertical gradient over a tiled 32 x 32 texture (60 : 30, the
// colour taking the rest), TRANSPARENCY 40, and a border of 6-pixel edges tiled round it. The
// border benchmark draws the same border's nine parts, its centre included.
struct TSkin {
    TsSkinModel Model;
    int Section = 0;
    int Texture = 0;
    int Border = 0;

    TSkin() {
        Model.MasterBitmap = Picture(96, 64, 1);
        Model.Loaded = true;
        TsMaskData texture;
        texture.SectionName = "PANEL";
        texture.PropertyName = "PATTERN";
        texture.SourceRect = {0, 0, 32, 32};
        texture.ImageCount = 1;
        texture.ImgType = itisaTexture;
        texture.OwnerManager = &Model;
        Model.MaskTable.push_back(std::move(texture));
        TsMaskData border;
        border.SectionName = "PANEL";
        border.PropertyName = "BORDERSMASK";
        border.SourceRect = {32, 0, 96, 64};
        border.ImageCount = 1;
        border.StretchMode = 0;
        border.WL = border.WT = border.WR = border.WB = 6;
        border.OwnerManager = &Model;
        Model.MaskTable.push_back(std::move(border));
        Texture = 0;
        Border = 1;
        TsGeneralData section;
        section.SectionName = "PANEL";
        section.Color = 0xF8ECDD;
        section.Transparency = 40;
        section.GradientPercent = 60;
        section.ImagePercent = 30;
        section.GradientSteps = {{0xFFFFFF, 0xF8ECDD, 50, 0}, {0xF8ECDD, 0xD0C0A5, 50, 0}};
        section.BordersMaskIndex = Border;
        Model.SectionTable.push_back(std::move(section));
    }
};

std::shared_ptr<TSkin> SharedSkin() {
    static std::shared_ptr<TSkin> skin = std::make_shared<TSkin>();
    return skin;
}

std::shared_ptr<TBitmap> Target() {
    return std::make_shared<TBitmap>(Width, Height, pf24bit);
}

const std::string Reference = "copying the bitmap's bytes";

Register fill({"FillRect 492x424", Reference, CopyBytes(), [bitmap = Target()] {
                   FillRect(*bitmap, Whole, 0xF8ECDD);
                   Consume(bitmap->Row0());
               }});

Register blend({"BlendBitmapRect 492x424", Reference, CopyBytes(),
                [bitmap = Target(), source = std::make_shared<TBitmap>(Picture(Width, Height, 9))] {
                    BlendBitmapRect(*bitmap, *source, 102, {0, 0}, Whole);
                    Consume(bitmap->Row0());
                }});

Register gradient(
    {"PaintGradient vertical 492x424", Reference, CopyBytes(), [bitmap = Target()] {
         PaintGradient(*bitmap, Whole, {{0xFFFFFF, 0xF8ECDD, 50, 0}, {0xF8ECDD, 0xD0C0A5, 50, 0}});
         Consume(bitmap->Row0());
     }});

Register texture({"FillTexture tiled 32x32 over 492x424", Reference, CopyBytes(),
                  [bitmap = Target(), skin = SharedSkin()] {
                      TRect rect = Whole;
                      FillTexture(*bitmap, rect, nullptr, tfTile, skin->Model, skin->Texture);
                      Consume(bitmap->Row0());
                  }});

Register border({"PaintBorderMask nine parts 492x424", Reference, CopyBytes(),
                 [bitmap = Target(), skin = SharedSkin()] {
                     skin->Model.MaskTable[std::size_t(skin->Border)].StretchMode = 4;
                     PaintBorderMask(*bitmap, Whole, true, ColorBackground(TransparentColor),
                                     skin->Model, skin->Border, 0, true);
                     skin->Model.MaskTable[std::size_t(skin->Border)].StretchMode = 0;
                     Consume(bitmap->Row0());
                 }});

Register section({"PaintSection gradient, texture, border, 40 % over 492x424", Reference,
                  CopyBytes(),
                  [bitmap = Target(), skin = SharedSkin(),
                   parent = std::make_shared<TBitmap>(Picture(Width + 20, Height + 20, 3))] {
                      PaintSection(skin->Model, skin->Section, BitmapBackground(*parent, 10, 10),
                                   *bitmap, {0, 0}, Whole, 0, true);
                      Consume(bitmap->Row0());
                  }});

} // namespace
} // namespace kalvo::bench
