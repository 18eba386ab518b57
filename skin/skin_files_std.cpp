// TStdSkinFiles outside Windows: the skin loader's file access over std::filesystem. Path
// text becomes a file system path through skin_paths.h.
#include "skin/skin_files.h"
#include "skin/skin_text.h"
#include "skin/skin_paths.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kalvo {

namespace fs = std::filesystem;

// An empty folder stays empty, so ProgramFolder works out the running program's folder on each
// call. Any other text is normalised once here.
TStdSkinFiles::TStdSkinFiles(std::string program_folder)
    : program_folder_(program_folder.empty() ? std::string() : SkinFolderText(program_folder)) {}

bool TStdSkinFiles::FileExists(const std::string& path) const {
    if (path.empty())
        return false;
    // The error-code overload keeps a missing or unreachable path from throwing; any error reads
    // as no file.
    std::error_code error;
    const fs::file_status status = fs::status(SkinPathFromText(path), error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

bool TStdSkinFiles::DirectoryExists(const std::string& path) const {
    if (path.empty())
        return false;
    std::error_code error;
    return fs::is_directory(SkinPathFromText(path), error) && !error;
}

std::vector<std::uint8_t> TStdSkinFiles::ReadFile(const std::string& path) const {
    std::ifstream in(SkinPathFromText(path), std::ios::binary);
    // A stream can open a folder on some systems, so this extra test turns a folder into an open
    // error.
    if (!in || DirectoryExists(path))
        throw std::runtime_error("Cannot open file \"" + path + "\"");
    std::vector<std::uint8_t> bytes;
    char block[65536];
    // Reads go in blocks of 64 KiB. gcount keeps the short last block, and the loop stops once a
    // read sets eof or fail.
    while (in) {
        in.read(block, sizeof block);
        const std::streamsize got = in.gcount();
        if (got > 0)
            bytes.insert(bytes.end(), block, block + got);
    }
    // Only bad marks a read failure; eof and fail are the normal end.
    if (in.bad())
        throw std::runtime_error("Cannot read file \"" + path + "\"");
    return bytes;
}

std::vector<TSkinDirEntry> TStdSkinFiles::ListDirectory(const std::string& path) const {
    std::vector<TSkinDirEntry> entries;
    std::error_code error;
    fs::directory_iterator it(SkinPathFromText(path), error);
    if (error)
        return entries;
    // A failed step ends the listing but keeps the entries found before it.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        std::error_code kind_error;
        TSkinDirEntry entry;
        entry.Name = SkinTextFromPath(it->path().filename());
        // A failed type query counts as not a folder rather than dropping the entry.
        entry.IsDirectory = it->is_directory(kind_error) && !kind_error;
        if (!entry.Name.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::string TStdSkinFiles::ProgramFolder() const {
    if (!program_folder_.empty())
        return program_folder_;
    return SkinFolderText(RunningProgramFolderText());
}

} // namespace kalvo
