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

constexpr int kHelpTopic = 1090;
constexpr int kNumberColumnWidth = 50;
constexpr int kDefaultColumnWidth = 64;
constexpr int kDefaultGridWidth = 600;
constexpr int kMinGridWidth = 100;
constexpr int kCellPadding = 8;
// Beyond this a very long name is cut rather than pushing every other column out of sight.
constexpr int kMaxContentWidth = 480;
// The count fields take three digits: an individuals movement can have more than 99 players.
constexpr int kMaxCount = 999;
constexpr const char *kDefaultLibName = "standard";

const char *const kBalanceItems[] = {"Best only rounds switched", "Best available with switching",
                                     "Best no switching required", "Not balanced", "Any"};
const char *const kWinnersItems[] = {"1 or 2", "1", "2"};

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

template <typename Handler>
void TfrmOpenMvt::Guarded(Handler &&handler)
{
    if (!ReportErrors(this, std::forward<Handler>(handler)))
        m_busy = false;
}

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
    BuildControls();
    BuildMenus();
    LoadReferences();
    m_winners->setCurrentIndex(Clamped(FinderParameters().Winners, 0, 2));
    ReadTicks();
    RestoreDialogPlacement(*this, m_settings);
    m_allLibs->setChecked(false);
    m_libList = ListLibraries(LibraryDataFolder());
    ConnectEvents();
}

TfrmOpenMvt::~TfrmOpenMvt()
{
    ReportErrors(nullptr, [this] {
        WriteTicks();
        SaveDialogPlacement(*this, m_settings);
    });
}

