#include "render/section_painter.h"

#include "render/background_paint.h"
#include "render/blend.h"
#include "render/border_painter.h"
#include "render/gradient.h"
#include "render/mask_image.h"
#include "render/mask_layout.h"
#include "render/pixel_access.h"
#include "render/pixel_copy.h"
#include "render/row_kernels.h"
#include "render/texture_fill.h"
#include "render/work_bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    return skin.MaskIndexValid(index) && HasMaskRows(skin.MaskTable[std::size_t(index)]);
}

// A vertical gradient has one colour per row and a horizontal one one colour per column, so
// such a gradient (the colour of a section without gradient steps counts as vertical) is
// worked out on a strip one pixel wide or high and then spread over its rectangle. Other
// gradients, and strips too short for a step, have no strip.
class TGradientStrip {
public:
    TGradientStrip(const TSectionFillValues& values, int width, int height) {
        const TsGradArray* steps = values.GradientSteps;
        if (!steps || steps->empty()) {
            vertical_ = true;
            strip_ = TBitmap(1, height, pf24bit);
            FillRect(strip_, {0, 0, 1, height}, values.Color);
        } else if (steps->front().Mode == 0 && height >= 2) {
            vertical_ = true;
            strip_ = TBitmap(1, height, pf24bit);
            PaintGradient(strip_, {0, 0, 1, height}, *steps);
        } else if (steps->front().Mode == 1 && width >= 2) {
            strip_ = TBitmap(width, 1, pf24bit);
            PaintGradient(strip_, {0, 0, width, 1}, *steps);
        }
        if (!strip_.Empty())
            row_.resize(std::size_t(width) * 3);
    }

    bool Exists() const { return !strip_.Empty(); }

    // Keeps `keep` percent of the gradient and mixes in `color`.
    void KeepPercent(int keep, TColor color) {
        BlendColorRect(strip_, {0, 0, strip_.Width() - 1, strip_.Height() - 1}, std::uint8_t(keep),
                       color);
    }

    // Row y of the gradient, `width` pixels.
    const std::uint8_t* Row(int y) {
        if (!vertical_)
            return strip_.ScanLine(0);
        FillPixels(row_.data(), std::int64_t(row_.size() / 3), strip_.ScanLine(y), 3);
        return row_.data();
    }

private:
    TBitmap strip_;
    bool vertical_ = false;
    std::vector<std::uint8_t> row_;
};

// Paints every gradient that has no strip: into `rect`, or the colour.
void PaintGradientOrColor(TBitmap& bitmap, const TRect& rect, const TSectionFillValues& values) {
    if (values.GradientSteps && !values.GradientSteps->empty())
        PaintGradient(bitmap, rect, *values.GradientSteps);
    else
        FillRect(bitmap, rect, values.Color);
}

// Lays the gradient over the texture in `rect`, the texture keeping `weight`; with `keep`
// below 100, then keeps that percent of the result and mixes in `color`. Row by row from a
// strip where the gradient has one, else through a whole work bitmap.
void MixGradientOverTexture(TBitmap& bitmap, const TRect& rect, const TSectionFillValues& values,
                            int weight, int keep, TColor color) {
    const int width = rect.Width(), height = rect.Height();
    const auto a = std::uint16_t(weight), b = std::uint16_t(255 - weight);
    const std::size_t count = std::size_t(width) * 3;
    TGradientStrip strip(values, width, height);
    if (strip.Exists()) {
        const std::vector<std::uint16_t> term =
            keep < 100 ? KeepPercentTerms(keep, ColorToRGB(color), std::size_t(width))
                       : std::vector<std::uint16_t>();
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = bitmap.ScanLine(rect.Top + y) + 3 * std::int64_t(rect.Left);
            BlendBytes(row, row, strip.Row(y), count, a, b);
            if (keep < 100)
                KeepPercentBytes(row, term.data(), count, std::uint16_t(keep));
        }
        return;
    }
    // A gradient that does not reach every pixel is laid over black, as a new bitmap holds.
    const bool covers = values.GradientSteps->front().Mode == 2 ||
                        (values.GradientSteps->front().Mode == 0 && height >= 2) ||
                        (values.GradientSteps->front().Mode == 1 && width >= 2);
    TWorkBitmap work(width, height, covers ? TWorkBitmap::wbAnything : TWorkBitmap::wbBlack);
    TBitmap& gradient = work.Bitmap();
    PaintGradientOrColor(gradient, {0, 0, width, height}, values);
    BlendBitmapRect(bitmap, gradient, weight, {rect.Left, rect.Top}, {0, 0, width, height});
    if (keep < 100)
        BlendColorRect(bitmap, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1},
                       std::uint8_t(keep), color);
}

