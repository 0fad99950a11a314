/*
 * Builds the paths of the data folder, the libraries and their files from an application path, and
 * finds the installation folder. Each path goes through ResolveCase, so existing components take
 * their spelling on disk, and library names must pass IsPlainName before they are joined.
 * InstallPath prefers MachinePath and otherwise searches near the module that holds this code.
 */
#include "store/paths.h"

#include "store/errors.h"
#include "store/settings.h"

#include <QString>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// The entry of `folder` whose name equals `name` without regard to case, or empty.
std::string FindEntryIgnoringCase(const fs::path &folder, const std::string &name)
{
    std::error_code error;
    // A read error ends the scan quietly, and the caller then sees an empty name as "not found".
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        // The first match in directory order wins, so when two entries differ only by case, which
        // one is returned depends on that order.
        if (SameName(candidate, name))
            return candidate;
    }
    return {};
}

std::string RequirePlainLibrary(const std::string &library)
{
    if (!IsPlainName(library))
        throw EInOutError("\"" + library + "\" is not a valid library name");
    return library;
}

std::string ModuleFolder()
{
    Dl_info info{};
    // Passing this function's own address makes dladdr report the executable or shared library
    // that contains it.
    if (dladdr(reinterpret_cast<void *>(&ModuleFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    // canonical resolves links, so the parent is the folder that really holds the module.
    const fs::path module = fs::canonical(info.dli_fname, error);
    return error ? std::string() : module.parent_path().string();
}

} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    // Both sides are decoded from UTF-8 and compared case-insensitively by Qt, so "Standard"
    // equals "STANDARD".
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::string ResolveCase(const std::string &path)
{
    const fs::path wanted(path);
    // A relative path has an empty root, so the search starts in "." (see the lookup below).
    fs::path resolved = wanted.root_path();
    // After one component is not found, later ones cannot exist, so they are appended as given
    // without scanning.
    bool onDisk = true;
    for (const fs::path &component : wanted.relative_path()) {
        const std::string name = component.string();
        std::error_code error;
        // A component that already exists skips the directory scan. For "/a/Libraries/std" with
        // "libraries" on disk, "Libraries" resolves to "libraries"; if "std" has no match, it
        // stays "std".
        if (onDisk && !fs::exists(resolved / component, error) && name != "." && name != "..") {
            const std::string found = FindEntryIgnoringCase(resolved.empty() ? fs::path(".") : resolved, name);
            if (found.empty())
                onDisk = false;
            else {
                resolved /= found;
                continue;
            }
        }
        resolved /= component;
    }
    return resolved.string();
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string joined(folder);
    // JoinPath("", "x") gives "x" and JoinPath("a/", "x") gives "a/x"; a leading "/" in name is
    // not removed.
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string MovementFileName(int fileNo)
{
    char name[32];
    // Five digits is a minimum width: 12 gives "M00012.mvt" and 123456 gives "M123456.mvt".
    std::snprintf(name, sizeof name, "M%5.5d.mvt", fileNo);
    return name;
}

std::string LibrariesFolder(const std::string &appPath)
{
    return ResolveCase(JoinPath(appPath, kLibrariesFolderName));
}

std::string DataFolder(const std::string &appPath)
{
    return ResolveCase(JoinPath(appPath, kDataFolderName));
}

std::string LibraryFolder(const std::string &appPath, const std::string &library)
{
    return ResolveCase(JoinPath(JoinPath(appPath, kLibrariesFolderName), RequirePlainLibrary(library)));
}

std::string IndexFilePath(const std::string &appPath, const std::string &library)
{
    // The whole path is resolved again so that the file name also takes its spelling on disk.
    return ResolveCase(JoinPath(LibraryFolder(appPath, library), kIndexFileName));
}

std::string LibraryDescriptionPath(const std::string &appPath, const std::string &library)
{
    return ResolveCase(JoinPath(LibraryFolder(appPath, library), kLibraryDescriptionFileName));
}

std::string MovementFilePath(const std::string &appPath, const std::string &library, int fileNo)
{
    return ResolveCase(JoinPath(LibraryFolder(appPath, library), MovementFileName(fileNo)));
}

std::string InstallPath()
{
    if (std::string machinePath = MachinePath(); !machinePath.empty())
        return machinePath;
    const std::string folder = ModuleFolder();
    if (folder.empty())
        return {};
    // With the module in /opt/x/bin, "../share/tavrin" gives /opt/x/share/tavrin. The first
    // candidate that is a directory wins, and weakly_canonical removes the "..".
    for (const char *relative : {"share/tavrin", "../share/tavrin", "../../share/tavrin"}) {
        std::error_code error;
        const fs::path candidate = fs::path(folder) / relative;
        if (fs::is_directory(candidate, error))
            return fs::weakly_canonical(candidate, error).string();
    }
    return {};
}

} // namespace tavrin
