/*
 * Builds a skin model, meaning its masks, patterns, section records and skin-wide data, from one
 * of three kinds of source: an options file in a skin folder, a package read from a file or from
 * memory, or a stored skin that is already unpacked. LoadSkin fills a fresh model through
 * TLoader::Run and moves it into the caller's model only once Run returns, so an exception leaves
 * the caller's model untouched. Run reads masks before patterns and sections, and lines common to
 * all skins after the skin's own. It then calls the Adjust hook and finally binds each section
 * record to its mask indices. TPictures locates picture bytes, TInheritedReader resolves keys
 * along PARENTCLASS chains, and TRecordValues lets ReadRecord fill a record from either inherited
 * or written-only values.
 */
#include "skin/skin_loader.h"

#include "imaging/bmp_codec.h"
#include "imaging/graphic_error.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/png_graphic.h"
#include "skin/option_values.h"
#include "skin/skin_error.h"
#include "skin/skin_text.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>

namespace kalvo {

// Passed to the Inform callback by CheckVersion when the skin's version is above
// NewestSkinVersion.
const char* const NewerSkinVersionMessage =
    "This skin was made for a newer version of the skin format than this program supports. "
    "It may not look as intended; update the program to use it fully.";

namespace {

// Holds MASTERBITMAP and the skin-wide values read by ReadGlobals. BindMasks skips a record with
// exactly this name.
constexpr const char* GlobalSection = "GLOBALINFO";
// Marks a key with no usable value. In TInheritedReader a value written as -1 is treated like a
// missing key, so the read moves on to the parent section.
constexpr std::int32_t Absent = -1;
// A picture this large or larger is a pattern; a smaller one becomes a texture mask.
constexpr std::int64_t PatternMinPixels = 90000;

// A plain, case-sensitive substring test. Callers that need to ignore case upper-case the text
// first, as AddPattern does.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The bytes of a picture named in the options: a package entry whose upper-cased name equals
// the name as written, or a file of the skin folder.
class TPictures {
public:
    // Keeps a reference, so the load source must outlive this object, as it does inside TLoader.
    explicit TPictures(const TSkinLoadSource& source) : source_(source) {}

    // Returns the whole picture as bytes, or nullopt when the name is empty, unknown or
    // unreadable. Callers treat nullopt as a picture that is simply not there.
    std::optional<std::vector<std::uint8_t>> Find(const std::string& name) const {
        if (name.empty())
            return std::nullopt;
        // When a package is set it is the only place searched. A name missing from the package is
        // not looked up in the folder.
        if (const TacSkinConvertor* package = source_.Package) {
            // The name as written meets the upper-cased entry names: only capitals can match.
            const TacImageItem* item =
                SkinUpperCase(name) == name ? package->FindImage(name) : nullptr;
            // Covers both a name with lower-case letters and a capitalised name that has no entry
            // in the package.
            if (!item)
                return std::nullopt;
            return item->Data.Bytes();
        }
        // With neither a package nor a file system, no picture can be found and every
        // picture-based mask or pattern is dropped.
        if (!source_.Files)
            return std::nullopt;
        // A name without ':' is relative to the skin folder, which WithSeparator has ended with a
        // separator. For example "D:\Skins\Blue\" + "back.bmp" gives "D:\Skins\Blue\back.bmp". A
        // name containing ':' is used as a full path.
        const std::string path =
            name.find(':') == std::string::npos ? source_.SkinFolder + name : name;
        if (!source_.Files->FileExists(path))
            return std::nullopt;
        // A file that is there but cannot be read costs only what uses it.
        try {
            // Only runtime_error is turned into a missing picture. Any other exception from
            // ReadFile propagates out of the load.
            return source_.Files->ReadFile(path);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }

private:
    const TSkinLoadSource& source_;
};

// A picture reader's complaint about a skin picture makes the picture count as missing.
template <class Decode>
std::optional<TBitmap> DecodePicture(Decode decode) {
    // Three graphic exception types and a result with zero or negative width or height all give
    // nullopt. Any other exception propagates to the caller of LoadSkin.
    try {
        TBitmap picture = decode();
        if (picture.Width() <= 0 || picture.Height() <= 0)
            return std::nullopt;
        return picture;
    } catch (const EInvalidGraphic&) {
    } catch (const EGraphicCompression&) {
    } catch (const EColorConversionError&) {
    }
    return std::nullopt;
}

std::optional<TBitmap> ReadBitmapPicture(std::span<const std::uint8_t> bytes) {
    // The span is captured by reference, which is fine because the lambda runs before this call
    // returns.
    return DecodePicture([&] { return ReadBMP(bytes); });
}

std::optional<TBitmap> ReadPNGPicture(std::span<const std::uint8_t> bytes) {
    return DecodePicture([&] {
        // The PNG graphic lives only inside the lambda, so its pixels are copied out into a
        // TBitmap by CopyWithWhiteTransparent before it goes away.
        TPNGGraphic png;
        png.LoadFromBytes(bytes);
        return CopyWithWhiteTransparent(png);
    });
}

std::optional<TBitmap> ReadJPEGPicture(std::span<const std::uint8_t> bytes) {
    return DecodePicture([&] { return DecodeJPEG(bytes); });
}

// Takes the bitmap by value so callers can move a decoded picture in and get it back converted,
// without a second copy.
TBitmap To24Bit(TBitmap picture) {
    picture.SetPixelFormat(pf24bit);
    return picture;
}

// Right and Bottom are compared with the picture's width and height, so they act as exclusive
// edges. On a 100x50 picture, {0,0,100,50} fits and {0,0,101,50} does not. A rect of zero width or
// height passes.
bool RectInside(const TRect& rect, const TBitmap& picture) {
    return rect.Left >= 0 && rect.Top >= 0 && rect.Left <= rect.Right &&
           rect.Top <= rect.Bottom && rect.Right <= picture.Width() &&
           rect.Bottom <= picture.Height();
}

// Reads a section key with the PARENTCLASS walk: a value of -1 (or none) in a section sends
// the read on to its parent. A parent that names a section already walked ends the walk.
class TInheritedReader {
public:
    // Holds a reference to the options file, which must outlive the reader. Sections() creates one
    // per call.
    explicit TInheritedReader(const TsOptionsFile& options) : options_(options) {}

