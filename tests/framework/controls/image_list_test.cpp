#include "app/framework/class_info.h"
#include "app/framework/controls/image_list.h"
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "app/framework/standard_classes.h"
#include "imaging/bmp_codec.h"
#include "imaging/dib_section_win32.h"
#include "imaging/png_writer.h"
#include "tests/framework/support/framework_fixture.h"
#include "tests/framework/support/hex_text.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvo {
namespace {

constexpr TColor Magenta = RGBColor(255, 0, 255);
constexpr TColor White = RGBColor(255, 255, 255);
constexpr int ImageWidth = 8;
constexpr int ImageHeight = 6;

bool Near(TColor a, TColor b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
           std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// Pixel (x, y) of image k in a strip: a colour of its own, magenta on the diagonal.
TColor StripColor(int k, int x, int y) {
    if (x == y)
        return Magenta;
    return RGBColor(std::uint8_t(40 * k + 3 * x), std::uint8_t(7 * y), std::uint8_t(200 - 30 * k));
}

// Alpha of that pixel in a strip with alpha: every value from clear to opaque.
std::uint8_t StripAlpha(int x, int y) {
    return std::uint8_t(std::min(255, x * 36 + y * 3));
}

// Three images side by side; 24 bits (bottom-left pixel magenta, the transparent colour) or
// 32 bits with alpha.
TBitmap Strip(TPixelFormat format) {
    TBitmap strip(3 * ImageWidth, ImageHeight, format);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < ImageHeight; ++y)
            for (int x = 0; x < ImageWidth; ++x)
                strip.SetPixel(k * ImageWidth + x, y, StripColor(k, x, y),
                               format == pf32bit ? StripAlpha(x, y) : 255);
    if (format == pf24bit)
        strip.SetPixel(0, ImageHeight - 1, Magenta);
    return strip;
}

// A form definition holding one image list; the picture comes before the size.
std::string ListDefinition(const std::vector<std::uint8_t>& file, const std::string& more = "") {
    return "object Form1 : TForm {\n"
           "  object Images1 : TImageList {\n"
           "    Bitmap = " +
           test::HexValue(file) +
           "\n"
           "    Width = 8\n"
           "    Height = 6\n" +
           more + "  }\n}\n";
}

class ImageListTest : public test::FrameworkTest {
protected:
    void SetUp() override { RegisterStandardClasses(); }
};

// Count and the pixels of image 1 come from the strip, whatever the file: a 24-bit strip
// gives 24-bit images marked in the strip's transparent colour, a 32-bit one with alpha an
// alpha list.
TEST_F(ImageListTest, ReadFromADefinition) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool alpha;
    };
    const Case cases[] = {
        {"24-bit BMP", WriteBMP(Strip(pf24bit)), false},
        {"24-bit PNG", EncodePNG(Strip(pf24bit)), false},
        {"32-bit PNG with alpha", EncodePNG(Strip(pf32bit)), true},
        {"32-bit BMP with alpha", WriteBMP(Strip(pf32bit)), true},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        ReadFormText(form, ListDefinition(c.file), "list.form", {});
        const auto* list = RequiredComponent<TImageList>(form, "Images1");
        EXPECT_EQ(list->Count(), 3) << c.what;
        EXPECT_EQ(list->Width(), ImageWidth) << c.what;
        EXPECT_EQ(list->HasAlpha(), c.alpha) << c.what;
        EXPECT_EQ(TImageList::StaticClassInfo().FindProperty("Count")->Get(*list), "3");
        EXPECT_EQ(TImageList::StaticClassInfo().FindProperty("BkColor")->Get(*list), "clNone");
        const TBitmap image = list->GetImage(1);
        ASSERT_EQ(image.Width(), ImageWidth) << c.what;
        ASSERT_EQ(image.Height(), ImageHeight) << c.what;
        EXPECT_EQ(image.PixelFormat(), c.alpha ? pf32bit : pf24bit) << c.what;
        EXPECT_EQ(image.Transparent(), !c.alpha) << c.what;
        if (!c.alpha) {
            EXPECT_EQ(image.TransparentColor(), Magenta) << c.what;
        }
        for (int y = 0; y < ImageHeight; ++y)
            for (int x = 0; x < ImageWidth; ++x) {
                EXPECT_EQ(image.Pixel(x, y), StripColor(1, x, y)) << c.what << " " << x << "," << y;
                EXPECT_EQ(image.Alpha(x, y), c.alpha ? StripAlpha(x, y) : 255)
                    << c.what << " " << x << "," << y;
            }
        EXPECT_TRUE(list->GetImage(3).Empty()) << c.what;
        EXPECT_TRUE(list->GetImage(-1).Empty()) << c.what;
    }
}

