/*
 * The full-screen movement editor: a grid view of the open movement on the left and, on the right,
 * the header fields and the analysis figures, with menus for analysis, guides, structural tools
 * and switching. The host supplies the current movement file, which can be null. The grid model
 * shows it and reports each cell edit through onEdited. Header spin boxes write into the file at
 * once, while the text fields, reference and balance are copied only by WriteHeaderTexts before
 * open, save, find-good and close. Most handlers call EndEdit first so a pending cell edit reaches
 * the file before it is read, and m_loading silences control signals while FormShow fills the
 * window. UpdateStatus keeps m_currentRound and m_currentTable, which the delete, guide and append
 * commands act on.
 */
#include "editor/ui/fullmvt.h"

#include "analysis/figures.h"
#include "analysis/instructions.h"
#include "editor/editing.h"
#include "editor/movementgrid.h"
#include "editor/structural.h"
#include "editor/ui/mvttableview.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/referencedata.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tavrin {

namespace {

// Width of the grid pane when the settings hold none; FormShow gives the rest of the window, at
// least 360, to the right pane.
constexpr int kDefaultLeftPane = 750;
// Passed as the filter of the save dialog in Analyseandsave1Click, together with the title below.
constexpr const char *kImbalanceFilter = "Movement files(*.imb)|*.imb|All files(*.*)|*.*";
constexpr const char *kImbalanceTitle = "Save pair imbalance file";

// The figures of the analysis panel: caption and object name of the value.
struct FigureRow {
    const char *caption;
    const char *objectName;
};
// The order matters: ShowReport fills the values by index in this same order, and kMitchellFigure
// points into it. The figures are laid out two to a grid row.
constexpr FigureRow kFigures[] = {
    {"Av. Comparison", "lbAvComparison"}, {"Calibre", "lbCalibre"},
    {"Normalized SD", "lbNormalizedSD"},   {"Mitchell imbalance", "lbMitchellImbalance"},
    {"Tables", "lbTables"},                 {"Rounds", "lbRounds"},
    {"Max board set no.", "lbMaxBoardSet"}, {"Max board played", "lbMaxPlayed"},
    {"MaxNS", "lbMaxNS"},                   {"MaxEW", "lbMaxEW"},
};
// Index of "Mitchell imbalance" in kFigures; ShowClassItems shows its caption and value only for a
// pairs movement of type 21.
constexpr int kMitchellFigure = 3;

// Header texts are held as Windows-1252 bytes; this turns them into a QString for display, and
// ToWindows1252 does the reverse when WriteHeaderTexts stores them.
QString Text(const std::string &bytes)
{
    return FromWindows1252(bytes);
}

} // namespace

TfrmFullMvt::TfrmFullMvt(TEditorHost &host, QWidget *parent)
    : TScriptableDialog(parent, Qt::Window)
    , m_host(host)
    , m_model(std::make_unique<TMovementGridModel>())
{
    setObjectName(QStringLiteral("frmFullMvt"));
    setWindowTitle(QLatin1String(kFullMvtCaption));
    // Every cell edit in the grid passes through CellEdited, which may start an automatic
    // analysis.
    m_model->onEdited = [this](TGridCell cell) { CellEdited(cell); };
    // BuildControls must run before BuildMenus: BuildMenus puts its menu bar on the layout that
    // BuildControls creates, since layout() is null until then.
    BuildControls();
    BuildMenus();
    resize(1180, 720);
}

TfrmFullMvt::~TfrmFullMvt() = default;

// Null when no movement is open; handlers that need a file test this and return early.
TMovementFile *TfrmFullMvt::File() const
{
    return m_host.CurrentMovement();
}

// Building the window

QAction *TfrmFullMvt::Item(QMenu *menu, const char *caption, const char *objectName, bool tick)
{
    // Checkable items come from CheckableAction; either way the object name is set, because
    // Action() later finds every item by that name.
    QAction *action = tick ? CheckableAction(menu, QLatin1String(caption), objectName)
                           : menu->addAction(QLatin1String(caption));
    action->setObjectName(QLatin1String(objectName));
    return action;
}

void TfrmFullMvt::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    MvtTable = new TMvtTableView(m_splitter);
    // The view only borrows the model; m_model owns it for the window's lifetime.
    static_cast<TMvtTableView *>(MvtTable)->SetGridModel(m_model.get());
    m_splitter->addWidget(MvtTable);

    auto *scroll = new QScrollArea(m_splitter);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *right = new QWidget(scroll);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(BuildHeaderPane(right));
    rightLayout->addWidget(BuildAnalysisPane(right));
    rightLayout->addStretch(1);
    scroll->setWidget(right);
    m_splitter->addWidget(scroll);
    // Only the grid pane grows when the window widens.
    m_splitter->setStretchFactor(0, 1);
    layout->addWidget(m_splitter, 1);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(StatusBar1);

    auto *view = static_cast<TMvtTableView *>(MvtTable);
    // The status line and the current round and table follow both the active cell and the cell
    // under the mouse.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmFullMvt::UpdateStatus);
    connect(view, &TMvtTableView::gridDoubleClicked, this,
            [this](TGridCell cell) { ReportErrors(this, [&] { MvtTableDblClick(cell); }); });
    connect(view, &TMvtTableView::gridDropped, this,
            [this](TGridCell from, TGridCell to) { ReportErrors(this, [&] { MvtTableDragDrop(from, to); }); });
    connect(view, &TMvtTableView::mouseCellChanged, this, &TfrmFullMvt::UpdateStatus);
}

