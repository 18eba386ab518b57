#include "render/section_painter.h"

#include "render/blend.h"
#include "render/border_painter.h"
#include "render/gradient.h"
#include "render/mask_image.h"
#include "render/pixel_copy.h"
#include "render/pixel_access.h"
#include "render/row_kernels.h"
#include "render/texture_fill.h"
#include "render/work_bitmap.h"

#include <algorithm>

namespace kalvo {

namespace {

// What textures the section's content: a mask of the skin (with or without mask rows) or a
// large JPEG pattern; neither when Mask is -1 and Pattern null.
struct TTexture {
    int Mask = -1;
    const TBitmap* Pattern = nullptr;
};

// How the content is mixed where a texture lies under a gradient, and what the colour step
// does with the sum of the two shares; the two section painters differ only there.
enum TContentRules { crSectionFill, crWithMask };

struct TContent {
    TSectionFillValues Values;
    TTexture Texture;
    TContentRules Rules = crSectionFill;
    // The colour the content takes when neither texture nor gradient shows; the section's
    // colour unless the rules put the background's colour there.
    TColor PlainColor = 0;
};

// The weight of a percentage share (skin values may be anything): 0 to 255.
int Weight(int percent) {
    return std::clamp(percent, 0, 100) * 255 / 100;
}

bool HasMaskRows(const TsSkinModel& skin, int index) {
    return skin.MaskIndexValid(index) && skin.MaskTable[std::size_t(index)].MaskType == 1;
}

// Whether PaintGradientOrColor paints every pixel of a rectangle of that size: the colour
// does, and so does a gradient of a known mode that has room for a step.
bool GradientCovers(const TSectionFillValues& values, int width, int height) {
    if (!values.GradientSteps || values.GradientSteps->empty())
        return true;
    switch (values.GradientSteps->front().Mode) {
    case 0:
        return height >= 2;
    case 1:
        return width >= 2;
    case 2:
        return true;
    default:
        return false;
    }
}

// The gradient over `rect`, or the colour where the section has no gradient steps.
void PaintGradientOrColor(TBitmap& bitmap, const TRect& rect, const TSectionFillValues& values) {
    if (values.GradientSteps && !values.GradientSteps->empty())
        PaintGradient(bitmap, rect, *values.GradientSteps);
    else
        FillRect(bitmap, rect, values.Color);
}

// Colour, texture and gradient of a section into `rect` of `bitmap`; `background` is what
// lies behind pixel (x, y) of the bitmap at (x + OffsetX, y + OffsetY).
void PaintContent(TBitmap& bitmap, const TRect& rect, const TContent& content,
                  const BackgroundInfo& background, const TsSkinModel& skin) {
    const TSectionFillValues& v = content.Values;
    bool textured = false;
    if (v.ImagePercent > 0) {
        if (content.Texture.Pattern) {
            TilePicture(bitmap, rect, *content.Texture.Pattern);
            textured = true;
        } else if (skin.MaskIndexValid(content.Texture.Mask)) {
            const TsMaskData& mask = skin.MaskTable[std::size_t(content.Texture.Mask)];
            if (mask.MaskType == 1) {
                FillMaskedTexture(bitmap, rect, background, mask.StretchMode, skin,
                                  content.Texture.Mask);
            } else {
                TRect left = rect;
                FillTexture(bitmap, left, nullptr, mask.StretchMode, skin, content.Texture.Mask);
                if (left != NothingLeft)
                    FillRect(bitmap, left, v.Color);
            }
            textured = true;
        }
    }
    if (v.GradientPercent > 0) {
        if (textured) {
            // The gradient is made apart and laid over the texture, which keeps its share.
            const bool covers = GradientCovers(v, rect.Width(), rect.Height());
            TWorkBitmap work(rect.Width(), rect.Height(),
                             covers ? TWorkBitmap::wbAnything : TWorkBitmap::wbBlack);
            TBitmap& gradient = work.Bitmap();
            PaintGradientOrColor(gradient, {0, 0, gradient.Width(), gradient.Height()}, v);
            const int texture_weight =
                content.Rules == crSectionFill
                    ? Weight(v.ImagePercent)
                    : std::min(std::clamp(v.ImagePercent, 0, 100) * 256 / 100, 255);
            BlendBitmapRect(bitmap, gradient, texture_weight, {rect.Left, rect.Top},
                            {0, 0, gradient.Width(), gradient.Height()});
        } else {
            PaintGradientOrColor(bitmap, rect, v);
        }
    }
    const std::int64_t shares = std::int64_t(v.GradientPercent) + v.ImagePercent;
    // BlendColorRect includes its right column and bottom row.
    const TRect inclusive{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    if (shares >= 1 && shares <= 99)
        BlendColorRect(bitmap, inclusive, std::uint8_t(shares), v.Color);
    else if (shares == 0 || (content.Rules == crWithMask && shares > 100))
        FillRect(bitmap, rect, content.PlainColor);
}

// The background behind `rect`: copied from the background bitmap, or its colour.
void PaintBackground(TBitmap& bitmap, const TRect& rect, const BackgroundInfo& background) {
    if (background.Ready) {
        if (background.Bitmap && background.Bitmap != &bitmap)
            CopyRect(bitmap, {rect.Left, rect.Top}, *background.Bitmap,
                     {rect.Left + background.OffsetX, rect.Top + background.OffsetY,
                      rect.Right + background.OffsetX, rect.Bottom + background.OffsetY});
    } else {
        FillRect(bitmap, rect, background.FillColor);
    }
}

// The content painted apart and mixed over the background in `rect`, the background keeping
// `transparency` percent. A background image that holds the whole area is mixed in as it is
// read, without copying it first.
void PaintContentOverBackground(TBitmap& bitmap, const TRect& rect, const TContent& content,
                                const BackgroundInfo& background, int transparency,
                                const TsSkinModel& skin) {
    TWorkBitmap work(rect.Width(), rect.Height());
    TBitmap& layer = work.Bitmap();
    PaintContent(layer, {0, 0, layer.Width(), layer.Height()}, content,
                 Shifted(background, rect.Left, rect.Top), skin);
    const int weight = Weight(transparency);
    const TRect behind{rect.Left + background.OffsetX, rect.Top + background.OffsetY,
                       rect.Right + background.OffsetX, rect.Bottom + background.OffsetY};
    const TBitmap* image = background.Ready ? background.Bitmap : nullptr;
    if (image && image != &bitmap && image->PixelFormat() == pf24bit && behind.Left >= 0 &&
        behind.Top >= 0 && behind.Right <= image->Width() && behind.Bottom <= image->Height()) {
        const std::size_t count = std::size_t(rect.Width()) * 3;
        for (int y = 0; y < rect.Height(); ++y)
            BlendBytes(bitmap.ScanLine(rect.Top + y) + 3 * std::int64_t(rect.Left),
                       image->ScanLine(behind.Top + y) + 3 * std::int64_t(behind.Left),
                       layer.ScanLine(y), count, std::uint16_t(weight),
                       std::uint16_t(255 - weight));
        return;
    }
    PaintBackground(bitmap, rect, background);
    BlendBitmapRect(bitmap, layer, weight, {rect.Left, rect.Top},
                    {0, 0, layer.Width(), layer.Height()});
}

bool InsideBitmap(const TRect& rect, const TBitmap& bitmap) {
    return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= bitmap.Width() &&
           rect.Bottom <= bitmap.Height();
}

} // namespace

TSectionFillValues SectionFillValues(const TsGeneralData& section, int state) {
    const bool hot = state > 0;
    TSectionFillValues values;
    values.Color = hot ? section.HotColor : section.Color;
    values.Transparency = hot ? section.HotTransparency : section.Transparency;
    if (values.Transparency == 100)
        return values;
    values.ImagePercent = hot ? section.HotImagePercent : section.ImagePercent;
    values.GradientPercent = hot ? section.HotGradientPercent : section.GradientPercent;
    if (values.GradientPercent != 0)
        values.GradientSteps = hot ? &section.HotGradientSteps : &section.GradientSteps;
    return values;
}

void PaintSectionFill(const TsSkinModel& skin, int section_index, const BackgroundInfo& background,
                      int state, const TRect& rect, TPoint offset, TBitmap& bitmap,
                      int texture_index, int hot_texture_index, TColor custom_color) {
    if (!skin.SectionIndexValid(section_index) || bitmap.PixelFormat() != pf24bit)
        return;
    const TRect r = ClipRect(rect, bitmap.Width(), bitmap.Height());
    if (RectEmpty(r))
        return;
    const TsGeneralData& section = skin.SectionTable[std::size_t(section_index)];
    const bool hot = state > 0;

    TContent content;
    if (custom_color != TransparentColor) {
        content.Values.Color = custom_color;
    } else {
        content.Values = SectionFillValues(section, state);
        if (content.Values.ImagePercent > 0) {
            const char* key = hot ? "HOTPATTERN" : "PATTERN";
            int mask = hot ? hot_texture_index : texture_index;
            if (mask == -1)
                mask = skin.FindMask(section_index, section.SectionName, key);
            else if (HasMaskRows(skin, mask))
                mask = -1;  // a masked pattern given by the caller is laid on top instead
            if (skin.MaskIndexValid(mask)) {
                content.Texture.Mask = mask;
            } else {
                const int pattern = skin.FindPattern(section_index, section.SectionName, key);
                if (pattern >= 0 && std::size_t(pattern) < skin.PatternTable.size())
                    content.Texture.Pattern = skin.PatternTable[std::size_t(pattern)].Image.get();
            }
        }
    }
    const TSectionFillValues& v = content.Values;
    // A control whose background is known only by its colour shows that colour where its own
    // transparent section has neither texture nor gradient; with nothing known behind it,
    // it shows its own colour rather than the transparent colour.
    content.PlainColor = !background.Ready && v.Transparency != 0 &&
                                 background.FillColor != TransparentColor
                             ? background.FillColor
                             : v.Color;

    const BackgroundInfo behind = Shifted(background, offset.X, offset.Y);
    if ((!background.Ready && background.FillColor == TransparentColor) || v.Transparency == 0)
        PaintContent(bitmap, r, content, behind, skin);
    else if (v.Transparency == 100)
        PaintBackground(bitmap, r, behind);
    else
        PaintContentOverBackground(bitmap, r, content, behind, v.Transparency, skin);

    // A masked pattern of fill mode 10 given by the caller lies over everything in state 0.
    if (state == 0 && custom_color == TransparentColor) {
        const int masked = texture_index != -1 ? texture_index : hot_texture_index;
        if (HasMaskRows(skin, masked) &&
            skin.MaskTable[std::size_t(masked)].StretchMode == tfWholeTiles)
            FillMaskedTexture(bitmap, r, behind, tfWholeTiles, skin, masked);
    }
}

void PaintSection(const TsSkinModel& skin, int section_index, const BackgroundInfo& background,
                  TBitmap& bitmap, TPoint offset, const TRect& rect, int state, bool fill_centre,
                  int texture_index, int hot_texture_index) {
    if (RectEmpty(rect) || !InsideBitmap(rect, bitmap) || !skin.SectionIndexValid(section_index))
        return;
    PaintSectionFill(skin, section_index, background, state, rect, offset, bitmap, texture_index,
                     hot_texture_index);
    const TsGeneralData& section = skin.SectionTable[std::size_t(section_index)];
    DrawCornerImages(bitmap, rect, state, skin, section);
    if (skin.MaskIndexValid(section.BordersMaskIndex))
        PaintBorderMask(bitmap, rect, fill_centre, Shifted(background, offset.X, offset.Y), skin,
                        section.BordersMaskIndex, state, true);
}

void PaintSectionWithMask(const TsSkinModel& skin, int section_index, int border_mask_index,
                          int texture_index, int hot_texture_index, TBitmap& bitmap, TPoint offset,
                          const TRect& rect, int state, bool fill_centre,
                          const BackgroundInfo& background) {
    if (!skin.SectionIndexValid(section_index) || bitmap.PixelFormat() != pf24bit ||
        !InsideBitmap(rect, bitmap) || RectEmpty(rect))
        return;
    const TsGeneralData& section = skin.SectionTable[std::size_t(section_index)];
    TContent content;
    content.Rules = crWithMask;
    content.Values = SectionFillValues(section, state);
    const int texture = state == 0 ? texture_index : hot_texture_index;
    if (skin.MaskIndexValid(texture))
        content.Texture.Mask = texture;
    const TSectionFillValues& v = content.Values;
    content.PlainColor = !background.Ready && v.Transparency == 100 ? background.FillColor : v.Color;

    const BackgroundInfo behind = Shifted(background, offset.X, offset.Y);
    if (v.Transparency < 0) {
        // nothing: a negative transparency paints no fill
    } else if (background.Ready && v.Transparency == 100) {
        PaintBackground(bitmap, rect, behind);
    } else if (!background.Ready || v.Transparency == 0) {
        PaintContent(bitmap, rect, content, behind, skin);
    } else {
        PaintContentOverBackground(bitmap, rect, content, behind, v.Transparency, skin);
    }
    if (skin.MaskIndexValid(border_mask_index))
        PaintBorderMask(bitmap, rect, fill_centre, behind, skin, border_mask_index, state, true);
}

} // namespace kalvo
