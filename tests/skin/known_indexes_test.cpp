// The indexes looked up once per skin: every entry from a skin that has it, -1 for what a
// skin lacks, the entries looked up without parent classes or among the textures only, and
// the setup window's own skin.
#include "skin/known_indexes.h"
#include "skin/skin_loader.h"
#include "tests/skin/memory_skin_files.h"
#include "tests/skin/setup_form_skin.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kalvo {
namespace {

using testing::Bitmap;
using testing::Bytes;
using testing::TMemorySkinFiles;

// How an entry is looked up.
enum TLookup {
    lkSection, // FindSection
    lkMask,    // FindMask on the section with its own index
    lkExact,   // FindMaskExact: the section's own mask only
    lkTexture, // FindTexture: texture masks only, through the parent classes
};

struct TEntry {
    std::string Section;
    std::string Key; // empty for a section index
    TLookup Lookup;
    int Value;
    std::string Name() const { return Key.empty() ? Section : Section + "/" + Key; }
};

void AddBordered(std::vector<TEntry>& entries, const std::string& section,
                 const TacKnownBordered& known) {
    entries.push_back({section, "", lkSection, known.Section});
    entries.push_back({section, "BORDERSMASK", lkMask, known.BordersMask});
}

void AddTextured(std::vector<TEntry>& entries, const std::string& section,
                 const TacKnownTextured& known) {
    AddBordered(entries, section, known);
    entries.push_back({section, "PATTERN", lkMask, known.Pattern});
    entries.push_back({section, "HOTPATTERN", lkMask, known.HotPattern});
}

void AddGlyphed(std::vector<TEntry>& entries, const std::string& section,
                const TacKnownGlyphed& known) {
    AddTextured(entries, section, known);
    entries.push_back({section, "GLYPHMASK", lkMask, known.GlyphMask});
}

// Every entry of the KnownIndexes table with the lookup the table gives it.
std::vector<TEntry> Entries(const TacKnownIndexes& k) {
    std::vector<TEntry> entries = {
        {"GLOBALINFO", "", lkSection, k.GlobalInfo},
        {"GLOBALINFO", "BOXCHECKED", lkMask, k.BoxChecked},
        {"GLOBALINFO", "BOXUNCHECKED", lkMask, k.BoxUnchecked},
        {"GLOBALINFO", "BOXGRAYED", lkMask, k.BoxGrayed},
        {"GLOBALINFO", "RADIOCHECKED", lkMask, k.RadioChecked},
        {"GLOBALINFO", "RADIOUNCHECKED", lkMask, k.RadioUnchecked},
        {"GLOBALINFO", "RADIOGRAYED", lkMask, k.RadioGrayed},
        {"GLOBALINFO", "SMALLCHECKED", lkMask, k.SmallChecked},
        {"GLOBALINFO", "SMALLUNCHECKED", lkMask, k.SmallUnchecked},
        {"GLOBALINFO", "SMALLGRAYED", lkMask, k.SmallGrayed},
        {"COMBOBTN", "", lkSection, k.ComboBtn.Section},
        {"COMBOBTN", "BORDERSMASK", lkExact, k.ComboBtn.BordersMask},
        {"COMBOBTN", "PATTERN", lkTexture, k.ComboBtn.Pattern},
        {"COMBOBTN", "HOTPATTERN", lkTexture, k.ComboBtn.HotPattern},
        {"COMBOBOX", "GLYPHMASK", lkExact, k.ComboBoxGlyphMask},
    };
    AddBordered(entries, "TABTOP", k.TabTop);
    AddBordered(entries, "TABBOTTOM", k.TabBottom);
    AddBordered(entries, "TABLEFT", k.TabLeft);
    AddBordered(entries, "TABRIGHT", k.TabRight);
    AddGlyphed(entries, "SCROLLBTNTOP", k.ScrollBtnTop);
    AddGlyphed(entries, "SCROLLBTNBOTTOM", k.ScrollBtnBottom);
    AddGlyphed(entries, "SCROLLBTNLEFT", k.ScrollBtnLeft);
    AddGlyphed(entries, "SCROLLBTNRIGHT", k.ScrollBtnRight);
    AddGlyphed(entries, "SCROLLSLIDERV", k.ScrollSliderV);
    AddGlyphed(entries, "SCROLLSLIDERH", k.ScrollSliderH);
    AddTextured(entries, "SCROLLBAR1H", k.ScrollBar1H);
    AddTextured(entries, "SCROLLBAR1V", k.ScrollBar1V);
    AddTextured(entries, "SCROLLBAR2H", k.ScrollBar2H);
    AddTextured(entries, "SCROLLBAR2V", k.ScrollBar2V);
    return entries;
}

// Expects `value` to be the section `section`, or the mask (section, key).
void ExpectPointsAt(const TsSkinModel& model, int value, const std::string& section,
                    const std::string& key) {
    if (key.empty()) {
        ASSERT_TRUE(model.SectionIndexValid(value));
        EXPECT_EQ(model.SectionTable[std::size_t(value)].SectionName, section);
        return;
    }
    ASSERT_TRUE(model.MaskIndexValid(value));
    EXPECT_EQ(model.MaskTable[std::size_t(value)].SectionName, section);
    EXPECT_EQ(model.MaskTable[std::size_t(value)].PropertyName, key);
}

void ExpectAllAbsent(const TacKnownIndexes& known) {
    for (const TEntry& entry : Entries(known))
        EXPECT_EQ(entry.Value, -1) << entry.Name();
}

// ---- skins written as options text -----------------------------------------------------

const char* const Border = "^0043^0041^0056^0081^0001^0001^0001^0001^1^0^1^1";
const char* const Glyph = "@0030@0002@0162@0021@3@0";
const char* const Texture = "~0030~0000~0146~0001~01~0";

// A skin folder whose options give every section of the table every key the table names,
// with a texture for the patterns; sections in `without` are left out.
TsSkinModel LoadFullSkin(const std::set<std::string>& without = {}) {
    std::map<std::string, std::string> sections; // section -> its keys
    for (const TEntry& entry : Entries(TacKnownIndexes{})) {
        std::string& keys = sections[entry.Section];
        if (entry.Key.empty())
            continue;
        const bool pattern = entry.Key == "PATTERN" || entry.Key == "HOTPATTERN";
        const bool border = entry.Key == "BORDERSMASK";
        keys += entry.Key + "=" + (pattern ? Texture : border ? Border : Glyph) + "\n";
    }
    std::string options = "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n" + sections["GLOBALINFO"];
    sections.erase("GLOBALINFO");
    for (const auto& [name, keys] : sections)
        if (without.count(name) == 0)
            options += "[" + name + "]\n" + keys;
    TMemorySkinFiles files;
    files.Add("C:\\Skins\\Full\\Options.dat", Bytes(options));
    files.Add("C:\\Skins\\Full\\MASTER.BMP", Bitmap(256, 128));
    TsSkinModel model;
    EXPECT_TRUE(LoadSkinFolder(model, files, "C:\\Skins\\Full"));
    return model;
}

TEST(KnownIndexes, WithoutSkinEveryIndexIsAbsent) {
    ExpectAllAbsent(TacKnownIndexes{});
    ExpectAllAbsent(ComputeKnownIndexes(TsSkinModel{}));
    // The tables of a skin that has been removed.
    TsSkinModel model = LoadFullSkin();
    model.Clear();
    ExpectAllAbsent(ComputeKnownIndexes(model));
}

TEST(KnownIndexes, EveryEntryFromASkinThatHasIt) {
    const TsSkinModel model = LoadFullSkin();
    ASSERT_GT(model.MaskTable.size(), 50u);
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    for (const TEntry& entry : Entries(known)) {
        SCOPED_TRACE(entry.Name());
        ExpectPointsAt(model, entry.Value, entry.Section, entry.Key);
    }
}

TEST(KnownIndexes, MissingSectionsLeaveTheirEntriesAbsent) {
    const std::set<std::string> missing = {"SCROLLBAR1H", "SCROLLBTNTOP", "COMBOBTN", "COMBOBOX",
                                           "TABLEFT"};
    const TsSkinModel full = LoadFullSkin();
    const TsSkinModel model = LoadFullSkin(missing);
    // The glyph of a scroll button the new skin lacks is not the previous skin's.
    TacKnownIndexes known = ComputeKnownIndexes(full);
    ASSERT_GE(known.ScrollBtnTop.GlyphMask, 0);
    known = ComputeKnownIndexes(model);
    for (const TEntry& entry : Entries(known)) {
        SCOPED_TRACE(entry.Name());
        if (missing.count(entry.Section) != 0)
            EXPECT_EQ(entry.Value, -1);
        else
            ExpectPointsAt(model, entry.Value, entry.Section, entry.Key);
    }
}

// ---- skins filled in directly ----------------------------------------------------------

struct TMaskSpec {
    std::string Section;
    std::string Key;
    TacImgType Type;
};

// A loaded skin of these sections (name and parent class) and masks, in this order.
TsSkinModel MakeModel(const std::vector<std::pair<std::string, std::string>>& sections,
                      const std::vector<TMaskSpec>& masks) {
    TsSkinModel model;
    model.Loaded = true;
    for (const auto& [name, parent] : sections) {
        TsGeneralData& section = model.SectionTable.emplace_back();
        section.SectionName = name;
        section.ParentClass = parent;
    }
    for (const TMaskSpec& spec : masks) {
        TsMaskData& mask = model.MaskTable.emplace_back();
        mask.SectionName = spec.Section;
        mask.PropertyName = spec.Key;
        mask.ImgType = spec.Type;
        mask.ImageCount = 1;
        mask.SourceRect = TRect{0, 0, 3, 3};
    }
    return model;
}

// The keys of the table, each once.
std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    for (const TEntry& entry : Entries(TacKnownIndexes{}))
        if (!entry.Key.empty())
            keys.insert(entry.Key);
    return keys;
}

