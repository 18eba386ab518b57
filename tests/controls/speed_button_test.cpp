// The skinned speed button in a real window with the test skin: its fades between looks (one
// picture per step, from the picture shown when a fade is restarted, none without fading), its
// glow (placed around it, cut along its parent's edge, letting clicks through, gone when the
// mouse leaves), its styles (the drop-down part and menu, separator, divider), its glyph's
// state images and its properties' rules.
#include "app/framework/controls/image_list.h"
#include "app/framework/controls/popup_menu.h"
#include "controls/s_group_box.h"
#include "controls/s_label.h"
#include "controls/s_panel.h"
#include "controls/s_speed_button.h"
#include "imaging/png_writer.h"
#include "render/glow_win32.h"
#include "render/section_painter.h"
#include "skin/skin_broadcast_win32.h"
#include "tests/controls/internal_skin_text.h"
#include "tests/controls/skin_window_fixture.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace kalvo {
namespace {

using namespace test;

constexpr TColor ButtonColor = 0x000000;
constexpr TColor ButtonHot = 0xFFFFFF;

// SPEEDBUTTON fades in 20 steps between black and white and glows; STILL does not fade;
// DIVIDER has THINBOX's frame.
std::string ButtonOptions(bool fading = true) {
    return "[SPEEDBUTTON]\nCOLOR=" + std::to_string(ButtonColor) +
           "\nHOTCOLOR=" + std::to_string(ButtonHot) + "\nFONTCOLOR=255\nHOTFONTCOLOR=65280\n" +
           "FADINGENABLED=" + (fading ? "TRUE" : "FALSE") +
           "\nFADINGITERATIONS=20\nGLOW=1\nGLOWMARGIN=2\nGLOW0=!GLOW.PNG!1!0!3!0006!0006!0006!0006\n"
           "[NOGLOW0]\nCOLOR=0\nGLOW=1\n"
           "[DIVIDER]\nBORDERSMASK=" +
           Border(0, 0, 3, 3, 1) + "\n";
}

// A 13 x 13 halo picture: opaque blue fading out towards its edges.
TSkinFiles GlowFiles() {
    TBitmap glow(13, 13, pf32bit);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const int edge = std::min(std::min(x, 12 - x), std::min(y, 12 - y));
            std::uint8_t* pixel = glow.ScanLine(y) + x * 4;
            pixel[0] = 255;
            pixel[1] = 0;
            pixel[2] = 0;
            pixel[3] = std::uint8_t(std::min(255, edge * 50));
        }
    return {{"Glow.png", EncodePNG(glow)}};
}

