// TImageList: pictures of one size, by index, for controls that show one of them (a button's
// glyph). A form definition gives them as one strip, the images side by side:
//
//     object ImageList1 : TImageList {
//         Width = 24
//         Height = 24
//         Bitmap = hex { ... }       # a BMP or PNG file, 24 pixels high, 24 * n wide
//     }
//
// A list whose first strip is a 32-bit picture with alpha (a PNG or 32-bit BMP with pixels
// less than opaque) is an alpha list (HasAlpha): it yields every image as 32 bits with
// straight alpha, and a strip without alpha added to it becomes opaque except for its
// transparent colour. Otherwise the images are 24-bit, each marked transparent in its strip's
// transparent colour: the strip's own when it is marked, else the colour of its bottom-left
// pixel; a strip with alpha added to such a list keeps its pixels at least half opaque and
// marks the others in 0xFF00FF.
#pragma once

#include "app/framework/component.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include <windows.h>

namespace kalvo {

class TImageList : public TComponent {
public:
    // BkColor's value for no background colour (clNone in definitions).
    static constexpr TColor NoBkColor = 0xFFFFFFFF;

    explicit TImageList(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The size of every image. A new size empties the list (a definition's strip is split
    // after the whole definition is read, whatever the order of its properties).
    int Width() const { return width_; }
    void SetWidth(int width);
    int Height() const { return height_; }
    void SetHeight(int height);

    int Count() const { return int(images_.size()); }
    bool HasAlpha() const { return alpha_; }

    // Adds the images of a strip: as many as Width fits in its width, left to right. Returns
    // the index of the first. Throws std::invalid_argument for a strip that is not Height
    // pixels high or whose width is not a multiple of Width; the list stays as it was.
    int AddImages(const TBitmap& strip);
    // A BMP or PNG file holding a strip, told apart by its first bytes; throws
    // EInvalidGraphic for data it cannot read.
    void LoadStrip(std::span<const std::uint8_t> file);
    void Clear();

    // A copy of the image: 32 bits with alpha in an alpha list; otherwise 24 bits, marked
    // transparent in its transparent colour, or with that colour replaced by BkColor when
    // the list has one. An index outside the list gives an empty bitmap.
    TBitmap GetImage(int index) const;

    // The colour behind every image when it is drawn; NoBkColor: none, the images are drawn
    // transparently.
    TColor BkColor() const { return bk_color_; }
    void SetBkColor(TColor color) { bk_color_ = color; }

    // Draws image `index` with its top-left corner at (x, y): an alpha image mixed with what
    // the DC shows, another without its transparent pixels, over BkColor when the list has
    // one. Disabled, the image's shape is drawn embossed in the system's greys. An index
    // outside the list draws nothing.
    void Draw(HDC dc, int x, int y, int index, bool enabled = true) const;

    void Loaded() override;

private:
    std::vector<TBitmap> images_;
    int width_ = 16;
    int height_ = 16;
    bool alpha_ = false;
    TColor bk_color_ = NoBkColor;
    std::optional<TBitmap> pending_strip_; // read from a definition, added once it is read
};

} // namespace kalvo
