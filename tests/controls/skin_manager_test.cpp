// The skin manager read from form definitions: finding and loading its skin, the failure
// rules, the hue and saturation reloads, Active, CommonSections and the default manager.
#include "app/framework/controls/panel.h"
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "app/framework/platform/text_convert.h"
#include "controls/s_panel.h"
#include "controls/s_skin_provider.h"
#include "controls/skinned_classes.h"
#include "imaging/bmp_codec.h"
#include "imaging/hue_saturation.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_manager_win32.h"
#include "skin/skin_package.h"
#include "skin/skin_thread_hook_win32.h"
#include "tests/controls/internal_skin_text.h"
#include "tests/framework/support/framework_fixture.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kalvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Colours of the test skins: none of them grey, so that both adjustments change them.
constexpr TColor MasterColor = 0x2060C0;
constexpr TColor BlueButton = 0xC05020;
constexpr TColor GreenButton = 0x30A040;

Bytes TextBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string SkinOptions(TColor button) {
    return "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nVERSION=6.14\n[BUTTON]\nCOLOR=" +
           std::to_string(button) +
           "\nBORDERSMASK=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n";
}

Bytes MasterBitmap() {
    TBitmap master(64, 64, pf24bit);
    master.Fill(MasterColor);
    return WriteBMP(master);
}

Bytes SkinPackage(TColor button) {
    return WritePackage(
        {{"Options.dat", TextBytes(SkinOptions(button))}, {"Master.bmp", MasterBitmap()}});
}

// A package whose signature is right but whose one entry is no zlib stream.
Bytes DamagedPackage() {
    Bytes bytes = TextBytes("ASzf");
    const auto put = [&](std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(std::uint8_t(value >> shift));
    };
    put(1);
    put(11);
    for (char c : std::string("Options.dat"))
        bytes.push_back(std::uint8_t(c));
    put(100);
    for (int i = 0; i < 16; ++i)
        bytes.push_back(0xAB);
    return bytes;
}

struct TInternal {
    std::string name;
    Bytes data;
};

// A form holding one manager with these internal skins and further property lines. The skin
// directory is one that does not exist, so that only internal skins are found.
std::string ManagerForm(const std::vector<TInternal>& skins, const std::string& properties) {
    std::string text = "object Form1 : TForm {\n    object sSkinManager1 : TsSkinManager {\n";
    if (!skins.empty()) {
        text += "        InternalSkins = items {\n";
        for (const TInternal& skin : skins)
            text += "            " + test::InternalSkinItem(skin.name, skin.data) + "\n";
        text += "        }\n";
    }
    text += "        SkinDirectory = \"c:\\\\Kalvo test without skins\"\n";
    return text + properties + "    }\n}\n";
}

std::vector<TInternal> BlueAndGreen() {
    return {{"Blue", SkinPackage(BlueButton)}, {"Green", SkinPackage(GreenButton)}};
}

TColor ButtonColor(const TsSkinManager& manager) {
    const TsSkinModel& model = manager.SkinModel();
    const int button = model.FindSection("BUTTON");
    return button < 0 ? clNone : model.SectionTable[std::size_t(button)].Color;
}

TColor MasterPixel(const TsSkinManager& manager) {
    const TBitmap& master = manager.SkinModel().MasterBitmap;
    if (master.Width() < 1 || master.Height() < 1)
        return clNone;
    const std::uint8_t* pixel = master.ScanLine(0);
    return RGBColor(pixel[2], pixel[1], pixel[0]);
}

std::string Published(const TComponent& component, const std::string& property) {
    const TPropertyInfo* info = component.ClassInfo().FindProperty(property);
    return info && info->Get ? info->Get(component) : "<" + property + " not readable>";
}

class SkinManagerTest : public test::FrameworkTest {
protected:
    void SetUp() override {
        RegisterSkinnedClasses();
        ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr) << "a manager of another test lives";
    }

    TsSkinManager& Read(const std::string& text) {
        form_ = std::make_unique<TForm>(nullptr);
        ReadFormText(*form_, text, "manager.form", handlers_);
        return dynamic_cast<TsSkinManager&>(*form_->FindComponent("sSkinManager1"));
    }

    THandlers handlers_;
    std::unique_ptr<TForm> form_;
};