    std::int32_t Int(const std::string& section, const char* key, std::int32_t fallback) const {
        return Walk(section, fallback, [&](const std::string& s) -> std::optional<std::int32_t> {
            const TsOptionsFile::TKey* found = options_.FindKey(s, key);
            // Unreadable text reads as Absent, just like a missing key, so both continue the walk
            // to the parent.
            const std::int32_t value = found ? ReadLenientInteger(found->Value, Absent) : Absent;
            if (value == Absent)
                return std::nullopt;
            return value;
        });
    }

    std::string Text(const std::string& section, const char* key,
                     const std::string& fallback) const {
        return Walk(section, fallback, [&](const std::string& s) -> std::optional<std::string> {
            // "?" marks a missing key, so a key whose written value is exactly "?" also counts as
            // missing and is inherited.
            std::string value = options_.ReadString(s, key, "?");
            if (value == "?")
                return std::nullopt;
            return value;
        });
    }

private:
    template <class T, class Read>
    T Walk(const std::string& section, T fallback, Read read) const {
        // Names are stored upper-cased, so a parent that differs only in letter case from a
        // section already visited still ends the walk.
        std::vector<std::string> walked;
        std::string name = section;
        for (;;) {
            // A value found in the section itself wins over anything from its parents.
            if (std::optional<T> value = read(name))
                return *value;
            walked.push_back(SkinUpperCase(name));
            // For example, if A has no key and PARENTCLASS=B, and B has no key and PARENTCLASS=a,
            // then A and B are read, "a" matches the walked "A", and the fallback is returned. A
            // missing, empty or self-naming parent also returns the fallback.
            const std::string parent = options_.ReadString(name, "PARENTCLASS", "?");
            if (parent.empty() || parent == "?" || parent == name ||
                std::find(walked.begin(), walked.end(), SkinUpperCase(parent)) != walked.end())
                return fallback;
            name = parent;
        }
    }

