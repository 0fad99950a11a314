/*
 * Lets the director type round 1 of a new Howell into a grid, then saves it through SaveHowell.
 * Run attaches the movement file, and FormShow fills the details and the grid from it. Each cell
 * edit is written straight into the file's round-1 table records, so the file, not the grid, holds
 * the current state. The rounds decide the defaults shown for 3/4, interwoven and lowest
 * stationary pair. Save gathers the choices with Options and closes only when SaveHowell reports
 * the movement made.
 */
#include "generators/ui/howelldialog.h"

#include "generators/ui/referencechoice.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Settings key, in section Profile, holding twice the details group's minimum width; 602 is used
// when nothing is stored.
constexpr const char *kWidthKey = "WHowellMenu";
constexpr int kDefaultDetailsWidth = 602;
// Width of every grid column; FillGrid widens the last one by 20.
constexpr int kColumnWidth = 50;

// The columns of a grid row from a round-1 record, and back.
std::vector<int> RowValues(const tTableRecord &record, bool individuals)
{
    // Pairs give three columns: NS, EW and board set. For individuals, NS and EW each pack two
    // players as first*100+second, so NS 305 splits into North 3 and South 5, giving five columns.
    if (!individuals)
        return {record.NS, record.EW, record.BoardSet};
    return {record.NS / 100, record.NS % 100, record.EW / 100, record.EW % 100, record.BoardSet};
}

// Writes one grid column back into its field, the inverse of RowValues. For individuals a seat
// replaces only its half of the packed number: NS 305 with column 1 set to 7 becomes 3*100+7 =
// 307, and with column 0 set to 4 it becomes 405. Any column past 3 goes to the board set.
void PutColumn(tTableRecord &record, int column, int value, bool individuals)
{
    if (!individuals) {
        // Pair columns 0..2 index NS, EW and board set in grid order.
        int *fields[] = {&record.NS, &record.EW, &record.BoardSet};
        *fields[column] = value;
        return;
    }
    switch (column) {
    case 0: record.NS = value * 100 + record.NS % 100; break;
    case 1: record.NS = record.NS / 100 * 100 + value; break;
    case 2: record.EW = value * 100 + record.EW % 100; break;
    case 3: record.EW = record.EW / 100 * 100 + value; break;
    default: record.BoardSet = value; break;
    }
}

} // namespace

TfrmHowellMenu::TfrmHowellMenu(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmHowellMenu"));
    setWindowTitle(QLatin1String(kHowellDialogCaption));
    BuildControls();
    RestoreDialogPlacement(*this, m_settings);
    // The stored width counts the grid beside the details; the details themselves need less.
    const int storedWidth = m_settings.ReadInteger("Profile", kWidthKey, kDefaultDetailsWidth);
    // Halves the stored width and keeps it within 200..400 pixels: the default 602 gives 301, and
    // a stored 1000 gives 400.
    gbDetails->setMinimumWidth(std::clamp(storedWidth / 2, 200, 400));
}

TfrmHowellMenu::~TfrmHowellMenu()
{
    // The width is doubled back, so a minimum of 301 is stored as 602; the writes run inside
    // ReportErrors with no parent window.
    ReportErrors(nullptr, [this] {
        m_settings.WriteInteger("Profile", kWidthKey, gbDetails->minimumWidth() * 2);
        SaveDialogPlacement(*this, m_settings);
    });
}

