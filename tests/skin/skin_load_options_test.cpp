// The loads the manager makes: what it passes along (owner, common sections, adjustment, the
// newer-version information) reaches the model from every entry point, and a skin found by
// name loads with the folder found for it.
#include "imaging/bmp_codec.h"
#include "skin/skin_loader.h"
#include "tests/skin/memory_skin_files.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kalvo {
namespace {

using testing::Bitmap;
using testing::Bytes;
using testing::TMemorySkinFiles;
using Entries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// A skin with a master mask and a bitmap file mask, of a newer format than the loader knows.
std::string Options(const std::string& author) {
    return "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nVERSION=7\nAUTHOR=" + author +
           "\n[BUTTON]\nCOLOR=10\n"
           "BORDERSMASK=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n"
           "IMGTOPLEFT=EDGE.BMP\n";
}

std::vector<std::uint8_t> Package(const std::string& author) {
    return WritePackage({{"Options.dat", Bytes(Options(author))},
                         {"Master.bmp", Bitmap(64, 64)},
                         {"Edge.bmp", Bitmap(18, 12)},
                         {"Extra.bmp", Bitmap(9, 6)}});
}

void AddFolderSkin(TMemorySkinFiles& files, const std::string& folder, const std::string& author) {
    files.Add(folder + "Options.dat", Options(author));
    files.Add(folder + "MASTER.BMP", Bitmap(64, 64));
    files.Add(folder + "EDGE.BMP", Bitmap(18, 12));
    files.Add(folder + "EXTRA.BMP", Bitmap(9, 6));
}

// The options a manager passes, with a record of what reached the loader.
struct TManagerOptions {
    int owner = 0; // stands for the manager
    std::vector<std::string> told;
    std::vector<TColor> adjusted; // BUTTON's colour as each adjustment saw it
    TSkinLoadOptions options;