class SpeedButtonTest : public SkinWindowTest {
protected:
    TsSpeedButton& ReadButton(const std::string& properties, bool fading = true) {
        Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
             "        object sSpeedButton1 : TsSpeedButton {\n            Left = 20\n"
             "            Top = 20\n            Width = 89\n            Height = 25\n"
             "            Caption = \"Go\"\n" +
                 properties + "        }\n    }\n",
             true, ButtonOptions(fading), GlowFiles());
        return Get<TsSpeedButton>("sSpeedButton1");
    }

    // The pictures a fade shows, one per step, until it ends.
    std::vector<TBitmap> Fade(TsSpeedButton& button, UINT msg, WPARAM wparam = 0,
                              LPARAM lparam = 0) {
        std::vector<TBitmap> steps;
        const THookId hook = button.HookWindowProc([&](TMessage& message, const TWndMethod& next) {
            next(message);
            if (message.Msg == SM_ALPHACMD &&
                AlphaCommandOf(message.WParam) == acPaintFadeStep && button.Animation())
                steps.push_back(button.Animation()->StepImage.Clone());
        });
        button.Perform(msg, wparam, lparam);
        for (int round = 0; round < 400 && button.Animation(); ++round)
            PumpMessages(1), Sleep(2);
        button.UnhookWindowProc(hook);
        return steps;
    }

    // A window whose manager carries our skin, "Topaz (internal)", as the build made it, with
    // the given controls; shown.
    void ReadWithOurSkin(const std::string& controls) {
        std::ifstream file(KALVO_TOPAZ_PACKAGE_FILE, std::ios::binary);
        ASSERT_TRUE(file) << KALVO_TOPAZ_PACKAGE_FILE;
        const std::vector<std::uint8_t> package{std::istreambuf_iterator<char>(file), {}};
        form_.reset(new TForm(&app));
        ReadFormText(*form_,
                     "object Form1 : TForm {\n    Width = 300\n    Height = 200\n"
                     "    object sSkinManager1 : TsSkinManager {\n"
                     "        InternalSkins = items {\n            " +
                         InternalSkinItem("Topaz (internal)", package) +
                         "\n        }\n"
                         "        SkinDirectory = \"c:\\\\Kalvo test without skins\"\n"
                         "        SkinName = \"Topaz (internal)\"\n    }\n" +
                         controls + "}\n",
                     "our-skin.form", handlers_);
        form_->Show();
        PumpMessages(5);
    }

    static testing::AssertionResult Same(const TBitmap& a, const TBitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return testing::AssertionFailure() << "sizes differ";
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex
                                                       << a.Pixel(x, y) << " and " << b.Pixel(x, y);
        return testing::AssertionSuccess();
    }
    static std::size_t Distinct(const std::vector<TBitmap>& pictures) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (i == 0 || !Same(pictures[i], pictures[i - 1]))
                ++count;
        return count;
    }
};

