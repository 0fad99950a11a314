/*
 * Builds an odd-team round robin schedule from pattern lines, shows it in a read-only table and
 * saves it in one of three formats. The patterns are read on each show that the program requests.
 * FormShow loads the patterns and resets the team count with its signal blocked. It then calls
 * nfTeamsChange itself, so the schedule is built once per show. Each later change of the count
 * rebuilds m_schedule from the cached m_patternLines. ShowGrid and Button3Click both read
 * m_schedule, so the table and the export match the schedule built last.
 */
#include "generators/ui/oddteamsdialog.h"

#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/paths.h"
#include "store/settingkeys.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// Minimum pixel widths for the first column, the second column and every later column; ShowGrid
// widens any of them to fit what the column holds.
constexpr int kFirstColumnWidth = 60;
constexpr int kThreeWayColumnWidth = 75;
constexpr int kSlotColumnWidth = 50;

// Maps the export group's checked id to a format: 1 is HTML, 2 is Word, and anything else (0, or
// -1 when no button is checked) is text.
TRoundRobinFormat FormatOf(int id)
{
    return id == 1 ? TRoundRobinFormat::Html : id == 2 ? TRoundRobinFormat::Word : TRoundRobinFormat::Text;
}

// The save dialog filter alternates caption and pattern, separated by '|'; the empty string comes
// back only for a value outside the enum.
QString FilterOf(TRoundRobinFormat format)
{
    switch (format) {
    case TRoundRobinFormat::Text:
        return QStringLiteral("Text files(*.txt)|*.txt|All files(*.*)|*.*");
    case TRoundRobinFormat::Html:
        return QStringLiteral("HTML files(*.htm)|*.htm|All files(*.*)|*.*");
    case TRoundRobinFormat::Word:
        return QStringLiteral("Word doc files(*.doc)|*.doc|All files(*.*)|*.*");
    }
    return {};
}

} // namespace

