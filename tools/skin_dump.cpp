// skin-dump [--hue N] [--saturation N] PATH: loads the skin in a package file or a skin folder
// as the skin manager does and prints its model as JSON: {"global": ..., "sections": [...],
// "masks": [...], "patterns": [...]}. The options may stand before or after PATH; --hue
// rotates the hues of the skin's colours and pictures by N degrees and --saturation changes
// their saturation by -(N rem 101), as the manager's HueOffset and Saturation do during the
// load. Warnings go to standard error; an error (a bad number among them) prints its message
// and exits 1.
#include "skin/skin_adjustment.h"
#include "skin/skin_loader.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

using namespace kalvo;

namespace {

// Names and texts are 8-bit; bytes above 127 are written as the code points of the same
// value, so that the output is always valid JSON.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // Eight bytes hold the backslash, the u, four hex digits and snprintf's terminating
            // zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string Number(double value) {
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back as the same double, so 1.5
    // prints as "1.5". 64 bytes is more than that form ever needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Colours are printed as the signed 32-bit values the options file writes (-1: none).
std::string Colour(TColor color) {
    // The cast makes a colour with the top bit set print as negative; 0xFFFFFFFF becomes -1.
    return std::to_string(std::int32_t(color));
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// Accumulates one JSON object as text. The first Add opens the brace and each later Add puts ", "
// first. Keys appear in the order they were added, and duplicates are not checked. Add returns the
// object, so calls chain and end in Text.
class TObject {
public:
    TObject& Add(const char* name, const std::string& json) {
        text_ += (text_.empty() ? "{" : ", ") + Quote(name) + ": " + json;
        return *this;
    }
    // With no Add at all, Text still yields a valid empty object.
    std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

// Calls write on each item in list order and puts separator between items only, never before the
// first or after the last. An empty list gives "[]".
template <class List, class Write>
std::string Array(const List& list, Write write, const char* separator = ", ") {
    std::string out = "[";
    bool first = true;
    for (const auto& item : list) {
        if (!first)
            out += separator;
        first = false;
        out += write(item);
    }
    return out + "]";
}

std::string TextColors(const TsTextColors& colors) {
    return TObject()
        .Add("Color", Colour(colors.Color))
        .Add("TCLeft", Colour(colors.TCLeft))
        .Add("TCTop", Colour(colors.TCTop))
        .Add("TCRight", Colour(colors.TCRight))
        .Add("TCBottom", Colour(colors.TCBottom))
        .Text();
}

std::string Steps(const TsGradArray& steps) {
    return Array(steps, [](const GradientStep& step) {
        return TObject()
            .Add("Color1", Colour(step.Color1))
            .Add("Color2", Colour(step.Color2))
            .Add("Percent", std::to_string(step.Percent))
            .Add("Mode", std::to_string(step.Mode))
            .Text();
    });
}

// The keys are printed in the order they are added here, so reordering these lines reorders the
// JSON.
std::string Global(const TsSkinData& data) {
    return TObject()
        .Add("SkinFolder", Quote(data.SkinFolder))
        .Add("Active", Bool(data.Active))
        .Add("Version", Number(data.Version))
        .Add("Author", Quote(data.Author))
        .Add("Description", Quote(data.Description))
        .Add("Shadow1Color", Colour(data.Shadow1Color))
        .Add("Shadow1Offset", std::to_string(data.Shadow1Offset))
        .Add("Shadow1Blur", std::to_string(data.Shadow1Blur))
        .Add("Shadow1Transparency", std::to_string(data.Shadow1Transparency))
        .Add("BorderColor", Colour(data.BorderColor))
        .Add("BISpace", std::to_string(data.BISpace))
        .Add("BIVAlign", std::to_string(data.BIVAlign))
        .Add("BIRight", std::to_string(data.BIRight))
        .Add("BILeft", std::to_string(data.BILeft))
        .Add("CloseGlowCount", std::to_string(data.CloseGlowCount))
        .Add("CloseGlowMargin", std::to_string(data.CloseGlowMargin))
        .Add("MaxGlowCount", std::to_string(data.MaxGlowCount))
        .Add("MaxGlowMargin", std::to_string(data.MaxGlowMargin))
        .Add("MinGlowCount", std::to_string(data.MinGlowCount))
        .Add("MinGlowMargin", std::to_string(data.MinGlowMargin))
        .Text();
}

std::string Section(const TsGeneralData& d) {
    return TObject()
        .Add("ParentClass", Quote(d.ParentClass))
        .Add("SectionName", Quote(d.SectionName))
        .Add("Color", Colour(d.Color))
        .Add("FontColor", TextColors(d.FontColor))
        .Add("HotFontColor", TextColors(d.HotFontColor))
        .Add("GiveOwnFont", Bool(d.GiveOwnFont))
        .Add("GlowCount", std::to_string(d.GlowCount))
        .Add("GlowMargin", std::to_string(d.GlowMargin))
        .Add("ReservedBoolean", Bool(d.ReservedBoolean))
        .Add("Transparency", std::to_string(d.Transparency))
        .Add("GradientPercent", std::to_string(d.GradientPercent))
        .Add("GradientData", Quote(d.GradientData))
        .Add("GradientSteps", Steps(d.GradientSteps))
        .Add("ImagePercent", std::to_string(d.ImagePercent))
        .Add("ShowFocus", Bool(d.ShowFocus))
        .Add("FadingEnabled", Bool(d.FadingEnabled))
        .Add("FadingIterations", std::to_string(d.FadingIterations))
        .Add("HotColor", Colour(d.HotColor))
        .Add("HotTransparency", std::to_string(d.HotTransparency))
        .Add("HotGradientPercent", std::to_string(d.HotGradientPercent))
        .Add("HotGradientData", Quote(d.HotGradientData))
        .Add("HotGradientSteps", Steps(d.HotGradientSteps))
        .Add("HotImagePercent", std::to_string(d.HotImagePercent))
        .Add("BordersMaskIndex", std::to_string(d.BordersMaskIndex))
        .Add("CornerTopLeftIndex", std::to_string(d.CornerTopLeftIndex))
        .Add("CornerTopRightIndex", std::to_string(d.CornerTopRightIndex))
        .Add("CornerBottomLeftIndex", std::to_string(d.CornerBottomLeftIndex))
        .Add("CornerBottomRightIndex", std::to_string(d.CornerBottomRightIndex))
        .Text();
}

// SourceRect comes out as a four-number array in Left, Top, Right, Bottom order.
std::string Mask(const TsMaskData& m) {
    const TRect& r = m.SourceRect;
    return TObject()
        .Add("SectionName", Quote(m.SectionName))
        .Add("PropertyName", Quote(m.PropertyName))
        .Add("SourceRect", "[" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
                               std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + "]")
        .Add("ImageCount", std::to_string(m.ImageCount))
        .Add("MaskType", std::to_string(m.MaskType))
        .Add("BorderWidth", std::to_string(m.BorderWidth))
        .Add("StretchMode", std::to_string(m.StretchMode))
        .Add("ImgType", Quote(ImgTypeName(m.ImgType)))
        .Add("WL", std::to_string(m.WL))
        .Add("WT", std::to_string(m.WT))
        .Add("WR", std::to_string(m.WR))
        .Add("WB", std::to_string(m.WB))
        .Add("HasImage", Bool(m.Image != nullptr))
        .Text();
}

std::string Pattern(const TsPatternData& p) {
    // A pattern without an image reports a width and height of 0.
    const int width = p.Image ? p.Image->Width() : 0;
    const int height = p.Image ? p.Image->Height() : 0;
    return TObject()
        .Add("SectionName", Quote(p.SectionName))
        .Add("PropertyName", Quote(p.PropertyName))
        .Add("Width", std::to_string(width))
        .Add("Height", std::to_string(height))
        .Text();
}

// A whole decimal number of int's range, nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    // from_chars accepts a leading minus but not a plus sign or blanks. A value beyond int's range
    // fails with result_out_of_range. Trailing characters leave end short of the text's end, so
    // "12x" is rejected.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: skin-dump [--hue N] [--saturation N] PATH (a skin package file or a skin "
        "folder)\n";
    std::optional<std::string> path_argument;
    int hue = 0;
    int saturation = 0;
    // Options and the path may come in any order. Each option takes the argument after it as its
    // value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--hue" || argument == "--saturation") {
            // A missing value (the option is the last argument) is treated like a bad number.
            const std::optional<int> value =
                i + 1 < argc ? WholeNumber(argv[i + 1]) : std::optional<int>();
            if (!value) {
                // When the value is missing, the message shows empty quotes.
                std::fprintf(stderr, "skin-dump: %s needs a whole number, not \"%s\"\n", argv[i],
                             i + 1 < argc ? argv[i + 1] : "");
                return 1;
            }
            (argument == "--hue" ? hue : saturation) = *value;
            // Skips the value just consumed, so "--hue -30" does not take -30 as the path.
            ++i;
        } else if (!path_argument && !argument.starts_with("--")) {
            path_argument = std::string(argument);
        } else {
            std::fputs(usage, stderr);
            // Usage errors exit with 2, which keeps them apart from load failures, which exit with
            // 1.
            return 2;
        }
    }
    if (!path_argument) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string& path = *path_argument;
    // files is used both to tell a folder from a file and to load from it.
    const TStdSkinFiles files;
    TSkinLoadOptions options;
    // Loader warnings are printed as they arrive, even when the load then fails.
    options.Inform = [](const std::string& text) {
        std::fprintf(stderr, "skin-dump: %s\n", text.c_str());
    };
    // The adjustment travels with the options, so hue and saturation change the model during the
    // load rather than after it.
    options.Adjust = SkinAdjustment(hue, saturation);
    TsSkinModel model;
    try {
        bool loaded = false;
        // The folder test comes first, so a path that is a directory never reaches the package
        // branch.
        if (files.DirectoryExists(path)) {
            loaded = LoadSkinFolder(model, files, path, options);
            // A false result from the folder loader is reported as a missing Options.dat.
            if (!loaded)
                std::fprintf(stderr, "skin-dump: %s holds no Options.dat\n", path.c_str());
        } else if (files.FileExists(path)) {
            // A package named directly: its skin directory is the folder it lies in.
            const std::string folder = path.substr(0, path.find_last_of("\\/") + 1);
            // find_last_of accepts either slash, and npos plus one wraps to 0. So a bare
            // "skin.pkg" gets an empty folder, and "a/b/skin.pkg" gets "a/b/".
            loaded = LoadSkinPackageFile(model, files, path, folder, options);
        } else {
            std::fprintf(stderr, "skin-dump: %s: no such file or folder\n", path.c_str());
        }
        // All three branches end here. A path that does not exist, a folder without options and a
        // failed package load all leave loaded false.
        if (!loaded)
            return 1;
    } catch (const std::exception& error) {
        // Any standard exception from the loaders ends the run with the path prefixed, instead of
        // letting it escape main.
        std::fprintf(stderr, "skin-dump: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    // The manager makes a loaded skin active.
    model.SkinData.Active = true;
    // The four top-level keys are printed in this fixed order. The arrays put each entry on its
    // own line, indented two spaces.
    const std::string json =
        TObject()
            .Add("global", Global(model.SkinData))
            .Add("sections", Array(model.SectionTable, Section, ",\n  "))
            .Add("masks", Array(model.MaskTable, Mask, ",\n  "))
            .Add("patterns", Array(model.PatternTable, Pattern, ",\n  "))
            .Text();
    // The JSON goes to standard output alone, followed by one newline; everything else goes to
    // standard error.
    std::fputs(json.c_str(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
