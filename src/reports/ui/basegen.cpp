/*
 * Builds and runs the report generator window for one guide report: a notebook of band pages, a
 * sort page and a paper page over the settings held by a TGuideGenerator, plus menus, a toolbar
 * and a row of action buttons. Each control writes straight into the generator's settings and then
 * calls settingsEdited, which refreshes the paper page's derived labels and enabled states.
 * refreshAll runs the other way, pushing the settings into every control with m_refreshing set so
 * the handlers that fire do not cascade. Print, preview, design and PDF output all go through
 * prepare, which rebuilds the record data (and the layout when auto generate is on) before paging.
 * Four thin subclasses only choose the guide variant and report name, and CreateGenerator picks
 * one of them from the report type and movement class.
 */
#include "reports/ui/basegen.h"

#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/saveneeded.h"
#include "gui/widgets.h"
#include "reports/paint/reportpainter.h"
#include "reports/ui/bandpage.h"
#include "reports/ui/defmenus.h"
#include "reports/ui/openrpt.h"
#include "reports/ui/reportdesigner.h"
#include "reports/ui/reportpreview.h"
#include "store/encoding.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr const char *kSaveQuestion = "Do you want to save the report?";

// Indexed by band number, so the order here must match the band indices that buildPages passes to
// TBandPage and uses for m_bands. Only the detail band has no "Show Titles" check box, and only
// the footer draws its rule above the band.
const TBandNames kBandNames[] = {
    {"DataSrce", "DataDest", "lbDetail", "Data", "cbDetUnderline", "Under line", nullptr, keys::kDetailFont,
     keys::kDetailSize},
    {"HeadSrce", "HeadDest", "lbHeader", "Head", "cbHeadUnderline", "Under line", "cbHeadTitles", keys::kHeaderFont,
     keys::kHeaderSize},
    {"FootSrce", "FootDest", "lbFooter", "Foot", "cbFootUnderline", "Over line", "cbFootTitles", keys::kFooterFont,
     keys::kFooterSize},
    {"GrupSrce", "GrupDest", "lbGroups", "Grup", "cbGroupUnderline", "Under line", "cbGrupTitles", keys::kGroupFont,
     keys::kGroupSize},
};

// Tab captions, indexed by band number in the same order as kBandNames.
const char *const kBandPageCaptions[] = {"&Include in report", "Page &header options", "Page &footer options",
                                         "&Group Header options"};

// Turns the generator's Windows-1252 bytes (field names, captions, default names) into text the
// widgets can show.
QString Shown(const std::string &bytes)
{
    return FromWindows1252(bytes);
}

// Converts a length in layout pixels to inches, or to millimetres for any unit other than 0, with
// two decimals; e.g. a length of 2 × kLayoutDpi pixels gives "2.00" in unit 0 and "50.80"
// otherwise.
QString PageSizeText(double pixels, int unit)
{
    const double inches = pixels / kLayoutDpi;
    return QString::asprintf("%4.2f", unit == 0 ? inches : inches * 25.4);
}

} // namespace

// The generator must exist before buildMenus and buildPages, because the pages bind to its
// settings and fields; refreshAll then runs only after start and the menu rebuilds, so the
// controls show the settings it loaded.
TfrmBaseGen::TfrmBaseGen(GuideVariant variant, const std::string &reportName, TGuideContext context, QWidget *parent)
    : TScriptableDialog(parent, Qt::Window), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmBaseGen"));
    m_generator = std::make_unique<TGuideGenerator>(variant, reportName, m_context.appPath, *m_context.settings,
                                                    ReportMetrics());
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(m_toolBar);
    buildPages();
    layout->addWidget(Notebook, 1);

    Button1 = PlainButton(this, QStringLiteral("&Print"), "Button1");
    Button2 = PlainButton(this, QStringLiteral("P&rint preview"), "Button2");
    BitBtn8 = PlainButton(this, QStringLiteral("Re&generate"), "BitBtn8");
    Button5 = PlainButton(this, QStringLiteral("&Design"), "Button5");
    auto *close = PlainButton(this, QStringLiteral("&Close"), "btnClose");
    layout->addLayout(ButtonRow({Button1, Button2, BitBtn8, Button5, close}));
    connect(Button1, &QPushButton::clicked, this, &TfrmBaseGen::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmBaseGen::Button2Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TfrmBaseGen::BitBtn8Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmBaseGen::Button5Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Each toolbar entry just clicks its button, so it follows that button's enabled state: a
    // disabled button's click does nothing.
    for (auto [caption, button] : {std::pair{"Print", Button1}, std::pair{"Print preview", Button2},
                                   std::pair{"Regenerate", BitBtn8}, std::pair{"Designer", Button5},
                                   std::pair{"Close", close}})
        m_toolBar->addAction(QLatin1String(caption), button, &QPushButton::click);

    m_generator->start();
    rebuildRecentMenu();
    rebuildDefaultsMenu();
    refreshAll();
    setCaption();
    resize(1000, 640);
}

