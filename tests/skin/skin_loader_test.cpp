// Loading skins: masks of every encoding, patterns, section records with inheritance, unpacked
// stored skins and the common sections; a failed load keeps the previous skin, and a bad
// picture or gradient costs only what uses it.
#include "skin/skin_loader.h"

#include "imaging/bmp_codec.h"
#include "imaging/png_writer.h"
#include "skin/skin_error.h"
#include "support/fixtures.h"
#include "tests/skin/memory_skin_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kalvo {
namespace {

using testing::Bitmap;
using testing::Bytes;
using testing::TMemorySkinFiles;
using Entries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Every TPacked stores its package under this one path, and Load reads it back from there, so each
// test sees exactly the entries its constructor wrote.
const char* const SkinFile = "C:\\Skins\\Test.asz";

// A packed skin of the options text and pictures, loaded as the manager loads one.
struct TPacked {
    // In-memory files that the loader reads. The constructor adds the package, and a test may add
    // more; ErrorsLeaveThePreviousModel adds a second package beside it.
    TMemorySkinFiles files;
    // Filled by Load. A later failed load into the same model must leave it as it was, which is
    // how ErrorsLeaveThePreviousModel uses it.
    TsSkinModel model;
    // Each text the loader passes to Inform during Load, in order, such as the message for a skin
    // version newer than the loader knows.
    std::vector<std::string> warnings;

    // Entries are written in order: Options.dat first, then the 256 x 128 master if with_master is
    // set, then the test's pictures. Stored names are mixed case while the options name them
    // upper-cased, which exercises the loader's upper-casing of entry names.
    explicit TPacked(const std::string& options, Entries pictures = {},
                     bool with_master = true) {
        Entries entries = {{"Options.dat", Bytes(options)}};
        // Tests that check only section values pass false, so no master exists and no descriptor
        // cut from a master can become a mask.
        if (with_master)
            entries.push_back({"Master.bmp", Bitmap(256, 128)});
        // The pictures are taken by value, so moving each entry out of them is safe.
        for (auto& entry : pictures)
            entries.push_back(std::move(entry));
        files.Add(SkinFile, WritePackage(entries));
    }
    // Loads through the package-file entry point with skin directory C:\Skins\, which becomes
    // SkinData.SkinFolder. The ASSERT_TRUE only returns from this helper, so on failure the test
    // goes on with whatever the model holds.
    void Load() {
        TSkinLoadOptions options;
        // Captures this, so the TPacked must outlive the load; it does, because Load runs the
        // whole load before returning.
        options.Inform = [this](const std::string& text) {
            warnings.push_back(text);
        };
        ASSERT_TRUE(LoadSkinPackageFile(model, files, SkinFile, "C:\\Skins\\", options));
    }
    // A missing mask gives index -1. EXPECT_GE reports it with its section and key, and at() on
    // size_t(-1) then throws std::out_of_range instead of reading outside the table.
    const TsMaskData& Mask(const std::string& section, const std::string& key) const {
        const int index = model.FindMaskExact(section, key);
        EXPECT_GE(index, 0) << section << "/" << key;
        return model.MaskTable.at(std::size_t(index));
    }
    // Same pattern as Mask: a missing section is reported by name and then throws from at() rather
    // than returning a wrong record.
    const TsGeneralData& Section(const std::string& name) const {
        const int index = model.FindSection(name);
        EXPECT_GE(index, 0) << name;
        return model.SectionTable.at(std::size_t(index));
    }
};

// Names the master as MASTER.BMP while the package stores Master.bmp. The match works because
// entry names are upper-cased for the comparison. Tests append their own sections to this text.
const std::string Global = "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n";

// Each descriptor kind gives a rectangle and its counts. For the ^ border, the first four numbers
// are the rectangle, the next four the margins, then image count, mask type, stretch and border
// width. The @ glyph and ~ texture kinds carry fewer fields, and the unset ones read as 0.
TEST(SkinLoaderMasks, MasterDescriptorsGiveTheirFields) {
    TPacked skin(Global +
                 "[BUTTON]\n"
                 "BORDERSMASK=^0043^0041^0056^0081^0001^0001^0001^0001^1^0^1^1\n"
                 "GLYPHMASK=@0030@0002@0162@0021@3@0\n"
                 "PATTERN=~0030~0000~0146~0001~01~0\n"
                 "HOTPATTERN=~0030~0000~0146~0001~01\n"
                 "[PANEL]\n"
                 "BORDERSMASK=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n");
    skin.Load();
    // One row per mask, listing every field the descriptor sets, so all five masks are checked
    // against one loop.
    struct Case {
        const char* section;
        const char* key;
        TRect rect;
        int image_count, mask_type, stretch, border_width, wl, wt, wr, wb;
        TacImgType type;
    } cases[] = {
        {"BUTTON", "BORDERSMASK", {43, 41, 56, 81}, 1, 0, 1, 1, 1, 1, 1, 1, itisaBorder},
        {"BUTTON", "GLYPHMASK", {30, 2, 162, 21}, 3, 0, 0, 0, 0, 0, 0, 0, itisaGlyph},
        {"BUTTON", "PATTERN", {30, 0, 146, 1}, 1, 0, 1, 0, 0, 0, 0, 0, itisaTexture},
        {"BUTTON", "HOTPATTERN", {30, 0, 146, 1}, 1, 0, 1, 0, 0, 0, 0, 0, itisaTexture},
        // Margins 0 and no border width over 54 x 36, three images, one mask row.
        {"PANEL", "BORDERSMASK", {0, 0, 54, 36}, 3, 1, 1, 0, 6, 6, 6, 6, itisaBorder},
    };
    // SCOPED_TRACE tags each failure with the section and key, because every row runs the same
    // expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const TsMaskData& mask = skin.Mask(c.section, c.key);
        EXPECT_EQ(mask.SourceRect, c.rect);
        EXPECT_EQ(mask.ImageCount, c.image_count);
        EXPECT_EQ(mask.MaskType, c.mask_type);
        EXPECT_EQ(mask.StretchMode, c.stretch);
        EXPECT_EQ(mask.BorderWidth, c.border_width);
        EXPECT_EQ((std::vector<int>{mask.WL, mask.WT, mask.WR, mask.WB}),
                  (std::vector<int>{c.wl, c.wt, c.wr, c.wb}));
        EXPECT_EQ(mask.ImgType, c.type);
        // Masks cut from the master hold no picture of their own; only external and bitmap-file
        // masks carry Image.
        EXPECT_FALSE(mask.Image);
    }
    // The texture cut after position 24 has no mask type; at 25 characters it has one.
    EXPECT_EQ(skin.Mask("BUTTON", "PATTERN").MaskType, 0);
    // PANEL's margins were written as 0 and are derived. Its 54 x 36 rectangle holds 3 images over
    // 2 rows (mask type 1), so one state image is 18 x 18, and a third of that gives 6.
    const TsMaskData& margins = skin.Mask("PANEL", "BORDERSMASK");
    EXPECT_EQ(MaskMarginLeft(margins), 6);
    EXPECT_EQ(MaskMarginBottom(margins), 6);