void TfrmOpenMvt::BuildControls()
{
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sgMovements"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *panel = new QWidget(this);
    auto *search = new QGroupBox(QStringLiteral("Choose search rules"), panel);
    search->setObjectName(QStringLiteral("GroupBox1"));
    m_allLibs = new QCheckBox(QStringLiteral("Search all libraries"), search);
    m_allLibs->setObjectName(QStringLiteral("cbAllLibs"));
    m_classGroup = RadioGroup(search, QStringLiteral("Class"), "rgClass", {"Pairs", "Individuals"}, m_classButtons);

    auto *select = new QGroupBox(QStringLiteral("Select (zero = all)"), search);
    select->setObjectName(QStringLiteral("gbSelect"));
    m_rbTables = new QRadioButton(QStringLiteral("Tables"), select);
    m_rbTables->setObjectName(QStringLiteral("rbTables"));
    m_rbPlayers = new QRadioButton(QStringLiteral("Pairs"), select);
    m_rbPlayers->setObjectName(QStringLiteral("rbPlayers"));
    m_tables = CountField(select, "nfTables", kMaxCount);
    m_rounds = CountField(select, "nfRounds", kMaxCount);
    auto *roundsLabel = new QLabel(QStringLiteral("Rounds"), select);
    roundsLabel->setBuddy(m_rounds);
    auto *selectLayout = new QGridLayout(select);
    selectLayout->addWidget(m_rbTables, 0, 0);
    selectLayout->addWidget(m_rbPlayers, 0, 1);
    selectLayout->addWidget(m_tables, 0, 2);
    selectLayout->addWidget(roundsLabel, 1, 0, 1, 2, Qt::AlignRight);
    selectLayout->addWidget(m_rounds, 1, 2);

    m_movementType = new QComboBox(search);
    m_movementType->setObjectName(QStringLiteral("cbMovementType"));
    m_movementType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_movementType->setMinimumContentsLength(24);
    m_winners = new QComboBox(search);
    m_winners->setObjectName(QStringLiteral("cbWinners"));
    for (const char *item : kWinnersItems)
        m_winners->addItem(QLatin1String(item));
    m_reference = new QComboBox(search);
    m_reference->setObjectName(QStringLiteral("cbReference"));
    m_reference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_reference->setMinimumContentsLength(24);
    auto *choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    choices->addRow(QStringLiteral("Movement"), m_movementType);
    choices->addRow(QStringLiteral("Winners"), m_winners);
    choices->addRow(QStringLiteral("Reference"), m_reference);

    m_balanceGroup = new QGroupBox(QStringLiteral("Balance assessment"), search);
    m_balanceGroup->setObjectName(QStringLiteral("rgBalance"));
    m_balanceButtons = new QButtonGroup(m_balanceGroup);
    auto *balanceLayout = new QGridLayout(m_balanceGroup);
    for (int item = 0; item < static_cast<int>(std::size(kBalanceItems)); ++item) {
        auto *button = new QRadioButton(QLatin1String(kBalanceItems[item]), m_balanceGroup);
        m_balanceButtons->addButton(button, item);
        // Two columns keep the dialog short enough for a small screen.
        balanceLayout->addWidget(button, item / 2, item % 2);
    }
    SetBalanceIndex(mbAny);

    m_brdsPerSetGroup = new QGroupBox(QStringLiteral("Boards per set"), search);
    m_brdsPerSetGroup->setObjectName(QStringLiteral("gbBrdsPerSet"));
    m_brdsPerSet = CountField(m_brdsPerSetGroup, "nfBrdsPerSet", kMaxCount);
    auto *brdsLayout = new QHBoxLayout(m_brdsPerSetGroup);
    brdsLayout->addWidget(m_brdsPerSet);
    brdsLayout->addWidget(new QLabel(QStringLiteral("Zero = use movement default"), m_brdsPerSetGroup), 1);

    auto *searchLayout = new QGridLayout(search);
    searchLayout->addWidget(m_allLibs, 0, 0, 1, 2);
    searchLayout->addWidget(m_classGroup, 1, 0);
    searchLayout->addWidget(select, 1, 1);
    searchLayout->addLayout(choices, 2, 0, 1, 2);
    searchLayout->addWidget(m_balanceGroup, 3, 0, 1, 2);
    searchLayout->addWidget(m_brdsPerSetGroup, 4, 0, 1, 2);
    searchLayout->setRowStretch(5, 1);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(search);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(panel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pnlStatus"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_selectAll = new QPushButton(QStringLiteral("Select all"), this);
    m_selectAll->setObjectName(QStringLiteral("btnAll"));
    m_selectAll->setAutoDefault(false);
    m_selectAll->hide();
    m_open = new QPushButton(QLatin1String(kOpenCaption), this);
    m_open->setObjectName(QStringLiteral("Button3"));
    m_open->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));
    m_cancel->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_selectAll);
    bottom->addWidget(m_open);
    bottom->addWidget(m_cancel);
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
    m_sortGroup->setExclusive(true);
    m_sortTables = CheckableAction(sort, QStringLiteral("Tables"), "sortTables");
    m_sortRounds = CheckableAction(sort, QStringLiteral("Rounds"), "sortRounds");
    m_sortNames = CheckableAction(sort, QStringLiteral("Names"), "sortNames");
    m_sortReference = CheckableAction(sort, QStringLiteral("Reference"), "sortReference");
    m_sortMovement = CheckableAction(sort, QStringLiteral("Movement"), "sortMovement");
    for (QAction *action : {m_sortTables, m_sortRounds, m_sortNames, m_sortReference, m_sortMovement})
        m_sortGroup->addAction(action);

    QMenu *option = menuBar->addMenu(QStringLiteral("Option"));
    QAction *selectLibrary = option->addAction(QStringLiteral("Select library"));
    selectLibrary->setObjectName(QStringLiteral("optionSelectLibrary"));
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
    m_remSearchAll = CheckableAction(remember, QStringLiteral("Search all libraries"), "rememberSearchAll");
    m_remClass = CheckableAction(remember, QStringLiteral("Class"), "rememberClass");
    m_remSelect = CheckableAction(remember, QStringLiteral("Select"), "rememberSelect");
    m_remMovement = CheckableAction(remember, QStringLiteral("Movement"), "rememberMovement");
    m_remWinners = CheckableAction(remember, QStringLiteral("Winners"), "rememberWinners");
    m_remReference = CheckableAction(remember, QStringLiteral("Reference"), "rememberReference");
    m_remBalance = CheckableAction(remember, QStringLiteral("Balance"), "rememberBalance");
    m_remLibrary = CheckableAction(remember, QStringLiteral("Library"), "rememberLibrary");

    QAction *help = menuBar->addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("helpFinder"));
    connect(help, &QAction::triggered, this, [this] { ShowHelpTopic(this, kHelpTopic); });
}

