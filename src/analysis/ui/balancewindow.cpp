/*
 * A dialog that runs a balance search on a worker thread and writes its result back into the
 * movement file. Go builds TBalanceSearch from the controls and starts it in m_thread. The worker
 * emits progressed and finished through queued connections, so ShowProgress and SearchFinished run
 * on the dialog's thread. SearchFinished joins the worker, rethrows any exception it caught, and
 * writes the result. m_stop is shared with the worker; Stop and the destructor set it. Closing the
 * dialog is refused while a search is running.
 */
#include "analysis/ui/balancewindow.h"

#include "analysis/balancesearch.h"
#include "analysis/figures.h"
#include "analysis/movement.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace tavrin {

namespace {

// The search reports no total, so each progress report advances the bar by this step and the bar
// wraps around.
constexpr int kProgressStep = 10;

QString Bias(double value)
{
    return QString::fromStdString(FormatFigure(value));
}

QString Text(const char *text)
{
    return QString::fromLatin1(text);
}

// Every arrow of the movement unswitched, as a search of rounds, tables or barometer starts.
void ClearArrows(TMovementFile &file)
{
    // The header is copied so the loop bounds stay fixed while tables are rewritten.
    const TMovementRecord header = *file.GetHeader();
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            const tTableRecord *found = file.FindTable(round, table);
            // Only switched tables are rewritten; rounds and tables missing from the file are
            // skipped.
            if (!found || !found->Switched)
                continue;
            tTableRecord record = *found;
            record.Switched = false;
            file.PutTable(record);
        }
    }
}

} // namespace

