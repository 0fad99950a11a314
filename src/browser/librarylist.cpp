/*
 * Lists the subfolders of a data folder's libraries folder, reads a library's description lines,
 * and tells whether a name belongs to a fixed set of reference names. ListLibraries keeps only
 * directories whose names pass IsPlainName and sorts them with ComesBefore. ReadLibraryDescription
 * returns nothing unless the description path is a regular file, and IsReferenceLibrary matches
 * through SameName.
 */
#include "browser/librarylist.h"

#include "store/paths.h"
#include "store/textfile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// The fixed set that IsReferenceLibrary compares against; order does not matter, since any match
// counts.
constexpr std::array<const char *, 16> kReferenceLibraries = {
    "ABC of duplicate bridge direction",
    "ACBL",
    "Blackpools",
    "Bridge Directing Complete",
    "Bridge Director's Manual",
    "Duplicate bridge direction",
    "Duplicate bridge movements",
    "EBU Manual",
    "Howells - barometers",
    "Mitchells - 2 winners",
    "Mitchells - barometer",
    "Mitchells - barometer - scrambled",
    "Mitchells - scrambled",
    "Vazorarer - a fair approach",
    "Ostrand designs",
    "Standard",
};

// Sorts without regard to case first, and falls back to byte order only for names that differ just
// in case, so "abc" and "ABC" always come out in the same order.
bool ComesBefore(const std::string &a, const std::string &b)
{
    const int order = QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

std::vector<std::string> ListLibraries(const std::string &appPath)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error from opening or stepping ends the loop quietly, so an unreadable folder yields the
    // names gathered so far, or none if opening failed.
    for (fs::directory_iterator it(LibrariesFolder(appPath), error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        std::string name = it->path().filename().string();
        // An entry whose type cannot be read counts as not a directory and is left out.
        if (it->is_directory(typeError) && IsPlainName(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), ComesBefore);
    return names;
}

std::vector<std::string> ReadLibraryDescription(const std::string &appPath, const std::string &library)
{
    const std::string path = LibraryDescriptionPath(appPath, library);
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return {};
    return ReadTextLines(path);
}

bool IsReferenceLibrary(const std::string &library)
{
    return std::any_of(kReferenceLibraries.begin(), kReferenceLibraries.end(),
                       [&](const char *reference) { return SameName(library, reference); });
}

} // namespace tavrin
