/*
 * Tests that the skinned component classes are registered, build with the right class, and read a
 * form definition faithfully. Before each test, SetUp registers the classes so FindComponentClass
 * can resolve the "Ts" names. DefinedObjects lists objects and their properties, and
 * DefinitionText turns that list into form text. ReadFormText builds a TForm from the text, and
 * Published reads each property back through its class-info getter, so the written text and the
 * text read back can be compared directly. Further tests cover defaults, the upper-casing of skin
 * section names, internal skin collections, and errors that carry their line number.
 */
#include "app/framework/class_info.h"
#include "app/framework/controls/button.h"
#include "app/framework/controls/check_box.h"
#include "app/framework/controls/combo_box.h"
#include "app/framework/controls/edit.h"
#include "app/framework/controls/group_box.h"
#include "app/framework/controls/label.h"
#include "app/framework/controls/memo.h"
#include "app/framework/controls/panel.h"
#include "app/framework/controls/progress_bar.h"
#include "app/framework/controls/radio_button.h"
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "controls/s_button.h"
#include "controls/s_check_box.h"
#include "controls/s_combo_box.h"
#include "controls/s_directory_edit.h"
#include "controls/s_edit.h"
#include "controls/s_group_box.h"
#include "controls/s_label.h"
#include "controls/s_memo.h"
#include "controls/s_panel.h"
#include "controls/s_progress_bar.h"
#include "controls/s_radio_button.h"
#include "skin/skin_manager_win32.h"
#include "controls/s_skin_provider.h"
#include "controls/skinned_classes.h"
#include "tests/framework/support/framework_fixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kalvo {
namespace {

class SkinnedClassesTest : public test::FrameworkTest {
protected:
    // Registration runs before each test; the lookups in every test depend on it, including the
    // check that standard names such as TButton still resolve afterwards.
    void SetUp() override { RegisterSkinnedClasses(); }
};

// The value a property gives back, written as a definition writes it.
std::string Published(const TComponent& component, const std::string& property) {
    // The path may be dotted, as in "MenuSupport.IcoLineSkin". A missing property, or one without
    // a getter, yields a marker text that cannot equal any expected value, so the EXPECT_EQ that
    // follows fails and shows the property's name.
    const TPropertyInfo* info = component.ClassInfo().FindProperty(property);
    if (!info || !info->Get)
        return "<" + property + " not readable>";
    return info->Get(component);
}

// Each class is known by its name, derives from its standard class and is made as itself.
TEST_F(SkinnedClassesTest, EveryClassIsRegisteredOverItsBase) {
    // TsDirectoryEdit is checked against TsEdit rather than TEdit. The manager and the provider
    // are checked only against TComponent.
    const std::pair<const char*, const TClassInfo*> classes[] = {
        {"TsPanel", &TPanel::StaticClassInfo()},
        {"TsButton", &TButton::StaticClassInfo()},
        {"TsLabel", &TLabel::StaticClassInfo()},
        {"TsComboBox", &TComboBox::StaticClassInfo()},
        {"TsMemo", &TMemo::StaticClassInfo()},
        {"TsEdit", &TEdit::StaticClassInfo()},
        {"TsRadioButton", &TRadioButton::StaticClassInfo()},
        {"TsCheckBox", &TCheckBox::StaticClassInfo()},
        {"TsGroupBox", &TGroupBox::StaticClassInfo()},
        {"TsProgressBar", &TProgressBar::StaticClassInfo()},
        {"TsDirectoryEdit", &TsEdit::StaticClassInfo()},
        {"TsSkinManager", &TComponent::StaticClassInfo()},
        {"TsSkinProvider", &TComponent::StaticClassInfo()},
    };
    TForm form(nullptr);
    for (const auto& [name, base] : classes) {
        const TClassInfo* info = FindComponentClass(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->InheritsFrom(*base)) << name;
        ASSERT_TRUE(info->Create) << name;
        // The component has no owner, so the unique_ptr owns it and destroys it at the end of each
        // iteration.
        const std::unique_ptr<TComponent> made(info->Create(nullptr));
        EXPECT_STREQ(made->ClassName(), name);
        // Comparing addresses shows that Create builds exactly the registered class rather than
        // one of its bases that shares the name.
        EXPECT_EQ(&made->ClassInfo(), info) << name;
    }
    // The standard classes come with them.
    EXPECT_NE(FindComponentClass("TButton"), nullptr);
    EXPECT_NE(FindComponentClass("TTimer"), nullptr);
}

// One object of the definition: its class, its component name, and its properties in the order
// they are written.
struct TDefinedObject {
    const char* class_name;
    const char* name;
    // String values keep their quotes, e.g. R"("ICOLINE2")", because Published returns values in
    // that written form and the two are compared as text.
    std::vector<std::pair<std::string, std::string>> properties; // path, value as written
};

std::vector<TDefinedObject> DefinedObjects() {
    // The manager must stay at objects[0], because the loop below appends the ThirdParty entries
    // to that element. Each entry gets its own value, e.g. path "ThirdParty.ThirdEdits" with value
    // "\"TMyThirdEdits\"", so a property wired to the wrong field would read back another list's
    // name.
    std::vector<TDefinedObject> objects = {
        {"TsSkinManager",
         "sSkinManager1",
         {{"Active", "false"},
          {"AllowGlowing", "false"},
          {"HueOffset", "-30"},
          {"Saturation", "12"},
          {"SkinDirectory", R"("d:\\Skins\\Setup")"},
          {"SkinName", "\"Topaz (internal)\""},
          {"SkinnedPopups", "false"},
          {"MenuSupport.IcoLineSkin", R"("ICOLINE2")"}}},
        {"TsSkinProvider",
         "sSkinProvider1",
         {{"CaptionAlignment", "taCenter"},
          {"DrawNonClientArea", "false"},
          {"ShowAppIcon", "false"},
          {"UseGlobalColor", "false"},
          {"TitleSkin", R"("FORMTITLE2")"},
          {"MenuLineSkin", R"("MENULINE2")"},
          {"ScreenSnap", "true"},
          {"SnapBuffer", "4"},
          {"MakeSkinMenu", "true"},
          {"SkinData.SkinSection", R"("DIALOG")"}}},
        {"TsPanel",
         "sPanel1",
         {{"Left", "7"},
          {"Caption", R"("panel")"},
          {"BevelOuter", "bvLowered"},
          {"SkinData.SkinSection", R"("PANEL_LOW")"}}},
        {"TsButton",
         "sButton1",
         {{"Caption", R"("Next >")"},
          {"Default", "true"},
          {"ModalResult", "1"},
          {"SkinData.SkinSection", R"("SPEEDBUTTON")"}}},
        {"TsLabel",
         "sLabel1",
         {{"Caption", R"("Install to:")"}, {"AutoSize", "false"}, {"Alignment", "taRightJustify"}}},
        {"TsComboBox",
         "sComboBox1",
         {{"Style", "csDropDownList"}, {"Items", R"(strings { "English" "Deutsch" })"}}},
        {"TsMemo",
         "sMemo1",
         {{"Lines", R"(strings { "licence" "text" })"},
          {"ScrollBars", "ssVertical"},
          {"ReadOnly", "true"}}},
        {"TsEdit", "sEdit1", {{"Text", R"("Kalvo.Net")"}, {"MaxLength", "40"}}},
        {"TsRadioButton", "sRadioButton1", {{"Caption", R"("Repair")"}, {"Checked", "true"}}},
        {"TsCheckBox", "sCheckBox1", {{"Caption", R"("Desktop icon")"}, {"Checked", "true"}}},
        {"TsGroupBox",
         "sGroupBox1",
         {{"Caption", R"("Mode")"}, {"Top", "33"}, {"SkinData.SkinSection", R"("CHECKBOX")"}}},
        {"TsProgressBar",
         "sProgressBar1",
         {{"Max", "50"}, {"Position", "20"}, {"SkinData.SkinSection", R"("GAUGE")"}}},
        {"TsDirectoryEdit",
         "sDirectoryEdit1",
         {{"Root", R"("rfMyComputer")"},
          {"InitialDir", R"("C:\\Kalvo")"},
          {"DirectInput", "false"},
          {"MaxLength", "100"},
          {"Text", R"("C:\\Program Files\\Kalvo.Net")"}}},
        {"TsDirectoryEdit", "sDirectoryEdit2", {{"ReadOnly", "true"}, {"Root", R"("C:\\")"}}},
    };
    // Every list of the manager's ThirdParty, each with a value of its own.
    for (const char* entry :
         {"ThirdEdits", "ThirdButtons", "ThirdBitBtns", "ThirdCheckBoxes", "ThirdComboBoxes",
          "ThirdGrids", "ThirdGroupBoxes", "ThirdListViews", "ThirdPanels", "ThirdTreeViews",
          "ThirdWWEdits", "ThirdGridEh", "ThirdVirtualTrees", "ThirdPageControl", "ThirdTabControl",
          "ThirdToolBar", "ThirdStatusBar"})
        objects[0].properties.emplace_back(std::string("ThirdParty.") + entry,
                                           std::string("\"TMy") + entry + "\"");
    return objects;
}

// For sEdit1 this emits "    object sEdit1 : TsEdit {" followed by "        Text = \"Kalvo.Net\"",
// then "        MaxLength = 40" and "    }". Each object nests directly inside Form1.
std::string DefinitionText(const std::vector<TDefinedObject>& objects) {
    std::string text = "object Form1 : TForm {\n";
    for (const TDefinedObject& object : objects) {
        text += std::string("    object ") + object.name + " : " + object.class_name + " {\n";
        for (const auto& [path, value] : object.properties)
            text += "        " + path + " = " + value + "\n";
        // The event bindings follow the properties, so the Text assignment is read before OnChange
        // is bound; that is why the change counter is still 0 after reading.
        if (std::string(object.name) == "sDirectoryEdit1")
            text += "        OnChange = FolderChanged\n        OnButtonClick = FolderButton\n";
        text += "    }\n";
    }
    return text + "}\n";
}

// A definition naming every class, each property away from its default, reads back what it
// says; the events bind to the form's handlers.
TEST_F(SkinnedClassesTest, DefinitionValuesReadBack) {
    const std::vector<TDefinedObject> objects = DefinedObjects();
    int folder_changes = 0;
    int button_clicks = 0;
    THandlers handlers;
    // The handlers capture the counters by reference, and ReadFormText binds OnChange and
    // OnButtonClick to these entries by the names written in the definition.
    handlers.Notify["FolderChanged"] = [&](TComponent*) {
        ++folder_changes;
    };
    handlers.Notify["FolderButton"] = [&](TComponent*) {
        ++button_clicks;
    };
    TForm form(nullptr);
    ReadFormText(form, DefinitionText(objects), "skinned.form", handlers);

    for (const TDefinedObject& object : objects) {
        const TComponent* component = form.FindComponent(object.name);
        // ASSERT stops the test here, so the class and property checks never dereference a null
        // component.
        ASSERT_NE(component, nullptr) << object.name;
        EXPECT_STREQ(component->ClassName(), object.class_name);
        for (const auto& [path, value] : object.properties)
            EXPECT_EQ(Published(*component, path), value) << object.name << "." << path;
    }

    // The typed accessors hold the same values (no two properties share a field).
    const auto& manager = dynamic_cast<TsSkinManager&>(*form.FindComponent("sSkinManager1"));
    EXPECT_EQ(manager.HueOffset(), -30);
    EXPECT_EQ(manager.Saturation(), 12);
    EXPECT_EQ(manager.MenuSupport.IcoLineSkin, L"ICOLINE2");
    // Each pair holds a pointer to a ThirdPartyList member and the wide string expected in it, in
    // the same order the definition wrote them; the loop below reads each one through .*.
    const std::pair<std::wstring ThirdPartyList::*, const wchar_t*> lists[] = {
        {&ThirdPartyList::ThirdEdits, L"TMyThirdEdits"},
        {&ThirdPartyList::ThirdButtons, L"TMyThirdButtons"},
        {&ThirdPartyList::ThirdBitBtns, L"TMyThirdBitBtns"},
        {&ThirdPartyList::ThirdCheckBoxes, L"TMyThirdCheckBoxes"},
        {&ThirdPartyList::ThirdComboBoxes, L"TMyThirdComboBoxes"},
        {&ThirdPartyList::ThirdGrids, L"TMyThirdGrids"},
        {&ThirdPartyList::ThirdGroupBoxes, L"TMyThirdGroupBoxes"},
        {&ThirdPartyList::ThirdListViews, L"TMyThirdListViews"},
        {&ThirdPartyList::ThirdPanels, L"TMyThirdPanels"},
        {&ThirdPartyList::ThirdTreeViews, L"TMyThirdTreeViews"},
        {&ThirdPartyList::ThirdWWEdits, L"TMyThirdWWEdits"},
        {&ThirdPartyList::ThirdGridEh, L"TMyThirdGridEh"},
        {&ThirdPartyList::ThirdVirtualTrees, L"TMyThirdVirtualTrees"},
        {&ThirdPartyList::ThirdPageControl, L"TMyThirdPageControl"},
        {&ThirdPartyList::ThirdTabControl, L"TMyThirdTabControl"},
        {&ThirdPartyList::ThirdToolBar, L"TMyThirdToolBar"},
        {&ThirdPartyList::ThirdStatusBar, L"TMyThirdStatusBar"},
    };
    for (const auto& [member, value] : lists)
        EXPECT_EQ(manager.ThirdParty.*member, value);
    const auto& provider = dynamic_cast<TsSkinProvider&>(*form.FindComponent("sSkinProvider1"));
    EXPECT_EQ(provider.CaptionAlignment(), taCenter);
    EXPECT_EQ(provider.SnapBuffer(), 4);

    auto& folder = dynamic_cast<TsDirectoryEdit&>(*form.FindComponent("sDirectoryEdit1"));
    EXPECT_EQ(folder.Root(), L"rfMyComputer");
    EXPECT_EQ(folder.InitialDir(), L"C:\\Kalvo");
    // DirectInput was written as false, and the unqualified ReadOnly still reports the property's
    // own false.
    EXPECT_FALSE(folder.DirectInput());
    EXPECT_FALSE(folder.ReadOnly());
    // The qualified call skips TsDirectoryEdit's ReadOnly and reads the base edit's state, which
    // DirectInput = false forced to true.
    EXPECT_TRUE(folder.TEdit::ReadOnly()) << "no direct input: the edit window is read-only";
    // The object is nested directly in Form1, so the form becomes its parent.
    EXPECT_EQ(folder.Parent(), &form);
    // sDirectoryEdit2 sets only ReadOnly, so DirectInput keeps its default of true.
    const auto& locked = dynamic_cast<TsDirectoryEdit&>(*form.FindComponent("sDirectoryEdit2"));
    EXPECT_TRUE(locked.ReadOnly());
    EXPECT_TRUE(locked.DirectInput());

    // The bound handlers run (the text came before OnChange in the definition).
    EXPECT_EQ(folder_changes, 0);
    // A change made after reading fires the bound OnChange once, taking the counter from 0 to 1.
    folder.SetText(L"D:\\Kalvo");
    EXPECT_EQ(folder_changes, 1);
    // Replacing the browser with one that returns nullopt means ButtonClick shows no dialog, yet
    // OnButtonClick is still counted.
    folder.BrowseForFolder = [](const TFolderBrowseRequest&) {
        return std::nullopt;
    };
    folder.ButtonClick();
    EXPECT_EQ(button_clicks, 1);
}

// What a new component or control holds before a definition says anything.
TEST_F(SkinnedClassesTest, Defaults) {
    // One expected default: the class, the property path, and the text Published should return for
    // a freshly made object.
    struct Case {
        const char* class_name;
        const char* property;
        const char* value;
    };
    const Case cases[] = {
        {"TsSkinManager", "Active", "true"},
        {"TsSkinManager", "AllowGlowing", "true"},
        {"TsSkinManager", "HueOffset", "0"},
        {"TsSkinManager", "Saturation", "0"},
        {"TsSkinManager", "IsDefault", "true"},
        {"TsSkinManager", "SkinDirectory", R"("c:\\Skins")"},
        {"TsSkinManager", "SkinName", R"("")"},
        {"TsSkinManager", "SkinInfo", R"("N/A")"},
        {"TsSkinManager", "SkinnedPopups", "true"},
        {"TsSkinManager", "MenuSupport.IcoLineSkin", R"("ICOLINE")"},
        {"TsSkinManager", "ThirdParty.ThirdButtons", R"("TButton")"},
        {"TsSkinManager", "ThirdParty.ThirdEdits", R"(" ")"},
        {"TsSkinManager", "ThirdParty.ThirdGridEh", R"(" ")"},
        {"TsSkinManager", "ThirdParty.ThirdStatusBar", R"(" ")"},
        {"TsSkinProvider", "CaptionAlignment", "taLeftJustify"},
        {"TsSkinProvider", "DrawNonClientArea", "true"},
        {"TsSkinProvider", "ShowAppIcon", "true"},
        {"TsSkinProvider", "UseGlobalColor", "true"},
        {"TsSkinProvider", "TitleSkin", R"("")"},
        {"TsSkinProvider", "MenuLineSkin", R"("")"},
        {"TsSkinProvider", "ScreenSnap", "false"},
        {"TsSkinProvider", "SnapBuffer", "10"},
        {"TsSkinProvider", "MakeSkinMenu", "false"},
        {"TsDirectoryEdit", "Root", R"("rfDesktop")"},
        {"TsDirectoryEdit", "InitialDir", R"("")"},
        {"TsDirectoryEdit", "DirectInput", "true"},
        {"TsDirectoryEdit", "ReadOnly", "false"},
        {"TsDirectoryEdit", "MaxLength", "255"},
        {"TsEdit", "MaxLength", "0"},
        {"TsPanel", "SkinData.SkinSection", R"("")"},
        {"TsDirectoryEdit", "SkinData.SkinSection", R"("")"},
        {"TsSkinProvider", "SkinData.SkinSection", R"("")"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh component with no owner, so no case sees values left by an
        // earlier one.
        const std::unique_ptr<TComponent> made(FindComponentClass(c.class_name)->Create(nullptr));
        EXPECT_EQ(Published(*made, c.property), c.value) << c.class_name << "." << c.property;
    }
    // Every ThirdParty list but ThirdButtons starts as a single blank.
    TsSkinManager manager(nullptr);
    int blanks = 0;
    // Properties are walked through the class info rather than named one by one, so every
    // ThirdParty entry is counted; each comparison adds 1 or 0.
    for (const TPropertyInfo& property : manager.ClassInfo().Properties)
        if (property.Name.starts_with("ThirdParty."))
            blanks += property.Get(manager) == R"(" ")";
    // 17 lists minus ThirdButtons, whose default is "TButton", gives 16.
    EXPECT_EQ(blanks, 16);
}

// Section names are kept upper-cased, as the skin's lookups compare them; an empty name is
// "UNKNOWN". Every skinned control class of the setup window names one.
TEST_F(SkinnedClassesTest, SkinSectionsAreUpperCased) {
    // Underscores and digits pass through unchanged, e.g. "Scroll_Btn1" becomes "SCROLL_BTN1"; an
    // empty name is stored as "UNKNOWN".
    const std::pair<const char*, const char*> cases[] = {
        {"panel", "PANEL"}, {"Scroll_Btn1", "SCROLL_BTN1"}, {"", "UNKNOWN"}};
    for (const char* class_name :
         {"TsPanel", "TsGroupBox", "TsButton", "TsCheckBox", "TsRadioButton", "TsEdit", "TsMemo",
          "TsComboBox", "TsDirectoryEdit", "TsProgressBar", "TsSkinProvider"})
        for (const auto& [written, stored] : cases) {
            // A new form for each pair, so every definition can reuse the component name Thing1.
            TForm form(nullptr);
            // For TsPanel and "panel" the text is "object Form1 : TForm {", then "    object
            // Thing1 : TsPanel {", then "        SkinData.SkinSection = \"panel\"", then the two
            // closing braces.
            ReadFormText(form,
                         std::string("object Form1 : TForm {\n    object Thing1 : ") + class_name +
                             " {\n        SkinData.SkinSection = \"" + written + "\"\n    }\n}\n",
                         "sections.form", {});
            EXPECT_EQ(Published(*form.FindComponent("Thing1"), "SkinData.SkinSection"),
                      std::string("\"") + stored + "\"")
                << class_name << " " << written;
        }
}

// Internal skins come from a collection: names and package bytes as written.
TEST_F(SkinnedClassesTest, InternalSkinsReadTheirPackages) {
    // The first item has hex data, written as digit pairs that become bytes in order; the second
    // has a Version and no Data. SkinName comes after the collection.
    const std::string text =
        "object Form1 : TForm {\n"
        "    object sSkinManager1 : TsSkinManager {\n"
        "        InternalSkins = items {\n"
        "            item { Name = \"Topaz (internal)\" Data = hex { 41537A66 00 } }\n"
        "            item { Name = \"Plain\" Version = \"6.14\" }\n"
        "        }\n"
        "        SkinName = \"Topaz (internal)\"\n"
        "    }\n"
        "}\n";
    TForm form(nullptr);
    ReadFormText(form, text, "skins.form", {});
    const auto& manager = dynamic_cast<TsSkinManager&>(*form.FindComponent("sSkinManager1"));
    // The items keep the order in which they were written.
    ASSERT_EQ(manager.InternalSkins.Count(), 2);
    EXPECT_EQ(manager.InternalSkins.Names(),
              (std::vector<std::string>{"Topaz (internal)", "Plain"}));
    EXPECT_EQ(manager.InternalSkins.Item(0).Data.Bytes(),
              (std::vector<std::uint8_t>{0x41, 0x53, 0x7A, 0x66, 0x00}));
    // An item written without Data reports that it is not packed.
    EXPECT_FALSE(manager.InternalSkins.Item(1).IsPacked());
    EXPECT_EQ(manager.SkinName(), L"Topaz (internal)");
}

// Mistakes in a definition are reported at their line.
TEST_F(SkinnedClassesTest, MistakesNameTheirLine) {
    // Each mistake is a single property line, whether it has an unknown enumerator, a wrong value
    // type, an unknown nested path, or a collection where one is not expected.
    const std::pair<const char*, const char*> mistakes[] = {
        {"TsSkinProvider", "CaptionAlignment = taMiddle"},
        {"TsSkinProvider", "SnapBuffer = \"ten\""},
        {"TsSkinProvider", "TitleSkin = FORMTITLE"},
        {"TsSkinManager", "ThirdParty.ThirdNothing = \"TEdit\""},
        {"TsSkinManager", "MenuSupport = \"ICOLINE\""},
        {"TsSkinManager", "InternalSkins = items { item { Data = \"text\" } }"},
        {"TsSkinManager", "InternalSkins = \"Topaz\""},
        {"TsDirectoryEdit", "DirectInput = 0"},
    };
    for (const auto& [class_name, mistake] : mistakes) {
        TForm form(nullptr);
        const std::string text = std::string("object Form1 : TForm {\n    object Thing1 : ") +
                                 class_name + " {\n        " + mistake + "\n    }\n}\n";
        try {
            ReadFormText(form, text, "mistake.form", {});
            // Reached only if reading accepted the mistake. An exception of any type other than
            // EFormDefinitionError is not caught here.
            ADD_FAILURE() << "accepted: " << mistake;
        } catch (const EFormDefinitionError& error) {
            EXPECT_EQ(error.Line(), 3) << mistake;
        }
    }
}

} // namespace
} // namespace kalvo
