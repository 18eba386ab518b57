/*
 * Stores images of one size cut from strips, either as 32-bit straight alpha or as 24-bit images
 * with a transparent colour, and copies or draws them by index. The first strip added to an empty
 * list decides its form, and CutImage converts every later strip to it. While a form definition
 * loads, LoadStrip holds the strip and Loaded adds it, so Width and Height read later, which empty
 * the list, still apply. The class info gives definitions Width, Height, BkColor, Bitmap and
 * Count, which has only a reader.
 */
#include "app/framework/controls/image_list.h"

#include "app/framework/class_info.h"
#include "app/framework/controls/alpha_paint.h"
#include "app/framework/controls/bitmap_paint.h"
#include "app/framework/controls/control_properties.h"
#include "imaging/bmp_codec.h"
#include "imaging/graphic_error.h"
#include "imaging/png_graphic.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kalvo {

namespace {

// One image of a strip in the list's format. `key` is the strip's transparent colour when
// it has no alpha.
TBitmap CutImage(const TBitmap& strip, int left, int width, int height, bool strip_alpha,
                 TColor key, bool list_alpha) {
    TBitmap image(width, height, list_alpha ? pf32bit : pf24bit);
    const int from_bpp = strip.BytesPerPixel();
    const int to_bpp = image.BytesPerPixel();
    for (int y = 0; y < height; ++y) {
        // Offsets are computed in size_t so that a wide strip does not overflow int.
        const std::uint8_t* from = strip.ScanLine(y) + std::size_t(left) * std::size_t(from_bpp);
        std::uint8_t* to = image.ScanLine(y);
        for (int x = 0; x < width; ++x, from += from_bpp, to += to_bpp) {
            // Scan lines hold blue, green, red; the colour is compared with key, which AddImages
            // passes through ColorToRGB.
            const TColor color = RGBColor(from[2], from[1], from[0]);
            if (strip_alpha && list_alpha) {
                std::memcpy(to, from, 4);
            } else if (list_alpha) {
                // Opaque but for the transparent colour, which becomes clear black.
                const bool clear = color == key;
                to[0] = clear ? 0 : from[0];
                to[1] = clear ? 0 : from[1];
                to[2] = clear ? 0 : from[2];
                to[3] = clear ? 0 : 255;
            } else if (strip_alpha && from[3] < 128) {
                to[0] = BlueOf(key);
                to[1] = GreenOf(key);
                to[2] = RedOf(key);
            } else {
                std::memcpy(to, from, 3);
            }
        }
    }
    // 24-bit images carry their key so that Draw and GetImage can leave it out or replace it.
    if (!list_alpha) {
        image.SetTransparent(true);
        image.SetTransparentColor(key);
    }
    return image;
}

const TPropertyInfo BkColorProperty{
    "BkColor", pkColor, nullptr,
    [](TComponent& c, const TFormValue& v, TReadContext& ctx) {
        auto& list = static_cast<TImageList&>(c);
        // clNone maps to NoBkColor both ways; other values are read and written as colours.
        if (v.Kind == fvIdentifier && v.Text == "clNone")
            list.SetBkColor(TImageList::NoBkColor);
        else
            list.SetBkColor(ColorValue(v, ctx));
    },
    [](const TComponent& c) {
        const TColor color = static_cast<const TImageList&>(c).BkColor();
        return color == TImageList::NoBkColor ? std::string("clNone") : ColorName(color);
    }};

} // namespace

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

void TImageList::SetWidth(int width) {
    // Sizes below 1 become 1; setting the current size keeps the images.
    width = std::max(width, 1);
    if (width == width_)
        return;
    width_ = width;
    Clear();
}

void TImageList::SetHeight(int height) {
    height = std::max(height, 1);
    if (height == height_)
        return;
    height_ = height;
    Clear();
}

void TImageList::Clear() {
    images_.clear();
    alpha_ = false;
}

