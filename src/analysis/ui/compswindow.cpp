/*
 * Builds the pair-comparisons dialog from one TComparisonsTable, which the constructor computes
 * from the movement before any widget exists. The left pane of a splitter holds the matrix and its
 * heat-map legend; the right pane holds the statistics edits and the absent-pair table. The
 * constructor fills these in the order FillMatrix, FillStatistics, FillAbsent. ColourMatrix reads
 * the matrix items that FillMatrix creates, so it can only run after them, and the heat-map
 * checkbox and SetHeatMap only recolour. The splitter width and dialog placement are read from
 * settings on construction and written back by the destructor.
 */
#include "analysis/ui/compswindow.h"

#include "analysis/absent.h"
#include "analysis/figures.h"
#include "analysis/heatmap.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Width in pixels of the matrix pane, used when the settings hold no stored width.
constexpr int kDefaultMatrixPane = 442;
// Caption and pattern pairs separated by '|', handed to the save-file prompt with the "png"
// default extension.
constexpr const char *kPictureFilter = "PNG pictures(*.png)|*.png|All files(*.*)|*.*";

// One entry drives both the creation of a read-only edit and its filling: the caption labels the
// form row, objectName lets FillStatistics find the edit again, and value is the TStatistics
// member read through a pointer to member.
struct StatisticField {
    const char *caption;
    const char *objectName;
    double TStatistics::*value;
};
// The order here is the row order of the Statistics form.
constexpr StatisticField kStatistics[] = {
    {"Average", "edAverage", &TStatistics::Mean},
    {"Maximum", "edMaximum", &TStatistics::MaxScore},
    {"Minimum", "edMinimum", &TStatistics::MinScore},
    {"Standard deviation", "edStdDev", &TStatistics::StdDev},
    {"Kurtosis", "edKurtosis", &TStatistics::Kurtosis},
    {"Calibre", "edCalibre", &TStatistics::Caliber},
    {"Normalized SD", "edNormalizedSD", &TStatistics::Imbalance},
    {"Base quality", "edBaseQuality", &TStatistics::Quality},
};

// Every figure in the statistics and absent-pair tables goes through FormatFigure, so they share
// one number style.
QString Figure(double value)
{
    return QString::fromStdString(FormatFigure(value));
}

