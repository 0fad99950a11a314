// Zip extraction: the input is extracted as an archive into a fresh folder, in some runs with a
// link already in that folder, named after a stored entry and pointing outside. A crash, a
// sanitizer finding, an exception other than a refusal, anything written outside the folder,
// or a link created by the extraction is a finding.

#include "fuzzfolder.h"

#include "store/errors.h"
#include "store/zip.h"

#include <system_error>

using namespace tavrin;
namespace fs = std::filesystem;

namespace {

// The first folder or file of the first stored name: where an archive aiming at a planted link
// would write.
std::string PlantedLinkName(const std::string &archive)
{
    try {
        for (const TZipEntry &entry : TZipArchive(archive).Entries()) {
            const std::string name = entry.name.substr(0, entry.name.find_first_of("/\\"));
            if (!name.empty() && name != "." && name != "..")
                return name;
        }
    } catch (const EInOutError &) {
    }
    return "linked";
}

bool Empty(const fs::path &folder)
{
    return fs::is_directory(folder) && fs::is_empty(folder);
}

// Every link below the folder is the planted one, and no path climbs out of it.
void RequireNoNewLinks(const fs::path &target, const fs::path &planted)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(target, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_symlink())
            fuzz::Require(it->path() == planted, "the extraction created a link");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path root = fuzz::ScratchFolder() / "zip";
    fs::remove_all(root);
    const fs::path target = root / "target";
    const fs::path outside = root / "outside";
    fs::create_directories(target);
    fs::create_directories(outside);
    const fs::path archive = root / "input.zip";
    fuzz::WriteBytes(archive, data, size);

    const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
    fs::path planted;
    if (choice & 1) {
        planted = target / PlantedLinkName(archive.string());
        std::error_code error;
        fs::create_directory_symlink(outside, planted, error);
    }
    try {
        ExtractZip(archive.string(), target.string(), (choice & 2) ? TZipPaths::Drop : TZipPaths::Keep);
    } catch (const EInOutError &) {
    }
    fuzz::Require(Empty(outside), "the extraction wrote through a link");
    for (const fs::directory_entry &entry : fs::directory_iterator(root))
        fuzz::Require(entry.path() == target || entry.path() == outside || entry.path() == archive,
                      "the extraction wrote outside its folder");
    for (const fs::directory_entry &entry : fs::directory_iterator(fuzz::ScratchFolder()))
        fuzz::Require(entry.path() == root, "the extraction climbed two folders out");
    RequireNoNewLinks(target, planted);
    return 0;
}