TacImgType TypeOfKey(const std::string& key) {
    if (key == "PATTERN" || key == "HOTPATTERN")
        return itisaTexture;
    return key == "BORDERSMASK" ? itisaBorder : itisaGlyph;
}

// Every section of the table names BASE as its parent and has no mask of its own; BASE has
// every key. What FindMask and FindTexture give is BASE's mask, FindMaskExact finds nothing.
TEST(KnownIndexes, ParentClassesOnlyWhereTheTableAllowsThem) {
    std::vector<std::pair<std::string, std::string>> sections = {{"BASE", ""}};
    std::set<std::string> names;
    for (const TEntry& entry : Entries(TacKnownIndexes{}))
        if (names.insert(entry.Section).second)
            sections.push_back({entry.Section, "BASE"});
    std::vector<TMaskSpec> masks;
    for (const std::string& key : TableKeys())
        masks.push_back({"BASE", key, TypeOfKey(key)});
    const TsSkinModel model = MakeModel(sections, masks);
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    for (const TEntry& entry : Entries(known)) {
        SCOPED_TRACE(entry.Name());
        switch (entry.Lookup) {
        case lkSection:
            ExpectPointsAt(model, entry.Value, entry.Section, "");
            break;
        case lkMask:
        case lkTexture:
            ExpectPointsAt(model, entry.Value, "BASE", entry.Key);
            break;
        case lkExact:
            EXPECT_EQ(entry.Value, -1);
            break;
        }
    }
}