    const TsOptionsFile& options_;
};

// Where the values of a section record come from: nullopt leaves the field as it is.
class TRecordValues {
public:
    // Implementations return nullopt when the field should keep its current value. The fallback is
    // what a value resolves to when nothing usable is written.
    virtual ~TRecordValues() = default;
    virtual std::optional<std::int32_t> Int(const char* key, std::int32_t fallback) const = 0;
    virtual std::optional<std::string> Text(const char* key, const std::string& fallback) const = 0;
};

// A section of the options file, every key with inheritance and defaults.
class TInheritedValues : public TRecordValues {
public:
    // Always returns a value, the fallback included, so ReadRecord overwrites every field of the
    // record.
    TInheritedValues(const TInheritedReader& reader, std::string section)
        : reader_(reader), section_(std::move(section)) {}
    std::optional<std::int32_t> Int(const char* key, std::int32_t fallback) const override {
        return reader_.Int(section_, key, fallback);
    }
    std::optional<std::string> Text(const char* key, const std::string& fallback) const override {
        return reader_.Text(section_, key, fallback);
    }

private:
    // A reference to a reader owned by Sections(). The object is used only while that reader is
    // alive.
    const TInheritedReader& reader_;
    std::string section_;
};

// A section of the common lines: only the keys written there.
class TWrittenValues : public TRecordValues {
public:
    // Only keys written in the section produce a value. Every other field keeps what the record
    // already holds, which is how common lines layer over an existing section.
    explicit TWrittenValues(const TsOptionsFile::TSection& section) : section_(section) {}
    std::optional<std::int32_t> Int(const char* key, std::int32_t fallback) const override {
        // A key that is written but not a clean number is passed to ReadLenientInteger with the
        // caller's fallback.
        if (const TsOptionsFile::TKey* found = Find(key))
            return ReadLenientInteger(found->Value, fallback);
        return std::nullopt;
    }
    // The fallback is ignored: an unwritten key gives nullopt, not a default.
    std::optional<std::string> Text(const char* key, const std::string&) const override {
        if (const TsOptionsFile::TKey* found = Find(key))
            return found->Value;
        return std::nullopt;
    }

private:
    // A linear search by SameSkinName. When a key is written twice, the first one wins.
    const TsOptionsFile::TKey* Find(const char* key) const {
        for (const TsOptionsFile::TKey& entry : section_.Keys)
            if (SameSkinName(entry.Name, key))
                return &entry;
        return nullptr;
    }
    const TsOptionsFile::TSection& section_;
};

// Fills a section record from values. Each field is assigned only when values returns something,
// so the same routine serves both full reads with defaults and partial overrides.
void ReadRecord(const TRecordValues& values, TsGeneralData& record) {
    auto integer = [&](const char* key, std::int32_t& field, std::int32_t fallback) {
        if (std::optional<std::int32_t> value = values.Int(key, fallback))
            field = *value;
    };
    auto colour = [&](const char* key, TColor& field, TColor fallback) {
        if (std::optional<std::int32_t> value = values.Int(key, std::int32_t(fallback)))
            field = TColor(*value);
    };
    auto boolean = [&](const char* key, bool& field) {
        if (std::optional<std::string> value = values.Text(key, "FALSE"))
            field = ParseBoolean(*value);
    };
    auto text = [&](const char* key, std::string& field, const std::string& fallback) {
        if (std::optional<std::string> value = values.Text(key, fallback))
            field = *value;
    };
    auto contours = [&](const char* prefix, TsTextColors& colors) {
        const std::string p = prefix;
        colour((p + "TCLEFT").c_str(), colors.TCLeft, clNone);
        colour((p + "TCTOP").c_str(), colors.TCTop, clNone);
        colour((p + "TCRIGHT").c_str(), colors.TCRight, clNone);
        colour((p + "TCBOTTOM").c_str(), colors.TCBottom, clNone);
    };

    // Unlike the other colours, COLOR goes through ColorToRGB before it is stored.
    if (std::optional<std::int32_t> value = values.Int("COLOR", 0xFFFFFF))
        record.Color = ColorToRGB(TColor(*value));
    boolean("RESERVEDBOOLEAN", record.ReservedBoolean);
    boolean("GIVEOWNFONT", record.GiveOwnFont);
    integer("GLOW", record.GlowCount, 0);
    integer("GLOWMARGIN", record.GlowMargin, 0);
    colour("FONTCOLOR", record.FontColor.Color, 0);
    contours("", record.FontColor);
    colour("HOTFONTCOLOR", record.HotFontColor.Color, 0);
    contours("HOT", record.HotFontColor);
    integer("TRANSPARENCY", record.Transparency, 0);
    integer("GRADIENTPERCENT", record.GradientPercent, 0);
    integer("IMAGEPERCENT", record.ImagePercent, 0);
    // The fallback " " is the single blank that GradientSteps maps to no steps.
    text("GRADIENTDATA", record.GradientData, " ");
    boolean("SHOWFOCUS", record.ShowFocus);
    boolean("FADINGENABLED", record.FadingEnabled);
    integer("FADINGITERATIONS", record.FadingIterations, 5);
    colour("HOTCOLOR", record.HotColor, 0xFFFFFF);
    integer("HOTTRANSPARENCY", record.HotTransparency, 0);
    integer("HOTGRADIENTPERCENT", record.HotGradientPercent, 0);
    text("HOTGRADIENTDATA", record.HotGradientData, "");
    integer("HOTIMAGEPERCENT", record.HotImagePercent, 0);
}

// The steps of a gradient list; one blank, or a list with a word that is not a number, gives
// none, so that the section is filled without that gradient and the rest of the skin loads.
TsGradArray GradientSteps(const std::string& data) {
    // The blank written by default for GRADIENTDATA means that no gradient is used.
    if (data == " ")
        return {};
    try {
        // Only EConvertError is absorbed. Other exceptions from ParseGradientData leave the load.
        return ParseGradientData(data);
    } catch (const EConvertError&) {
        return {};
    }
}

// Must run after both gradient texts are final. Every path that fills or overrides a record calls
// it right afterwards.
void ParseGradients(TsGeneralData& record) {
    record.GradientSteps = GradientSteps(record.GradientData);
    record.HotGradientSteps = GradientSteps(record.HotGradientData);
}

class TLoader {
public:
    // Common lines are joined into one text and parsed once. Lines that do not start with ';' lose
    // the characters IsSkinBlank picks out, while comment lines are kept as they are. has_common_
    // records that there were any lines, so every Common step is skipped when there were none.
    TLoader(const TSkinLoadSource& source, TsSkinModel& model)
        : source_(source), model_(model), pictures_(source) {
        if (!source.CommonSections.empty()) {
            std::string text;
            for (std::string line : source.CommonSections) {
                if (line.empty() || line[0] != ';')
                    line.erase(std::remove_if(line.begin(), line.end(), IsSkinBlank), line.end());
                text += line;
                text += '\n';
            }
            common_ = TsOptionsFile(text);
            has_common_ = true;
        }
    }

    // The order matters. The master bitmap is set in the first mask step, and master-sliced masks
    // need it. Common masks and patterns come after the skin's own. CommonSections needs the
    // skin's sections already in place to find existing records and parent records to copy. Adjust
    // runs before BindMasks, so the indices reflect whatever it changes.
    void Run() {
        if (source_.Stored) {
            StoredMasks(*source_.Stored);
            CommonMasks();
            StoredPatterns(*source_.Stored);
            CommonPatterns();
            StoredSections(*source_.Stored);
        } else {
            // Without an options file, the empty one is used. The load still runs, and ReadGlobals
            // gives version 0 and the default values.
            const TsOptionsFile& options = source_.Options ? *source_.Options : empty_;
            Masks(options);
            CommonMasks();
            Patterns(options);
            CommonPatterns();
            Sections(options);
        }
        CommonSections();
        model_.Loaded = true;
        if (source_.Adjust)
            source_.Adjust(model_);
        BindMasks();
    }

private:
    // ---- masks -----------------------------------------------------------------------