    // The master is kept in 24 bits and made transparent with the colour checked below.
    EXPECT_EQ(skin.model.MasterBitmap.PixelFormat(), pf24bit);
    EXPECT_TRUE(skin.model.MasterBitmap.Transparent());
    EXPECT_EQ(skin.model.MasterBitmap.TransparentColor(), TColor(0xFF00FF));
    // The folder passed to Load, trailing backslash included, becomes the skin's folder for a
    // packed file.
    EXPECT_EQ(skin.model.SkinData.SkinFolder, "C:\\Skins\\");
}

// Same descriptor as PATTERN above, but with the 25th character present, so the mask type (1) is
// read.
TEST(SkinLoaderMasks, TextureMaskTypeFromPositionTwentyFive) {
    TPacked skin(Global + "[BUTTON]\nPATTERN=~0030~0000~0146~0001~01~1\n");
    skin.Load();
    EXPECT_EQ(skin.Mask("BUTTON", "PATTERN").MaskType, 1);
}

// Each line here is well-formed digit-wise but describes nothing usable. A and B have 0 images, C
// reaches x = 300 on a 256-wide master, and D has left 54 past right 0; E, F and G are
// placeholders. None of them makes a mask, and the load still succeeds.
TEST(SkinLoaderMasks, MalformedDescriptorsMakeNoMask) {
    TPacked skin(Global +
                 "[BUTTON]\n"
                 "A=^0000^0000^0054^0036^0000^0000^0000^0000^0^1^1^0\n"  // no images
                 "B=@0030@0002@0162@0021@0@0\n"                          // no images
                 "C=^0000^0000^0300^0036^0000^0000^0000^0000^3^1^1^0\n"  // past the master
                 "D=^0054^0000^0000^0036^0000^0000^0000^0000^3^1^1^0\n"  // inverted
                 "E=N/A\n"
                 "F=\n"
                 "G=#\n");
    skin.Load();
    // Empty rather than partly filled: not one of the seven lines leaves an entry behind.
    EXPECT_TRUE(skin.model.MaskTable.empty());
}

// A master named but absent from the package is not an error. The master stays empty, and every
// descriptor cut from it is dropped, while the load itself still succeeds.
TEST(SkinLoaderMasks, WithoutMasterBitmapCutMasksAreAbsent) {
    TPacked skin("[GLOBALINFO]\nMASTERBITMAP=MISSING.BMP\n[BUTTON]\n"
                 "BORDERSMASK=^0043^0041^0056^0081^0001^0001^0001^0001^1^0^1^1\n");
    skin.Load();
    EXPECT_TRUE(skin.model.MasterBitmap.Empty());
    EXPECT_TRUE(skin.model.MaskTable.empty());
}

// The four pixels cover each rule. Pixels 0 and 1 are pure white at full and partial alpha and
// become transparent black; pixel 2 is off by one in red and is kept; pixel 3 keeps its colour and
// alpha 128.
TEST(SkinLoaderMasks, ExternalPngFoundByUpperCasedEntryName) {
    // Pure white of any alpha becomes transparent black; near-white stays.
    TBitmap glow(4, 1, pf32bit);
    glow.SetPixel(0, 0, RGBColor(255, 255, 255), 255);
    glow.SetPixel(1, 0, RGBColor(255, 255, 255), 90);
    glow.SetPixel(2, 0, RGBColor(254, 255, 255), 255);
    glow.SetPixel(3, 0, RGBColor(10, 20, 30), 128);
    // The package stores Glow.png. GLOW0 names it upper-cased and is found; GLOW1 names it in
    // lower case and is not.
    TPacked skin(Global +
                     "[BUTTON]\n"
                     "GLOW0=!GLOW.PNG!1!0!3!0016!0015!0014!0013\n"
                     "GLOW1=!glow.png!1!0!3!0016!0016!0016!0016\n",
                 {{"Glow.png", EncodePNG(glow)}});
    skin.Load();
    // The entry name is upper-cased before comparison but the value is not, so glow.png never
    // matches.
    EXPECT_LT(skin.model.FindMaskExact("BUTTON", "GLOW1"), 0) << "a lower-case name is ignored";
    // An external picture's mask covers the whole picture (4 x 1) and carries the four margins
    // written after its first three fields.
    const TsMaskData& mask = skin.Mask("BUTTON", "GLOW0");
    ASSERT_TRUE(mask.Image);
    EXPECT_EQ(mask.Image->PixelFormat(), pf32bit);
    EXPECT_EQ(mask.SourceRect, (TRect{0, 0, 4, 1}));
    EXPECT_EQ(mask.StretchMode, 4);
    EXPECT_EQ(mask.ImgType, itisaGlow);
    EXPECT_EQ((std::vector<int>{mask.WL, mask.WT, mask.WR, mask.WB}),
              (std::vector<int>{16, 15, 14, 13}));
    const TBitmap& image = *mask.Image;
    for (int x : {0, 1}) {
        EXPECT_EQ(image.Pixel(x, 0), TColor(0)) << x;
        EXPECT_EQ(image.Alpha(x, 0), 0) << x;
    }
    EXPECT_EQ(image.Pixel(2, 0), RGBColor(254, 255, 255));
    EXPECT_EQ(image.Alpha(2, 0), 255);
    EXPECT_EQ(image.Pixel(3, 0), RGBColor(10, 20, 30));
    EXPECT_EQ(image.Alpha(3, 0), 128);
}

// An external picture written with a ! prefix and a bare file name value both load the named entry
// as the mask's own Image.
TEST(SkinLoaderMasks, ExternalAndBitmapFilePictures) {
    TPacked skin(Global +
                     "[BUTTON]\n"
                     "BORDERSMASK=!BUTTONHUGE.BMP!3!1!0!0047!0046!0045!0044\n"
                     "IMGTOPLEFT=!CORNER.BMP!1!1!2\n"
                     "PATTERN=!CORNER.BMP!1!0!1\n"
                     "[Panel]\n"
                     "Skin=CORNER.BMP\n"
                     "OTHER=NOWHERE.BMP\n"
                     "MIXED=Corner.bmp\n",
                 {{"ButtonHuge.bmp", Bitmap(90, 60)},
                  {"Corner.bmp", Bitmap(36, 24)}});
    skin.Load();
    // BUTTONHUGE.BMP is 90 x 60. The whole picture is the source rectangle, and the image count
    // and mask type come from the first two fields after the name.
    const TsMaskData& border = skin.Mask("BUTTON", "BORDERSMASK");
    ASSERT_TRUE(border.Image);
    EXPECT_EQ(border.Image->PixelFormat(), pf24bit);
    EXPECT_EQ(border.SourceRect, (TRect{0, 0, 90, 60}));
    EXPECT_EQ((std::vector<int>{border.ImageCount, border.MaskType, border.WL, border.WB}),
              (std::vector<int>{3, 1, 47, 44}));
    // Fewer than five fields: a third of a state image.
    const TsMaskData& corner = skin.Mask("BUTTON", "IMGTOPLEFT");
    EXPECT_EQ(corner.ImgType, itisaGlyph);
    EXPECT_EQ((std::vector<int>{corner.WL, corner.WT, corner.WR, corner.WB}),
              (std::vector<int>{12, 4, 12, 4}));
    // A bitmap file name alone: a border of three images over one mask row, names upper-cased.
    const TsMaskData& file = skin.Mask("PANEL", "SKIN");
    ASSERT_TRUE(file.Image);
    EXPECT_EQ((std::vector<int>{file.ImageCount, file.MaskType, file.WL, file.WT, file.WR,
                                file.WB}),
              (std::vector<int>{3, 1, 4, 4, 4, 4}));
    EXPECT_EQ(file.ImgType, itisaBorder);
    // A value naming no entry in the package makes no mask and raises no error.
    EXPECT_LT(skin.model.FindMaskExact("PANEL", "OTHER"), 0);
    // Entry names are upper-cased for the comparison, the value is not.
    EXPECT_LT(skin.model.FindMaskExact("PANEL", "MIXED"), 0);
}

