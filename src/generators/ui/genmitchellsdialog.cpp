/*
 * Builds and runs the dialog that generates Mitchell movements for a range of table counts into a
 * library. Run stores the application path, library and index for one exec and clears the index
 * pointer afterwards, so Generate can only run while the dialog is shown through Run. Choosing odd
 * or even counts or a half table refills the movement type list. Each type choice applies that
 * type's defaults through ApplyAllMitchellsTypeDefaults and shows them in the count and rover
 * controls. Options reads every control into one TAllMitchellsOptions, which Button1Click checks
 * and Generate passes to the web rover or the all Mitchells generator under a progress dialog.
 */
#include "generators/ui/genmitchellsdialog.h"

#include "analysis/texthelpers.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

namespace {

template <typename Widget>
Widget *Named(Widget *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

} // namespace

TfrmGenMitchells::TfrmGenMitchells(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmGenMitchells"));
    setWindowTitle(QLatin1String(kGenMitchellsCaption));
    BuildControls();
    RestoreDialogPlacement(*this, m_settings);
}

TfrmGenMitchells::~TfrmGenMitchells()
{
    try {
        SaveDialogPlacement(*this, m_settings);
    } catch (const std::exception &) {
        // The placement is a convenience; a settings file that cannot be written loses it.
    }
}

void TfrmGenMitchells::BuildControls()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    auto *range = new QGroupBox(QStringLiteral("Range of tables"), this);
    auto *rangeLayout = new QHBoxLayout(range);
    // Both ends of the table range accept 3 to 45 tables.
    nfTables = NumberField(range, "nfTables", 3, 45);
    nfToTables = NumberField(range, "nfToTables", 3, 45);
    rangeLayout->addWidget(nfTables);
    rangeLayout->addWidget(new QLabel(QStringLiteral("to"), range));
    rangeLayout->addWidget(nfToTables);
    left->addWidget(range);

    rgLimit = RadioGroup(this, QStringLiteral("Limit numbers of tables to"), "rgLimit", {"odd numbers", "even numbers"},
                         m_limit);
    m_limit->button(0)->setChecked(true);
    left->addWidget(rgLimit);

    rgHalfTable = RadioGroup(this, QStringLiteral("Half table details"), "rgHalfTable",
                             {"None", "NS missing", "EW missing"}, m_halfTable);
    m_halfTable->button(htNone)->setChecked(true);
    auto *halfLayout = static_cast<QVBoxLayout *>(rgHalfTable->layout());
    rbHighest = Named(new QRadioButton(QStringLiteral("At highest table"), rgHalfTable), "rbHighest");
    rbAt = Named(new QRadioButton(QStringLiteral("At table number"), rgHalfTable), "rbAt");
    nfHalfTable = NumberField(rgHalfTable, "nfHalfTable", 0, 45);
    // rbHighest and rbAt sit in the half-table box but form their own exclusive group, apart from
    // the None, NS missing and EW missing choices.
    auto *where = new QButtonGroup(rgHalfTable);
    where->addButton(rbHighest);
    where->addButton(rbAt);
    rbHighest->setChecked(true);
    auto *atRow = new QHBoxLayout;
    atRow->addWidget(rbAt);
    atRow->addWidget(nfHalfTable);
    halfLayout->addWidget(rbHighest);
    halfLayout->addLayout(atRow);
    left->addWidget(rgHalfTable);

    auto *typeForm = new QFormLayout;
    cbMovementType = Named(new QComboBox(this), "cbMovementType");
    typeForm->addRow(QStringLiteral("Movement type"), cbMovementType);
    left->addLayout(typeForm);
    cbScramble = Named(new QCheckBox(QStringLiteral("Scrambled Mitchell (one winner)"), this), "cbScramble");
    cbBarometer = Named(new QCheckBox(QStringLiteral("Boards are shared across movement (barometer)"), this),
                        "cbBarometer");
    left->addWidget(cbScramble);
    left->addWidget(cbBarometer);
    m_note = Named(new QLabel(this), "lbNote");
    m_note->setWordWrap(true);
    left->addWidget(m_note);
    left->addStretch(1);

