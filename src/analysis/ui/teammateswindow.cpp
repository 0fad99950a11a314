/*
 * Edits the team-mates rows of a movement in a two-column grid. The constructor reads m_rows from
 * the file using the header's table count. ShowRows copies m_rows into the grid, and CellChanged
 * copies typed values back. Calculate recomputes the rows in place from the group count and
 * stationary option and shows them again, and Save writes m_rows to the file. An event filter
 * makes the Left and Right arrow keys wrap between the two columns across rows.
 */
#include "analysis/ui/teammateswindow.h"

#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/movementfile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

TfrmTeamMates::TfrmTeamMates(TMovementFile &file, TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_file(file)
    , m_settings(settings)
    , m_rows(ReadMateRows(file, file.GetHeader() ? file.GetHeader()->Tables : 0))
{
    setObjectName(QStringLiteral("frmTeamMates"));
    setWindowTitle(QLatin1String(kTeamMatesCaption));
    auto *layout = new QVBoxLayout(this);
    grMates = new QTableWidget(this);
    grMates->setObjectName(QStringLiteral("grMates"));
    grMates->setColumnCount(2);
    grMates->setHorizontalHeaderLabels({QStringLiteral("Pair 1"), QStringLiteral("Pair 2")});
    grMates->horizontalHeader()->setDefaultSectionSize(grMates->fontMetrics().horizontalAdvance(QStringLiteral("Pair 1")) + 30);
    grMates->verticalHeader()->setMinimumWidth(grMates->fontMetrics().horizontalAdvance(QStringLiteral("Team")) + 12);
    if (auto *corner = grMates->findChild<QAbstractButton *>())
        corner->setText(QStringLiteral("Team"));
    // With the filter installed, eventFilter sees the grid's key presses before the table handles
    // them.
    grMates->installEventFilter(this);
    layout->addWidget(grMates, 1);

    auto *options = new QHBoxLayout;
    auto *groupsLabel = new QLabel(QStringLiteral("No. of groups"), this);
    nfGroups = CountField(this, "nfGroups", 45);
    // A minimum of 1 keeps the group count passed to CalculateMateRows above zero.
    nfGroups->setMinimum(1);
    nfGroups->setValue(1);
    groupsLabel->setBuddy(nfGroups);
    cbStationary = new QCheckBox(QStringLiteral("Stationary pairs"), this);
    cbStationary->setObjectName(QStringLiteral("cbStationary"));
    cbStationary->setChecked(true);
    options->addWidget(groupsLabel);
    options->addWidget(nfGroups);
    options->addWidget(cbStationary);
    options->addStretch(1);
    layout->addLayout(options);

    auto *buttons = new QHBoxLayout;
    auto *calculate = new QPushButton(QStringLiteral("Calculate"), this);
    calculate->setObjectName(QStringLiteral("btnCalculate"));
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(calculate);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(calculate, &QPushButton::clicked, this, &TfrmTeamMates::CalculateClick);
    connect(save, &QPushButton::clicked, this, [this] { ReportErrors(this, [this] { SaveClick(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The signal also fires for the setItem calls in ShowRows, which is why CellChanged checks
    // m_filling.
    connect(grMates, &QTableWidget::cellChanged, this, &TfrmTeamMates::CellChanged);
    resize(320, 480);
    RestoreDialogPlacement(*this, m_settings);
    ShowRows();
}

TfrmTeamMates::~TfrmTeamMates()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmTeamMates::ShowRows()
{
    // m_filling is set because setItem emits cellChanged. Without it, CellChanged would parse each
    // half-built row and write it back into m_rows during the fill.
    m_filling = true;
    grMates->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < grMates->rowCount(); ++row) {
        const auto [first, second] = m_rows[row];
        grMates->setItem(row, 0, new QTableWidgetItem(QString::number(first)));
        grMates->setItem(row, 1, new QTableWidgetItem(QString::number(second)));
        grMates->item(row, 0)->setTextAlignment(Qt::AlignCenter);
        grMates->item(row, 1)->setTextAlignment(Qt::AlignCenter);
    }
    m_filling = false;
}

void TfrmTeamMates::CellChanged(int row, int column)
{
    // Changes made by ShowRows, and rows beyond m_rows, are ignored.
    if (m_filling || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    bool ok = false;
    const int number = grMates->item(row, column)->text().trimmed().toInt(&ok);
    // Text that is not an integer is rejected by redrawing every row from m_rows. For example,
    // typing "x" over a 3 brings back the 3.
    if (!ok) {
        ShowRows();
        return;
    }
    (column == 0 ? m_rows[row].first : m_rows[row].second) = number;
}

void TfrmTeamMates::CalculateClick()
{
    // The current row count is passed along with m_rows, which is recomputed in place.
    CalculateMateRows(m_rows, static_cast<int>(m_rows.size()), nfGroups->value(), cbStationary->isChecked());
    ShowRows();
}

void TfrmTeamMates::SaveClick()
{
    SaveMateRows(m_file, m_rows);
}

// Left in the first column moves to the second column of the previous row, wrapping from row 0 to
// the last row. Right in the second column moves to the first column of the next row, wrapping to
// row 0; with 3 rows, Right at (2, 1) goes to (0, 0). Returning true consumes the key, and false
// leaves it to the table.
bool TfrmTeamMates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != grMates || event->type() != QEvent::KeyPress)
        return TScriptableDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int rows = grMates->rowCount();
    const int row = grMates->currentRow();
    const int column = grMates->currentColumn();
    // With an empty grid or no current cell, the key is left to the table.
    if (rows == 0 || row < 0)
        return false;
    if (key->key() == Qt::Key_Left && column == 0) {
        grMates->setCurrentCell(row > 0 ? row - 1 : rows - 1, 1);
        return true;
    }
    if (key->key() == Qt::Key_Right && column == 1) {
        grMates->setCurrentCell(row < rows - 1 ? row + 1 : 0, 0);
        return true;
    }
    return false;
}

} // namespace tavrin
