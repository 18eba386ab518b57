// skin-paint: the skin painters on the command line, for skin authors and tests.
//
//     skin-paint gradient DATA WIDTH HEIGHT OUT.bmp [--fill 0xBBGGRR] [--rect L,T,R,B]
//     skin-paint section SKIN SECTION WIDTH HEIGHT OUT.bmp [--state N]
//                [--background FILE.bmp --offset X,Y | --background-color 0xBBGGRR]
//                [--hue N] [--saturation N]
//     skin-paint sheet SKIN OUT.png [--hue N] [--saturation N]
//
// gradient: a 24-bit bitmap filled with the fill colour (default 0) gets PaintGradient over
// the rectangle (default: the whole bitmap) with the steps of DATA, a GRADIENTDATA value, and
// is written as a 24-bit BMP.
// section: SKIN (a package file or a skin folder) is loaded as the skin manager loads it,
// adjusted by the hue offset and saturation, and PaintSection of SECTION covers the whole
// bitmap (state 0 unless --state, the border's centre on) over a background read from a BMP
// file whose point X,Y is the bitmap's origin, or known only by its colour (default: nothing
// known, 0xFF00FF); the result is written as a 24-bit BMP.
// sheet: every section of SKIN (GLOBALINFO aside) painted in states 0, 1 and 2 over a
// checkered background, its name beside it, written as a PNG picture.
//
// Errors (bad numbers, an unknown section, a skin that cannot be read, a file that cannot be
// written) print one line and end with exit code 1.
#include "imaging/bmp_codec.h"
#include "imaging/file_bytes.h"
#include "imaging/png_writer.h"
#include "render/background_info.h"
#include "render/gradient.h"
#include "render/pixel_copy.h"
#include "render/section_painter.h"
#include "skin/gradient_data.h"
#include "skin/skin_adjustment.h"
#include "skin/skin_files.h"
#include "skin/skin_loader.h"
#include "tools/pixel_font.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace kalvo;

// The largest bitmap side the tool makes; enough for any control, small enough for memory.
constexpr int MaxSide = 16384;

int ToInteger(std::string_view text, const char* what, int base = 10) {
    int value = 0;
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(std::string(what) + " is not a number: \"" + std::string(text) +
                                    "\"");
    return value;
}

int Side(std::string_view text, const char* what) {
    const int value = ToInteger(text, what);
    if (value < 1 || value > MaxSide)
        throw std::invalid_argument(std::string(what) + " must lie between 1 and " +
                                    std::to_string(MaxSide));
    return value;
}

// Numbers separated by commas, exactly `count` of them.
std::vector<int> ToNumbers(std::string_view text, const char* what, std::size_t count,
                           const char* form) {
    std::vector<int> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        numbers.push_back(ToInteger(text.substr(0, comma), what));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() != count)
        throw std::invalid_argument(std::string(what) + " takes " + std::to_string(count) +
                                    " numbers: " + form);
    return numbers;
}

TRect ToRect(std::string_view text) {
    const std::vector<int> n = ToNumbers(text, "--rect", 4, "L,T,R,B");
    return {n[0], n[1], n[2], n[3]};
}

TColor ToColor(std::string_view text, const char* what) {
    return TColor(ToInteger(text, what, 16)) & 0xFFFFFF;
}

