#pragma once

// Library management: making, describing, deleting, exporting, importing and restoring whole
// libraries, and copying, deleting and filing movements across libraries. The main window and
// the tavrin command share these rules; they only ask the questions and show the results.

#include "store/zip.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class TIndexFile;
class TMovementFile;
class TSettings;

// Fixed texts of the library commands.
inline constexpr const char *kNewLibraryCaption = "New movements library";
inline constexpr const char *kNewLibraryPrompt = "Please enter the name of the new library";
inline constexpr const char *kNameTooLongMessage = "Name length is too long";
inline constexpr const char *kLibraryExistsMessage = "Library already exists";
inline constexpr const char *kBadLibraryNameMessage =
    "Unable to create a library with that name.\n\rThe name must conform to windows folder name rules";
inline constexpr const char *kExportFailedMessage = "Export failed";
inline constexpr const char *kUnableToDeleteFileMessage = "Unable to delete file";
inline constexpr const char *kSameLibraryCopyMessage = "Unable to copy movements from the same library";
inline constexpr const char *kDeleteMovementsQuestion = "Do you want to delete the selected movement(s)?";
inline constexpr const char *kRestoreQuestion =
    "This will overwrite all movements in this library\n\rDo you want to replace all movements with the originals?";

std::string DeleteLibraryQuestion(const std::string &library);
std::string RestoreNotFoundMessage(const std::string &library);
std::string ExportAllQuestion(const std::string &folder);
std::string ImportOverwriteQuestion(const std::string &library);

// An archive to import is refused when it holds this many entries or more, or declares more
// bytes than this once unpacked.
inline constexpr std::size_t kMaxImportEntries = 10000;
inline constexpr std::uint64_t kMaxImportBytes = std::uint64_t(1) << 30;

// A library command refused or failed; what() is the text the user sees.
class ELibraryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A name that can be one library folder on any system: a plain name without a leading dot, a
// trailing blank or dot, characters that some systems refuse in names (< > : " | ? * and
// control characters), and not a reserved device name such as "CON" or "LPT1".
bool IsValidLibraryName(std::string_view name);

// The next free movement number of the library: the index's last number + 1, passing numbers
// that already have an entry or a file. Throws ERangeError when the library is full.
int NextFreeFileNo(const std::string &appPath, const std::string &library, TIndexFile &index);

// The library's index, or a new one (written by its first save) when the folder has none.
std::unique_ptr<TIndexFile> OpenLibraryIndex(const std::string &appPath, const std::string &library);

// What an archive would import, found by checking every entry before anything is written.
struct TImportPlan {
    std::string archive;
    std::string library;          // the one top folder, as stored
    std::string existing;         // the library of that name already there, as spelled on disk
    std::vector<TZipEntry> files; // the files of the library folder
};

class TLibraryManager
{
public:
    TLibraryManager(std::string appPath, std::string installPath);

    const std::string &AppPath() const { return m_appPath; }

    // Library New: makes the folder and its empty index. Throws ELibraryError with the system's
    // message for a name too long, a library that exists, or a name that cannot be a folder
    // (nothing is made then). An empty name makes nothing and returns false.
    bool NewLibrary(const std::string &name) const;
    // The checks of NewLibrary without making anything: throws its ELibraryError.
    void CheckNewLibraryName(const std::string &name) const;
    // The library's folder name as spelled on disk; empty when there is no such library.
    std::string ExistingLibrary(const std::string &library) const;
    // Deletes the library folder with everything in it and forgets its recent movements. A link
    // inside the folder is removed, never followed; a library folder that is a link loses only
    // the link. "Standard" is refused: the program cannot start without it.
    void DeleteLibrary(const std::string &library, TSettings &settings) const;
    // Writes "head.txt" (Windows-1252 lines, CR LF).
    void WriteDescription(const std::string &library, const std::vector<std::string> &lines) const;

    // Writes every file of the library folder (links and subfolders left out) to `archive` with
    // stored names "library\file", replacing the archive whole: it is built beside the target
    // and renamed into place. Throws ELibraryError "Export failed" with the reason.
    void ExportLibrary(const std::string &library, const std::string &archive) const;
    // The archive Export all libraries writes for `library` into `folder`.
    static std::string ExportAllArchive(const std::string &folder, const std::string &library);

    // Checks the whole archive: one top folder that is a valid library name, files directly in
    // it, no absolute paths, links, "." or ".." parts, control characters or repeated names,
    // fewer than kMaxImportEntries entries and at most kMaxImportBytes declared. Throws
    // ELibraryError naming the archive and the entry that is refused.
    TImportPlan CheckImport(const std::string &archive) const;
    // Imports the checked archive: the library is built in a scratch folder (files of an
    // existing library of that name kept unless the archive replaces them) and moved into place
    // whole. On any error the libraries folder is as it was. Throws ELibraryError.
    void Import(const TImportPlan &plan) const;

    // The shipped archive of the library in the installation; empty when there is none.
    std::string RestoreArchive(const std::string &library) const;
    // Unpacks the shipped archive over the libraries folder: files of the same name are
    // replaced, other files stay. Throws ELibraryError when the library was not shipped.
    void RestoreLibrary(const std::string &library) const;

    // Copies the movements `numbers` of `source` into `target` under the next free numbers, in
    // the order given, with their entries in `targetIndex`, which is saved. Returns the new
    // numbers. Throws ELibraryError for the same library or a movement that cannot be read;
    // copies made before the failure keep their entries.
    std::vector<int> CopyMovements(const std::string &source, const std::vector<int> &numbers,
                                   const std::string &target, TIndexFile &targetIndex) const;
    // Deletes the movements' entries and files and saves the index. Every number is checked
    // first: one that is not in the index throws the index's error and nothing is deleted.
    // Returns the numbers whose files could not be deleted (their entries are gone). A file
    // that is a link loses only the link.
    std::vector<int> DeleteMovements(const std::string &library, TIndexFile &index,
                                     const std::vector<int> &numbers) const;
    // Files the movement in `library` under its next free number, with its entry in `index`,
    // which is saved. Reference libraries are refused with ELibraryError. On failure the
    // movement keeps its file name and the index has no new entry.
    int SaveMovementIn(const std::string &library, TIndexFile &index, TMovementFile &movement) const;

private:
    std::string m_appPath;
    std::string m_installPath;
};

} // namespace tavrin