// Older text form: the master's rectangle in the first parentheses, then image count and mask
// type. The 30 x 18 rectangle over 3 images and 2 rows gives 10 x 9 per image, a third of which is
// 3 both ways after integer division.
TEST(SkinLoaderMasks, LegacyDescriptorCutFromTheMaster) {
    TPacked skin(Global + "[Button]\nBordersMask=#MASTER (10,20,40,38) (3,1)\n");
    skin.Load();
    const TsMaskData& mask = skin.Mask("BUTTON", "BORDERSMASK");
    EXPECT_EQ(mask.SourceRect, (TRect{10, 20, 40, 38}));
    EXPECT_EQ((std::vector<int>{mask.ImageCount, mask.MaskType, mask.BorderWidth,
                                mask.StretchMode, mask.WL, mask.WT}),
              (std::vector<int>{3, 1, 0, 1, 3, 3}));
}

// The two JPEGs differ only in width, 300 against 299. The wider one goes to PatternTable, and the
// narrower one becomes a one-image texture in MaskTable. Stored entry big.jpg is still found as
// BIG.JPG.
TEST(SkinLoaderPatterns, LargeJPEGIsAPatternSmallOneATexture) {
    TPacked skin(Global + "[FORM]\nPATTERN=BIG.JPG\nHOTPATTERN=SMALL.JPEG\n",
                 {{"big.jpg", test::FixtureBytes("skin_pattern_300x300.jpg")},
                  {"SMALL.JPEG", test::FixtureBytes("skin_pattern_299x300.jpg")}});
    skin.Load();
    ASSERT_EQ(skin.model.PatternTable.size(), 1u);
    const TsPatternData& pattern = skin.model.PatternTable[0];
    EXPECT_EQ(pattern.PropertyName, "PATTERN");
    ASSERT_TRUE(pattern.Image);
    EXPECT_EQ(pattern.Image->Width(), 300);
    const int section = skin.model.FindSection("FORM");
    // A section's pattern and texture are looked up separately, so HOTPATTERN is absent as a
    // pattern yet present as a texture.
    EXPECT_EQ(skin.model.FindPattern(section, "FORM", "PATTERN"), 0);
    EXPECT_LT(skin.model.FindPattern(section, "FORM", "HOTPATTERN"), 0);
    const int texture = skin.model.FindTexture(section, "FORM", "HOTPATTERN");
    ASSERT_GE(texture, 0);
    // The index from FindTexture points into MaskTable, not PatternTable.
    const TsMaskData& mask = skin.model.MaskTable[std::size_t(texture)];
    EXPECT_EQ(mask.ImageCount, 1);
    ASSERT_TRUE(mask.Image);
    EXPECT_EQ(mask.Image->Width(), 299);
    EXPECT_EQ(mask.Image->PixelFormat(), pf24bit);
}

// ---- section records --------------------------------------------------------------------

TEST(SkinLoaderSections, GlobalValues) {
    // No master is needed for section values, so with_master is false. Keys starting with BI and
    // SHADOW1 fill SkinData, while COLOR, FONTCOLOR and HOTCOLOR go to GLOBALINFO's own section
    // record.
    TPacked skin(
        "[GLOBALINFO]\nVERSION=6.14\nCOLOR=16313565\nFONTCOLOR=3484708\nHOTCOLOR=16777215\n"
        "BORDERCOLOR=13680037\nSHADOW1COLOR=7493437\nSHADOW1OFFSET=1\nSHADOW1BLUR=2\n"
        "BISPACE=-1\nBIVALIGN=1\nBILEFT=2\nBIRIGHT=2\nBICONCLOSEGLOW=1\nBICONCLOSEGLOWMARGIN=9\n"
        "AUTHOR=Someone\nDESCRIPTION=Light blue-grey #2, see (c) 2026\n",
        {}, false);
    skin.Load();
    const TsSkinData& data = skin.model.SkinData;
    EXPECT_DOUBLE_EQ(data.Version, 6.14);
    EXPECT_EQ(data.BorderColor, 13680037u);
    EXPECT_EQ(data.Shadow1Color, 7493437u);
    // Shadow1Transparency and MaxGlowCount are not written and read back as 0. CloseGlowCount and
    // CloseGlowMargin come from the BICONCLOSEGLOW keys.
    EXPECT_EQ((std::vector<int>{data.Shadow1Offset, data.Shadow1Blur, data.Shadow1Transparency,
                                data.BISpace, data.BIVAlign, data.BILeft, data.BIRight,
                                data.CloseGlowCount, data.CloseGlowMargin, data.MaxGlowCount}),
              (std::vector<int>{1, 2, 0, -1, 1, 2, 2, 1, 9, 0}));
    EXPECT_EQ(data.Author, "Someone");
    // A "#" in a text makes no mask and no error.
    EXPECT_EQ(data.Description, "Light blue-grey #2, see (c) 2026");
    EXPECT_TRUE(skin.model.MaskTable.empty());
    // Version 6.14 is not newer than the loader knows, so nothing is reported.
    EXPECT_TRUE(skin.warnings.empty());
    // GLOBALINFO is also an ordinary section record, so its colours are read through Section like
    // any other.
    const TsGeneralData& global = skin.Section("GLOBALINFO");
    EXPECT_EQ(global.Color, 16313565u);
    EXPECT_EQ(global.FontColor.Color, 3484708u);
    EXPECT_EQ(global.HotColor, 16777215u);
}

// Without GLOBALINFO, SkinData keeps its defaults, among them a shadow blur of -1. A section with
// no keys gets the record defaults checked below.
TEST(SkinLoaderSections, DefaultsWithoutGlobalInfo) {
    TPacked skin("[BUTTON]\n", {}, false);
    skin.Load();
    EXPECT_EQ(skin.model.SkinData.Shadow1Blur, -1);
    const TsGeneralData& button = skin.Section("BUTTON");
    EXPECT_EQ(button.Color, 0xFFFFFFu);
    EXPECT_EQ(button.HotColor, 0xFFFFFFu);
    EXPECT_EQ(button.FadingIterations, 5);
    // The default plain gradient text is a single space that yields no steps, while the hot one is
    // empty.
    EXPECT_EQ(button.GradientData, " ");
    EXPECT_TRUE(button.GradientSteps.empty());
    EXPECT_EQ(button.HotGradientData, "");
    EXPECT_EQ(button.FontColor.TCLeft, clNone);
    EXPECT_EQ(button.BordersMaskIndex, -1);
}

