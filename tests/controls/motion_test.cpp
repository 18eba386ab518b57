// Motion in a real window with the test skin: a whole window's cross-fade from its old look to
// its new one, and what many fades and glows leave behind (nothing).
#include "controls/s_panel.h"
#include "controls/s_speed_button.h"
#include "imaging/png_writer.h"
#include "render/glow_win32.h"
#include "render/window_change_win32.h"
#include "tests/controls/skin_window_fixture.h"

#include <psapi.h>
#include <tuple>
#include <vector>

namespace kalvo {
namespace {

using namespace test;
using MotionTest = SkinWindowTest;

// A window cross-fades in time div 8 frames plus the first: 13 for 100 ms, each the mix
// (a * (old - new) + new * 256) shr 8 with a = 255 - k * (255 div 12); below 8 ms the new look
// is shown at once. The output window is gone afterwards.
TEST_F(MotionTest, AWindowCrossFadesIntoItsNewLook) {
    Read("    object Back : TsPanel {\n        Width = 200\n        Height = 120\n    }\n");
    auto& back = Get<TsPanel>("Back");
    HWND form = form_->Handle();
    RECT window;
    GetWindowRect(form, &window);
    POINT client{0, 0};
    ClientToScreen(form, &client);
    // A point of the panel, in the window's own coordinates.
    const int x = client.x - window.left + 50;
    const int y = client.y - window.top + 60;

    for (int time : {0, 7}) {
        SCOPED_TRACE(time);
        PrepareWindowChange(form);
        int frames = 0;
        EXPECT_EQ(AnimateWindowChange(form, time, [&](const TBitmap&) { ++frames; }), 0);
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(FindWindowW(OutputWindowClass, nullptr), nullptr);
    }

    PrepareWindowChange(form);
    back.SkinData().SetSkinSection(L"GRADPANEL");
    const TColor old_color = PanelColor;
    const TColor new_color = Render(back).Pixel(50, 60);
    ASSERT_NE(old_color, new_color);
    std::vector<TColor> seen;
    EXPECT_EQ(AnimateWindowChange(form, 100,
                                  [&](const TBitmap& frame) { seen.push_back(frame.Pixel(x, y)); }),
              13);
    ASSERT_EQ(seen.size(), 13u);
    for (int k = 0; k < 13; ++k) {
        const int a = std::max(0, 255 - k * (255 / 12));
        TColor expected = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int o = int(old_color >> shift & 0xFF);
            const int n = int(new_color >> shift & 0xFF);
            expected |= TColor((a * (o - n) + n * 256) >> 8) << shift;
        }
        EXPECT_EQ(seen[std::size_t(k)], expected) << "frame " << k;
    }
    EXPECT_EQ(FindWindowW(OutputWindowClass, nullptr), nullptr);
}

// 500 fades of a speed button and as many glows leave the process with the objects and the
// memory it had: as many GDI objects can still be made (Wine answers GetGuiResources with 0,
// so that is what proves it there), no glow window is left, and the private bytes stay.
TEST_F(MotionTest, FadesAndGlowsLeaveNothingBehind) {
    TBitmap glow(13, 13, pf32bit);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            std::uint8_t* pixel = glow.ScanLine(y) + x * 4;
            pixel[0] = 255;
            pixel[1] = pixel[2] = 0;
            pixel[3] = 128;
        }
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        object sSpeedButton1 : TsSpeedButton {\n            Left = 20\n"
         "            Top = 20\n            Width = 89\n            Height = 25\n"
         "            Caption = \"Go\"\n        }\n    }\n",
         true,
         "[SPEEDBUTTON]\nCOLOR=0\nHOTCOLOR=16777215\nFADINGENABLED=TRUE\nFADINGITERATIONS=4\n"
         "GLOW=1\nGLOWMARGIN=2\nGLOW0=!GLOW.PNG!1!0!3!0006!0006!0006!0006\n",
         {{"Glow.png", EncodePNG(glow)}});
    auto& button = Get<TsSpeedButton>("sSpeedButton1");
    const auto hover = [&] {
        button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
        PumpMessages(1);
        button.Perform(CM_MOUSELEAVE, 0, LPARAM(&button));
        PumpMessages(1);
    };
    const auto private_bytes = [] {
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
        return counters.PrivateUsage;
    };
    const auto settle = [&] {
        for (int round = 0; round < 100 && button.Animation(); ++round)
            PumpMessages(1), Sleep(2);
    };
    for (int i = 0; i < 20; ++i)
        hover();
    settle();
    ASSERT_EQ(button.Animation(), nullptr);
    const auto before = GuiObjects();
    const SIZE_T memory_before = private_bytes();
    bool glowed = false;
    for (int i = 0; i < 500; ++i) {
        // Every fifth time the fades run a few steps; the others are cut short by the next
        // change, which starts a new fade from the picture shown.
        button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
        glowed = glowed || button.SkinData().GlowId >= 0;
        if (i % 5 == 0)
            PumpMessages(1);
        button.Perform(CM_MOUSELEAVE, 0, LPARAM(&button));
        if (i % 5 == 0)
            PumpMessages(1);
    }
    EXPECT_TRUE(!GlowsAvailable() || glowed);
    settle();
    EXPECT_EQ(button.Animation(), nullptr);
    EXPECT_EQ(FindWindowW(GlowWindowClass, nullptr), nullptr);
    EXPECT_EQ(GuiObjects(), before);
    const SIZE_T memory_after = private_bytes();
    EXPECT_LT(memory_after, memory_before + 512 * 1024)
        << memory_before << " bytes before, " << memory_after << " after";
}

} // namespace
} // namespace kalvo
