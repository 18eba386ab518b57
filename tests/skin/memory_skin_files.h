// A file system held in memory for the skin tests: paths are compared as written.
#pragma once

#include "imaging/bmp_codec.h"
#include "skin/skin_files.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvo::testing {

// The bytes of a text, and of a 24-bit BMP file of one colour: contents of skin files.
inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    // Each character of the text becomes one byte, with no terminator or conversion added.
    return {text.begin(), text.end()};
}
inline std::vector<std::uint8_t> Bitmap(int width, int height,
                                        TColor color = RGBColor(10, 20, 30)) {
    TBitmap picture(width, height, pf24bit);
    picture.Fill(color);
    // WriteBMP's output is the whole file, so the result can be handed straight to Add as a skin
    // file's contents.
    return WriteBMP(picture);
}

class TMemorySkinFiles : public ISkinFiles {
public:
    // Adding a file does not create an entry in Folders, so its folder is neither listed by
    // ListDirectory nor seen by DirectoryExists.
    std::map<std::string, std::vector<std::uint8_t>> Files;
    std::vector<std::string> Folders;
    // Files that exist but cannot be read, as a locked or damaged file.
    std::vector<std::string> Unreadable;
    std::string Program = "C:\\Program\\";

    void Add(const std::string& path, const std::string& text) {
        // Adding a path that is already present replaces its bytes.
        Files[path] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    void Add(const std::string& path, std::vector<std::uint8_t> bytes) {
        Files[path] = std::move(bytes);
    }

    bool FileExists(const std::string& path) const override {
        return Files.count(path) != 0 || IsUnreadable(path);
    }
    bool DirectoryExists(const std::string& path) const override {
        for (const std::string& folder : Folders)
            if (folder == path)
                return true;
        return false;
    }
    std::vector<std::uint8_t> ReadFile(const std::string& path) const override {
        // Checked before Files, so listing a path in Unreadable makes it fail even when it has
        // contents.
        if (IsUnreadable(path))
            throw std::runtime_error("Cannot read file \"" + path + "\"");
        const auto found = Files.find(path);
        if (found == Files.end())
            throw std::runtime_error("Cannot open file \"" + path + "\"");
        return found->second;
    }
    std::vector<TSkinDirEntry> ListDirectory(const std::string& path) const override {
        std::vector<TSkinDirEntry> entries;
        // Only direct children are listed: a name must start with the path plus a backslash and
        // hold no further backslash. For "C:\\Skins", the file "C:\\Skins\\Full\\MASTER.BMP" is
        // not listed, while a folder "C:\\Skins\\Full" appears as "Full". Files come first, in map
        // order, then folders in the order they were added.
        const std::string prefix = path + "\\";
        for (const auto& [name, bytes] : Files)
            if (name.rfind(prefix, 0) == 0 && name.find('\\', prefix.size()) == std::string::npos)
                entries.push_back({name.substr(prefix.size()), false});
        for (const std::string& folder : Folders)
            if (folder.rfind(prefix, 0) == 0 && folder.find('\\', prefix.size()) == std::string::npos)
                entries.push_back({folder.substr(prefix.size()), true});
        return entries;
    }
    std::string ProgramFolder() const override { return Program; }

private:
    bool IsUnreadable(const std::string& path) const {
        for (const std::string& file : Unreadable)
            if (file == path)
                return true;
        return false;
    }
};

} // namespace kalvo::testing