TfrmBalance::TfrmBalance(TMovementFile &file, TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_file(file)
    , m_settings(settings)
{
    // Registration lets the queued progressed connection carry TBalanceProgress from the worker
    // thread.
    qRegisterMetaType<tavrin::TBalanceProgress>();
    setObjectName(QStringLiteral("frmBalance"));
    setWindowTitle(QLatin1String(kBalanceCaption));
    auto *layout = new QVBoxLayout(this);

    auto *typeBox = new QGroupBox(QStringLiteral("Balanace type"), this);
    typeBox->setObjectName(QStringLiteral("rgBalance"));
    auto *typeLayout = new QVBoxLayout(typeBox);
    m_types = new QButtonGroup(this);
    for (int type = 0; type < kBalanceTypes; ++type) {
        auto *button = new QRadioButton(QString::fromStdString(BalanceTypeName(type)), typeBox);
        button->setObjectName(QStringLiteral("rbType%1").arg(type));
        m_types->addButton(button, type);
        typeLayout->addWidget(button);
    }
    layout->addWidget(typeBox);

    auto *fields = new QGridLayout;
    m_switchesCaption = new QLabel(QStringLiteral("Number of switches"), this);
    // The upper limit is the largest int, so the field imposes no practical cap.
    nfSwitches = CountField(this, "nfSwitches", 2147483647);
    m_switchesCaption->setBuddy(nfSwitches);
    fields->addWidget(m_switchesCaption, 0, 0);
    fields->addWidget(nfSwitches, 0, 1);
    m_qualityCaption = new QLabel(QStringLiteral("Quality level"), this);
    edQuality = new QLineEdit(this);
    edQuality->setObjectName(QStringLiteral("edQuality"));
    m_qualityCaption->setBuddy(edQuality);
    fields->addWidget(m_qualityCaption, 1, 0);
    fields->addWidget(edQuality, 1, 1);
    cbLastBest = new QCheckBox(QStringLiteral("Start at last best sequence:"), this);
    cbLastBest->setObjectName(QStringLiteral("cbLastBest"));
    fields->addWidget(cbLastBest, 2, 0, 1, 2);
    cbStopOnChange = new QCheckBox(QStringLiteral("Stop on change"), this);
    cbStopOnChange->setObjectName(QStringLiteral("cbStopOnChange"));
    fields->addWidget(cbStopOnChange, 3, 0, 1, 2);
    const std::pair<const char *, QLabel **> figures[] = {
        {"Current search bias", &pfStdDev}, {"Original movement bias", &pfStartSD}, {"Maximum sequence", &pfSequence}};
    int row = 4;
    for (const auto &[caption, field] : figures) {
        // Each caption gets a framed label stored through the member pointer. The label of the
        // sequence field is kept as m_sequenceCaption.
        auto *label = new QLabel(QLatin1String(caption), this);
        *field = new QLabel(this);
        (*field)->setFrameShape(QFrame::StyledPanel);
        (*field)->setMinimumWidth((*field)->fontMetrics().horizontalAdvance(QStringLiteral("000000000000")));
        fields->addWidget(label, row, 0);
        fields->addWidget(*field, row++, 1);
        if (field == &pfSequence)
            m_sequenceCaption = label;
    }
    pfStdDev->setObjectName(QStringLiteral("pfStdDev"));
    pfStartSD->setObjectName(QStringLiteral("pfStartSD"));
    pfSequence->setObjectName(QStringLiteral("pfSequence"));
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    layout->addWidget(lbMessage);

    auto *buttons = new QHBoxLayout;
    btnGo = new QPushButton(QStringLiteral("&Go"), this);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    btnGo->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnGo);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(m_types, &QButtonGroup::idClicked, this, &TfrmBalance::TypeChanged);
    connect(nfSwitches, &QSpinBox::valueChanged, this, &TfrmBalance::SwitchesEdited);
    connect(edQuality, &QLineEdit::editingFinished, this, &TfrmBalance::QualityEdited);
    connect(btnGo, &QPushButton::clicked, this, &TfrmBalance::btnGoClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Both connections are queued so their slots run on the dialog's thread even though the worker
    // emits the signals.
    connect(this, &TfrmBalance::progressed, this, &TfrmBalance::ShowProgress, Qt::QueuedConnection);
    connect(this, &TfrmBalance::finished, this, &TfrmBalance::SearchFinished, Qt::QueuedConnection);

    RestoreDialogPlacement(*this, m_settings);
    // A negative stored thread count is read as 0.
    m_threads = std::max(m_settings.ReadInteger(kProfileSection, keys::kThreads, kDefaultThreads), 0);
    ShowMovementBias();
    pfStartSD->setText(pfStdDev->text());
    // The header's type is taken modulo 10. A value out of range, including a negative remainder,
    // falls back to btRounds in SelectType.
    SelectType(m_file.GetHeader()->BalanceType % 10);
    SetIdle(true);
}

TfrmBalance::~TfrmBalance()
{
    // The worker's lambda captures this, so the destructor asks it to stop and waits for it before
    // the members go away.
    if (m_thread) {
        m_stop = true;
        m_thread->join();
    }
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmBalance::ShowMovementBias()
{
    // A fresh model is built from the file each time, so the bias shown reflects any arrows just
    // cleared or written.
    TMovement model = TMovement::Create(m_file, false);
    pfStdDev->setText(Bias(model.StandardDeviation()));
}

void TfrmBalance::SelectType(int type)
{
    if (type < 0 || type >= kBalanceTypes)
        type = btRounds;
    m_types->button(type)->setChecked(true);
    TypeChanged();
}

void TfrmBalance::TypeChanged()
{
    const int type = m_types->checkedId();
    const TMovementRecord &header = *m_file.GetHeader();
    // m_filling stops SwitchesEdited from reacting to the setValue below. Without it, the user's
    // switch count would be overwritten and last best would be unchecked.
    m_filling = true;
    // Random searches never offer last best; the other types offer it only when the header holds a
    // start sequence of 0 or more.
    const bool lastBest = type != btRandom && LastBestStartSequence(header, type) >= 0;
    cbLastBest->setChecked(lastBest);
    cbLastBest->setEnabled(lastBest);
    const bool barometer = type == btBarometer;
    m_qualityCaption->setVisible(barometer);
    edQuality->setVisible(barometer);
    if (barometer)
        edQuality->setText(QString::fromStdString(m_settings.ReadString(kProfileSection, keys::kQuality, kDefaultQuality)));
    m_switchesCaption->setText(type == btRandom ? QStringLiteral("Random number seed") : QStringLiteral("Number of switches"));
    // A switch count entered for rounds or tables overrides the header default. Non-random types
    // need at least 1, while a random seed may be 0.
    int switches = DefaultSwitches(header, type);
    if ((type == btRounds || type == btTables) && m_enteredSwitches > 0)
        switches = m_enteredSwitches;
    if (type != btRandom && switches <= 0)
        switches = 1;
    nfSwitches->setMinimum(type == btRandom ? 0 : 1);
    nfSwitches->setValue(switches);
    m_filling = false;
}

void TfrmBalance::SwitchesEdited()
{
    if (m_filling)
        return;
    const int type = m_types->checkedId();
    if (type == btRounds || type == btTables)
        m_enteredSwitches = nfSwitches->value();
    // A hand-edited count no longer matches the stored best sequence, so starting there is
    // withdrawn.
    cbLastBest->setChecked(false);
    cbLastBest->setEnabled(false);
}

void TfrmBalance::QualityEdited()
{
    double level = 0;
    // Invalid text is reported and the stored quality level stays as it was.
    if (!ParseQualityLevel(edQuality->text().trimmed().toStdString(), level)) {
        Prompt().ShowMessage(this, Text(kInvalidQuality));
        return;
    }
    ReportErrors(this, [&] {
        m_settings.WriteString(kProfileSection, keys::kQuality, edQuality->text().trimmed().toStdString());
    });
}

void TfrmBalance::btnGoClick()
{
    // While a search runs this button is Stop: it only sets the flag, and SearchFinished cleans up
    // once the worker ends.
    if (m_thread) {
        m_stop = true;
        return;
    }
    ReportErrors(this, [this] { StartSearch(); });
}

void TfrmBalance::StartSearch()
{
    const TMovementRecord header = *m_file.GetHeader();
    const int type = m_types->checkedId();
    const int switches = nfSwitches->value();
    // A search that is too large only draws a warning and still runs, whereas too many switches
    // stops here.
    if (SearchTooLarge(type, header.Rounds, header.Tables))
        Prompt().ShowMessage(this, Text(kSearchTooLarge));
    if (TooManySwitches(type, switches, header.Rounds, header.Tables)) {
        Prompt().ShowMessage(this, Text(kTooManySwitches));
        return;
    }
    TBalanceOptions options;
    options.Type = type;
    options.Switches = switches;
    options.Threads = m_threads;
    options.StopOnChange = cbStopOnChange->isChecked();
    // The last best is used only while its box is enabled, and a negative sequence becomes 0.
    if (cbLastBest->isChecked() && cbLastBest->isEnabled())
        options.StartSequence = std::max<std::int64_t>(LastBestStartSequence(header, type), 0);
    if (type == btBarometer && !ParseQualityLevel(edQuality->text().trimmed().toStdString(), options.QualityLevel)) {
        Prompt().ShowMessage(this, Text(kInvalidQuality));
        return;
    }
    // Non-random searches start from an unswitched movement. The bias shown below is taken after
    // clearing, so the original movement bias describes that cleared movement.
    if (type != btRandom)
        ClearArrows(m_file);
    auto search = std::make_shared<TBalanceSearch>(m_file, options);
    ShowMovementBias();
    pfStartSD->setText(pfStdDev->text());
    pfSequence->setText(QString::number(options.StartSequence));
    lbMessage->clear();
    // The shared state is reset before the worker starts. The worker writes m_pending or m_error,
    // and the dialog reads them only after joining.
    m_stop = false;
    m_error = nullptr;
    m_pending.reset();
    m_progressCount = 0;
    SetIdle(false);
    // The lambda holds the search's shared_ptr so it lives as long as the thread. Every exception
    // is caught so none escapes the thread function, and finished is emitted whether the search
    // succeeded or failed.
    m_thread.emplace([this, search] {
        try {
            auto result = std::make_unique<TBalanceResult>(
                search->Run([this](const TBalanceProgress &progress) { emit progressed(progress); }, m_stop));
            m_pending = std::move(result);
        } catch (...) {
            m_error = std::current_exception();
        }
        emit finished();
    });
}

void TfrmBalance::ShowProgress(const TBalanceProgress &progress)
{
    // A report arriving after the worker has been joined is ignored.
    if (!m_thread)
        return;
    ++m_progressCount;
    // The 10th report fills the bar to 100, and the 11th wraps it to 110 % 101 = 9.
    ProgressBar1->setValue((m_progressCount * kProgressStep) % (ProgressBar1->maximum() + 1));
    pfSequence->setText(QString::number(progress.Sequence));
    // Barometer searches leave the bias field as it is.
    if (m_types->checkedId() == btBarometer)
        return;
    pfStdDev->setText(Bias(progress.BestSD));
}

void TfrmBalance::SearchFinished()
{
    if (!m_thread)
        return;
    // Joining first makes the worker's writes to m_pending and m_error visible here.
    m_thread->join();
    m_thread.reset();
    SetIdle(true);
    ReportErrors(this, [this] {
        // The exchange clears m_error so the same failure is not raised twice.
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        if (!m_pending)
            return;
        const TBalanceResult result = *m_pending;
        m_pending.reset();
        m_result = result;
        if (!result.Message.empty()) {
            lbMessage->setText(QString::fromStdString(result.Message));
            Prompt().ShowMessage(this, QString::fromStdString(result.Message));
        }
        pfSequence->setText(QString::number(result.HeaderBestSequence()));
        // As the command does: a pattern that does not lower the bias leaves the movement alone.
        if (result.HasPattern && !result.Improves()) {
            lbMessage->setText(QLatin1String(kNoBetterPattern));
            Prompt().ShowMessage(this, QLatin1String(kNoBetterPattern));
        } else if (WriteBalanceResult(m_file, result) && result.Type == btBarometer && result.BestQuality > 0) {
            char quality[32];
            std::snprintf(quality, sizeof quality, "%4.2f", result.BestQuality);
            lbMessage->setText(QStringLiteral("Quality ") + QString::fromLatin1(quality));
        }
        ShowMovementBias();
    });
}

// One button serves as both Go and Stop, and the search settings are locked while a search runs.
void TfrmBalance::SetIdle(bool idle)
{
    btnGo->setText(idle ? QStringLiteral("&Go") : QStringLiteral("&Stop"));
    ProgressBar1->setVisible(!idle);
    if (idle)
        ProgressBar1->setValue(0);
    for (QAbstractButton *button : m_types->buttons())
        button->setEnabled(idle);
    nfSwitches->setEnabled(idle);
    edQuality->setEnabled(idle);
    cbStopOnChange->setEnabled(idle);
}

bool TfrmBalance::RefuseWhileSearching()
{
    if (!m_thread)
        return false;
    Prompt().ShowMessage(this, Text(kPressStop));
    return true;
}

// The Close button's reject also goes through done, so every way of closing is refused while the
// worker is running.
void TfrmBalance::done(int result)
{
    if (RefuseWhileSearching())
        return;
    TScriptableDialog::done(result);
}

void TfrmBalance::closeEvent(QCloseEvent *event)
{
    if (RefuseWhileSearching()) {
        event->ignore();
        return;
    }
    TScriptableDialog::closeEvent(event);
}

} // namespace tavrin
