#pragma once

// TfrmMovements, the main window of the desktop program: the library list and description, the
// class switch, the current movement, and the menu of every command. It is a view on the
// workbench state, which it owns; questions and messages go through the prompt layer.

#include "app/workbench.h"
#include "browser/ui/openmvt.h"

#include <QMainWindow>

#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tavrin {

struct TChangeRequest;

inline constexpr const char *kMainWindowCaption = "Tavrin - the movement Wizard";

class TfrmGenMitchells;
class TfrmMitchellMenu;
class TfrmHowellMenu;
class TfrmIMitchell;
class TfrmMovements;
class TEditorLink;
class TfrmNew;
class TFrmEvenTeams;
class TfrmOddTeams;
struct TPrintRequest;
class TfrmExport;
class TfrmImport;

// One command of the main window: its menu item and what runs it. The menus, the buttons and
// the tests all read the table of these (TfrmMovements::Commands()); adding a command is one
// row and its handler.
struct TMainCommand {
    const char *menu;       // the object name of the menu that holds it
    const char *objectName; // the menu item's object name
    const char *caption;
    // What the item runs; none while the command's window is not built, and then the item
    // stays disabled.
    void (TfrmMovements::*handler)() = nullptr;
    // The item-state field that enables it; none when it is enabled whenever it has a handler.
    bool TItemStates::*enabled = nullptr;
    const char *button = nullptr; // the button that runs the same command, with its enabled state
    bool tick = false;            // a menu item that is ticked and unticked
};

class TfrmMovements : public QMainWindow, private TWorkbenchHost
{
    Q_OBJECT

public:
    // Finds the folders, sets the libraries up on first run and fills the library list. When the
    // installation is incomplete it closes itself as soon as it is shown.
    explicit TfrmMovements(const TWorkbenchPaths &paths = TWorkbenchPaths::ForThisUser(), QWidget *parent = nullptr);
    // Writes the window settings and closes the library index.
    ~TfrmMovements() override;

    TWorkbench &workbench() { return *m_workbench; }
    // Every menu command in menu order. The menus themselves are "File1", "Options1",
    // "Library1", "Editors1", "Help1" and, within Help1, "Getsourcecode1".
    static std::span<const TMainCommand> Commands();
    // The menu command with this object name ("Open1", "Save1", ...); nullptr when there is none.
    QAction *command(const QString &objectName) const;

    // The commands, as the menu and buttons run them.
    void Open1Click();
    void New1Click();
    void GenerateMitchells1Click();
    void Save1Click();
    void Saveasnew1Click();
    void Close1Click();
    void Exit1Click();
    void Automaticsave1Click();
    // Shows the properties editor on the open movement.
    void Properties1Click();
    void Print1Click();
    // Creates the generator the print dialog asks for and runs it in the request's mode.
    void LaunchGenerator(const TPrintRequest &request);
    void HelpContentsClick();
    void Oddteamsdraw1Click();
    void Multipleteamsdraw1Click();
    void Importmovement1Click();
    void Exportmovement1Click();
    void cbLibraryChange();
    void PairsClick();
    void IndividualsClick();
    // Library management
    void LibraryOpen1Click();
    void LibraryNew1Click();
    void LibraryDelete1Click();
    void Librarydescription1Click();
    void Importlibrary1Click();
    void Exportlibrary1Click();
    void Restorelibrary1Click();
    void Exportalllibraries1Click();
    void Delete1Click();
    void Copymovements1Click();
    void Clonemovement1Click();
    void Appendmovement1Click();
    void Changemovements1Click();
    void Saveinother1Click();
    void Delphipascal1Click();
    void Visualbasic1Click();
    // Editors, preferences and about
    void MovementParameters1Click();
    void Descriptioneditor1Click();
    void Movementtypeeditor1Click();
    void Referenceeditor1Click();
    void Defaultpreferences1Click();
    void About1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // TWorkbenchHost
    TReply Ask(const std::string &text, bool offerCancel) override;
    std::string ChooseFolder(const std::string &caption, const std::string &start) override;
    void ShowMessage(const std::string &text) override;
    bool SaveInOther() override;
    void SettingUpLibraries(bool busy) override;

    void BuildControls();
    void BuildMenus();
    QMenu *Menu(const char *objectName) const;
    void AddCommand(const TMainCommand &row);
    void FormCreate();
    void FormShow();
    void PrimeLibrary();
    void SelectLibraryInList(const std::string &library);
    void SwitchClass(std::uint8_t movementClass);
    void SetMenus();
    // The movements chosen in a multi-select finder on `library`, or none when it is cancelled.
    std::optional<std::vector<TChosenMovement>> ChooseMovements(const std::string &library, const QString &caption,
                                                                const QString &button);
    void GetSourceCode(const char *package, const char *caption);
    void MenuEventClick(int fileNo);
    // Shows the workbench state: caption, movement, description, class, library and item states.
    void Refresh();
    // Change selected movements after the dialog's OK: the finder, the question, the changes.
    void ChangeSelectedMovements(const TChangeRequest &request, const std::function<void(int done, int count)> &progress);
    void ShowLibraryDescription();
    void SetItemStates();
    void FocusDefaultButton();

    std::unique_ptr<TWorkbench> m_workbench;
    std::unique_ptr<TEditorLink> m_editorLink;
    // Made on first use and kept, so the draw's output list lasts while the program runs.
    TFrmEvenTeams *m_evenTeams = nullptr;
    TfrmOddTeams *m_oddTeams = nullptr;
    bool m_started = false;
    bool m_shown = false;
    std::map<QString, QAction *> m_commands;
    QMenu *m_fileMenu = nullptr;
    std::vector<QAction *> m_recentActions;
    QWidget *m_setUpWindow = nullptr;
    std::unique_ptr<TfrmNew> m_newDialog;
    std::unique_ptr<TfrmMitchellMenu> m_mitchellDialog;
    std::unique_ptr<TfrmHowellMenu> m_howellDialog;
    std::unique_ptr<TfrmIMitchell> m_iMitchellDialog;
    std::unique_ptr<TfrmGenMitchells> m_genMitchellsDialog;
    // They keep the workbench's settings, so they go before it.
    std::unique_ptr<TfrmExport> m_exportDialog;
    std::unique_ptr<TfrmImport> m_importDialog;

    QPlainTextEdit *moName = nullptr;
    QPlainTextEdit *moDesc = nullptr;
    QComboBox *cbLibrary = nullptr;
    QPlainTextEdit *libdesc = nullptr;
    QLabel *lblMovementPlace = nullptr;
    QPushButton *btnOpen = nullptr;
    QRadioButton *rbPairs = nullptr;
    QRadioButton *rbIndividuals = nullptr;
    QPushButton *btDetails = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace tavrin
