// The setup window's own skin, read from the form definition the build made, the way the skin
// manager reads it: the internal skin's item, its package loaded into a model, and what the
// window and its controls will ask of it.
#include "skin/options_file.h"
#include "skin/skin_loader.h"
#include "skin/skin_text.h"
#include "tests/skin/setup_form_skin.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kalvo {
namespace {

// Every section a control of the definition names.
void CollectSections(const TFormObject& object, std::set<std::string>& sections) {
    if (const TFormValue* section = testing::FindFormProperty(object, "SkinData.SkinSection"))
        sections.insert(section->Text);
    for (const TFormObject& child : object.Children)
        CollectSections(child, sections);
}

class InternalSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = testing::ReadSetupForm();
        manager_ = testing::FindFormObject(form_, "sSkinManager1");
        ASSERT_NE(manager_, nullptr);
        testing::ReadSetupSkins(form_, skins_);
        ASSERT_EQ(skins_.Count(), 1);
        std::vector<std::string> told;
        TSkinLoadOptions options;
        options.Inform = [&](const std::string& warning) {
            told.push_back(warning);
        };
        // An internal skin has no folder.
        ASSERT_TRUE(LoadSkinPackageData(model_, skins_.Item(0).Data, "", options));
        EXPECT_TRUE(told.empty()) << told.front();
        // The options as written, for what the model should hold.
        TacSkinConvertor package;
        TMemoryStream source(skins_.Item(0).Data.Bytes());
        package.SourceStream = &source;
        ASSERT_TRUE(ReadPackage(package, {}));
        ASSERT_TRUE(package.OptionsData);
        const std::vector<std::uint8_t>& bytes = package.OptionsData->Bytes();
        options_ = TsOptionsFile(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    const TsMaskData* Mask(const std::string& section, const std::string& key) const {
        const int index = model_.FindMaskExact(section, key);
        return index < 0 ? nullptr : &model_.MaskTable[std::size_t(index)];
    }

    TFormObject form_;
    const TFormObject* manager_ = nullptr;
    TsStoredSkins skins_;
    TsSkinModel model_;
    TsOptionsFile options_{std::string_view()};
};

TEST_F(InternalSkinTest, TheManagerCarriesTopazAndItsSettings) {
    EXPECT_EQ(skins_.Item(0).Name, "Topaz (internal)");
    EXPECT_TRUE(skins_.Item(0).IsPacked());
    const std::pair<const char*, const char*> settings[] = {
        {"SkinName", "Topaz (internal)"},       {"SkinInfo", "6.14"},
        {"SkinDirectory", "c:\\Skins"},         {"MenuSupport.IcoLineSkin", "ICOLINE"},
        {"ThirdParty.ThirdButtons", "TButton"}, {"ThirdParty.ThirdEdits", " "},
    };
    for (const auto& [name, value] : settings) {
        const TFormValue* found = testing::FindFormProperty(*manager_, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->Text, value) << name;
    }
    // The internal skins come before what finds a skin by name.
    EXPECT_EQ(manager_->Properties.front().Name, "InternalSkins");
}

TEST_F(InternalSkinTest, GlobalValuesAreTheSkinsOwn) {
    const TsSkinData& data = model_.SkinData;
    EXPECT_DOUBLE_EQ(data.Version, 6.14);
    EXPECT_EQ(data.BorderColor, 13680037u);
    EXPECT_EQ(data.Shadow1Color, 7493437u);
    EXPECT_EQ(data.Shadow1Offset, 1);
    EXPECT_EQ(data.Shadow1Blur, 2);
    EXPECT_EQ(data.BISpace, -1);
    EXPECT_EQ(data.BIVAlign, 1);
    EXPECT_EQ(data.BILeft, 2);
    EXPECT_EQ(data.BIRight, 2);
    for (std::int32_t count : {data.CloseGlowCount, data.MaxGlowCount, data.MinGlowCount})
        EXPECT_EQ(count, 1);
    for (std::int32_t margin : {data.CloseGlowMargin, data.MaxGlowMargin, data.MinGlowMargin})
        EXPECT_EQ(margin, 9);
    const int global = model_.FindSection("GLOBALINFO");
    ASSERT_EQ(global, 0) << "GLOBALINFO is the first section";
    const TsGeneralData& info = model_.SectionTable[0];
    EXPECT_EQ(info.Color, 16313565u);
    EXPECT_EQ(info.FontColor.Color, 3484708u);
    EXPECT_EQ(info.HotColor, 16777215u);
}

TEST_F(InternalSkinTest, EverySectionTheWindowAndItsControlsNameIsThere) {
    std::set<std::string> named;
    CollectSections(form_, named);
    // What the controls and the frame read besides the sections the definition names.
    for (const char* section :
         {"FORM",         "FORMTITLE",         "DIALOG",        "PANEL",         "PANEL_LOW",
          "BARPANEL",     "GROUPBOX",          "CHECKBOX",      "RADIOBUTTON",   "BUTTON",
          "SPEEDBUTTON",  "SPEEDBUTTON_SMALL", "EDIT",          "COMBOBOX",      "COMBOBTN",
          "GAUGE",        "PROGRESSH",         "PROGRESSV",     "SCROLLBTNLEFT", "SCROLLBTNRIGHT",
          "SCROLLBTNTOP", "SCROLLBTNBOTTOM",   "SCROLLBAR1H",   "SCROLLBAR2H",   "SCROLLBAR1V",
          "SCROLLBAR2V",  "SCROLLSLIDERH",     "SCROLLSLIDERV", "HINT",          "EXTRALINE",
          "DIVIDER",      "MENUITEM",          "ICOLINE"})
        named.insert(section);
    for (const std::string& section : named)
        EXPECT_GE(model_.FindSection(section), 0) << section;
}

TEST_F(InternalSkinTest, EveryMaskKeyBecameAMaskWithItsPicture) {
    // Every value the options write in one of the mask forms (the master bitmap's name aside)
    // gave a mask: none was dropped for a missing picture or a rectangle outside it.
    int keys = 0;
    for (const TsOptionsFile::TSection& section : options_.Sections())
        for (const TsOptionsFile::TKey& key : section.Keys) {
            const TMaskValueKind kind = ClassifyMaskValue(key.Value);
            if (kind == TMaskValueKind::NotAMask || kind == TMaskValueKind::JPEGFile ||
                SameSkinName(key.Name, "MASTERBITMAP"))
                continue;
            ++keys;
            EXPECT_NE(Mask(SkinUpperCase(section.Name), SkinUpperCase(key.Name)), nullptr)
                << section.Name << "." << key.Name << " = " << key.Value;
        }
    EXPECT_EQ(std::size_t(keys), model_.MaskTable.size());
    for (const TsMaskData& mask : model_.MaskTable) {
        const TBitmap& picture = mask.Image ? *mask.Image : model_.MasterBitmap;
        const TRect& r = mask.SourceRect;
        EXPECT_TRUE(!picture.Empty() && r.Left >= 0 && r.Top >= 0 && r.Right > r.Left &&
                    r.Bottom > r.Top && r.Right <= picture.Width() && r.Bottom <= picture.Height())
            << mask.SectionName << "." << mask.PropertyName;
    }
    for (const TsPatternData& pattern : model_.PatternTable)
        EXPECT_TRUE(pattern.Image && !pattern.Image->Empty()) << pattern.PropertyName;
    // Borders and corners of the sections point at masks of their own section or a parent.
    for (const TsGeneralData& section : model_.SectionTable) {
        if (section.BordersMaskIndex >= 0) {
            EXPECT_TRUE(model_.MaskIndexValid(section.BordersMaskIndex)) << section.SectionName;
        }
    }
}

TEST_F(InternalSkinTest, PicturesHaveTheSizesTheFrameAndGlyphsAreDrawnAt) {
    const struct {
        const char* Section;
        const char* Key;
        int Frames, Width, Height; // of one state frame
    } pictures[] = {
        {"GLOBALINFO", "BICONCLOSE", 3, 44, 19},   {"GLOBALINFO", "BICONMAX", 3, 26, 19},
        {"GLOBALINFO", "BICONMIN", 3, 27, 19},     {"GLOBALINFO", "BICONNORM", 3, 26, 19},
        {"GLOBALINFO", "TITLEBUTTON", 3, 22, 19},  {"GLOBALINFO", "BOXCHECKED", 3, 13, 13},
        {"GLOBALINFO", "BOXUNCHECKED", 3, 13, 13}, {"COMBOBOX", "GLYPHMASK", 3, 7, 5},
    };
    for (const auto& p : pictures) {
        const TsMaskData* mask = Mask(p.Section, p.Key);
        ASSERT_NE(mask, nullptr) << p.Key;
        EXPECT_EQ(mask->ImageCount, p.Frames) << p.Key;
        EXPECT_EQ(StateImageWidth(*mask), p.Width) << p.Key;
        EXPECT_EQ(StateImageHeight(*mask), p.Height) << p.Key;
    }
    // BOXCHECKED is 39 x 13 with three state images.
    EXPECT_EQ(Mask("GLOBALINFO", "BOXCHECKED")->SourceRect.Width(), 39);
    // PANEL's border: 40 x 42, widths 2, 2, 2, 3, one frame, stretched edges.
    const TsMaskData* panel = Mask("PANEL", "BORDERSMASK");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SourceRect.Width(), 40);
    EXPECT_EQ(panel->SourceRect.Height(), 42);
    EXPECT_EQ((std::vector<int>{panel->WL, panel->WT, panel->WR, panel->WB}),
              (std::vector<int>{2, 2, 2, 3}));
    EXPECT_EQ(panel->StretchMode & 1, 1);
    // The button fades over 20 steps and has a glow.
    const TsGeneralData& button = model_.SectionTable[std::size_t(model_.FindSection("BUTTON"))];
    EXPECT_TRUE(button.FadingEnabled);
    EXPECT_EQ(button.FadingIterations, 20);
    EXPECT_GT(button.GlowCount, 0);
    EXPECT_NE(Mask("BUTTON", "GLOW0"), nullptr);
}

} // namespace
} // namespace kalvo
