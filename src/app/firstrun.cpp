/*
 * Prepares the user's data folder on first run. SetUpLibraries creates the four folders and
 * unpacks each library archive of the installation through a staging folder, so libraries already
 * present survive. It then unpacks the shipped data and report archives flat into their folders. A
 * failed archive is recorded and the rest go on; only a folder that cannot be created stops the
 * run with an exception.
 */
#include "app/firstrun.h"

#include "store/errors.h"
#include "store/paths.h"
#include "store/zip.h"

#include <algorithm>
#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

void CreateFolder(const std::string &folder)
{
    // The error from create_directories is not read. The is_directory check below decides instead,
    // so a folder that already existed counts as success.
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error))
        throw EInOutError("Cannot create the folder " + folder);
}

std::vector<std::string> LibraryArchives(const std::string &installPath)
{
    std::vector<std::string> archives;
    std::error_code error;
    // A missing or unreadable libraries folder simply ends the loop, giving no archives rather
    // than an error. Names starting with "." are skipped.
    for (fs::directory_iterator it(ResolveCase(JoinPath(installPath, kLibrariesFolderName)), error), end;
         !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && !it->path().filename().string().starts_with('.'))
            archives.push_back(it->path().string());
    }
    // Archives unpack in this sorted order. When two archives hold the same library, the first one
    // wins, because UnpackNewLibraries skips names that already exist.
    std::sort(archives.begin(), archives.end());
    return archives;
}

void Unpack(const std::string &archive, const std::string &folder, TZipPaths paths,
            std::vector<std::string> &failures)
{
    try {
        // Any std::exception from ExtractZip marks only this archive as failed.
        ExtractZip(archive, folder, paths);
    } catch (const std::exception &) {
        failures.push_back(archive);
    }
}

// Unpacks a library archive beside the libraries and moves in only the libraries (and loose
// files) that do not exist there yet: a director's changed index or movements are never replaced.
void UnpackNewLibraries(const std::string &archive, const std::string &appPath, std::vector<std::string> &failures)
{
    const std::string libraries = LibrariesFolder(appPath);
    // The staging folder lies under appPath beside the libraries folder, so each top-level item
    // can be moved in by a rename. Whatever is there already is removed first.
    const fs::path staging = fs::path(appPath) / ".unpacking";
    std::error_code error;
    fs::remove_all(staging, error);
    try {
        ExtractZip(archive, staging.string(), TZipPaths::Keep);
        for (fs::directory_iterator it(staging, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code statusError;
            // symlink_status makes a dangling link count as existing too, and ResolveCase finds a
            // library whose name differs only in case.
            if (fs::exists(fs::symlink_status(ResolveCase(JoinPath(libraries, name)), statusError)))
                continue;
            // This rename has no error_code, so a failure throws into the catch below. Items moved
            // before it stay moved.
            fs::rename(it->path(), fs::path(libraries) / name);
        }
    } catch (const std::exception &) {
        failures.push_back(archive);
    }
    // The staging folder is removed after success or failure, and everything that was skipped goes
    // with it.
    fs::remove_all(staging, error);
}

} // namespace

std::vector<std::string> SetUpLibraries(const std::string &installPath, const std::string &appPath)
{
    const std::string libraries = JoinPath(appPath, kLibrariesFolderName);
    const std::string reports = JoinPath(appPath, "reports");
    const std::string data = JoinPath(appPath, kDataFolderName);
    for (const std::string &folder : {libraries, reports, JoinPath(appPath, "text"), data})
        CreateFolder(ResolveCase(folder));

    std::vector<std::string> failures;
    for (const std::string &archive : LibraryArchives(installPath))
        UnpackNewLibraries(archive, appPath, failures);
    const std::string shippedData = ResolveCase(JoinPath(installPath, kDataFolderName));
    // A missing data.zip or rpts.zip is skipped quietly and is not reported as a failure.
    const std::pair<const char *, std::string> flat[] = {{"data.zip", DataFolder(appPath)},
                                                         {"rpts.zip", ResolveCase(reports)}};
    for (const auto &[name, folder] : flat) {
        const std::string archive = ResolveCase(JoinPath(shippedData, name));
        std::error_code error;
        if (fs::exists(archive, error))
            Unpack(archive, folder, TZipPaths::Drop, failures);
    }
    return failures;
}

} // namespace tavrin