// With a background colour, a 24-bit list's images have it where they were transparent.
TEST_F(ImageListTest, BackgroundColourFillsTransparentPixels) {
    TForm form(nullptr);
    ReadFormText(form, ListDefinition(WriteBMP(Strip(pf24bit)), "    BkColor = clLime\n"),
                 "list.form", {});
    const auto* list = RequiredComponent<TImageList>(form, "Images1");
    EXPECT_EQ(list->BkColor(), RGBColor(0, 255, 0));
    EXPECT_EQ(TImageList::StaticClassInfo().FindProperty("BkColor")->Get(*list), "clLime");
    const TBitmap image = list->GetImage(2);
    EXPECT_FALSE(image.Transparent());
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x)
            EXPECT_EQ(image.Pixel(x, y), x == y ? RGBColor(0, 255, 0) : StripColor(2, x, y))
                << x << "," << y;
}

// What a definition cannot give: a strip that does not divide into images of the size (told
// with the list's name), data that is no picture (told at its line), a Count of its own.
TEST_F(ImageListTest, DefinitionErrorsAreTold) {
    {
        TForm form(nullptr);
        std::string wrong = ListDefinition(WriteBMP(Strip(pf24bit)));
        wrong.replace(wrong.find("Width = 8"), 9, "Width = 7");
        try {
            ReadFormText(form, wrong, "list.form", {});
            ADD_FAILURE() << "24 pixels are no strip of 7-pixel images";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("Images1.Bitmap"), std::string::npos)
                << error.what();
        }
    }
    {
        TForm form(nullptr);
        try {
            ReadFormText(form, ListDefinition({1, 2, 3, 4}), "list.form", {});
            ADD_FAILURE() << "no picture";
        } catch (const EFormDefinitionError& error) {
            EXPECT_EQ(error.Line(), 3);
        }
    }
    {
        TForm form(nullptr);
        EXPECT_THROW(ReadFormText(form, ListDefinition(WriteBMP(Strip(pf24bit)), "Count = 3\n"),
                                  "list.form", {}),
                     EFormDefinitionError);
    }
}

// Strips added to a list take its format: into an alpha list a 24-bit strip comes opaque
// except for its transparent colour; into a 24-bit list a strip with alpha keeps its pixels
// at least half opaque and marks the others in magenta. A new size empties the list.
TEST_F(ImageListTest, AddedStripsTakeTheListsFormat) {
    TImageList alpha_list(nullptr);
    alpha_list.SetWidth(ImageWidth);
    alpha_list.SetHeight(ImageHeight);
    EXPECT_EQ(alpha_list.AddImages(Strip(pf32bit)), 0);
    EXPECT_EQ(alpha_list.AddImages(Strip(pf24bit)), 3);
    EXPECT_TRUE(alpha_list.HasAlpha());
    ASSERT_EQ(alpha_list.Count(), 6);
    const TBitmap opaque = alpha_list.GetImage(4);
    ASSERT_EQ(opaque.PixelFormat(), pf32bit);
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x) {
            EXPECT_EQ(opaque.Alpha(x, y), x == y ? 0 : 255) << x << "," << y;
            if (x != y) {
                EXPECT_EQ(opaque.Pixel(x, y), StripColor(1, x, y)) << x << "," << y;
            }
        }

    TImageList plain(nullptr);
    plain.SetWidth(ImageWidth);
    plain.SetHeight(ImageHeight);
    plain.AddImages(Strip(pf24bit));
    plain.AddImages(Strip(pf32bit));
    EXPECT_FALSE(plain.HasAlpha());
    const TBitmap keyed = plain.GetImage(5);
    ASSERT_EQ(keyed.PixelFormat(), pf24bit);
    EXPECT_EQ(keyed.TransparentColor(), Magenta);
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x)
            EXPECT_EQ(keyed.Pixel(x, y), StripAlpha(x, y) < 128 ? Magenta : StripColor(2, x, y))
                << x << "," << y;

    EXPECT_THROW(plain.AddImages(TBitmap(20, ImageHeight, pf24bit)), std::invalid_argument);
    EXPECT_THROW(plain.AddImages(TBitmap(16, ImageHeight + 1, pf24bit)), std::invalid_argument);
    EXPECT_EQ(plain.Count(), 6) << "a refused strip adds nothing";
    plain.SetWidth(16);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_FALSE(plain.HasAlpha());
}