// The mouse entering fades the button through 20 pictures to its hot look, a press through
// 10 to its pressed look (the caption moves by a pixel); each picture of a fade differs from
// the one before, and the last is the new look itself.
TEST_F(SpeedButtonTest, FadesStepByStep) {
    TsSpeedButton& button = ReadButton("");
    ASSERT_TRUE(button.SkinData().Skinned());
    const std::vector<TBitmap> hover = Fade(button, CM_MOUSEENTER, 0, LPARAM(&button));
    ASSERT_EQ(hover.size(), 20u);
    EXPECT_EQ(Distinct(hover), 20u);
    // The last step weighs the start image 0: white comes out (255 * 255 + 127) shr 8 = 254;
    // once the fade ends the button shows its hot look itself.
    EXPECT_EQ(hover.back().Pixel(2, 12), TColor(0xFEFEFE));
    EXPECT_EQ(button.SkinData().PaintedState, 1);
    EXPECT_EQ(button.SkinData().CacheBitmap->Pixel(2, 12), ButtonHot);
    // Step 10: the start image (black) weighs 255 - 10 * 256 div 20 = 127 against white:
    // (0 * 127 + 255 * 128 + 127) shr 8 = 127 in every channel.
    EXPECT_EQ(hover[9].Pixel(2, 12), TColor(0x7F7F7F));

    const std::vector<TBitmap> press = Fade(button, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(press.size(), 10u);
    EXPECT_EQ(Distinct(press), 10u);
    EXPECT_EQ(button.SkinData().PaintedState, 2);
    Fade(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
}

// A change during a fade starts the new fade from the picture shown at that moment.
TEST_F(SpeedButtonTest, ASecondChangeRestartsFromThePictureShown) {
    TsSpeedButton& button = ReadButton("");
    std::vector<TBitmap> shown;
    button.HookWindowProc([&](TMessage& message, const TWndMethod& next) {
        next(message);
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acPaintFadeStep &&
            button.Animation())
            shown.push_back(button.Animation()->StepImage.Clone());
    });
    button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
    for (int round = 0; round < 200 && shown.size() < 5; ++round)
        PumpMessages(1), Sleep(2);
    ASSERT_GE(shown.size(), 5u);
    const TBitmap last = shown.back().Clone();
    button.Perform(CM_MOUSELEAVE, 0, LPARAM(&button));
    ASSERT_NE(button.Animation(), nullptr);
    EXPECT_TRUE(Same(button.Animation()->StartImage, last));
}

// Without fading the new look is there at once.
TEST_F(SpeedButtonTest, WithoutFadingTheLookChangesAtOnce) {
    TsSpeedButton& button = ReadButton("", false);
    button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
    EXPECT_EQ(button.Animation(), nullptr);
    EXPECT_EQ(button.SkinData().PaintedState, 1);
    EXPECT_EQ(button.SkinData().CacheBitmap->Pixel(2, 12), ButtonHot);
}

// The glow: a layered window around the button (the halo reaches WL - GLOWMARGIN = 4 pixels
// beyond it), cut along the parent's edge for a button half outside it, letting the mouse
// through, and gone when the mouse leaves. A section with GLOW=1 and no GLOW0 shows none.
TEST_F(SpeedButtonTest, GlowsAroundTheButton) {
    if (!GlowsAvailable())
        GTEST_SKIP() << "no layered windows";
    TsSpeedButton& button = ReadButton("", false);
    button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
    ASSERT_GE(button.SkinData().GlowId, 0);
    HWND glow = GlowWindow(button.SkinData().GlowId);
    ASSERT_NE(glow, nullptr);
    RECT halo;
    GetWindowRect(glow, &halo);
    RECT bounds = button.BoundsRect();
    MapWindowPoints(Get<TsPanel>("Back").Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&bounds),
                    2);
    EXPECT_EQ(halo.left, bounds.left - 4);
    EXPECT_EQ(halo.top, bounds.top - 4);
    EXPECT_EQ(halo.right, bounds.right + 4);
    EXPECT_EQ(halo.bottom, bounds.bottom + 4);
    EXPECT_EQ(SendMessageW(glow, WM_NCHITTEST, 0, MAKELPARAM(halo.left + 1, halo.top + 1)),
              LRESULT(HTTRANSPARENT));
    EXPECT_TRUE(GetWindowLongPtrW(glow, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    // A point under the halo but beside the button belongs to the window below the glow.
    EXPECT_EQ(WindowFromPoint({halo.left + 1, halo.top + 1}), Get<TsPanel>("Back").Handle());
    button.Perform(CM_MOUSELEAVE, 0, LPARAM(&button));
    EXPECT_EQ(button.SkinData().GlowId, -1);
    EXPECT_FALSE(IsWindow(glow));

    // Half outside its parent on the left: the halo starts at the parent's edge.
    button.SetLeft(-40);
    button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
    ASSERT_GE(button.SkinData().GlowId, 0);
    GetWindowRect(GlowWindow(button.SkinData().GlowId), &halo);
    POINT edge{0, 0};
    ClientToScreen(Get<TsPanel>("Back").Handle(), &edge);
    // Left cut = WL + visible.Left - margin = 6 + 40 - 2 = 44: the halo starts at the button's
    // left + margin + 44 - WL, the parent's edge.
    EXPECT_EQ(halo.left, edge.x);
    button.Perform(CM_MOUSELEAVE, 0, LPARAM(&button));

    button.SkinData().SetSkinSection(L"NOGLOW0");
    button.Perform(CM_MOUSEENTER, 0, LPARAM(&button));
    EXPECT_EQ(button.SkinData().GlowId, -1);
}

// A glow's id is never given to another glow, even after every glow was taken away (as a new
// skin does): a control that still keeps an old id cannot take another control's glow away.
TEST_F(SpeedButtonTest, GlowIdsAreNotReused) {
    if (!GlowsAvailable())
        GTEST_SKIP() << "no layered windows";
    TsSpeedButton& first = ReadButton("", false);
    TsSpeedButton second(form_.get());
    second.SetParent(&Get<TsPanel>("Back"));
    second.SetBounds(20, 80, 89, 25);
    first.Perform(CM_MOUSEENTER, 0, LPARAM(&first));
    const int old_id = first.SkinData().GlowId;
    ASSERT_GE(old_id, 0);
    HideAllGlows();
    EXPECT_EQ(GlowWindow(old_id), nullptr);
    second.Perform(CM_MOUSEENTER, 0, LPARAM(&second));
    ASSERT_GE(second.SkinData().GlowId, 0);
    EXPECT_NE(second.SkinData().GlowId, old_id);
    HideGlow(old_id);
    EXPECT_NE(GlowWindow(second.SkinData().GlowId), nullptr);
    second.Perform(CM_MOUSELEAVE, 0, LPARAM(&second));
    second.SetParent(nullptr);
}

// A drop-down button is 16 pixels wider than the same button of another style (not when its
// definition gives both); a press on the drop-down part opens the menu, a press left of it is
// an ordinary click when the button has OnClick; without OnClick every press opens the menu
// and the main part shows down until it closes.
TEST_F(SpeedButtonTest, TheDropDownPart) {
    TsSpeedButton& button = ReadButton("            ButtonStyle = tbsDropDown\n");
    EXPECT_EQ(button.Width(), 89);
    button.SetButtonStyle(tbsButton);
    EXPECT_EQ(button.Width(), 73);
    button.SetButtonStyle(tbsDropDown);
    EXPECT_EQ(button.Width(), 89);

    TPopupMenu menu(form_.get());
    int popups = 0;
    TButtonState state_while_open = bsUp;
    menu.OnPopup = [&](TComponent*) {
        ++popups;
        state_while_open = button.State();
        RunLater(50, [] { EndMenu(); });
    };
    button.SetDropdownMenu(&menu);
    int clicks = 0;
    button.OnClick = [&](TComponent*) { ++clicks; };
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(popups, 0);
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 10));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 1);

    button.OnClick = nullptr;
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(state_while_open, bsDown);
    EXPECT_EQ(button.State(), bsUp);
}

