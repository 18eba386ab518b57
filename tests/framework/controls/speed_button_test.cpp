#include "app/framework/class_info.h"
#include "app/framework/component_property.h"
#include "app/framework/controls/image_list.h"
#include "app/framework/controls/popup_menu.h"
#include "app/framework/controls/speed_button.h"
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "app/framework/standard_classes.h"
#include "imaging/bmp_codec.h"
#include "imaging/png_writer.h"
#include "imaging/window_capture_win32.h"
#include "tests/framework/support/framework_fixture.h"
#include "tests/framework/support/pixel_bounds.h"
#include "tests/framework/support/hex_text.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kalvo {
namespace {

constexpr TColor White = RGBColor(255, 255, 255);
constexpr TColor Blue = RGBColor(0, 0, 255);
constexpr TColor Lime = RGBColor(0, 255, 0);
constexpr TColor Red = RGBColor(255, 0, 0);

bool Near(TColor a, TColor b, int tolerance) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
           std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// A glyph of 12 x 12 pixels: a 6 x 6 blue square at (3, 3) on lime, its transparent colour.
TBitmap SquareGlyph() {
    TBitmap glyph(12, 12, pf24bit);
    glyph.Fill(Lime);
    for (int y = 3; y < 9; ++y)
        for (int x = 3; x < 9; ++x)
            glyph.SetPixel(x, y, Blue);
    return glyph;
}

POINT Centre(const TControl& control) {
    return {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2};
}

void MouseTo(TForm& form, UINT msg, POINT at) {
    SendMessageW(form.Handle(), msg, msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                 MAKELPARAM(at.x, at.y));
}

void ClickAt(TForm& form, POINT at) {
    MouseTo(form, WM_LBUTTONDOWN, at);
    MouseTo(form, WM_LBUTTONUP, at);
}

// A speed button as a subclass sees it: it can set the state it is shown in, and it keeps a
// drop-down menu and an image list that others own. While the left button opens its menu,
// it is shown down.
class TDropButton : public TSpeedButton {
public:
    using TSpeedButton::SetButtonState;
    using TSpeedButton::TSpeedButton;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TDropButton>("TDropButton", &TSpeedButton::StaticClassInfo())
                .Creatable()
                .Property(ComponentProperty<TDropButton, TPopupMenu>(
                    "DropdownMenu", &TDropButton::DropdownMenu, &TDropButton::SetDropdownMenu))
                .Property(ComponentProperty<TDropButton, TImageList>("Images", &TDropButton::Images,
                                                                     &TDropButton::SetImages))
                .Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TPopupMenu* DropdownMenu() const { return menu_; }
    void SetDropdownMenu(TPopupMenu* menu) { Refer(menu_, menu); }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images) { Refer(images_, images); }

protected:
    void WndProc(TMessage& message) override {
        TSpeedButton::WndProc(message);
        if (message.Msg == WM_LBUTTONDOWN && menu_ && Enabled()) {
            SetButtonState(bsDown);
            POINT below{Left(), Top() + Height() + 1};
            ClientToScreen(Parent()->Handle(), &below);
            menu_->SetPopupComponent(this);
            menu_->Popup(below.x, below.y);
            SetButtonState(bsUp);
        }
    }
    void Notification(TComponent* component, TOperation operation) override {
        TSpeedButton::Notification(component, operation);
        if (operation != opRemove)
            return;
        if (component == menu_)
            menu_ = nullptr;
        if (component == images_)
            images_ = nullptr;
    }

private:
    template <class T> void Refer(T*& field, T* value) {
        if (field)
            field->RemoveFreeNotification(this);
        field = value;
        if (value)
            value->FreeNotification(this);
    }

    TPopupMenu* menu_ = nullptr;
    TImageList* images_ = nullptr;
};

class SpeedButtonTest : public test::FrameworkTest {
protected:
    void SetUp() override {
        RegisterStandardClasses();
        RegisterComponentClass(TDropButton::StaticClassInfo());
    }
    // Expires with the test, for timers that might fire after it.
    std::shared_ptr<char> alive_token_ = std::make_shared<char>();
};