    void Masks(const TsOptionsFile& options) {
        // An empty or unknown name gives no master bitmap. Every master-sliced mask is then
        // dropped in AddMasterMask.
        const std::string master = options.ReadString(GlobalSection, "MASTERBITMAP", "");
        if (std::optional<std::vector<std::uint8_t>> bytes = pictures_.Find(master))
            if (std::optional<TBitmap> picture = ReadBitmapPicture(*bytes))
                SetMaster(std::move(*picture));
        // Every key of every section is offered as a mask. AddMask classifies the value and
        // ignores the values that are not masks.
        for (const TsOptionsFile::TSection& section : options.Sections())
            for (const TsOptionsFile::TKey& key : section.Keys) {
                if (SameSkinName(section.Name, GlobalSection) && SameSkinName(key.Name, "MASTERBITMAP"))
                    continue;
                AddMask(section.Name, key.Name, key.Value, false);
            }
    }

    // Every master bitmap, whether read from a file or cloned from a stored skin, is made 24-bit
    // with TransparentColor marked as transparent.
    void SetMaster(TBitmap picture) {
        picture.SetPixelFormat(pf24bit);
        picture.SetTransparent(true);
        picture.SetTransparentColor(TransparentColor);
        model_.MasterBitmap = std::move(picture);
    }

    // One mask from one value; `common_only` takes only the kinds the common lines add.
    void AddMask(const std::string& section, const std::string& key, const std::string& value,
                 bool common_only) {
        // With common_only set, only bitmap-file and legacy values are taken from the common
        // lines. Any other kind found there is ignored.
        const TMaskValueKind kind = ClassifyMaskValue(value);
        if (common_only && kind != TMaskValueKind::BitmapFile && kind != TMaskValueKind::Legacy)
            return;
        switch (kind) {
        case TMaskValueKind::Glyph:
        case TMaskValueKind::Border:
        case TMaskValueKind::Texture:
        case TMaskValueKind::Legacy:
            // These kinds are slices of the master bitmap, so they all share the rect check in
            // AddMasterMask.
            return AddMasterMask(section, key, value, kind);
        case TMaskValueKind::External:
            return AddExternalMask(section, key, value);
        case TMaskValueKind::BitmapFile:
            return AddBitmapFileMask(section, key, value);
        case TMaskValueKind::JPEGFile:
        case TMaskValueKind::NotAMask:
            return;
        }
    }

    // OwnerManager is copied from the source into every mask.
    TsMaskData NewMask(const std::string& section, const std::string& key) const {
        TsMaskData mask;
        mask.SectionName = section;
        mask.PropertyName = key;
        mask.OwnerManager = source_.OwnerManager;
        return mask;
    }

    // Copies the rect, the image counts and types, and the four margins. Callers that use a
    // picture of their own replace SourceRect afterwards.
    static void CopyDescriptor(const TMaskDescriptor& from, TsMaskData& to) {
        to.SourceRect = from.SourceRect;
        to.ImageCount = from.ImageCount;
        to.MaskType = from.MaskType;
        to.BorderWidth = from.BorderWidth;
        to.StretchMode = from.StretchMode;
        to.ImgType = from.ImgType;
        to.WL = from.WL;
        to.WT = from.WT;
        to.WR = from.WR;
        to.WB = from.WB;
    }

    void AddMasterMask(const std::string& section, const std::string& key,
                       const std::string& value, TMaskValueKind kind) {
        // The mask is dropped when the descriptor does not parse, when the master bitmap is empty,
        // or when the rect reaches outside it.
        std::optional<TMaskDescriptor> descriptor = ParseMaskDescriptor(value);
        if (!descriptor || !RectInside(descriptor->SourceRect, model_.MasterBitmap) ||
            model_.MasterBitmap.Empty())
            return;
        const bool legacy = kind == TMaskValueKind::Legacy;
        // Legacy masks get upper-cased section and key names, while the other master kinds keep
        // the names as written in the options.
        TsMaskData mask = legacy ? NewMask(SkinUpperCase(section), SkinUpperCase(key))
                                 : NewMask(section, key);
        // Border and legacy masks get default margins computed from the rect's size. Glyph and
        // texture masks keep the margins they were parsed with.
        if (kind == TMaskValueKind::Border || legacy)
            ApplyDefaultMargins(*descriptor, descriptor->SourceRect.Width(),
                                descriptor->SourceRect.Height());
        CopyDescriptor(*descriptor, mask);
        model_.MaskTable.push_back(std::move(mask));
    }