void TfrmOpenMvt::ConnectEvents()
{
    const auto refill = [this] { Refill(); };
    connect(m_tables, &QSpinBox::valueChanged, this, refill);
    connect(m_rounds, &QSpinBox::valueChanged, this, refill);
    connect(m_winners, &QComboBox::currentIndexChanged, this, refill);
    connect(m_movementType, &QComboBox::currentIndexChanged, this, refill);
    connect(m_reference, &QComboBox::currentIndexChanged, this, refill);
    connect(m_balanceButtons, &QButtonGroup::idClicked, this, refill);
    connect(m_allLibs, &QCheckBox::toggled, this, refill);
    connect(m_rbTables, &QRadioButton::clicked, this, [this] { SelectClick(); });
    connect(m_rbPlayers, &QRadioButton::clicked, this, [this] { SelectClick(); });
    connect(m_classButtons, &QButtonGroup::idClicked, this, [this] { ClassClick(); });
    connect(m_brdsPerSet, &QSpinBox::valueChanged, this, [](int value) { FinderParameters().BrdPerSet = value; });
    for (const DisplayItem &item : m_displayItems)
        connect(item.action, &QAction::triggered, this, [this] { DisplayClick(); });
    connect(m_sortGroup, &QActionGroup::triggered, this, refill);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OpenClick(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClick(column); });
    connect(m_selectAll, &QPushButton::clicked, m_grid, &QTableWidget::selectAll);
    connect(m_open, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOpenMvt::LoadReferences()
{
    m_reference->clear();
    std::vector<std::string> references;
    const std::string appPath = LibraryDataFolder();
    try {
        if (!appPath.empty())
            references = ReadReferenceList(appPath);
    } catch (const EInOutError &) {
        // Without a reference list the finder still searches; "Any" is all it offers.
    }
    m_reference->addItem(QLatin1String(kAnyReference));
    for (const std::string &reference : references)
        m_reference->addItem(FromWindows1252(reference));
    m_reference->setCurrentIndex(0);
}

void TfrmOpenMvt::ReadTicks()
{
    for (const DisplayItem &item : m_displayItems)
        item.action->setChecked(m_settings.ReadBool(kProfileSection, item.setting, item.tag <= tagName));
    // Applied in this order to exclusive items, so with nothing stored "Movement" is the order.
    const std::pair<QAction *, const char *> sorts[] = {{m_sortTables, "SortTbl"},
                                                        {m_sortRounds, "SortRnd"},
                                                        {m_sortNames, "SortNme"},
                                                        {m_sortReference, "SortRef"},
                                                        {m_sortMovement, "SortMve"}};
    for (const auto &[action, setting] : sorts) {
        if (m_settings.ReadBool(kProfileSection, setting, true))
            action->setChecked(true);
    }
    const std::pair<QAction *, const char *> remembered[] = {
        {m_remReference, "RemRef"},     {m_remBalance, "RemBal"}, {m_remLibrary, "RemLib"},
        {m_remSearchAll, "RemSearchall"}, {m_remClass, "RemClass"}, {m_remSelect, "RemSelect"},
        {m_remMovement, "RemMvt"},      {m_remWinners, "RemWinners"}};
    for (const auto &[action, setting] : remembered)
        action->setChecked(m_settings.ReadBool(kProfileSection, setting, true));
    // Until a placement is stored, the window is as wide as the stored grid and the search rules.
    const int panelWidth = m_splitter->widget(1)->sizeHint().width();
    resize(GridWidth() + panelWidth + 3 * layout()->contentsMargins().left(), sizeHint().height());
    m_splitter->setSizes({GridWidth(), panelWidth});
}

int TfrmOpenMvt::GridWidth() const
{
    return std::max(m_settings.ReadInteger(kProfileSection, keys::kFinderGridWidth, kDefaultGridWidth), kMinGridWidth);
}

void TfrmOpenMvt::WriteTicks()
{
    for (const DisplayItem &item : m_displayItems)
        m_settings.WriteBool(kProfileSection, item.setting, item.action->isChecked());
    const std::pair<QAction *, const char *> sorts[] = {{m_sortTables, "SortTbl"},
                                                        {m_sortRounds, "SortRnd"},
                                                        {m_sortNames, "SortNme"},
                                                        {m_sortReference, "SortRef"},
                                                        {m_sortMovement, "SortMve"}};
    for (const auto &[action, setting] : sorts)
        m_settings.WriteBool(kProfileSection, setting, action->isChecked());
    const std::pair<QAction *, const char *> remembered[] = {
        {m_remReference, "RemRef"},     {m_remLibrary, "RemLib"}, {m_remBalance, "RemBal"},
        {m_remSearchAll, "RemSearchall"}, {m_remClass, "RemClass"}, {m_remSelect, "RemSelect"},
        {m_remMovement, "RemMvt"},      {m_remWinners, "RemWinners"}};
    for (const auto &[action, setting] : remembered)
        m_settings.WriteBool(kProfileSection, setting, action->isChecked());
    if (m_remLibrary->isChecked() && !FinderParameters().Library.empty())
        m_settings.WriteString(kProfileSection, keys::kFinderLibrary, FinderParameters().Library);
    m_settings.WriteInteger(kProfileSection, keys::kFinderGridWidth, m_grid->width());
}

void TfrmOpenMvt::SetMultiSelect(bool multiple)
{
    m_grid->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<TChosenMovement> TfrmOpenMvt::SelectedMovements() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<TChosenMovement> chosen;
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(m_rows.size()))
            chosen.push_back({m_rows[row].library, m_rows[row].fileNo});
    }
    return chosen;
}