// Three buttons of group 1, one without a group and one of group 2 that is down. A click
// puts a group-1 button down and raises the others of its group; with AllowAllUp a click on
// the down one raises it too. Each one that goes down tells the other controls of the parent.
TEST_F(SpeedButtonTest, GroupKeepsOneButtonDown) {
    struct Step {
        int click; // 0 to 2: the group's buttons; 3: the one without a group
        const char* down_after;
    };
    struct Case {
        const char* what;
        bool allow_all_up;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one always down",
         false,
         {{0, "100"}, {1, "010"}, {1, "010"}, {2, "001"}, {3, "001"}, {0, "100"}}},
        {"all may be up",
         true,
         {{0, "100"}, {0, "000"}, {2, "001"}, {1, "010"}, {1, "000"}, {3, "000"}}},
    };
    struct Pressed {
        int receiver;
        WPARAM group;
        LPARAM button;
    };
    for (const Case& c : cases) {
        std::array<int, 5> clicks{};
        std::vector<Pressed> heard;
        TForm form(nullptr);
        form.BorderStyle = bsSingle;
        form.SetClientSize(240, 60);
        std::array<TSpeedButton*, 5> buttons{};
        for (int i = 0; i < 5; ++i) {
            auto* button = new TSpeedButton(&form);
            button->SetBounds(10 + 45 * i, 10, 40, 24);
            button->SetParent(&form);
            button->OnClick = [&clicks, i](TComponent*) {
                ++clicks[std::size_t(i)];
            };
            button->HookWindowProc([&heard, i](TMessage& message, const TWndMethod& next) {
                if (message.Msg == CM_BUTTONPRESSED)
                    heard.push_back({i, message.WParam, message.LParam});
                next(message);
            });
            buttons[std::size_t(i)] = button;
        }
        for (int i = 0; i < 3; ++i) {
            buttons[std::size_t(i)]->SetGroupIndex(1);
            buttons[std::size_t(i)]->SetAllowAllUp(c.allow_all_up);
        }
        buttons[4]->SetGroupIndex(2);
        buttons[4]->SetDown(true);
        form.Show();
        test::PumpMessages();

        std::string before = "000";
        std::array<int, 5> expected_clicks{};
        for (const Step& step : c.steps) {
            heard.clear();
            ClickAt(form, Centre(*buttons[std::size_t(step.click)]));
            ++expected_clicks[std::size_t(step.click)];
            std::string down;
            for (int i = 0; i < 3; ++i)
                down += buttons[std::size_t(i)]->Down() ? '1' : '0';
            EXPECT_EQ(down, step.down_after) << c.what << ", click on " << step.click;
            EXPECT_FALSE(buttons[3]->Down()) << c.what << ": no group, never down by a click";
            EXPECT_TRUE(buttons[4]->Down()) << c.what << ": another group";
            EXPECT_EQ(clicks, expected_clicks) << c.what << ": every click is a click";

            // The one that went down told the four others, with its group and itself.
            int went_down = -1;
            for (int i = 0; i < 3; ++i)
                if (step.down_after[i] == '1' && before[std::size_t(i)] == '0')
                    went_down = i;
            if (went_down < 0) {
                EXPECT_TRUE(heard.empty()) << c.what << ", click on " << step.click;
            } else {
                ASSERT_EQ(heard.size(), 4u) << c.what << ", click on " << step.click;
                for (const Pressed& p : heard) {
                    EXPECT_NE(p.receiver, went_down);
                    EXPECT_EQ(p.group, 1u);
                    EXPECT_EQ(p.button, LPARAM(buttons[std::size_t(went_down)]));
                }
            }
            before = step.down_after;
        }
    }
}

// The program sets Down as it likes: a group member going down raises the others, a down
// one goes up even without AllowAllUp, and one without a group stays as set. A down button
// that joins a group raises that group's down one.
TEST_F(SpeedButtonTest, ProgramSetsDown) {
    TForm form(nullptr);
    TSpeedButton a(&form), b(&form), loner(&form);
    for (TSpeedButton* button : {&a, &b, &loner})
        button->SetParent(&form);
    a.SetGroupIndex(3);
    b.SetGroupIndex(3);
    a.SetDown(true);
    b.SetDown(true);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    b.SetDown(false);
    EXPECT_FALSE(b.Down());
    loner.SetDown(true);
    EXPECT_TRUE(loner.Down());
    EXPECT_EQ(loner.State(), bsExclusive);
    a.SetDown(true);
    loner.SetGroupIndex(3);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(loner.Down());
}