// On close the settings are stored with auto generate switched back on, whatever the menu showed.
TfrmBaseGen::~TfrmBaseGen()
{
    try {
        m_generator->settings().autoGenerate = true;
        m_generator->storeSettings();
    } catch (const std::exception &) {
        // A store that cannot be written loses the last settings, nothing else.
    }
}

QString TfrmBaseGen::fCaption() const
{
    return QLatin1String(m_generator->info().caption);
}

// The add helper creates one named menu action with its shortcut and connects it to a member
// handler, returning the action so callers can keep it.
QMenuBar *TfrmBaseGen::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    const auto add = [this](QMenu *menu, const QString &caption, const char *name, QKeySequence shortcut,
                            void (TfrmBaseGen::*handler)()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    add(m_fileMenu, QStringLiteral("&Save"), "Save1", QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmBaseGen::Save1Click);
    add(m_fileMenu, QStringLiteral("Save &As"), "SaveAs1", QKeySequence(Qt::CTRL | Qt::Key_A), &TfrmBaseGen::SaveAs1Click);
    add(m_fileMenu, QStringLiteral("&Open"), "Open1", QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmBaseGen::Open1Click);
    add(m_fileMenu, QStringLiteral("&New"), "New1", QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmBaseGen::New1Click);
    QAction *exit = m_fileMenu->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    // Five recent-file entries are created empty here; rebuildRecentMenu fills in their text and
    // hides the ones that have no file. Each passes its 1-based position to openRecent.
    m_recentSeparator = m_fileMenu->addSeparator();
    for (int position = 1; position <= 5; ++position) {
        QAction *recent = m_fileMenu->addAction(QString());
        recent->setObjectName(QStringLiteral("Recent%1").arg(position));
        connect(recent, &QAction::triggered, this, [this, position] { openRecent(position); });
        m_recentActions.push_back(recent);
    }

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    add(options, QStringLiteral("Re&generate"), "Regenerate1", QKeySequence(Qt::Key_F5), &TfrmBaseGen::BitBtn8Click);
    m_designAction = add(options, QStringLiteral("&Design"), "Design1", QKeySequence(Qt::Key_F6), &TfrmBaseGen::Button5Click);
    AutoGenerate1 = add(options, QStringLiteral("&Auto Generate"), "AutoGenerate1", QKeySequence(Qt::Key_F7),
                        &TfrmBaseGen::AutoGenerate1Click);
    AutoGenerate1->setCheckable(true);
    add(options, QStringLiteral("&Export raw data"), "Exportrawdata1", {}, &TfrmBaseGen::exportRawDataClick);
    add(options, QStringLiteral("&Data layout"), "Datalayout1", {}, &TfrmBaseGen::dataLayoutClick);
    QAction *toolbar = options->addAction(QStringLiteral("&Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    // Only hides or shows the toolbar; the choice is not stored.
    connect(toolbar, &QAction::toggled, this, [this](bool on) { m_toolBar->setVisible(on); });

    QMenu *actions = bar->addMenu(QStringLiteral("&Actions"));
    actions->setObjectName(QStringLiteral("Actions1"));
    add(actions, QStringLiteral("&Print"), "Print1", QKeySequence(Qt::Key_F2), &TfrmBaseGen::Button1Click);
    add(actions, QStringLiteral("P&rint preview"), "Printpreview1", QKeySequence(Qt::Key_F3), &TfrmBaseGen::Button2Click);
    add(actions, QStringLiteral("&save as default"), "Saveasdefault1", QKeySequence(Qt::Key_F4), &TfrmBaseGen::saveAsDefault);
    add(actions, QStringLiteral("&delete default"), "Deletedefault1", {}, &TfrmBaseGen::deleteDefault);

    m_defaultsMenu = bar->addMenu(QStringLiteral("&Defaults"));
    m_defaultsMenu->setObjectName(QStringLiteral("Defaults1"));
    return bar;
}

// Builds three sort levels, each a field combo and an ascending check box, and the grouping check
// boxes under them.
QWidget *TfrmBaseGen::sortPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    const TReportFields &fields = m_generator->fields();
    const char *const boxes[] = {"cbSort1", "cbSort2", "cbSort3"};
    const char *const flags[] = {"cbx1", "cbx2", "cbx3"};
    for (int level = 0; level < 3; ++level) {
        m_sortBoxes[level] = new QComboBox(page);
        m_sortBoxes[level]->setObjectName(QLatin1String(boxes[level]));
        for (const std::string &name : fields.sortNames())
            m_sortBoxes[level]->addItem(Shown(name));
        m_ascending[level] = CheckBox(page, QStringLiteral("Ascending"), flags[level]);
        grid->addWidget(new QLabel(QStringLiteral("Sort level %1").arg(level + 1), page), level, 0);
        grid->addWidget(m_sortBoxes[level], level, 1);
        grid->addWidget(m_ascending[level], level, 2);
        // activated fires only on a user choice, not on refreshAll's setCurrentIndex, so a refresh
        // never writes the sort field back. The combo entry is mapped to a field because the entry
        // order of sortNames need not be the field order.
        connect(m_sortBoxes[level], &QComboBox::activated, this, [this, level](int entry) {
            m_generator->settings().sort[level].field = m_generator->fields().fieldOfSortEntry(entry);
            settingsEdited();
        });
        // toggled also fires when refreshAll calls setChecked; the value written back is then the
        // one already held, and settingsEdited returns at once while m_refreshing is set.
        connect(m_ascending[level], &QCheckBox::toggled, this, [this, level](bool on) {
            m_generator->settings().sort[level].ascending = on;
            settingsEdited();
        });
    }
    auto *grouping = new QGroupBox(QStringLiteral("Grouping"), page);
    auto *groupLayout = new QVBoxLayout(grouping);
    cbG1 = CheckBox(grouping, QStringLiteral("Group on the first sort field"), "cbG1");
    cbGroupHeader = CheckBox(grouping, QStringLiteral("Group header"), "cbGroupHeader");
    cbNewPage = CheckBox(grouping, QStringLiteral("New page on change"), "cbNewPage");
    cbNewColumn = CheckBox(grouping, QStringLiteral("New column on change"), "cbNewColumn");
    for (QCheckBox *check : {cbG1, cbGroupHeader, cbNewPage, cbNewColumn})
        groupLayout->addWidget(check);
    grid->addWidget(grouping, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    connect(cbG1, &QCheckBox::toggled, this, [this](bool on) {
        TReportSettings &settings = m_generator->settings();
        settings.group = on;
        // Without a group there is no group header either.
        if (!on)
            settings.groupHeader = false;
        settingsEdited();
    });
    // Wires one check box to one bool member of TReportSettings through a member pointer, so each
    // flag needs a single line below.
    const auto flag = [this](QCheckBox *check, bool TReportSettings::*member) {
        connect(check, &QCheckBox::toggled, this, [this, member](bool on) {
            m_generator->settings().*member = on;
            settingsEdited();
        });
    };
    flag(cbGroupHeader, &TReportSettings::groupHeader);
    flag(cbNewPage, &TReportSettings::newPage);
    flag(cbNewColumn, &TReportSettings::newColumn);
    return page;
}

// Builds the paper page: size, orientation, unit and column combos, four margin boxes in the
// current unit, and three labels that refreshPaper keeps up to date.
QWidget *TfrmBaseGen::paperPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    Pagesize = new QComboBox(page);
    Pagesize->setObjectName(QStringLiteral("Pagesize"));
    for (const TPaperSize &size : PaperSizes())
        Pagesize->addItem(QLatin1String(size.name));
    PageOrient = new QComboBox(page);
    PageOrient->setObjectName(QStringLiteral("PageOrient"));
    for (const char *orientation : kOrientations)
        PageOrient->addItem(QLatin1String(orientation));
    UnitMeasure = new QComboBox(page);
    UnitMeasure->setObjectName(QStringLiteral("UnitMeasure"));
    for (const char *unit : kUnits)
        UnitMeasure->addItem(QLatin1String(unit));
    ColumnCount = new QComboBox(page);
    ColumnCount->setObjectName(QStringLiteral("ColumnCount"));
    for (const char *count : {"1", "2", "3"})
        ColumnCount->addItem(QLatin1String(count));
    form->addRow(QStringLiteral("Page size"), Pagesize);
    form->addRow(QStringLiteral("Orientation"), PageOrient);
    form->addRow(QStringLiteral("Unit"), UnitMeasure);
    form->addRow(QStringLiteral("Columns"), ColumnCount);
    const char *const marginNames[] = {"TopM", "BottomM", "LeftM", "RightM"};
    const char *const marginCaptions[] = {"Top margin", "Bottom margin", "Left margin", "Right margin"};
    for (int side = 0; side < 4; ++side) {
        m_margins[side] = new QDoubleSpinBox(page);
        m_margins[side]->setObjectName(QLatin1String(marginNames[side]));
        // The range 0–200 applies in whichever unit is chosen, inches or millimetres.
        m_margins[side]->setRange(0, 200);
        m_margins[side]->setDecimals(2);
        form->addRow(QLatin1String(marginCaptions[side]), m_margins[side]);
        // Written only when editing finishes, not on every keystroke or arrow step.
        connect(m_margins[side], &QDoubleSpinBox::editingFinished, this, [this, side] {
            // The pointer array is in the same order as marginNames, so side picks the matching
            // margin.
            double *targets[] = {&m_generator->settings().paper.top, &m_generator->settings().paper.bottom,
                                 &m_generator->settings().paper.left, &m_generator->settings().paper.right};
            *targets[side] = m_margins[side]->value();
            settingsEdited();
        });
    }
    lblPageWidth = new QLabel(page);
    lblPageWidth->setObjectName(QStringLiteral("lblPageWidth"));
    lblPageHeight = new QLabel(page);
    lblPageHeight->setObjectName(QStringLiteral("lblPageHeight"));
    lblColumnWidth = new QLabel(page);
    lblColumnWidth->setObjectName(QStringLiteral("lblColumnWidth"));
    form->addRow(lblPageWidth);
    form->addRow(lblPageHeight);
    form->addRow(lblColumnWidth);
    TSettings &store = *m_context.settings;
    // Each paper combo also writes its choice to the "setup" section at once, so it is kept even
    // if the report is never saved.
    connect(Pagesize, &QComboBox::activated, this, [this, &store](int index) {
        m_generator->settings().paper.pageSize = index;
        store.WriteInteger(keys::kSetupSection, keys::kReportSheet, index);
        settingsEdited();
    });
    connect(PageOrient, &QComboBox::activated, this, [this, &store](int index) {
        m_generator->settings().paper.orientation = index;
        store.WriteInteger(keys::kSetupSection, keys::kReportOrientation, index);
        settingsEdited();
    });
    connect(UnitMeasure, &QComboBox::activated, this, [this, &store](int index) {
        TPaperSettings &paper = m_generator->settings().paper;
        if (paper.unit != index) {
            // The margins stay where they are on the paper.
            const double factor = index == 1 ? 25.4 : 1 / 25.4;
            for (double *margin : {&paper.top, &paper.bottom, &paper.left, &paper.right})
                *margin = std::round(*margin * factor * 100) / 100;
        }
        paper.unit = index;
        store.WriteInteger(keys::kSetupSection, keys::kReportUnit, index);
        settingsEdited();
    });
    // The combo index is zero-based while the settings and store hold the column count, so index 0
    // means one column.
    connect(ColumnCount, &QComboBox::activated, this, [this, &store](int index) {
        m_generator->settings().paper.columns = index + 1;
        store.WriteInteger(keys::kSetupSection, keys::kReportColumns, index + 1);
        settingsEdited();
    });
    return page;
}

// The four band pages are built in band order, but their tabs are added in a different order, with
// the sort page after the detail band and the paper page last. The group page is kept in
// m_groupPage so refreshPaper can show or hide its tab.
void TfrmBaseGen::buildPages()
{
    Notebook = new QTabWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    TReportSettings &settings = m_generator->settings();
    for (int band = 0; band < 4; ++band) {
        auto *page = new TBandPage(band, kBandNames[band], settings, m_generator->fields(), *m_context.settings, this);
        page->changed = [this] { settingsEdited(); };
        m_bands.push_back(page);
    }
    // These two check boxes sit on the detail band page but belong to the report as a whole, so
    // their handlers are connected here rather than in TBandPage.
    cbColHeaders = m_bands[bandDetail]->extraCheck("cbColHeaders", QStringLiteral("Include column titles"));
    cbTitlesUnderline = m_bands[bandDetail]->extraCheck("cbTitlesUnderline", QStringLiteral("Underline titles"));
    connect(cbColHeaders, &QCheckBox::toggled, this, [this](bool on) {
        m_generator->settings().columnTitles = on;
        settingsEdited();
    });
    connect(cbTitlesUnderline, &QCheckBox::toggled, this, [this](bool on) {
        m_generator->settings().titlesUnderline = on;
        settingsEdited();
    });
    Notebook->addTab(m_bands[bandDetail], QLatin1String(kBandPageCaptions[bandDetail]));
    Notebook->addTab(sortPage(), QStringLiteral("&Sort data"));
    Notebook->addTab(m_bands[bandHeader], QLatin1String(kBandPageCaptions[bandHeader]));
    Notebook->addTab(m_bands[bandFooter], QLatin1String(kBandPageCaptions[bandFooter]));
    m_groupPage = m_bands[bandGroup];
    Notebook->addTab(m_groupPage, QLatin1String(kBandPageCaptions[bandGroup]));
    Notebook->addTab(paperPage(), QStringLiteral("&Paper selection"));
}

// m_refreshing stays set while every control takes its value, so the toggled handlers do not start
// a refresh of their own. refreshPaper runs after the flag is cleared and sets it again itself.
void TfrmBaseGen::refreshAll()
{
    m_refreshing = true;
    const TReportSettings &settings = m_generator->settings();
    for (TBandPage *page : m_bands)
        page->refresh();
    cbColHeaders->setChecked(settings.columnTitles);
    cbTitlesUnderline->setChecked(settings.titlesUnderline);
    for (int level = 0; level < 3; ++level) {
        m_sortBoxes[level]->setCurrentIndex(m_generator->fields().sortEntryOfField(settings.sort[level].field));
        m_ascending[level]->setChecked(settings.sort[level].ascending);
    }
    cbG1->setChecked(settings.group);
    cbGroupHeader->setChecked(settings.groupHeader);
    cbNewPage->setChecked(settings.newPage);
    cbNewColumn->setChecked(settings.newColumn);
    AutoGenerate1->setChecked(settings.autoGenerate);
    m_refreshing = false;
    refreshPaper();
}

// Saves and restores the caller's m_refreshing so it can be called both from refreshAll and from
// settingsEdited without leaving the flag changed.
void TfrmBaseGen::refreshPaper()
{
    const bool refreshing = m_refreshing;
    m_refreshing = true;
    const TReportSettings &settings = m_generator->settings();
    const TPaperSettings &paper = settings.paper;
    Pagesize->setCurrentIndex(paper.pageSize);
    PageOrient->setCurrentIndex(paper.orientation);
    UnitMeasure->setCurrentIndex(paper.unit);
    ColumnCount->setCurrentIndex(paper.columns - 1);
    const double values[] = {paper.top, paper.bottom, paper.left, paper.right};
    for (int side = 0; side < 4; ++side)
        m_margins[side]->setValue(values[side]);
    // The layout is built but not used for the labels; the widths are computed from the paper
    // itself.
    const TReportLayout layout = EmptyLayout(paper);
    lblPageWidth->setText(QStringLiteral("Page width ") + PageSizeText(MmToPixels(paper.widthMm()), paper.unit));
    lblPageHeight->setText(QStringLiteral("Page height ") + PageSizeText(MmToPixels(paper.heightMm()), paper.unit));
    // The column width is the whole page width split evenly; the margins are not taken off. E.g.
    // with 3 columns each column shows a third of the page width.
    lblColumnWidth->setText(QStringLiteral("Column width ")
                            + PageSizeText(MmToPixels(paper.widthMm()) / double(paper.columns), paper.unit));
    // The three group options are only meaningful with grouping, and the group header tab is only
    // shown when a group header is on.
    cbGroupHeader->setEnabled(settings.group);
    cbNewPage->setEnabled(settings.group);
    cbNewColumn->setEnabled(settings.group);
    Notebook->setTabVisible(Notebook->indexOf(m_groupPage), settings.groupHeader);
    m_refreshing = refreshing;
}

// Called after any edit. If grouping was switched off, the cbG1 handler already cleared
// groupHeader in the settings; this unchecks the box to match, with m_refreshing set so its
// handler does not re-enter.
void TfrmBaseGen::settingsEdited()
{
    if (m_refreshing)
        return;
    if (!m_generator->settings().group && cbGroupHeader->isChecked()) {
        m_refreshing = true;
        cbGroupHeader->setChecked(false);
        m_refreshing = false;
    }
    refreshPaper();
}

void TfrmBaseGen::setCaption()
{
    setWindowTitle(Shown(m_generator->caption()));
    m_toolBar->setWindowTitle(fCaption() + QStringLiteral(" Toolbar"));
}

// Entries are read for the current report name; the separator shows only when at least the first
// entry exists.
void TfrmBaseGen::rebuildRecentMenu()
{
    const std::vector<std::string> files = RecentReportFiles(*m_context.settings, m_generator->reportName());
    bool shown = true;
    bool any = false;
    for (int position = 0; position < 5; ++position) {
        // Item k shows while entries 1..k are all there.
        shown = shown && !files[static_cast<std::size_t>(position)].empty();
        QAction *action = m_recentActions[static_cast<std::size_t>(position)];
        action->setVisible(shown);
        if (shown)
            action->setText(QStringLiteral("&%1 ").arg(position + 1) + FromUtf8(files[static_cast<std::size_t>(position)]));
        any = any || shown;
    }
    m_recentSeparator->setVisible(any);
}

void TfrmBaseGen::rebuildDefaultsMenu()
{
    m_defaultsMenu->clear();
    const auto &defaults = m_generator->defaults();
    for (std::size_t index = 0; index < defaults.size(); ++index) {
        QAction *action = m_defaultsMenu->addAction(QStringLiteral("&%1 ").arg(index + 1) + Shown(defaults[index].name));
        action->setObjectName(QStringLiteral("Default%1").arg(index + 1));
        // The save question is only asked when a report file is open; with none, the default is
        // loaded without asking.
        connect(action, &QAction::triggered, this, [this, index] {
            if (!m_generator->currentFile().empty() && !askToSave())
                return;
            selectDefault(static_cast<int>(index));
        });
    }
}

// Returns false only when the user cancels. With no unsaved change it returns true without asking,
// and Yes runs Save1Click before going on.
bool TfrmBaseGen::askToSave()
{
    if (!m_generator->settingsChanged())
        return true;
    const TAnswer answer = Prompt().Ask(this, QLatin1String(kSaveQuestion), TQuestion::YesNoCancel);
    if (answer == TAnswer::Cancel)
        return false;
    if (answer == TAnswer::Yes)
        Save1Click();
    return true;
}

// With no movement there are no records, which leaves print, preview and design disabled in
// FormShow.
void TfrmBaseGen::LoadFile()
{
    m_records = m_context.movement ? GuideRecords(m_generator->info().variant, *m_context.movement)
                                   : std::vector<std::string>();
}

// The stored path for this report name defaults to <reports folder>/<report name>.rpt. It is
// opened only when it differs from the current file and is not empty, and its case is resolved
// first.
void TfrmBaseGen::FormShow()
{
    const std::string stored = m_context.settings->ReadString(
        kProfileSection, m_generator->reportName(),
        JoinPath(ReportsFolder(m_context.appPath), m_generator->reportName() + ".rpt"));
    if (stored != m_generator->currentFile() && !stored.empty())
        OpenReport(ResolveCase(stored));
    LoadFile();
    const bool enabled = printEnabled();
    for (QPushButton *button : {Button1, Button2, Button5})
        button->setEnabled(enabled);
    m_designAction->setEnabled(enabled);
    // Focus goes to the preview button only when it is enabled.
    if (enabled)
        Button2->setFocus();
    Notebook->setCurrentIndex(0);
}

bool TfrmBaseGen::printEnabled() const
{
    return !m_records.empty();
}

// Returns false only when there is no movement; a layout that cannot be built for want of detail
// fields gives a message but still lets the caller go on with the old layout.
bool TfrmBaseGen::prepare()
{
    if (!m_context.movement)
        return false;
    m_records = m_generator->buildPipelineFile(*m_context.movement);
    if (m_generator->settings().autoGenerate && !m_generator->buildLayout())
        Prompt().ShowMessage(this, QLatin1String(kNoDetailFields));
    return true;
}

TPagedReport TfrmBaseGen::paged() const
{
    return m_generator->paginate(m_records, m_context.functions);
}

bool TfrmBaseGen::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

// The report is paginated before the print dialog opens, so a cancelled dialog wastes the paging
// but prints nothing.
void TfrmBaseGen::Button1Click()
{
    try {
        if (!prepare())
            return;
        const TPagedReport report = paged();
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(m_generator->reportName()));
        if (!choosePrinter(printer))
            return;
        PaintReport(printer, report);
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

void TfrmBaseGen::Button2Click()
{
    try {
        if (!prepare())
            return;
        const TPagedReport report = paged();
        // The preview is modal and opened maximised, titled like this window.
        TfrmPreview preview(report, windowTitle(), this);
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        preview.exec();
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

// Regenerate always rebuilds both the records and the layout, unlike prepare, which rebuilds the
// layout only when auto generate is on.
void TfrmBaseGen::BitBtn8Click()
{
    try {
        if (!m_context.movement)
            return;
        m_records = m_generator->buildPipelineFile(*m_context.movement);
        if (!m_generator->buildLayout())
            Prompt().ShowMessage(this, QLatin1String(kNoDetailFields));
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

void TfrmBaseGen::Button5Click()
{
    try {
        if (!prepare())
            return;
        runDesigner();
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

// The designer's save and open actions hand their layout back to the generator first, so the file
// written or read matches what is being designed.
void TfrmBaseGen::runDesigner()
{
    TfrmDesigner designer(m_generator->layout(), m_generator->fields().dataFields(), m_records, m_context.functions,
                          this);
    designer.onSave = [this](const TReportLayout &layout) {
        m_generator->setLayout(layout);
        Save1Click();
    };
    designer.onSaveAs = [this](const TReportLayout &layout) {
        m_generator->setLayout(layout);
        SaveAs1Click();
    };
    // After Open1Click the designer takes whichever layout the generator now holds, the old one if
    // nothing was opened.
    designer.onOpen = [this]() -> std::optional<TReportLayout> {
        Open1Click();
        return m_generator->layout();
    };
    designer.exec();
    m_generator->setLayout(designer.layout());
    // Auto generate is switched off after designing; with it on, prepare would rebuild the layout
    // over the one just designed.
    m_generator->settings().autoGenerate = false;
    AutoGenerate1->setChecked(false);
    ShowSaveWarning(this, *m_context.settings);
}

// The folder setting is put straight in front of "<report name>.pdf", so it must carry its own
// trailing separator.
std::string TfrmBaseGen::pdfFileName() const
{
    return m_context.settings->ReadString(kProfileSection, keys::kReportPath, "") + m_generator->reportName() + ".pdf";
}

void TfrmBaseGen::Printtofile()
{
    try {
        std::string target = pdfFileName();
        // Without a PDF folder the file would land wherever the program was started; ask instead.
        if (m_context.settings->ReadString(kProfileSection, keys::kReportPath, "").empty()) {
            TFileDialogOptions options;
            options.defaultExtension = QStringLiteral("pdf");
            options.filter = QStringLiteral("PDF files(*.pdf)|*.pdf|All files(*.*)|*.*");
            options.folder = QDir::homePath();
            options.fileName = QString::fromStdString(m_generator->reportName()) + QStringLiteral(".pdf");
            const QString chosen = Prompt().SaveFile(this, options);
            if (chosen.isEmpty())
                return;
            target = chosen.toStdString();
        }
        if (!prepare())
            return;
        // The caption is turned back to Windows-1252 bytes for the PDF's title and subject.
        const std::string caption = ToWindows1252(fCaption());
        WriteReportPdf(paged(), target, caption + " " + m_generator->reportName(), caption + " report");
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

// Rebuilds the pipeline file for the movement, then copies its bytes to the chosen file; nothing
// happens without a movement.
void TfrmBaseGen::Exportrawdata(const std::string &fileName)
{
    if (!m_context.movement)
        return;
    m_records = m_generator->buildPipelineFile(*m_context.movement);
    WriteFileAtomically(fileName, ReadFileBytes(m_generator->dataFilePath()));
}

void TfrmBaseGen::exportRawDataClick()
{
    TFileDialogOptions options;
    options.defaultExtension = QStringLiteral("txt");
    options.filter = QStringLiteral("text files(*.txt)|*.txt|All files(*.*)|*.*");
    options.fileName = QString::fromStdString(m_generator->reportName()) + QStringLiteral(".txt");
    const QString file = Prompt().SaveFile(this, options);
    if (file.isEmpty())
        return;
    try {
        Exportrawdata(file.toStdString());
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

void TfrmBaseGen::dataLayoutClick()
{
    TFileDialogOptions options;
    options.defaultExtension = QStringLiteral("def");
    options.filter = QStringLiteral("text files(*.def)|*.def|All files(*.*)|*.*");
    options.fileName = QString::fromStdString(m_generator->reportName()) + QStringLiteral(".def");
    const QString file = Prompt().SaveFile(this, options);
    if (file.isEmpty())
        return;
    // Each line of the layout file is "name,length" for one data field, in data field order.
    std::vector<std::string> lines;
    for (const TDataField &field : m_generator->fields().dataFields())
        lines.push_back(field.name + "," + std::to_string(field.length));
    try {
        WriteTextLines(file.toStdString(), std::vector<std::string_view>(lines.begin(), lines.end()));
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

// Only the setting changes; the layout is rebuilt later by prepare when the flag is on.
void TfrmBaseGen::AutoGenerate1Click()
{
    m_generator->settings().autoGenerate = AutoGenerate1->isChecked();
}

// Only EReportFile errors are caught and shown; any other exception goes to the caller. The
// controls and caption are refreshed whether or not the open worked, since the generator may have
// changed part of its state.
bool TfrmBaseGen::OpenReport(const std::string &path)
{
    bool opened = true;
    try {
        m_generator->openReportFile(path);
    } catch (const EReportFile &error) {
        Prompt().ShowMessage(this, QString::fromStdString(error.what()));
        opened = false;
    }
    refreshAll();
    setCaption();
    return opened;
}

// The file is chosen before the save question, so cancelling the file dialog never asks about
// saving.
void TfrmBaseGen::Open1Click()
{
    TfrmOpenRpt dialog(m_generator->currentFile(), m_generator->reportName(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!askToSave())
        return;
    const std::string path = dialog.chosenPath();
    const bool hadFile = !m_generator->currentFile().empty();
    if (OpenReport(path)) {
        m_context.settings->WriteString(kProfileSection, m_generator->reportName(), path);
        PushRecentReportFile(*m_context.settings, m_generator->reportName(), path);
        rebuildRecentMenu();
    } else if (!hadFile) {
        m_context.settings->WriteString(kProfileSection, m_generator->reportName(), "");
    }
}

// position is 1-based, matching the Recent1–Recent5 actions; an empty stored path does nothing.
void TfrmBaseGen::openRecent(int position)
{
    if (!askToSave())
        return;
    const std::string path =
        m_context.settings->ReadString(kProfileSection, keys::RecentReportKey(m_generator->reportName(), position), "");
    if (path.empty() || !OpenReport(path))
        return;
    m_context.settings->WriteString(kProfileSection, m_generator->reportName(), path);
    PushRecentReportFile(*m_context.settings, m_generator->reportName(), path);
    rebuildRecentMenu();
    setCaption();
}

// With no current file this becomes Save As. The settings are stored after the report file, and
// any failure in either gives only a warning.
void TfrmBaseGen::Save1Click()
{
    if (m_generator->currentFile().empty()) {
        SaveAs1Click();
        return;
    }
    try {
        m_generator->saveReportFile(m_generator->currentFile());
        m_generator->storeSettings();
    } catch (const std::exception &) {
        Prompt().ShowMessage(this, QStringLiteral("Save event failed"), TMessageKind::Warning);
    }
    refreshAll();
    setCaption();
}

void TfrmBaseGen::SaveAs1Click()
{
    TFileDialogOptions options;
    options.defaultExtension = QStringLiteral("rpt");
    options.filter = QStringLiteral("Report files(*.rpt)|*.rpt|All files(*.*)|*.*");
    const std::string current = m_generator->currentFile();
    // With a current file the dialog starts at it; otherwise it starts in the folder of the stored
    // path, or the reports folder when none is stored, with the report name as file name.
    if (!current.empty()) {
        options.folder = QFileInfo(FromUtf8(current)).absolutePath();
        options.fileName = FromUtf8(current);
    } else {
        const std::string stored = m_context.settings->ReadString(kProfileSection, m_generator->reportName(), "");
        options.folder = stored.empty() ? FromUtf8(ReportsFolder(m_context.appPath)) : QFileInfo(FromUtf8(stored)).absolutePath();
        options.fileName = QString::fromStdString(m_generator->reportName());
    }
    const QString chosen = Prompt().SaveFile(this, options);
    if (chosen.isEmpty())
        return;
    try {
        m_generator->saveReportFile(chosen.toStdString());
        m_context.settings->WriteString(kProfileSection, m_generator->reportName(), chosen.toStdString());
        PushRecentReportFile(*m_context.settings, m_generator->reportName(), chosen.toStdString());
    } catch (const std::exception &) {
        Prompt().ShowMessage(this, QStringLiteral("SaveAs event failed"), TMessageKind::Warning);
    }
    rebuildRecentMenu();
    refreshAll();
    setCaption();
}

void TfrmBaseGen::New1Click()
{
    if (!askToSave())
        return;
    m_generator->newReport();
    refreshAll();
    setCaption();
}

// Records are rebuilt only when a movement is present; errors are shown, and the controls are
// refreshed either way.
void TfrmBaseGen::selectDefault(int index)
{
    try {
        m_generator->selectDefault(index);
        if (m_context.movement)
            m_records = m_generator->buildPipelineFile(*m_context.movement);
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
    refreshAll();
    setCaption();
}

void TfrmBaseGen::saveAsDefault()
{
    std::vector<std::string> names;
    for (const TDefaultReport &entry : m_generator->defaults())
        names.push_back(entry.name);
    // A "New item" entry is added last and preselected, so the dialog opens on saving a new
    // default rather than overwriting one. The protected count is passed to the dialog.
    names.push_back("New item");
    TfrmDefMenus dialog(names, static_cast<int>(names.size()) - 1, true, m_generator->protectedDefaults(), this);
    dialog.setButtonCaption(QStringLiteral("Save"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        m_generator->saveAsDefault(dialog.selectedIndex(), dialog.names()[static_cast<std::size_t>(dialog.selectedIndex())]);
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
    rebuildDefaultsMenu();
    refreshAll();
    setCaption();
}

void TfrmBaseGen::deleteDefault()
{
    std::vector<std::string> names;
    for (const TDefaultReport &entry : m_generator->defaults())
        names.push_back(entry.name);
    // With no defaults there is nothing to offer, so no dialog opens.
    if (names.empty())
        return;
    TfrmDefMenus dialog(names, static_cast<int>(names.size()) - 1, false, m_generator->protectedDefaults(), this);
    dialog.setButtonCaption(QStringLiteral("Delete"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int index = dialog.selectedIndex();
    // Indices below the protected count and out of range are ignored, so protected defaults cannot
    // be deleted from here.
    if (index < m_generator->protectedDefaults() || index >= static_cast<int>(names.size()))
        return;
    const QString question = QStringLiteral("Do you wish to delete the default entry ") + Shown(names[static_cast<std::size_t>(index)]);
    if (Prompt().Ask(this, question, TQuestion::YesNo) != TAnswer::Yes)
        return;
    try {
        m_generator->deleteDefault(index);
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
    rebuildDefaultsMenu();
}

// Adds nothing to the base close handling; the settings are stored in the destructor instead.
void TfrmBaseGen::closeEvent(QCloseEvent *event)
{
    TScriptableDialog::closeEvent(event);
}

// Report type 2 keeps its own name; any other type uses the name for type 0. The second argument 0
// selects the pairs name.
TfrmGenUserGuide::TfrmGenUserGuide(int reportType, TGuideContext context, QWidget *parent)
    : TfrmBaseGen(GuideVariant::PairsTable, ReportNameFor(reportType == 2 ? 2 : 0, 0), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmGenUserGuide"));
}

// Same report type rule as the pairs table, with 1 as the second argument for individuals.
TfrmGenIndivGuide::TfrmGenIndivGuide(int reportType, TGuideContext context, QWidget *parent)
    : TfrmBaseGen(GuideVariant::IndividualsTable, ReportNameFor(reportType == 2 ? 2 : 0, 1), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmGenIndivGuide"));
}

TfrmGenPersonGuide::TfrmGenPersonGuide(TGuideContext context, QWidget *parent)
    : TfrmBaseGen(GuideVariant::PairsPersonal, ReportNameFor(1, 0), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmGenPersonGuide"));
}

TfrmGenPlayerGuide::TfrmGenPlayerGuide(TGuideContext context, QWidget *parent)
    : TfrmBaseGen(GuideVariant::PlayersPersonal, ReportNameFor(1, 1), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmGenPlayerGuide"));
}

// Report type 1 gives a personal guide, any other type a table guide; movement class 0 means
// pairs, any other class individuals or players. The caller owns the window returned.
std::unique_ptr<TfrmBaseGen> CreateGenerator(int reportType, int movementClass, TGuideContext context, QWidget *parent)
{
    const bool pairs = movementClass == 0;
    if (reportType == 1) {
        if (pairs)
            return std::make_unique<TfrmGenPersonGuide>(std::move(context), parent);
        return std::make_unique<TfrmGenPlayerGuide>(std::move(context), parent);
    }
    if (pairs)
        return std::make_unique<TfrmGenUserGuide>(reportType, std::move(context), parent);
    return std::make_unique<TfrmGenIndivGuide>(reportType, std::move(context), parent);
}

} // namespace tavrin
