/*
 * Manages the library folders under the app path. It checks and creates library names, deletes,
 * exports, imports and restores library folders, and copies, deletes and saves movements while
 * keeping each library's index in step. TLibraryManager holds only the app and install paths;
 * index files come from the caller and are saved by the method that changes them. Import runs in
 * two steps: CheckImport vets every archive entry and returns a plan, and Import builds the new
 * folder in a scratch folder before moving it into place. Checks use symlink_status, so a linked
 * library is told apart from a real folder and is never followed.
 */
#include "app/librarymanager.h"

#include "app/recentmovements.h"
#include "browser/librarylist.h"
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// Names longer than this are refused before anything else is looked at.
constexpr std::size_t kMaxNameLength = 1024;

// Windows device names, refused as library names and archive entry names with or without an
// extension.
constexpr std::array<const char *, 22> kReservedNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool IsReservedName(std::string_view name)
{
    // "CON.txt" is as reserved as "CON".
    const std::string_view stem = name.substr(0, name.find('.'));
    // The stem ends at the first dot, so "LPT1.a.b" is checked as "LPT1".
    return std::any_of(kReservedNames.begin(), kReservedNames.end(),
                       [&](const char *reserved) { return SameName(stem, reserved); });
}

// These helpers report a link as a link, never as what it points at, and return false when the
// status cannot be read.
bool IsLink(const fs::path &path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool IsRegularFile(const fs::path &path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

bool IsFileOrLink(const std::string &path)
{
    // The path is case-resolved first, so a file whose name differs only in case is still found.
    const fs::path found = ResolveCase(path);
    return IsRegularFile(found) || IsLink(found);
}

bool IsFolder(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// The plain files of a folder (no links, no folders), sorted by name.
std::vector<fs::path> PlainFiles(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsRegularFile(it->path()) && !IsSaveTemporary(it->path().filename().string()))
            files.push_back(it->path());
    }
    // Unlike the other listings, a listing error here throws, because an export with missing files
    // would be wrong.
    if (error)
        throw EInOutError("Cannot read the folder " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

void RemoveEntry(const fs::path &path)
{
    std::error_code error;
    // remove_all takes links away without following them.
    fs::remove_all(path, error);
    if (error)
        throw EInOutError("Cannot delete " + path.string() + ": " + error.message());
}

std::string Refused(const std::string &archive, const std::string &entry, const std::string &reason)
{
    return "The archive " + archive + " cannot be imported: the entry \"" + entry + "\" " + reason;
}

// The parts of a stored name split at "/" or "\"; a trailing separator marks a folder.
std::vector<std::string> StoredParts(std::string_view name, bool &folder)
{
    // For example, "lib/" gives ["lib"] with folder true, "lib\\a.mvt" gives ["lib", "a.mvt"], and
    // "a//b" gives an empty middle part.
    folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (folder)
        name.remove_suffix(1);
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '/' || c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool IsDriveLetter(std::string_view name)
{
    // "C:x" counts as absolute even without a separator.
    return name.size() >= 2 && name[1] == ':';
}

// Why the archive's entry is refused, or empty when it is a sound part of a library.
std::string EntryProblem(const TZipEntry &entry, std::vector<std::string> &parts, bool &folder)
{
    if (entry.link)
        return "is a link";
    if (entry.name.empty() || entry.name.front() == '/' || entry.name.front() == '\\' || IsDriveLetter(entry.name))
        return "has an absolute path";
    parts = StoredParts(entry.name, folder);
    for (const std::string &part : parts) {
        // ".." would also fail IsValidLibraryName because of its leading dot; it is checked first
        // so the message is clearer.
        if (part == "..")
            return "climbs out of the libraries folder";
        if (!IsValidLibraryName(part))
            return "has a name that cannot be a file or folder name";
    }
    // Only one level is allowed. For example, "lib/sub/x" has three parts and is refused, and
    // "x.mvt" has one part and lies outside any library.
    if (folder && parts.size() != 1)
        return "is a folder inside the library folder";
    if (!folder && parts.size() != 2)
        return parts.size() < 2 ? "lies outside any library folder" : "lies in a folder inside the library folder";
    return {};
}

void MoveFolder(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (error)
        throw EInOutError("Cannot move " + from.string() + " to " + to.string() + ": " + error.message());
}

} // namespace

std::string DeleteLibraryQuestion(const std::string &library)
{
    return "This will delete the current library (" + library + ") and all the movements in the library" + "\n" + "\r" +
           "Do you wish to continue?";
}

std::string RestoreNotFoundMessage(const std::string &library)
{
    return "Library " + library + " not found in original installation";
}

std::string ExportAllQuestion(const std::string &folder)
{
    return "Do you wish to export all libraries to:" + folder;
}

std::string ImportOverwriteQuestion(const std::string &library)
{
    return "The library " + library +
           " exists already.\n\rDo you want to replace its movements with those of the archive?";
}

bool IsValidLibraryName(std::string_view name)
{
    // A leading dot, a trailing dot or a trailing space refuses the name, so "lib." and ".lib"
    // both fail.
    if (!IsPlainName(name) || name.front() == '.' || name.back() == '.' || name.back() == ' ')
        return false;
    constexpr std::string_view kRefused = "<>:\"|?*";
    if (name.find_first_of(kRefused) != std::string_view::npos)
        return false;
    return !IsReservedName(name);
}

int NextFreeFileNo(const std::string &appPath, const std::string &library, TIndexFile &index)
{
    // The search starts after the index's last number and steps past any number taken by an entry
    // or by a file or link on disk. For example, with LastFileNo 7 and a file 8 that has no entry,
    // the result is 9.
    int candidate = index.LastFileNo() + 1;
    // A number whose entry or file exists already would overwrite another movement.
    while (candidate <= MaxFileNo &&
           (index.FindEntry(candidate) || IsFileOrLink(MovementFilePath(appPath, library, candidate))))
        ++candidate;
    if (candidate > MaxFileNo)
        throw ERangeError("The library " + library + " is full: movement numbers end at " + std::to_string(MaxFileNo));
    return candidate;
}

std::unique_ptr<TIndexFile> OpenLibraryIndex(const std::string &appPath, const std::string &library)
{
    const std::string path = IndexFilePath(appPath, library);
    // A missing index gives a new empty one in memory; nothing is written here.
    return IsRegularFile(path) ? TIndexFile::Create(path) : TIndexFile::CreateNew(path);
}

TLibraryManager::TLibraryManager(std::string appPath, std::string installPath)
    : m_appPath(std::move(appPath))
    , m_installPath(std::move(installPath))
{
}

std::string TLibraryManager::ExistingLibrary(const std::string &library) const
{
    if (!IsPlainName(library))
        return {};
    const std::string folder = LibraryFolder(m_appPath, library);
    // The name returned is the found folder's file name, not the argument. It is empty for a name
    // that is not plain, or when neither a folder nor a link exists.
    return IsFolder(folder) || IsLink(folder) ? fs::path(folder).filename().string() : std::string();
}

void TLibraryManager::CheckNewLibraryName(const std::string &name) const
{
    // The length is checked first, then existence, then validity. An empty name passes all three,
    // and NewLibrary returns false for it.
    if (name.size() >= kMaxNameLength)
        throw ELibraryError(kNameTooLongMessage);
    if (IsPlainName(name) && !ExistingLibrary(name).empty())
        throw ELibraryError(kLibraryExistsMessage);
    if (!name.empty() && !IsValidLibraryName(name))
        throw ELibraryError(kBadLibraryNameMessage);
}

bool TLibraryManager::NewLibrary(const std::string &name) const
{
    CheckNewLibraryName(name);
    if (name.empty())
        return false;
    const std::string folder = LibraryFolder(m_appPath, name);
    std::error_code error;
    fs::create_directories(LibrariesFolder(m_appPath), error);
    // create_directory returns false when the folder already exists, for example one made after
    // the check; that case is refused as well.
    if (error || !fs::create_directory(folder, error) || error)
        throw ELibraryError(kBadLibraryNameMessage);
    try {
        // The empty index is saved at once so the new library has one. If that fails, the folder
        // is removed so no library is left without an index.
        TIndexFile::CreateNew(IndexFilePath(m_appPath, name))->Save();
    } catch (const std::exception &) {
        fs::remove_all(folder, error);
        throw ELibraryError(kBadLibraryNameMessage);
    }
    return true;
}

void TLibraryManager::DeleteLibrary(const std::string &library, TSettings &settings) const
{
    const std::string existing = ExistingLibrary(library);
    if (existing.empty())
        throw ELibraryError("There is no library " + library);
    if (SameName(existing, kDefaultLibrary))
        throw ELibraryError("The library " + existing + " cannot be deleted: the program needs it to start");
    // The library's recent-movement keys are cleared for positions 1 to kRecentMovementCount,
    // along with its last-recent key.
    settings.DeleteKey(kProfileSection, keys::RecentLastKey(existing));
    for (int position = 1; position <= kRecentMovementCount; ++position)
        settings.DeleteKey(kProfileSection, keys::RecentEntryKey(existing, position));

    const fs::path folder = LibraryFolder(m_appPath, existing);
    // For a linked library only the link goes; the folder it points at is untouched.
    if (IsLink(folder)) {
        RemoveEntry(folder);
        return;
    }
    // Movements first, then the index and the description, so an interrupted delete leaves no
    // index entries without files.
    std::vector<fs::path> entries;
    std::error_code error;
    // A listing error ends the loop quietly. The RemoveEntry of the folder at the end is recursive
    // and takes whatever is left.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    const auto rank = [](const fs::path &path) {
        const std::string name = path.filename().string();
        // For example, "a.mvt" ranks 0, the index file 1, the description file 2 and anything else
        // 3.
        if (SameName(path.extension().string(), ".mvt"))
            return 0;
        if (SameName(name, kIndexFileName))
            return 1;
        return SameName(name, kLibraryDescriptionFileName) ? 2 : 3;
    };
    // stable_sort keeps the listing order within each rank.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const fs::path &a, const fs::path &b) { return rank(a) < rank(b); });
    for (const fs::path &entry : entries)
        RemoveEntry(entry);
    RemoveEntry(folder);
}

void TLibraryManager::WriteDescription(const std::string &library, const std::vector<std::string> &lines) const
{
    const std::string existing = ExistingLibrary(library);
    if (existing.empty())
        throw ELibraryError("There is no library " + library);
    // The views point into `lines`, which outlives the write.
    std::vector<std::string_view> views(lines.begin(), lines.end());
    WriteTextLines(ResolveCase(LibraryDescriptionPath(m_appPath, existing)), views);
}

void TLibraryManager::ExportLibrary(const std::string &library, const std::string &archive) const
{
    try {
        const std::string existing = ExistingLibrary(library);
        // A linked library is refused, so only a real folder is exported.
        if (existing.empty() || IsLink(LibraryFolder(m_appPath, existing)))
            throw EInOutError("There is no library folder " + library);
        TZipWriter writer(archive);
        for (const fs::path &file : PlainFiles(LibraryFolder(m_appPath, existing)))
            writer.AddFile(existing + "\\" + file.filename().string(), file.string());
        writer.Commit();
    } catch (const std::exception &error) {
        // Every error, including the missing-library one above, reaches the caller as
        // ELibraryError with the export-failed text.
        throw ELibraryError(std::string(kExportFailedMessage) + "\n" + error.what());
    }
}

std::string TLibraryManager::ExportAllArchive(const std::string &folder, const std::string &library)
{
    return JoinPath(folder, library + ".zip");
}

TImportPlan TLibraryManager::CheckImport(const std::string &archive) const
{
    TImportPlan plan;
    plan.archive = archive;
    std::vector<TZipEntry> entries;
    try {
        entries = TZipArchive(archive).Entries();
    } catch (const std::exception &error) {
        throw ELibraryError(error.what());
    }
    // The entry count is checked before any entry is examined.
    if (entries.size() >= kMaxImportEntries)
        throw ELibraryError("The archive " + archive + " cannot be imported: it holds " +
                            std::to_string(entries.size()) + " entries, more than a library holds");
    // Sizes are summed in 64 bits as the archive declares them, and checked both for each entry
    // and for the running total.
    std::uint64_t declared = 0;
    std::set<QString> seen;
    for (const TZipEntry &entry : entries) {
        std::vector<std::string> parts;
        bool folder = false;
        if (const std::string problem = EntryProblem(entry, parts, folder); !problem.empty())
            throw ELibraryError(Refused(archive, entry.name, problem));
        // The first entry fixes the library name, compared exactly afterwards. For example,
        // "Lib/a.mvt" followed by "lib/b.mvt" is refused.
        if (plan.library.empty())
            plan.library = parts.front();
        else if (parts.front() != plan.library)
            throw ELibraryError(
                Refused(archive, entry.name, "lies in a second library folder; an archive holds one library"));
        declared += entry.size;
        if (entry.size > kMaxImportBytes || declared > kMaxImportBytes)
            throw ELibraryError(Refused(archive, entry.name, "makes the archive larger than a library can be"));
        // Folder entries count toward the size and the library name but are not extracted.
        if (folder)
            continue;
        // Duplicates are found by case-folded file name, so "A.MVT" and "a.mvt" clash.
        if (!seen.insert(QString::fromUtf8(parts.back()).toCaseFolded()).second)
            throw ELibraryError(Refused(archive, entry.name, "is stored twice"));
        plan.files.push_back(entry);
    }
    if (plan.library.empty())
        throw ELibraryError("The archive " + archive + " cannot be imported: it holds no library");
    // The plan records an existing library under its on-disk name so Import knows whether to
    // replace one.
    plan.existing = ExistingLibrary(plan.library);
    return plan;
}

void TLibraryManager::Import(const TImportPlan &plan) const
{
    try {
        const std::string libraries = LibrariesFolder(m_appPath);
        fs::create_directories(libraries);
        // The scratch folder lies under the app path, so the final renames stay within it.
        // QTemporaryDir deletes the folder and whatever is left in it, including ".previous" after
        // a successful replace, when it goes out of scope.
        QTemporaryDir scratch(QString::fromStdString(JoinPath(m_appPath, ".import-XXXXXX")));
        if (!scratch.isValid())
            throw EInOutError("Cannot make a scratch folder in " + m_appPath);
        const fs::path built = fs::path(scratch.path().toStdString()) / plan.library;
        fs::create_directory(built);
        const fs::path existing =
            plan.existing.empty() ? fs::path() : fs::path(LibraryFolder(m_appPath, plan.existing));
        if (!plan.existing.empty()) {
            if (IsLink(existing))
                throw EInOutError("The library folder " + existing.string() + " is a link");
            // The existing library is copied first, so files the archive lacks are kept; links are
            // copied as links.
            fs::copy(existing, built, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        // The staged files by folded name: each entry finds the file it replaces, whatever its
        // case, without listing the folder again (a listing per entry is quadratic).
        auto folded = [](const std::string &name) { return QString::fromStdString(name).toCaseFolded(); };
        std::map<QString, std::string> staged;
        for (const fs::directory_entry &item : fs::directory_iterator(built))
            staged.emplace(folded(item.path().filename().string()), item.path().filename().string());
        const TZipArchive archive(plan.archive);
        for (const TZipEntry &entry : plan.files) {
            bool folder = false;
            const std::string name = StoredParts(entry.name, folder).back();
            // try_emplace reuses the spelling already staged. For example, archive entry "A.MVT"
            // overwrites the staged "a.mvt" under the name "a.mvt", while a new name is added as
            // stored.
            const std::string &onDisk = staged.try_emplace(folded(name), name).first->second;
            const std::string target = JoinPath(built.string(), onDisk);
            // A link kept from the old folder is replaced, never written through.
            if (IsLink(target))
                RemoveEntry(target);
            archive.ExtractEntry(entry, target, TZipSync::ByCaller);
        }
        // Nothing names the staged files yet: one sync puts them all on disk before the move does.
        SyncFileSystem(built.string());
        const fs::path target = existing.empty() ? fs::path(libraries) / plan.library : existing;
        // A new library is moved straight into place; there is nothing to step aside.
        if (existing.empty()) {
            MoveFolder(built, target);
            return;
        }
        // The old folder steps aside first and comes back if the new one cannot take its place.
        const fs::path old = fs::path(scratch.path().toStdString()) / ".previous";
        MoveFolder(existing, old);
        try {
            MoveFolder(built, target);
        } catch (...) {
            // When the new folder cannot take the old one's place, the old folder is moved back
            // before the error is rethrown.
            MoveFolder(old, existing);
            throw;
        }
    } catch (const ELibraryError &) {
        // ELibraryError passes through as it is; any other error is wrapped with the archive's
        // name.
        throw;
    } catch (const std::exception &error) {
        throw ELibraryError("The archive " + plan.archive +
                            " could not be imported; the libraries are as they were.\n" + error.what());
    }
}

std::string TLibraryManager::RestoreArchive(const std::string &library) const
{
    // Nothing is offered without an install path, or when "library.zip" is not a plain name.
    if (m_installPath.empty() || !IsPlainName(library + ".zip"))
        return {};
    const std::string archive = ResolveCase(JoinPath(JoinPath(m_installPath, kLibrariesFolderName), library + ".zip"));
    return IsRegularFile(archive) ? archive : std::string();
}

void TLibraryManager::RestoreLibrary(const std::string &library) const
{
    const std::string archive = RestoreArchive(library);
    if (archive.empty())
        throw ELibraryError(RestoreNotFoundMessage(library));
    try {
        // The archive is extracted straight into the libraries folder with its stored folders,
        // without the staging used on first run.
        ExtractZip(archive, LibrariesFolder(m_appPath), TZipPaths::Keep);
    } catch (const std::exception &error) {
        throw ELibraryError(error.what());
    }
}

std::vector<int> TLibraryManager::CopyMovements(const std::string &source, const std::vector<int> &numbers,
                                                const std::string &target, TIndexFile &targetIndex) const
{
    const std::string from = ExistingLibrary(source);
    const std::string to = ExistingLibrary(target);
    if (from.empty())
        throw ELibraryError("There is no library " + source);
    if (to.empty())
        throw ELibraryError("There is no library " + target);
    if (SameName(from, to))
        throw ELibraryError(kSameLibraryCopyMessage);
    std::vector<int> copied;
    try {
        for (int number : numbers) {
            const std::string bytes = ReadFileBytes(ResolveCase(MovementFilePath(m_appPath, from, number)));
            // The entry for the previous copy is put in before this call, so FindEntry makes the
            // search skip the number just used.
            const int fileNo = NextFreeFileNo(m_appPath, to, targetIndex);
            const std::string path = MovementFilePath(m_appPath, to, fileNo);
            WriteFileAtomically(path, bytes);
            std::unique_ptr<TMovementFile> copy;
            try {
                // The copy is opened to build its index entry. A copy that cannot be opened is
                // removed, so no file is left without an entry.
                copy = TMovementFile::Create(path);
            } catch (...) {
                std::error_code error;
                fs::remove(path, error);
                throw;
            }
            targetIndex.PutEntry(copy->MakeIndexEntry(fileNo));
            copied.push_back(fileNo);
        }
    } catch (const std::exception &error) {
        // Copies made before the failure keep their entries: the index is saved when anything was
        // copied.
        if (!copied.empty())
            targetIndex.Save();
        throw ELibraryError(error.what());
    }
    targetIndex.Save();
    return copied;
}

std::vector<int> TLibraryManager::DeleteMovements(const std::string &library, TIndexFile &index,
                                                  const std::vector<int> &numbers) const
{
    for (int number : numbers) {
        // All numbers are checked before anything is deleted, so one unknown or non-positive
        // number deletes nothing.
        if (number <= 0 || !index.FindEntry(number))
            throw EControlException("File not found; delete failed");
    }
    std::vector<int> failed;
    for (int number : numbers) {
        // A number named twice has lost its entry on the first pass.
        if (!index.FindEntry(number))
            continue; // named twice
        index.DeleteEntry(number);
        const fs::path path = ResolveCase(MovementFilePath(m_appPath, library, number));
        std::error_code error;
        fs::remove(path, error);
        // The entry is already gone; the caller learns of each file that could not be removed from
        // the returned list.
        if (error)
            failed.push_back(number);
    }
    index.Save();
    return failed;
}

int TLibraryManager::SaveMovementIn(const std::string &library, TIndexFile &index, TMovementFile &movement) const
{
    const std::string existing = ExistingLibrary(library);
    if (existing.empty())
        throw ELibraryError("There is no library " + library);
    if (IsReferenceLibrary(existing))
        throw ELibraryError("The library " + existing +
                            " is a reference library; movements are saved in libraries of your own");
    const int fileNo = NextFreeFileNo(m_appPath, existing, index);
    // The entry is made before the file name changes, from the new number.
    const tFileRecord entry = movement.MakeIndexEntry(fileNo);
    const std::string previous = movement.FileName();
    movement.SetFileName(MovementFilePath(m_appPath, existing, fileNo));
    try {
        movement.Save();
    } catch (...) {
        // On a failed save the movement keeps its earlier file name, and the index is left
        // unchanged.
        movement.SetFileName(previous);
        throw;
    }
    index.PutEntry(entry);
    index.Save();
    return fileNo;
}

} // namespace tavrin