// COMBOBTN's patterns are textures only: its own non-texture PATTERN is passed over for its
// parent's texture, and a parent's HOTPATTERN that is no texture is not taken. Scroll bars
// take any mask.
TEST(KnownIndexes, ComboButtonPatternsAreTexturesOnly) {
    const TsSkinModel model = MakeModel(
        {{"BASE", ""}, {"COMBOBTN", "BASE"}, {"SCROLLBAR1H", "BASE"}, {"SCROLLBTNLEFT", "BASE"}},
        {{"COMBOBTN", "PATTERN", itisaGlyph},        // 0
         {"BASE", "PATTERN", itisaTexture},          // 1
         {"BASE", "HOTPATTERN", itisaBorder},        // 2
         {"SCROLLBAR1H", "PATTERN", itisaBorder},    // 3
         {"SCROLLBTNLEFT", "PATTERN", itisaGlyph}}); // 4
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    EXPECT_EQ(known.ComboBtn.Section, 1);
    EXPECT_EQ(known.ComboBtn.Pattern, 1);
    EXPECT_EQ(known.ComboBtn.HotPattern, -1);
    EXPECT_EQ(known.ScrollBar1H.Pattern, 3);
    EXPECT_EQ(known.ScrollBar1H.HotPattern, 2);
    EXPECT_EQ(known.ScrollBtnLeft.Pattern, 4);
    EXPECT_EQ(known.ScrollBtnLeft.HotPattern, 2);
}

