// How TStdSkinFiles over std::filesystem (skin_files_std.cpp, the systems other than
// Windows) turns path text (8-bit, in the system code page, "\" as the separator) into a
// file system path and back, and where the running program lies: skin_paths_posix.cpp, where
// "\" is read as "/". Windows has its own TStdSkinFiles (skin_files_win32.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace kalvo {

// The file system path that path text names; empty when the text cannot be converted.
std::filesystem::path SkinPathFromText(const std::string& text);

// A path (or a name) as path text; empty when it cannot be converted.
std::string SkinTextFromPath(const std::filesystem::path& path);

// The folder of the running program as path text with "\" as the separator, without a
// closing one; empty when the system cannot tell.
std::string RunningProgramFolderText();

} // namespace kalvo
