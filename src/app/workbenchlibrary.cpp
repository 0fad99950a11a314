// The workbench's part in the library commands: what they do to the selected library, its
// index and the open movement.

#include "app/workbench.h"

#include "store/paths.h"

namespace tavrin {

TLibraryManager TWorkbench::LibraryManager() const
{
    return TLibraryManager(m_appPath, m_installPath);
}

bool TWorkbench::ReleaseLibrary()
{
    if (!CloseMovement())
        return false;
    return !m_index || !m_index->Modified() || Reported([&] { m_index->Save(); });
}

void TWorkbench::ReloadLibrary()
{
    // The index held in memory describes the files as they were; it must not be written back.
    m_index.reset();
    SetLibrary(m_library);
}

std::vector<int> TWorkbench::CopyMovementsFrom(const std::string &source, const std::vector<int> &numbers)
{
    if (!m_index) {
        Report("The library " + m_library + " has no index; nothing can be copied into it");
        return {};
    }
    const std::string openName = m_movement ? m_movement->GetShortName() : std::string();
    if (!CloseMovement())
        return {};
    std::vector<int> copied;
    Reported([&] { copied = LibraryManager().CopyMovements(source, numbers, m_library, *m_index); });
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
    for (std::size_t i = 0; i < failed.size(); ++i)
        Report(kUnableToDeleteFileMessage);
    return true;
}

bool TWorkbench::SaveInLibrary(const std::string &library)
{
    if (!m_movement)
        return false;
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
    ChangeLibrary(m_library);
    OpenMovement(path);
    return true;
}

} // namespace tavrin
