// A real window with a small skin of the tests' own, for tests of the control skin state and
// the skinned controls: the skin's sections and colours, and a fixture that reads a window
// with a skin manager and the given controls.
#pragma once

#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "imaging/bitmap.h"
#include "skin/skin_manager_win32.h"
#include "tests/framework/support/framework_fixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kalvo::test {

constexpr TColor PanelColor = 0x80C0E0;      // PANEL: opaque, one colour
constexpr TColor GradientTop = 0xF0E0D0;     // GRADPANEL: a vertical gradient
constexpr TColor GradientBottom = 0x906040;
constexpr TColor ThinLine = 0x102030;        // THINBOX: a 1-pixel frame
constexpr TColor ThickFrame = 0x305070;      // THICKBOX: a 13-pixel frame
constexpr TColor LabelSection = 0x2080F0;    // LABELFILL: painted behind a label
constexpr TColor GlobalFont = 3484708;       // GLOBALINFO FONTCOLOR

// A border descriptor of one state image over (left, top, right, bottom) of the master.
std::string Border(int left, int top, int right, int bottom, int width);
// The test skin's options, with `extra` lines (more sections) after its own.
std::string SkinOptions(const std::string& extra = {});
// The master bitmap: a 3 x 3 frame of THINBOX's line and a 27 x 27 frame of THICKBOX's
// colour, both with a transparent centre (and THICKBOX with a transparent top-left corner).
std::vector<std::uint8_t> SkinMasterBitmap();
// More files of the test skin's package: name and bytes.
using TSkinFiles = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
// A window with a manager of the test skin ("Test", internal) and the given controls.
std::string SkinWindowForm(const std::string& controls, const std::string& extra_options = {},
                           const TSkinFiles& extra_files = {});

// The system's own GDI and USER object counts of the process (Wine 8 answers 0: not
// implemented there), and how many GDI objects the process can still make, which tells a leak
// wherever the counts do not.
std::tuple<DWORD, DWORD, std::size_t> GuiObjects();

class SkinWindowTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override { form_.reset(); }

    // Reads the window (owned by the application, as the program's forms are: the broadcast
    // finds it there) and shows it unless told not to.
    TForm& Read(const std::string& controls, bool show = true,
                const std::string& extra_options = {}, const TSkinFiles& extra_files = {});
    template <class T> T& Get(const char* name) {
        return dynamic_cast<T&>(*form_->FindComponent(name));
    }
    TsSkinManager& Manager() { return Get<TsSkinManager>("sSkinManager1"); }
    // What the control paints for a paint message, read back from a bitmap.
    TBitmap Render(TWinControl& control);

    THandlers handlers_;
    std::unique_ptr<TForm> form_;
};

} // namespace kalvo::test