// Loaded announces the skin the definition named: active, its version, its indexes, masks
// that belong to the manager. While the definition is read the skin is loaded but not yet
// announced, and the SkinInfo the definition stores is not taken for the skin's.
TEST_F(SkinManagerTest, TheDefinitionsSkinIsActiveAfterLoaded) {
    std::vector<std::wstring> info_after_change;
    bool loading_after_change = true;
    handlers_.Notify["SkinChanged"] = [&](TComponent* sender) {
        info_after_change.push_back(dynamic_cast<TsSkinManager&>(*sender).SkinInfo());
        loading_after_change = SkinLoading;
    };
    TsSkinManager& manager = Read(ManagerForm(
        BlueAndGreen(), "        OnAfterChange = SkinChanged\n        SkinName = \"Green\"\n"
                        "        SkinInfo = \"5.1\"\n"));
    EXPECT_EQ(info_after_change, std::vector<std::wstring>{L"N/A"});
    EXPECT_FALSE(loading_after_change);

    EXPECT_TRUE(manager.Active());
    EXPECT_TRUE(manager.SkinActive());
    EXPECT_EQ(manager.SkinName(), L"Green");
    EXPECT_EQ(manager.SkinInfo(), L"6.14");
    EXPECT_EQ(Published(manager, "SkinInfo"), "\"6.14\"");
    EXPECT_FALSE(manager.FromPackage());
    EXPECT_EQ(manager.SkinData().SkinFolder, "");
    EXPECT_EQ(ButtonColor(manager), GreenButton);
    EXPECT_EQ(MasterPixel(manager), MasterColor);

    const TsSkinModel& model = manager.SkinModel();
    EXPECT_GE(model.FindSection("GLOBALINFO"), 0);
    EXPECT_EQ(manager.KnownIndexes(), ComputeKnownIndexes(model));
    EXPECT_EQ(manager.KnownIndexes().GlobalInfo, model.FindSection("GLOBALINFO"));
    ASSERT_FALSE(model.MaskTable.empty());
    for (const TsMaskData& mask : model.MaskTable)
        EXPECT_EQ(mask.OwnerManager, &manager) << mask.SectionName << "/" << mask.PropertyName;
}

