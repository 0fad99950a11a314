/*
 * Holds the desktop program's state and applies the start-up, library, class and movement rules to
 * it, reaching the user only through the TWorkbenchHost it is given. Start-up runs ReadPaths, then
 * IsFirstRun and RunFirstRun when needed, then Prepare; Finish and QueryClose do nothing until
 * that start is complete. ChangeLibrary, SwitchClass, OpenMovement and OpenPicked each go through
 * CloseWith first, which may save or ask, and they stop when the movement must stay open. Settings
 * writes and file steps that can throw are mostly wrapped in Reported, so a failure becomes a
 * message and a false result rather than an exception.
 */
#include "app/workbench.h"

#include "app/autodescription.h"
#include "app/firstrun.h"
#include "app/placement.h"
#include "app/recentmovements.h"
#include "browser/libraryfunctions.h"
#include "browser/librarylist.h"
#include "store/commatext.h"
#include "store/datafolder.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/settingkeys.h"

#include <QStandardPaths>
#include <QString>

#include <filesystem>

namespace tavrin {

namespace fs = std::filesystem;

namespace {


// True only for a non-empty path that names an existing folder. The error_code overload keeps a
// filesystem failure from throwing, so an unreadable path counts as no folder.
bool IsFolder(const std::string &path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// Works as IsFolder does, but for a regular file: an empty path or a filesystem error gives false.
bool IsFile(const std::string &path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// The first-run question asked when m_appPath already exists. A Yes keeps that folder; any other
// answer leads to ChooseNewFolder with its explanation.
std::string ExistingFolderQuestion(const std::string &appPath)
{
    return "An existing movement libraries folder has been found: \r\n" + appPath + "\r\n"
           + "Do you want to use this folder?" + "\r\n"
           + "If you answer [yes] then all old \"free\" libraries will be retained," + "\r\n"
           + "but all the new generation libraries will be replaced.";
}

// The first-run question asked when the data folder is still missing. Any answer but Yes leads to
// ChooseNewFolder without the extra explanation.
std::string CreateFolderQuestion(const std::string &appPath)
{
    return "Your movement libraries do not exist\r\nTavrin will now create these libraries.\r\n"
           "The default location is in folder: \r\n"
           + appPath + "\r\n" + "Do you want to use this folder name?";
}

// Chooses the settings key that holds the finder's last movement type. mcPairs has its own key,
// and every other class value shares the individuals key.
const char *FinderMovementTypeKey(std::uint8_t movementClass)
{
    return movementClass == mcPairs ? keys::kPairsMovementType : keys::kIndividualsMovementType;
}

} // namespace

// Gathers the install path, the per-user settings file and the default data-folder location. Any
// of them may be empty, and ReadPaths deals with that.
TWorkbenchPaths TWorkbenchPaths::ForThisUser()
{
    TWorkbenchPaths paths;
    paths.installPath = tavrin::InstallPath();
    paths.settingsFile = TSettings::UserSettingsFile();
    paths.defaultAppPath = DefaultAppPath();
    return paths;
}

// m_paths is declared before m_settings, so it has already been moved in when m_settings is built
// from m_paths.settingsFile.
TWorkbench::TWorkbench(TWorkbenchPaths paths, TWorkbenchHost &host)
    : m_paths(std::move(paths))
    , m_host(host)
    , m_settings(m_paths.settingsFile)
{
}

// Drops the movement-type names. When the library functions still point at this workbench's data
// folder, it clears that folder so nothing refers to it afterwards. Nothing is saved here.
TWorkbench::~TWorkbench()
{
    UnLoadMovementText();
    if (!m_appPath.empty() && LibraryDataFolder() == m_appPath)
        SetLibraryDataFolder(std::string());
}

void TWorkbench::Report(const std::string &text)
{
    m_host.ShowMessage(text);
}

// Start-up

bool TWorkbench::ReadPaths()
{
    m_installPath = m_paths.installPath;
    std::string fallback = m_paths.defaultAppPath;
    // Without a default location the user is told, and a folder named kAppDataFolderName at the
    // filesystem root becomes the fallback that ResolveAppPath gets along with the settings.
    if (fallback.empty()) {
        Report(kNoDataFolderMessage);
        fallback = JoinPath("/", kAppDataFolderName);
    }
    m_appPath = ResolveAppPath(std::nullopt, m_settings, fallback);
    // Both paths must be known before anything else can run. On failure the library functions are
    // given no data folder.
    if (m_installPath.empty() || m_appPath.empty()) {
        Report(kNotInstalledMessage);
        return false;
    }
    // The library functions get the data folder before any library is listed or opened.
    SetLibraryDataFolder(m_appPath);
    m_automaticSave = m_settings.ReadBool(kProfileSection, keys::kAutomaticSave, false);
    return true;
}

bool TWorkbench::IsFirstRun() const
{
    // A missing setting counts as a first run, and so does a stored data folder that no longer
    // exists on disk.
    return m_settings.ReadBool(kProfileSection, keys::kFirstTime, true) || !IsFolder(m_appPath);
}

void TWorkbench::ChooseNewFolder(bool explain)
{
    if (explain)
        Report(kNewFolderMessage);
    // The user's home, where a new data folder belongs; the installation's drive is not theirs.
    const std::string start = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    // An empty answer means the dialog was cancelled. m_appPath then stays as it was, and the user
    // is told which folder will be used.
    const std::string folder = m_host.ChooseFolder(kNewFolderCaption, start);
    if (folder.empty()) {
        Report("Using folder " + m_appPath);
        return;
    }
    m_appPath = folder;
}

bool TWorkbench::RunFirstRun()
{
    if (IsFolder(m_appPath)) {
        if (m_host.Ask(ExistingFolderQuestion(m_appPath), false) != TReply::Yes)
            ChooseNewFolder(true);
    } else if (m_host.Ask(CreateFolderQuestion(m_appPath), false) != TReply::Yes) {
        ChooseNewFolder(false);
    }

    // The host shows its busy state for the whole setup. It is cleared on both the normal path and
    // the throwing path; only std::exception is caught.
    std::vector<std::string> failures;
    m_host.SettingUpLibraries(true);
    try {
        failures = SetUpLibraries(m_installPath, m_appPath);
    } catch (const std::exception &error) {
        m_host.SettingUpLibraries(false);
        Report(error.what());
        return false;
    }
    m_host.SettingUpLibraries(false);
    // Archives that failed to unpack are listed in one message, but they do not stop the first
    // run.
    if (!failures.empty()) {
        std::string text = "These archives could not be unpacked:";
        for (const std::string &archive : failures)
            text += "\n" + archive;
        Report(text);
    }
    // The folder and the cleared first-run flag are written only after the setup. A setup that
    // threw above returns first and leaves both settings as they were.
    SetLibraryDataFolder(m_appPath);
    return Reported([&] {
        m_settings.WriteString(kProfileSection, keys::kAppPath, m_appPath);
        m_settings.WriteBool(kProfileSection, keys::kFirstTime, false);
    });
}

void TWorkbench::Prepare()
{
    // Any stored class other than 0 means individuals; 0 or a missing value means pairs. No
    // movement is held afterwards, and the type names for that class are loaded before
    // m_initialised is set.
    m_class = m_settings.ReadInteger(kProfileSection, keys::kMovementClass, 0) != 0 ? mcIndividuals : mcPairs;
    m_movement.reset();
    LoadMovements();
    m_initialised = true;
}

std::optional<std::string> TWorkbench::StartLibrary(const std::vector<std::string> &libraries) const
{
    // The remembered library is tried first, then kDefaultLibrary, each against every listed name
    // with SameName. The name returned keeps the spelling found in `libraries`.
    const std::string remembered = m_settings.ReadString(kProfileSection, keys::kLibrary, kDefaultLibrary);
    for (const std::string &wanted : {remembered, std::string(kDefaultLibrary)}) {
        for (const std::string &library : libraries) {
            if (SameName(library, wanted))
                return library;
        }
    }
    return std::nullopt;
}

void TWorkbench::Finish(const std::optional<QRect> &mainWindow)
{
    // Nothing is written unless Prepare ran and both paths are known, so a start that failed early
    // leaves the settings untouched. The half-board switch is always stored as off.
    if (!m_initialised || m_installPath.empty() || m_appPath.empty())
        return;
    Reported([&] {
        if (mainWindow)
            SaveMainWindowPlacement(m_settings, *mainWindow);
        m_settings.WriteBool(kProfileSection, keys::kAutomaticSave, m_automaticSave);
        m_settings.WriteBool(kProfileSection, keys::kSwitchHalfBoards, false);
    });
    // The index is closed after the settings writes, even when those writes failed.
    CloseIndex();
}

std::optional<QRect> TWorkbench::MainWindowGeometry(const QSize &screen) const
{
    // While the first-run flag is still set (or missing), no stored geometry is returned, so the
    // caller places the window itself.
    if (m_settings.ReadBool(kProfileSection, keys::kFirstTime, true))
        return std::nullopt;
    return MainWindowPlacement(m_settings, screen);
}

// Libraries

std::vector<std::string> TWorkbench::Libraries() const
{
    return m_appPath.empty() ? std::vector<std::string>() : ListLibraries(m_appPath);
}

bool TWorkbench::ChangeLibrary(const std::string &library)
{
    // The movement is closed, with the user asked about saving a changed one, before anything
    // about the library changes. A refusal leaves the old library selected.
    if (!CloseMovement())
        return false;
    SetLibrary(library);
    Reported([&] {
        // On every library change, the remembered finder types of both classes are reset to 0.
        m_settings.WriteInteger(kProfileSection, keys::kPairsMovementType, 0);
        m_settings.WriteInteger(kProfileSection, keys::kIndividualsMovementType, 0);
    });
    // The first recent entry is the library's last movement. It is opened only when it is a plain
    // name inside an existing library folder, and ResolveCase finds its spelling on disk.
    const std::string last = RecentEntries(m_settings, m_library).front();
    if (!IsPlainName(last) || !IsFolder(LibraryFolder(m_appPath, m_library)))
        return true;
    const std::string path = ResolveCase(JoinPath(LibraryFolder(m_appPath, m_library), last));
    // A last movement whose file is gone is skipped without a message, and the change still
    // succeeds.
    if (IsFile(path))
        OpenMovement(path);
    return true;
}

void TWorkbench::SetLibrary(const std::string &library)
{
    // A name counts as a library only when it is a plain name whose folder exists under the data
    // folder.
    const auto isLibrary = [this](const std::string &name) {
        return IsPlainName(name) && IsFolder(LibraryFolder(m_appPath, name));
    };
    // An unknown name falls back to "standard". When the chosen library exists, its name is taken
    // from the last part of its LibraryFolder path. When neither exists, m_library becomes
    // "standard" and no index is opened.
    std::string chosen = isLibrary(library) ? library : std::string("standard");
    if (isLibrary(chosen))
        chosen = fs::path(LibraryFolder(m_appPath, chosen)).filename().string();
    m_library = chosen;
    // The allow-saves setting is read again on each selection.
    m_allowSaves = m_settings.ReadBool(kProfileSection, keys::kAllowSaves, false);
    Reported([&] { m_settings.WriteString(kProfileSection, keys::kLibrary, m_library); });

    // The previous index is closed before the new one is opened. m_index stays null when the
    // library does not exist or its index could not be read.
    CloseIndex();
    if (isLibrary(m_library)) {
        const std::string indexPath = IndexFilePath(m_appPath, m_library);
        // The index is left as it is on disk when it cannot be read, so that nothing written later
        // can replace it.
        Reported([&] { m_index = IsFile(indexPath) ? TIndexFile::Create(indexPath) : TIndexFile::CreateNew(indexPath); },
                 "The index of library " + m_library + " cannot be read; nothing can be saved in it.");
        // Each problem found while reading the index is shown; none of them prevents the index
        // from being used.
        for (const std::string &problem : m_index ? m_index->Problems() : std::vector<std::string>())
            Report(problem);
    }
    // Without an index, the current number restarts at 0.
    m_currentFileNo = m_index ? m_index->LastFileNo() : 0;
}

void TWorkbench::CloseIndex()
{
    if (!m_index)
        return;
    Reported([&] { m_index->Close(); });
    m_index.reset();
}

std::vector<std::string> TWorkbench::LibraryDescription() const
{
    try {
        return ReadLibraryDescription(m_appPath, m_library);
    } catch (const std::exception &) {
        return {};
    }
}

int TWorkbench::NextFileNo()
{
    // Throws instead of reporting, so callers running inside Reported turn the failure into a
    // message.
    if (!m_index)
        throw EInOutError("The library " + m_library + " has no index; nothing can be saved in it");
    m_currentFileNo = NextFreeFileNo(m_appPath, m_library, *m_index);
    return m_currentFileNo;
}

// The class switch

bool TWorkbench::SwitchClass(std::uint8_t movementClass)
{
    // Switching to the class already selected does nothing and needs no close.
    if (movementClass == m_class)
        return true;
    if (!CloseMovement())
        return false;
    // The class changes only after the movement is closed, so a refusal leaves both the class and
    // the movement as they were.
    m_class = movementClass;
    LoadMovements();
    return true;
}

void TWorkbench::LoadMovements()
{
    // The old type names are dropped before the names of m_class are loaded.
    UnLoadMovementText();
    LoadMovementText(m_class);
}

// The current movement

bool TWorkbench::OpenMovement(const std::string &path)
{
    // The old movement is closed before the file is read, so a failed read leaves no movement
    // open. The reason is shown after kOpenFailedMessage.
    if (!CloseMovement())
        return false;
    std::unique_ptr<TMovementFile> file;
    if (!Reported([&] { file = TMovementFile::Create(path); }, kOpenFailedMessage))
        return false;
    // AdoptMovement takes the class from the file's header and reloads the type names for it.
    AdoptMovement(std::move(file));
    Reported([&] {
        // The file's folder becomes the last file path, and its short name goes to the selected
        // library's recent list, even when the file lies outside that library.
        m_settings.WriteString(kProfileSection, keys::kFilePath, fs::path(path).parent_path().string());
        RememberMovement(m_settings, m_library, m_movement->GetShortName());
    });
    return true;
}

bool TWorkbench::OpenPicked(const std::string &library, int fileNo)
{
    // A missing library is reported before the open movement is closed, so the user keeps that
    // movement.
    if (!IsPlainName(library) || !IsFolder(LibraryFolder(m_appPath, library))) {
        Report(std::string(kOpenFailedMessage) + "\nThere is no library " + library);
        return false;
    }
    if (!CloseMovement())
        return false;
    // m_library is also spelled as on disk, so a requested name that differs from it only in case
    // needs no library change.
    const std::string spelled = fs::path(LibraryFolder(m_appPath, library)).filename().string();
    if (spelled != m_library && !ChangeLibrary(spelled))
        return false;
    if (!OpenMovement(MovementFilePath(m_appPath, m_library, fileNo)))
        return false;
    // When the finder remembers types, the opened movement's type is stored under the key of the
    // class the movement brought with it.
    if (m_settings.ReadBool(kProfileSection, keys::kRememberMovement, true)) {
        Reported([&] {
            m_settings.WriteInteger(kProfileSection, FinderMovementTypeKey(m_class),
                                    m_movement->GetHeader()->MovementType);
        });
    }
    return true;
}

int TWorkbench::FinderMovementType() const
{
    // Returns 0 when remembering is off or nothing is stored.
    if (!m_settings.ReadBool(kProfileSection, keys::kRememberMovement, true))
        return 0;
    return m_settings.ReadInteger(kProfileSection, FinderMovementTypeKey(m_class), 0);
}

void TWorkbench::AdoptMovement(std::unique_ptr<TMovementFile> movement)
{
    // A null movement simply leaves none open, with the class and the type names untouched.
    m_movement = std::move(movement);
    if (!m_movement)
        return;
    // Any nonzero header class means individuals. The type names follow the movement's class,
    // whatever class was selected before.
    m_class = m_movement->GetHeader()->MovementClass != 0 ? mcIndividuals : mcPairs;
    LoadMovements();
}

bool TWorkbench::AllowSaves() const
{
    // "Allow saves to reference libraries" guards the reference libraries; a library of one's
    // own always takes saves, or a movement filed there by Save in other could never be saved again.
    return m_allowSaves || m_settings.ReadBool(kProfileSection, keys::kAllowSaves, false) ||
           (!m_library.empty() && !IsReferenceLibrary(m_library));
}

bool TWorkbench::Save()
{
    // Without a movement, nothing is saved and false is returned with no message.
    if (!m_movement)
        return false;
    // When the library takes no saves, the host's Save in other decides the result.
    if (!AllowSaves())
        return m_host.SaveInOther();
    return Reported([&] {
        if (!m_index)
            throw EInOutError("The library " + m_library + " has no index; nothing can be saved in it");
        // A file name without a movement number cannot have an index entry of its own.
        if (!m_movement->FileName().empty() && m_movement->GetFileNo() > 0)
            SaveInPlace();
        else
            SaveUnderNewNumber();
    });
}

void TWorkbench::SaveInPlace()
{
    // The movement is written before its entry, so a failed save leaves the index unchanged.
    m_movement->Save();
    // An entry missing from the index is added rather than lost.
    m_index->PutEntry(m_movement->MakeIndexEntry(m_movement->GetFileNo()));
    m_index->Save();
}

void TWorkbench::SaveUnderNewNumber()
{
    // NextFileNo supplies the number and also sets m_currentFileNo, and the entry is made before
    // the file name changes.
    const int fileNo = NextFileNo();
    const tFileRecord entry = m_movement->MakeIndexEntry(fileNo);
    // The entry goes in only once the file is there, so a failed save leaves no entry behind.
    m_movement->SetFileName(MovementFilePath(m_appPath, m_library, fileNo));
    try {
        m_movement->Save();
    } catch (...) {
        // On a throw the movement goes back to having no file name, so a later Save tries a new
        // number again.
        m_movement->SetFileName(std::string());
        throw;
    }
    m_index->PutEntry(entry);
    m_index->Save();
    // Only a movement filed under a new number is added to the recent list here.
    RememberMovement(m_settings, m_library, m_movement->GetShortName());
}

bool TWorkbench::SaveAsNew()
{
    if (!m_movement)
        return false;
    // Clearing the file name makes Save take the new-number path. The previous name is put back
    // only when the save failed and left the name empty, so a Save in other that renamed the
    // movement keeps its new name.
    const std::string previous = m_movement->FileName();
    m_movement->SetFileName(std::string());
    if (Save())
        return true;
    if (m_movement && m_movement->FileName().empty())
        m_movement->SetFileName(previous);
    return false;
}

bool TWorkbench::ResolveUnsaved(bool offerCancel)
{
    // With automatic save on, no question is asked and the save's result decides.
    if (m_automaticSave)
        return Save();
    switch (m_host.Ask(kSaveQuestion, offerCancel)) {
    case TReply::Yes:
        return Save();
    case TReply::No:
        return true;
    case TReply::Cancel:
        break;
    }
    // Without a Cancel button, closing the question counts as No.
    return !offerCancel;
}

bool TWorkbench::CloseWith(bool offerCancel)
{
    if (!m_movement)
        return true;
    // An unchanged movement is dropped without any question.
    if (m_movement->Modified() && !ResolveUnsaved(offerCancel))
        return false;
    m_movement.reset();
    return true;
}

bool TWorkbench::CloseMovement()
{
    // Without Cancel, the movement stays open only when the save fails.
    return CloseWith(false);
}

bool TWorkbench::QueryClose()
{
    // Before a complete start there is nothing to keep, so the program may close.
    if (!m_initialised || m_installPath.empty() || m_appPath.empty())
        return true;
    return CloseWith(true);
}

bool TWorkbench::SaveBeforeExport()
{
    if (!m_movement)
        return false;
    // With no movement there is no export, and an unchanged movement needs no question.
    return !m_movement->Modified() || ResolveUnsaved(true);
}

std::vector<std::string> TWorkbench::DisplayName() const
{
    if (!m_movement)
        return {kNoMovementOpen};
    const TMovementRecord &header = *m_movement->GetHeader();
    // Only the first comma-separated part of the name is kept. The type title, the tables and the
    // rounds follow it.
    std::vector<std::string> lines = SplitCommaText(header.Name);
    if (lines.size() > 1)
        lines.resize(1);
    // The type title is looked up with class 1 for any nonzero header class.
    lines.push_back(MovementTypeTitle(m_appPath, header.MovementClass != 0 ? 1 : 0, header.MovementType));
    lines.push_back(std::to_string(header.Tables) + " tables");
    lines.push_back(std::to_string(header.Rounds) + " rounds");
    return lines;
}

std::vector<std::string> TWorkbench::DescriptionLines() const
{
    return m_movement ? SplitCommaText(m_movement->GetHeader()->Description) : std::vector<std::string>();
}

std::string TWorkbench::MovementPlace() const
{
    if (!m_movement)
        return {};
    const std::string shortName = std::filesystem::path(m_movement->FileName()).filename().string();
    // A movement with no file name shows as "new movement", and so does any file whose short name
    // gives no positive number.
    const int fileNo = m_movement->FileName().empty() ? 0 : FileNoOfShortName(shortName);
    const std::string movement = fileNo > 0 ? "movement " + std::to_string(fileNo) : "new movement";
    return m_library.empty() ? movement : "Library " + m_library + ", " + movement;
}

TItemStates TWorkbench::ItemStates() const
{
    TItemStates states;
    // Deleting and creating movements follow the saving rule: any selected library, unless it is a
    // reference library and m_allowSaves is off.
    const bool librarySelected = !m_library.empty();
    states.libraryDelete = librarySelected;
    states.fileDelete = librarySelected && (m_allowSaves || !IsReferenceLibrary(m_library));
    states.fileNew = states.fileDelete;
    const bool open = MovementOpen();
    states.details = open;
    states.openIsDefault = !open;
    states.save = open && states.fileDelete;
    states.saveAsNew = states.save;
    states.saveInOther = open;
    states.exportMovement = open;
    states.print = open;
    states.close = open;
    // Cloning is offered only for a pairs movement.
    states.cloneMovement = open && m_movement->GetHeader()->MovementClass == mcPairs;
    return states;
}

// Recent movements

std::vector<TRecentMovement> TWorkbench::RecentMovements() const
{
    return tavrin::RecentMovements(m_settings, m_appPath, m_library);
}

bool TWorkbench::OpenRecent(int fileNo)
{
    // The path is built in the selected library. When the file is gone, its entry is dropped from
    // the recent list by its file name.
    const std::string path = MovementFilePath(m_appPath, m_library, fileNo);
    if (IsFile(path))
        return OpenMovement(path);
    Report(kMovementNotFoundMessage);
    Reported([&] { ForgetMovement(m_settings, m_library, MovementFileName(fileNo)); });
    return false;
}

bool TWorkbench::AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines)
{
    // Without an open movement there is nothing to describe, and `lines` is left untouched.
    return m_movement && tavrin::AutoDescription(m_appPath, movementType, name, *m_movement, lines);
}

} // namespace tavrin
