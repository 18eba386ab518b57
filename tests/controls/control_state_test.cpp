// The control skin state kept sound: nothing copied from an empty picture, children keeping
// their skin when a container loses its section, locks and waits that end with their reason,
// the start-up announcement, managers forgotten when they go, reloads of the same skin,
// commands with addresses only from the program's own thread, one rule for where a parent's
// picture lands, and the owners without a control of the framework or without a window.
#include "app/framework/controls/button.h"
#include "app/framework/controls/panel.h"
#include "app/framework/platform/text_convert.h"
#include "controls/s_group_box.h"
#include "controls/s_label.h"
#include "controls/s_panel.h"
#include "controls/s_speed_button.h"
#include "imaging/bmp_codec.h"
#include "imaging/dib_section_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "tests/controls/skin_window_fixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kalvo {
namespace {

using namespace test;
using ControlStateTest = SkinWindowTest;

// A memory DC over a 24-bit DIB section of the given size, filled with one colour.
class TTestCanvas {
public:
    TTestCanvas(int width, int height, TColor fill)
        : bitmap_(CreateDIBBitmap(width, height, pf24bit)) {
        bitmap_.Fill(fill);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, DIBHandle(bitmap_));
    }
    ~TTestCanvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC DC() const { return dc_; }
    TColor Pixel(int x, int y) {
        GdiFlush();
        return bitmap_.Pixel(x, y);
    }

private:
    TBitmap bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

constexpr TColor Sentinel = 0x123456;

// A panel, a group box of no size and a cached panel told to keep its picture before it ever
// painted one: each has nothing to copy, and copies nothing (it used to recurse until the
// stack ran out).
TEST_F(ControlStateTest, AnEmptyPictureCopiesNothing) {
    Read("    object Empty : TsPanel {\n        Width = 0\n        Height = 0\n    }\n"
         "    object EmptyBox : TsGroupBox {\n        Width = 0\n        Height = 0\n"
         "        SkinData.SkinSection = \"THINBOX\"\n    }\n"
         "    object Kept : TsPanel {\n        Left = 100\n        Width = 60\n"
         "        Height = 40\n        SkinData.SkinSection = \"GRADPANEL\"\n    }\n",
         false);
    auto& kept = Get<TsPanel>("Kept");
    SendAlphaCommand(kept, acSetAlwaysRepaint, 0, 1);
    SendAlphaCommand(Get<TsGroupBox>("EmptyBox"), acSetAlwaysRepaint, 0, 1);
    form_->Show();
    test::PumpMessages(5);
    for (const char* name : {"Empty", "EmptyBox", "Kept"}) {
        SCOPED_TRACE(name);
        TTestCanvas canvas(8, 8, Sentinel);
        Get<TWinControl>(name).Perform(WM_PAINT, WPARAM(canvas.DC()), 0);
        Get<TWinControl>(name).Perform(WM_PRINTCLIENT, WPARAM(canvas.DC()), PRF_CLIENT);
        EXPECT_EQ(canvas.Pixel(3, 3), Sentinel);
    }
    // Nothing to copy is no reason to stop painting once a picture exists.
    SendAlphaCommand(kept, acSetAlwaysRepaint, 0, 0);
    EXPECT_EQ(Render(kept).Pixel(30, 0), GradientTop);
}

// A container that loses its own section (assigned one the skin lacks at run time, or a
// default section missing from the skin when it is loaded) goes back to its standard look, but
// its children keep theirs: they neither drop their sections nor stay locked.
TEST_F(ControlStateTest, ChildrenKeepTheirSkinWhenTheContainerLosesItsSection) {
    Read("    object Outer : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        object Inner : TsPanel {\n            Left = 10\n            Top = 10\n"
         "            Width = 80\n            Height = 60\n"
         "            SkinData.SkinSection = \"GRADPANEL\"\n        }\n    }\n"
         // The test skin has no GROUPBOX: this box's default section is missing from the start.
         "    object Box : TsGroupBox {\n        Top = 210\n        Width = 300\n"
         "        Height = 100\n"
         "        object InBox : TsPanel {\n            Left = 10\n            Top = 20\n"
         "            Width = 80\n            Height = 60\n"
         "            SkinData.SkinSection = \"GRADPANEL\"\n        }\n    }\n");
    EXPECT_FALSE(Get<TsGroupBox>("Box").SkinData().Skinned());
    Get<TsPanel>("Outer").SkinData().SetSkinSection(L"NOT IN THE SKIN");
    EXPECT_FALSE(Get<TsPanel>("Outer").SkinData().Skinned());
    const int gradient = Manager().SkinModel().FindSection("GRADPANEL");
    for (const char* name : {"Inner", "InBox"}) {
        SCOPED_TRACE(name);
        auto& child = Get<TsPanel>(name);
        EXPECT_EQ(child.SkinData().SectionIndex, gradient);
        EXPECT_FALSE(child.SkinData().PaintLocked);
        EXPECT_EQ(Render(child).Pixel(40, 0), GradientTop);
    }
}

// A paint that found its parent's picture not ready waits, and the wait ends with its reason:
// once the parent may paint, the child's next paint paints (a lock taken by a paint used to
// keep itself for good, the child blank until the next skin).
TEST_F(ControlStateTest, AWaitForTheParentEndsWithItsReason) {
    Read("    object Parent : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        object Child : TsPanel {\n            Left = 10\n            Top = 10\n"
         "            Width = 80\n            Height = 60\n"
         "            SkinData.SkinSection = \"GRADPANEL\"\n        }\n    }\n");
    auto& parent = Get<TsPanel>("Parent");
    auto& child = Get<TsPanel>("Child");
    SendAlphaCommand(parent, acSetPaintLock, 0, 1);
    child.SkinData().BackgroundChanged = true;
    EXPECT_EQ(Render(child).Pixel(40, 0), TColor(0)) << "painted while the parent was locked";
    SendAlphaCommand(parent, acSetPaintLock, 0, 0);
    EXPECT_FALSE(child.SkinData().Updating());
    EXPECT_EQ(Render(child).Pixel(40, 0), GradientTop);
}

// The skin-change mark is set only while forms are held back for the change, and every lock
// ends with the change, even when a control's handling of it throws.
TEST_F(ControlStateTest, FormLocksEndWithTheChange) {
    Read("    object Panel1 : TsPanel {\n        Width = 100\n        Height = 100\n    }\n");
    auto& panel = Get<TsPanel>("Panel1");
    bool animating_seen = false;
    bool throw_on_repaint = false;
    panel.HookWindowProc([&](TMessage& message, const TWndMethod& next) {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acRepaintSkin) {
            animating_seen = animating_seen || SkinChangeAnimating;
            if (throw_on_repaint)
                throw std::runtime_error("a control failed");
        }
        next(message);
    });
    // No form can be locked (the window has no skin provider): no mark.
    Manager().RepaintAll();
    EXPECT_FALSE(animating_seen);
    EXPECT_FALSE(SkinChangeAnimating);

