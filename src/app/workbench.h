#pragma once

// The program-wide state of the desktop program: the installation and data folders, the
// settings, the selected library with its open index, the current movement and the class
// switch, with the rules for opening, saving and closing movements. The main window is a view
// on it; every other window of the program works on the movement held here.

#include "app/librarymanager.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

struct TRecentMovement;

// Fixed texts of the desktop program.
inline constexpr const char *kNotInstalledMessage = "Tavrin movements not installed correctly";
inline constexpr const char *kNoDataFolderMessage = "Could not find application data folder location.";
inline constexpr const char *kLibrariesMissingMessage = "Libraries are missing";
inline constexpr const char *kOpenFailedMessage = "Open failed";
inline constexpr const char *kMovementNotFoundMessage = "Movement file not found";
inline constexpr const char *kSaveQuestion = "Do you want to save the current movement?";
inline constexpr const char *kNewFolderMessage = "Please enter the path to a new folder";
inline constexpr const char *kNewFolderCaption = "Path to a new folder";
inline constexpr const char *kNoMovementOpen = "No movement open";

enum class TReply { Yes, No, Cancel };

// What the workbench needs from whoever shows it: answers, a folder, messages, and the saves it
// cannot make in the selected library. Texts are UTF-8.
class TWorkbenchHost
{
public:
    virtual ~TWorkbenchHost() = default;
    // A Yes/No question, or Yes/No/Cancel when `offerCancel`.
    virtual TReply Ask(const std::string &text, bool offerCancel) = 0;
    // A folder chosen by the user (it may not exist yet), or empty when cancelled.
    virtual std::string ChooseFolder(const std::string &caption, const std::string &start) = 0;
    virtual void ShowMessage(const std::string &text) = 0;
    // Saves the current movement in another library when the selected one takes no saves;
    // true when it was saved.
    virtual bool SaveInOther() = 0;
    // Shown while the libraries are set up on first run.
    virtual void SettingUpLibraries(bool busy) = 0;
};

struct TWorkbenchPaths {
    std::string installPath;    // empty when the installation cannot be found
    std::string settingsFile;   // the per-user settings store
    std::string defaultAppPath; // the data folder when none is stored; empty when unknown

    // The paths of this user and installation.
    static TWorkbenchPaths ForThisUser();
};

// Which commands of the main window the state allows.
struct TItemStates {
    bool details = false;       // btDetails and "P&roperties"
    bool openIsDefault = true;  // btnOpen is the default button, else btDetails
    bool save = false;          // "&Save"
    bool saveAsNew = false;     // "Save &as new"
    bool saveInOther = false;   // "Save &in other"
    bool cloneMovement = false; // "Cl&one movement"
    bool exportMovement = false;
    bool print = false;
    bool close = false;
    bool fileDelete = false;    // the File menu's "&Delete"
    bool fileNew = false;       // the File menu's "&New"
    bool libraryDelete = false; // the Library menu's "&Delete"

    bool operator==(const TItemStates &) const = default;
};

class TWorkbench
{
public:
    TWorkbench(TWorkbenchPaths paths, TWorkbenchHost &host);
    // Releases the movement-type list and the data folder given to the library functions. Does
    // not save: Finish does.
    ~TWorkbench();
    TWorkbench(const TWorkbench &) = delete;
    TWorkbench &operator=(const TWorkbench &) = delete;

    // Start-up, in this order.

    // Reads the data folder; false after telling the user when the installation or the data
    // folder is unknown (then nothing else may run).
    bool ReadPaths();
    // "Firsttime" is set or the data folder does not exist.
    bool IsFirstRun() const;
    // Asks where the data folder goes, sets the libraries up there and remembers it. False
    // after telling the user when the folders cannot be created; nothing is remembered then.
    bool RunFirstRun();
    // The remembered class, the type names of the class, no movement; then Initialised.
    void Prepare();
    bool Initialised() const { return m_initialised; }
    // The library to select first: the remembered one, else "Standard" (each found without
    // regard to case); nothing when neither is in `libraries`.
    std::optional<std::string> StartLibrary(const std::vector<std::string> &libraries) const;
    // Writes the main window's geometry and the menu tick, closes the library index (saving it)
    // and tells the user when that fails. Only after a complete start.
    void Finish(const std::optional<QRect> &mainWindow);

