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
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error))
        throw EInOutError("Cannot create the folder " + folder);
}

std::vector<std::string> LibraryArchives(const std::string &installPath)
{
    std::vector<std::string> archives;
    std::error_code error;
    for (fs::directory_iterator it(ResolveCase(JoinPath(installPath, kLibrariesFolderName)), error), end;
         !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && !it->path().filename().string().starts_with('.'))
            archives.push_back(it->path().string());
    }
    std::sort(archives.begin(), archives.end());
    return archives;
}

void Unpack(const std::string &archive, const std::string &folder, TZipPaths paths,
            std::vector<std::string> &failures)
{
    try {
        ExtractZip(archive, folder, paths);
    } catch (const std::exception &) {
        failures.push_back(archive);
    }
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
        Unpack(archive, LibrariesFolder(appPath), TZipPaths::Keep, failures);
    const std::string shippedData = ResolveCase(JoinPath(installPath, kDataFolderName));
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
