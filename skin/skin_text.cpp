/*
 * Implements the skin text rules declared in skin/skin_text.h: trimming, ASCII-only upper-casing,
 * case-blind name comparison and folder normalisation.
 */
#include "skin/skin_text.h"

namespace kalvo {

namespace {

// Only 'a' to 'z' change, so bytes of 0x80 and above compare as they are whatever the code page.
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// The result views the caller's text and must not outlive it; an all-blank text gives an empty
// view.
std::string_view TrimSkinText(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsSkinBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsSkinBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string SkinUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

bool SameSkinName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// "C:/Skins/" becomes "C:\Skins\", "C:\Skins" gains one "\", and a folder already ending in "\" is
// returned unchanged.
std::string SkinFolderText(std::string folder) {
    if (folder.empty())
        return ".\\";
    if (folder.back() == '/')
        folder.back() = '\\';
    else if (folder.back() != '\\')
        folder += '\\';
    return folder;
}

} // namespace kalvo