// State(): bsUp at rest, bsDown while the mouse holds it over the button, bsExclusive while
// Down (the mouse does not change that), bsDisabled when disabled, whatever else holds; what
// a subclass sets until the mouse or Down changes it. Taking the capture away ends a press.
TEST_F(SpeedButtonTest, StateFollowsMouseDownAndEnabled) {
    TForm form(nullptr);
    form.BorderStyle = bsSingle;
    form.SetClientSize(200, 100);
    TDropButton button(&form);
    button.SetBounds(20, 20, 60, 24);
    button.SetParent(&form);
    int clicks = 0;
    button.OnClick = [&](TComponent*) {
        ++clicks;
    };
    form.Show();
    test::PumpMessages();
    const POINT on{40, 30};
    const POINT off{150, 80};
    struct Step {
        const char* what;
        std::function<void()> act;
        TButtonState state;
        bool pressed;
    };
    const Step steps[] = {
        {"at rest", [] {}, bsUp, false},
        {"left button down", [&] { MouseTo(form, WM_LBUTTONDOWN, on); }, bsDown, true},
        {"moved off", [&] { MouseTo(form, WM_MOUSEMOVE, off); }, bsUp, false},
        {"back on", [&] { MouseTo(form, WM_MOUSEMOVE, on); }, bsDown, true},
        {"capture taken", [&] { ReleaseCapture(); }, bsUp, false},
        {"released after", [&] { MouseTo(form, WM_LBUTTONUP, on); }, bsUp, false},
        {"subclass shows it down", [&] { button.SetButtonState(bsDown); }, bsDown, false},
        {"subclass shows it up", [&] { button.SetButtonState(bsUp); }, bsUp, false},
        {"down in a group",
         [&] {
             button.SetGroupIndex(1);
             button.SetDown(true);
         },
         bsExclusive, false},
        {"pressed while down", [&] { MouseTo(form, WM_LBUTTONDOWN, on); }, bsExclusive, true},
        {"released while down", [&] { MouseTo(form, WM_LBUTTONUP, on); }, bsExclusive, false},
        {"disabled while down", [&] { button.SetEnabled(false); }, bsDisabled, false},
        {"disabled and pressed", [&] { MouseTo(form, WM_LBUTTONDOWN, on); }, bsDisabled, false},
        {"enabled again", [&] { button.SetEnabled(true); }, bsExclusive, false},
        {"up again", [&] { button.SetDown(false); }, bsUp, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button.State(), step.state) << step.what;
        EXPECT_EQ(button.Pressed(), step.pressed) << step.what;
    }
    EXPECT_EQ(clicks, 1) << "one press and release on it: the one while it was down";
    MouseTo(form, WM_LBUTTONUP, on);
    EXPECT_EQ(clicks, 1) << "the disabled press is no click";
}

// Pressed by the mouse the frame is sunken (shadow at the top-left); held down in a group,
// the face inside the frame is a checker of the face and highlight colours.
TEST_F(SpeedButtonTest, DownLooksHeldDown) {
    TForm form(nullptr);
    form.BorderStyle = bsSingle;
    form.SetClientSize(200, 100);
    TSpeedButton button(&form);
    button.SetBounds(20, 20, 60, 30);
    button.SetParent(&form);
    form.Show();
    test::PumpMessages();
    const TColor face = ColorToRGB(clBtnFace);
    const TColor light = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor edge_light = ColorToRGB(SystemColor(sc3DLight));
    ASSERT_NE(face, light) << "the checker needs two colours";

    TBitmap pixels = CaptureClient(form.Handle());
    EXPECT_EQ(pixels.Pixel(20, 20), edge_light) << "raised at rest";
    EXPECT_EQ(pixels.Pixel(50, 35), face);

    button.SetGroupIndex(1);
    button.SetDown(true);
    test::PumpMessages();
    pixels = CaptureClient(form.Handle());
    EXPECT_EQ(pixels.Pixel(20, 20), shadow) << "sunken";
    // Inside the two-pixel frame every pixel is face or highlight, neighbours alternating.
    int alternating = 0;
    for (int y = 23; y < 47; ++y)
        for (int x = 23; x < 77; ++x) {
            const TColor p = pixels.Pixel(x, y);
            ASSERT_TRUE(p == face || p == light) << x << ", " << y;
            alternating += p != pixels.Pixel(x + 1, y) && p != pixels.Pixel(x, y + 1);
        }
    EXPECT_EQ(alternating, 24 * 54);
}

