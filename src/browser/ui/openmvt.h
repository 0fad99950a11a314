#pragma once

// The finder: find movements by their properties in one library or in all of them, and pick
// one (or, for copying and deleting, several).

#include "browser/findersearch.h"
#include "store/referencedata.h"
#include "gui/dialogscript.h"
#include "store/settings.h"

#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTableWidget;

namespace tavrin {

// The finder's parameters: the caller sets them before showing a finder and reads them after it
// closes with OK. What a caller does not set keeps its value from the last use in the process.
struct TFinderParameters {
    std::string Library; // in: the library to show first, empty = the remembered one; out: the chosen movement's
    int Class = 3;       // in: 0 pairs, 1 individuals (fixed); 2 or 3 choose, pairs first; 4 choose, individuals first
                         // out: the class shown
    int MovementType = 0; // type number to preselect; 0 = any
    int Players = 0;      // the tables/players field
    int Rounds = 0;
    int Winners = 0;   // 0 "1 or 2", 1 "1", 2 "2"
    int BrdPerSet = 0; // in: 0 hides the boards-per-set box; out: the value in the box
    int FileNo = 0;    // out: the chosen movement
};
TFinderParameters &FinderParameters();

struct TChosenMovement {
    std::string library;
    int fileNo = 0;
    bool operator==(const TChosenMovement &) const = default;
};

// Caption "Select movement". Controls by object name: sgMovements, GroupBox1, cbAllLibs, rgClass,
// gbSelect, rbTables, rbPlayers, nfTables, nfRounds, cbMovementType, cbWinners, cbReference,
// rgBalance, gbBrdsPerSet, nfBrdsPerSet, btnAll, Button3 ("Open"), Button2 ("Cancel"), pnlStatus.
// Menu items: displayWinners ... displayBalance (the "Display" columns), sortTables, sortRounds,
// sortNames, sortReference, sortMovement, optionSelectLibrary, optionNextLibrary,
// optionPriorLibrary, rememberSearchAll, rememberClass, rememberSelect, rememberMovement,
// rememberWinners, rememberReference, rememberBalance, rememberLibrary, helpFinder.
class TfrmOpenMvt : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "Select movement";
    static constexpr const char *kOpenCaption = "Open";

    explicit TfrmOpenMvt(QWidget *parent = nullptr);
    ~TfrmOpenMvt() override;

    // Several rows may be chosen (copying, deleting): shows "Select all".
    void SetMultiSelect(bool multiple);
    // The rows as shown, in grid order (row 1 of the grid is rows()[0]).
    const std::vector<TFinderRow> &Rows() const { return m_rows; }
    // The chosen rows' movements in grid order.
    std::vector<TChosenMovement> SelectedMovements() const;
    // The library searched when "Search all libraries" is off.
    std::string SelectedLibrary() const;
    const std::vector<std::string> &Libraries() const { return m_libList; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct DisplayItem {
        QAction *action;
        int tag;
        const char *setting;
    };

    void BuildControls();
    void BuildMenus();
    void ConnectEvents();
    void LoadReferences();
    void ReadTicks();
    int GridWidth() const;
    void WriteTicks();

    void FormShow();
    void ShowLibrary();
    void ShowCounts();
    void ShowClass();
    void ShowRemembered();
    void SetClass();
    void SetSelect();
    void LoadMovements();
    void PopulateGrid();
    void FillGrid();
    void SetColWidths();
    void ShowSortArrow();
    void SaveColWidths();
    void RememberChoices();

    void Refill();
    void ClassClick();
    void SelectClick();
    void DisplayClick();
    void SelectLibraryClick();
    void StepLibrary(int step);
    void OpenClick();
    void HeaderClick(int column);

    TFinderCriteria Criteria() const;
    TFinderOrder Order() const;
    int SelectedClass() const;
    int SelectedType() const;
    std::string TypeName(int number) const;
    int BalanceIndex() const;
    void SetBalanceIndex(int index);
    bool SearchAll() const;
    void SelectLibraryNamed(const std::string &name);
    template <typename Handler>
    void Guarded(Handler &&handler);

    TSettings m_settings;
    std::optional<TMovementTypeList> m_types;
    std::vector<std::string> m_libList;
    int m_libraryPosition = -1;
    std::vector<TFinderRow> m_rows;
    std::vector<int> m_columnTags; // per grid column: -1 the number, 0 the library, else a display tag
    bool m_busy = false;
    bool m_keepCaption = false;

    QTableWidget *sgMovements = nullptr;
    QSplitter *m_splitter = nullptr;
    QCheckBox *cbAllLibs = nullptr;
    QGroupBox *rgClass = nullptr;
    QButtonGroup *m_classButtons = nullptr;
    QRadioButton *rbTables = nullptr;
    QRadioButton *rbPlayers = nullptr;
    QSpinBox *nfTables = nullptr;
    QSpinBox *nfRounds = nullptr;
    QComboBox *cbMovementType = nullptr;
    QComboBox *cbWinners = nullptr;
    QComboBox *cbReference = nullptr;
    QGroupBox *rgBalance = nullptr;
    QButtonGroup *m_balanceButtons = nullptr;
    QGroupBox *gbBrdsPerSet = nullptr;
    QSpinBox *nfBrdsPerSet = nullptr;
    QPushButton *btnAll = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *pnlStatus = nullptr;

    std::vector<DisplayItem> m_displayItems;
    QActionGroup *m_sortGroup = nullptr;
    QAction *sortTables = nullptr;
    QAction *sortRounds = nullptr;
    QAction *sortNames = nullptr;
    QAction *sortReference = nullptr;
    QAction *sortMovement = nullptr;
    QAction *rememberSearchAll = nullptr;
    QAction *rememberClass = nullptr;
    QAction *rememberSelect = nullptr;
    QAction *rememberMovement = nullptr;
    QAction *rememberWinners = nullptr;
    QAction *rememberReference = nullptr;
    QAction *rememberBalance = nullptr;
    QAction *rememberLibrary = nullptr;
};

} // namespace tavrin
