// The workbench's part in the library commands: what they do to the selected library, its
// index and the open movement.

#include "app/workbench.h"

#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/zip.h"

#include <QString>

#include <filesystem>

namespace tavrin {

TLibraryManager TWorkbench::LibraryManager() const
{
    // A new manager is made on each call from the current data and install folders.
    return TLibraryManager(m_appPath, m_installPath);
}

bool TWorkbench::ReleaseLibrary()
{
    if (!CloseMovement())
        return false;
    // The index is saved only when it exists and has changes. A failed save is reported and leaves
    // the library unreleased.
    return !m_index || !m_index->Modified() || Reported([&] { m_index->Save(); });
}

void TWorkbench::ReloadLibrary()
{
    // The index held in memory describes the files as they were; it must not be written back.
    m_index.reset();
    // SetLibrary opens the index again from disk. Because m_index is already reset, CloseIndex has
    // nothing to write.
    SetLibrary(m_library);
}

std::vector<int> TWorkbench::CopyMovementsFrom(const std::string &source, const std::vector<int> &numbers)
{
    if (!m_index) {
        Report("The library " + m_library + " has no index; nothing can be copied into it");
        return {};
    }
    // The open movement's short name is kept so it can be reopened from the selected library after
    // the copy, even when the copy failed.
    const std::string openName = m_movement ? m_movement->GetShortName() : std::string();
    if (!CloseMovement())
        return {};
    std::vector<int> copied;
    Reported([&] { copied = LibraryManager().CopyMovements(source, numbers, m_library, *m_index); });
    // CurrentFileNo becomes the last number copied.
    if (!copied.empty())
        m_currentFileNo = copied.back();
    if (!openName.empty() && IsPlainName(openName))
        OpenMovement(ResolveCase(JoinPath(LibraryFolder(m_appPath, m_library), openName)));
    return copied;
}

bool TWorkbench::DeleteMovements(const std::vector<int> &numbers)
{
    if (!m_index) {
        Report("The library " + m_library + " has no index; nothing can be deleted from it");
        return false;
    }
    std::vector<int> failed;
    if (!Reported([&] { failed = LibraryManager().DeleteMovements(m_library, *m_index, numbers); }))
        return false;
    // Each number whose file stays on disk gets its own message, and the call still counts as
    // done.
    for (std::size_t i = 0; i < failed.size(); ++i)
        Report(kUnableToDeleteFileMessage);
    return true;
}

bool TWorkbench::SaveInLibrary(const std::string &library)
{
    if (!m_movement)
        return false;
    // SetLibrary falls back to "standard" for an unknown name, so the result is checked against
    // the exact requested spelling. When it differs, even only in case, or the library has no
    // index, the previous library is selected again.
    const std::string previous = m_library;
    SetLibrary(library);
    if (!m_index || m_library != library) {
        SetLibrary(previous);
        Report("The movement cannot be saved in the library " + library);
        return false;
    }
    std::string path;
    if (!Reported([&] {
            m_currentFileNo = LibraryManager().SaveMovementIn(m_library, *m_index, *m_movement);
            path = m_movement->FileName();
        })) {
        SetLibrary(previous);
        return false;
    }
    // The saved path is taken before ChangeLibrary, which closes the movement and may open the
    // library's last one. OpenMovement then opens the copy just saved.
    ChangeLibrary(m_library);
    OpenMovement(path);
    return true;
}

bool TWorkbench::NewLibrary(const std::string &name)
{
    const TLibraryManager manager = LibraryManager();
    // A bad name is reported before anything is closed. An empty name stops here without closing
    // anything.
    if (!Reported([&] { manager.CheckNewLibraryName(name); }) || name.empty() || !ReleaseLibrary())
        return false;
    if (!Reported([&] { manager.NewLibrary(name); }))
        return false;
    ChangeLibrary(name);
    // True only when the new library has really become the selected one.
    return m_library == name;
}

bool TWorkbench::DeleteLibrary()
{
    // Any answer but Yes, or a movement that stays open, leaves the library in place.
    if (m_library.empty() || m_host.Ask(DeleteLibraryQuestion(m_library), false) != TReply::Yes || !CloseMovement())
        return false;
    if (!Reported([&] { LibraryManager().DeleteLibrary(m_library, m_settings); }))
        return false;
    // The deleted library's index must not be written back into a new folder.
    m_index.reset();
    ChangeLibrary(kDefaultLibrary);
    return true;
}

bool TWorkbench::WriteLibraryDescription(const std::vector<std::string> &lines)
{
    return Reported([&] { LibraryManager().WriteDescription(m_library, lines); });
}

bool TWorkbench::ExportLibrary(const std::string &library, const std::string &archive)
{
    return Reported([&] {
        // The selected library's unsaved index is written before its files are archived, so the
        // archive holds the current entries.
        if (m_index && m_index->Modified() && SameName(library, m_library))
            m_index->Save();
        LibraryManager().ExportLibrary(library, archive);
    });
}

int TWorkbench::ExportAllLibraries(const std::string &folder)
{
    if (m_host.Ask(ExportAllQuestion(folder), false) != TReply::Yes)
        return 0;
    int exported = 0;
    for (const std::string &library : Libraries()) {
        // Each library is selected before it is exported. The loop stops when a movement stays
        // open, and the count covers only successful exports.
        if (!ChangeLibrary(library))
            break;
        if (ExportLibrary(library, TLibraryManager::ExportAllArchive(folder, library)))
            ++exported;
    }
    return exported;
}

std::string TWorkbench::ImportLibrary(const std::string &archive)
{
    const TLibraryManager manager = LibraryManager();
    TImportPlan plan;
    if (!Reported([&] { plan = manager.CheckImport(archive); }))
        return {};
    // Replacing an existing library needs a Yes.
    if (!plan.existing.empty() && m_host.Ask(ImportOverwriteQuestion(plan.existing), false) != TReply::Yes)
        return {};
    // The selected library's index is written first and read again after, so the one held
    // before cannot overwrite what the archive brought.
    const bool selected = !plan.existing.empty() && SameName(plan.existing, m_library);
    if (selected && !ReleaseLibrary())
        return {};
    const bool imported = Reported([&] { manager.Import(plan); });
    // The selected library's index is read again whether or not the import succeeded.
    if (selected)
        ReloadLibrary();
    if (!imported)
        return {};
    // Returns the existing library's name when one was replaced, else the name the archive
    // brought.
    return plan.existing.empty() ? plan.library : plan.existing;
}

bool TWorkbench::RestoreLibrary()
{
    const TLibraryManager manager = LibraryManager();
    // An empty archive path means nothing was shipped for this library.
    if (manager.RestoreArchive(m_library).empty()) {
        Report(RestoreNotFoundMessage(m_library));
        return false;
    }
    if (m_host.Ask(kRestoreQuestion, false) != TReply::Yes || !ReleaseLibrary())
        return false;
    const bool restored = Reported([&] { manager.RestoreLibrary(m_library); });
    // The index is read again whether or not the restore succeeded.
    ReloadLibrary();
    return restored;
}

std::string TWorkbench::SourcePackage(const std::string &name) const
{
    // Only a plain name inside the installation's data folder is looked up, and a missing file
    // gives an empty result.
    if (m_installPath.empty() || !IsPlainName(name))
        return {};
    const std::string package = ResolveCase(JoinPath(JoinPath(m_installPath, kDataFolderName), name));
    std::error_code error;
    return std::filesystem::is_regular_file(package, error) ? package : std::string();
}

bool TWorkbench::ExtractSourcePackage(const std::string &package, const std::string &folder)
{
    return Reported([&] {
        // The folder is made and remembered before unpacking, so it stays remembered even when
        // unpacking fails. A failed settings write is reported on its own and does not stop the
        // unpacking.
        std::filesystem::create_directories(folder);
        SetTextFilesFolder(folder);
        ExtractZip(package, folder, TZipPaths::Drop);
    });
}

std::string TWorkbench::TextFilesFolder() const
{
    // Empty when no folder has been stored yet.
    return m_settings.ReadString(kProfileSection, keys::kTextFiles, std::string());
}

void TWorkbench::SetTextFilesFolder(const std::string &folder)
{
    Reported([&] { m_settings.WriteString(kProfileSection, keys::kTextFiles, folder); });
}

} // namespace tavrin