void TfrmHowellMenu::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    // The Options menu repeats the Save and Cancel buttons; both Save paths run
    // acModifyHowellExecute.
    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    acModifyHowell = options->addAction(QStringLiteral("&Save"));
    acModifyHowell->setObjectName(QStringLiteral("acModifyHowell"));
    QAction *close2 = options->addAction(QStringLiteral("&Cancel"));
    close2->setObjectName(QStringLiteral("Close2"));
    layout->setMenuBar(bar);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    MovementTable = new QTableWidget(this);
    MovementTable->setObjectName(QStringLiteral("MovementTable"));
    // Each row is the font's line height plus 8 pixels.
    MovementTable->verticalHeader()->setDefaultSectionSize(MovementTable->fontMetrics().height() + 8);
    MovementTable->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // The dialog filters the grid's key presses so Left and Right wrap between rows; see
    // eventFilter.
    MovementTable->installEventFilter(this);
    body->addWidget(MovementTable, 1);

    gbDetails = new QGroupBox(QStringLiteral("Movement details"), this);
    gbDetails->setObjectName(QStringLiteral("gbDetails"));
    auto *details = new QVBoxLayout(gbDetails);
    auto *form = new QFormLayout;
    nfTables = NumberField(gbDetails, "nfTables", 0, 99);
    // Tables is shown only; FormShow takes it from the file header.
    nfTables->setEnabled(false);
    form->addRow(QStringLiteral("Tables"), nfTables);
    nfRounds = NumberField(gbDetails, "nfRounds", 1, 90);
    form->addRow(QStringLiteral("Rounds"), nfRounds);
    std::tie(edName, cbReference, edPage) = AddNamingRows(*form, gbDetails, true);
    nfLowStay = NumberField(gbDetails, "nfLowStay", 0, 99);
    m_lowStayLabel = new QLabel(QStringLiteral("Lowest stationary pair"), gbDetails);
    form->addRow(m_lowStayLabel, nfLowStay);
    details->addLayout(form);
    // Both checkboxes only display what ApplyHowellDefaults chose for the rounds; the director
    // cannot tick them.
    cb3qtr = CheckBox(gbDetails, QStringLiteral("3/4 Howell movement (reduced)"), "cb3qtr");
    cb3qtr->setEnabled(false);
    cbInterwoven = CheckBox(gbDetails, QStringLiteral("Interwoven"), "cbInterwoven");
    cbInterwoven->setEnabled(false);
    details->addWidget(cb3qtr);
    details->addWidget(cbInterwoven);
    details->addStretch(1);
    body->addWidget(gbDetails);

    auto *allOne = PlainButton(this, QStringLiteral("&All board sets = 1"), "Button1");
    auto *save = PlainButton(this, QStringLiteral("&Save"), "btnSave");
    save->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");
    layout->addLayout(ButtonRow({allOne, save, cancel}));

    // Each edited cell goes into the file at once; m_filling stops this while FillGrid fills the
    // grid.
    connect(MovementTable, &QTableWidget::itemChanged, this, &TfrmHowellMenu::MovementTableEdited);
    // The low-stay check and the rounds defaults run when editing finishes, not on each keystroke.
    connect(nfLowStay, &QSpinBox::editingFinished, this, &TfrmHowellMenu::nfLowStayChange);
    connect(nfRounds, &QSpinBox::editingFinished, this, &TfrmHowellMenu::nfRoundsChange);
    connect(allOne, &QPushButton::clicked, this, &TfrmHowellMenu::Button1Click);
    connect(save, &QPushButton::clicked, this, &TfrmHowellMenu::acModifyHowellExecute);
    connect(acModifyHowell, &QAction::triggered, this, &TfrmHowellMenu::acModifyHowellExecute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close2, &QAction::triggered, this, &QDialog::reject);
}

int TfrmHowellMenu::Run(TMovementFile &file, int rounds, const std::string &appPath)
{
    // The file is kept only for the modal run and reset to null afterwards, so the handlers that
    // check m_file ignore later signals.
    m_file = &file;
    m_appPath = appPath;
    // Rounds must be set before FormShow, which takes its defaults from them.
    nfRounds->setValue(rounds);
    FormShow();
    const int result = exec();
    m_file = nullptr;
    return result;
}

bool TfrmHowellMenu::Individuals() const
{
    // False when no file is attached.
    return m_file && m_file->GetHeader()->MovementClass == mcIndividuals;
}

