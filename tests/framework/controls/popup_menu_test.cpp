#include "app/framework/class_info.h"
#include "app/framework/controls/popup_menu.h"
#include "app/framework/controls/speed_button.h"
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "app/framework/standard_classes.h"
#include "tests/framework/support/framework_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kalvo {
namespace {

class TMenuTestForm : public TForm {
public:
    using TForm::TForm;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TMenuTestForm>("TMenuTestForm", &TForm::StaticClassInfo()).Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    THandlers Handlers() {
        const auto record = [this](TComponent* sender) {
            picked.push_back(sender->Name());
            opener = dynamic_cast<TMenuItem*>(sender)->Menu()->PopupComponent();
        };
        return {{{"FirstClick", record}, {"SecondClick", record}, {"ThirdClick", record}}};
    }
    std::vector<std::string> picked;
    TComponent* opener = nullptr;
};

const char* const MenuDefinition = R"(object Form1 : TMenuTestForm {
  ClientWidth = 200
  ClientHeight = 120
  object Button1 : TSpeedButton { Left = 10 Top = 10 }
  object Menu1 : TPopupMenu {
    object First : TMenuItem { Caption = "&First" OnClick = FirstClick }
    object Line : TMenuItem { Caption = "-" }
    object Second : TMenuItem { Caption = "&Second" Checked = true OnClick = SecondClick }
    object Third : TMenuItem { Caption = "&Third" Enabled = false OnClick = ThirdClick }
  }
}
)";

class PopupMenuTest : public test::FrameworkTest {
protected:
    void SetUp() override { RegisterStandardClasses(); }

    // The menu's window while one is shown, else nullptr.
    static HWND MenuWindow() {
        HWND window = FindWindowW(L"#32768", nullptr);
        return window && IsWindowVisible(window) ? window : nullptr;
    }
};

// The items written inside the menu's object are its items, in order, with their captions,
// states and handlers; an item written elsewhere is refused at its line.
TEST_F(PopupMenuTest, ItemsComeFromTheDefinition) {
    TMenuTestForm form(nullptr);
    ReadFormText(form, MenuDefinition, "menu.form", form.Handlers());
    auto* menu = RequiredComponent<TPopupMenu>(form, "Menu1");
    const std::vector<std::string> names{"First", "Line", "Second", "Third"};
    const std::vector<std::wstring> captions{L"&First", L"-", L"&Second", L"&Third"};
    ASSERT_EQ(menu->Items().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TMenuItem* item = menu->Items()[i];
        EXPECT_EQ(item->Name(), names[i]);
        EXPECT_EQ(item->Caption(), captions[i]);
        EXPECT_EQ(item->Menu(), menu);
        EXPECT_EQ(item->Checked(), names[i] == "Second");
        EXPECT_EQ(item->Enabled(), names[i] != "Third");
    }
    menu->Items()[0]->Click();
    menu->Items()[3]->Click(); // disabled: nothing
    EXPECT_EQ(form.picked, std::vector<std::string>{"First"});

    // An item freed leaves its menu; a menu freed leaves its items without one.
    delete RequiredComponent<TMenuItem>(form, "Line");
    EXPECT_EQ(menu->Items().size(), 3u);
    auto* second = RequiredComponent<TMenuItem>(form, "Second");
    delete menu;
    EXPECT_EQ(second->Menu(), nullptr);

    TForm other(nullptr);
    try {
        ReadFormText(other,
                     "object Form2 : TForm {\n"
                     "  object Stray : TMenuItem { Caption = \"Lost\" }\n"
                     "}\n",
                     "stray.form", {});
        ADD_FAILURE() << "an item outside a menu";
    } catch (const EFormDefinitionError& error) {
        EXPECT_EQ(error.Line(), 2);
        EXPECT_NE(error.Reason().find("TPopupMenu"), std::string::npos) << error.Reason();
    }
}