// Options after the fixed arguments, each with one value.
class TOptions {
public:
    TOptions(const std::vector<std::string_view>& args, std::size_t first,
             std::initializer_list<std::string_view> known) {
        for (std::size_t i = first; i < args.size(); i += 2) {
            if (std::find(known.begin(), known.end(), args[i]) == known.end())
                throw std::invalid_argument("unknown option " + std::string(args[i]));
            if (i + 1 >= args.size())
                throw std::invalid_argument(std::string(args[i]) + " needs a value");
            values_.emplace_back(args[i], args[i + 1]);
        }
    }
    const std::string_view* Find(std::string_view name) const {
        for (const auto& [key, value] : values_)
            if (key == name)
                return &value;
        return nullptr;
    }
    int Integer(std::string_view name, int fallback) const {
        const std::string_view* value = Find(name);
        return value ? ToInteger(*value, std::string(name).c_str()) : fallback;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> values_;
};

// The skin at `path` (a skin folder or a package file) as the skin manager loads it, with
// its hue and saturation adjustment; the masks belong to the model, so that they are drawn.
void LoadSkinAt(TsSkinModel& model, const std::string& path, const TOptions& options) {
    const TStdSkinFiles files;
    // What the loader tells: printed when the skin loads, the reason when it does not.
    std::vector<std::string> told;
    TSkinLoadOptions load;
    load.Inform = [&](const std::string& text) {
        told.push_back(text);
    };
    load.Adjust = SkinAdjustment(options.Integer("--hue", 0), options.Integer("--saturation", 0));
    load.OwnerManager = &model;
    bool loaded = false;
    try {
        if (files.DirectoryExists(path)) {
            loaded = LoadSkinFolder(model, files, path, load);
        } else if (files.FileExists(path)) {
            // A package named directly: its skin directory is the folder it lies in.
            const std::string folder = path.substr(0, path.find_last_of("\\/") + 1);
            loaded = LoadSkinPackageFile(model, files, path, folder, load);
        } else {
            told.push_back("no such file or folder");
        }
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    if (!loaded)
        throw std::runtime_error(path + ": " +
                                 (told.empty() ? "no Options.dat in the folder" : told.back()));
    for (const std::string& text : told)
        std::fprintf(stderr, "skin-paint: %s\n", text.c_str());
    model.SkinData.Active = true;
}

int Gradient(const std::vector<std::string_view>& args) {
    if (args.size() < 4)
        throw std::invalid_argument("usage: skin-paint gradient DATA WIDTH HEIGHT OUT.bmp [--fill "
                                    "0xBBGGRR] [--rect L,T,R,B]");
    const TsGradArray steps = ParseGradientData(args[0]);
    TBitmap bitmap(Side(args[1], "WIDTH"), Side(args[2], "HEIGHT"), pf24bit);
    const TOptions options(args, 4, {"--fill", "--rect"});
    const std::string_view* fill = options.Find("--fill");
    const std::string_view* rect = options.Find("--rect");
    bitmap.Fill(fill ? ToColor(*fill, "--fill") : 0);
    PaintGradient(bitmap, rect ? ToRect(*rect) : TRect{0, 0, bitmap.Width(), bitmap.Height()},
                  steps);
    WriteFileBytes(std::string(args[3]), WriteBMP(bitmap));
    return 0;
}

int Section(const std::vector<std::string_view>& args) {
    if (args.size() < 5)
        throw std::invalid_argument(
            "usage: skin-paint section SKIN SECTION WIDTH HEIGHT OUT.bmp [--state N] "
            "[--background FILE.bmp --offset X,Y | --background-color 0xBBGGRR] [--hue N] "
            "[--saturation N]");
    const TOptions options(
        args, 5,
        {"--state", "--background", "--offset", "--background-color", "--hue", "--saturation"});
    TBitmap bitmap(Side(args[2], "WIDTH"), Side(args[3], "HEIGHT"), pf24bit);
    const int state = options.Integer("--state", 0);
    if (state < 0)
        throw std::invalid_argument("--state must not be negative");
    const std::string_view* file = options.Find("--background");
    const std::string_view* offset = options.Find("--offset");
    const std::string_view* color = options.Find("--background-color");
    if (file && color)
        throw std::invalid_argument("--background and --background-color exclude each other");
    if (offset && !file)
        throw std::invalid_argument("--offset needs --background");
    BackgroundInfo background =
        ColorBackground(color ? ToColor(*color, "--background-color") : TransparentColor);
    TBitmap behind;
    if (file) {
        try {
            behind = ReadBMP(ReadFileBytes(std::string(*file)));
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(*file) + ": " + error.what());
        }
        behind.SetPixelFormat(pf24bit);
        const std::vector<int> at =
            offset ? ToNumbers(*offset, "--offset", 2, "X,Y") : std::vector<int>{0, 0};
        background = BitmapBackground(behind, at[0], at[1]);
    }
    TsSkinModel skin;
    LoadSkinAt(skin, std::string(args[0]), options);
    const int index = skin.FindSection(std::string(args[1]));
    if (index < 0)
        throw std::invalid_argument("the skin has no section " + std::string(args[1]));
    PaintSection(skin, index, background, bitmap, {0, 0}, {0, 0, bitmap.Width(), bitmap.Height()},
                 state, true);
    WriteFileBytes(std::string(args[4]), WriteBMP(bitmap));
    return 0;
}

// The contact sheet: a row per section, its name and then its three states.
int Sheet(const std::vector<std::string_view>& args) {
    if (args.size() < 2)
        throw std::invalid_argument(
            "usage: skin-paint sheet SKIN OUT.png [--hue N] [--saturation N]");
    const TOptions options(args, 2, {"--hue", "--saturation"});
    TsSkinModel skin;
    LoadSkinAt(skin, std::string(args[0]), options);
    constexpr int Scale = 2, Margin = 16, Gap = 12, CellWidth = 132, CellHeight = 44;
    constexpr int States = 3;
    std::vector<int> sections;
    std::size_t longest = 7;
    for (int i = 0; i < int(skin.SectionTable.size()); ++i)
        if (skin.SectionTable[std::size_t(i)].SectionName != "GLOBALINFO") {
            sections.push_back(i);
            longest = std::max(longest, skin.SectionTable[std::size_t(i)].SectionName.size());
        }
    const int label_width = int(longest) * PixelFontAdvance * Scale;
    const int header = PixelFontHeight * Scale + Gap;
    const int width = 2 * Margin + label_width + States * (Gap + CellWidth);
    const int height = 2 * Margin + header + int(sections.size()) * (CellHeight + Gap);
    // A checkered parent, so that transparent sections and pixels show as such.
    TBitmap checker(width, height, pf24bit);
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8)
            FillRect(checker, {x, y, x + 8, y + 8}, ((x + y) / 8) % 2 ? 0xDCDCDC : 0xF4F4F4);
    TBitmap sheet = checker.Clone();
    const BackgroundInfo background = BitmapBackground(checker, 0, 0);
    const TColor ink = 0x303030;
    const int cells = Margin + label_width + Gap;
    for (int state = 0; state < States; ++state)
        DrawPixelText(sheet, cells + state * (CellWidth + Gap), Margin,
                      "STATE " + std::to_string(state), ink, Scale);
    int y = Margin + header;
    for (int index : sections) {
        const std::string& name = skin.SectionTable[std::size_t(index)].SectionName;
        DrawPixelText(sheet, Margin, y + (CellHeight - PixelFontHeight * Scale) / 2, name, ink,
                      Scale);
        for (int state = 0; state < States; ++state) {
            const int x = cells + state * (CellWidth + Gap);
            PaintSection(skin, index, background, sheet, {0, 0},
                         {x, y, x + CellWidth, y + CellHeight}, state, true);
        }
        y += CellHeight + Gap;
    }
    WriteFileBytes(std::string(args[1]), EncodePNG(sheet));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "gradient")
            return Gradient({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "section")
            return Section({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "sheet")
            return Sheet({args.begin() + 1, args.end()});
        throw std::invalid_argument("usage: skin-paint gradient|section|sheet ... (see the "
                                    "tool's header comment)");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skin-paint: %s\n", error.what());
        return 1;
    }
}