QColor ColourOf(TRgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The flags leave out ItemIsEditable, so cells can be selected but not typed into, on top of the
// tables' NoEditTriggers.
QTableWidgetItem *NumberItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// m_table is built in the initializer list, so if MakeComparisonsTable throws, no widget is
// created and the exception leaves the constructor.
TfrmComps::TfrmComps(TMovementFile &file, bool halfBoards, TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent, Qt::Window)
    , m_file(file)
    , m_halfBoards(halfBoards)
    , m_settings(settings)
    , m_table(MakeComparisonsTable(file, halfBoards))
{
    setObjectName(QStringLiteral("frmComps"));
    setWindowTitle(QLatin1String(kCompsCaption));
    auto *layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter, 1);

    auto *matrixPane = new QWidget(m_splitter);
    auto *matrixLayout = new QVBoxLayout(matrixPane);
    matrixLayout->setContentsMargins(0, 0, 0, 0);
    grComps = new QTableWidget(matrixPane);
    grComps->setObjectName(QStringLiteral("grComps"));
    grComps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed sections take their width from setDefaultSectionSize, which FillMatrix sets from the
    // widest cell text.
    grComps->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grComps->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    matrixLayout->addWidget(grComps, 1);

    auto *legendRow = new QHBoxLayout;
    cbHeatMap = new QCheckBox(QStringLiteral("Heat map"), matrixPane);
    cbHeatMap->setObjectName(QStringLiteral("cbHeatMap"));
    // The box is checked before the toggled signal is connected, so SetHeatMap cannot run while
    // the matrix items are still missing.
    cbHeatMap->setChecked(true);
    legendRow->addWidget(cbHeatMap);
    m_legend = new QWidget(matrixPane);
    m_legend->setObjectName(QStringLiteral("pnLegend"));
    auto *legendLayout = new QVBoxLayout(m_legend);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    legendLayout->setSpacing(1);
    auto *bar = new QFrame(m_legend);
    bar->setFixedHeight(12);
    bar->setMinimumWidth(160);
    // The legend bar runs from blue through white to red. The three labels below it give the low
    // end, the average and the high end.
    bar->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0000ff, "
                                      "stop:0.5 #ffffff, stop:1 #ff0000); border: 1px solid #808080;"));
    legendLayout->addWidget(bar);
    auto *legendTexts = new QHBoxLayout;
    m_legendLow = new QLabel(m_legend);
    m_legendLow->setObjectName(QStringLiteral("lbLegendLow"));
    m_legendMiddle = new QLabel(m_legend);
    m_legendMiddle->setObjectName(QStringLiteral("lbLegendAverage"));
    m_legendHigh = new QLabel(m_legend);
    m_legendHigh->setObjectName(QStringLiteral("lbLegendHigh"));
    legendTexts->addWidget(m_legendLow);
    legendTexts->addStretch(1);
    legendTexts->addWidget(m_legendMiddle);
    legendTexts->addStretch(1);
    legendTexts->addWidget(m_legendHigh);
    legendLayout->addLayout(legendTexts);
    legendRow->addWidget(m_legend, 1);
    auto *save = new QPushButton(QStringLiteral("Save &picture..."), matrixPane);
    save->setObjectName(QStringLiteral("btnSavePicture"));
    legendRow->addWidget(save);
    matrixLayout->addLayout(legendRow);
    m_splitter->addWidget(matrixPane);

    auto *side = new QWidget(m_splitter);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *statistics = new QGroupBox(QStringLiteral("Statistics"), side);
    auto *form = new QFormLayout(statistics);
    // One line edit is made per kStatistics entry and named by its objectName, which is how
    // FillStatistics finds it later.
    for (const StatisticField &field : kStatistics) {
        auto *edit = new QLineEdit(statistics);
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setReadOnly(true);
        form->addRow(QLatin1String(field.caption), edit);
    }
    sideLayout->addWidget(statistics);
    auto *absent = new QGroupBox(QStringLiteral("One pair absent"), side);
    absent->setObjectName(QStringLiteral("gbAbsent"));
    auto *absentLayout = new QVBoxLayout(absent);
    grAbsent = new QTableWidget(absent);
    grAbsent->setObjectName(QStringLiteral("grAbsent"));
    grAbsent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grAbsent->verticalHeader()->hide();
    absentLayout->addWidget(grAbsent);
    sideLayout->addWidget(absent, 1);
    m_splitter->addWidget(side);
    // Only the matrix pane grows when the dialog is resized; the side pane keeps its width.
    m_splitter->setStretchFactor(0, 1);

    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbHeatMap, &QCheckBox::toggled, this, &TfrmComps::SetHeatMap);
    // ReportErrors shows a failure from the prompt or the PNG write against this dialog instead of
    // letting it escape the slot.
    connect(save, &QPushButton::clicked, this, [this] { ReportErrors(this, [this] { SavePictureClick(); }); });

    // The default size applies only when RestoreDialogPlacement changes nothing. The splitter
    // sizes below use width() after the restore.
    resize(900, 600);
    RestoreDialogPlacement(*this, m_settings);
    const int matrixWidth = m_settings.ReadInteger(kProfileSection, keys::kComparisonsMatrixWidth, kDefaultMatrixPane);
    // The side pane takes the rest of the width but never less than 260. For example, width 900
    // with matrix 442 gives {442, 458}, while width 600 gives {442, 260}.
    m_splitter->setSizes({matrixWidth, std::max(260, width() - matrixWidth)});
    FillMatrix();
    FillStatistics();
    FillAbsent();
    // The absent-pair group is hidden for individual movements, where FillAbsent sets only the
    // column headers.
    absent->setVisible(!m_table.Individual);
}

TfrmComps::~TfrmComps()
{
    // ReportErrors with no parent keeps a settings failure from leaving the destructor. Only a
    // positive first size is stored, so a collapsed matrix pane does not save a zero width.
    ReportErrors(nullptr, [this] {
        const QList<int> sizes = m_splitter->sizes();
        if (!sizes.isEmpty() && sizes.front() > 0)
            m_settings.WriteInteger(kProfileSection, keys::kComparisonsMatrixWidth, sizes.front());
        SaveDialogPlacement(*this, m_settings);
    });
}

// Cell (row, col) shows Scores[row][col] and stays blank when that score is empty. Pair movements
// get two extra rows below the players, Seed and BScr.
void TfrmComps::FillMatrix()
{
    const int players = m_table.Players;
    const int extra = m_table.Individual ? 0 : 2;
    grComps->setRowCount(players + extra);
    grComps->setColumnCount(players);
    QStringList columns;
    QStringList rows;
    for (int pair = 1; pair <= players; ++pair) {
        columns << QString::number(pair);
        rows << QString::number(pair);
    }
    if (!m_table.Individual)
        rows << QStringLiteral("Seed:") << QStringLiteral("BScr:");
    grComps->setHorizontalHeaderLabels(columns);
    grComps->setVerticalHeaderLabels(rows);
    // The first QAbstractButton child is taken as the table's corner button; if none is found, the
    // corner stays unlabelled.
    if (auto *corner = grComps->findChild<QAbstractButton *>())
        corner->setText(QStringLiteral("Pair:"));
    for (int row = 0; row < players; ++row) {
        for (int col = 0; col < players; ++col) {
            const std::optional<int> &score = m_table.Scores[row][col];
            grComps->setItem(row, col, NumberItem(score ? QString::number(*score) : QString()));
        }
    }
    // The !Individual test in the condition means the loop body never runs for individuals, whose
    // table has no extra rows.
    for (int col = 0; col < players && !m_table.Individual; ++col) {
        grComps->setItem(players, col, NumberItem(QString::number(m_table.SeedRank[col])));
        grComps->setItem(players + 1, col, NumberItem(QString::number(m_table.SimScore[col])));
    }
    // Every column gets the same width: the widest cell text, at least "00", plus 10 pixels. Every
    // cell read here exists, because each row and column up to rowCount was set above.
    const QFontMetrics metrics = grComps->fontMetrics();
    int widest = metrics.horizontalAdvance(QStringLiteral("00"));
    for (int row = 0; row < grComps->rowCount(); ++row) {
        for (int col = 0; col < players; ++col)
            widest = std::max(widest, metrics.horizontalAdvance(grComps->item(row, col)->text()));
    }
    grComps->horizontalHeader()->setDefaultSectionSize(widest + 10);
    grComps->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    // The vertical header must be wide enough for "BScr:", the longest row label.
    grComps->verticalHeader()->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("BScr:")) + 12);
    // Colouring must follow the filling, since it sets backgrounds on the items created above.
    ColourMatrix();
}