// Only builds and wires the widgets; the schedule stays empty until the first show, and
// Button3Click ignores the enabled Export button until then.
TfrmOddTeams::TfrmOddTeams(const std::string &appPath, QWidget *parent)
    : TScriptableDialog(parent)
    , m_appPath(appPath)
{
    setObjectName(QStringLiteral("frmOddTeams"));
    setWindowTitle(QLatin1String(kOddTeamsCaption));

    m_teams = CountField(this, "nfTeams", 99);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("RRTable"));
    // Cells are rebuilt from the schedule on every count change, so edits would be lost anyway.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Table row r shows schedule row r+1, because schedule row 0 becomes the column headers.
    m_grid->verticalHeader()->hide();
    QGroupBox *formats =
        RadioGroup(this, QStringLiteral("Export format"), "rgType", {"Text", "HTML", "Word doc"}, m_formats);
    // Text is the default format; FormShow never resets it, so the choice carries over to later
    // shows.
    m_formats->button(0)->setChecked(true);
    m_export = new QPushButton(QStringLiteral("&Export"), this);
    m_export->setObjectName(QStringLiteral("Button3"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Button2"));

    auto *count = new QFormLayout;
    count->addRow(QStringLiteral("Number of teams"), m_teams);
    auto *side = new QVBoxLayout;
    side->addLayout(count);
    side->addWidget(formats);
    side->addStretch();
    side->addWidget(m_export);
    side->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);
    resize(900, 560);

    // valueChanged fires on every step of the spin box, so each change rebuilds the whole
    // schedule.
    connect(m_teams, &QSpinBox::valueChanged, this, &TfrmOddTeams::nfTeamsChange);
    connect(m_export, &QPushButton::clicked, this, &TfrmOddTeams::Button3Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmOddTeams::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show the program asks for reloads the patterns and resets the count.
    if (!event->spontaneous())
        FormShow();
}

void TfrmOddTeams::FormShow()
{
    m_patternLines.clear();
    // The clear above means a failed load leaves no lines from the previous show, and Build then
    // runs with none.
    ReportErrors(this, [this] { m_patternLines = LoadRoundRobinPatterns(m_appPath); });
    {
        // Blocked so setValue does not call nfTeamsChange. The explicit call below then rebuilds
        // once, even when the value was already kMinRoundRobinTeams and valueChanged would not
        // fire.
        const QSignalBlocker quiet(m_teams);
        m_teams->setValue(kMinRoundRobinTeams);
    }
    nfTeamsChange();
}

void TfrmOddTeams::nfTeamsChange()
{
    // Reset first so that if Build throws, the table shows an empty schedule instead of the
    // previous count's, and Export is disabled.
    m_schedule = TOddTeamsSchedule();
    bool faulty = false;
    ReportErrors(this, [&] {
        m_schedule = TOddTeamsSchedule::Build(m_teams->value(), m_patternLines);
        // Validate runs only after Build succeeded; a throw leaves faulty false, so only the error
        // report appears, not the faulty-draw message as well.
        faulty = !m_schedule.Validate();
    });
    // The table is redrawn before the message, so the faulty draw is already on screen behind the
    // prompt.
    ShowGrid();
    if (faulty)
        Prompt().ShowMessage(this, QLatin1String(kDrawIsFaulty));
}

void TfrmOddTeams::ShowGrid()
{
    const int columns = m_schedule.GridColumns();
    const int rows = m_schedule.GridRows();
    m_grid->clear();
    m_grid->setColumnCount(columns);
    // Schedule row 0 becomes the header labels, so the table gets rows-1 rows; e.g. 8 schedule
    // rows give 7 table rows, while 1 or 0 give a single empty row.
    m_grid->setRowCount(rows - 1 > 0 ? rows - 1 : 1);
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles << QString::fromStdString(m_schedule.GridText(0, column));
    m_grid->setHorizontalHeaderLabels(titles);
    for (int row = 1; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto *cell = new QTableWidgetItem(QString::fromStdString(m_schedule.GridText(row, column)));
            cell->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(row - 1, column, cell);
        }
    }
    for (int column = 0; column < columns; ++column) {
        // E.g. a later column whose contents measure 38 pixels stays at 50, and one measuring 64
        // becomes 64.
        const int designed = column == 0 ? kFirstColumnWidth : column == 1 ? kThreeWayColumnWidth : kSlotColumnWidth;
        // Never narrower than what the column holds, whatever the font.
        m_grid->resizeColumnToContents(column);
        m_grid->setColumnWidth(column, std::max(designed, m_grid->columnWidth(column)));
    }
    m_export->setEnabled(!m_schedule.IsEmpty());
}

void TfrmOddTeams::Button3Click()
{
    // The button is enabled from construction until ShowGrid first runs, so a click on an empty
    // schedule must be ignored here.
    if (m_schedule.IsEmpty())
        return;
    ReportErrors(this, [this] {
        const TRoundRobinFormat format = FormatOf(m_formats->checkedId());
        // The stored export folder seeds both the dialog's folder and the default file name; a
        // missing key gives an empty string.
        const std::string exportPath = m_settings.ReadString(kProfileSection, keys::kExportPath, "");
        TFileDialogOptions save;
        save.folder = QString::fromStdString(exportPath);
        save.fileName = QString::fromStdString(RoundRobinDefaultName(exportPath, m_schedule.Teams(), format));
        save.filter = FilterOf(format);
        save.defaultExtension = QLatin1String(RoundRobinExtension(format));
        const QString path = Prompt().SaveFile(this, save);
        // An empty path means no file was chosen, and nothing is written.
        if (path.isEmpty())
            return;
        // Anything SaveRoundRobin throws is shown by ReportErrors, like the steps before it.
        SaveRoundRobin(path.toStdString(), m_schedule, format);
    });
}

} // namespace tavrin
