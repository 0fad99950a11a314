/*
 * A modal finder that searches one library or all of them for movements by class, size, rounds,
 * winners, type, reference and balance, and shows the matches in a grid. The controls and the
 * process-wide FinderParameters feed Criteria. PopulateGrid runs FindInLibrary for each library
 * searched, then SortFinderRows, then FillGrid. OpenClick writes the chosen file number and
 * library back to FinderParameters before accepting. Menu ticks, remembered choices, column widths
 * and placement are kept in m_settings. m_busy silences Refill while FormShow or ClassClick set
 * several controls, so the grid is filled once at the end.
 */
#include "browser/ui/openmvt.h"

#include "browser/libraryfunctions.h"
#include "browser/librarylist.h"
#include "browser/ui/picklib.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/help.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settingkeys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tavrin {

namespace {

// The help topic opened by the Help menu item.
constexpr int kHelpTopic = 1090;
constexpr int kNumberColumnWidth = 50;
constexpr int kDefaultColumnWidth = 64;
constexpr int kDefaultGridWidth = 600;
constexpr int kMinGridWidth = 100;
// Added to each column's fitted content width before it is compared with the stored width.
constexpr int kCellPadding = 8;
// Beyond this a very long name is cut rather than pushing every other column out of sight.
constexpr int kMaxContentWidth = 480;
// The count fields take three digits: an individuals movement can have more than 99 players.
constexpr int kMaxCount = 999;
// Used when neither the caller nor the settings name a library. It is matched through SameName, so
// its case does not matter.
constexpr const char *kDefaultLibName = "standard";

// A button's id is its position here, and BalanceIndex and SetBalanceIndex exchange these ids as
// balance values. The position of each text is therefore its value, with "Any" at mbAny.
const char *const kBalanceItems[] = {"Best only rounds switched", "Best available with switching",
                                     "Best no switching required", "Not balanced", "Any"};
// The combo position of each text is the winners value sent to the search.
const char *const kWinnersItems[] = {"1 or 2", "1", "2"};

// Tags start at 1 so that FillGrid can use -1 for the number column and 0 for the library column.
enum DisplayTag { tagWinners = 1, tagTables, tagRounds, tagName, tagMovement, tagReference, tagBoardSets, tagBalance };

int Clamped(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

QTableWidgetItem *Cell(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// Runs the handler through ReportErrors. When that returns false, m_busy is cleared, so a handler
// that set it and then failed does not leave Refill blocked.
template <typename Handler>
void TfrmOpenMvt::Guarded(Handler &&handler)
{
    if (!ReportErrors(this, std::forward<Handler>(handler)))
        m_busy = false;
}

// Outlives each dialog: FormShow reads its starting values from here, and OpenClick and
// PopulateGrid write the choice back.
TFinderParameters &FinderParameters()
{
    static TFinderParameters parameters;
    return parameters;
}

TfrmOpenMvt::TfrmOpenMvt(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenMvt"));
    setWindowTitle(QLatin1String(kCaption));
    // Controls and menus must exist before LoadReferences fills the reference combo and ReadTicks
    // ticks the menu items.
    BuildControls();
    BuildMenus();
    LoadReferences();
    // Set again by ShowClass and SetClass when the dialog is shown.
    cbWinners->setCurrentIndex(Clamped(FinderParameters().Winners, 0, 2));
    ReadTicks();
    // Restored after ReadTicks, so a stored placement can override the size computed there.
    RestoreDialogPlacement(*this, m_settings);
    // Starts unticked; FormShow may tick it from the settings.
    cbAllLibs->setChecked(false);
    m_libList = ListLibraries(LibraryDataFolder());
    // Signals are connected only after the starting values are set, so setting them runs no
    // search.
    ConnectEvents();
}

TfrmOpenMvt::~TfrmOpenMvt()
{
    // Errors while saving are reported without a parent, because the dialog is being destroyed.
    ReportErrors(nullptr, [this] {
        WriteTicks();
        SaveDialogPlacement(*this, m_settings);
    });
}

void TfrmOpenMvt::BuildControls()
{
    sgMovements = new QTableWidget(this);
    sgMovements->setObjectName(QStringLiteral("sgMovements"));
    sgMovements->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMovements->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMovements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMovements->setAlternatingRowColors(true);
    sgMovements->setWordWrap(false);
    sgMovements->verticalHeader()->hide();
    sgMovements->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at one text line high plus a small margin.
    sgMovements->verticalHeader()->setDefaultSectionSize(sgMovements->fontMetrics().height() + 6);
    sgMovements->horizontalHeader()->setSectionsClickable(true);
    sgMovements->horizontalHeader()->setHighlightSections(false);
    sgMovements->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *panel = new QWidget(this);
    auto *search = new QGroupBox(QStringLiteral("Choose search rules"), panel);
    search->setObjectName(QStringLiteral("GroupBox1"));
    cbAllLibs = new QCheckBox(QStringLiteral("Search all &libraries"), search);
    cbAllLibs->setObjectName(QStringLiteral("cbAllLibs"));
    // ShowClass and SelectedClass treat this group's button ids as class values.
    rgClass = RadioGroup(search, QStringLiteral("Class"), "rgClass", {"&Pairs", "&Individuals"}, m_classButtons);

    auto *select = new QGroupBox(QStringLiteral("Select (zero = all)"), search);
    select->setObjectName(QStringLiteral("gbSelect"));
    rbTables = new QRadioButton(QStringLiteral("&Tables"), select);
    rbTables->setObjectName(QStringLiteral("rbTables"));
    rbPlayers = new QRadioButton(QStringLiteral("Pair&s"), select);
    rbPlayers->setObjectName(QStringLiteral("rbPlayers"));
    // One field serves tables or players, depending on whether rbTables or rbPlayers is checked.
    nfTables = CountField(select, "nfTables", kMaxCount);
    nfRounds = CountField(select, "nfRounds", kMaxCount);
    auto *roundsLabel = new QLabel(QStringLiteral("&Rounds"), select);
    roundsLabel->setBuddy(nfRounds);
    auto *selectLayout = new QGridLayout(select);
    selectLayout->addWidget(rbTables, 0, 0);
    selectLayout->addWidget(rbPlayers, 0, 1);
    selectLayout->addWidget(nfTables, 0, 2);
    selectLayout->addWidget(roundsLabel, 1, 0, 1, 2, Qt::AlignRight);
    selectLayout->addWidget(nfRounds, 1, 2);

    cbMovementType = new QComboBox(search);
    cbMovementType->setObjectName(QStringLiteral("cbMovementType"));
    cbMovementType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMovementType->setMinimumContentsLength(24);
    cbWinners = new QComboBox(search);
    cbWinners->setObjectName(QStringLiteral("cbWinners"));
    for (const char *item : kWinnersItems)
        cbWinners->addItem(QLatin1String(item));
    cbReference = new QComboBox(search);
    cbReference->setObjectName(QStringLiteral("cbReference"));
    cbReference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReference->setMinimumContentsLength(24);
    auto *choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    choices->addRow(QStringLiteral("&Movement"), cbMovementType);
    choices->addRow(QStringLiteral("&Winners"), cbWinners);
    choices->addRow(QStringLiteral("R&eference"), cbReference);

    rgBalance = new QGroupBox(QStringLiteral("&Balance assessment"), search);
    rgBalance->setObjectName(QStringLiteral("rgBalance"));
    m_balanceButtons = new QButtonGroup(rgBalance);
    auto *balanceLayout = new QGridLayout(rgBalance);
    for (int item = 0; item < static_cast<int>(std::size(kBalanceItems)); ++item) {
        auto *button = new QRadioButton(QLatin1String(kBalanceItems[item]), rgBalance);
        m_balanceButtons->addButton(button, item);
        // Two columns keep the dialog short enough for a small screen.
        balanceLayout->addWidget(button, item / 2, item % 2);
    }
    // Starts on "Any", so balance does not filter until the user chooses.
    SetBalanceIndex(mbAny);

    gbBrdsPerSet = new QGroupBox(QStringLiteral("B&oards per set"), search);
    gbBrdsPerSet->setObjectName(QStringLiteral("gbBrdsPerSet"));
    nfBrdsPerSet = CountField(gbBrdsPerSet, "nfBrdsPerSet", kMaxCount);
    auto *brdsLayout = new QHBoxLayout(gbBrdsPerSet);
    brdsLayout->addWidget(nfBrdsPerSet);
    brdsLayout->addWidget(new QLabel(QStringLiteral("Zero = use movement default"), gbBrdsPerSet), 1);

    auto *searchLayout = new QGridLayout(search);
    searchLayout->addWidget(cbAllLibs, 0, 0, 1, 2);
    searchLayout->addWidget(rgClass, 1, 0);
    searchLayout->addWidget(select, 1, 1);
    searchLayout->addLayout(choices, 2, 0, 1, 2);
    searchLayout->addWidget(rgBalance, 3, 0, 1, 2);
    searchLayout->addWidget(gbBrdsPerSet, 4, 0, 1, 2);
    searchLayout->setRowStretch(5, 1);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(search);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(sgMovements);
    m_splitter->addWidget(panel);
    // Only the grid takes extra width when the window grows; the search panel keeps its size.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);

    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long warning is cut rather than widening the window; its tip holds it whole.
    pnlStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnAll = new QPushButton(QStringLiteral("Select &all"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAll->setAutoDefault(false);
    btnAll->hide();
    // FormShow compares this caption with kOpenCaption to tell an open finder from finders used
    // for other tasks.
    Button3 = new QPushButton(QLatin1String(kOpenCaption), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pnlStatus, 1);
    bottom->addWidget(btnAll);
    bottom->addWidget(Button3);
    bottom->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);
}

void TfrmOpenMvt::BuildMenus()
{
    auto *menuBar = new QMenuBar(this);
    layout()->setMenuBar(menuBar);

    QMenu *display = menuBar->addMenu(QStringLiteral("Display"));
    const struct {
        const char *caption;
        const char *hint;
        const char *objectName;
        const char *setting;
        // The setting is the key under which ReadTicks and WriteTicks keep each column's tick.
        // SetSelect reaches the Tables item as m_displayItems[tagTables - 1], so these rows must
        // stay in tag order.
        int tag;
    } columns[] = {
        {"Winners", "Winners", "displayWinners", "PickWin", tagWinners},
        {"Tables", "Tables", "displayTables", "PickTab", tagTables},
        {"Rounds", "Rounds", "displayRounds", "PickRound", tagRounds},
        {"Name", "Name", "displayName", "PickName", tagName},
        {"Movement", "Movement", "displayMovement", "PickMov", tagMovement},
        {"Reference", "Reference", "displayReference", "PickRef", tagReference},
        {"Board sets", "Sets", "displayBoardSets", "PickSets", tagBoardSets},
        {"Balance", "Balance", "displayBalance", "PickBal", tagBalance},
    };
    for (const auto &column : columns) {
        QAction *action = CheckableAction(display, QLatin1String(column.caption), column.objectName);
        action->setStatusTip(QLatin1String(column.hint));
        action->setToolTip(QLatin1String(column.hint));
        m_displayItems.push_back({action, column.tag, column.setting});
    }

    QMenu *sort = menuBar->addMenu(QStringLiteral("Sort order"));
    m_sortGroup = new QActionGroup(this);
    // Exclusive, so ticking one order unticks the others, and Order reads whichever one is
    // checked.
    m_sortGroup->setExclusive(true);
    sortTables = CheckableAction(sort, QStringLiteral("Tables"), "sortTables");
    sortRounds = CheckableAction(sort, QStringLiteral("Rounds"), "sortRounds");
    sortNames = CheckableAction(sort, QStringLiteral("Names"), "sortNames");
    sortReference = CheckableAction(sort, QStringLiteral("Reference"), "sortReference");
    sortMovement = CheckableAction(sort, QStringLiteral("Movement"), "sortMovement");
    for (QAction *action : {sortTables, sortRounds, sortNames, sortReference, sortMovement})
        m_sortGroup->addAction(action);

    QMenu *option = menuBar->addMenu(QStringLiteral("Option"));
    QAction *selectLibrary = option->addAction(QStringLiteral("Select library"));
    selectLibrary->setObjectName(QStringLiteral("optionSelectLibrary"));
    // Menu handlers run through Guarded, so an error is reported by ReportErrors and m_busy is
    // cleared.
    connect(selectLibrary, &QAction::triggered, this, [this] { Guarded([this] { SelectLibraryClick(); }); });
    QAction *next = option->addAction(QStringLiteral("Next library"));
    next->setObjectName(QStringLiteral("optionNextLibrary"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(next, &QAction::triggered, this, [this] { Guarded([this] { StepLibrary(1); }); });
    QAction *prior = option->addAction(QStringLiteral("Prior library"));
    prior->setObjectName(QStringLiteral("optionPriorLibrary"));
    prior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(prior, &QAction::triggered, this, [this] { Guarded([this] { StepLibrary(-1); }); });
    QMenu *remember = option->addMenu(QStringLiteral("Remember"));
    rememberSearchAll = CheckableAction(remember, QStringLiteral("Search all libraries"), "rememberSearchAll");
    rememberClass = CheckableAction(remember, QStringLiteral("Class"), "rememberClass");
    rememberSelect = CheckableAction(remember, QStringLiteral("Select"), "rememberSelect");
    rememberMovement = CheckableAction(remember, QStringLiteral("Movement"), "rememberMovement");
    rememberWinners = CheckableAction(remember, QStringLiteral("Winners"), "rememberWinners");
    rememberReference = CheckableAction(remember, QStringLiteral("Reference"), "rememberReference");
    rememberBalance = CheckableAction(remember, QStringLiteral("Balance"), "rememberBalance");
    rememberLibrary = CheckableAction(remember, QStringLiteral("Library"), "rememberLibrary");

    QAction *help = menuBar->addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpFinder"));
    connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(this, kHelpTopic); });
}

void TfrmOpenMvt::ConnectEvents()
{
    // Each of these controls reruns the search through Refill, which does nothing while m_busy is
    // set.
    const auto refill = [this] { Refill(); };
    connect(nfTables, &QSpinBox::valueChanged, this, refill);
    connect(nfRounds, &QSpinBox::valueChanged, this, refill);
    connect(cbWinners, &QComboBox::currentIndexChanged, this, refill);
    connect(cbMovementType, &QComboBox::currentIndexChanged, this, refill);
    connect(cbReference, &QComboBox::currentIndexChanged, this, refill);
    connect(m_balanceButtons, &QButtonGroup::idClicked, this, refill);
    connect(cbAllLibs, &QCheckBox::toggled, this, refill);
    connect(rbTables, &QRadioButton::clicked, this, [this] { SelectClick(); });
    connect(rbPlayers, &QRadioButton::clicked, this, [this] { SelectClick(); });
    connect(m_classButtons, &QButtonGroup::idClicked, this, [this] { ClassClick(); });
    // Boards per set only updates FinderParameters; it never filters the search.
    connect(nfBrdsPerSet, &QSpinBox::valueChanged, this, [](int value) { FinderParameters().BrdPerSet = value; });
    for (const DisplayItem &item : m_displayItems)
        connect(item.action, &QAction::triggered, this, [this] { DisplayClick(); });
    connect(m_sortGroup, &QActionGroup::triggered, this, refill);
    connect(sgMovements, &QTableWidget::cellDoubleClicked, this, [this] { OpenClick(); });
    connect(sgMovements->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClick(column); });
    connect(btnAll, &QPushButton::clicked, sgMovements, &QTableWidget::selectAll);
    connect(Button3, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOpenMvt::LoadReferences()
{
    // Position 0 is always "Any". ShowRemembered restores the reference by position, so a changed
    // list can bring back a different reference.
    cbReference->clear();
    std::vector<std::string> references;
    const std::string appPath = LibraryDataFolder();
    try {
        if (!appPath.empty())
            references = ReadReferenceList(appPath);
    } catch (const EInOutError &) {
        // Without a reference list the finder still searches; "Any" is all it offers.
    }
    cbReference->addItem(QLatin1String(kAnyReference));
    for (const std::string &reference : references)
        cbReference->addItem(FromWindows1252(reference));
    cbReference->setCurrentIndex(0);
}

void TfrmOpenMvt::ReadTicks()
{
    // With nothing stored, the columns up to Name are ticked and the later ones are not.
    for (const DisplayItem &item : m_displayItems)
        item.action->setChecked(m_settings.ReadBool(kProfileSection, item.setting, item.tag <= tagName));
    // Applied in this order to exclusive items, so with nothing stored "Movement" is the order.
    const std::pair<QAction *, const char *> sorts[] = {{sortTables, "SortTbl"},
                                                        {sortRounds, "SortRnd"},
                                                        {sortNames, "SortNme"},
                                                        {sortReference, "SortRef"},
                                                        {sortMovement, "SortMve"}};
    // Each stored-true order is checked in turn and the last one wins. For example, SortTbl and
    // SortNme true with the rest false leaves Names checked.
    for (const auto &[action, setting] : sorts) {
        if (m_settings.ReadBool(kProfileSection, setting, true))
            action->setChecked(true);
    }
    const std::pair<QAction *, const char *> remembered[] = {
        {rememberReference, "RemRef"},     {rememberBalance, "RemBal"}, {rememberLibrary, "RemLib"},
        {rememberSearchAll, "RemSearchall"}, {rememberClass, "RemClass"}, {rememberSelect, "RemSelect"},
        {rememberMovement, "RemMvt"},      {rememberWinners, "RemWinners"}};
    // Every Remember item defaults to ticked.
    for (const auto &[action, setting] : remembered)
        action->setChecked(m_settings.ReadBool(kProfileSection, setting, true));
    // Until a placement is stored, the window is as wide as the stored grid and the search rules.
    const int panelWidth = m_splitter->widget(1)->sizeHint().width();
    // The width is the stored grid width, plus the panel's preferred width, plus three left
    // margins.
    resize(GridWidth() + panelWidth + 3 * layout()->contentsMargins().left(), sizeHint().height());
    m_splitter->setSizes({GridWidth(), panelWidth});
}

int TfrmOpenMvt::GridWidth() const
{
    // The stored width, never less than kMinGridWidth; a stored 40 gives 100.
    return std::max(m_settings.ReadInteger(kProfileSection, keys::kFinderGridWidth, kDefaultGridWidth), kMinGridWidth);
}

void TfrmOpenMvt::WriteTicks()
{
    for (const DisplayItem &item : m_displayItems)
        m_settings.WriteBool(kProfileSection, item.setting, item.action->isChecked());
    const std::pair<QAction *, const char *> sorts[] = {{sortTables, "SortTbl"},
                                                        {sortRounds, "SortRnd"},
                                                        {sortNames, "SortNme"},
                                                        {sortReference, "SortRef"},
                                                        {sortMovement, "SortMve"}};
    for (const auto &[action, setting] : sorts)
        m_settings.WriteBool(kProfileSection, setting, action->isChecked());
    const std::pair<QAction *, const char *> remembered[] = {
        {rememberReference, "RemRef"},     {rememberLibrary, "RemLib"}, {rememberBalance, "RemBal"},
        {rememberSearchAll, "RemSearchall"}, {rememberClass, "RemClass"}, {rememberSelect, "RemSelect"},
        {rememberMovement, "RemMvt"},      {rememberWinners, "RemWinners"}};
    for (const auto &[action, setting] : remembered)
        m_settings.WriteBool(kProfileSection, setting, action->isChecked());
    // The library is written only when it is remembered and one is known, so an empty name never
    // replaces a stored one.
    if (rememberLibrary->isChecked() && !FinderParameters().Library.empty())
        m_settings.WriteString(kProfileSection, keys::kFinderLibrary, FinderParameters().Library);
    // Read back by GridWidth the next time a finder opens.
    m_settings.WriteInteger(kProfileSection, keys::kFinderGridWidth, sgMovements->width());
}

// Extended selection also makes FormShow show the Select all button.
void TfrmOpenMvt::SetMultiSelect(bool multiple)
{
    sgMovements->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<TChosenMovement> TfrmOpenMvt::SelectedMovements() const
{
    // Selected rows come in selection order. Sorting the row numbers returns the movements in grid
    // order.
    std::vector<int> rows;
    for (const QModelIndex &index : sgMovements->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<TChosenMovement> chosen;
    for (int row : rows) {
        // Row numbers beyond m_rows are skipped.
        if (row >= 0 && row < static_cast<int>(m_rows.size()))
            chosen.push_back({m_rows[row].library, m_rows[row].fileNo});
    }
    return chosen;
}

std::string TfrmOpenMvt::SelectedLibrary() const
{
    // Empty when no library is selected, as with an empty library list.
    if (m_libraryPosition < 0 || m_libraryPosition >= static_cast<int>(m_libList.size()))
        return {};
    return m_libList[m_libraryPosition];
}

void TfrmOpenMvt::done(int result)
{
    // Choices are remembered on accept and on reject alike, before the dialog closes.
    Guarded([this] { RememberChoices(); });
    QDialog::done(result);
}

void TfrmOpenMvt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asked for sets up the dialog; a spontaneous show from the window
    // system leaves the grid as it is.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmOpenMvt::FormShow()
{
    m_busy = true;
    // A caption the caller set before showing is kept, and PopulateGrid then leaves the title
    // alone.
    m_keepCaption = windowTitle() != QLatin1String(kCaption);
    // The splitter takes the window's width first, and its handle is not the panel's: otherwise
    // the grid gives up the difference and narrows on every use.
    layout()->activate();
    // For example, a 900-wide splitter with a 5-wide handle and a stored grid width of 600 gives
    // the panel 295, or its minimum width if that is larger.
    m_splitter->setSizes({GridWidth(), std::max(m_splitter->width() - m_splitter->handleWidth() - GridWidth(),
                                                m_splitter->widget(1)->minimumSizeHint().width())});
    // The library, counts, class and remembered choices are set while m_busy blocks Refill.
    // SetClass then loads the type list, and PopulateGrid searches once.
    ShowLibrary();
    ShowCounts();
    // A finder whose button does not carry the open caption hides the all-libraries box, and
    // SearchAll then reads false.
    if (Button3->text() != QLatin1String(kOpenCaption))
        cbAllLibs->hide();
    else if (rememberSearchAll->isChecked())
        cbAllLibs->setChecked(m_settings.ReadBool(kProfileSection, keys::kFinderAllLibraries, false));
    ShowClass();
    ShowRemembered();
    btnAll->setVisible(sgMovements->selectionMode() == QAbstractItemView::ExtendedSelection);
    SetClass();
    PopulateGrid();
    sgMovements->setFocus();
    m_busy = false;
}

void TfrmOpenMvt::ShowLibrary()
{
    const TFinderParameters &parameters = FinderParameters();
    std::string library = kDefaultLibName;
    // A library named by the caller wins and hides the Remember Library item. Otherwise the
    // remembered library is used when ticked, and "standard" when not.
    if (!parameters.Library.empty()) {
        rememberLibrary->setVisible(false);
        library = parameters.Library;
    } else if (rememberLibrary->isChecked()) {
        library = m_settings.ReadString(kProfileSection, keys::kFinderLibrary, kDefaultLibName);
    }
    SelectLibraryNamed(library);
}

void TfrmOpenMvt::ShowCounts()
{
    TFinderParameters &parameters = FinderParameters();
    // The tables field starts from the players parameter; which meaning it has depends on the
    // radio button set later.
    nfTables->setValue(parameters.Players);
    nfRounds->setValue(parameters.Rounds);
    // The boards-per-set box appears only when a nonzero count was asked for.
    gbBrdsPerSet->setVisible(parameters.BrdPerSet != 0);
    if (parameters.BrdPerSet != 0) {
        nfBrdsPerSet->setValue(parameters.BrdPerSet);
        // Read back because the spin box clamps to its range, so a count above kMaxCount is stored
        // as 999.
        parameters.BrdPerSet = nfBrdsPerSet->value();
    }
}

void TfrmOpenMvt::ShowClass()
{
    TFinderParameters &parameters = FinderParameters();
    int movementClass = mcPairs;
    // A class fixed by the caller (pairs or individuals) disables the class buttons. Any other
    // value lets the user choose: the remembered class when ticked, otherwise individuals for 4
    // and pairs for anything else.
    if (parameters.Class == mcPairs || parameters.Class == mcIndividuals) {
        movementClass = parameters.Class;
        rgClass->setEnabled(false);
    } else {
        if (rememberClass->isChecked())
            movementClass = Clamped(m_settings.ReadInteger(kProfileSection, keys::kFinderClass, mcPairs), mcPairs, mcIndividuals);
        else
            movementClass = parameters.Class == 4 ? mcIndividuals : mcPairs;
        rgClass->setEnabled(true);
        // Written back so later reads of the parameter see pairs or individuals only.
        parameters.Class = movementClass;
    }
    m_classButtons->button(movementClass)->setChecked(true);
    (movementClass == mcIndividuals ? rbPlayers : rbTables)->setChecked(true);
    cbWinners->setCurrentIndex(Clamped(parameters.Winners, 0, 2));
}

void TfrmOpenMvt::ShowRemembered()
{
    if (rememberReference->isChecked()) {
        // A remembered position beyond the current list is ignored.
        const int reference = m_settings.ReadInteger(kProfileSection, keys::kFinderReference, 0);
        if (reference >= 0 && reference < cbReference->count())
            cbReference->setCurrentIndex(reference);
    }
    if (rememberBalance->isChecked())
        SetBalanceIndex(Clamped(m_settings.ReadInteger(kProfileSection, keys::kFinderBalance, mbAny), 0, mbAny));
    // Selection and counts are restored only when a selection was stored at all. The counts use
    // the literal keys that RememberChoices writes.
    if (rememberSelect->isChecked() && m_settings.ValueExists(kProfileSection, keys::kFinderSelection)) {
        (m_settings.ReadInteger(kProfileSection, keys::kFinderSelection, 0) == 1 ? rbPlayers : rbTables)->setChecked(true);
        nfTables->setValue(m_settings.ReadInteger(kProfileSection, "nfTables", 0));
        nfRounds->setValue(m_settings.ReadInteger(kProfileSection, "nfRounds", 0));
    }
}

void TfrmOpenMvt::SetClass()
{
    const bool individuals = SelectedClass() == mcIndividuals;
    // LoadMovements blocks the type combo's signals while refilling it, so clearing the box
    // triggers no search.
    LoadMovements();
    rbPlayers->setText(individuals ? QStringLiteral("Player&s") : QStringLiteral("Pair&s"));
    // The last display item is Balance. It is hidden for individuals, and FillGrid skips hidden
    // items.
    m_displayItems.back().action->setVisible(!individuals);
    rgBalance->setEnabled(!individuals);
    // Individuals are fixed to winners position 1, with the box disabled.
    cbWinners->setCurrentIndex(individuals ? 1 : Clamped(FinderParameters().Winners, 0, 2));
    cbWinners->setEnabled(!individuals);
    SetSelect();

    const int wanted = FinderParameters().MovementType;
    // The wanted type is found by its number in the item data. A number not offered gives -1 and
    // falls back to "Any".
    const int position = wanted > 0 ? cbMovementType->findData(wanted) : 0;
    cbMovementType->setCurrentIndex(std::max(position, 0));
}

void TfrmOpenMvt::SetSelect()
{
    QString caption = QStringLiteral("Tables");
    if (!rbTables->isChecked())
        caption = SelectedClass() == mcIndividuals ? QStringLiteral("Players") : QStringLiteral("Pairs");
    // tagTables - 1 is the Tables item's index in m_displayItems, because BuildMenus adds the
    // items in tag order.
    QAction *tablesItem = m_displayItems[tagTables - 1].action;
    tablesItem->setText(caption);
    tablesItem->setStatusTip(caption);
    tablesItem->setToolTip(caption);
    sortTables->setText(caption);
}

void TfrmOpenMvt::LoadMovements()
{
    const auto movementClass = static_cast<std::uint8_t>(SelectedClass());
    // Without a type list every type is shown as "Any".
    m_types = TLibraryQuery(LibraryDataFolder()).TypeList(movementClass);
    const QSignalBlocker blocker(cbMovementType);
    cbMovementType->clear();
    // Item data 0 marks "Any"; every other item carries its type number.
    cbMovementType->addItem(QStringLiteral("Any"), 0);
    for (const TMovementTypeList::Entry &entry : m_types->Entries()) {
        // The list can hold entries of both classes, and only the selected class's entries are
        // offered.
        if (entry.MovementClass == movementClass)
            cbMovementType->addItem(FromWindows1252(entry.Name), entry.Number);
    }
}

std::string TfrmOpenMvt::TypeName(int number) const
{
    // Type numbers run from 1 to Count(). Anything else, or no list, has no name.
    if (!m_types || number < 1 || number > m_types->Count())
        return {};
    return m_types->Name(number);
}

TFinderCriteria TfrmOpenMvt::Criteria() const
{
    TFinderCriteria criteria;
    criteria.movementClass = static_cast<std::uint8_t>(SelectedClass());
    criteria.movementType = static_cast<std::uint8_t>(SelectedType());
    // The reference goes to the search in Windows-1252, the encoding the reference list is read
    // in.
    criteria.reference = ToWindows1252(cbReference->currentText());
    // The one count field means tables or players, never both; the other stays 0, which means any.
    if (rbTables->isChecked())
        criteria.tables = static_cast<std::int16_t>(nfTables->value());
    else
        criteria.players = static_cast<std::int16_t>(nfTables->value());
    criteria.rounds = static_cast<std::int16_t>(nfRounds->value());
    // The winners combo position is the winners value. No selection (-1) becomes 0.
    criteria.winners = static_cast<std::int16_t>(std::max(cbWinners->currentIndex(), 0));
    // Individuals are not assessed for balance; their box is disabled and must not filter.
    criteria.balance = static_cast<std::uint8_t>(criteria.movementClass == mcIndividuals ? mbAny : BalanceIndex());
    return criteria;
}

// Falls through to Movement when no sort item is checked.
TFinderOrder TfrmOpenMvt::Order() const
{
    if (sortTables->isChecked())
        return TFinderOrder::Tables;
    if (sortRounds->isChecked())
        return TFinderOrder::Rounds;
    if (sortNames->isChecked())
        return TFinderOrder::Names;
    if (sortReference->isChecked())
        return TFinderOrder::Reference;
    return TFinderOrder::Movement;
}

int TfrmOpenMvt::SelectedClass() const
{
    // Any id other than individuals, including -1 for nothing checked, reads as pairs.
    return m_classButtons->checkedId() == mcIndividuals ? mcIndividuals : mcPairs;
}

int TfrmOpenMvt::SelectedType() const
{
    const int position = cbMovementType->currentIndex();
    if (position <= 0)
        return mtAny;
    // Clamped to a byte, because the criteria keep the type in a uint8_t.
    return Clamped(cbMovementType->itemData(position).toInt(), 0, 255);
}

int TfrmOpenMvt::BalanceIndex() const
{
    const int checked = m_balanceButtons->checkedId();
    // Nothing checked reads as mbAny.
    return checked < 0 ? mbAny : checked;
}

void TfrmOpenMvt::SetBalanceIndex(int index)
{
    // An index with no button leaves the current choice unchanged.
    if (QAbstractButton *button = m_balanceButtons->button(index))
        button->setChecked(true);
}

bool TfrmOpenMvt::SearchAll() const
{
    // A hidden box never searches all libraries, whatever its tick.
    return cbAllLibs->isChecked() && !cbAllLibs->isHidden();
}

void TfrmOpenMvt::SelectLibraryNamed(const std::string &name)
{
    const auto found = std::find_if(m_libList.begin(), m_libList.end(),
                                    [&](const std::string &library) { return SameName(library, name); });
    // A name not in the list falls back to the first library, or -1 when there are none. For
    // example, list {a, b} with name "c" gives position 0.
    if (found != m_libList.end())
        m_libraryPosition = static_cast<int>(found - m_libList.begin());
    else
        m_libraryPosition = m_libList.empty() ? -1 : 0;
}

void TfrmOpenMvt::PopulateGrid()
{
    const TWaitCursor wait;
    const TFinderCriteria criteria = Criteria();
    const TLibraryQuery query(LibraryDataFolder());
    m_rows.clear();
    std::vector<std::string> leftOut;
    if (!SearchAll()) {
        if (!m_keepCaption)
            setWindowTitle(QStringLiteral("Select movement from library: ") + QString::fromStdString(SelectedLibrary()));
        // With no library (position -1) the grid stays empty.
        if (m_libraryPosition >= 0)
            m_rows = FindInLibrary(query, SelectedLibrary(), m_libraryPosition, criteria, &leftOut);
        // Only a single-library search records its library in FinderParameters; searching all
        // libraries leaves it as it was.
        FinderParameters().Library = SelectedLibrary();
    } else {
        if (!m_keepCaption)
            setWindowTitle(QStringLiteral("Select movement from all libraries"));
        // Every library is searched in list order, and each row keeps its list position.
        for (std::size_t position = 0; position < m_libList.size(); ++position) {
            std::vector<TFinderRow> found =
                FindInLibrary(query, m_libList[position], static_cast<int>(position), criteria, &leftOut);
            std::move(found.begin(), found.end(), std::back_inserter(m_rows));
        }
    }
    // Rows from all libraries are sorted together, so under every order they mix across libraries.
    SortFinderRows(m_rows, Order(), criteria.movementClass, [this](int number) { return TypeName(number); });
    FillGrid();
    // Open is disabled when the search found nothing.
    Button3->setEnabled(!m_rows.empty());
    QString status = m_rows.empty() ? QStringLiteral("No movement found in search")
                                    : QStringLiteral("Double-Click your choice");
    if (!leftOut.empty()) {
        // Entries the library functions cannot number would vanish unseen; say so instead.
        status += QStringLiteral(" (") + FromWindows1252(leftOut.front());
        // For example, three left-out entries give "No movement found in search (first, and 2
        // more)", and the tip lists all three.
        if (leftOut.size() > 1)
            status += QStringLiteral(", and %1 more").arg(leftOut.size() - 1);
        status += QLatin1Char(')');
    }
    QStringList all;
    for (const std::string &warning : leftOut)
        all << FromWindows1252(warning);
    pnlStatus->setText(status);
    pnlStatus->setToolTip(all.join(QLatin1Char('\n')));
}

void TfrmOpenMvt::FillGrid()
{
    // Tag -1 is the row number and 0 the library; other tags are display items. SetColWidths,
    // SaveColWidths, ShowSortArrow and HeaderClick read each column's meaning from m_columnTags.
    m_columnTags = {-1};
    QStringList headings{QStringLiteral("Number")};
    if (SearchAll()) {
        m_columnTags.push_back(0);
        headings << QStringLiteral("Library");
    }
    // A column needs its item both ticked and visible, so Balance drops out for individuals even
    // when ticked.
    for (const DisplayItem &item : m_displayItems) {
        if (!item.action->isChecked() || !item.action->isVisible())
            continue;
        m_columnTags.push_back(item.tag);
        // Headings use the status tip, which SetSelect renames to Tables, Pairs or Players.
        headings << item.action->statusTip();
    }

    sgMovements->clear();
    sgMovements->setColumnCount(static_cast<int>(m_columnTags.size()));
    sgMovements->setHorizontalHeaderLabels(headings);
    sgMovements->setRowCount(static_cast<int>(m_rows.size()));
    const bool byTables = rbTables->isChecked();
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const TFinderRow &row = m_rows[r];
        for (int c = 0; c < static_cast<int>(m_columnTags.size()); ++c) {
            QTableWidgetItem *item = nullptr;
            switch (m_columnTags[c]) {
            // The number is the row's position in the sorted grid, not its file number.
            case -1: item = Cell(QString::number(r + 1), true); break;
            case 0: item = Cell(QString::fromStdString(row.library), false); break;
            case tagWinners: item = Cell(QString::number(row.winners), true); break;
            // Shows tables or players to match the meaning of the count field.
            case tagTables: item = Cell(QString::number(byTables ? row.tables : row.players), true); break;
            case tagRounds: item = Cell(QString::number(row.rounds), true); break;
            case tagName: item = Cell(FromWindows1252(FinderNameText(row)), false); break;
            case tagMovement: item = Cell(FromWindows1252(TypeName(row.movementType)), false); break;
            case tagReference: item = Cell(FromWindows1252(FinderReferenceText(row)), false); break;
            case tagBoardSets: item = Cell(QString::number(row.brdSets), true); break;
            // The default branch covers tagBalance.
            default: item = Cell(QLatin1String(FinderBalanceText(row.balance)), false); break;
            }
            sgMovements->setItem(r, c, item);
        }
    }
    SetColWidths();
    // Makes the first row current, so each new result starts at its top.
    if (!m_rows.empty())
        sgMovements->setCurrentCell(0, 0);
}

void TfrmOpenMvt::SetColWidths()
{
    QHeaderView *header = sgMovements->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < static_cast<int>(m_columnTags.size()); ++c) {
        const int tag = m_columnTags[c];
        // Tag -1 becomes 0 through max, but the number column never reads a stored width; only the
        // library column uses key 0.
        const std::string setting = keys::FinderColumnWidthKey(std::max(tag, 0));
        sgMovements->resizeColumnToContents(c);
        // For example, content of 500 plus 8 is capped at 480. A stored 200 then gives 480, and a
        // stored 600 gives 600.
        const int content = std::min(sgMovements->columnWidth(c) + kCellPadding, kMaxContentWidth);
        // A stored width may widen a column but never clip what it shows now.
        if (tag < 0)
            sgMovements->setColumnWidth(c, std::max(kNumberColumnWidth, content));
        else
            sgMovements->setColumnWidth(c, std::max(m_settings.ReadInteger(kProfileSection, setting, kDefaultColumnWidth), content));
    }
    ShowSortArrow();
}

// The arrow stands over the column the rows are sorted by, or nowhere; a click on a heading must
// not leave it claiming an order the rows do not have.
void TfrmOpenMvt::ShowSortArrow()
{
    QHeaderView *header = sgMovements->horizontalHeader();
    const int sorted = [&] {
        // Maps the current order to its column tag. Names order with the Name column hidden gives
        // -1, so no arrow is shown.
        const int wanted = Order() == TFinderOrder::Tables      ? tagTables
                           : Order() == TFinderOrder::Rounds    ? tagRounds
                           : Order() == TFinderOrder::Names     ? tagName
                           : Order() == TFinderOrder::Reference ? tagReference
                                                                : tagMovement;
        const auto found = std::find(m_columnTags.begin(), m_columnTags.end(), wanted);
        return found == m_columnTags.end() ? -1 : static_cast<int>(found - m_columnTags.begin());
    }();
    header->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        header->setSortIndicator(sorted, Qt::AscendingOrder);
}

void TfrmOpenMvt::SaveColWidths()
{
    // With no rows nothing is saved, so widths fitted only to headings do not replace the stored
    // ones.
    if (sgMovements->rowCount() == 0)
        return;
    for (int c = 0; c < static_cast<int>(m_columnTags.size()) && c < sgMovements->columnCount(); ++c) {
        const int tag = m_columnTags[c];
        // The number column is not stored; the library column saves under key 0.
        if (tag >= 0)
            m_settings.WriteInteger(kProfileSection, keys::FinderColumnWidthKey(tag), sgMovements->columnWidth(c));
    }
}

void TfrmOpenMvt::RememberChoices()
{
    if (rememberReference->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderReference, cbReference->currentIndex());
    if (rememberBalance->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderBalance, BalanceIndex());
    // A finder whose box is hidden (copying, deleting) leaves the open finder's choice alone.
    if (rememberSearchAll->isChecked() && !cbAllLibs->isHidden())
        m_settings.WriteBool(kProfileSection, keys::kFinderAllLibraries, cbAllLibs->isChecked());
    // A class the caller fixed was not the user's choice.
    if (rememberClass->isChecked() && rgClass->isEnabled())
        m_settings.WriteInteger(kProfileSection, keys::kFinderClass, SelectedClass());
    // Players is stored as 1 and tables as 0, and ShowRemembered reads them back that way.
    if (rememberSelect->isChecked()) {
        m_settings.WriteInteger(kProfileSection, keys::kFinderSelection, rbPlayers->isChecked() ? 1 : 0);
        m_settings.WriteInteger(kProfileSection, "nfTables", nfTables->value());
        m_settings.WriteInteger(kProfileSection, "nfRounds", nfRounds->value());
    }
    // Movement type and winners are stored as combo positions.
    if (rememberMovement->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderMovementType, cbMovementType->currentIndex());
    if (rememberWinners->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderWinners, cbWinners->currentIndex());
    // Column widths are saved on every close, as well as before class and display changes.
    SaveColWidths();
}

void TfrmOpenMvt::Refill()
{
    // While busy the change is ignored; whatever set m_busy fills the grid itself afterwards.
    if (!m_busy)
        Guarded([this] { PopulateGrid(); });
}

void TfrmOpenMvt::ClassClick()
{
    if (m_busy)
        return;
    Guarded([this] {
        // Widths are saved before the columns change, because the Balance column comes and goes
        // with the class.
        SaveColWidths();
        FinderParameters().Class = SelectedClass();
        // The type filter is reset, because type numbers belong to one class.
        FinderParameters().MovementType = 0;
        // m_busy holds back the Refill calls that the radio and combo changes below would trigger,
        // so PopulateGrid runs only once.
        m_busy = true;
        (SelectedClass() == mcIndividuals ? rbPlayers : rbTables)->setChecked(true);
        SetClass();
        m_busy = false;
        PopulateGrid();
    });
}

void TfrmOpenMvt::SelectClick()
{
    // The caption changes before the search, so the new headings use it.
    SetSelect();
    Refill();
}

void TfrmOpenMvt::DisplayClick()
{
    Guarded([this] {
        SaveColWidths();
        PopulateGrid();
    });
}

void TfrmOpenMvt::SelectLibraryClick()
{
    TfrmPickLib picker(this);
    picker.setWindowTitle(QStringLiteral("Open library"));
    picker.SetButtonCaption(QStringLiteral("Open"));
    if (picker.exec() != QDialog::Accepted)
        return;
    const std::string chosen = picker.SelectedLibrary();
    // A chosen name missing from the list rereads the folder's libraries before it is looked up.
    // The check compares exact bytes, while SelectLibraryNamed ignores case.
    if (std::find(m_libList.begin(), m_libList.end(), chosen) == m_libList.end())
        m_libList = ListLibraries(LibraryDataFolder());
    SelectLibraryNamed(chosen);
    PopulateGrid();
}

void TfrmOpenMvt::StepLibrary(int step)
{
    const int count = static_cast<int>(m_libList.size());
    if (count == 0)
        return;
    // Steps wrap around. With 3 libraries, position 2 plus 1 gives 0, and position 0 minus 1 gives
    // (0 - 1 + 3) % 3 = 2. No selection starts at 0.
    m_libraryPosition = m_libraryPosition < 0 ? 0 : (m_libraryPosition + step + count) % count;
    PopulateGrid();
}

void TfrmOpenMvt::OpenClick()
{
    const int row = sgMovements->currentRow();
    // The current row must also be selected; a current row left unselected in multiple selection
    // asks for a choice.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !sgMovements->selectionModel()->isRowSelected(row)) {
        Prompt().ShowMessage(this, QStringLiteral("Please select movement file"));
        return;
    }
    // The row's own library is returned, which can differ from the selected library after a search
    // of all libraries.
    FinderParameters().FileNo = m_rows[row].fileNo;
    FinderParameters().Library = m_rows[row].library;
    accept();
}

void TfrmOpenMvt::HeaderClick(int column)
{
    if (column < 0 || column >= static_cast<int>(m_columnTags.size()))
        return;
    QAction *order = nullptr;
    // Only the columns that have a sort order change it; number, library, winners, sets and
    // balance only redraw the arrow.
    switch (m_columnTags[column]) {
    case tagTables: order = sortTables; break;
    case tagRounds: order = sortRounds; break;
    case tagName: order = sortNames; break;
    case tagReference: order = sortReference; break;
    case tagMovement: order = sortMovement; break;
    default: break;
    }
    if (!order) {
        // Puts the arrow back on the current order's column after the click.
        ShowSortArrow();
        return;
    }
    order->setChecked(true);
    // Checking an action in code does not emit the group's triggered signal, so the search is run
    // here.
    Refill();
    ShowSortArrow();
}

} // namespace tavrin