    // A form with a provider (query 4) is locked, and let go whatever happens.
    form_->HookWindowProc([](TMessage& message, const TWndMethod& next) {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acGetProvider) {
            message.Result = 1;
            return;
        }
        next(message);
    });
    AddSkinnedForm(form_.get(), nullptr);
    throw_on_repaint = true;
    EXPECT_THROW(Manager().RepaintAll(), std::runtime_error);
    EXPECT_TRUE(animating_seen);
    EXPECT_FALSE(SkinChangeAnimating);
    EXPECT_TRUE(IsWindowVisible(form_->Handle())) << "the form was left with its drawing off";
    throw_on_repaint = false;
    Manager().SetHueOffset(10);
    EXPECT_FALSE(SkinChangeAnimating);
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    RemoveSkinnedForm(form_.get());
}

// A panel of the test's own that counts the new skins its manager announces to it.
class TCountingPanel : public TsPanel {
public:
    using TsPanel::TsPanel;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TCountingPanel>("TCountingPanel", &TsPanel::StaticClassInfo())
                .Creatable()
                .Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    int Announcements = 0;

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acNewSkin &&
            message.LParam == LPARAM(SkinData().GetSkinManager()))
            ++Announcements;
        TsPanel::WndProc(message);
    }
};

// The manager of a window being read announces its skin once the whole window is read: every
// control of it hears command 1 once, nested ones too, also inside a skinned control that is
// no container (as an edit's own button is).
TEST_F(ControlStateTest, TheStartUpAnnouncementReachesEveryControl) {
    RegisterComponentClass(TCountingPanel::StaticClassInfo());
    Read("    object Outer : TCountingPanel {\n        Width = 300\n        Height = 200\n"
         "        object Inner : TCountingPanel {\n            Width = 100\n"
         "            Height = 100\n        }\n    }\n"
         "    object Edit1 : TsEdit {\n        Top = 210\n"
         "        object InEdit : TCountingPanel {\n            Width = 10\n"
         "            Height = 10\n        }\n    }\n",
         false);
    for (const char* name : {"Outer", "Inner", "InEdit"})
        EXPECT_EQ(Get<TCountingPanel>(name).Announcements, 1) << name;
    // A new skin later reaches them the same way.
    Manager().SetSkinName(L"Test");
    for (const char* name : {"Outer", "Inner", "InEdit"})
        EXPECT_EQ(Get<TCountingPanel>(name).Announcements, 2) << name;
    EXPECT_TRUE(Manager().SkinActive());
}