// Popup shows the menu and returns when it closes: here the program ends the menu from a
// timer, and nothing is picked.
TEST_F(PopupMenuTest, PopupReturnsWhenTheMenuCloses) {
    TMenuTestForm form(nullptr);
    ReadFormText(form, MenuDefinition, "menu.form", form.Handlers());
    form.Show();
    test::PumpMessages();
    auto* menu = RequiredComponent<TPopupMenu>(form, "Menu1");
    int popups = 0;
    menu->OnPopup = [&](TComponent*) {
        ++popups;
    };
    // Shared with the timer, which may fire after the test should the menu not show.
    const auto shown = std::make_shared<bool>(false);
    test::RunLater(150, [shown] {
        *shown = MenuWindow() != nullptr;
        EndMenu();
    });
    POINT at{20, 20};
    ClientToScreen(form.Handle(), &at);
    menu->Popup(at.x, at.y);
    EXPECT_TRUE(*shown) << "the menu was on the screen while Popup ran";
    EXPECT_EQ(MenuWindow(), nullptr);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(form.picked.empty());
}

// Picked with the keyboard, an item runs its OnClick after the menu has closed, and its
// handler learns which component opened the menu. A separator is passed over, and Escape
// closes the menu without a pick.
TEST_F(PopupMenuTest, KeyboardPicksAnItem) {
    struct Case {
        const char* what;
        std::vector<WPARAM> keys; // key downs before Enter; 0: no Enter but Escape
        std::vector<std::string> picked;
    };
    const Case cases[] = {
        {"down once", {VK_DOWN}, {"First"}},
        {"down twice passes the line", {VK_DOWN, VK_DOWN}, {"Second"}},
        {"escape", {VK_DOWN, 0}, {}},
    };
    for (const Case& c : cases) {
        TMenuTestForm form(nullptr);
        ReadFormText(form, MenuDefinition, "menu.form", form.Handlers());
        form.Show();
        test::PumpMessages();
        auto* menu = RequiredComponent<TPopupMenu>(form, "Menu1");
        auto* button = RequiredComponent<TSpeedButton>(form, "Button1");
        menu->SetPopupComponent(button);
        // Shared with the timers, which may fire after this case.
        const auto closed_in_time = std::make_shared<bool>(true);
        const HWND target = form.Handle();
        test::RunLater(150, [keys = c.keys, target] {
            for (const WPARAM key : keys) {
                if (key == 0) {
                    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0);
                    return;
                }
                PostMessageW(target, WM_KEYDOWN, key, 0);
            }
            PostMessageW(target, WM_CHAR, L'\r', 0);
        });
        // Should the keys not reach the menu, this ends it so that the test goes on.
        test::RunLater(3000, [closed_in_time] {
            if (MenuWindow()) {
                *closed_in_time = false;
                EndMenu();
            }
        });
        POINT at{20, 40};
        ClientToScreen(form.Handle(), &at);
        menu->Popup(at.x, at.y);
        EXPECT_TRUE(*closed_in_time) << c.what << ": the keys closed the menu";
        EXPECT_EQ(form.picked, c.picked) << c.what;
        if (!c.picked.empty()) {
            EXPECT_EQ(form.opener, button) << c.what;
        }
        test::PumpMessages(); // what the menu left in the queue
    }
}

// The component that opened the menu is forgotten when it is destroyed; a handler that frees
// the menu as it pops up ends Popup without harm.
TEST_F(PopupMenuTest, PopupComponentAndMenuMayGoAway) {
    TPopupMenu menu(nullptr);
    auto* opener = new TComponent(nullptr);
    menu.SetPopupComponent(opener);
    EXPECT_EQ(menu.PopupComponent(), opener);
    delete opener;
    EXPECT_EQ(menu.PopupComponent(), nullptr);

    auto* doomed = new TPopupMenu(nullptr);
    TMenuItem item(nullptr);
    item.SetCaption(L"Never shown");
    doomed->Add(&item);
    doomed->OnPopup = [doomed](TComponent*) {
        delete doomed;
    };
    test::RunLater(500, [] { EndMenu(); }); // should a menu show after all
    doomed->Popup(100, 100);
    EXPECT_EQ(item.Menu(), nullptr);
    test::PumpMessages();
}

} // namespace
} // namespace kalvo