// Draw: transparent pixels keep what was there (or take the background colour), alpha
// images are mixed, disabled ones show their shape in the system's greys.
TEST_F(ImageListTest, DrawsIntoADeviceContext) {
    const TColor lime = RGBColor(0, 255, 0);
    struct Case {
        const char* what;
        TPixelFormat format;
        TColor bk_color;
        bool enabled;
        int index;
        // The pixel expected at (x, y) of image 1's cell.
        std::function<bool(TColor got, int x, int y)> check;
    };
    const Case cases[] = {
        {"24-bit", pf24bit, TImageList::NoBkColor, true, 1,
         [](TColor got, int x, int y) {
             return got == (x == y ? White : StripColor(1, x, y));
         }},
        {"24-bit over lime", pf24bit, lime, true, 1,
         [&](TColor got, int x, int y) {
             return got == (x == y ? lime : StripColor(1, x, y));
         }},
        {"alpha", pf32bit, TImageList::NoBkColor, true, 1,
         [](TColor got, int x, int y) {
             const int a = StripAlpha(x, y);
             const TColor c = StripColor(1, x, y);
             const auto mix = [a](int v) {
                 return std::uint8_t((v * a + 255 * (255 - a)) / 255);
             };
             return Near(got, RGBColor(mix(RedOf(c)), mix(GreenOf(c)), mix(BlueOf(c))), 2);
         }},
        {"out of range", pf24bit, TImageList::NoBkColor, true, 3,
         [](TColor got, int, int) {
             return got == White;
         }},
    };
    for (const Case& c : cases) {
        TImageList list(nullptr);
        list.SetWidth(ImageWidth);
        list.SetHeight(ImageHeight);
        list.AddImages(Strip(c.format));
        list.SetBkColor(c.bk_color);
        TBitmap target = CreateDIBBitmap(20, 12, pf24bit);
        target.Fill(White);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, DIBHandle(target));
        list.Draw(dc, 2, 3, c.index, c.enabled);
        GdiFlush();
        SelectObject(dc, old);
        DeleteDC(dc);
        for (int y = 0; y < ImageHeight; ++y)
            for (int x = 0; x < ImageWidth; ++x)
                EXPECT_TRUE(c.check(target.Pixel(2 + x, 3 + y), x, y))
                    << c.what << " " << x << "," << y << ": " << std::hex
                    << target.Pixel(2 + x, 3 + y);
        EXPECT_EQ(target.Pixel(0, 0), White) << c.what << ": outside the cell";
    }

    // Disabled: the shape (every pixel but the transparent ones) in the shadow colour, with
    // the highlight one pixel down and right; none of the image's own colours.
    TImageList list(nullptr);
    list.SetWidth(ImageWidth);
    list.SetHeight(ImageHeight);
    list.AddImages(Strip(pf24bit));
    TBitmap target = CreateDIBBitmap(20, 12, pf24bit);
    target.Fill(White);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DIBHandle(target));
    list.Draw(dc, 2, 3, 1, false);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor light = ColorToRGB(clBtnHighlight);
    // The diagonal is left out, and so is the pixel down and right of each of its pixels.
    for (int y = 0; y < ImageHeight; ++y)
        for (int x = 0; x < ImageWidth; ++x)
            EXPECT_EQ(target.Pixel(2 + x, 3 + y), x == y ? White : shadow) << x << "," << y;
    // Right of the cell, the highlight of the last column, one row lower.
    EXPECT_EQ(target.Pixel(2 + ImageWidth, 3), White);
    for (int y = 1; y < ImageHeight; ++y)
        EXPECT_EQ(target.Pixel(2 + ImageWidth, 3 + y), light) << y;
}

} // namespace
} // namespace kalvo