// The legend reads average minus spread, the average, and average plus spread, to one decimal. For
// example, average 12.0 and spread 3.5 give "8.5", "average 12.0" and "15.5". Only the Players by
// Players score cells are coloured; the Seed and BScr rows are never touched.
void TfrmComps::ColourMatrix()
{
    const bool on = cbHeatMap->isChecked();
    m_legend->setVisible(on);
    const double average = m_table.AverageComparison;
    const double spread = HeatSpread(m_table);
    m_legendLow->setText(QString::number(average - spread, 'f', 1));
    m_legendMiddle->setText(QStringLiteral("average ") + QString::number(average, 'f', 1));
    m_legendHigh->setText(QString::number(average + spread, 'f', 1));
    for (int row = 0; row < m_table.Players; ++row) {
        for (int col = 0; col < m_table.Players; ++col) {
            const std::optional<int> &score = m_table.Scores[row][col];
            QTableWidgetItem *item = grComps->item(row, col);
            if (on && score)
                item->setBackground(ColourOf(HeatColour(*score, average, spread)));
            else
                item->setBackground(QBrush());
        }
    }
}

// When code passes a value different from the box, setChecked emits toggled, which calls
// SetHeatMap again; that inner call finds the values equal and only recolours.
void TfrmComps::SetHeatMap(bool on)
{
    if (cbHeatMap->isChecked() != on)
        cbHeatMap->setChecked(on);
    ColourMatrix();
}

// Each edit is found by its objectName and filled from the TStatistics member named by the entry's
// pointer to member.
void TfrmComps::FillStatistics()
{
    for (const StatisticField &field : kStatistics)
        findChild<QLineEdit *>(QLatin1String(field.objectName))->setText(Figure(m_table.Statistics.*field.value));
}

// The headers are set even for individual movements, before the early return. For pairs there are
// two summary rows, Worst and Mean, which leave the third column empty, then one row per absent
// pair, which gives Pairs plus 2 rows.
void TfrmComps::FillAbsent()
{
    grAbsent->setColumnCount(3);
    grAbsent->setHorizontalHeaderLabels({QStringLiteral("Absent pair"), QStringLiteral("Calibre"),
                                         QStringLiteral("Normalized SD")});
    if (m_table.Individual)
        return;
    // The absent-pair figures are computed again from the file and halfBoards, not taken from
    // m_table.
    const TAbsentQuality quality = AbsentPairQuality(m_file, m_halfBoards);
    grAbsent->setRowCount(static_cast<int>(quality.Pairs.size()) + 2);
    int row = 0;
    grAbsent->setItem(row, 0, NumberItem(QStringLiteral("Worst: ") + QString::number(quality.WorstPair)));
    grAbsent->setItem(row++, 1, NumberItem(Figure(quality.WorstCaliber)));
    grAbsent->setItem(row, 0, NumberItem(QStringLiteral("Mean")));
    grAbsent->setItem(row++, 1, NumberItem(Figure(quality.MeanCaliber)));
    for (const TAbsentPair &pair : quality.Pairs) {
        grAbsent->setItem(row, 0, NumberItem(QString::number(pair.Pair)));
        grAbsent->setItem(row, 1, NumberItem(Figure(pair.Caliber)));
        grAbsent->setItem(row++, 2, NumberItem(Figure(pair.Imbalance)));
    }
    grAbsent->resizeColumnsToContents();
}

// An empty file name means the prompt was cancelled, so nothing is written. The picture is made
// from m_table alone, without the checkbox state.
void TfrmComps::SavePictureClick()
{
    TFileDialogOptions options;
    options.caption = QStringLiteral("Save the heat map");
    options.filter = QLatin1String(kPictureFilter);
    options.defaultExtension = QStringLiteral("png");
    const QString fileName = Prompt().SaveFile(this, options);
    if (fileName.isEmpty())
        return;
    // toStdString gives the file name as UTF-8.
    WriteHeatMapPng(m_table, fileName.toStdString());
}

} // namespace tavrin