// The cut-off lies between 6.29 and 6.30. A newer version adds one Inform message and the load
// goes on, so BUTTON is still read.
TEST(SkinLoaderSections, NewerVersionInformsAndGoesOn) {
    for (const auto& [version, informs] :
         std::vector<std::pair<std::string, bool>>{{"6.29", false}, {"6.30", true}}) {
        TPacked skin("[GLOBALINFO]\nVERSION=" + version + "\n[BUTTON]\n", {}, false);
        skin.Load();
        EXPECT_EQ(skin.warnings.size(), informs ? 1u : 0u) << version;
        EXPECT_GE(skin.model.FindSection("BUTTON"), 0);
    }
}

// RADIOBUTTON has no PARENTCLASS and inherits nothing, whatever its name. RADIOBUTTON2 takes
// CHECKBOX's values, since its N/A mask and FONTCOLOR=-1 count as unset. GRANDCHILD inherits
// through two links and overrides TCLEFT. SELF names itself, and LOOPA and LOOPB name each other.
TEST(SkinLoaderSections, ParentClassInheritance) {
    TPacked skin(Global +
                 "[CHECKBOX]\nFONTCOLOR=255\nTCLEFT=65280\nGIVEOWNFONT=TRUE\n"
                 "GRADIENTDATA=16777215;16313565;51;0;0\n"
                 "BORDERSMASK=^0043^0041^0056^0081^0001^0001^0001^0001^1^0^1^1\n"
                 "[RADIOBUTTON]\n"
                 "[RADIOBUTTON2]\nPARENTCLASS=CHECKBOX\nBORDERSMASK=N/A\nFONTCOLOR=-1\n"
                 "[GRANDCHILD]\nPARENTCLASS=RADIOBUTTON2\nTCLEFT=12\n"
                 "[SELF]\nPARENTCLASS=SELF\nCOLOR=$0000FF\n"
                 "[LOOPA]\nPARENTCLASS=LOOPB\n"
                 "[LOOPB]\nPARENTCLASS=LOOPA\n");
    skin.Load();
    const TsGeneralData& alone = skin.Section("RADIOBUTTON");
    EXPECT_EQ(alone.FontColor.Color, 0u);
    EXPECT_EQ(alone.FontColor.TCLeft, clNone);
    EXPECT_EQ(alone.BordersMaskIndex, -1);

    const TsGeneralData& child = skin.Section("RADIOBUTTON2");
    EXPECT_EQ(child.ParentClass, "CHECKBOX");
    EXPECT_EQ(child.FontColor.Color, 255u);
    EXPECT_EQ(child.FontColor.TCLeft, 65280u);
    EXPECT_TRUE(child.GiveOwnFont);
    ASSERT_EQ(child.GradientSteps.size(), 1u);
    // The child's BordersMaskIndex points at the parent's mask row, and FindMask through the child
    // resolves to the same row.
    const int parent_mask = skin.model.FindMaskExact("CHECKBOX", "BORDERSMASK");
    ASSERT_GE(parent_mask, 0);
    EXPECT_EQ(child.BordersMaskIndex, parent_mask);
    EXPECT_EQ(skin.model.FindMask(skin.model.FindSection("RADIOBUTTON2"), "RADIOBUTTON2",
                                  "BORDERSMASK"),
              parent_mask);

    const TsGeneralData& grandchild = skin.Section("GRANDCHILD");
    EXPECT_EQ(grandchild.FontColor.Color, 255u);
    EXPECT_EQ(grandchild.FontColor.TCLeft, 12u);
    EXPECT_EQ(grandchild.BordersMaskIndex, parent_mask);

    // A section that is its own parent keeps its own values and otherwise gets defaults; the $
    // prefix reads the colour as hex.
    const TsGeneralData& self = skin.Section("SELF");
    EXPECT_EQ(self.Color, 0xFFu);
    EXPECT_EQ(self.FontColor.Color, 0u);
    EXPECT_EQ(self.FadingIterations, 5);

    // A chain that comes back counts as absent.
    const TsGeneralData& loop = skin.Section("LOOPA");
    EXPECT_EQ(loop.Color, 0xFFFFFFu);
    EXPECT_EQ(skin.model.FindMask(skin.model.FindSection("LOOPA"), "LOOPA", "BORDERSMASK"), -1);
}

// Section records keep the case of their header, and FindSection compares case-sensitively, while
// mask section names are upper-cased.
TEST(SkinLoaderSections, SectionNamesAreKeptAsWritten) {
    TPacked skin("[Button]\nCOLOR=1\n", {}, false);
    skin.Load();
    EXPECT_EQ(skin.model.FindSection("BUTTON"), -1);
    EXPECT_EQ(skin.model.FindSection("Button"), 0);
}

// Steps are read in groups of five words, the first four filling a step. Eleven words give two
// full groups with one word left over, and the written 140 comes back as 100. The hot list's five
// words make one step with mode 2.
TEST(SkinLoaderSections, GradientDataOfElevenWordsGivesTwoSteps) {
    TPacked skin("[FORM]\nGRADIENTDATA=16777215;16313565;51;0;0;16313565;16114894;140;1;0;7\n"
                 "HOTGRADIENTDATA=1;2;3;2;0\n",
                 {}, false);
    skin.Load();
    const TsGeneralData& form = skin.Section("FORM");
    ASSERT_EQ(form.GradientSteps.size(), 2u);
    EXPECT_EQ(form.GradientSteps[0], (GradientStep{16777215, 16313565, 51, 0}));
    EXPECT_EQ(form.GradientSteps[1], (GradientStep{16313565, 16114894, 100, 1}));
    ASSERT_EQ(form.HotGradientSteps.size(), 1u);
    EXPECT_EQ(form.HotGradientSteps[0].Mode, 2);
}