QWidget *TfrmFullMvt::BuildHeaderPane(QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("Movement"), parent);
    box->setObjectName(QStringLiteral("gbHeader"));
    auto *form = new QFormLayout(box);
    moName = new QPlainTextEdit(box);
    moName->setObjectName(QStringLiteral("moName"));
    // The name box is fixed to three lines plus frame margin.
    moName->setFixedHeight(moName->fontMetrics().lineSpacing() * 3 + 12);
    form->addRow(QStringLiteral("Name"), moName);
    moDescription = new QPlainTextEdit(box);
    moDescription->setObjectName(QStringLiteral("moDescription"));
    moDescription->setMinimumHeight(moDescription->fontMetrics().lineSpacing() * 5 + 12);
    form->addRow(QStringLiteral("Description"), moDescription);
    cbMovementType = new QComboBox(box);
    cbMovementType->setObjectName(QStringLiteral("cbMovementType"));
    cbMovementType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMovementType->setMinimumContentsLength(24);
    form->addRow(QStringLiteral("Movement type"), cbMovementType);
    cbReference = new QComboBox(box);
    cbReference->setObjectName(QStringLiteral("cbReference"));
    cbReference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReference->setMinimumContentsLength(24);
    form->addRow(QStringLiteral("Reference"), cbReference);
    edPage = new QLineEdit(box);
    edPage->setObjectName(QStringLiteral("edPage"));
    form->addRow(QStringLiteral("Page"), edPage);

    auto *numbers = new QGridLayout;
    cbWinners = new QComboBox(box);
    cbWinners->setObjectName(QStringLiteral("cbWinners"));
    cbWinners->addItems({QStringLiteral("1"), QStringLiteral("2")});
    nfBperSet = CountField(box, "nfBperSet", 99);
    nfSets = CountField(box, "nfSets", 999);
    nfMaxBoard = CountField(box, "nfMaxBoard", 999);
    nfPlayers = CountField(box, "nfPlayers", 99);
    nfSwitches = CountField(box, "nfSwitches", 99);
    // nfSwitches is not a header field: it is the count for double-click switching, the number of
    // rounds DeleteRounds removes, and the session length for BalanceTwoSession. It starts at 1
    // and is left out of the signal list below, so it never changes the header.
    nfSwitches->setValue(1);
    const std::pair<const char *, QWidget *> fields[] = {
        {"Winners", cbWinners},    {"Boards per set", nfBperSet}, {"Sets", nfSets},
        {"Max board", nfMaxBoard}, {"Players", nfPlayers},        {"Row switch/delete count", nfSwitches},
    };
    int row = 0;
    for (const auto &[caption, field] : fields) {
        auto *label = new QLabel(QLatin1String(caption), box);
        label->setBuddy(field);
        // Two fields per grid row: row / 2 is the grid row and (row % 2) * 2 the label column,
        // with the field beside it. For example, the fifth field, Players (row 4), goes to grid
        // row 2, columns 0 and 1.
        numbers->addWidget(label, row / 2, (row % 2) * 2);
        numbers->addWidget(field, row / 2, (row % 2) * 2 + 1);
        if (field == nfPlayers) {
            // The Players label is kept so ShowClassItems can hide it together with its field.
            m_playersRow = label;
        }
        ++row;
    }
    form->addRow(numbers);
    // The button ids are read as header.Balance values: FillControls checks
    // button(header.Balance), and WriteHeaderTexts stores checkedId().
    rgBalance = RadioGroup(box, QStringLiteral("Balance assessment"), "rgBalance",
                           {"Best only rounds switched", "Best available with switching",
                            "Best no switching required", "Not balanced"},
                           m_balanceButtons);
    form->addRow(rgBalance);

    // The text controls only mark the header edited; their contents reach the file through
    // WriteHeaderTexts. The spin boxes below write the header at once through HeaderNumberChanged.
    connect(moName, &QPlainTextEdit::textChanged, this, &TfrmFullMvt::MarkHeaderEdited);
    connect(moDescription, &QPlainTextEdit::textChanged, this, &TfrmFullMvt::MarkHeaderEdited);
    connect(edPage, &QLineEdit::textEdited, this, &TfrmFullMvt::MarkHeaderEdited);
    connect(cbReference, &QComboBox::activated, this, &TfrmFullMvt::MarkHeaderEdited);
    connect(m_balanceButtons, &QButtonGroup::idClicked, this, &TfrmFullMvt::MarkHeaderEdited);
    for (QSpinBox *field : {nfBperSet, nfSets, nfMaxBoard, nfPlayers})
        connect(field, &QSpinBox::valueChanged, this, &TfrmFullMvt::HeaderNumberChanged);
    // activated fires only on a user choice, so setCurrentIndex in FillControls and FillLists
    // never starts a winners or type change.
    connect(cbWinners, &QComboBox::activated, this, &TfrmFullMvt::cbWinnersChange);
    connect(cbMovementType, &QComboBox::activated, this, &TfrmFullMvt::cbMovementTypeChange);
    return box;
}

QWidget *TfrmFullMvt::BuildAnalysisPane(QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("Analysis"), parent);
    box->setObjectName(QStringLiteral("gbAnalysis"));
    auto *grid = new QGridLayout(box);
    int index = 0;
    for (const FigureRow &row : kFigures) {
        auto *caption = new QLabel(QLatin1String(row.caption), box);
        auto *value = new QLabel(box);
        value->setObjectName(QLatin1String(row.objectName));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, index / 2, (index % 2) * 2);
        grid->addWidget(value, index / 2, (index % 2) * 2 + 1);
        // m_figures keeps each caption and value label in kFigures order; ShowReport indexes it
        // the same way.
        m_figures.emplace_back(caption, value);
        ++index;
    }
    m_mitchellCaption = m_figures[kMitchellFigure].first;
    m_mitchellValue = m_figures[kMitchellFigure].second;
    // The first row after the figures, rounded up: ten figures fill rows 0 to 4, so the balance
    // label goes in row 5 and the buttons in row 6.
    const int next = (index + 1) / 2;
    lbBalance = new QLabel(box);
    lbBalance->setObjectName(QStringLiteral("lbBalance"));
    QFont bold = lbBalance->font();
    bold.setBold(true);
    lbBalance->setFont(bold);
    grid->addWidget(lbBalance, next, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    btAnalise = new QPushButton(QStringLiteral("Analyse"), box);
    btAnalise->setObjectName(QStringLiteral("btAnalise"));
    btnVerify = new QPushButton(QStringLiteral("&Verify"), box);
    btnVerify->setObjectName(QStringLiteral("btnVerify"));
    buttons->addWidget(btAnalise);
    buttons->addWidget(btnVerify);
    buttons->addStretch(1);
    grid->addLayout(buttons, next + 1, 0, 1, 4);
    // Only the value columns 1 and 3 take extra width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(btAnalise, &QPushButton::clicked, this, &TfrmFullMvt::Analyse1Click);
    connect(btnVerify, &QPushButton::clicked, this, &TfrmFullMvt::btnVerifyClick);
    return box;
}