    TManagerOptions() {
        options.OwnerManager = &owner;
        options.Inform = [this](const std::string& text) {
            told.push_back(text);
        };
        options.CommonSections = {"[BUTTON]", "COLOR = 30", "[EXTRA]", "PARENTCLASS=BUTTON",
                                  "HOTPATTERN=EXTRA.BMP"};
        options.Adjust = [this](TsSkinModel& model) {
            TsGeneralData& button = model.SectionTable.at(std::size_t(model.FindSection("BUTTON")));
            adjusted.push_back(button.Color);
            button.Color = 31;
        };
    }
};

TEST(SkinLoadOptions, ReachTheModelFromEveryEntryPoint) {
    TMemorySkinFiles files;
    files.Add("C:\\Skins\\Test.asz", Package("packed file"));
    AddFolderSkin(files, "C:\\Skins\\Blue\\", "folder");
    const TMemoryStream data(Package("package data"));
    struct Case {
        const char* name;
        std::function<bool(TsSkinModel&, const TSkinLoadOptions&)> load;
        std::string folder;
    } cases[] = {
        {"package file",
         [&](TsSkinModel& model, const TSkinLoadOptions& options) {
             return LoadSkinPackageFile(model, files, "C:\\Skins\\Test.asz", "C:\\Prog\\Skins\\",
                                        options);
         },
         "C:\\Prog\\Skins\\"},
        {"package data",
         [&](TsSkinModel& model, const TSkinLoadOptions& options) {
             return LoadSkinPackageData(model, data, "", options);
         },
         ""},
        {"folder",
         [&](TsSkinModel& model, const TSkinLoadOptions& options) {
             return LoadSkinFolder(model, files, "C:\\Skins\\Blue", options);
         },
         "C:\\Skins\\Blue\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TManagerOptions manager;
        TsSkinModel model;
        ASSERT_TRUE(c.load(model, manager.options));
        EXPECT_EQ(model.SkinData.SkinFolder, c.folder);
        EXPECT_EQ(manager.told, std::vector<std::string>{NewerSkinVersionMessage});
        // The adjustment runs once, after the common lines, and its result is kept.
        EXPECT_EQ(manager.adjusted, std::vector<TColor>{30});
        const int button = model.FindSection("BUTTON");
        ASSERT_GE(button, 0);
        EXPECT_EQ(model.SectionTable[std::size_t(button)].Color, 31u);
        const int extra = model.FindSection("EXTRA");
        ASSERT_GE(extra, 0);
        EXPECT_EQ(model.SectionTable[std::size_t(extra)].ParentClass, "BUTTON");
        // Masks of the options, of a bitmap file and of the common lines all belong to the
        // manager.
        for (const char* key : {"BORDERSMASK", "IMGTOPLEFT"})
            EXPECT_GE(model.FindMaskExact("BUTTON", key), 0) << key;
        EXPECT_GE(model.FindMaskExact("EXTRA", "HOTPATTERN"), 0);
        ASSERT_EQ(model.MaskTable.size(), 3u);
        for (const TsMaskData& mask : model.MaskTable)
            EXPECT_EQ(mask.OwnerManager, &manager.owner)
                << mask.SectionName << "/" << mask.PropertyName;
    }
}

TEST(SkinLoadOptions, WithoutOptionsMasksHaveNoOwner) {
    TMemorySkinFiles files;
    AddFolderSkin(files, "C:\\Skins\\Blue\\", "folder");
    TsSkinModel model;
    ASSERT_TRUE(LoadSkinFolder(model, files, "C:\\Skins\\Blue"));
    ASSERT_FALSE(model.MaskTable.empty());
    for (const TsMaskData& mask : model.MaskTable)
        EXPECT_EQ(mask.OwnerManager, nullptr);
    EXPECT_LT(model.FindSection("EXTRA"), 0);
}

// Found by name with a relative skin directory: a packed file is looked for as written (in
// the current folder) while its SkinFolder is the full skin directory; a skin folder is under
// the full directory; internal skins have no folder.
TEST(LoadFoundSkin, EachSourceWithItsFolder) {
    TMemorySkinFiles files;
    files.Program = "C:\\Prog\\";
    files.Add("Skins\\Packed.asz", Package("packed file"));
    AddFolderSkin(files, "C:\\Prog\\Skins\\Aqua\\", "folder");
    TsStoredSkins internal;
    TsStoredSkin& topaz = internal.Add();
    topaz.Name = "Topaz (internal)";
    const std::vector<std::uint8_t> bytes = Package("internal packed");
    topaz.Data.Write(bytes.data(), bytes.size());
    TsStoredSkin& plain = internal.Add();
    plain.Name = "Plain";
    plain.Author = "internal unpacked";
    plain.Version = 7;
    plain.MasterBitmap = TBitmap(64, 64, pf24bit);
    TsSkinImage border;
    border.Right = 54;
    border.Bottom = 36;
    border.SectionName = "BUTTON";
    border.PropertyName = "BORDERSMASK";
    plain.Images = {border};
    TsSkinGeneral button;
    button.SectionName = "BUTTON";
    button.Color = 10;
    plain.GeneralData = {button};

    struct Case {
        const char* asked;
        TSkinSourceKind kind;
        std::string folder;
        const char* author;
    } cases[] = {
        {"Packed", TSkinSourceKind::PackedFile, "C:\\Prog\\Skins\\", "packed file"},
        {"Aqua", TSkinSourceKind::Folder, "C:\\Prog\\Skins\\Aqua\\", "folder"},
        {"Plain", TSkinSourceKind::Internal, "", "internal unpacked"},
        {"Nowhere", TSkinSourceKind::Internal, "", "internal packed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const TSkinSource found = FindSkinSource(files, "Skins", c.asked, internal.Names());
        ASSERT_EQ(found.Kind, c.kind);
        TManagerOptions manager;
        TsSkinModel model;
        model.SkinData.SkinFolder = "before";
        ASSERT_TRUE(LoadFoundSkin(model, files, found, internal, manager.options));
        EXPECT_EQ(model.SkinData.Author, c.author);
        EXPECT_EQ(model.SkinData.SkinFolder, c.folder);
        EXPECT_EQ(manager.told.size(), 1u);
        EXPECT_EQ(manager.adjusted, std::vector<TColor>{30});
        EXPECT_GE(model.FindSection("EXTRA"), 0);
        const int border_mask = model.FindMaskExact("BUTTON", "BORDERSMASK");
        ASSERT_GE(border_mask, 0);
        EXPECT_EQ(model.MaskTable[std::size_t(border_mask)].OwnerManager, &manager.owner);
    }
}

TEST(LoadFoundSkin, NoSourceKeepsTheModel) {
    TMemorySkinFiles files;
    AddFolderSkin(files, "C:\\Program\\Skins\\Aqua\\", "kept");
    TsSkinModel model;
    ASSERT_TRUE(LoadSkinFolder(model, files, "C:\\Program\\Skins\\Aqua"));
    TsStoredSkins internal;
    internal.Add().Name = "Only";
    TSkinSource outside;
    outside.Kind = TSkinSourceKind::Internal;
    outside.InternalIndex = 1;
    const TSkinSource sources[] = {FindSkinSource(files, "Skins", "Nowhere", {}), outside};
    for (const TSkinSource& source : sources) {
        EXPECT_FALSE(LoadFoundSkin(model, files, source, internal));
        EXPECT_EQ(model.SkinData.Author, "kept");
    }
    EXPECT_EQ(sources[0].Kind, TSkinSourceKind::None);
}

} // namespace
} // namespace kalvo