std::string TfrmOpenMvt::SelectedLibrary() const
{
    if (m_libraryPosition < 0 || m_libraryPosition >= static_cast<int>(m_libList.size()))
        return {};
    return m_libList[m_libraryPosition];
}

void TfrmOpenMvt::done(int result)
{
    Guarded([this] { RememberChoices(); });
    QDialog::done(result);
}

void TfrmOpenMvt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmOpenMvt::FormShow()
{
    m_busy = true;
    m_keepCaption = windowTitle() != QLatin1String(kCaption);
    m_splitter->setSizes({GridWidth(), std::max(m_splitter->width() - GridWidth(),
                                                m_splitter->widget(1)->minimumSizeHint().width())});
    ShowLibrary();
    ShowCounts();
    if (m_open->text() != QLatin1String(kOpenCaption))
        m_allLibs->hide();
    else if (m_remSearchAll->isChecked())
        m_allLibs->setChecked(m_settings.ReadBool(kProfileSection, keys::kFinderAllLibraries, false));
    ShowClass();
    ShowRemembered();
    m_selectAll->setVisible(m_grid->selectionMode() == QAbstractItemView::ExtendedSelection);
    SetClass();
    PopulateGrid();
    m_grid->setFocus();
    m_busy = false;
}

void TfrmOpenMvt::ShowLibrary()
{
    const TFinderParameters &parameters = FinderParameters();
    std::string library = kDefaultLibName;
    if (!parameters.Library.empty()) {
        m_remLibrary->setVisible(false);
        library = parameters.Library;
    } else if (m_remLibrary->isChecked()) {
        library = m_settings.ReadString(kProfileSection, keys::kFinderLibrary, kDefaultLibName);
    }
    SelectLibraryNamed(library);
}

void TfrmOpenMvt::ShowCounts()
{
    TFinderParameters &parameters = FinderParameters();
    m_tables->setValue(parameters.Players);
    m_rounds->setValue(parameters.Rounds);
    m_brdsPerSetGroup->setVisible(parameters.BrdPerSet != 0);
    if (parameters.BrdPerSet != 0) {
        m_brdsPerSet->setValue(parameters.BrdPerSet);
        parameters.BrdPerSet = m_brdsPerSet->value();
    }
}

void TfrmOpenMvt::ShowClass()
{
    TFinderParameters &parameters = FinderParameters();
    int movementClass = mcPairs;
    if (parameters.Class == mcPairs || parameters.Class == mcIndividuals) {
        movementClass = parameters.Class;
        m_classGroup->setEnabled(false);
    } else {
        if (m_remClass->isChecked())
            movementClass = Clamped(m_settings.ReadInteger(kProfileSection, keys::kFinderClass, mcPairs), mcPairs, mcIndividuals);
        else
            movementClass = parameters.Class == 4 ? mcIndividuals : mcPairs;
        m_classGroup->setEnabled(true);
        parameters.Class = movementClass;
    }
    m_classButtons->button(movementClass)->setChecked(true);
    (movementClass == mcIndividuals ? m_rbPlayers : m_rbTables)->setChecked(true);
    m_winners->setCurrentIndex(Clamped(parameters.Winners, 0, 2));
}