// A control forgets the manager it names when that manager is destroyed, whether or not the
// manager had a skin, and goes back to the default manager.
TEST_F(ControlStateTest, ADestroyedManagerIsForgotten) {
    Read("    object Panel1 : TsPanel {\n        Width = 100\n        Height = 100\n    }\n");
    auto& panel = Get<TsPanel>("Panel1");
    auto* second = new TsSkinManager(form_.get());
    second->SetActive(false);
    panel.SkinData().SetSkinManager(second);
    EXPECT_EQ(panel.SkinData().SkinManager(), second);
    EXPECT_EQ(panel.SkinData().SectionIndex, -1);
    delete second;
    EXPECT_EQ(panel.SkinData().SkinManager(), nullptr);
    EXPECT_EQ(panel.SkinData().SectionIndex, Manager().SkinModel().FindSection("PANEL"));
    EXPECT_FALSE(panel.SkinData().PaintLocked);
}

// The manager a definition names for a control, read back by its name.
TEST_F(ControlStateTest, TheSkinManagerIsPublished) {
    Read("    object sSkinManager2 : TsSkinManager {\n        Active = false\n    }\n"
         "    object Panel1 : TsPanel {\n        SkinData.SkinManager = sSkinManager2\n    }\n");
    auto& second = Get<TsSkinManager>("sSkinManager2");
    EXPECT_EQ(Get<TsPanel>("Panel1").SkinData().SkinManager(), &second);
    const TPropertyInfo* property =
        TsPanel::StaticClassInfo().FindProperty("SkinData.SkinManager");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->Get(Get<TsPanel>("Panel1")), "sSkinManager2");
}