void TfrmHowellMenu::FormShow()
{
    // Needs m_file, so it can run only from Run.
    const TMovementRecord &header = *m_file->GetHeader();
    nfTables->setValue(header.Tables);
    // Shows only the first comma-separated line of the stored name, converted from Windows-1252.
    edName->setText(FromWindows1252(FirstCommaTextLine(header.Name)));
    LoadReferenceChoice(*cbReference, m_appPath, nullptr);
    cbReference->setEditText({});
    edPage->clear();
    m_lowStayLabel->setText(Individuals() ? QStringLiteral("Lowest stationary player")
                                          : QStringLiteral("Lowest stationary pair"));
    FillGrid();
    THowellOptions options;
    // The choices come from the header and the rounds each time, not from the previous opening.
    ApplyHowellDefaults(header, nfRounds->value(), options);
    ShowChoices(options);
    MovementTable->setCurrentCell(0, 0);
    MovementTable->setFocus();
}

void TfrmHowellMenu::ShowChoices(const THowellOptions &options)
{
    cb3qtr->setChecked(options.ThreeQuarter);
    cbInterwoven->setChecked(options.Interwoven);
    nfLowStay->setValue(options.LowStay);
    nfLowStay->setVisible(!options.Interwoven);
    m_lowStayLabel->setVisible(!options.Interwoven);
}

void TfrmHowellMenu::FillGrid()
{
    // Set for the whole fill so the itemChanged signals raised by setItem do not write back into
    // the file.
    m_filling = true;
    const bool individuals = Individuals();
    const QStringList titles = individuals ? QStringList{QStringLiteral("North"), QStringLiteral("South"),
                                                         QStringLiteral("East"), QStringLiteral("West"),
                                                         QStringLiteral("Board set")}
                                           : QStringList{QStringLiteral("NS"), QStringLiteral("EW"),
                                                         QStringLiteral("Board set")};
    const std::vector<tTableRecord> firstRound = HowellFirstRound(*m_file);
    MovementTable->clear();
    // Five columns for individuals, three for pairs; one row per round-1 table.
    MovementTable->setColumnCount(static_cast<int>(titles.size()));
    MovementTable->setRowCount(static_cast<int>(firstRound.size()));
    MovementTable->setHorizontalHeaderLabels(titles);
    for (int column = 0; column < titles.size(); ++column)
        MovementTable->setColumnWidth(column, kColumnWidth + (column + 1 == titles.size() ? 20 : 0));
    for (int row = 0; row < static_cast<int>(firstRound.size()); ++row) {
        const std::vector<int> values = RowValues(firstRound[row], individuals);
        for (int column = 0; column < static_cast<int>(values.size()); ++column) {
            auto *item = new QTableWidgetItem;
            // Stored as an integer under EditRole so the cell is edited as a number.
            item->setData(Qt::EditRole, values[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MovementTable->setItem(row, column, item);
        }
    }
    m_filling = false;
}

void TfrmHowellMenu::MovementTableEdited(QTableWidgetItem *item)
{
    // Ignores changes made by FillGrid or by the clamp below, and any that arrive after Run has
    // ended.
    if (m_filling || !m_file)
        return;
    const bool individuals = Individuals();
    // Clamps to 0..999 for pairs and to 0..kMaxSeatPlayer for individuals; typing 1200 in a pair
    // column gives 999.
    const int value = std::clamp(item->data(Qt::EditRole).toInt(), 0, individuals ? kMaxSeatPlayer : 999);
    if (value != item->data(Qt::EditRole).toInt()) {
        // Writing the clamped value back raises itemChanged again; m_filling turns that second
        // call away.
        m_filling = true;
        item->setData(Qt::EditRole, value);
        m_filling = false;
    }
    // Grid row r is table r+1 of round 1; the record is copied, changed in one field and stored
    // again with PutTable.
    tTableRecord record = *m_file->FindTable(1, item->row() + 1);
    PutColumn(record, item->column(), value, individuals);
    m_file->PutTable(record);
}

bool TfrmHowellMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != MovementTable || event->type() != QEvent::KeyPress)
        return TScriptableDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int rows = MovementTable->rowCount();
    const int columns = MovementTable->columnCount();
    const int row = MovementTable->currentRow();
    const int column = MovementTable->currentColumn();
    // With an empty grid or no current cell, the key is left to the grid.
    if (rows == 0 || row < 0)
        return false;
    // The grid is typed row by row, so the arrow keys run on into the next or previous row.
    if (key == Qt::Key_Left && column == 0) {
        // With 4 rows and 3 columns, Left at row 0 column 0 moves to row 3 column 2.
        MovementTable->setCurrentCell(row == 0 ? rows - 1 : row - 1, columns - 1);
        return true;
    }
    if (key == Qt::Key_Right && column == columns - 1) {
        MovementTable->setCurrentCell(row == rows - 1 ? 0 : row + 1, 0);
        return true;
    }
    // Other keys return false, so the grid still moves and edits as usual.
    return false;
}

