#pragma once

// Where things are: the data folder (AppPath) with its libraries, the installation folder
// (InstallPath), and the names of library files. Existing files and folders are found without
// regard to case; new ones get the system's spelling.

#include <string>
#include <string_view>

namespace tavrin {

constexpr const char *kLibrariesFolderName = "libraries";
constexpr const char *kDataFolderName = "data";
constexpr const char *kIndexFileName = "Index.idx";
constexpr const char *kLibraryDescriptionFileName = "head.txt";
constexpr const char *kDefaultLibrary = "Standard";

// True when the two names are equal without regard to case: the one comparison of library,
// file and setting names.
bool SameName(std::string_view a, std::string_view b);

// `path` with each existing component in its spelling on disk (matched without regard to
// case) and the remaining components as given.
std::string ResolveCase(const std::string &path);
// Joins with one "/" between the parts.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when `name` is one plain file or folder name: not empty, not "." or "..", and holding
// no "/", "\", NUL or other control character. Names from outside must pass this.
bool IsPlainName(std::string_view name);

// "M" + the number as five digits + ".mvt": movement 12 is "M00012.mvt".
std::string MovementFileName(int fileNo);

std::string LibrariesFolder(const std::string &appPath);
std::string DataFolder(const std::string &appPath);
// These take a library name that must be a plain name; they throw EInOutError otherwise.
std::string LibraryFolder(const std::string &appPath, const std::string &library);
std::string IndexFilePath(const std::string &appPath, const std::string &library);
std::string LibraryDescriptionPath(const std::string &appPath, const std::string &library);
std::string MovementFilePath(const std::string &appPath, const std::string &library, int fileNo);

// The machine-wide "Path" when set; otherwise the share/tavrin folder of the installation or
// build tree that holds this program or library.
std::string InstallPath();

} // namespace tavrin