void TfrmFullMvt::BuildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    auto menu = [&](const char *caption, const char *objectName) {
        QMenu *result = bar->addMenu(QLatin1String(caption));
        result->setObjectName(QLatin1String(objectName));
        return result;
    };
    // Each handler hooked up through run reports its exceptions through ReportErrors.
    auto run = [this](QAction *action, void (TfrmFullMvt::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { ReportErrors(this, [&] { (this->*handler)(); }); });
    };

    QMenu *file = menu("&File", "File1");
    run(Item(file, "&Open", "Open1"), &TfrmFullMvt::Open1Click);
    run(Item(file, "&Save", "Save1"), &TfrmFullMvt::Save1Click);
    run(Item(file, "Save as new", "Saveasnew1"), &TfrmFullMvt::Saveasnew1Click);
    file->addSeparator();
    // Close accepts directly; done() still writes the header texts and settings.
    connect(Item(file, "&Close", "Close1"), &QAction::triggered, this, &QDialog::accept);

    QMenu *analyse = menu("&Analyse", "Analyse2");
    run(Item(analyse, "&Analyse", "Analyse1"), &TfrmFullMvt::Analyse1Click);
    run(Item(analyse, "A&nalyse to file", "Analyseandsave1"), &TfrmFullMvt::Analyseandsave1Click);
    run(Item(analyse, "&Verify", "Verify1"), &TfrmFullMvt::btnVerifyClick);
    run(Item(analyse, "Comparisons", "Comparisons1"), &TfrmFullMvt::Comparisons1Click);
    run(Item(analyse, "Find good", "Findgood1"), &TfrmFullMvt::Findgood1Click);
    analyse->addSeparator();
    // These check items are read by Options at each analysis. Check teams is also set by
    // ShowClassItems whenever the movement changes.
    Item(analyse, "Chec&k boards", "Checkboards1", true)->setChecked(true);
    Item(analyse, "Check &pairs", "Checkforrepeats1", true)->setChecked(true);
    Item(analyse, "Check teams", "Checkteams1", true);
    QAction *automatic = Item(analyse, "Auto&matic analysis", "Automaticanalysis1", true);
    connect(automatic, &QAction::toggled, this, [this](bool on) {
        // During FillControls the setChecked from the settings must neither write the setting back
        // nor start an analysis while the window is still being filled.
        if (m_loading)
            return;
        ReportErrors(this, [&] {
            m_host.EditorSettings().WriteBool(kProfileSection, keys::kAutoCheck, on);
            if (on)
                Analyze(true);
        });
    });
    QAction *half = Item(analyse, "Switch &half boards", "Switchhalfboards1", true);
    connect(half, &QAction::toggled, this, [this](bool on) {
        ReportErrors(this, [&] {
            // The setting is written whenever the item toggles; AnalyseIfAutomatic holds back
            // unless automatic analysis is on and nothing is loading.
            m_host.EditorSettings().WriteBool(kProfileSection, keys::kSwitchHalfBoards, on);
            AnalyseIfAutomatic();
        });
    });
    // These two items are set from the settings in FillControls and written back in done().
    Item(analyse, "Automatic &description", "Autodescribe1", true);
    Item(analyse, "Check for delete", "Checkfordelete1", true);

    QMenu *guides = menu("&Guides", "Guides1");
    // Each guide item edits one seat's instructions: kinds 0-3 the players' seats, 4 and 5 the pairs'.
    const std::tuple<const char *, const char *, int> guideItems[] = {
        {"&N-S Guide", "NSGuide1", 4}, {"&E-W Guide", "EWGuide1", 5}, {"&N Guide", "NGuide1", 0},
        {"&S Guide", "SGuide1", 1},    {"&E guide", "Eguide1", 2},    {"&W guide", "Wguide1", 3}};
    for (const auto &[caption, objectName, kind] : guideItems)
        connect(Item(guides, caption, objectName), &QAction::triggered, this, [this, kind] { EditGuide(kind); });
    run(Item(guides, "Generate &all guides", "Generateallguides1"), &TfrmFullMvt::Generateallguides1Click);

    QMenu *tools = menu("&Tools", "Tools1");
    run(Item(tools, "&Generate rounds", "Generateround1"), &TfrmFullMvt::Generateround1Click);
    run(Item(tools, "&Balance movement", "Bestbalance1"), &TfrmFullMvt::Bestbalance1Click);
    run(Item(tools, "&Generate description", "Describe1"), &TfrmFullMvt::Describe1Click);
    tools->addSeparator();
    using Click = void (TfrmFullMvt::*)();
    const std::tuple<const char *, const char *, Click> structural[] = {
        {"Append table", "Appendtable1", &TfrmFullMvt::Appendtable1Click},
        {"Add 1 &round", "Createnewround1", &TfrmFullMvt::Createnewround1Click},
        {"&Delete round", "Deleteround1", &TfrmFullMvt::Deleteround1Click},
        {"Add &1 table", "Add1table1", &TfrmFullMvt::Add1table1Click},
        {"Delete &table", "Deletetable1", &TfrmFullMvt::Deletetable1Click},
        {"Add rover boards", "Addroverboards1", &TfrmFullMvt::Addroverboards1Click},
        {"Add last 2 matches", "Addlast2matches1", &TfrmFullMvt::Addlast2matches1Click},
        {"Balance two session", "Balancetwosession1", &TfrmFullMvt::Balancetwosession1Click},
    };
    // All structural tools run through RunStructural, which refreshes the grid and controls after
    // each one.
    for (const auto &[caption, objectName, click] : structural)
        run(Item(tools, caption, objectName), click);
    // The shortcut is added after the loop, by finding the item through its object name.
    Action("Balancetwosession1")->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    run(Item(tools, "Team mates", "Teammates1"), &TfrmFullMvt::Teammates1Click);

    QMenu *switching = menu("S&witching", "Switching1");
    using Operation = void (*)(TMovementFile &);
    const std::tuple<const char *, const char *, Operation> operations[] = {
        {"S&witch physically", "Switchphysically1", &SwitchPhysically},
        {"&Verical", "Verical1", &MirrorVertical},
        {"&Horizontal", "Horizontal1", &MirrorHorizontal},
        {"&Reverse switching", "Reverseswitching1", &ReverseSwitching},
        {"&Clear switching", "Clearswitching1", &ClearSwitching},
    };
    for (const auto &[caption, objectName, operation] : operations) {
        connect(Item(switching, caption, objectName), &QAction::triggered, this,
                [this, operation] { ReportErrors(this, [&] { RunSwitching(operation); }); });
    }

    // Tools and guide captions name the current round and table. They are rebuilt each time one of
    // these menus opens, not on every cell move.
    connect(tools, &QMenu::aboutToShow, this, &TfrmFullMvt::RefreshMenuCaptions);
    connect(guides, &QMenu::aboutToShow, this, &TfrmFullMvt::RefreshMenuCaptions);
}