void TfrmHowellMenu::nfLowStayChange()
{
    if (Individuals())
        return;
    // An empty string means the value is accepted; otherwise the message is shown and focus
    // returns to the field, but the value is kept.
    const std::string problem = LowStayProblem(nfTables->value(), nfLowStay->value());
    if (problem.empty())
        return;
    Prompt().ShowMessage(this, QString::fromStdString(problem));
    nfLowStay->setFocus();
}

void TfrmHowellMenu::nfRoundsChange()
{
    if (!m_file)
        return;
    // The form follows the rounds, as when the dialog opened with them.
    THowellOptions options;
    // Overwrites the lowest stationary pair and both checkboxes with the defaults for the new
    // rounds, dropping any low-stay value typed before.
    ApplyHowellDefaults(*m_file->GetHeader(), nfRounds->value(), options);
    ShowChoices(options);
}

void TfrmHowellMenu::Button1Click()
{
    if (!m_file)
        return;
    MovementTable->setCurrentItem(MovementTable->currentItem()); // ends a cell edit
    // The board sets are changed in the file first and the grid is then refilled from it, so the
    // two agree.
    std::vector<tTableRecord> firstRound = HowellFirstRound(*m_file);
    for (tTableRecord &table : firstRound)
        table.BoardSet = 1;
    PutHowellFirstRound(*m_file, firstRound);
    FillGrid();
}

THowellOptions TfrmHowellMenu::Options() const
{
    THowellOptions options;
    options.Rounds = nfRounds->value();
    options.LowStay = nfLowStay->value();
    options.ThreeQuarter = cb3qtr->isChecked();
    options.Interwoven = cbInterwoven->isChecked();
    // Text fields are converted to Windows-1252 for the file.
    options.Name = ToWindows1252(edName->text());
    options.Reference = ToWindows1252(cbReference->currentText());
    options.Page = ToWindows1252(edPage->text());
    return options;
}

void TfrmHowellMenu::acModifyHowellExecute()
{
    if (!m_file)
        return;
    if (QWidget *editor = MovementTable->focusWidget(); editor && editor != MovementTable)
        MovementTable->setFocus(); // commits a cell being typed
    THowellOptions options = Options();
    bool made = false;
    std::string refusal;
    // SaveHowell takes the move amounts from settings and asks yes/no questions through the
    // callback; a non-empty refusal carries its reason for declining. If ReportErrors reports an
    // error, made stays false and the dialog stays open.
    ReportErrors(this, [&] {
        const TMoveAmounts amounts = ReadHowellAmounts(m_settings);
        made = SaveHowell(*m_file, options, amounts, m_appPath, [this](const std::string &question) {
            return Prompt().Ask(this, QString::fromStdString(question)) == TAnswer::Yes;
        }, refusal);
    });
    // Puts options.Rounds back in the field whether or not the save worked; setValue does not emit
    // editingFinished, so nfRoundsChange does not run again.
    nfRounds->setValue(options.Rounds);
    if (!refusal.empty())
        Prompt().ShowMessage(this, QString::fromStdString(refusal));
    // Closes as Accepted only when SaveHowell reports the movement made.
    if (made)
        accept();
}

} // namespace tavrin