int TImageList::AddImages(const TBitmap& strip) {
    // Checked before anything changes: with Width 16 and Height 16, a 48 x 16 strip gives three
    // images and a 50 x 16 one throws.
    if (strip.Height() != height_ || strip.Width() == 0 || strip.Width() % width_ != 0)
        throw std::invalid_argument("a picture of " + std::to_string(strip.Width()) + " x " +
                                    std::to_string(strip.Height()) +
                                    " pixels is no strip of images of " + std::to_string(width_) +
                                    " x " + std::to_string(height_) + " pixels");
    const bool strip_alpha = UsesAlpha(strip);
    const bool list_alpha = images_.empty() ? strip_alpha : alpha_;
    // A strip with alpha keeps TransparentColor as its key, which is used only if the list is
    // 24-bit.
    TColor key = TransparentColor;
    if (!strip_alpha)
        key = ColorToRGB(strip.Transparent() ? strip.TransparentColor()
                                             : strip.Pixel(0, strip.Height() - 1));
    // All images are cut before images_ or alpha_ change, so a failure part way leaves the list as
    // it was.
    std::vector<TBitmap> added;
    for (int left = 0; left < strip.Width(); left += width_)
        added.push_back(CutImage(strip, left, width_, height_, strip_alpha, key, list_alpha));
    // A list of 5 given a strip of 3 returns 5, and the new images are 5 to 7.
    const int first = Count();
    alpha_ = list_alpha;
    for (TBitmap& image : added)
        images_.push_back(std::move(image));
    return first;
}

void TImageList::LoadStrip(std::span<const std::uint8_t> file) {
    TBitmap strip;
    if (IsPNG(file)) {
        TPNGGraphic picture;
        picture.LoadFromBytes(file);
        strip = std::move(picture);
    } else if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        strip = ReadBMP(file);
    } else {
        throw EInvalidGraphic("the picture is neither a BMP nor a PNG file");
    }
    // While loading, a later strip replaces an earlier pending one.
    if (HasState(csLoading))
        pending_strip_ = std::move(strip);
    else
        AddImages(strip);
}

void TImageList::Loaded() {
    TComponent::Loaded();
    if (!pending_strip_)
        return;
    // The strip is taken out before adding, so a throw leaves nothing pending.
    const TBitmap strip = std::move(*pending_strip_);
    pending_strip_.reset();
    try {
        AddImages(strip);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(Name() + ".Bitmap: " + error.what());
    }
}

TBitmap TImageList::GetImage(int index) const {
    if (index < 0 || index >= Count())
        return {};
    TBitmap image = images_[std::size_t(index)].Clone();
    // Otherwise every pixel in the key colour takes BkColor and the copy is no longer transparent.
    if (alpha_ || bk_color_ == NoBkColor)
        return image;
    const TColor key = image.TransparentColor();
    const TColor background = ColorToRGB(bk_color_);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Pixel(x, y) == key)
                image.SetPixel(x, y, background);
    image.SetTransparent(false);
    return image;
}

void TImageList::Draw(HDC dc, int x, int y, int index, bool enabled) const {
    if (index < 0 || index >= Count())
        return;
    const TBitmap& image = images_[std::size_t(index)];
    const RECT source{0, 0, image.Width(), image.Height()};
    // The cell is filled first, also in an alpha list, so mixed pixels mix with BkColor.
    if (bk_color_ != NoBkColor) {
        const RECT cell{x, y, x + image.Width(), y + image.Height()};
        HBRUSH brush = CreateSolidBrush(ColorToRGB(bk_color_));
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
    const TBitmapMask mask = OwnMask(image);
    // Embossed as in DrawButtonFace: highlight one pixel down and right, then shadow over it.
    if (!enabled) {
        DrawBitmapShape(dc, {x + 1, y + 1}, image, source, mask, clBtnHighlight);
        DrawBitmapShape(dc, {x, y}, image, source, mask, clBtnShadow);
    } else if (alpha_) {
        DrawAlphaBitmap(dc, {x, y}, image, source);
    } else {
        DrawBitmap(dc, {x, y, x + image.Width(), y + image.Height()}, image, source, mask);
    }
}

const TClassInfo& TImageList::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TImageList>("TImageList", &TComponent::StaticClassInfo())
            .Creatable()
            .Integer("Width", &TImageList::Width, &TImageList::SetWidth)
            .Integer("Height", &TImageList::Height, &TImageList::SetHeight)
            .Property(BkColorProperty)
            .Property(BinaryProperty<TImageList>("Bitmap", &TImageList::LoadStrip))
            .Property({"Count",
                       pkInteger,
                       nullptr,
                       {},
                       [](const TComponent& c) {
                           return std::to_string(static_cast<const TImageList&>(c).Count());
                       }})
            .Build();
    return info;
}

} // namespace kalvo