// Where a glyph without caption goes in a button of w x h: inside the two-pixel frame,
// `margin` pixels from the side the layout names or centred (margin -1), one pixel down and
// right when the button is down.
POINT ExpectedGlyph(TButtonLayout layout, int margin, bool down, int w, int h, int gw, int gh) {
    const int inner_width = w - 4;
    const int inner_height = h - 4;
    POINT at{2 + (inner_width - gw) / 2, 2 + (inner_height - gh) / 2};
    if (margin >= 0) {
        switch (layout) {
        case blGlyphLeft:
            at.x = 2 + margin;
            break;
        case blGlyphRight:
            at.x = 2 + inner_width - margin - gw;
            break;
        case blGlyphTop:
            at.y = 2 + margin;
            break;
        case blGlyphBottom:
            at.y = 2 + inner_height - margin - gh;
            break;
        }
    }
    if (down) {
        ++at.x;
        ++at.y;
    }
    return at;
}

// Layout, Margin and Down come from a form definition and place the glyph.
TEST_F(SpeedButtonTest, LayoutMarginAndDownFromADefinition) {
    struct Case {
        const char* layout_name;
        TButtonLayout layout;
        int margin;
        bool down;
    };
    const Case cases[] = {
        {"blGlyphLeft", blGlyphLeft, 5, false},  {"blGlyphRight", blGlyphRight, 5, false},
        {"blGlyphTop", blGlyphTop, 5, false},    {"blGlyphBottom", blGlyphBottom, 5, false},
        {"blGlyphLeft", blGlyphLeft, -1, false}, {"blGlyphBottom", blGlyphBottom, 0, true},
        {"blGlyphRight", blGlyphRight, 9, true}, {"blGlyphTop", blGlyphTop, -1, true},
    };
    const std::string glyph = test::HexValue(WriteBMP(SquareGlyph()));
    std::string text = "object Form1 : TForm {\n"
                       "  BorderStyle = bsSingle\n"
                       "  ClientWidth = 380\n"
                       "  ClientHeight = 160\n"
                       "  Color = clWhite\n";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        text += "  object Button" + std::to_string(i) + " : TSpeedButton {\n";
        text += "    Left = " + std::to_string(10 + 90 * (i % 4)) + "\n";
        text += "    Top = " + std::to_string(10 + 50 * (i / 4)) + "\n";
        text += "    Width = 80\n    Height = 40\n";
        text += "    Layout = " + std::string(c.layout_name) + "\n";
        if (c.margin != -1)
            text += "    Margin = " + std::to_string(c.margin) + "\n";
        text += "    GroupIndex = " + std::to_string(i + 1) + "\n";
        if (c.down)
            text += "    Down = true\n";
        text += "    Glyph = " + glyph + "\n  }\n";
    }
    text += "  object Captioned : TSpeedButton {\n"
            "    Left = 10\n    Top = 110\n    Width = 80\n    Height = 48\n"
            "    Layout = blGlyphTop\n    Caption = \"Go\"\n"
            "    Glyph = " +
            glyph + "\n  }\n}\n";
    TForm form(nullptr);
    ReadFormText(form, text, "layout.form", {});
    form.Show();
    test::PumpMessages();
    const TBitmap pixels = CaptureClient(form.Handle());
    const auto& info = TSpeedButton::StaticClassInfo();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const auto* button = RequiredComponent<TSpeedButton>(form, "Button" + std::to_string(i));
        EXPECT_EQ(button->Layout(), c.layout) << i;
        EXPECT_EQ(button->Margin(), c.margin) << i;
        EXPECT_EQ(button->Down(), c.down) << i;
        EXPECT_EQ(info.FindProperty("Layout")->Get(*button), c.layout_name) << i;
        EXPECT_EQ(info.FindProperty("Down")->Get(*button), c.down ? "true" : "false") << i;
        const POINT at = ExpectedGlyph(c.layout, c.margin, c.down, 80, 40, 12, 12);
        const RECT square =
            test::BoundsOf(pixels, button->BoundsRect(), [](TColor p) { return p == Blue; });
        EXPECT_EQ(square.left, button->Left() + at.x + 3) << c.layout_name << " " << c.margin;
        EXPECT_EQ(square.top, button->Top() + at.y + 3) << c.layout_name << " " << c.margin;
        EXPECT_EQ(square.right - square.left, 6) << i;
        EXPECT_EQ(square.bottom - square.top, 6) << i;
    }
    // The caption goes below a top glyph, both centred across.
    const auto* captioned = RequiredComponent<TSpeedButton>(form, "Captioned");
    const RECT inside{captioned->Left() + 3, captioned->Top() + 3, captioned->Left() + 77,
                      captioned->Top() + 45};
    const RECT square = test::BoundsOf(pixels, inside, [](TColor p) { return p == Blue; });
    const RECT caption = test::BoundsOf(pixels, inside, [](TColor p) {
        return RedOf(p) < 90 && GreenOf(p) < 90 && BlueOf(p) < 90;
    });
    ASSERT_LT(caption.left, caption.right);
    EXPECT_GE(caption.top, square.bottom + 3) << "below the glyph and the square's margin";
    EXPECT_NEAR((caption.left + caption.right) / 2.0, captioned->Left() + 40, 2);
    EXPECT_NEAR((square.left + square.right) / 2.0, captioned->Left() + 40, 1);
}