    void AddExternalMask(const std::string& section, const std::string& key,
                         const std::string& value) {
        std::optional<TMaskDescriptor> descriptor = ParseMaskDescriptor(value);
        if (!descriptor)
            return;
        // The descriptor names its own picture file. If that file is missing or unreadable, the
        // mask is dropped.
        std::optional<std::vector<std::uint8_t>> bytes = pictures_.Find(descriptor->FileName);
        if (!bytes)
            return;
        // A file name containing ".PNG" goes through the PNG reader. Every other name goes through
        // the BMP reader.
        const bool png = Contains(descriptor->FileName, ".PNG");
        std::optional<TBitmap> picture = png ? ReadPNGPicture(*bytes) : ReadBitmapPicture(*bytes);
        if (!picture)
            return;
        // Non-PNG pictures are made 24-bit unless they are textures. PNG pictures keep the format
        // the PNG reader produced.
        if (!png && descriptor->ImgType != itisaTexture)
            picture->SetPixelFormat(pf24bit);
        // Default margins are computed only when the value gave none, and they are based on the
        // whole picture, not on the parsed rect.
        if (!descriptor->MarginsGiven)
            ApplyDefaultMargins(*descriptor, picture->Width(), picture->Height());
        TsMaskData mask = NewMask(section, key);
        CopyDescriptor(*descriptor, mask);
        // The mask draws from its own image, so the rect covers that whole picture whatever the
        // descriptor said.
        mask.SourceRect = {0, 0, picture->Width(), picture->Height()};
        mask.StretchMode = 4;
        mask.Image = std::make_unique<TBitmap>(std::move(*picture));
        model_.MaskTable.push_back(std::move(mask));
    }

    void AddBitmapFileMask(const std::string& section, const std::string& key,
                           const std::string& value) {
        // The value itself is the file name.
        std::optional<std::vector<std::uint8_t>> bytes = pictures_.Find(value);
        if (!bytes)
            return;
        std::optional<TBitmap> picture = ReadBitmapPicture(*bytes);
        if (!picture)
            return;
        TsMaskData mask = NewMask(SkinUpperCase(section), SkinUpperCase(key));
        // A bitmap file mask is always a three-image border with fixed margins. For a 270x60
        // picture, WL=WR=270/9=30 and WT=WB=60/6=10, with integer division.
        mask.ImageCount = 3;
        mask.MaskType = 1;
        mask.ImgType = itisaBorder;
        mask.SourceRect = {0, 0, picture->Width(), picture->Height()};
        mask.WL = mask.WR = std::int16_t(picture->Width() / 9);
        mask.WT = mask.WB = std::int16_t(picture->Height() / 6);
        mask.Image = std::make_unique<TBitmap>(To24Bit(std::move(*picture)));
        model_.MaskTable.push_back(std::move(mask));
    }

    // Adds masks from the common lines after the skin's own. Only the kinds allowed by common_only
    // are kept.
    void CommonMasks() {
        if (!has_common_)
            return;
        for (const TsOptionsFile::TSection& section : common_.Sections())
            for (const TsOptionsFile::TKey& key : section.Keys)
                AddMask(section.Name, key.Name, key.Value, true);
    }

    // ---- patterns --------------------------------------------------------------------

    void Patterns(const TsOptionsFile& options) {
        for (const TsOptionsFile::TSection& section : options.Sections())
            for (const TsOptionsFile::TKey& key : section.Keys)
                AddPattern(section.Name, key.Name, key.Value);
    }

    // Unlike masks, patterns from the common lines go through the same full path as the skin's own
    // patterns.
    void CommonPatterns() {
        if (!has_common_)
            return;
        Patterns(common_);
    }

    void AddPattern(const std::string& section, const std::string& key,
                    const std::string& value) {
        // Upper-casing makes the extension test ignore case, so "back.jpg" qualifies. The original
        // text is still used to look up the picture.
        const std::string upper = SkinUpperCase(value);
        if (!Contains(upper, ".JPG") && !Contains(upper, ".JPEG"))
            return;
        std::optional<std::vector<std::uint8_t>> bytes = pictures_.Find(value);
        if (!bytes)
            return;
        std::optional<TBitmap> picture = ReadJPEGPicture(*bytes);
        if (!picture)
            return;
        // The product is taken in 64 bits. A 300x300 picture has 90000 pixels and becomes a
        // pattern, while a 299x300 picture has 89700 pixels and becomes a one-image texture mask.
        if (std::int64_t(picture->Width()) * picture->Height() >= PatternMinPixels) {
            // Patterns hold their picture through shared_ptr. StoredPatterns relies on this to let
            // several entries share one image.
            model_.PatternTable.push_back(
                {std::make_shared<const TBitmap>(std::move(*picture)), SkinUpperCase(section),
                 SkinUpperCase(key)});
            return;
        }
        TsMaskData mask = NewMask(SkinUpperCase(section), SkinUpperCase(key));
        mask.ImgType = itisaTexture;
        mask.ImageCount = 1;
        mask.SourceRect = {0, 0, picture->Width(), picture->Height()};
        mask.Image = std::make_unique<TBitmap>(To24Bit(std::move(*picture)));
        model_.MaskTable.push_back(std::move(mask));
    }

    // ---- sections --------------------------------------------------------------------

    void Sections(const TsOptionsFile& options) {
        // The globals are read, and the version checked, before any section record is built.
        ReadGlobals(options);
        TInheritedReader reader(options);
        // Every section, GLOBALINFO included, gets a record. ParentClass keeps the raw text, empty
        // when it is not written, while all other fields are read through inheritance.
        for (const TsOptionsFile::TSection& section : options.Sections()) {
            TsGeneralData record;
            record.SectionName = section.Name;
            record.ParentClass = options.ReadString(section.Name, "PARENTCLASS", "");
            ReadRecord(TInheritedValues(reader, section.Name), record);
            ParseGradients(record);
            model_.SectionTable.push_back(std::move(record));
        }
    }