// Every key the painters and controls read, as written, through PARENTCLASS, and by default.
TEST(SkinLoaderSections, EveryKeyThePaintersReadComesBack) {
    TPacked skin(Global +
                 "[BASE]\n"
                 "TRANSPARENCY=35\nGRADIENTPERCENT=40\nIMAGEPERCENT=45\nGLOW=2\nGLOWMARGIN=9\n"
                 "SHOWFOCUS=TRUE\nFADINGENABLED=true\nFADINGITERATIONS=7\n"
                 "HOTFONTCOLOR=$0000FF\nHOTTCLEFT=11\nHOTTCTOP=12\nHOTTCRIGHT=13\n"
                 "HOTTCBOTTOM=14\nHOTCOLOR=65280\nHOTTRANSPARENCY=60\nHOTGRADIENTPERCENT=70\n"
                 "HOTGRADIENTDATA=255;65280;30;1;0\nHOTIMAGEPERCENT=80\n"
                 "IMGTOPLEFT=@0000@0000@0009@0006@3@0\nIMGTOPRIGHT=@0010@0000@0019@0006@3@0\n"
                 "IMGBTMLEFT=@0020@0000@0029@0006@3@0\nIMGBTMRIGHT=@0030@0000@0039@0006@3@0\n"
                 "[CHILD]\nPARENTCLASS=BASE\n"
                 "[BARE]\n");
    skin.Load();
    using Field = std::int64_t (*)(const TsGeneralData&);
    struct Case {
        const char* key;
        Field field;
        std::int64_t written;
        std::int64_t fallback;
    } cases[] = {
        {"TRANSPARENCY", [](const TsGeneralData& d) -> std::int64_t { return d.Transparency; }, 35,
         0},
        {"GRADIENTPERCENT",
         [](const TsGeneralData& d) -> std::int64_t { return d.GradientPercent; }, 40, 0},
        {"IMAGEPERCENT", [](const TsGeneralData& d) -> std::int64_t { return d.ImagePercent; }, 45,
         0},
        {"GLOW", [](const TsGeneralData& d) -> std::int64_t { return d.GlowCount; }, 2, 0},
        {"GLOWMARGIN", [](const TsGeneralData& d) -> std::int64_t { return d.GlowMargin; }, 9, 0},
        {"SHOWFOCUS", [](const TsGeneralData& d) -> std::int64_t { return d.ShowFocus; }, 1, 0},
        {"FADINGENABLED", [](const TsGeneralData& d) -> std::int64_t { return d.FadingEnabled; }, 1,
         0},
        {"FADINGITERATIONS",
         [](const TsGeneralData& d) -> std::int64_t { return d.FadingIterations; }, 7, 5},
        {"HOTFONTCOLOR",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotFontColor.Color; }, 255, 0},
        {"HOTTCLEFT", [](const TsGeneralData& d) -> std::int64_t { return d.HotFontColor.TCLeft; },
         11, clNone},
        {"HOTTCTOP", [](const TsGeneralData& d) -> std::int64_t { return d.HotFontColor.TCTop; },
         12, clNone},
        {"HOTTCRIGHT",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotFontColor.TCRight; }, 13, clNone},
        {"HOTTCBOTTOM",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotFontColor.TCBottom; }, 14,
         clNone},
        {"HOTCOLOR", [](const TsGeneralData& d) -> std::int64_t { return d.HotColor; }, 65280,
         0xFFFFFF},
        {"HOTTRANSPARENCY",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotTransparency; }, 60, 0},
        {"HOTGRADIENTPERCENT",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotGradientPercent; }, 70, 0},
        {"HOTGRADIENTDATA",
         [](const TsGeneralData& d) -> std::int64_t {
             // HOTGRADIENTDATA is checked by its step count: 1 when written or inherited, 0 by
             // default.
             return std::int64_t(d.HotGradientSteps.size());
         },
         1, 0},
        {"HOTIMAGEPERCENT",
         [](const TsGeneralData& d) -> std::int64_t { return d.HotImagePercent; }, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.field(skin.Section("BASE")), c.written);
        EXPECT_EQ(c.field(skin.Section("CHILD")), c.written) << "inherited";
        EXPECT_EQ(c.field(skin.Section("BARE")), c.fallback) << "default";
    }
    // A child inherits the raw gradient text as well as the parsed steps.
    EXPECT_EQ(skin.Section("CHILD").HotGradientData, "255;65280;30;1;0");
    ASSERT_EQ(skin.Section("BASE").HotGradientSteps.size(), 1u);
    EXPECT_EQ(skin.Section("BASE").HotGradientSteps[0], (GradientStep{255, 65280, 30, 1}));
    EXPECT_EQ(skin.Section("BARE").HotGradientData, "");

    // The corner images: the section's own masks, the parent's for the child, none by default.
    struct Corner {
        const char* key;
        std::int32_t TsGeneralData::*index;
        int left;
    } corners[] = {
        {"IMGTOPLEFT", &TsGeneralData::CornerTopLeftIndex, 0},
        {"IMGTOPRIGHT", &TsGeneralData::CornerTopRightIndex, 10},
        {"IMGBTMLEFT", &TsGeneralData::CornerBottomLeftIndex, 20},
        {"IMGBTMRIGHT", &TsGeneralData::CornerBottomRightIndex, 30},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.key);
        // The @ corner descriptors are 9 x 6 rectangles at x = 0, 10, 20 and 30, and each record
        // index must point at the mask with that key.
        const int mask = skin.Section("BASE").*c.index;
        ASSERT_GE(mask, 0);
        EXPECT_EQ(skin.model.MaskTable[std::size_t(mask)].PropertyName, c.key);
        EXPECT_EQ(skin.model.MaskTable[std::size_t(mask)].SourceRect,
                  (TRect{c.left, 0, c.left + 9, 6}));
        // The child shares the parent's mask row rather than a copy of it.
        EXPECT_EQ(skin.Section("CHILD").*c.index, mask);
        EXPECT_EQ(skin.Section("BARE").*c.index, -1);
    }
}

// COLOR is resolved to the platform's colour; HOTCOLOR is stored as written.
TEST(SkinLoaderSections, SystemColoursResolvedOnlyInColor) {
    // The system colour code is written into the options as a signed 32-bit decimal number.
    const std::string face = std::to_string(std::int32_t(SystemColor(scBtnFace)));
    TPacked skin("[FORM]\nCOLOR=" + face + "\nHOTCOLOR=" + face + "\n", {}, false);
    skin.Load();
    // COLOR holds the colour resolved through SysColorRGB, while HOTCOLOR keeps the system code
    // itself.
    EXPECT_EQ(skin.Section("FORM").Color, SysColorRGB(scBtnFace));
    EXPECT_EQ(skin.Section("FORM").HotColor, SystemColor(scBtnFace));
}

// The corner images of GLOBALINFO are masks like any other, but its record binds none.
TEST(SkinLoaderSections, GlobalInfoBindsNoCorners) {
    // The masks under GLOBALINFO are made and can be found, but its record's corner and border
    // indexes stay -1.
    TPacked skin(Global + "IMGTOPLEFT=@0000@0000@0009@0006@3@0\n"
                          "BORDERSMASK=^0043^0041^0056^0081^0001^0001^0001^0001^1^0^1^1\n");
    skin.Load();
    EXPECT_GE(skin.model.FindMaskExact("GLOBALINFO", "IMGTOPLEFT"), 0);
    EXPECT_EQ(skin.Section("GLOBALINFO").CornerTopLeftIndex, -1);
    EXPECT_EQ(skin.Section("GLOBALINFO").BordersMaskIndex, -1);
}

// ---- failures keep the previous skin ---------------------------------------------------