// A section's own mask comes before its parent's, for every kind of lookup.
TEST(KnownIndexes, OwnMaskBeforeTheParents) {
    const TsSkinModel model = MakeModel({{"BASE", ""}, {"COMBOBTN", "BASE"}, {"TABTOP", "BASE"}},
                                        {{"BASE", "BORDERSMASK", itisaBorder},     // 0
                                         {"BASE", "PATTERN", itisaTexture},        // 1
                                         {"COMBOBTN", "BORDERSMASK", itisaBorder}, // 2
                                         {"COMBOBTN", "PATTERN", itisaTexture},    // 3
                                         {"TABTOP", "BORDERSMASK", itisaBorder}}); // 4
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    EXPECT_EQ(known.ComboBtn.BordersMask, 2);
    EXPECT_EQ(known.ComboBtn.Pattern, 3);
    EXPECT_EQ(known.TabTop.BordersMask, 4);
}

// Without a GLOBALINFO section none of its nine glyphs is looked up, even where masks of
// that name are in the table; the other entries are resolved as usual.
TEST(KnownIndexes, NoGlobalInfoNoCheckGlyphs) {
    std::vector<TMaskSpec> masks;
    for (const TEntry& entry : Entries(TacKnownIndexes{}))
        if (entry.Section == "GLOBALINFO" && !entry.Key.empty())
            masks.push_back({"GLOBALINFO", entry.Key, itisaGlyph});
    masks.push_back({"SCROLLBTNTOP", "GLYPHMASK", itisaGlyph});
    masks.push_back({"TABTOP", "BORDERSMASK", itisaBorder});
    const TsSkinModel model = MakeModel({{"TABTOP", ""}}, masks);
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    for (const TEntry& entry : Entries(known)) {
        SCOPED_TRACE(entry.Name());
        if (entry.Section == "TABTOP")
            ExpectPointsAt(model, entry.Value, "TABTOP", entry.Key);
        else
            EXPECT_EQ(entry.Value, -1); // includes SCROLLBTNTOP, which has no section
    }
}