// A PNG glyph with alpha stays 32 bits with its alpha, and is mixed with what lies under it;
// its transparent bottom-left pixel does not make its colour transparent.
TEST_F(SpeedButtonTest, PngGlyphKeepsItsAlpha) {
    TBitmap source(8, 8, pf32bit);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (y == 7)
                source.SetPixel(x, y, Red, 0);
            else if (x < 4)
                source.SetPixel(x, y, Red, 255);
            else
                source.SetPixel(x, y, Blue, 128);
        }
    const std::string text = "object Form1 : TForm {\n"
                             "  BorderStyle = bsSingle\n"
                             "  ClientWidth = 100\n  ClientHeight = 80\n"
                             "  Color = clWhite\n"
                             "  object Button1 : TSpeedButton {\n"
                             "    Left = 10\n    Top = 10\n    Width = 40\n    Height = 40\n"
                             "    Flat = true\n"
                             "    Glyph = " +
                             test::HexValue(EncodePNG(source)) + "\n  }\n}\n";
    TForm form(nullptr);
    ReadFormText(form, text, "png_glyph.form", {});
    const auto* button = RequiredComponent<TSpeedButton>(form, "Button1");
    const TBitmap& glyph = button->Glyph();
    ASSERT_EQ(glyph.PixelFormat(), pf32bit);
    ASSERT_EQ(glyph.Width(), 8);
    ASSERT_EQ(glyph.Height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(glyph.Pixel(x, y), source.Pixel(x, y)) << x << ", " << y;
            EXPECT_EQ(glyph.Alpha(x, y), source.Alpha(x, y)) << x << ", " << y;
        }
    EXPECT_TRUE(button->Transparent());

    form.Show();
    test::PumpMessages();
    const TBitmap pixels = CaptureClient(form.Handle());
    // Centred in the frame's inside: (2 + (36 - 8) / 2) from the button's corner.
    const int gx = 10 + 2 + (36 - 8) / 2;
    const int gy = gx;
    const auto mixed = [](int colour, int alpha) {
        return (colour * alpha + 255 * (255 - alpha)) / 255; // over white
    };
    const TColor half_blue = RGBColor(std::uint8_t(mixed(0, 128)), std::uint8_t(mixed(0, 128)),
                                      std::uint8_t(mixed(255, 128)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const TColor expected = y == 7 ? White : x < 4 ? Red : half_blue;
            EXPECT_TRUE(Near(pixels.Pixel(gx + x, gy + y), expected, 2))
                << x << ", " << y << ": " << std::hex << pixels.Pixel(gx + x, gy + y);
        }
    EXPECT_EQ(pixels.Pixel(12, 12), White) << "flat and transparent: the form shows";
}