// "N/A" before any skin, and the version with a point even where the locale writes a comma.
TEST_F(SkinManagerTest, SkinInfoIsNotAvailableBeforeASkinAndUsesAPoint) {
    TsSkinManager fresh(nullptr);
    EXPECT_EQ(fresh.SkinInfo(), L"N/A");
    EXPECT_FALSE(fresh.SkinActive());
    EXPECT_EQ(fresh.KnownIndexes(), TacKnownIndexes());

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de-DE") || std::setlocale(LC_ALL, "German_Germany");
    if (!german || std::localeconv()->decimal_point[0] != ',') {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"));
    const std::wstring info = manager.SkinInfo();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(info, L"6.14");
}

// Which skin a name finds among the internal skins, and what becomes of the name.
TEST_F(SkinManagerTest, TheNameFindsAnInternalSkinOrTheFirstOne) {
    struct Case {
        const char* what;
        std::vector<TInternal> skins;
        std::string name;
        bool active;
        std::wstring name_after;
        TColor button;
    };
    const Case cases[] = {
        {"exact name", BlueAndGreen(), "Green", true, L"Green", GreenButton},
        {"empty name", BlueAndGreen(), "", true, L"Blue", BlueButton},
        {"missing name", BlueAndGreen(), "Violet", true, L"Blue", BlueButton},
        {"names are case-sensitive", BlueAndGreen(), "green", true, L"Blue", BlueButton},
        {"no internal skins", {}, "Blue", false, L"Blue", clNone},
        {"a damaged skin counts as missing",
         {{"Blue", SkinPackage(BlueButton)}, {"Broken", DamagedPackage()}},
         "Broken",
         true,
         L"Blue",
         BlueButton},
        {"nothing loads", {{"Broken", DamagedPackage()}}, "Broken", false, L"Broken", clNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TsSkinManager& manager =
            Read(ManagerForm(c.skins, "        SkinName = \"" + c.name + "\"\n"));
        EXPECT_EQ(manager.Active(), c.active);
        EXPECT_EQ(manager.SkinActive(), c.active);
        EXPECT_EQ(manager.SkinName(), c.name_after);
        EXPECT_EQ(manager.SkinInfo(), c.active ? L"6.14" : L"N/A");
        EXPECT_EQ(ButtonColor(manager), c.button);
        if (!c.active) {
            EXPECT_EQ(manager.KnownIndexes(), TacKnownIndexes());
            EXPECT_TRUE(manager.SkinModel().SectionTable.empty());
        }
        form_.reset();
    }
}

// Run time: a name that finds nothing with no internal skins removes the skin in use; a
// name that fails to load falls back to the first internal skin.
TEST_F(SkinManagerTest, AChangeOfNameReplacesOrRemovesTheSkin) {
    TsSkinManager& manager =
        Read(ManagerForm({{"Blue", SkinPackage(BlueButton)}, {"Broken", DamagedPackage()}},
                         "        SkinName = \"Blue\"\n"));
    int before = 0;
    int after = 0;
    manager.OnBeforeChange = [&](TComponent*) {
        ++before;
    };
    manager.OnAfterChange = [&](TComponent*) {
        ++after;
    };
    manager.SetSkinName(L"Broken");
    EXPECT_EQ(manager.SkinName(), L"Blue");
    EXPECT_TRUE(manager.SkinActive());
    EXPECT_EQ(std::make_pair(before, after), std::make_pair(1, 1));

    manager.InternalSkins.Clear();
    manager.SetSkinName(L"Blue");
    EXPECT_FALSE(manager.Active());
    EXPECT_FALSE(manager.SkinActive());
    EXPECT_EQ(manager.SkinInfo(), L"N/A");
    EXPECT_EQ(manager.KnownIndexes(), TacKnownIndexes());
    EXPECT_TRUE(manager.SkinModel().MaskTable.empty());
    EXPECT_FALSE(SkinLoading);
    // An inactive manager only stores a name.
    manager.InternalSkins.Add().Name = "Green";
    manager.SetSkinName(L"Green");
    EXPECT_FALSE(manager.SkinActive());
    EXPECT_EQ(std::make_pair(before, after), std::make_pair(2, 2));
}

// HueOffset 120 rotates the skin's colours and pixels, 0 brings the stored ones back, and a
// value set again reloads nothing (a reload builds new tables).
TEST_F(SkinManagerTest, HueOffsetReloadsOnlyOnAChange) {
    TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"));
    ASSERT_EQ(ButtonColor(manager), BlueButton);
    const TsMaskData* masks = manager.SkinModel().MaskTable.data();

    manager.SetHueOffset(0);
    EXPECT_EQ(manager.SkinModel().MaskTable.data(), masks) << "the same value reloaded";

    manager.SetHueOffset(120);
    EXPECT_EQ(ButtonColor(manager), RotateHue(120, BlueButton));
    EXPECT_EQ(MasterPixel(manager), RotateHue(120, MasterColor));
    EXPECT_NE(ButtonColor(manager), BlueButton);
    EXPECT_TRUE(manager.SkinActive());
    EXPECT_EQ(manager.SkinInfo(), L"6.14");
    masks = manager.SkinModel().MaskTable.data();
    ASSERT_NE(masks, nullptr);
    for (const TsMaskData& mask : manager.SkinModel().MaskTable)
        EXPECT_EQ(mask.OwnerManager, &manager);

    manager.SetHueOffset(120);
    EXPECT_EQ(manager.SkinModel().MaskTable.data(), masks) << "the same value reloaded";

    manager.SetHueOffset(0);
    EXPECT_EQ(ButtonColor(manager), BlueButton);
    EXPECT_EQ(MasterPixel(manager), MasterColor);
    EXPECT_EQ(manager.KnownIndexes(), ComputeKnownIndexes(manager.SkinModel()));
}

// Saturation changes saturation by -(Saturation rem 101): 150 by -49, -30 by 30; given in
// the definition before or after the name, it applies to the skin loaded.
TEST_F(SkinManagerTest, SaturationAdjustsTheLoadedSkin) {
    struct Case {
        int saturation;
        int amount;
    };
    for (const Case c : {Case{150, -49}, Case{-30, 30}, Case{101, 0}}) {
        SCOPED_TRACE(c.saturation);
        const std::string saturation =
            "        Saturation = " + std::to_string(c.saturation) + "\n";
        for (const std::string& properties : {saturation + "        SkinName = \"Blue\"\n",
                                              "        SkinName = \"Blue\"\n" + saturation}) {
            TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), properties));
            EXPECT_EQ(ButtonColor(manager), ChangeSaturation(BlueButton, c.amount));
            EXPECT_EQ(MasterPixel(manager), ChangeSaturation(MasterColor, c.amount));
            EXPECT_TRUE(manager.SkinActive());
            form_.reset();
        }
        // At run time.
        TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"));
        manager.SetSaturation(c.saturation);
        EXPECT_EQ(ButtonColor(manager), ChangeSaturation(BlueButton, c.amount));
        manager.SetSaturation(0);
        EXPECT_EQ(ButtonColor(manager), BlueButton);
        form_.reset();
    }
    EXPECT_NE(ChangeSaturation(BlueButton, -49), BlueButton);
    EXPECT_NE(ChangeSaturation(BlueButton, 30), BlueButton);
}