// A hue change loads the skin in use again from where it came. When that is gone, another
// skin takes its place, and that is announced as a new skin: every control finds its section
// in it afresh.
TEST_F(ControlStateTest, AReloadThatCannotLoadTheSameSkinIsAChangeOfSkin) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / L"kalvo control state test";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / L"Folder");
    const auto write = [](const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), std::streamsize(bytes.size()));
    };
    // The folder's skin has one more section before PANEL, so that indexes differ.
    write(directory / L"Folder" / L"Options.dat",
          "[ONLYHERE]\nCOLOR=255\n" + SkinOptions());
    const std::vector<std::uint8_t> master = SkinMasterBitmap();
    write(directory / L"Folder" / L"Master.bmp", std::string(master.begin(), master.end()));

    RegisterComponentClass(TCountingPanel::StaticClassInfo());
    Read("    object Panel1 : TCountingPanel {\n        Width = 100\n        Height = 100\n"
         "    }\n    object Panel2 : TsPanel {\n        Top = 100\n"
         "        SkinData.SkinSection = \"ONLYHERE\"\n    }\n");
    Manager().SetSkinDirectory(directory.wstring());
    Manager().SetSkinName(L"Folder");
    ASSERT_EQ(Manager().SkinName(), L"Folder");
    auto& panel = Get<TCountingPanel>("Panel1");
    const int heard = panel.Announcements;
    EXPECT_GE(Get<TsPanel>("Panel2").SkinData().SectionIndex, 0);

    // The same skin again.
    Manager().SetHueOffset(20);
    EXPECT_EQ(Manager().SkinName(), L"Folder");
    EXPECT_EQ(panel.Announcements, heard) << "a reload of the same skin is no new skin";

    std::filesystem::remove_all(directory);
    Manager().SetHueOffset(40);
    EXPECT_EQ(Manager().SkinName(), L"Test");
    EXPECT_EQ(panel.Announcements, heard + 1);
    EXPECT_EQ(panel.SkinData().SectionIndex, Manager().SkinModel().FindSection("PANEL"));
    EXPECT_EQ(Get<TsPanel>("Panel2").SkinData().SectionIndex, -1);
}

// A skin command whose lParam is an address is honoured only when the program sends it itself:
// posted, sent from another thread, or sent by other code of the thread, it is dropped; the
// program's own query is answered.
TEST_F(ControlStateTest, CommandsWithAddressesOnlyFromTheOwnThread) {
    Read("    object Panel1 : TsPanel {\n        Width = 100\n        Height = 100\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n");
    HWND window = Get<TsPanel>("Panel1").Handle();
    const auto command = [](TacAlphaCommand code) { return WPARAM(AlphaCommandParam(code)); };
    const LPARAM bogus = 0x10;
    for (TacAlphaCommand code : {acGetBackground, acSectionChanged, acControlLoaded}) {
        SCOPED_TRACE(code);
        PostMessageW(window, SM_ALPHACMD, command(code), bogus);
        test::PumpMessages(3);
        LRESULT answer = -1;
        std::thread sender([&] { answer = SendMessageW(window, SM_ALPHACMD, command(code), bogus); });
        while (answer == -1)
            test::PumpMessages(1);
        sender.join();
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(SendMessageW(window, SM_ALPHACMD, command(code), bogus), 0);
    }
    TBackgroundQuery query;
    QueryBackground(query, window, false);
    EXPECT_EQ(query.Kind, bqBitmap);
}

// A skinned parent that answers the colour for its children with black answers a colour; the
// query does not take that for "no answer" and use the parent's own Color.
TEST_F(ControlStateTest, BlackIsAColourForChildren) {
    Read("    object Parent : TPanel {\n        Color = 255\n"
         "        object Child : TPanel {\n        }\n    }\n");
    auto& parent = Get<TPanel>("Parent");
    parent.HookWindowProc([](TMessage& message, const TWndMethod& next) {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acIsSkinned) {
            message.Result = 1;
            return;
        }
        if (message.Msg == SM_ALPHACMD &&
            AlphaCommandOf(message.WParam) == acGetColorForChildren) {
            message.Result = 0;
            return;
        }
        next(message);
    });
    TBackgroundQuery query;
    QueryBackground(query, parent, false);
    EXPECT_EQ(query.Kind, bqColor);
    EXPECT_EQ(query.Color, TColor(0));
}