QAction *TfrmFullMvt::Action(const char *objectName) const
{
    // Returns null for a name that no item carries, so callers depend on the object names set in
    // BuildMenus.
    return findChild<QAction *>(QLatin1String(objectName));
}

// Read fresh at each call, so an analysis always uses the menu ticks as they are at that moment.
TAnalysisOptions TfrmFullMvt::Options() const
{
    TAnalysisOptions options;
    options.CheckBoards = Action("Checkboards1")->isChecked();
    options.CheckPairs = Action("Checkforrepeats1")->isChecked();
    options.CheckTeams = Action("Checkteams1")->isChecked();
    options.SwitchHalfBoards = Action("Switchhalfboards1")->isChecked();
    return options;
}

// Showing

void TfrmFullMvt::FormShow()
{
    const TSettings &settings = m_host.EditorSettings();
    const int left = settings.ReadInteger(kProfileSection, keys::kEditorLeftPane, kDefaultLeftPane);
    // For example, in a 1180-wide window with 750 stored, the panes get 750 and 430; with 1000
    // stored, they get 1000 and 360.
    m_splitter->setSizes({left, std::max(360, width() - left)});
    // Kept true for the whole fill, so the control signals neither mark the header edited, nor
    // write spin values into the header, nor start analyses.
    m_loading = true;
    m_analyseToFile = false;
    // The model must show the current file before the view fits its columns and before the layout
    // is used.
    m_model->SetMovement(File());
    static_cast<TMvtTableView *>(MvtTable)->FitColumns();
    FillControls();
    ShowClassItems();
    ClearReport();
    if (File()) {
        try {
            // force is false here, unlike the menu analyses.
            Analyze(false);
        } catch (const std::exception &) {
            // A movement that does not fit the model still opens; Analyse will say why.
        }
    }
    FillLists();
    MvtTable->setFocus();
    // Round 1, first data column; row 0 of the grid is not a round, as UpdateStatus treats it.
    static_cast<TMvtTableView *>(MvtTable)->SetActiveCell({1, 1});
    m_loading = false;
    // Runs after m_loading is cleared, so the current round and table are set for the opened
    // movement.
    UpdateStatus();
}

void TfrmFullMvt::FillControls()
{
    const TMovementFile *file = File();
    // Without a file or header, a default record fills the controls.
    const TMovementRecord header = file && file->GetHeader() ? *file->GetHeader() : TMovementRecord();
    const TSettings &settings = m_host.EditorSettings();
    // QSignalBlocker restores the text signals when the function returns; the spin boxes are
    // blocked and unblocked by hand below.
    const QSignalBlocker blockName(moName);
    const QSignalBlocker blockDescription(moDescription);
    moName->setPlainText(TextLines(SplitCommaText(header.Name)));
    moDescription->setPlainText(TextLines(SplitCommaText(header.Description)));
    edPage->setText(Text(header.Page));
    // A Balance value with no matching button leaves the previous choice checked.
    if (QAbstractButton *button = m_balanceButtons->button(header.Balance))
        button->setChecked(true);
    // Winners maps to index 0 or 1. For example, Winners 2 gives index 1 ("2"), while 0 is clamped
    // to index 0 and 3 or more to index 1.
    cbWinners->setCurrentIndex(std::clamp(static_cast<int>(header.Winners) - 1, 0, 1));
    for (QSpinBox *field : {nfBperSet, nfSets, nfMaxBoard, nfPlayers})
        field->blockSignals(true);
    nfBperSet->setValue(header.BrdPerSet);
    nfSets->setValue(header.BrdSets);
    nfMaxBoard->setValue(header.MaxBoard);
    nfPlayers->setValue(header.Players);
    for (QSpinBox *field : {nfBperSet, nfSets, nfMaxBoard, nfPlayers})
        field->blockSignals(false);
    Action("Automaticanalysis1")->setChecked(settings.ReadBool(kProfileSection, keys::kAutoCheck, true));
    Action("Autodescribe1")->setChecked(settings.ReadBool(kProfileSection, keys::kAutoDescribe, true));
    Action("Checkfordelete1")->setChecked(settings.ReadBool(kProfileSection, keys::kCheckForDelete, true));
    // Cleared after filling, so nothing counts as edited until the user types.
    m_headerEdited = false;
    // Hidden here; ShowClassItems, which FormShow calls next, decides whether the movement offers
    // it.
    Action("Addlast2matches1")->setVisible(false);
}

void TfrmFullMvt::ShowClassItems()
{
    const TMovementFile *file = File();
    const TMovementRecord header = file && file->GetHeader() ? *file->GetHeader() : TMovementRecord();
    // Any class other than mcPairs is treated as individuals.
    const bool individuals = header.MovementClass != mcPairs;
    nfPlayers->setVisible(individuals);
    m_playersRow->setVisible(individuals);
    btnVerify->setVisible(individuals);
    Action("Verify1")->setVisible(individuals);
    for (const char *name : {"NGuide1", "SGuide1", "Eguide1", "Wguide1"})
        Action(name)->setVisible(individuals);
    for (const char *name : {"NSGuide1", "EWGuide1", "Bestbalance1", "Appendtable1", "Switchphysically1",
                             "Checkboards1", "Checkforrepeats1", "Switchhalfboards1", "Findgood1"})
        Action(name)->setVisible(!individuals);
    // The whole Switching menu is hidden for individual movements.
    findChild<QMenu *>(QStringLiteral("Switching1"))->menuAction()->setVisible(!individuals);
    rgBalance->setVisible(!individuals);
    // Teams is true only for a pairs movement of type 43.
    const bool teams = !individuals && header.MovementType == 43;
    Action("Checkteams1")->setVisible(teams);
    // Check teams is checked whenever it is shown and cleared when hidden, so Options().CheckTeams
    // follows the movement type each time this runs.
    Action("Checkteams1")->setChecked(teams);
    Action("Teammates1")->setVisible(teams);
    Action("Addlast2matches1")->setVisible(OffersLastTwoMatches(header));
    Action("Balancetwosession1")->setVisible(OffersBalanceTwoSession(header));
    Action("Addroverboards1")->setVisible(OffersRoverBoards(header));
    const bool mitchell = !individuals && header.MovementType == 21;
    m_mitchellCaption->setVisible(mitchell);
    m_mitchellValue->setVisible(mitchell);
}