// Blend is kept between 0 and 100; ShowCaption false empties the caption and true brings it
// back.
TEST_F(SpeedButtonTest, PropertyRules) {
    TsSpeedButton& button = ReadButton("");
    for (const auto& [set, read] : {std::pair{150, 100}, std::pair{-5, 0}, std::pair{40, 40}}) {
        button.SetBlend(set);
        EXPECT_EQ(button.Blend(), read) << set;
    }
    button.SetShowCaption(false);
    EXPECT_EQ(button.Text(), L"");
    button.SetShowCaption(true);
    EXPECT_EQ(button.Text(), L"Go");
}

// A windowless control lying over the button is painted onto the button's picture, so that
// showing the picture does not hide it.
TEST_F(SpeedButtonTest, ControlsOverTheButtonStayVisible) {
    TsSpeedButton& button = ReadButton("            ShowCaption = false\n", false);
    TsLabel label(form_.get());
    label.SetParent(&Get<TsPanel>("Back"));
    label.SetBounds(24, 24, 60, 16);
    label.SetText(L"WWWW");
    button.SkinData().BackgroundChanged = true;
    button.RefreshButton();
    const TBitmap& picture = *button.SkinData().CacheBitmap;
    int text = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            text += picture.Pixel(x, y) == label.TextColor() ? 1 : 0;
    EXPECT_GT(text, 10);
    label.SetParent(nullptr);
}