    // Builds a box with a "tables less" field starting at 0 and a fixed field starting at 1, both
    // up to 45. The less radio starts checked, and both radios re-run rbNoTabsClick so only the
    // chosen field is editable.
    auto countGroup = [this](const QString &caption, const char *lessButton, const char *lessField,
                             const char *fixedButton, const char *fixedField, QRadioButton *&less, QSpinBox *&lessBox,
                             QRadioButton *&fixed, QSpinBox *&fixedBox) {
        auto *group = new QGroupBox(caption, this);
        auto *grid = new QGridLayout(group);
        less = Named(new QRadioButton(QStringLiteral("The number of tables less:"), group), lessButton);
        fixed = Named(new QRadioButton(QStringLiteral("Always the same number:"), group), fixedButton);
        lessBox = NumberField(group, lessField, 0, 45);
        fixedBox = NumberField(group, fixedField, 1, 45);
        grid->addWidget(less, 0, 0);
        grid->addWidget(lessBox, 0, 1);
        grid->addWidget(fixed, 1, 0);
        grid->addWidget(fixedBox, 1, 1);
        less->setChecked(true);
        connect(less, &QRadioButton::clicked, this, &TfrmGenMitchells::rbNoTabsClick);
        connect(fixed, &QRadioButton::clicked, this, &TfrmGenMitchells::rbNoTabsClick);
        return group;
    };
    right->addWidget(countGroup(QStringLiteral("Number of rounds"), "rbNoTabsM1", "nfLess", "rbUseRnds", "nfRounds",
                                rbNoTabsM1, nfLess, rbUseRnds, nfRounds));
    right->addWidget(countGroup(QStringLiteral("Number of board sets"), "rbSetsM1", "nfSLess", "rbUseSets", "nfSets",
                                rbSetsM1, nfSLess, rbUseSets, nfSets));

    m_roverGroup = Named(new QGroupBox(QStringLiteral("N-S rover options"), this), "gbRover");
    auto *roverLayout = new QVBoxLayout(m_roverGroup);
    auto *roverForm = new QFormLayout;
    nfNSRStart = NumberField(m_roverGroup, "nfNSRStart", 1, 45);
    roverForm->addRow(QStringLiteral("Rover pair start table"), nfNSRStart);
    roverLayout->addLayout(roverForm);
    roverLayout->addWidget(RadioGroup(m_roverGroup, QStringLiteral("NS pair replaced after skip"), "rgNSEStart",
                                      {"Next higher pair", "Next lower pair"}, m_roverReplaces));
    m_roverReplaces->button(0)->setChecked(true);
    right->addWidget(m_roverGroup);

    auto *naming = new QGroupBox(QStringLiteral("Naming options"), this);
    auto *namingLayout = new QFormLayout(naming);
    edPrefix = Named(new QLineEdit(naming), "edPrefix");
    namingLayout->addRow(QStringLiteral("Prefix"), edPrefix);
    cbTables = Named(new QCheckBox(QStringLiteral("Include tables"), naming), "cbTables");
    cbRounds = Named(new QCheckBox(QStringLiteral("Include rounds"), naming), "cbRounds");
    cbWinners = Named(new QCheckBox(QStringLiteral("Include winners"), naming), "cbWinners");
    cbSets = Named(new QCheckBox(QStringLiteral("Include sets"), naming), "cbSets");
    // Tables, rounds and sets start included in the name; winners does not.
    for (QCheckBox *box : {cbTables, cbRounds, cbSets})
        box->setChecked(true);
    for (QCheckBox *box : {cbTables, cbRounds, cbWinners, cbSets})
        namingLayout->addRow(box);
    right->addWidget(naming);

    cbBalance = Named(new QCheckBox(QStringLiteral("Balance using round switching"), this), "cbBalance");
    cbBalance->hide();
    // Both start hidden; rgInclude is shown only while cbBalance is checked.
    rgInclude = RadioGroup(this, QStringLiteral("Include"), "rgInclude", {"Round 1", "Round 2", "Last round"},
                           m_include);
    rgInclude->hide();
    right->addWidget(cbBalance);
    right->addWidget(rgInclude);

