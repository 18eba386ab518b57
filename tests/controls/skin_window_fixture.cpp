/*
 * Builds a small test skin in memory (an options text and a master bitmap holding two frames) and
 * packs it with any extra files into form text whose skin manager carries the package as the
 * internal skin "Test". SkinWindowTest reads that text into a form, can show it, and Render paints
 * a control into a 24-bit DIB through WM_PAINT on a memory DC. GuiObjects reports the process's
 * GDI and USER counts and how many brushes it can still make.
 */
#include "tests/controls/skin_window_fixture.h"

#include "controls/skinned_classes.h"
#include "imaging/bmp_codec.h"
#include "imaging/dib_section_win32.h"
#include "skin/skin_package.h"
#include "tests/controls/internal_skin_text.h"

#include <cstdio>

namespace kalvo::test {

// Writes the four coordinates, then the width once per side, each as four zero-padded digits:
// Border(0, 0, 3, 3, 1) gives "^0000^0000^0003^0003^0001^0001^0001^0001^1^0^0^0", 48 characters,
// which fits the buffer.
std::string Border(int left, int top, int right, int bottom, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "^%04d^%04d^%04d^%04d^%04d^%04d^%04d^%04d^1^0^0^0", left,
                  top, right, bottom, width, width, width, width);
    return text;
}

std::vector<std::uint8_t> SkinMasterBitmap() {
    TBitmap master(40, 40, pf24bit);
    master.Fill(TransparentColor);
    // Paints the 3 x 3 square at the origin except its centre (1, 1), the area THINBOX's border
    // descriptor covers.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1)
                master.SetPixel(x, y, ThinLine);
    // Paints x 0..26 and y 10..36 except the single centre pixel (13, 23); a width of 13 on each
    // side of 27 leaves exactly that one pixel.
    for (int y = 10; y < 37; ++y)
        for (int x = 0; x < 27; ++x)
            if (x < 13 || x > 13 || y < 23 || y > 23)
                master.SetPixel(x, y, ThickFrame);
    // THICKBOX's outermost top-left pixel shows what lies behind the box.
    master.SetPixel(0, 10, TransparentColor);
    return WriteBMP(master);
}

std::string SkinOptions(const std::string& extra) {
    const auto color = [](TColor c) { return std::to_string(c); };
    // Writes each colour in decimal.
    return "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nVERSION=6.14\nCOLOR=" + color(0xC0C0C0) +
           "\nFONTCOLOR=" + color(GlobalFont) + "\n" +
           "[PANEL]\nCOLOR=" + color(PanelColor) + "\n" +
           "[GRADPANEL]\nCOLOR=0\nGRADIENTPERCENT=100\nGRADIENTDATA=" + color(GradientTop) +
           ";" + color(GradientBottom) + ";100;0;0\n" +
           "[WHITE80]\nCOLOR=16777215\nTRANSPARENCY=80\n" +
           "[CHECKBOX]\nTRANSPARENCY=100\n" +
           "[THINBOX]\nTRANSPARENCY=100\nFONTCOLOR=255\nBORDERSMASK=" + Border(0, 0, 3, 3, 1) +
           "\n" +
           "[THICKBOX]\nTRANSPARENCY=100\nBORDERSMASK=" + Border(0, 10, 27, 37, 13) + "\n" +
           "[LABELFILL]\nCOLOR=" + color(LabelSection) + "\n" +
           "[CONTOUR]\nCOLOR=" + color(0x808080) + "\nFONTCOLOR=255\nTCLEFT=" + color(0x00FF00) +
           "\nTCRIGHT=" + color(0xFF0000) + "\n" + extra;
}

std::string SkinWindowForm(const std::string& controls, const std::string& extra_options,
                           const TSkinFiles& extra_files) {
    const std::string options = SkinOptions(extra_options);
    // Extra files follow the two built-in files in the package.
    TSkinFiles files{{"Options.dat", std::vector<std::uint8_t>(options.begin(), options.end())},
                     {"Master.bmp", SkinMasterBitmap()}};
    files.insert(files.end(), extra_files.begin(), extra_files.end());
    const std::vector<std::uint8_t> package = WritePackage(files);
    return "object Form1 : TForm {\n    Left = 40\n    Top = 40\n    Width = 420\n"
           "    Height = 320\n"
           "    object sSkinManager1 : TsSkinManager {\n"
           "        InternalSkins = items {\n            " + InternalSkinItem("Test", package) +
           "\n        }\n        SkinDirectory = \"c:\\\\Kalvo test without skins\"\n"
           "        SkinName = \"Test\"\n    }\n" +
           controls + "}\n";
}

std::tuple<DWORD, DWORD, std::size_t> GuiObjects() {
    HANDLE process = GetCurrentProcess();
    std::vector<HBRUSH> brushes;
    // Makes brushes until creation fails or 200000 exist, then frees them all, so the counts read
    // afterwards exclude them.
    while (brushes.size() < 200000)
        if (HBRUSH brush = CreateSolidBrush(0x123456))
            brushes.push_back(brush);
        else
            break;
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    return {GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS),
            brushes.size()};
}

void SkinWindowTest::SetUp() {
    RegisterSkinnedClasses();
    // A manager still present here means an earlier form was not destroyed.
    ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr) << "a manager of another test lives";
}

TForm& SkinWindowTest::Read(const std::string& controls, bool show,
                            const std::string& extra_options, const TSkinFiles& extra_files) {
    // A second Read replaces and destroys the previous form.
    form_.reset(new TForm(&app));
    ReadFormText(*form_, SkinWindowForm(controls, extra_options, extra_files), "skin-window.form",
                 handlers_);
    if (show) {
        form_->Show();
        PumpMessages(10);
    }
    return *form_;
}

TBitmap SkinWindowTest::Render(TWinControl& control) {
    TBitmap picture = CreateDIBBitmap(control.Width(), control.Height(), pf24bit);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DIBHandle(picture));
    // The DC goes in wParam, so the control paints into the selected DIB.
    control.Perform(WM_PAINT, WPARAM(dc), 0);
    // Flushes batched GDI drawing so the DIB's bits are complete before they are read.
    GdiFlush();
    // Restores the original bitmap before DeleteDC so the DIB is not left selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

} // namespace kalvo::test
