// The skin painters against copying the bytes of the bitmap they paint: a 492 x 424 bitmap,
// the setup window's client area, and an 89 x 25 one, a button's picture (a fade step, and
// what a speed button's picture costs to compose).
#include "bench/bench.h"
#include "imaging/bitmap.h"
#include "render/blend.h"
#include "render/border_painter.h"
#include "render/button_glyph.h"
#include "render/fade_steps.h"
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

Body CopyBytes(int width = Width, int height = Height) {
    const std::size_t size = RowBytes(width, pf24bit) * std::size_t(height);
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

// A button's picture.
constexpr int ButtonWidth = 89, ButtonHeight = 25;
const std::string ButtonReference = "copying an 89x25 bitmap's bytes";

Register fade({"fade step 89x25", ButtonReference, CopyBytes(ButtonWidth, ButtonHeight),
               [out = std::make_shared<TBitmap>(ButtonWidth, ButtonHeight, pf24bit),
                start = std::make_shared<TBitmap>(Picture(ButtonWidth, ButtonHeight, 1)),
                target = std::make_shared<TBitmap>(Picture(ButtonWidth, ButtonHeight, 5))] {
                   FadeStepImage(*out, *start, *target, 7, 20);
                   Consume(out->Row0());
               }});

// The section of the painters' skin (gradient over a texture, 40 % over the parent, a border)
// in a button's picture, then a glyph of four 16 x 16 state images over it, as a speed button
// composes its picture (the caption is the system's text drawing, not timed here).
Register button(
    {"speed button picture 89x25", ButtonReference, CopyBytes(ButtonWidth, ButtonHeight),
     [bitmap = std::make_shared<TBitmap>(ButtonWidth, ButtonHeight, pf24bit), skin = SharedSkin(),
      parent = std::make_shared<TBitmap>(Picture(ButtonWidth + 40, ButtonHeight + 40, 3)),
      glyph = std::make_shared<TBitmap>(Picture(64, 16, 7))] {
         PaintSection(skin->Model, skin->Section, BitmapBackground(*parent, 20, 20), *bitmap,
                      {0, 0}, {0, 0, ButtonWidth, ButtonHeight}, 0, true);
         TGlyphDrawing how;
         how.At = {8, 4};
         how.NumGlyphs = 4;
         DrawButtonGlyph(*bitmap, *glyph, how);
         Consume(bitmap->Row0());
     }});

} // namespace
} // namespace kalvo::bench