    // Lenient keys fall back to 0 when they are missing or not numbers. Strict keys go through
    // StrictInteger with their own text defaults, such as "-1" for SHADOW1BLUR.
    void ReadGlobals(const TsOptionsFile& options) {
        TsSkinData& data = model_.SkinData;
        auto text = [&](const char* key, const char* fallback) {
            return options.ReadString(GlobalSection, key, fallback);
        };
        auto lenient = [&](const char* key) { return ReadLenientInteger(text(key, ""), 0); };
        auto strict = [&](const char* key, const char* fallback) {
            return StrictInteger(text(key, fallback));
        };
        // The version is read as a fraction, with 0 when it is missing.
        data.Version = ParseFraction(text("VERSION", "0"), 0);
        data.Author = text("AUTHOR", "");
        data.Description = text("DESCRIPTION", "");
        data.Shadow1Color = TColor(lenient("SHADOW1COLOR"));
        data.Shadow1Offset = strict("SHADOW1OFFSET", "0");
        data.Shadow1Blur = strict("SHADOW1BLUR", "-1");
        data.Shadow1Transparency = strict("SHADOW1TRANSPARENCY", "0");
        data.BorderColor = TColor(lenient("BORDERCOLOR"));
        data.BISpace = lenient("BISPACE");
        data.BIVAlign = lenient("BIVALIGN");
        data.BIRight = lenient("BIRIGHT");
        data.BILeft = lenient("BILEFT");
        data.CloseGlowCount = strict("BICONCLOSEGLOW", "0");
        data.CloseGlowMargin = strict("BICONCLOSEGLOWMARGIN", "0");
        data.MaxGlowCount = strict("BICONMAXGLOW", "0");
        data.MaxGlowMargin = strict("BICONMAXGLOWMARGIN", "0");
        data.MinGlowCount = strict("BICONMINGLOW", "0");
        data.MinGlowMargin = strict("BICONMINGLOWMARGIN", "0");
        CheckVersion();
    }

    // Runs once per load, from ReadGlobals or StoredSections. Nothing is reported when no Inform
    // callback is set.
    void CheckVersion() const {
        if (model_.SkinData.Version > NewestSkinVersion && source_.Inform)
            source_.Inform(NewerSkinVersionMessage);
    }

    void CommonSections() {
        if (!has_common_)
            return;
        for (const TsOptionsFile::TSection& section : common_.Sections()) {
            // A negative result means the skin has no such section yet.
            const int existing = model_.FindSection(section.Name);
            if (existing < 0) {
                TsGeneralData record;
                const std::string parent = common_.ReadString(section.Name, "PARENTCLASS", "");
                // A new section starts as a copy of the first record whose name matches its
                // PARENTCLASS. If there is no parent, or none matches, it starts from a default
                // record.
                for (const TsGeneralData& candidate : model_.SectionTable)
                    if (!parent.empty() && SameSkinName(candidate.SectionName, parent)) {
                        record = candidate;
                        break;
                    }
                record.SectionName = section.Name;
                record.ParentClass = parent;
                // A copied record would carry its parent's mask indices, so they are reset here.
                // BindMasks sets them again at the end of Run.
                record.BordersMaskIndex = record.CornerTopLeftIndex = record.CornerTopRightIndex =
                    record.CornerBottomLeftIndex = record.CornerBottomRightIndex = -1;
                model_.SectionTable.push_back(std::move(record));
            }
            // A new record is the last one pushed, so it is at size()-1. Otherwise the existing
            // index is used.
            TsGeneralData& record =
                model_.SectionTable[std::size_t(existing < 0 ? int(model_.SectionTable.size()) - 1
                                                             : existing)];
            // "?" means PARENTCLASS is not written in the common lines, and the record keeps the
            // parent it already has.
            const std::string parent = common_.ReadString(section.Name, "PARENTCLASS", "?");
            if (parent != "?")
                record.ParentClass = parent;
            // Only keys written in the common section overwrite fields, so everything else keeps
            // the skin's values or the copied parent's values.
            ReadRecord(TWrittenValues(section), record);
            ParseGradients(record);
        }
    }

    // ---- an unpacked stored skin ------------------------------------------------------

    void StoredMasks(const TsStoredSkin& stored) {
        // Cloned so the model owns its master bitmap separately from the stored skin.
        if (!stored.MasterBitmap.Empty())
            SetMaster(stored.MasterBitmap.Clone());
        for (const TsSkinImage& image : stored.Images) {
            TMaskDescriptor descriptor;
            descriptor.ImageCount = image.ImageCount;
            descriptor.MaskType = image.MaskType;
            descriptor.BorderWidth = image.BorderWidth;
            descriptor.StretchMode = image.StretchMode;
            descriptor.ImgType = image.ImgType;
            descriptor.WL = image.WL;
            descriptor.WT = image.WT;
            descriptor.WR = image.WR;
            descriptor.WB = image.WB;
            // An image count of zero is treated as a three-image mask of type 1, the same shape
            // AddBitmapFileMask gives.
            if (descriptor.ImageCount == 0) {
                descriptor.ImageCount = 3;
                descriptor.MaskType = 1;
            }
            // Negative counts or types, and image types above itisaGlow, drop the entry.
            if (descriptor.ImageCount < 0 || descriptor.MaskType < 0 ||
                descriptor.ImgType > itisaGlow)
                continue;
            // An entry with a non-empty image and a name uses its own picture. Any other entry is
            // cut from the master bitmap by its stored rect, and it is dropped when there is no
            // master or the rect does not fit.
            const bool own = image.Image && !image.Image->Empty() && !image.Name.empty();
            if (own) {
                descriptor.SourceRect = {0, 0, image.Image->Width(), image.Image->Height()};
            } else {
                descriptor.SourceRect = {image.Left, image.Top, image.Right, image.Bottom};
                if (model_.MasterBitmap.Empty() ||
                    !RectInside(descriptor.SourceRect, model_.MasterBitmap))
                    continue;
            }
            // Applied to every stored mask, using the size of the rect that was just chosen.
            ApplyDefaultMargins(descriptor, descriptor.SourceRect.Width(),
                                descriptor.SourceRect.Height());
            TsMaskData mask = NewMask(SkinUpperCase(image.SectionName),
                                      SkinUpperCase(image.PropertyName));
            CopyDescriptor(descriptor, mask);
            if (own)
                mask.Image = std::make_unique<TBitmap>(To24Bit(image.Image->Clone()));
            model_.MaskTable.push_back(std::move(mask));
        }
    }