// Active False removes the skin (its indexes all -1, "N/A"); True loads it again.
TEST_F(SkinManagerTest, ActiveFalseRemovesTheSkinAndTrueBringsItBack) {
    TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Green\"\n"));
    ASSERT_TRUE(manager.SkinActive());
    manager.SetActive(false);
    EXPECT_FALSE(manager.Active());
    EXPECT_FALSE(manager.SkinActive());
    EXPECT_EQ(manager.SkinInfo(), L"N/A");
    EXPECT_EQ(manager.KnownIndexes(), TacKnownIndexes());
    EXPECT_TRUE(manager.SkinModel().SectionTable.empty());
    EXPECT_TRUE(manager.SkinModel().MaskTable.empty());
    // Nothing is loaded for an inactive manager.
    manager.SetHueOffset(90);
    EXPECT_TRUE(manager.SkinModel().SectionTable.empty());

    manager.SetActive(true);
    EXPECT_TRUE(manager.SkinActive());
    EXPECT_EQ(manager.SkinName(), L"Green");
    EXPECT_EQ(manager.SkinInfo(), L"6.14");
    EXPECT_EQ(ButtonColor(manager), RotateHue(90, GreenButton));
    EXPECT_GE(manager.KnownIndexes().GlobalInfo, 0);

    // A definition that switches the manager off loads nothing.
    TsSkinManager& off =
        Read(ManagerForm(BlueAndGreen(), "        Active = false\n        SkinName = \"Blue\"\n"));
    EXPECT_FALSE(off.SkinActive());
    EXPECT_TRUE(off.SkinModel().SectionTable.empty());
    EXPECT_EQ(off.SkinName(), L"Blue");
}

// Common lines lie over the skin; blanks go from every line but comments.
TEST_F(SkinManagerTest, CommonSectionsLieOverTheSkin) {
    TsSkinManager& manager = Read(ManagerForm(
        BlueAndGreen(),
        "        SkinName = \"Blue\"\n"
        "        CommonSections = strings { \"[BUTTON]\" \"COLOR = 255\" \"; a note\" }\n"));
    EXPECT_EQ(ButtonColor(manager), 255u);
    EXPECT_EQ(Published(manager, "CommonSections"),
              R"(strings { "[BUTTON]" "COLOR=255" "; a note" })");
    EXPECT_TRUE(manager.SkinActive());
    manager.SetCommonSections({});
    EXPECT_EQ(ButtonColor(manager), BlueButton);

    // Lines before the name wait for it.
    TsSkinManager& early = Read(ManagerForm(
        BlueAndGreen(), "        CommonSections = strings { \"[BUTTON]\" \"COLOR=255\" }\n"
                        "        SkinName = \"Green\"\n"));
    EXPECT_EQ(early.SkinName(), L"Green");
    EXPECT_EQ(ButtonColor(early), 255u);
}