// The gradient alone over `rect`, with `keep` percent of it kept and `color` mixed in.
void PaintGradientKeeping(TBitmap& bitmap, const TRect& rect, const TSectionFillValues& values,
                          int keep, TColor color) {
    TGradientStrip strip(values, rect.Width(), rect.Height());
    if (!strip.Exists()) {
        PaintGradientOrColor(bitmap, rect, values);
        if (keep < 100)
            BlendColorRect(bitmap, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1},
                           std::uint8_t(keep), color);
        return;
    }
    if (keep < 100)
        strip.KeepPercent(keep, color);
    const std::size_t bytes = std::size_t(rect.Width()) * 3;
    for (int y = 0; y < rect.Height(); ++y)
        std::memcpy(bitmap.ScanLine(rect.Top + y) + 3 * std::int64_t(rect.Left), strip.Row(y),
                    bytes);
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
            if (HasMaskRows(mask)) {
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
    // The colour keeps what texture and gradient leave of 100 percent: mixed in when their
    // shares add up to 1 to 99, painted alone when they are 0 (or, by the scroll bars' rules,
    // above 100).
    const std::int64_t shares = std::int64_t(v.GradientPercent) + v.ImagePercent;
    const int keep = shares >= 1 && shares <= 99 ? int(shares) : 100;
    if (v.GradientPercent > 0) {
        if (textured) {
            const int texture_weight =
                content.Rules == crSectionFill
                    ? Weight(v.ImagePercent)
                    : std::min(std::clamp(v.ImagePercent, 0, 100) * 256 / 100, 255);
            MixGradientOverTexture(bitmap, rect, v, texture_weight, keep, v.Color);
        } else {
            PaintGradientKeeping(bitmap, rect, v, keep, v.Color);
        }
    } else if (keep < 100) {
        BlendColorRect(bitmap, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1},
                       std::uint8_t(keep), v.Color);
    }
    if (shares == 0 || (content.Rules == crWithMask && shares > 100))
        FillRect(bitmap, rect, content.PlainColor);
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
    const TBehind behind = BehindRect(background, rect);
    const TBitmap* image = background.Ready ? background.Bitmap : nullptr;
    if (image && image != &bitmap && image->PixelFormat() == pf24bit && behind.Left >= 0 &&
        behind.Top >= 0 && behind.Right <= image->Width() && behind.Bottom <= image->Height()) {
        const std::size_t count = std::size_t(rect.Width()) * 3;
        for (int y = 0; y < rect.Height(); ++y)
            BlendBytes(bitmap.ScanLine(rect.Top + y) + 3 * std::int64_t(rect.Left),
                       image->ScanLine(int(behind.Top) + y) + 3 * behind.Left, layer.ScanLine(y),
                       count, std::uint16_t(weight), std::uint16_t(255 - weight));
        return;
    }
    PaintBehind(bitmap, rect, background);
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
                mask = -1; // a masked pattern given by the caller is laid on top instead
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
    content.PlainColor =
        !background.Ready && v.Transparency != 0 && background.FillColor != TransparentColor
            ? background.FillColor
            : v.Color;

    const BackgroundInfo behind = Shifted(background, offset.X, offset.Y);
    if ((!background.Ready && background.FillColor == TransparentColor) || v.Transparency == 0)
        PaintContent(bitmap, r, content, behind, skin);
    else if (v.Transparency == 100)
        PaintBehind(bitmap, r, behind);
    else
        PaintContentOverBackground(bitmap, r, content, behind, v.Transparency, skin);

    // A masked pattern of fill mode 10 given by the caller lies over everything in state 0.
    if (state == 0) {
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
    // State 0 shows the normal values, every other state the hot ones.
    const bool hot = state != 0;
    content.Values = SectionFillValues(section, hot ? 1 : 0);
    const int texture = hot ? hot_texture_index : texture_index;
    if (skin.MaskIndexValid(texture))
        content.Texture.Mask = texture;
    const TSectionFillValues& v = content.Values;
    // With nothing known behind it, the section shows its own colour rather than the
    // transparent colour.
    content.PlainColor =
        !background.Ready && v.Transparency == 100 && background.FillColor != TransparentColor
            ? background.FillColor
            : v.Color;

    const BackgroundInfo behind = Shifted(background, offset.X, offset.Y);
    if (v.Transparency < 0) {
        // nothing: a negative transparency paints no fill
    } else if (background.Ready && v.Transparency == 100) {
        PaintBehind(bitmap, rect, behind);
    } else if (!background.Ready || v.Transparency == 0) {
        PaintContent(bitmap, rect, content, behind, skin);
    } else {
        PaintContentOverBackground(bitmap, rect, content, behind, v.Transparency, skin);
    }
    if (skin.MaskIndexValid(border_mask_index))
        PaintBorderMask(bitmap, rect, fill_centre, behind, skin, border_mask_index, state, true);
}

} // namespace kalvo