void TfrmFullMvt::FillLists()
{
    const TMovementFile *file = File();
    const TMovementRecord header = file && file->GetHeader() ? *file->GetHeader() : TMovementRecord();
    const std::string dataFolder = m_host.DataFolder();
    cbReference->clear();
    try {
        for (const std::string &reference : ReadReferenceList(dataFolder))
            cbReference->addItem(Text(reference));
    } catch (const std::exception &) {
        // Without the list the header's own reference is still shown.
    }
    // The match is case-insensitive and exact. A reference missing from the list is appended so
    // the header's value still shows; an empty reference with no match leaves index -1, which
    // selects nothing.
    int reference = cbReference->findText(Text(header.Reference), Qt::MatchFixedString);
    if (reference < 0 && !header.Reference.empty()) {
        cbReference->addItem(Text(header.Reference));
        reference = cbReference->count() - 1;
    }
    cbReference->setCurrentIndex(reference);

    cbMovementType->clear();
    m_typeNumbers.clear();
    std::vector<TMovementTypeList::Entry> entries;
    try {
        // Only the list for the movement's class, pairs or individuals, is loaded.
        TMovementTypeList list(header.MovementClass == mcPairs ? mcPairs : mcIndividuals);
        list.Load(MovementTypesPath(dataFolder));
        entries = list.Entries();
    } catch (const std::exception &) {
        // No type names: the box stays empty and the type cannot be changed here.
    }
    // Only entries of the movement's class are kept.
    std::erase_if(entries, [&](const TMovementTypeList::Entry &entry) {
        return entry.MovementClass != (header.MovementClass == mcPairs ? mcPairs : mcIndividuals);
    });
    // Names are sorted case-insensitively; the stable sort keeps the file order of names that
    // compare equal.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return Text(a.Name).compare(Text(b.Name), Qt::CaseInsensitive) < 0; });
    for (const TMovementTypeList::Entry &entry : entries) {
        cbMovementType->addItem(Text(entry.Name));
        // m_typeNumbers runs parallel to the combo items: item i has type number m_typeNumbers[i].
        // Describe1Click, cbMovementTypeChange and RunStructural index it by combo position.
        m_typeNumbers.push_back(entry.Number);
    }
    const auto chosen = std::find(m_typeNumbers.begin(), m_typeNumbers.end(), header.MovementType);
    // Index -1 when the header's type is not in the list.
    cbMovementType->setCurrentIndex(chosen == m_typeNumbers.end() ? -1 : static_cast<int>(chosen - m_typeNumbers.begin()));
}

// The analysis

bool TfrmFullMvt::Analyze(bool force, const std::string &analysisFileName)
{
    TMovementFile *file = File();
    // With no file there is nothing to check, and this counts as success.
    if (!file)
        return true;
    const TWaitCursor wait;
    // analysisFileName is empty except from Analyseandsave1Click.
    m_report = tavrin::Analyze(*file, Options(), force, analysisFileName);
    // When the analysis stored a value in the header, the header is marked edited.
    if (m_report.MIIStored)
        m_headerEdited = true;
    if (m_report.BoardSetsStored) {
        // The board set count is shown without firing HeaderNumberChanged, which would write all
        // four spin values back into the header.
        const QSignalBlocker blocker(nfSets);
        nfSets->setValue(file->GetHeader()->BrdSets);
    }
    // Figures are shown even when problems are found, before the list of errors.
    ShowReport();
    if (!m_report.Problems.empty()) {
        m_host.ShowErrors(m_report.Problems);
        return false;
    }
    // Returns false only when problems were reported. The message box is held back while loading
    // so opening the window raises no dialog.
    if (!m_report.Message.empty() && !m_loading)
        Prompt().ShowMessage(this, Text(m_report.Message));
    return true;
}

void TfrmFullMvt::ClearReport()
{
    for (auto &[caption, value] : m_figures)
        value->clear();
    lbBalance->clear();
}

void TfrmFullMvt::ShowReport()
{
    const TAnalysisReport &report = m_report;
    // Entries must match kFigures in order. For an individual movement, the last two show MaxNorth
    // and MaxEast in place of MaxNS and MaxEW.
    const QString values[] = {
        QString::fromStdString(FormatFigure(report.AverageComparison)),
        QString::fromStdString(FormatFigure(report.Statistics.Caliber)),
        QString::fromStdString(FormatFigure(report.Statistics.Imbalance)),
        QString::fromStdString(FormatFigure(report.MitchellImbalance)),
        QString::number(report.Tables),
        QString::number(report.Rounds),
        QString::number(report.BoardSets),
        QString::number(report.MaxPlays),
        QString::number(report.Individual ? report.MaxNorth : report.MaxNS),
        QString::number(report.Individual ? report.MaxEast : report.MaxEW),
    };
    // m_figures has one entry per kFigures row, as does values, so the indexes line up.
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        m_figures[i].second->setText(values[i]);
    lbBalance->setText(QString::fromStdString(report.BalanceLabel));
}

void TfrmFullMvt::AnalyseIfAutomatic()
{
    // Three gates: automatic analysis is on, the edit was not committed by EndEdit (whose caller
    // then does its own work), and the window is not loading.
    if (Action("Automaticanalysis1")->isChecked() && !m_endingEdit && !m_loading)
        Analyze(true);
}

void TfrmFullMvt::CellEdited(const TGridCell &)
{
    // Edits to an individual movement never start an analysis.
    if (m_model->Layout().individuals)
        return;
    ReportErrors(this, [this] { AnalyseIfAutomatic(); });
}