void TfrmOpenMvt::ShowRemembered()
{
    if (m_remReference->isChecked()) {
        const int reference = m_settings.ReadInteger(kProfileSection, keys::kFinderReference, 0);
        if (reference >= 0 && reference < m_reference->count())
            m_reference->setCurrentIndex(reference);
    }
    if (m_remBalance->isChecked())
        SetBalanceIndex(Clamped(m_settings.ReadInteger(kProfileSection, keys::kFinderBalance, mbAny), 0, mbAny));
    if (m_remSelect->isChecked() && m_settings.ValueExists(kProfileSection, keys::kFinderSelection)) {
        (m_settings.ReadInteger(kProfileSection, keys::kFinderSelection, 0) == 1 ? m_rbPlayers : m_rbTables)->setChecked(true);
        m_tables->setValue(m_settings.ReadInteger(kProfileSection, "nfTables", 0));
        m_rounds->setValue(m_settings.ReadInteger(kProfileSection, "nfRounds", 0));
    }
}

void TfrmOpenMvt::SetClass()
{
    const bool individuals = SelectedClass() == mcIndividuals;
    LoadMovements();
    m_rbPlayers->setText(individuals ? QStringLiteral("Players") : QStringLiteral("Pairs"));
    m_displayItems.back().action->setVisible(!individuals);
    m_balanceGroup->setEnabled(!individuals);
    m_winners->setCurrentIndex(individuals ? 1 : Clamped(FinderParameters().Winners, 0, 2));
    m_winners->setEnabled(!individuals);
    SetSelect();

    const int wanted = FinderParameters().MovementType;
    const int position = wanted > 0 ? m_movementType->findData(wanted) : 0;
    m_movementType->setCurrentIndex(std::max(position, 0));
}

void TfrmOpenMvt::SetSelect()
{
    QString caption = QStringLiteral("Tables");
    if (!m_rbTables->isChecked())
        caption = SelectedClass() == mcIndividuals ? QStringLiteral("Players") : QStringLiteral("Pairs");
    QAction *tablesItem = m_displayItems[tagTables - 1].action;
    tablesItem->setText(caption);
    tablesItem->setStatusTip(caption);
    tablesItem->setToolTip(caption);
    m_sortTables->setText(caption);
}

void TfrmOpenMvt::LoadMovements()
{
    const auto movementClass = static_cast<std::uint8_t>(SelectedClass());
    // Without a type list every type is shown as "Any".
    m_types = TLibraryQuery(LibraryDataFolder()).TypeList(movementClass);
    const QSignalBlocker blocker(m_movementType);
    m_movementType->clear();
    m_movementType->addItem(QStringLiteral("Any"), 0);
    for (const TMovementTypeList::Entry &entry : m_types->Entries()) {
        if (entry.MovementClass == movementClass)
            m_movementType->addItem(FromWindows1252(entry.Name), entry.Number);
    }
}

std::string TfrmOpenMvt::TypeName(int number) const
{
    if (!m_types || number < 1 || number > m_types->Count())
        return {};
    return m_types->Name(number);
}

TFinderCriteria TfrmOpenMvt::Criteria() const
{
    TFinderCriteria criteria;
    criteria.movementClass = static_cast<std::uint8_t>(SelectedClass());
    criteria.movementType = static_cast<std::uint8_t>(SelectedType());
    criteria.reference = ToWindows1252(m_reference->currentText());
    if (m_rbTables->isChecked())
        criteria.tables = static_cast<std::int16_t>(m_tables->value());
    else
        criteria.players = static_cast<std::int16_t>(m_tables->value());
    criteria.rounds = static_cast<std::int16_t>(m_rounds->value());
    criteria.winners = static_cast<std::int16_t>(std::max(m_winners->currentIndex(), 0));
    // Individuals are not assessed for balance; their box is disabled and must not filter.
    criteria.balance = static_cast<std::uint8_t>(criteria.movementClass == mcIndividuals ? mbAny : BalanceIndex());
    return criteria;
}