    const std::string &InstallPath() const { return m_installPath; }
    const std::string &AppPath() const { return m_appPath; }
    TSettings &Settings() { return m_settings; }
    const TSettings &Settings() const { return m_settings; }
    // The main window's remembered geometry (read only after the first run).
    std::optional<QRect> MainWindowGeometry(const QSize &screen) const;

    // Libraries

    // The library names in the order of the library search.
    std::vector<std::string> Libraries() const;
    // Closes the movement (asking), selects the library and opens its last movement. False when
    // the movement stays open.
    bool ChangeLibrary(const std::string &library);
    // Selects the library: the named one when its folder exists, else "standard". Opens its index,
    // or a new one when the folder has none; a malformed index is reported and left alone.
    void SetLibrary(const std::string &library);
    const std::string &Library() const { return m_library; }
    TIndexFile *Index() { return m_index.get(); }
    // The library's description lines ("head.txt"), empty when it has none or it cannot be read.
    std::vector<std::string> LibraryDescription() const;
    // The number NextFileNo gave last, or the index's last number when the library was selected.
    int CurrentFileNo() const { return m_currentFileNo; }
    // The next free movement number: the index's last number + 1, passing numbers that already
    // have an entry or a file. Throws ERangeError when the library is full, EInOutError when it
    // has no index.
    int NextFileNo();

    // The class switch

    std::uint8_t MovementClass() const { return m_class; }
    // Closes the movement (asking) and switches; false, switching nothing, when it stays open.
    bool SwitchClass(std::uint8_t movementClass);
    // Loads the movement-type names of the selected class for the library functions.
    void LoadMovements();

    // The current movement

    bool MovementOpen() const { return m_movement != nullptr; }
    TMovementFile *Movement() { return m_movement.get(); }
    // Closes the current movement (asking), then loads the file as the current one. False after
    // "Open failed" (and the reason) when it cannot be read; no movement is open then.
    bool OpenMovement(const std::string &path);
    // The Open command after the finder: the movement `fileNo` of `library`, selecting that
    // library first when it is another one.
    bool OpenPicked(const std::string &library, int fileNo);
    // The type the finder starts with: the one last opened in the class, when remembered.
    int FinderMovementType() const;
    // Makes a movement made in memory (a generator's, an import's) the current one. The caller
    // has closed the previous one.
    void AdoptMovement(std::unique_ptr<TMovementFile> movement);
    // Saves in place and refreshes the index entry, or files a new movement under a new number;
    // in a library that takes no saves, hands to SaveInOther. False (after telling the user)
    // when nothing was saved.
    bool Save();
    // Files the movement under a new number; the old file stays. On failure the movement keeps
    // its file name.
    bool SaveAsNew();
    // Closes the movement, saving a changed one first automatically or when the user says so.
    // False when that save failed: the movement then stays open.
    bool CloseMovement();
    // Closing the program: a changed movement is saved automatically or as the user answers
    // (Cancel keeps the program open). False when the program must stay open.
    bool QueryClose();
    // Before an export: a changed movement is saved automatically or as the user answers. False
    // when the export must not go on.
    bool SaveBeforeExport();

    bool AutomaticSave() const { return m_automaticSave; }
    void SetAutomaticSave(bool automaticSave) { m_automaticSave = automaticSave; }

    // What the main window shows: the movement's name, type, tables and rounds, or
    // "No movement open"; and its description. Windows-1252 text.
    std::vector<std::string> DisplayName() const;
    std::vector<std::string> DescriptionLines() const;
    // Which file is open: "Library Standard, movement 2", "..., new movement" before its first
    // save, or empty with no movement open.
    std::string MovementPlace() const;
    TItemStates ItemStates() const;

    // Recent movements

    std::vector<TRecentMovement> RecentMovements() const;
    // Opens the library's movement `fileNo` from the recent list; when its file is gone, says so
    // and drops it from the list (false).
    bool OpenRecent(int fileNo);