// The first manager made is the default one until it is destroyed; IsDefault false never
// gives the place up, true takes it.
TEST_F(SkinManagerTest, TheFirstManagerIsTheDefaultOne) {
    TsSkinManager& first = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"
                                                            "        IsDefault = false\n"));
    auto second = std::make_unique<TsSkinManager>(nullptr);
    EXPECT_EQ(TsSkinManager::DefaultManager(), &first);
    EXPECT_TRUE(first.IsDefault());
    EXPECT_FALSE(second->IsDefault());
    EXPECT_EQ(Published(*second, "IsDefault"), "false");
    second->SetIsDefault(false);
    EXPECT_EQ(TsSkinManager::DefaultManager(), &first);

    second->SetIsDefault(true);
    EXPECT_EQ(TsSkinManager::DefaultManager(), second.get());
    EXPECT_FALSE(first.IsDefault());
    first.SetIsDefault(true);
    EXPECT_TRUE(first.IsDefault());
    EXPECT_TRUE(first.SkinActive());

    // Destroying the default leaves the process without one.
    form_.reset();
    EXPECT_EQ(TsSkinManager::DefaultManager(), nullptr);
    EXPECT_FALSE(second->IsDefault());
    second->SetIsDefault(false);
    EXPECT_EQ(TsSkinManager::DefaultManager(), second.get());
    second.reset();
    EXPECT_EQ(TsSkinManager::DefaultManager(), nullptr);
    // The next manager made becomes it.
    TsSkinManager third(nullptr);
    EXPECT_TRUE(third.IsDefault());
}

// Skins in the skin directory: a packed file first, then a folder; the internal skins when
// the file is no package the loader can read.
TEST_F(SkinManagerTest, SkinsOfTheSkinDirectory) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / L"kalvo skin manager test";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / L"Folder");
    const auto write = [&](const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(file.good()) << path.string();
    };
    write(directory / L"Packed.asz", SkinPackage(GreenButton));
    write(directory / L"Damaged.asz", DamagedPackage());
    write(directory / L"Folder" / L"Options.dat", TextBytes(SkinOptions(GreenButton)));
    write(directory / L"Folder" / L"Master.bmp", MasterBitmap());
    const std::string text = WideToAnsi(directory.wstring());
    std::string escaped;
    for (char c : text)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);

    struct Case {
        const char* name;
        bool from_package;
        std::wstring name_after;
        TColor button;
        std::string folder;
    };
    const Case cases[] = {
        {"Packed", true, L"Packed", GreenButton, text + "\\"},
        {"Folder", false, L"Folder", GreenButton, text + "\\Folder\\"},
        {"Damaged", false, L"Blue", BlueButton, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TsSkinManager& manager =
            Read(ManagerForm({{"Blue", SkinPackage(BlueButton)}},
                             "        SkinDirectory = \"" + escaped + "\"\n        SkinName = \"" +
                                 c.name + "\"\n"));
        EXPECT_TRUE(manager.SkinActive());
        EXPECT_EQ(manager.FromPackage(), c.from_package);
        EXPECT_EQ(manager.SkinName(), c.name_after);
        EXPECT_EQ(ButtonColor(manager), c.button);
        EXPECT_EQ(manager.SkinData().SkinFolder, c.folder);
        form_.reset();
    }
    std::filesystem::remove_all(directory);
}

// The setup window's own manager, read from the definition the build made.
TEST_F(SkinManagerTest, TheSetupWindowsManagerLoadsTopaz) {
    std::ifstream file(KALVO_SETUP_FORM_FILE, std::ios::binary);
    ASSERT_TRUE(file) << KALVO_SETUP_FORM_FILE;
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const TFormObject window = ParseFormDefinition(text, "kalvo_setup.form");
    const TFormObject* manager_object = nullptr;
    for (const TFormObject& child : window.Children)
        if (child.Name == "sSkinManager1")
            manager_object = &child;
    ASSERT_NE(manager_object, nullptr);
    // The window with only its manager: the other classes are no concern here.
    TFormObject definition = window;
    definition.ClassName = "TForm";
    definition.Properties.clear();
    definition.Children = {*manager_object};
    form_ = std::make_unique<TForm>(nullptr);
    ReadForm(*form_, definition, "kalvo_setup.form", {});
    const auto& manager = dynamic_cast<TsSkinManager&>(*form_->FindComponent("sSkinManager1"));
    EXPECT_TRUE(manager.IsDefault());
    EXPECT_TRUE(manager.Active());
    EXPECT_TRUE(manager.SkinActive());
    EXPECT_EQ(manager.SkinName(), L"Topaz (internal)");
    EXPECT_EQ(manager.SkinInfo(), L"6.14");
    EXPECT_FALSE(manager.FromPackage());
    EXPECT_GE(manager.KnownIndexes().GlobalInfo, 0);
    EXPECT_EQ(manager.KnownIndexes(), ComputeKnownIndexes(manager.SkinModel()));
}

