#pragma once

// TfrmFullMvt, the movement properties editor: the header fields of the open movement, the grid
// of every table of every round, and the analysis figures, kept current as the director edits.
// It changes the movement file it is given in place; opening, saving and the windows of other
// subsystems are the host's (the main window's).

#include "analysis/analysis.h"
#include "gui/dialogscript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;

namespace tavrin {

class TMovementFile;
class TMovementGridModel;
class TSettings;
struct TGridCell;

inline constexpr const char *kFullMvtCaption = "Movement properties editor";

// What the editor asks of the window that opened it.
class TEditorHost
{
public:
    virtual ~TEditorHost() = default;
    // The open movement, or nullptr.
    virtual TMovementFile *CurrentMovement() = 0;
    virtual TSettings &EditorSettings() = 0;
    // The data folder (reference list, type list, description templates).
    virtual std::string DataFolder() = 0;
    // The main window's Open; true when a movement is open afterwards.
    virtual bool OpenMovement() = 0;
    virtual void SaveMovement() = 0;
    virtual void SaveMovementAsNew() = 0;
    // The automatic description of the movement for this type and name; false when there is none.
    virtual bool AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines) = 0;
    // The problems of an analysis, one line each.
    virtual void ShowErrors(const std::vector<std::string> &lines) = 0;
    virtual void ShowComparisons(const TAnalysisOptions &options) = 0;
    virtual void ShowBalance() = 0;
    virtual void ShowTeamMates() = 0;
    // The round generator that fits the movement's class, modally, first aimed at
    // `currentRound`; `redraw` runs after each step it writes.
    virtual void GenerateRounds(int currentRound, const std::function<void()> &redraw) = 0;
    // The guide-card instructions of one seat (kind 0-3 North to West, 4 N-S, 5 E-W) of a table.
    virtual void EditGuide(int table, int kind) = 0;
    // Opens every movement of the library in turn as the current one, runs `analyse` on it and
    // saves it when that returns true.
    virtual void FindGood(const std::function<bool(TMovementFile &file)> &analyse) = 0;
};

class TfrmFullMvt : public TScriptableDialog
{
    Q_OBJECT

public:
    explicit TfrmFullMvt(TEditorHost &host, QWidget *parent = nullptr);
    ~TfrmFullMvt() override;

    // Fills the window from the host's current movement and analyses it.
    void FormShow();
    // The options of the check items as they stand.
    TAnalysisOptions Options() const;
    // The last analysis shown.
    const TAnalysisReport &LastReport() const { return m_report; }
    TMovementGridModel &Grid() { return *m_model; }
    QTableView &GridView() { return *MvtTable; }
    bool HeaderEdited() const { return m_headerEdited; }

    // Commands as their menu items run them.
    void Analyse1Click();
    void Analyseandsave1Click();
    void btnVerifyClick();
    void Comparisons1Click();
    void Describe1Click();
    void Bestbalance1Click();
    void Teammates1Click();
    void Generateround1Click();
    void Open1Click();
    void Save1Click();
    void Saveasnew1Click();
    void Findgood1Click();
    void Generateallguides1Click();
    // The structural tools of the Tools menu.
    void Appendtable1Click();
    void Createnewround1Click();
    void Deleteround1Click();
    void Add1table1Click();
    void Deletetable1Click();
    void Addroverboards1Click();
    void Addlast2matches1Click();
    void Balancetwosession1Click();
    void EditGuide(int kind);
    // A double-click at a grid position ({-1, -1} outside every cell), and a drag from one
    // position dropped on another.
    void MvtTableDblClick(const TGridCell &cell);
    void MvtTableDragDrop(const TGridCell &from, const TGridCell &to);
    // One of the switching commands over the whole movement.
    void RunSwitching(void (*operation)(TMovementFile &file));

    // The analysis of the open movement, shown in the panel; the problems go to the errors
    // window. True when nothing was found. An exception reaches the caller.
    bool Analyze(bool force, const std::string &analysisFileName = {});

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    QAction *Item(QMenu *menu, const char *caption, const char *objectName, bool tick = false);
    QWidget *BuildHeaderPane(QWidget *parent);
    QWidget *BuildAnalysisPane(QWidget *parent);
    void FillControls();
    void ShowClassItems();
    void FillLists();
    void ShowReport();
    void ClearReport();
    void WriteHeaderTexts();
    void EndEdit();
    void CellEdited(const TGridCell &cell);
    void AnalyseIfAutomatic();
    void HeaderNumberChanged();
    void MarkHeaderEdited();
    void UpdateStatus();
    void RefreshMenuCaptions();
    // Runs a structural tool on the open movement, shows why when it did nothing, and lays the
    // grid out again; the analysis follows when asked and automatic.
    void RunStructural(const std::function<std::string(TMovementFile &file)> &tool, bool analyse);
    void cbWinnersChange();
    void cbMovementTypeChange();
    QAction *Action(const char *objectName) const;
    TMovementFile *File() const;

    TEditorHost &m_host;
    std::unique_ptr<TMovementGridModel> m_model;
    TAnalysisReport m_report;
    bool m_loading = false;
    bool m_headerEdited = false;
    bool m_endingEdit = false;
    bool m_analyseToFile = false;
    int m_currentRound = 0;
    int m_currentTable = 0;
    std::vector<int> m_typeNumbers; // cbMovementType's items, by position

    QSplitter *m_splitter = nullptr;
    QTableView *MvtTable = nullptr;
    QComboBox *cbWinners = nullptr;
    QComboBox *cbMovementType = nullptr;
    QSpinBox *nfBperSet = nullptr;
    QSpinBox *nfSets = nullptr;
    QSpinBox *nfMaxBoard = nullptr;
    QSpinBox *nfPlayers = nullptr;
    QWidget *m_playersRow = nullptr;
    QComboBox *cbReference = nullptr;
    QLineEdit *edPage = nullptr;
    QWidget *rgBalance = nullptr;
    QButtonGroup *m_balanceButtons = nullptr;
    QPlainTextEdit *moName = nullptr;
    QPlainTextEdit *moDescription = nullptr;
    QSpinBox *nfSwitches = nullptr;
    QPushButton *btAnalise = nullptr;
    QPushButton *btnVerify = nullptr;
    QLabel *lbBalance = nullptr;
    QLabel *StatusBar1 = nullptr;
    std::vector<std::pair<QLabel *, QLabel *>> m_figures;
    QLabel *m_mitchellCaption = nullptr;
    QLabel *m_mitchellValue = nullptr;
};

} // namespace tavrin
