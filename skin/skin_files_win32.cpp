// TStdSkinFiles on Windows: the skin loader's file access through the wide file functions.
// Path text is in the ANSI code page and becomes the UTF-16 of the file system through the
// platform's text conversion, so that skin names outside ASCII reach the right files.
#include "app/framework/platform/program_path.h"
#include "app/framework/platform/text_convert.h"
#include "skin/skin_files.h"
#include "skin/skin_text.h"

#include <stdexcept>
#include <windows.h>

namespace kalvo {

namespace {

// The attributes of what the path text names; INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD Attributes(const std::string& path) {
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(AnsiToWide(path).c_str());
}

// The file for reading, others being allowed to read and write it; INVALID_HANDLE_VALUE
// when it cannot be opened. A folder cannot be opened this way (that would take
// FILE_FLAG_BACKUP_SEMANTICS).
HANDLE OpenForReading(const std::string& path) {
    if (path.empty())
        return INVALID_HANDLE_VALUE;
    return CreateFileW(AnsiToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes the handle it holds on leaving.
class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    ~TFileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Ends the search it holds on leaving.
class TFindHandle {
public:
    explicit TFindHandle(HANDLE handle) : handle_(handle) {}
    ~TFindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            FindClose(handle_);
    }
    TFindHandle(const TFindHandle&) = delete;
    TFindHandle& operator=(const TFindHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

TStdSkinFiles::TStdSkinFiles(std::string program_folder)
    : program_folder_(program_folder.empty() ? std::string() : SkinFolderText(program_folder)) {}

bool TStdSkinFiles::FileExists(const std::string& path) const {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TStdSkinFiles::DirectoryExists(const std::string& path) const {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::uint8_t> TStdSkinFiles::ReadFile(const std::string& path) const {
    const TFileHandle file(OpenForReading(path));
    if (file.Get() == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot open file \"" + path + "\"");
    std::vector<std::uint8_t> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 &&
        static_cast<unsigned long long>(size.QuadPart) <= bytes.max_size())
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    std::uint8_t block[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), block, sizeof block, &got, nullptr))
            throw std::runtime_error("Cannot read file \"" + path + "\"");
        if (got == 0)
            break;
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

std::vector<TSkinDirEntry> TStdSkinFiles::ListDirectory(const std::string& path) const {
    std::vector<TSkinDirEntry> entries;
    if (path.empty())
        return entries;
    std::wstring pattern = AnsiToWide(path);
    if (pattern.empty())
        return entries;
    // "C:" names the current folder of drive C, so it takes no separator.
    const wchar_t last = pattern.back();
    if (last != L'\\' && last != L'/' && last != L':')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const TFindHandle search(FindFirstFileW(pattern.c_str(), &found));
    if (search.Get() == INVALID_HANDLE_VALUE)
        return entries;
    do {
        TSkinDirEntry entry;
        entry.Name = WideToAnsi(found.cFileName);
        entry.IsDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!entry.Name.empty())
            entries.push_back(std::move(entry));
    } while (FindNextFileW(search.Get(), &found));
    return entries;
}

std::string TStdSkinFiles::ProgramFolder() const {
    if (!program_folder_.empty())
        return program_folder_;
    const std::wstring program = RunningProgramPath();
    const std::size_t separator = program.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return SkinFolderText({});
    return SkinFolderText(WideToAnsi(std::wstring_view(program).substr(0, separator)));
}

} // namespace kalvo