// The colour queries: the skin's values resolved, each with its fallback when the section is
// missing or, for the menu colours, holds a value that cannot serve.
TEST_F(SkinManagerTest, TheColourQueriesAndTheirFallbacks) {
    struct Case {
        const char* what;
        std::string lines; // common sections over the skin
        TColor global, font, hot, edit_hot_font, menu_hot, menu_hot_font;
    };
    const TColor face = ColorToRGB(clBtnFace);
    const TColor window = ColorToRGB(clWindow);
    const TColor highlight = ColorToRGB(clHighlight);
    const TColor highlight_text = ColorToRGB(clHighlightText);
    const Case cases[] = {
        {"the skin's values",
         "\"[GLOBALINFO]\" \"COLOR=1122867\" \"FONTCOLOR=4473924\" \"HOTCOLOR=5592405\" "
         "\"[EDIT]\" \"HOTFONTCOLOR=6710886\" "
         "\"[MENUITEM]\" \"HOTCOLOR=7829367\" \"HOTFONTCOLOR=8947848\"",
         1122867, 4473924, 5592405, 6710886, 7829367, 8947848},
        {"system colours resolved",
         "\"[GLOBALINFO]\" \"COLOR=-16777201\"",
         face, 0, 0xFFFFFF, TransparentColor, highlight, highlight_text},
        {"a white menu highlight cannot serve, nor a black text on it",
         "\"[MENUITEM]\" \"HOTCOLOR=16777215\" \"HOTFONTCOLOR=255\"",
         0xFFFFFF, 0, 0xFFFFFF, TransparentColor, highlight, highlight_text},
        {"black menu text cannot serve",
         "\"[MENUITEM]\" \"HOTCOLOR=255\" \"HOTFONTCOLOR=0\"",
         0xFFFFFF, 0, 0xFFFFFF, TransparentColor, 255, highlight_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TsSkinManager& manager = Read(ManagerForm(
            BlueAndGreen(), "        SkinName = \"Blue\"\n        CommonSections = strings { " +
                                c.lines + " }\n"));
        EXPECT_EQ(manager.GlobalSkinColor(), c.global);
        EXPECT_EQ(manager.GlobalSkinFontColor(), c.font);
        EXPECT_EQ(manager.GlobalHotColor(), c.hot);
        EXPECT_EQ(manager.EditHotFontColor(), c.edit_hot_font);
        EXPECT_EQ(manager.MenuHotColor(), c.menu_hot);
        EXPECT_EQ(manager.MenuHotFontColor(), c.menu_hot_font);
        form_.reset();
    }
    // Without a skin at all.
    TsSkinManager bare(nullptr);
    bare.SetActive(false);
    EXPECT_EQ(bare.GlobalSkinColor(), face);
    EXPECT_EQ(bare.GlobalSkinFontColor(), TransparentColor);
    EXPECT_EQ(bare.GlobalHotColor(), window);
}

// The active control hears code 29 when it becomes the manager's active control and the one
// before it code 30; naming the same control again sends nothing, and a control that goes
// away is forgotten.
TEST_F(SkinManagerTest, TheActiveControlHearsWhenItComesAndGoes) {
    TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"));
    auto* first = new TPanel(form_.get());
    auto* second = new TPanel(form_.get());
    std::vector<std::string> heard;
    for (auto [control, name] : {std::pair{first, "first"}, std::pair{second, "second"}})
        control->HookWindowProc([&heard, name = std::string(name), &manager](
                                    TMessage& message, const TWndMethod& next) {
            if (message.Msg == SM_ALPHACMD && message.LParam == LPARAM(&manager))
                heard.push_back(name + " " + std::to_string(AlphaCommandOf(message.WParam)));
            next(message);
        });
    manager.ChangeActiveControl(first);
    manager.ChangeActiveControl(first);
    manager.ChangeActiveControl(second);
    manager.ChangeActiveControl(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 29", "first 30", "second 29", "second 30"}));
    // A skinned control that goes away is forgotten.
    auto* skinned = new TsPanel(form_.get());
    manager.ChangeActiveControl(skinned);
    delete skinned;
    EXPECT_EQ(manager.ActiveControl(), nullptr);
}

// The ThirdParty entries as lists of class names; an entry left empty takes its default.
TEST_F(SkinManagerTest, ThirdPartyListsFromTheirTexts) {
    TsSkinManager& manager = Read(ManagerForm(
        BlueAndGreen(), "        ThirdParty.ThirdButtons = \"TButton\\nTMyButton \\n\\n\"\n"
                        "        ThirdParty.ThirdEdits = \"\"\n        SkinName = \"Blue\"\n"));
    EXPECT_EQ(manager.ThirdPartyClasses(1), (std::vector<std::wstring>{L"TButton", L"TMyButton"}));
    EXPECT_EQ(manager.ThirdParty.ThirdEdits, L" ");
    EXPECT_TRUE(manager.ThirdPartyClasses(0).empty());
    EXPECT_TRUE(manager.ThirdPartyClasses(ThirdPartyListCount).empty());
}

// The default manager's hook comes with its first skin and keeps the popup menus the thread
// creates, which a repaint redraws; the skin's removal takes the hook away.
TEST_F(SkinManagerTest, TheThreadHookKeepsThePopupMenus) {
    TsSkinManager& manager = Read(ManagerForm(BlueAndGreen(), "        SkinName = \"Blue\"\n"));
    ASSERT_TRUE(SkinThreadHookInstalled());
    EXPECT_EQ(SkinThreadHookRules(), AllSkinningRules);
    HWND menu = CreateWindowExW(WS_EX_TOOLWINDOW, L"#32768", L"", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupWindows(), std::vector<HWND>{menu});
    DestroyWindow(menu);
    EXPECT_TRUE(PopupWindows().empty());
    manager.SetSkinningRules(srStdForms);
    EXPECT_EQ(SkinThreadHookRules(), srStdForms);
    manager.SetActive(false);
    EXPECT_FALSE(SkinThreadHookInstalled());
}

// A skin change holds back the drawing of the visible skinned forms of the manager's own
// provider (WM_SETREDRAW false, then true), with SkinChangeAnimating set in between; a
// minimized form is neither locked nor redrawn, and its controls still hear the repaint (with
// no form held back, nothing fades in and the mark stays clear).
TEST_F(SkinManagerTest, SkinnedFormsAreLockedAroundARepaint) {
    TsSkinManager& manager = Read(ManagerForm(
        BlueAndGreen(), "        SkinName = \"Blue\"\n    }\n"
                        "    object sSkinProvider1 : TsSkinProvider {\n"));
    auto* provider = form_->FindComponent("sSkinProvider1");
    ASSERT_NE(provider, nullptr);
    // A skinned container hears the commands itself; an unskinned one is only walked.
    auto* panel = new TsPanel(form_.get());
    panel->SetParent(form_.get());
    std::vector<std::string> events;
    form_->HookWindowProc([&](TMessage& message, const TWndMethod& next) {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acGetProvider) {
            message.Result = LRESULT(provider);
            return;
        }
        if (message.Msg == WM_SETREDRAW)
            events.push_back(message.WParam ? "redraw on" : "redraw off");
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acRepaintSkin)
            events.push_back(SkinChangeAnimating ? "repaint, animating" : "repaint");
        next(message);
    });
    panel->HookWindowProc([&](TMessage& message, const TWndMethod& next) {
        if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acRepaintSkin)
            events.push_back("panel repaint");
        next(message);
    });
    AddSkinnedForm(form_.get(), &manager);
    form_->Show();
    test::PumpMessages();
    manager.SetHueOffset(120);
    EXPECT_EQ(events, (std::vector<std::string>{"redraw off", "repaint, animating",
                                                "panel repaint", "redraw on"}));
    EXPECT_FALSE(SkinChangeAnimating);

    events.clear();
    ShowWindow(form_->Handle(), SW_MINIMIZE);
    test::PumpMessages();
    manager.SetHueOffset(0);
    EXPECT_EQ(events, (std::vector<std::string>{"repaint", "panel repaint"}));

    // A form whose provider paints with another manager is not this manager's to lock.
    events.clear();
    ShowWindow(form_->Handle(), SW_RESTORE);
    test::PumpMessages();
    TsSkinManager other(nullptr);
    AddSkinnedForm(form_.get(), &other);
    manager.SetHueOffset(120);
    EXPECT_EQ(events, (std::vector<std::string>{"repaint", "panel repaint"}));
    RemoveSkinnedForm(form_.get());
}

} // namespace
} // namespace kalvo