TFinderOrder TfrmOpenMvt::Order() const
{
    if (m_sortTables->isChecked())
        return TFinderOrder::Tables;
    if (m_sortRounds->isChecked())
        return TFinderOrder::Rounds;
    if (m_sortNames->isChecked())
        return TFinderOrder::Names;
    if (m_sortReference->isChecked())
        return TFinderOrder::Reference;
    return TFinderOrder::Movement;
}

int TfrmOpenMvt::SelectedClass() const
{
    return m_classButtons->checkedId() == mcIndividuals ? mcIndividuals : mcPairs;
}

int TfrmOpenMvt::SelectedType() const
{
    const int position = m_movementType->currentIndex();
    if (position <= 0)
        return mtAny;
    return Clamped(m_movementType->itemData(position).toInt(), 0, 255);
}

int TfrmOpenMvt::BalanceIndex() const
{
    const int checked = m_balanceButtons->checkedId();
    return checked < 0 ? mbAny : checked;
}

void TfrmOpenMvt::SetBalanceIndex(int index)
{
    if (QAbstractButton *button = m_balanceButtons->button(index))
        button->setChecked(true);
}

bool TfrmOpenMvt::SearchAll() const
{
    return m_allLibs->isChecked() && !m_allLibs->isHidden();
}

void TfrmOpenMvt::SelectLibraryNamed(const std::string &name)
{
    const auto found = std::find_if(m_libList.begin(), m_libList.end(),
                                    [&](const std::string &library) { return SameName(library, name); });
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
    if (!SearchAll()) {
        if (!m_keepCaption)
            setWindowTitle(QStringLiteral("Select movement from library: ") + QString::fromStdString(SelectedLibrary()));
        if (m_libraryPosition >= 0)
            m_rows = FindInLibrary(query, SelectedLibrary(), m_libraryPosition, criteria);
        FinderParameters().Library = SelectedLibrary();
    } else {
        if (!m_keepCaption)
            setWindowTitle(QStringLiteral("Select movement from all libraries"));
        for (std::size_t position = 0; position < m_libList.size(); ++position) {
            std::vector<TFinderRow> found = FindInLibrary(query, m_libList[position], static_cast<int>(position), criteria);
            std::move(found.begin(), found.end(), std::back_inserter(m_rows));
        }
    }
    SortFinderRows(m_rows, Order(), criteria.movementClass, [this](int number) { return TypeName(number); });
    FillGrid();
    m_open->setEnabled(!m_rows.empty());
    m_status->setText(m_rows.empty() ? QStringLiteral("No movement found in search")
                                     : QStringLiteral("Double-Click your choice"));
}

void TfrmOpenMvt::FillGrid()
{
    m_columnTags = {-1};
    QStringList headings{QStringLiteral("Number")};
    if (SearchAll()) {
        m_columnTags.push_back(0);
        headings << QStringLiteral("Library");
    }
    for (const DisplayItem &item : m_displayItems) {
        if (!item.action->isChecked() || !item.action->isVisible())
            continue;
        m_columnTags.push_back(item.tag);
        headings << item.action->statusTip();
    }

    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(m_columnTags.size()));
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setRowCount(static_cast<int>(m_rows.size()));
    const bool byTables = m_rbTables->isChecked();
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const TFinderRow &row = m_rows[r];
        for (int c = 0; c < static_cast<int>(m_columnTags.size()); ++c) {
            QTableWidgetItem *item = nullptr;
            switch (m_columnTags[c]) {
            case -1: item = Cell(QString::number(r + 1), true); break;
            case 0: item = Cell(QString::fromStdString(row.library), false); break;
            case tagWinners: item = Cell(QString::number(row.winners), true); break;
            case tagTables: item = Cell(QString::number(byTables ? row.tables : row.players), true); break;
            case tagRounds: item = Cell(QString::number(row.rounds), true); break;
            case tagName: item = Cell(FromWindows1252(FinderNameText(row)), false); break;
            case tagMovement: item = Cell(FromWindows1252(TypeName(row.movementType)), false); break;
            case tagReference: item = Cell(FromWindows1252(FinderReferenceText(row)), false); break;
            case tagBoardSets: item = Cell(QString::number(row.brdSets), true); break;
            default: item = Cell(QLatin1String(FinderBalanceText(row.balance)), false); break;
            }
            m_grid->setItem(r, c, item);
        }
    }
    SetColWidths();
    if (!m_rows.empty())
        m_grid->setCurrentCell(0, 0);
}