void TfrmFullMvt::EndEdit()
{
    // Set while the view commits its pending edit, so the CellEdited that the commit raises does
    // not start an analysis before the caller's own step.
    m_endingEdit = true;
    static_cast<TMvtTableView *>(MvtTable)->EndEdit();
    m_endingEdit = false;
}

void TfrmFullMvt::Analyse1Click()
{
    EndEdit();
    Analyze(true);
}

void TfrmFullMvt::Analyseandsave1Click()
{
    EndEdit();
    TSettings &settings = m_host.EditorSettings();
    // The last pair imbalance file used supplies the starting folder and name for the dialog.
    const QFileInfo last(QString::fromStdString(settings.ReadString(kProfileSection, keys::kPairImbalance, "")));
    TFileDialogOptions options;
    options.caption = QLatin1String(kImbalanceTitle);
    options.filter = QLatin1String(kImbalanceFilter);
    options.defaultExtension = QStringLiteral("imb");
    options.folder = last.path();
    options.fileName = last.fileName();
    const QString chosen = Prompt().SaveFile(this, options);
    // Set for the length of the analysis and cleared on both the normal and the exception path.
    m_analyseToFile = true;
    const std::string fileName = chosen.toStdString();
    // A cancelled dialog gives an empty name: the stored path is kept, and Analyze still runs with
    // an empty file name.
    if (!chosen.isEmpty())
        settings.WriteString(kProfileSection, keys::kPairImbalance, fileName);
    try {
        Analyze(true, fileName);
    } catch (...) {
        m_analyseToFile = false;
        throw;
    }
    m_analyseToFile = false;
}

void TfrmFullMvt::btnVerifyClick()
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    const TWaitCursor wait;
    // Verification has no force flag and never updates the figures.
    const TVerificationReport report = Verify(*file, Options());
    if (!report.Problems.empty()) {
        m_host.ShowErrors(report.Problems);
        return;
    }
    if (!report.Message.empty())
        Prompt().ShowMessage(this, Text(report.Message));
}

void TfrmFullMvt::Comparisons1Click()
{
    EndEdit();
    if (File())
        m_host.ShowComparisons(Options());
}

void TfrmFullMvt::Bestbalance1Click()
{
    EndEdit();
    TMovementFile *file = File();
    if (!file)
        return;
    m_host.ShowBalance();
    TMovementRecord header = *file->GetHeader();
    // The header's Balance is set to mbBalanced and the matching button checked. WriteHeaderTexts
    // stores the checked id, so a stale button would otherwise overwrite this value.
    header.Balance = mbBalanced;
    file->SetHeader(header);
    if (QAbstractButton *button = m_balanceButtons->button(mbBalanced))
        button->setChecked(true);
    m_model->Refresh();
    AnalyseIfAutomatic();
}

void TfrmFullMvt::Generateround1Click()
{
    EndEdit();
    if (!File())
        return;
    const QModelIndex current = MvtTable->currentIndex();
    // With no current cell, generation starts at round 1. The callback refreshes the grid once the
    // host has generated the rounds.
    const int round = current.isValid() ? current.row() + 1 : 1;
    m_host.GenerateRounds(round, [this] {
        m_model->Refresh();
        AnalyseIfAutomatic();
    });
}

void TfrmFullMvt::Teammates1Click()
{
    EndEdit();
    if (File())
        m_host.ShowTeamMates();
}

void TfrmFullMvt::Describe1Click()
{
    EndEdit();
    TMovementFile *file = File();
    if (!file)
        return;
    const int position = cbMovementType->currentIndex();
    // The type chosen in the combo is used when there is one, otherwise the header's type; the
    // position indexes the parallel m_typeNumbers.
    const int type = position >= 0 ? m_typeNumbers[position] : file->GetHeader()->MovementType;
    // Only the first line of the name is passed on.
    const QString firstLine = moName->toPlainText().section(QLatin1Char('\n'), 0, 0);
    std::vector<std::string> lines;
    // When the host returns false, the description is left as it was.
    if (!m_host.AutoDescription(type, ToWindows1252(firstLine), lines))
        return;
    moDescription->setPlainText(TextLines(lines));
    m_headerEdited = true;
}

// Switching and exchanging in the grid

void TfrmFullMvt::MvtTableDblClick(const TGridCell &cell)
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    auto *view = static_cast<TMvtTableView *>(MvtTable);
    const TGridLayout &layout = m_model->Layout();
    if (layout.individuals) {
        // Individual movements have their own double-click rule and are not analysed afterwards.
        if (IndividualsDoubleClick(*file, layout, cell))
            m_model->ShowChanges();
        return;
    }
    // The seats come from the clicked cell, the nfSwitches count and the active cell; an empty
    // list means the click switches nothing.
    const std::vector<TSeat> seats = DoubleClickSeats(layout, cell, nfSwitches->value(), view->ActiveCell());
    if (seats.empty())
        return;
    ToggleSwitched(*file, seats);
    m_model->ShowChanges();
    if (cell.row > 0 && layout.KindOf(cell.col) == TCellKind::NS)
        view->SetActiveCell({std::min(cell.row + 1, layout.rounds), cell.col});
    AnalyseIfAutomatic();
}

void TfrmFullMvt::MvtTableDragDrop(const TGridCell &from, const TGridCell &to)
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    // A drop that exchanges nothing leaves everything as it was; a successful one is shown but not
    // analysed.
    if (!DropExchange(*file, m_model->Layout(), from, to))
        return;
    m_headerEdited = true;
    m_model->ShowChanges();
}

void TfrmFullMvt::RunSwitching(void (*operation)(TMovementFile &file))
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    {
        // The wait cursor covers only the operation and is restored before Analyze sets its own.
        const TWaitCursor wait;
        operation(*file);
    }
    m_headerEdited = true;
    m_model->ShowChanges();
    // Analysis is forced after every switching operation, whether or not automatic analysis is on.
    Analyze(true);
}

void TfrmFullMvt::EditGuide(int kind)
{
    // m_currentTable is below 1 when the active cell is not in a table's column.
    if (!File() || m_currentTable < 1)
        return;
    m_host.EditGuide(m_currentTable, kind);
}

void TfrmFullMvt::Generateallguides1Click()
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    const TWaitCursor wait;
    // Instructions are written for every table in one pass.
    WriteTableInstructions(*file);
}

// The structural tools