    auto *buttons = new QHBoxLayout;
    auto *generate = Named(new QPushButton(QStringLiteral("Generate"), this), "Button1");
    generate->setDefault(true);
    auto *cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "Button2");
    buttons->addStretch(1);
    buttons->addWidget(generate);
    buttons->addWidget(cancel);
    right->addStretch(1);
    right->addLayout(buttons);

    connect(m_limit, &QButtonGroup::idClicked, this, &TfrmGenMitchells::rgLimitClick);
    connect(m_halfTable, &QButtonGroup::idClicked, this, &TfrmGenMitchells::rgHalfTableClick);
    // activated fires only on a user's choice, not on setCurrentIndex, so FillTypes calls
    // cbMovementTypeChange itself.
    connect(cbMovementType, &QComboBox::activated, this, &TfrmGenMitchells::cbMovementTypeChange);
    // The prime check runs when the sets field loses focus or Return is pressed in it.
    connect(nfSets, &QSpinBox::editingFinished, this, &TfrmGenMitchells::nfSetsAfterExit);
    connect(cbBalance, &QCheckBox::clicked, this, &TfrmGenMitchells::cbBalanceClick);
    connect(generate, &QPushButton::clicked, this, &TfrmGenMitchells::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmGenMitchells::Run(const std::string &appPath, const std::string &library, TIndexFile &index)
{
    m_appPath = appPath;
    m_library = library;
    m_index = &index;
    // m_made starts empty on each run and is filled only when a generator returns.
    m_made.clear();
    FormShow();
    const int result = exec();
    // The index reference is dropped once exec returns; Button1Click ignores clicks while it is
    // null.
    m_index = nullptr;
    return result;
}

void TfrmGenMitchells::FormShow()
{
    // An empty type list marks the first showing. Defaults are set once, and rgHalfTableClick
    // fills the type list through rgLimitClick; later showings keep the user's choices.
    if (cbMovementType->count() == 0) {
        cbScramble->setChecked(false);
        cbBalance->setChecked(false);
        cbBarometer->setChecked(false);
        rgInclude->hide();
        nfToTables->setValue(20);
        m_halfTable->button(htNone)->setChecked(true);
        rgHalfTableClick();
        nfHalfTable->setValue(0);
    }
    nfTables->setFocus();
    // A prefix is made only when the field is empty: "Gen" followed by today's date as yyyyMMdd.
    if (edPrefix->text().isEmpty())
        edPrefix->setText(QStringLiteral("Gen") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

void TfrmGenMitchells::FillTypes(const std::vector<int> &types)
{
    cbMovementType->clear();
    for (int type : types)
        cbMovementType->addItem(FromWindows1252(MitchellTypeName(type)), type);
    cbMovementType->setCurrentIndex(0);
    cbMovementTypeChange();
}

void TfrmGenMitchells::rgLimitClick()
{
    // The offered types depend on odd or even counts and on the half-table choice.
    FillTypes(AllMitchellsTypes(m_limit->checkedId() == 1, m_halfTable->checkedId()));
}

void TfrmGenMitchells::rgHalfTableClick()
{
    const bool none = m_halfTable->checkedId() == htNone;
    rbHighest->setEnabled(!none);
    rbAt->setEnabled(!none);
    nfHalfTable->setEnabled(!none);
    // Choosing a half table resets its place to the highest table and the number field to 1.
    if (!none) {
        rbHighest->setChecked(true);
        nfHalfTable->setValue(1);
    }
    rgLimitClick();
}

void TfrmGenMitchells::ShowCountRules(const TAllMitchellsOptions &options)
{
    const int tables = nfTables->value();
    (options.Rounds.FollowTables ? rbNoTabsM1 : rbUseRnds)->setChecked(true);
    (options.Sets.FollowTables ? rbSetsM1 : rbUseSets)->setChecked(true);
    nfLess->setValue(options.Rounds.Less);
    nfSLess->setValue(options.Sets.Less);
    // The fixed fields show the count each rule gives for the first table count, raised to at
    // least 1, which is the fixed fields' minimum.
    nfRounds->setValue(std::max(options.Rounds.For(tables), 1));
    nfSets->setValue(std::max(options.Sets.For(tables), 1));
    rbNoTabsClick();
}

void TfrmGenMitchells::cbMovementTypeChange()
{
    // The options are read from the controls as they stand, changed to the type's defaults and
    // written back; the returned note goes to lbNote.
    TAllMitchellsOptions options = Options();
    const std::string note = ApplyAllMitchellsTypeDefaults(options);
    ShowCountRules(options);
    const int type = options.MovementType;
    // Hesitation Bowman and pivot Mitchell types take their scramble state from the defaults and
    // the user cannot change it.
    const bool hesitation = type == mtHesitationBowman || type == mtPivotMitchell;
    cbScramble->setChecked(options.Scrambled);
    cbScramble->setEnabled(!hesitation);
    m_roverGroup->setVisible(type == mtNSRover);
    m_note->setText(QString::fromLatin1(note.c_str()));
    rgHalfTable->setEnabled(type != mtNSRover);
    // An NS rover type shows the rover box, disables the half-table choice and resets the rover
    // start, the replacement choice and the half-table fields.
    if (type == mtNSRover) {
        nfNSRStart->setValue(options.RoverStart);
        m_roverReplaces->button(0)->setChecked(true);
        nfHalfTable->setValue(0);
        rbHighest->setChecked(true);
    }
}

void TfrmGenMitchells::rbNoTabsClick()
{
    nfRounds->setEnabled(rbUseRnds->isChecked());
    nfLess->setEnabled(rbNoTabsM1->isChecked());
    nfSets->setEnabled(rbUseSets->isChecked());
    nfSLess->setEnabled(rbSetsM1->isChecked());
}

void TfrmGenMitchells::nfSetsAfterExit()
{
    // Only App Mitchell needs a small odd prime set count; the value is kept, the user is told,
    // and focus returns to the field.
    if (cbMovementType->currentData().toInt() != mtAppMitchell || IsSmallOddPrime(nfSets->value()))
        return;
    Prompt().ShowMessage(this, QLatin1String(kPrimeSetsMessage));
    nfSets->setFocus();
}

void TfrmGenMitchells::cbBalanceClick()
{
    rgInclude->setVisible(cbBalance->isChecked());
}

TAllMitchellsOptions TfrmGenMitchells::Options() const
{
    TAllMitchellsOptions options;
    options.FromTables = nfTables->value();
    options.ToTables = nfToTables->value();
    options.Even = m_limit->checkedId() == 1;
    // A checkedId of -1, meaning no half-table button is checked, is clamped to 0.
    options.HalfTable = std::max(m_halfTable->checkedId(), 0);
    options.HalfAtHighest = rbHighest->isChecked();
    options.HalfTableAt = nfHalfTable->value();
    options.MovementType = cbMovementType->currentData().toInt();
    options.Scrambled = cbScramble->isChecked();
    options.Barometer = cbBarometer->isChecked();
    options.Rounds = {rbNoTabsM1->isChecked(), nfLess->value(), nfRounds->value()};
    options.Sets = {rbSetsM1->isChecked(), nfSLess->value(), nfSets->value()};
    options.RoverStart = nfNSRStart->value();
    // Next higher unless the second button (id 1) is checked.
    options.RoverNextHigher = m_roverReplaces->checkedId() != 1;
    // The prefix is stored in Windows-1252, the encoding FillTypes converts type names from.
    options.Prefix = ToWindows1252(edPrefix->text());
    options.IncludeTables = cbTables->isChecked();
    options.IncludeRounds = cbRounds->isChecked();
    options.IncludeWinners = cbWinners->isChecked();
    options.IncludeSets = cbSets->isChecked();
    return options;
}

bool TfrmGenMitchells::Generate(const TAllMitchellsOptions &options)
{
    // The range 0..0 shows a busy bar until the first report sets the total, and the dialog
    // appears only if the work runs past 500 ms.
    QProgressDialog progress(QStringLiteral("Generating movements..."), QStringLiteral("Stop"), 0, 0, this);
    progress.setObjectName(QStringLiteral("pbGenerate"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Each report updates the bar, processes events so a Stop click is seen, and returns false
    // once Stop has been pressed.
    const TProgress report = [&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    const TMitchellParameters parameters = TMitchellParameters::Read(m_settings);
    TWaitCursor wait;
    // A web Mitchell with both the less field and the rounds field above 0 is made as web rovers,
    // passing those two raw field values whichever radio is chosen.
    const bool webRovers = options.MovementType == mtWebMitchell && nfLess->value() > 0 && nfRounds->value() > 0;
    // Returns what ReportErrors returns for the run; m_made is assigned only when the chosen
    // generator returns.
    return ReportErrors(this, [&] {
        m_made = webRovers ? GenerateWebRovers(options, nfLess->value(), nfRounds->value(), parameters, m_appPath,
                                               m_library, *m_index, report)
                           : GenerateAllMitchells(options, parameters, m_appPath, m_library, *m_index, nullptr,
                                                  report);
    });
}

void TfrmGenMitchells::Button1Click()
{
    if (!m_index)
        return;
    const TAllMitchellsOptions options = Options();
    std::string message;
    // A non-empty message stops the run and leaves the dialog open.
    AllMitchellsTableCounts(options, message);
    if (!message.empty()) {
        Prompt().ShowMessage(this, QString::fromStdString(message));
        return;
    }
    // The options were read above, so switching the count radios to the fixed fields changes only
    // the controls left for the next run.
    if (options.MovementType == mtWebMitchell && nfLess->value() > 0 && nfRounds->value() > 0) {
        rbUseRnds->setChecked(true);
        rbUseSets->setChecked(true);
        rbNoTabsClick();
    }
    // The dialog closes only when Generate returns true.
    if (Generate(options))
        accept();
}

} // namespace tavrin