void TfrmOpenMvt::SetColWidths()
{
    QHeaderView *header = m_grid->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < static_cast<int>(m_columnTags.size()); ++c) {
        const int tag = m_columnTags[c];
        const std::string setting = keys::FinderColumnWidthKey(std::max(tag, 0));
        m_grid->resizeColumnToContents(c);
        const int content = std::min(m_grid->columnWidth(c) + kCellPadding, kMaxContentWidth);
        // A stored width may widen a column but never clip what it shows now.
        if (tag < 0)
            m_grid->setColumnWidth(c, std::max(kNumberColumnWidth, content));
        else
            m_grid->setColumnWidth(c, std::max(m_settings.ReadInteger(kProfileSection, setting, kDefaultColumnWidth), content));
    }
    const int sorted = [&] {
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
    if (m_grid->rowCount() == 0)
        return;
    for (int c = 0; c < static_cast<int>(m_columnTags.size()) && c < m_grid->columnCount(); ++c) {
        const int tag = m_columnTags[c];
        if (tag >= 0)
            m_settings.WriteInteger(kProfileSection, keys::FinderColumnWidthKey(tag), m_grid->columnWidth(c));
    }
}

void TfrmOpenMvt::RememberChoices()
{
    if (m_remReference->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderReference, m_reference->currentIndex());
    if (m_remBalance->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderBalance, BalanceIndex());
    // A finder whose box is hidden (copying, deleting) leaves the open finder's choice alone.
    if (m_remSearchAll->isChecked() && !m_allLibs->isHidden())
        m_settings.WriteBool(kProfileSection, keys::kFinderAllLibraries, m_allLibs->isChecked());
    // A class the caller fixed was not the user's choice.
    if (m_remClass->isChecked() && m_classGroup->isEnabled())
        m_settings.WriteInteger(kProfileSection, keys::kFinderClass, SelectedClass());
    if (m_remSelect->isChecked()) {
        m_settings.WriteInteger(kProfileSection, keys::kFinderSelection, m_rbPlayers->isChecked() ? 1 : 0);
        m_settings.WriteInteger(kProfileSection, "nfTables", m_tables->value());
        m_settings.WriteInteger(kProfileSection, "nfRounds", m_rounds->value());
    }
    if (m_remMovement->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderMovementType, m_movementType->currentIndex());
    if (m_remWinners->isChecked())
        m_settings.WriteInteger(kProfileSection, keys::kFinderWinners, m_winners->currentIndex());
    SaveColWidths();
}

void TfrmOpenMvt::Refill()
{
    if (!m_busy)
        Guarded([this] { PopulateGrid(); });
}

void TfrmOpenMvt::ClassClick()
{
    if (m_busy)
        return;
    Guarded([this] {
        SaveColWidths();
        FinderParameters().Class = SelectedClass();
        FinderParameters().MovementType = 0;
        m_busy = true;
        (SelectedClass() == mcIndividuals ? m_rbPlayers : m_rbTables)->setChecked(true);
        SetClass();
        m_busy = false;
        PopulateGrid();
    });
}

void TfrmOpenMvt::SelectClick()
{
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
    m_libraryPosition = m_libraryPosition < 0 ? 0 : (m_libraryPosition + step + count) % count;
    PopulateGrid();
}

void TfrmOpenMvt::OpenClick()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_grid->selectionModel()->isRowSelected(row)) {
        Prompt().ShowMessage(this, QStringLiteral("Please select movement file"));
        return;
    }
    FinderParameters().FileNo = m_rows[row].fileNo;
    FinderParameters().Library = m_rows[row].library;
    accept();
}

void TfrmOpenMvt::HeaderClick(int column)
{
    if (column < 0 || column >= static_cast<int>(m_columnTags.size()))
        return;
    QAction *order = nullptr;
    switch (m_columnTags[column]) {
    case tagTables: order = m_sortTables; break;
    case tagRounds: order = m_sortRounds; break;
    case tagName: order = m_sortNames; break;
    case tagReference: order = m_sortReference; break;
    case tagMovement: order = m_sortMovement; break;
    default: break;
    }
    if (!order)
        return;
    order->setChecked(true);
    Refill();
}

} // namespace tavrin