// Asked to paint a parent's picture into its DC at a rectangle that does not start at 0, 0,
// both answers put the parent's point (OffsetX, OffsetY) at the rectangle's top-left: a cached
// picture and a parent that paints itself.
TEST_F(ControlStateTest, AParentsPictureLandsAtTheRectangleOffTheOrigin) {
    Read("    object Cached : TsPanel {\n        Width = 100\n        Height = 100\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n"
         "    object Painter : TPanel {\n        Left = 120\n        Width = 100\n"
         "        Height = 100\n    }\n");
    // The painter shows its own coordinates: red = x, green = y.
    auto& painter = Get<TPanel>("Painter");
    painter.HookWindowProc([](TMessage& message, const TWndMethod& next) {
        if (message.Msg == WM_PAINT && message.WParam) {
            HDC dc = HDC(message.WParam);
            RECT clip;
            GetClipBox(dc, &clip);
            for (int y = clip.top; y < clip.bottom; ++y)
                for (int x = clip.left; x < clip.right; ++x)
                    SetPixelV(dc, x, y, RGB(x, y, 0));
            return;
        }
        if (message.Msg == WM_ERASEBKGND) {
            message.Result = 1;
            return;
        }
        next(message);
    });
    auto& cached = Get<TsPanel>("Cached");
    Render(cached);
    const TBitmap& picture = *cached.SkinData().CacheBitmap;
    const RECT rect{5, 7, 25, 27};
    const auto ask = [&](TControl& parent, TTestCanvas& canvas) {
        TBackgroundQuery query;
        query.Rect = rect;
        query.OffsetX = 20;
        query.OffsetY = 30;
        query.DC = canvas.DC();
        QueryBackground(query, parent, true);
    };
    TTestCanvas from_cache(40, 40, Sentinel);
    ask(cached, from_cache);
    TTestCanvas from_painter(40, 40, Sentinel);
    ask(painter, from_painter);
    const POINT probes[] = {{5, 7}, {24, 26}, {5, 26}};
    for (const POINT& at : probes) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        const int x = at.x - rect.left + 20;
        const int y = at.y - rect.top + 30;
        EXPECT_EQ(from_cache.Pixel(at.x, at.y), picture.Pixel(x, y));
        EXPECT_EQ(from_painter.Pixel(at.x, at.y), TColor(RGB(x, y, 0)));
    }
    // Nothing outside the rectangle.
    EXPECT_EQ(from_cache.Pixel(4, 7), Sentinel);
    EXPECT_EQ(from_painter.Pixel(25, 27), Sentinel);
}

// Keyboard cues reach the standard children of a skinned container: a button inside a
// skinned panel hears that the keyboard is used, so that it shows its focus rectangle and its
// underlines. (Windows' own handling passes the change on to the children; Wine 8 neither
// passes it on nor keeps a child's state, so the test watches the message arrive.)
TEST_F(ControlStateTest, KeyboardCuesReachStandardChildren) {
    Read("    object Panel1 : TsPanel {\n        Width = 200\n        Height = 100\n"
         "        object Button1 : TButton {\n            Caption = \"OK\"\n        }\n"
         "    }\n");
    WPARAM heard = 0;
    Get<TButton>("Button1").HookWindowProc([&heard](TMessage& message, const TWndMethod& next) {
        if (message.Msg == WM_UPDATEUISTATE)
            heard = message.WParam;
        next(message);
    });
    const WPARAM change = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);
    SendMessageW(Get<TsPanel>("Panel1").Handle(), WM_UPDATEUISTATE, change, 0);
    EXPECT_EQ(heard, change);
}

// The mouse entering a skinned windowed control leaves the speed buttons inside it (an edit's
// own button), except the one that sent the notice.
TEST_F(ControlStateTest, EnteringAControlLeavesTheSpeedButtonsInside) {
    Read("    object Panel1 : TsPanel {\n        Width = 200\n        Height = 100\n"
         "        object Inside1 : TsSpeedButton {\n        }\n"
         "        object Inside2 : TsSpeedButton {\n            Left = 30\n        }\n"
         "    }\n");
    auto& first = Get<TsSpeedButton>("Inside1");
    auto& second = Get<TsSpeedButton>("Inside2");
    first.Perform(CM_MOUSEENTER, 0, LPARAM(&first));
    second.Perform(CM_MOUSEENTER, 0, LPARAM(&second));
    ASSERT_TRUE(first.MouseInControl() && second.MouseInControl());
    Get<TsPanel>("Panel1").Perform(CM_MOUSEENTER, 0, LPARAM(&second));
    EXPECT_FALSE(first.MouseInControl());
    EXPECT_FALSE(first.SkinData().Hovered);
    EXPECT_TRUE(second.MouseInControl()) << "the sender is left alone";
}