    // Fills `lines` from the description template of `movementType` for the current movement.
    bool AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines);

    // Library management on the selected library; the rules are TLibraryManager's. Failures
    // are told to the user through the host.

    TLibraryManager LibraryManager() const;
    // Before a command rewrites the selected library's files: closes the movement (asking) and
    // writes the index. False when the movement stays open.
    bool ReleaseLibrary();
    // After such a command: reads the selected library's index again from disk, so the one held
    // before cannot overwrite what the command wrote.
    void ReloadLibrary();
    // Copies movements of `source` into the selected library under its next numbers, after
    // closing the open movement (asking to save a changed one), which is opened again after.
    // The new numbers; none after telling the user why.
    std::vector<int> CopyMovementsFrom(const std::string &source, const std::vector<int> &numbers);
    // Deletes movements of the selected library: "Unable to delete file" for each file that
    // stays. False after telling the user when nothing was deleted.
    bool DeleteMovements(const std::vector<int> &numbers);
    // Save in other: files the open movement in `library` under its next number, selects that
    // library and opens the movement from there. False, with the previous library selected
    // again, when it cannot be saved.
    bool SaveInLibrary(const std::string &library);

    // Library New: a name too long or taken is told at once; otherwise the movement is closed
    // (asking), the library made and selected. False, after telling the user why, when nothing
    // was made; an empty name makes nothing silently.
    bool NewLibrary(const std::string &name);
    // Library Delete: asks, closes the movement, deletes the selected library and selects
    // "Standard". False when it stays.
    bool DeleteLibrary();
    // Writes the selected library's description ("head.txt").
    bool WriteLibraryDescription(const std::vector<std::string> &lines);
    // Export library: the selected library's index is written first. False after "Export
    // failed" and the reason.
    bool ExportLibrary(const std::string &library, const std::string &archive);
    // Export all libraries: asks, then selects each library in turn and exports it into the
    // folder; a failure is told and the next library follows. The number exported.
    int ExportAllLibraries(const std::string &folder);
    // Import library: the archive is checked whole before anything is written, and replacing a
    // library that exists is asked first. The library imported; empty after telling the user.
    std::string ImportLibrary(const std::string &archive);
    // Restore library of the selected library: says when it was not shipped, else asks, closes
    // the movement and unpacks the shipped archive over the library.
    bool RestoreLibrary();
    // The shipped source package of this name ("TavrinDelphi.zip"); empty when not installed.
    std::string SourcePackage(const std::string &name) const;
    // Unpacks the package's files, without their folders, into `folder` (made when missing).
    bool ExtractSourcePackage(const std::string &package, const std::string &folder);
    // "textfiles": the folder last used for archives and packages.
    std::string TextFilesFolder() const;
    void SetTextFilesFolder(const std::string &folder);

private:
    bool ResolveUnsaved(bool offerCancel);
    bool CloseWith(bool offerCancel);
    void SaveInPlace();
    void SaveUnderNewNumber();
    void CloseIndex();
    void ChooseNewFolder(bool explain);
    bool AllowSaves() const;
    void Report(const std::string &text);
    // Runs `step`; an error it throws is told to the user, after `context` and a line break
    // when there is one. False then.
    template <typename Step>
    bool Reported(Step &&step, const std::string &context = std::string());

    TWorkbenchPaths m_paths;
    TWorkbenchHost &m_host;
    TSettings m_settings;
    std::string m_installPath;
    std::string m_appPath;
    bool m_initialised = false;
    bool m_automaticSave = false;
    bool m_allowSaves = false;
    std::uint8_t m_class = mcPairs;
    std::string m_library;
    std::unique_ptr<TIndexFile> m_index;
    int m_currentFileNo = 0;
    std::unique_ptr<TMovementFile> m_movement;
};

template <typename Step>
bool TWorkbench::Reported(Step &&step, const std::string &context)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        Report(context.empty() ? std::string(error.what()) : context + "\n" + error.what());
        return false;
    }
}

} // namespace tavrin