// Only some of the nine glyphs: the others stay absent.
TEST(KnownIndexes, CheckGlyphsEachOnItsOwn) {
    const TsSkinModel model =
        MakeModel({{"GLOBALINFO", ""}}, {{"GLOBALINFO", "RADIOGRAYED", itisaGlyph},
                                         {"GLOBALINFO", "BOXCHECKED", itisaGlyph}});
    const TacKnownIndexes known = ComputeKnownIndexes(model);
    const std::vector<std::pair<int, int>> cases = {
        {known.BoxChecked, 1},    {known.BoxUnchecked, -1},   {known.BoxGrayed, -1},
        {known.RadioChecked, -1}, {known.RadioUnchecked, -1}, {known.RadioGrayed, 0},
        {known.SmallChecked, -1}, {known.SmallUnchecked, -1}, {known.SmallGrayed, -1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << i;
    EXPECT_EQ(known.GlobalInfo, 0);
}

// Tables of a skin that is not (or no longer) loaded count for nothing.
TEST(KnownIndexes, TablesWithoutALoadedSkinGiveNothing) {
    TsSkinModel model =
        MakeModel({{"GLOBALINFO", ""}, {"TABTOP", ""}}, {{"GLOBALINFO", "BOXCHECKED", itisaGlyph},
                                                         {"TABTOP", "BORDERSMASK", itisaBorder}});
    ASSERT_EQ(ComputeKnownIndexes(model).TabTop.BordersMask, 1);
    model.Loaded = false;
    ExpectAllAbsent(ComputeKnownIndexes(model));
}

// ---- the setup window's skin ---------------------------------------------------------------

// The entries the skin generator gives Topaz (skins/topaz/make_topaz.py), each pointing at the
// mask of that section or, where Topaz's section inherits it, of the parent.
TEST(KnownIndexes, SetupSkin) {
    TsStoredSkins skins;
    testing::ReadSetupSkins(testing::ReadSetupForm(), skins);
    ASSERT_EQ(skins.Count(), 1);
    TsSkinModel model;
    ASSERT_TRUE(LoadSkinPackageData(model, skins.Item(0).Data, "", {}));
    const TacKnownIndexes known = ComputeKnownIndexes(model);

    const struct {
        int value;
        const char* section;
        const char* key;
    } cases[] = {
        {known.GlobalInfo, "GLOBALINFO", ""},
        {known.BoxChecked, "GLOBALINFO", "BOXCHECKED"},
        {known.BoxUnchecked, "GLOBALINFO", "BOXUNCHECKED"},
        {known.BoxGrayed, "GLOBALINFO", "BOXGRAYED"},
        {known.RadioChecked, "GLOBALINFO", "RADIOCHECKED"},
        {known.RadioUnchecked, "GLOBALINFO", "RADIOUNCHECKED"},
        {known.RadioGrayed, "GLOBALINFO", "RADIOGRAYED"},
        {known.SmallChecked, "GLOBALINFO", "SMALLCHECKED"},
        {known.SmallUnchecked, "GLOBALINFO", "SMALLUNCHECKED"},
        {known.SmallGrayed, "GLOBALINFO", "SMALLGRAYED"},
        {known.ComboBtn.Section, "COMBOBTN", ""},
        {known.ComboBtn.BordersMask, "COMBOBTN", "BORDERSMASK"},
        {known.ComboBoxGlyphMask, "COMBOBOX", "GLYPHMASK"},
        {known.ScrollBtnLeft.Section, "SCROLLBTNLEFT", ""},
        {known.ScrollBtnLeft.GlyphMask, "SCROLLBTNLEFT", "GLYPHMASK"},
        {known.ScrollBtnRight.Section, "SCROLLBTNRIGHT", ""},
        {known.ScrollBtnRight.GlyphMask, "SCROLLBTNRIGHT", "GLYPHMASK"},
        {known.ScrollBtnTop.Section, "SCROLLBTNTOP", ""},
        {known.ScrollBtnTop.GlyphMask, "SCROLLBTNTOP", "GLYPHMASK"},
        {known.ScrollBtnBottom.Section, "SCROLLBTNBOTTOM", ""},
        {known.ScrollBtnBottom.GlyphMask, "SCROLLBTNBOTTOM", "GLYPHMASK"},
        {known.ScrollSliderH.Section, "SCROLLSLIDERH", ""},
        {known.ScrollSliderH.BordersMask, "SCROLLSLIDERH", "BORDERSMASK"},
        {known.ScrollSliderV.Section, "SCROLLSLIDERV", ""},
        {known.ScrollSliderV.BordersMask, "SCROLLSLIDERV", "BORDERSMASK"},
        {known.ScrollBar1H.Section, "SCROLLBAR1H", ""},
        {known.ScrollBar1V.Section, "SCROLLBAR1V", ""},
        {known.ScrollBar2H.Section, "SCROLLBAR2H", ""},
        {known.ScrollBar2V.Section, "SCROLLBAR2V", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        ExpectPointsAt(model, c.value, c.section, c.key);
    }
}

} // namespace
} // namespace kalvo