// A glyph of four state images shows image 0 idle and hot, 1 disabled, 2 pressed and 3 Down.
TEST_F(SpeedButtonTest, TheGlyphsFourStateImages) {
    TsSpeedButton& button = ReadButton("            ShowCaption = false\n"
                                       "            DisabledKind = []\n");
    const TColor colours[] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0};
    TBitmap glyph(32, 8, pf24bit);
    for (int image = 0; image < 4; ++image)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                glyph.SetPixel(image * 8 + x, y, x == 0 && y == 7 ? TransparentColor : colours[image]);
    button.SetGlyph(std::move(glyph));
    button.SetNumGlyphs(4);
    const auto shows = [&]() {
        button.PaintButtonImage();
        std::set<int> found;
        const TBitmap& picture = *button.SkinData().CacheBitmap;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                for (int image = 0; image < 4; ++image)
                    if (picture.Pixel(x, y) == colours[image])
                        found.insert(image);
        return found;
    };
    EXPECT_EQ(shows(), std::set<int>{0});
    button.SkinData().Hovered = true;
    EXPECT_EQ(shows(), std::set<int>{0});
    button.SkinData().Hovered = false;
    button.SetEnabled(false);
    EXPECT_EQ(shows(), std::set<int>{1});
    button.SetEnabled(true);
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(shows(), std::set<int>{2});
    button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    button.SetGroupIndex(1);
    button.SetDown(true);
    EXPECT_EQ(shows(), std::set<int>{3});
}

// A glyph from an alpha image list is mixed in by its alpha (d' = ((s - d) * w + d * 256) shr 8),
// less Blend in the normal look: with Blend 50 the weight is (100 - 50) * 254 div 100 = 127 of
// red over the black button, (255 * 127) shr 8 = 126.
TEST_F(SpeedButtonTest, AnAlphaListGlyphBlends) {
    TsSpeedButton& button = ReadButton("            ShowCaption = false\n", false);
    TImageList list(form_.get());
    list.SetWidth(8);
    list.SetHeight(8);
    TBitmap strip(8, 8, pf32bit);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* pixel = strip.ScanLine(y) + x * 4;
            pixel[0] = pixel[1] = 0;
            pixel[2] = 255;
            pixel[3] = 254;
        }
    list.AddImages(strip);
    ASSERT_TRUE(list.HasAlpha());
    button.SetImages(&list);
    button.SetImageIndex(0);
    const auto count = [&](TColor colour) {
        button.PaintButtonImage();
        const TBitmap& picture = *button.SkinData().CacheBitmap;
        int found = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                found += picture.Pixel(x, y) == colour ? 1 : 0;
        return found;
    };
    // Without Blend, weight 254: (255 * 254) shr 8 = 253.
    EXPECT_EQ(count(0x0000FD), 64);
    button.SetBlend(50);
    EXPECT_EQ(count(0x00007E), 64);
    button.SetImages(nullptr);
}

// A separator shows only its parent's background; a divider its DIVIDER frame, one state
// image (3 pixels) wide, centred over that background.
TEST_F(SpeedButtonTest, SeparatorAndDivider) {
    TsSpeedButton& button = ReadButton("            ButtonStyle = tbsSeparator\n");
    button.PaintButtonImage();
    const TBitmap& picture = *button.SkinData().CacheBitmap;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{44, 12}, std::pair{88, 24}})
        EXPECT_EQ(picture.Pixel(x, y), PanelColor) << x << "," << y;

    button.SetButtonStyle(tbsDivider);
    button.PaintButtonImage();
    const int left = (89 - 3) / 2;
    EXPECT_EQ(picture.Pixel(left - 1, 0), PanelColor);
    EXPECT_EQ(picture.Pixel(left, 0), ThinLine);
    EXPECT_EQ(picture.Pixel(left + 2, 24), ThinLine);
    EXPECT_EQ(picture.Pixel(left + 1, 12), PanelColor) << "the frame's centre shows through";
    EXPECT_EQ(picture.Pixel(left + 3, 0), PanelColor);
}