    // An entry with no image, or an empty one, borrows the image of another entry with the same
    // Name. The shared_ptr is copied, not the pixels.
    void StoredPatterns(const TsStoredSkin& stored) {
        for (const TsSkinPattern& pattern : stored.Patterns) {
            std::shared_ptr<const TBitmap> picture = pattern.Image;
            if (!picture || picture->Empty()) {
                picture = nullptr;
                for (const TsSkinPattern& other : stored.Patterns)
                    if (&other != &pattern && other.Name == pattern.Name && other.Image &&
                        !other.Image->Empty()) {
                        picture = other.Image;
                        break;
                    }
            }
            // A pattern with no picture anywhere is no pattern: painters never meet an empty one.
            if (!picture)
                continue;
            model_.PatternTable.push_back({picture, SkinUpperCase(pattern.SectionName),
                                           SkinUpperCase(pattern.PropertyName)});
        }
    }

    // Splits the text on ';' and skips empty words, so "1;;2;3;4;5" still gives five words. Any
    // count other than five gives default colours. Color falls back to 0 and the four contour
    // colours fall back to Absent.
    static TsTextColors StoredTextColors(const std::string& text) {
        TsTextColors colors;
        std::vector<std::string> words;
        std::string word;
        for (char c : text + ";") {
            if (c == ';') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (words.size() != 5)
            return colors;
        TColor* fields[] = {&colors.Color, &colors.TCLeft, &colors.TCTop, &colors.TCRight,
                            &colors.TCBottom};
        for (std::size_t i = 0; i < 5; ++i)
            *fields[i] = TColor(ReadLenientInteger(words[i], i == 0 ? 0 : Absent));
        return colors;
    }

    // Stored records are copied field by field, without inheritance or defaults. Their mask
    // indices are filled later by BindMasks.
    void StoredSections(const TsStoredSkin& stored) {
        TsSkinData& data = model_.SkinData;
        data.Version = stored.Version;
        data.Author = stored.Author;
        data.Description = stored.Description;
        data.Shadow1Color = stored.Shadow1Color;
        data.Shadow1Offset = stored.Shadow1Offset;
        data.Shadow1Blur = stored.Shadow1Blur;
        data.Shadow1Transparency = stored.Shadow1Transparency;
        data.BorderColor = stored.BorderColor;
        CheckVersion();
        for (const TsSkinGeneral& general : stored.GeneralData) {
            TsGeneralData record;
            record.SectionName = general.SectionName;
            record.ParentClass = general.ParentClass;
            record.Color = general.Color;
            record.FontColor = StoredTextColors(general.FontColor);
            record.HotFontColor = StoredTextColors(general.HotFontColor);
            record.GiveOwnFont = general.GiveOwnFont;
            record.GlowCount = general.GlowCount;
            record.GlowMargin = general.GlowMargin;
            record.ReservedBoolean = general.ReservedBoolean;
            record.Transparency = general.Transparency;
            record.GradientPercent = general.GradientPercent;
            record.GradientData = general.GradientData;
            record.ImagePercent = general.ImagePercent;
            record.ShowFocus = general.ShowFocus;
            record.FadingEnabled = general.FadingEnabled;
            record.FadingIterations = general.FadingIterations;
            record.HotColor = general.HotColor;
            record.HotTransparency = general.HotTransparency;
            record.HotGradientPercent = general.HotGradientPercent;
            record.HotGradientData = general.HotGradientData;
            record.HotImagePercent = general.HotImagePercent;
            ParseGradients(record);
            model_.SectionTable.push_back(std::move(record));
        }
    }

    // ---- the sections' masks -----------------------------------------------------------

    void BindMasks() {
        // Binds every record except the one named exactly GLOBALINFO to five masks, each looked up
        // by the record's index, its name and a fixed key.
        for (std::size_t i = 0; i < model_.SectionTable.size(); ++i) {
            TsGeneralData& record = model_.SectionTable[i];
            if (record.SectionName == GlobalSection)
                continue;
            const int index = int(i);
            record.BordersMaskIndex = model_.FindMask(index, record.SectionName, "BORDERSMASK");
            record.CornerTopLeftIndex = model_.FindMask(index, record.SectionName, "IMGTOPLEFT");
            record.CornerTopRightIndex = model_.FindMask(index, record.SectionName, "IMGTOPRIGHT");
            record.CornerBottomLeftIndex =
                model_.FindMask(index, record.SectionName, "IMGBTMLEFT");
            record.CornerBottomRightIndex =
                model_.FindMask(index, record.SectionName, "IMGBTMRIGHT");
        }
    }

    const TSkinLoadSource& source_;
    TsSkinModel& model_;
    TPictures pictures_;
    TsOptionsFile common_;
    TsOptionsFile empty_;
    bool has_common_ = false;
};

// Adds '\\' unless the folder already ends with '\\' or '/'. For example, "C:\Skins\Blue" becomes
// "C:\Skins\Blue\", and an empty folder stays empty.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

} // namespace

// A stored skin has no folder, so SkinFolder stays empty for it. The caller's model is replaced
// only after Run completes.
void LoadSkin(TsSkinModel& model, const TSkinLoadSource& source) {
    TsSkinModel loaded;
    loaded.SkinData.SkinFolder = source.Stored ? std::string() : source.SkinFolder;
    TLoader(source, loaded).Run();
    model = std::move(loaded);
}

namespace {

// The skin of a package already read, its pictures found in the package.
void LoadReadPackage(TsSkinModel& model, const TacSkinConvertor& package,
                     const std::string& skin_folder, const TSkinLoadOptions& options) {
    // A package without options data loads with no options file, so Run falls back to its empty
    // one.
    std::optional<TsOptionsFile> text;
    if (package.OptionsData)
        text.emplace(
            std::string_view(reinterpret_cast<const char*>(package.OptionsData->Bytes().data()),
                             package.OptionsData->Bytes().size()));
    TSkinLoadSource source;
    // Copies the TSkinLoadOptions part, such as the Inform and Adjust callbacks, into the source.
    // The fields set below fill in the rest.
    static_cast<TSkinLoadOptions&>(source) = options;
    // The parsed text lives in this function, and LoadSkin finishes before it returns, so the
    // pointer stays valid for the whole load.
    source.Options = text ? &*text : nullptr;
    source.Package = &package;
    source.SkinFolder = skin_folder;
    LoadSkin(model, source);
}

} // namespace

bool LoadSkinPackageFile(TsSkinModel& model, const ISkinFiles& files, const std::string& file,
                         const std::string& skin_folder, const TSkinLoadOptions& options) {
    std::unique_ptr<TacSkinConvertor> package;
    // Returns false when LoadPackageFile reports failure or hands back no package.
    if (!LoadPackageFile(files, file, package, true, options.Inform) || !package)
        return false;
    LoadReadPackage(model, *package, skin_folder, options);
    return true;
}

bool LoadSkinPackageData(TsSkinModel& model, const TMemoryStream& data,
                         const std::string& skin_folder, const TSkinLoadOptions& options) {
    // The package reads from a local stream built from data's bytes. SourceStream points at it
    // only while ReadPackage runs.
    TMemoryStream source(data.Bytes());
    TacSkinConvertor package;
    package.SourceStream = &source;
    if (!ReadPackage(package, options.Inform))
        return false;
    package.SourceStream = nullptr;
    LoadReadPackage(model, package, skin_folder, options);
    return true;
}

bool LoadSkinFolder(TsSkinModel& model, const ISkinFiles& files, const std::string& folder,
                    const TSkinLoadOptions& options) {
    // A folder is a skin only if it has Options.dat. Otherwise false is returned before anything
    // is loaded.
    const std::string skin_folder = WithSeparator(folder);
    const std::string options_path = skin_folder + "Options.dat";
    if (!files.FileExists(options_path))
        return false;
    // A read failure here is not caught and propagates to the caller.
    const std::vector<std::uint8_t> bytes = files.ReadFile(options_path);
    const TsOptionsFile text(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    TSkinLoadSource source;
    static_cast<TSkinLoadOptions&>(source) = options;
    source.Options = &text;
    source.Files = &files;
    source.SkinFolder = skin_folder;
    LoadSkin(model, source);
    return true;
}

bool LoadFoundSkin(TsSkinModel& model, const ISkinFiles& files, const TSkinSource& found,
                   const TsStoredSkins& internal, const TSkinLoadOptions& options) {
    switch (found.Kind) {
    case TSkinSourceKind::PackedFile:
        return LoadSkinPackageFile(model, files, found.Path, found.SkinFolder, options);
    case TSkinSourceKind::Folder:
        return LoadSkinFolder(model, files, found.SkinFolder, options);
    case TSkinSourceKind::Internal: {
        // An internal index out of range gives false instead of touching the stored list.
        if (found.InternalIndex < 0 || found.InternalIndex >= internal.Count())
            return false;
        const TsStoredSkin& skin = internal.Item(found.InternalIndex);
        // A packed stored skin is loaded like package data with no skin folder. An unpacked one
        // goes straight to LoadSkin through Stored.
        if (skin.IsPacked())
            return LoadSkinPackageData(model, skin.Data, std::string(), options);
        TSkinLoadSource source;
        static_cast<TSkinLoadOptions&>(source) = options;
        source.Stored = &skin;
        LoadSkin(model, source);
        return true;
    }
    // No source was found, so the switch falls through to the false at the end.
    case TSkinSourceKind::None:
        break;
    }
    return false;
}

} // namespace kalvo