// An opaque skinned label shows its own colour behind its text.
TEST_F(ControlStateTest, AnOpaqueLabelShowsItsColour) {
    Read("    object Back : TsPanel {\n        Width = 200\n        Height = 100\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n"
         "        object Label1 : TsLabel {\n            Left = 10\n            Top = 10\n"
         "            AutoSize = false\n            Width = 150\n            Height = 40\n"
         "            Caption = \"x\"\n            Transparent = false\n"
         "            Color = 3368601\n        }\n    }\n");
    EXPECT_EQ(Render(Get<TsPanel>("Back")).Pixel(150, 45), TColor(3368601));
}

// A skin state whose owner is a window without a control of the framework: a transparent
// section asks the parent window for the background, from where the window lies in it; its
// picture takes the window's size, and a repaint request invalidates the window.
TEST_F(ControlStateTest, AWindowWithoutAControlAsOwner) {
    Read("    object Back : TsPanel {\n        Width = 200\n        Height = 150\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n");
    auto& back = Get<TsPanel>("Back");
    Render(back);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 30, 40, 50, 20,
                                  back.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    {
        TsCommonData data(window, 0);
        data.SetSkinSection(L"CHECKBOX");
        ASSERT_TRUE(data.Skinned());
        TBackgroundQuery query;
        TMessage message{SM_ALPHACMD, WPARAM(AlphaCommandParam(acGetBackground)), LPARAM(&query), 0};
        EXPECT_TRUE(data.HandleSkinCommand(message));
        EXPECT_EQ(query.Kind, bqBitmap);
        EXPECT_EQ(query.Bitmap, back.SkinData().CacheBitmap.get());
        EXPECT_EQ(query.OffsetX, 30);
        EXPECT_EQ(query.OffsetY, 40);

        data.PrepareCache();
        EXPECT_EQ(data.CacheBitmap->Width(), 50);
        EXPECT_EQ(data.CacheBitmap->Height(), 20);
        ValidateRect(window, nullptr);
        data.RequestRepaint();
        RECT update;
        EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    }
    DestroyWindow(window);
}

// A skinned control without a window hears of its moves and resizes, and asks its parent to
// repaint it.
class TsGraphicTestControl : public TsSkinned<TGraphicControl> {
public:
    explicit TsGraphicTestControl(TComponent* owner) : TsSkinned(owner, 0) {}
};

TEST_F(ControlStateTest, AControlWithoutAWindowFollowsItsMovesAndResizes) {
    Read("    object Back : TsPanel {\n        Width = 200\n        Height = 150\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n");
    auto& back = Get<TsPanel>("Back");
    TsGraphicTestControl control(form_.get());
    control.SetParent(&back);
    control.SetBounds(10, 10, 40, 20);
    control.SkinData().SetSkinSection(L"WHITE80");
    ASSERT_TRUE(control.SkinData().Skinned());
    control.SkinData().BackgroundChanged = false;
    control.SetBounds(10, 50, 40, 20);
    EXPECT_TRUE(control.SkinData().BackgroundChanged) << "a move over a gradient";
    control.SkinData().BackgroundChanged = false;
    control.SetBounds(10, 50, 60, 20);
    EXPECT_TRUE(control.SkinData().BackgroundChanged) << "a resize";

    test::PumpMessages(3);
    ValidateRect(back.Handle(), nullptr);
    control.SkinData().RequestRepaint();
    RECT update;
    ASSERT_TRUE(GetUpdateRect(back.Handle(), &update, FALSE));
    EXPECT_LE(update.left, 10);
    EXPECT_GE(update.right, 70);
    control.SetParent(nullptr);
}

} // namespace
} // namespace kalvo