void TfrmFullMvt::RunStructural(const std::function<std::string(TMovementFile &file)> &tool, bool analyse)
{
    TMovementFile *file = File();
    if (!file)
        return;
    EndEdit();
    std::string message;
    {
        const TWaitCursor wait;
        // A tool returns a message when it could not act; in that case it has changed nothing, and
        // the window skips the refresh below.
        message = tool(*file);
    }
    if (!message.empty()) {
        Prompt().ShowMessage(this, Text(message));
        return;
    }
    auto *view = static_cast<TMvtTableView *>(MvtTable);
    const TGridCell active = view->ActiveCell();
    m_model->Refresh();
    view->FitColumns();
    const TGridLayout &layout = m_model->Layout();
    // The active cell is kept but clamped to the new shape. For example, row 9 after rounds fall
    // to 7 becomes row 7; std::max(1, ...) keeps each range valid when there are no rounds or
    // columns.
    view->SetActiveCell({std::clamp(active.row, 1, std::max(1, layout.rounds)),
                         std::clamp(active.col, 1, std::max(1, layout.Columns() - 1))});
    const TMovementRecord &header = *file->GetHeader();
    {
        const QSignalBlocker blocker(nfSets);
        // The tool may have changed the header, so the set count is shown again without the signal
        // that would write the spin values back.
        nfSets->setValue(header.BrdSets);
    }
    const auto type = std::find(m_typeNumbers.begin(), m_typeNumbers.end(), header.MovementType);
    // A tool may change the movement type; the combo follows when the new type is listed.
    if (type != m_typeNumbers.end())
        cbMovementType->setCurrentIndex(static_cast<int>(type - m_typeNumbers.begin()));
    // Which tools are offered depends on the header, so visibility is worked out again after each
    // change.
    ShowClassItems();
    UpdateStatus();
    if (analyse)
        AnalyseIfAutomatic();
}

void TfrmFullMvt::Appendtable1Click()
{
    // The current table is read when the command runs; RefreshMenuCaptions names it only for a
    // one-winner movement.
    RunStructural([this](TMovementFile &file) { return AppendTable(file, m_currentTable); }, true);
}

void TfrmFullMvt::Createnewround1Click()
{
    RunStructural([](TMovementFile &file) { AddRound(file); return std::string(); }, true);
}

void TfrmFullMvt::Deleteround1Click()
{
    const int round = m_currentRound;
    // Deleting takes nfSwitches rounds starting at the current one, and the question names both
    // numbers.
    const int count = nfSwitches->value();
    if (!File() || round < 1)
        return;
    EndEdit();
    // The question is asked only when Check for delete is ticked; any answer but Yes cancels the
    // delete.
    if (Action("Checkfordelete1")->isChecked()
        && Prompt().Ask(this, QString::fromStdString(DeleteRoundQuestion(round, count))) != TAnswer::Yes)
        return;
    // The lambda captures round and count by reference, which is sound because RunStructural calls
    // it before returning.
    RunStructural([&](TMovementFile &file) { DeleteRounds(file, round, count); return std::string(); }, true);
}

void TfrmFullMvt::Add1table1Click()
{
    RunStructural([](TMovementFile &file) { AddTable(file); return std::string(); }, true);
}

void TfrmFullMvt::Deletetable1Click()
{
    const int table = m_currentTable;
    if (!File() || table < 1)
        return;
    EndEdit();
    // Deleting a table always asks, whatever Check for delete says.
    if (Prompt().Ask(this, QString::fromStdString(DeleteTableQuestion(table))) != TAnswer::Yes)
        return;
    RunStructural([&](TMovementFile &file) { DeleteTable(file, table); return std::string(); }, true);
}

void TfrmFullMvt::Addroverboards1Click()
{
    RunStructural([](TMovementFile &file) { return AddRoverBoards(file); }, true);
}

void TfrmFullMvt::Addlast2matches1Click()
{
    // A teams movement is only laid out again; its analysis waits for the director.
    RunStructural([](TMovementFile &file) { return AddLastTwoMatches(file); }, false);
}

void TfrmFullMvt::Balancetwosession1Click()
{
    // The calibre of the last analysis is the mark a toggle must beat, and nfSwitches gives the
    // rounds per session. The returned best is discarded; the analysis afterwards shows the new
    // figures.
    const double calibre = m_report.Statistics.Caliber;
    const int sessionRounds = nfSwitches->value();
    const bool halfBoards = Options().SwitchHalfBoards;
    RunStructural(
        [&](TMovementFile &file) {
            BalanceTwoSession(file, sessionRounds, halfBoards, calibre);
            return std::string();
        },
        true);
}

void TfrmFullMvt::Findgood1Click()
{
    EndEdit();
    // Header texts are written first, since the host's search may leave a different movement open.
    WriteHeaderTexts();
    MvtTable->setEnabled(false);
    const TAnalysisOptions options = Options();
    try {
        const TWaitCursor wait;
        // A movement counts as good when the pairs analysis finds it valid with the current
        // options.
        m_host.FindGood([&](TMovementFile &file) { return PrAnalyze(file, options, true).Valid(); });
    } catch (...) {
        // On failure the grid is enabled again and the window refilled before the exception goes
        // on to ReportErrors.
        MvtTable->setEnabled(true);
        FormShow();
        throw;
    }
    MvtTable->setEnabled(true);
    // If the search leaves no movement open, the window closes.
    if (File())
        FormShow();
    else
        accept();
}

// The header

void TfrmFullMvt::MarkHeaderEdited()
{
    if (!m_loading)
        m_headerEdited = true;
}

void TfrmFullMvt::HeaderNumberChanged()
{
    TMovementFile *file = File();
    if (m_loading || !file)
        return;
    TMovementRecord header = *file->GetHeader();
    // Any one of the four fields writes all four into the header. BrdPerSet is narrowed to one
    // byte, and the spin box maximum of 99 fits.
    header.BrdPerSet = static_cast<std::uint8_t>(nfBperSet->value());
    header.BrdSets = nfSets->value();
    header.MaxBoard = nfMaxBoard->value();
    header.Players = nfPlayers->value();
    file->SetHeader(header);
}