// With our own skin, a button of section SPEEDBUTTON_SMALL shows its section in the three
// states as the section painter paints it over the panel behind it: idle the panel itself
// inside the border's first state image (TRANSPARENCY 100), hot the hot gradient mixed half
// with it (HOTTRANSPARENCY 50) in the border's second, pressed the third.
TEST_F(SpeedButtonTest, TheSmallLooksOfOurSkin) {
    ASSERT_NO_FATAL_FAILURE(ReadWithOurSkin(
        "    object Back : TsPanel {\n        Width = 200\n        Height = 100\n"
                    "        object sSpeedButton1 : TsSpeedButton {\n            Left = 30\n"
                    "            Top = 20\n            Width = 21\n            Height = 21\n"
                    "            SkinData.SkinSection = \"SPEEDBUTTON_SMALL\"\n        }\n"
                    "    }\n"));
    auto& back = Get<TsPanel>("Back");
    auto& button = Get<TsSpeedButton>("sSpeedButton1");
    ASSERT_TRUE(button.SkinData().Skinned());
    const TsSkinModel& skin = Manager().SkinModel();
    const int section = skin.FindSection("SPEEDBUTTON_SMALL");
    ASSERT_EQ(section, button.SkinData().SectionIndex);
    ASSERT_EQ(skin.SectionTable[std::size_t(section)].Transparency, 100);
    ASSERT_EQ(skin.SectionTable[std::size_t(section)].HotTransparency, 50);
    Render(back);
    const TBitmap& behind = *back.SkinData().CacheBitmap;

    std::vector<TBitmap> looks;
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state);
        button.SkinData().Hovered = state == 1;
        if (state == 2)
            button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_EQ(button.CurrentState(), state);
        button.PaintButtonImage();
        TBitmap expected(21, 21, pf24bit);
        PaintSection(skin, section, BitmapBackground(behind, 0, 0), expected, {30, 20},
                     {0, 0, 21, 21}, state, true);
        // The border's corners are painted again over the panel itself (UpdateCorners), so
        // that what lies outside the rounded shape shows the panel, not the section's fill:
        // they are compared apart.
        const TsMaskData& border =
            skin.MaskTable[std::size_t(skin.SectionTable[std::size_t(section)].BordersMaskIndex)];
        const TBitmap& picture = *button.SkinData().CacheBitmap;
        int differing = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) {
                const bool corner = (x < border.WL || x >= 21 - border.WR) &&
                                    (y < border.WT || y >= 21 - border.WB);
                if (!corner && picture.Pixel(x, y) != expected.Pixel(x, y))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
        looks.push_back(button.SkinData().CacheBitmap->Clone());
    }
    button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Idle, the middle shows the panel itself; the three looks differ.
    EXPECT_EQ(looks[0].Pixel(10, 10), behind.Pixel(40, 30));
    EXPECT_FALSE(Same(looks[0], looks[1]));
    EXPECT_FALSE(Same(looks[1], looks[2]));
}

// Our skin's BUTTON border has corners of 48 x 16 pixels: on an 89 x 25 button they cover it
// whole. Refreshing the corners against the parent, as every paint does, keeps the caption and
// the fill and gives only the pixels the border lets through the parent's look.
TEST_F(SpeedButtonTest, LargeCornersKeepTheCaption) {
    ASSERT_NO_FATAL_FAILURE(ReadWithOurSkin(
        "    object Group : TsGroupBox {\n        Width = 200\n        Height = 90\n"
                    "        Caption = \"Buttons\"\n"
                    "        object sSpeedButton1 : TsSpeedButton {\n            Left = 30\n"
                    "            Top = 30\n            Width = 89\n            Height = 25\n"
                    "            Caption = \"Button\"\n"
                    "            SkinData.SkinSection = \"BUTTON\"\n        }\n"
                    "    }\n"));
    const TBitmap shown = Render(Get<TsGroupBox>("Group"));
    const TsGeneralData& section =
        *Get<TsSpeedButton>("sSpeedButton1").SkinData().Section();
    int caption = 0;
    for (int y = 30; y < 55; ++y)
        for (int x = 30; x < 119; ++x)
            caption += shown.Pixel(x, y) == ColorToRGB(section.FontColor.Color) ? 1 : 0;
    EXPECT_GT(caption, 20);
}

} // namespace
} // namespace kalvo