TEST(SkinLoaderFailures, ErrorsLeaveThePreviousModel) {
    // The first load fills the model. Each case below then loads a bad package into the same model
    // and must leave it unchanged.
    TPacked good("[GLOBALINFO]\nAUTHOR=Good\n[BUTTON]\n", {}, false);
    good.Load();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool throws;
    };
    // A one-entry package whose last 6 bytes are then removed.
    std::vector<std::uint8_t> truncated =
        WritePackage({{"Options.dat", Bytes("[GLOBALINFO]\nAUTHOR=Bad\n")}});
    truncated.resize(truncated.size() - 6);
    // Bad text or bad structure throws, while a file with the wrong signature returns false with
    // one warning instead of throwing.
    const Case cases[] = {
        {"strict integer",
         WritePackage({{"Options.dat", Bytes("[GLOBALINFO]\nAUTHOR=Bad\nSHADOW1OFFSET=x\n")}}),
         true},
        {"descriptor digits",
         WritePackage({{"Options.dat", Bytes("[A]\nB=@00x0@0002@0162@0021@3@0\n")}}), true},
        {"truncated package", truncated, true},
        {"wrong signature", Bytes("PK\x03\x04 not a skin at all"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        good.files.Add("C:\\Skins\\Bad.asz", c.file);
        std::vector<std::string> warnings;
        bool loaded = true;
        TSkinLoadOptions options;
        options.Inform = [&](const std::string& t) {
            warnings.push_back(t);
        };
        // The result is stored through a reference, so the throwing and non-throwing paths share
        // one call.
        auto load = [&] {
            loaded = LoadSkinPackageFile(good.model, good.files, "C:\\Skins\\Bad.asz",
                                         "C:\\Skins\\", options);
        };
        if (c.throws) {
            EXPECT_ANY_THROW(load());
        } else {
            load();
            EXPECT_FALSE(loaded);
            EXPECT_EQ(warnings, std::vector<std::string>{NotASkinPackageWarning});
        }
        // BUTTON at index 1 follows GLOBALINFO at 0, so the previous section table is intact as
        // well as SkinData.
        EXPECT_EQ(good.model.SkinData.Author, "Good");
        EXPECT_EQ(good.model.FindSection("BUTTON"), 1);
    }
}

// A gradient list with a word that is not a number loses its steps; the section, its other
// values and every other section load. Words that are never read do not matter.
TEST(SkinLoaderFailures, GradientWordThatIsNotANumberCostsThatGradient) {
    // 3O holds a letter O, not a zero. The bad hot word is in the second group, so the whole hot
    // list goes too. UNREAD's bad words are the unread fifth word and a leftover short of a group.
    TPacked skin("[GLOBALINFO]\nVERSION=6.14\n"
                 "[BAD]\nCOLOR=7\nGRADIENTPERCENT=50\nGRADIENTDATA=255;65280;3O;0;0\n"
                 "HOTGRADIENTDATA=1;2;3;0;0;4;x;6;0;0\n"
                 "[CHILD]\nPARENTCLASS=BAD\nHOTGRADIENTDATA=1;2;3;1;0\n"
                 "[UNREAD]\nGRADIENTDATA=1;2;3;0;fifth;leftover\n"
                 "[GOOD]\nGRADIENTDATA=1;2;3;2;0\n",
                 {}, false);
    skin.Load();
    const TsGeneralData& bad = skin.Section("BAD");
    EXPECT_TRUE(bad.GradientSteps.empty());
    EXPECT_TRUE(bad.HotGradientSteps.empty()) << "a bad word in the second step";
    EXPECT_EQ(bad.GradientData, "255;65280;3O;0;0") << "the text stays as written";
    EXPECT_EQ(bad.Color, 7u);
    EXPECT_EQ(bad.GradientPercent, 50);
    // CHILD inherits BAD's bad plain list but keeps its own valid hot list.
    const TsGeneralData& child = skin.Section("CHILD");
    EXPECT_TRUE(child.GradientSteps.empty()) << "the inherited list is as bad";
    EXPECT_EQ(child.HotGradientSteps, (TsGradArray{{1, 2, 3, 1}}));
    EXPECT_EQ(skin.Section("UNREAD").GradientSteps, (TsGradArray{{1, 2, 3, 0}}));
    EXPECT_EQ(skin.Section("GOOD").GradientSteps, (TsGradArray{{1, 2, 3, 2}}));
    EXPECT_DOUBLE_EQ(skin.model.SkinData.Version, 6.14);
}

// Stored records and common lines follow the same gradient rule as options text: a bad word loses
// that list and nothing else.
TEST(SkinLoaderFailures, GradientWordThatIsNotANumberInStoredAndCommonSections) {
    TsStoredSkin stored;
    TsSkinGeneral button;
    button.SectionName = "BUTTON";
    button.GradientData = "1;2;3;0;0";
    button.HotGradientData = "1;2;?;0;0";
    stored.GeneralData = {button};
    // A stored skin alone, with no options or package; the common lines add a PANEL section after
    // it.
    TSkinLoadSource source;
    source.Stored = &stored;
    source.CommonSections = {"[PANEL]", "GRADIENTDATA=9;9;x;0;0", "COLOR=5"};
    TsSkinModel model;
    LoadSkin(model, source);
    const TsGeneralData& record = model.SectionTable.at(0);
    EXPECT_EQ(record.GradientSteps, (TsGradArray{{1, 2, 3, 0}}));
    EXPECT_TRUE(record.HotGradientSteps.empty());
    const int panel = model.FindSection("PANEL");
    ASSERT_GE(panel, 0);
    EXPECT_TRUE(model.SectionTable[std::size_t(panel)].GradientSteps.empty());
    EXPECT_EQ(model.SectionTable[std::size_t(panel)].Color, 5u);
}

// A picture file that is there but cannot be read, or whose bytes are no picture, costs the
// masks and patterns made from it and nothing else.
TEST(SkinLoaderFailures, PictureThatCannotBeReadCostsItsMasks) {
    // For each picture, both ways of being bad are tried: listed as unreadable, or present with
    // text bytes. That makes 6 x 2 = 12 loads, each with every other picture intact.
    const std::string folder = "C:\\Skins\\Blue\\";
    const std::string options =
        "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n"
        "[BUTTON]\nCOLOR=9\nBORDERSMASK=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n"
        "GLOW0=!GLOW.PNG!1!0!3\nIMGTOPLEFT=!CORNER.BMP!1!1!2\nIMGTOPRIGHT=EDGE.BMP\n"
        "PATTERN=BIG.JPG\nHOTPATTERN=SMALL.JPG\n";
    TBitmap glow(6, 3, pf32bit);
    glow.Fill(RGBColor(10, 20, 30), 200);
    // Keys are the upper-cased names the options use, stored as written under the folder.
    const std::map<std::string, std::vector<std::uint8_t>> pictures = {
        {"MASTER.BMP", Bitmap(64, 64)},
        {"GLOW.PNG", EncodePNG(glow)},
        {"CORNER.BMP", Bitmap(9, 6)},
        {"EDGE.BMP", Bitmap(18, 12)},
        {"BIG.JPG", test::FixtureBytes("skin_pattern_300x300.jpg")},
        {"SMALL.JPG", test::FixtureBytes("skin_pattern_299x300.jpg")},
    };
    // What each picture gives when it loads: masks (key) and patterns (key).
    const std::map<std::string, std::vector<std::string>> masks_of = {
        {"MASTER.BMP", {"BORDERSMASK"}}, {"GLOW.PNG", {"GLOW0"}}, {"CORNER.BMP", {"IMGTOPLEFT"}},
        {"EDGE.BMP", {"IMGTOPRIGHT"}},   {"BIG.JPG", {}},         {"SMALL.JPG", {"HOTPATTERN"}},
    };
    const std::vector<std::string> every_mask = {"BORDERSMASK", "GLOW0", "IMGTOPLEFT",
                                                 "IMGTOPRIGHT", "HOTPATTERN"};
    for (const bool unreadable : {true, false}) {
        for (const auto& [bad, bad_masks] : masks_of) {
            SCOPED_TRACE(bad + (unreadable ? " cannot be read" : " is no picture"));
            TMemorySkinFiles files;
            files.Add(folder + "Options.dat", options);
            // The bad picture is left out here and then added back below, either as unreadable or
            // as non-picture bytes.
            for (const auto& [name, bytes] : pictures)
                if (name != bad)
                    files.Add(folder + name, bytes);
            if (unreadable)
                files.Unreadable.push_back(folder + bad);
            else
                files.Add(folder + bad, "these bytes are no picture");
            TsSkinModel model;
            bool loaded = false;
            // A bad picture must not throw, unlike bad digits in a descriptor.
            ASSERT_NO_THROW(loaded = LoadSkinFolder(model, files, folder));
            ASSERT_TRUE(loaded);
            // Only a bad master leaves the master empty, and it costs just BORDERSMASK, the one
            // mask cut from it.
            EXPECT_EQ(model.MasterBitmap.Empty(), bad == "MASTER.BMP");
            for (const std::string& key : every_mask) {
                const bool lost =
                    std::find(bad_masks.begin(), bad_masks.end(), key) != bad_masks.end();
                EXPECT_EQ(model.FindMaskExact("BUTTON", key) < 0, lost) << key;
            }
            EXPECT_EQ(model.PatternTable.size(), bad == "BIG.JPG" ? 0u : 1u);
            const int button = model.FindSection("BUTTON");
            ASSERT_GE(button, 0);
            EXPECT_EQ(model.SectionTable[std::size_t(button)].Color, 9u);
        }
    }
}

// In a package only the bytes can be wrong: an entry that is no picture costs its mask.
TEST(SkinLoaderFailures, PackageEntryThatIsNoPictureCostsItsMask) {
    // Corner.bmp and Glow.png begin like their formats and then stop; Edge.bmp is a real bitmap.
    // Only the two broken entries lose their masks.
    TPacked skin(Global + "[BUTTON]\nCOLOR=9\nIMGTOPLEFT=!CORNER.BMP!1!1!2\n"
                          "IMGTOPRIGHT=!GLOW.PNG!1!0!2\nIMGBTMLEFT=!EDGE.BMP!1!1!2\n"
                          "BORDERSMASK=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n",
                 {{"Corner.bmp", Bytes("BM but not really")},
                  {"Glow.png", Bytes("\x89PNG\r\n\x1a\n and then nothing")},
                  {"Edge.bmp", Bitmap(9, 6)}});
    skin.Load();
    EXPECT_LT(skin.model.FindMaskExact("BUTTON", "IMGTOPLEFT"), 0);
    EXPECT_LT(skin.model.FindMaskExact("BUTTON", "IMGTOPRIGHT"), 0);
    EXPECT_GE(skin.model.FindMaskExact("BUTTON", "IMGBTMLEFT"), 0);
    // The master-cut border and the section colour are not affected by the broken entries.
    EXPECT_GE(skin.model.FindMaskExact("BUTTON", "BORDERSMASK"), 0);
    EXPECT_EQ(skin.Section("BUTTON").Color, 9u);
}

// A package with no Options.dat still loads. It gives no sections or masks, yet the model counts
// as loaded.
TEST(SkinLoaderFailures, PackageWithoutOptionsLoadsAnEmptySkin) {
    TMemorySkinFiles files;
    files.Add(SkinFile, WritePackage({{"Master.bmp", Bitmap(8, 8)}}));
    TsSkinModel model;
    ASSERT_TRUE(LoadSkinPackageFile(model, files, SkinFile, "C:\\Skins\\"));
    EXPECT_TRUE(model.SectionTable.empty());
    EXPECT_TRUE(model.MaskTable.empty());
    EXPECT_TRUE(model.Loaded);
}

// ---- folder skins -----------------------------------------------------------------------

TEST(SkinLoaderFolder, PicturesFromTheSkinFolder) {
    // Pictures are named relative to the skin folder. A full path such as D:\Art\CORNER.BMP is
    // used as written.
    TMemorySkinFiles files;
    files.Add("C:\\Skins\\Blue\\Options.dat",
              Global + "[BUTTON]\nBORDERSMASK=!EDGE.BMP!3!1!0\nIMGTOPLEFT=D:\\Art\\CORNER.BMP\n"
                       "BORDERSMASK2=^0000^0000^0054^0036^0000^0000^0000^0000^3^1^1^0\n");
    files.Add("C:\\Skins\\Blue\\MASTER.BMP", Bitmap(64, 64));
    files.Add("C:\\Skins\\Blue\\EDGE.BMP", Bitmap(30, 12));
    files.Add("D:\\Art\\CORNER.BMP", Bitmap(9, 6));
    TsSkinModel model;
    // The folder is given without a trailing backslash, and SkinFolder gets one.
    ASSERT_TRUE(LoadSkinFolder(model, files, "C:\\Skins\\Blue", {}));
    EXPECT_EQ(model.SkinData.SkinFolder, "C:\\Skins\\Blue\\");
    EXPECT_EQ(model.MasterBitmap.Width(), 64);
    EXPECT_GE(model.FindMaskExact("BUTTON", "BORDERSMASK"), 0);
    EXPECT_GE(model.FindMaskExact("BUTTON", "IMGTOPLEFT"), 0);
    EXPECT_GE(model.FindMaskExact("BUTTON", "BORDERSMASK2"), 0);
    // A folder with no Options.dat fails and leaves the previous model's folder as it was.
    EXPECT_FALSE(LoadSkinFolder(model, files, "C:\\Skins\\Red", {}));
    EXPECT_EQ(model.SkinData.SkinFolder, "C:\\Skins\\Blue\\");
}

// ---- unpacked stored skins and common sections -------------------------------------------

TEST(SkinLoaderStored, UnpackedStoredSkin) {
    // The master is 100 x 50. own carries its own 12 x 6 picture, cut lies inside the master, and
    // outside reaches x = 200 and is dropped.
    TsStoredSkin stored;
    stored.Version = 6.1;
    stored.Author = "Stored";
    stored.BorderColor = 123;
    stored.MasterBitmap = TBitmap(100, 50, pf32bit);
    auto picture = std::make_shared<TBitmap>(12, 6, pf32bit);
    TsSkinImage own;
    own.Name = "edge";
    own.Image = picture;
    own.SectionName = "Button";
    own.PropertyName = "BordersMask";
    own.ImageCount = 3;
    own.MaskType = 1;
    TsSkinImage cut;
    cut.Left = 10;
    cut.Top = 0;
    cut.Right = 64;
    cut.Bottom = 36;
    cut.SectionName = "PANEL";
    cut.PropertyName = "BORDERSMASK";
    TsSkinImage outside = cut;
    outside.Right = 200;
    outside.PropertyName = "IMGTOPLEFT";
    stored.Images = {own, cut, outside};
    auto texture = std::make_shared<TBitmap>(400, 300, pf24bit);
    // The first entry has no picture and takes the picture of the same name, tex, from the second.
    // none finds no picture and is dropped. Section and key names are upper-cased.
    stored.Patterns = {{"tex", nullptr, "form", "hotpattern"},
                       {"tex", texture, "FORM", "PATTERN"},
                       {"none", nullptr, "FORM", "OTHER"}};
    TsSkinGeneral button;
    button.SectionName = "BUTTON";
    // Five words fill Color, TCLeft, TCTop, TCRight and TCBottom in that order. The hot text has
    // only three words and leaves every hot field at its default.
    button.FontColor = "1;2;3;4;5";
    button.HotFontColor = "1;2;3";
    button.GradientData = "1;2;3;4;5";
    TsSkinGeneral panel;
    panel.SectionName = "PANEL";
    stored.GeneralData = {button, panel};

    TsSkinModel model;
    TSkinLoadSource source;
    source.Stored = &stored;
    // A stored skin gets no folder, whatever SkinFolder the source gives.
    source.SkinFolder = "ignored\\";
    LoadSkin(model, source);
    EXPECT_EQ(model.SkinData.Author, "Stored");
    EXPECT_EQ(model.SkinData.BorderColor, 123u);
    EXPECT_EQ(model.SkinData.SkinFolder, "");
    EXPECT_EQ(model.MasterBitmap.PixelFormat(), pf24bit);
    ASSERT_EQ(model.MaskTable.size(), 2u) << "a rectangle past the master is dropped";
    const TsMaskData& first = model.MaskTable[0];
    EXPECT_EQ(first.SectionName, "BUTTON");
    EXPECT_EQ(first.PropertyName, "BORDERSMASK");
    ASSERT_TRUE(first.Image);
    // Both the stored master and the own 32-bit picture are brought to 24 bits.
    EXPECT_EQ(first.Image->PixelFormat(), pf24bit);
    EXPECT_EQ(first.SourceRect, (TRect{0, 0, 12, 6}));
    const TsMaskData& second = model.MaskTable[1];
    EXPECT_FALSE(second.Image);
    // ImageCount 0 becomes three images over one mask row; margins follow the border rule.
    EXPECT_EQ((std::vector<int>{second.ImageCount, second.MaskType, second.WL, second.WT}),
              (std::vector<int>{3, 1, 6, 6}));
    ASSERT_EQ(model.PatternTable.size(), 2u) << "a pattern without any picture is dropped";
    EXPECT_EQ(model.PatternTable[0].Image, texture) << "the picture of the same name is shared";
    EXPECT_EQ(model.PatternTable[0].SectionName, "FORM");
    const TsGeneralData& b = model.SectionTable[0];
    EXPECT_EQ((std::vector<TColor>{b.FontColor.Color, b.FontColor.TCLeft, b.FontColor.TCBottom}),
              (std::vector<TColor>{1, 2, 5}));
    EXPECT_EQ(b.HotFontColor.Color, 0u);
    EXPECT_EQ(b.HotFontColor.TCTop, clNone);
    EXPECT_EQ(b.GradientSteps.size(), 1u);
    // Records point at mask rows by position: BUTTON's own picture mask is row 0, and PANEL's cut
    // is row 1.
    EXPECT_EQ(b.BordersMaskIndex, 0);
    EXPECT_EQ(model.SectionTable[1].BordersMaskIndex, 1);
}

TEST(SkinLoaderCommon, CommonSectionsOverrideAndAdd) {
    const std::string options = Global + "[BUTTON]\nCOLOR=10\nFONTCOLOR=20\n";
    TMemorySkinFiles files;
    files.Add(SkinFile, WritePackage({{"Options.dat", Bytes(options)},
                                      {"Master.bmp", Bitmap(64, 64)},
                                      {"Extra.bmp", Bitmap(18, 12)}}));
    std::unique_ptr<TacSkinConvertor> package;
    // The package is opened separately here so that LoadSkin can be given parsed options and the
    // package directly.
    ASSERT_TRUE(LoadPackageFile(files, SkinFile, package, true, {}));
    // parsed and package are held by pointer in source, so both must live until LoadSkin returns.
    const TsOptionsFile parsed(std::string_view(
        reinterpret_cast<const char*>(package->OptionsData->Bytes().data()),
        package->OptionsData->Bytes().size()));
    TSkinLoadSource source;
    source.Options = &parsed;
    source.Package = package.get();
    // Common lines allow spaces around =. PARENTCLASS=button resolves to BUTTON even though it is
    // stored as written.
    source.CommonSections = {"[BUTTON]", "COLOR = 30", "[MYBUTTON]", "PARENTCLASS=button",
                             "HOTCOLOR=40", "BORDERSMASK = EXTRA.BMP",
                             "GLYPH=@0030@0002@0162@0021@3@0", "; a comment = kept"};
    TsSkinModel model;
    LoadSkin(model, source);
    const TsGeneralData& button = model.SectionTable.at(std::size_t(model.FindSection("BUTTON")));
    // The common COLOR replaces the skin's, while FONTCOLOR from the options text stays.
    EXPECT_EQ(button.Color, 30u);
    EXPECT_EQ(button.FontColor.Color, 20u);
    const int added = model.FindSection("MYBUTTON");
    ASSERT_GE(added, 0);
    const TsGeneralData& mine = model.SectionTable[std::size_t(added)];
    // MYBUTTON gets the overridden colour 30 from its parent, so common lines are applied before
    // inheritance is resolved.
    EXPECT_EQ(mine.Color, 30u) << "based on its parent";
    EXPECT_EQ(mine.FontColor.Color, 20u);
    EXPECT_EQ(mine.HotColor, 40u);
    EXPECT_EQ(mine.ParentClass, "button");
    // Only bitmap files and legacy descriptors of the common lines become masks.
    EXPECT_GE(model.FindMaskExact("MYBUTTON", "BORDERSMASK"), 0);
    // The @ descriptor in the common lines makes no mask, while the bitmap-file BORDERSMASK does
    // and is bound to MYBUTTON's record.
    EXPECT_LT(model.FindMaskExact("MYBUTTON", "GLYPH"), 0);
    EXPECT_EQ(mine.BordersMaskIndex, model.FindMaskExact("MYBUTTON", "BORDERSMASK"));
}

} // namespace
} // namespace kalvo