void TfrmFullMvt::cbWinnersChange()
{
    TMovementFile *file = File();
    if (m_loading || !file)
        return;
    ReportErrors(this, [&] {
        // Combo index 0 means one winner and index 1 two. Picking the current count does nothing.
        const int winners = cbWinners->currentIndex() + 1;
        if (winners == file->GetHeader()->Winners)
            return;
        // The answer only chooses whether the movement is adjusted; the winners change goes ahead
        // either way.
        const bool adjust = Prompt().Ask(this, QLatin1String(WinnersQuestion(winners))) == TAnswer::Yes;
        ChangeWinners(*file, winners, adjust);
        m_headerEdited = true;
        m_model->Refresh();
    });
}

void TfrmFullMvt::cbMovementTypeChange()
{
    TMovementFile *file = File();
    const int position = cbMovementType->currentIndex();
    if (m_loading || !file || position < 0)
        return;
    ReportErrors(this, [&] {
        TMovementRecord header = *file->GetHeader();
        // position is below the item count, and m_typeNumbers has one entry per item.
        header.MovementType = static_cast<std::uint8_t>(m_typeNumbers[position]);
        file->SetHeader(header);
        m_headerEdited = true;
        ShowClassItems();
        // Describe1Click reads the combo's new position, so the description follows the new type.
        if (Action("Autodescribe1")->isChecked())
            Describe1Click();
    });
}

void TfrmFullMvt::WriteHeaderTexts()
{
    TMovementFile *file = File();
    // Runs only after a header edit, so an unedited header is never rewritten from the controls.
    if (!m_headerEdited || !file)
        return;
    TMovementRecord header = *file->GetHeader();
    std::vector<std::string> name;
    // Each line of the text box becomes one comma-text item, the reverse of the split that
    // FillControls shows.
    for (const QString &line : moName->toPlainText().split(QLatin1Char('\n')))
        name.push_back(ToWindows1252(line));
    std::vector<std::string> description;
    for (const QString &line : moDescription->toPlainText().split(QLatin1Char('\n')))
        description.push_back(ToWindows1252(line));
    header.Name = JoinCommaText(name);
    header.Description = JoinCommaText(description);
    header.Reference = ToWindows1252(cbReference->currentText());
    header.Page = ToWindows1252(edPage->text());
    // Balance is stored only for a pairs movement with a button checked; checkedId() is -1 when
    // none is.
    if (!m_model->Layout().individuals && m_balanceButtons->checkedId() >= 0)
        header.Balance = static_cast<std::uint8_t>(m_balanceButtons->checkedId());
    file->SetHeader(header);
    m_headerEdited = false;
}

// Opening and saving through the main window

void TfrmFullMvt::Open1Click()
{
    EndEdit();
    WriteHeaderTexts();
    // The current header is saved into the file before the host replaces it; if nothing is open
    // afterwards, the window closes.
    if (m_host.OpenMovement())
        FormShow();
    else
        accept();
}

void TfrmFullMvt::Save1Click()
{
    EndEdit();
    WriteHeaderTexts();
    m_host.SaveMovement();
}

void TfrmFullMvt::Saveasnew1Click()
{
    EndEdit();
    WriteHeaderTexts();
    m_host.SaveMovementAsNew();
}

// The status line and menu captions

void TfrmFullMvt::UpdateStatus()
{
    const auto *view = static_cast<TMvtTableView *>(MvtTable);
    const TGridCell active = view->ActiveCell();
    const TGridLayout &layout = m_model->Layout();
    // Row 0 gives round 0, so Delete round does nothing there and its caption shows round 0.
    m_currentRound = active.row > 0 ? active.row : 0;
    // A column that belongs to no table gives a value below 1, which the guide, delete table and
    // append commands treat as no table.
    m_currentTable = layout.TableOf(active.col);
    const TGridCell mouse = view->MouseCell();
    StatusBar1->setText(QString::fromStdString(StatusText(layout, m_currentTable, m_currentRound, mouse)));
}

void TfrmFullMvt::RefreshMenuCaptions()
{
    const TMovementFile *file = File();
    const TMovementRecord header = file && file->GetHeader() ? *file->GetHeader() : TMovementRecord();
    const QString table = QString::number(m_currentTable);
    Action("NSGuide1")->setText(QStringLiteral("&N-S Guide table ") + table);
    Action("EWGuide1")->setText(QStringLiteral("&E-W Guide table ") + table);
    Action("NGuide1")->setText(QStringLiteral("&N Guide table ") + table);
    Action("SGuide1")->setText(QStringLiteral("&S Guide table ") + table);
    Action("Eguide1")->setText(QStringLiteral("&E Guide table ") + table);
    Action("Wguide1")->setText(QStringLiteral("&W Guide table ") + table);
    // Only the one-winner append works on a given table, so only its caption names the current
    // table.
    Action("Appendtable1")->setText(header.Winners == 2 ? QStringLiteral("&Append table")
                                                        : QStringLiteral("&Append table to ") + table);
    Action("Createnewround1")->setText(QStringLiteral("Add round &") + QString::number(header.Rounds + 1));
    Action("Deleteround1")->setText(QStringLiteral("&Delete round ") + QString::number(m_currentRound));
    Action("Add1table1")->setText(QStringLiteral("Add table &") + QString::number(header.Tables + 1));
    Action("Deletetable1")->setText(QStringLiteral("Delete &table ") + table);
}

// Closing

void TfrmFullMvt::done(int result)
{
    // Every way of closing, including Close, accept and Esc through reject, passes through here.
    // An error is reported, but the window still closes.
    ReportErrors(this, [this] {
        EndEdit();
        WriteHeaderTexts();
        TSettings &settings = m_host.EditorSettings();
        settings.WriteBool(kProfileSection, keys::kAutoDescribe, Action("Autodescribe1")->isChecked());
        settings.WriteBool(kProfileSection, keys::kCheckForDelete, Action("Checkfordelete1")->isChecked());
        const QList<int> sizes = m_splitter->sizes();
        // A collapsed left pane does not overwrite the stored width.
        if (!sizes.isEmpty() && sizes.front() > 0)
            settings.WriteInteger(kProfileSection, keys::kEditorLeftPane, sizes.front());
    });
    TScriptableDialog::done(result);
}

void TfrmFullMvt::keyPressEvent(QKeyEvent *event)
{
    // Esc rejects the dialog, which still goes through done() and so still saves the header texts.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TScriptableDialog::keyPressEvent(event);
}

} // namespace tavrin