// A button keeps a menu and an image list that the form owns, named in its definition before
// they appear; when either is destroyed the button forgets it. A button destroyed first asks
// for nothing more.
TEST_F(SpeedButtonTest, ButtonForgetsDestroyedMenuAndImageList) {
    const std::string text = "object Form1 : TForm {\n"
                             "  object Drop1 : TDropButton {\n"
                             "    DropdownMenu = Menu1\n"
                             "    Images = Images1\n"
                             "  }\n"
                             "  object Drop2 : TDropButton { Images = Images1 }\n"
                             "  object Menu1 : TPopupMenu {\n"
                             "    object Item1 : TMenuItem { Caption = \"One\" }\n"
                             "  }\n"
                             "  object Images1 : TImageList { }\n"
                             "}\n";
    TForm form(nullptr);
    ReadFormText(form, text, "drop.form", {});
    auto* drop = RequiredComponent<TDropButton>(form, "Drop1");
    auto* drop2 = RequiredComponent<TDropButton>(form, "Drop2");
    auto* menu = RequiredComponent<TPopupMenu>(form, "Menu1");
    auto* images = RequiredComponent<TImageList>(form, "Images1");
    EXPECT_EQ(drop->DropdownMenu(), menu);
    EXPECT_EQ(drop->Images(), images);
    EXPECT_EQ(drop2->Images(), images);
    const auto& info = TDropButton::StaticClassInfo();
    EXPECT_EQ(info.FindProperty("DropdownMenu")->Get(*drop), "Menu1");

    delete drop2;
    delete menu;
    EXPECT_EQ(drop->DropdownMenu(), nullptr);
    EXPECT_EQ(info.FindProperty("DropdownMenu")->Get(*drop), "nil");
    EXPECT_EQ(drop->Images(), images) << "the menu's end is not the list's";
    delete images;
    EXPECT_EQ(drop->Images(), nullptr);

    // A reference to a component of another class, or to none, is refused at its line.
    const std::string wrong = "object Form2 : TForm {\n"
                              "  object Drop1 : TDropButton {\n"
                              "    DropdownMenu = Images1\n"
                              "  }\n"
                              "  object Images1 : TImageList { }\n"
                              "}\n";
    TForm other(nullptr);
    try {
        ReadFormText(other, wrong, "wrong.form", {});
        ADD_FAILURE() << "a list is no menu";
    } catch (const EFormDefinitionError& error) {
        EXPECT_EQ(error.Line(), 3);
        EXPECT_NE(error.Reason().find("not a TPopupMenu"), std::string::npos) << error.Reason();
    }
    TForm third(nullptr);
    EXPECT_THROW(ReadFormText(third,
                              "object Form3 : TForm {\n"
                              "  object Drop1 : TDropButton { Images = Nowhere }\n"
                              "}\n",
                              "missing.form", {}),
                 EFormDefinitionError);
}

// While the left button opens the menu, the subclass shows the button down; the menu's
// taking the mouse does not undo that. The menu knows who opened it.
TEST_F(SpeedButtonTest, SubclassKeepsTheButtonDownWhileItsMenuIsOpen) {
    TForm form(nullptr);
    form.BorderStyle = bsSingle;
    form.SetClientSize(200, 100);
    TDropButton button(&form);
    button.SetBounds(20, 20, 60, 24);
    button.SetParent(&form);
    TPopupMenu menu(&form);
    TMenuItem item(&form);
    item.SetCaption(L"One");
    menu.Add(&item);
    button.SetDropdownMenu(&menu);
    form.Show();
    test::PumpMessages();
    struct Seen {
        int times = 0;
        TButtonState state = bsUp;
        TComponent* opener = nullptr;
    };
    // Shared with the timer, which may fire after the test should the menu not show.
    const auto seen = std::make_shared<Seen>();
    const std::weak_ptr<char> alive = alive_token_;
    test::RunLater(150, [seen, alive, &button, &menu] {
        if (!alive.expired()) {
            seen->state = button.State();
            seen->opener = menu.PopupComponent();
        }
        ++seen->times;
        EndMenu();
    });
    MouseTo(form, WM_LBUTTONDOWN, {40, 30});
    ASSERT_EQ(seen->times, 1) << "the menu was open until the timer closed it";
    EXPECT_EQ(seen->state, bsDown);
    EXPECT_EQ(seen->opener, &button);
    EXPECT_EQ(button.State(), bsUp);
    MouseTo(form, WM_LBUTTONUP, {40, 30});
    EXPECT_EQ(button.State(), bsUp);
}

} // namespace
} // namespace kalvo
