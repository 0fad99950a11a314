/*
 * Builds and drives the Mitchell generator dialog. The controls are laid out once in the
 * constructor, and Run binds a new movement file, fills the fields from its header and runs the
 * dialog modally. Choosing a half table rebuilds the list of Mitchell types. Choosing a type shows
 * that type's option groups and rewrites the fields with the type's defaults. m_settingFields
 * marks programmatic fills, so only the director's own changes set m_roundsEdited and
 * m_setsEdited, which are then passed to the defaults. Save collects every control into
 * TMitchellOptions and hands them to MakeMitchell.
 */
#include "generators/ui/mitchelldialog.h"

#include "generators/ui/referencechoice.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

TfrmMitchellMenu::TfrmMitchellMenu(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMitchellMenu"));
    setWindowTitle(QLatin1String(kMitchellDialogCaption));
    BuildControls();
    // Restored last, once every control exists; the destructor writes the placement back.
    RestoreDialogPlacement(*this, m_settings);
}

TfrmMitchellMenu::~TfrmMitchellMenu()
{
    // A destructor must not let an exception escape, so a failure to save the placement is
    // swallowed here.
    try {
        SaveDialogPlacement(*this, m_settings);
    } catch (const std::exception &) {
        // The placement is a convenience; a settings file that cannot be written loses it.
    }
}

void TfrmMitchellMenu::BuildControls()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    auto *form = new QFormLayout;
    // The table count is set from the movement header in FormShow and cannot be edited here; the
    // list of types offered depends on it.
    nfTables = NumberField(this, "nfTables", 0, kMaxMitchellTables);
    nfTables->setEnabled(false);
    form->addRow(QStringLiteral("Tables"), nfTables);
    cbMovementType = new QComboBox(this);
    cbMovementType->setObjectName(QStringLiteral("cbMovementType"));
    form->addRow(QStringLiteral("Movement type"), cbMovementType);
    nfRounds = NumberField(this, "nfRounds", 1, 45);
    form->addRow(QStringLiteral("Number of rounds"), nfRounds);
    nfSets = NumberField(this, "nfSets", 1, 45);
    form->addRow(QStringLiteral("Number of sets of boards"), nfSets);
    nfSetNo = NumberField(this, "nfSetNo", 1, 45);
    form->addRow(QStringLiteral("Board set number on table 1 on round 1"), nfSetNo);
    std::tie(edName, cbReference, edPage) = AddNamingRows(*form, this, false);
    left->addLayout(form);

    cbBarometer = CheckBox(this, QStringLiteral("Boards are shared across movement (barometer)"), "cbBarometer");
    cbScramble = CheckBox(this, QStringLiteral("Scrambled Mitchell (one winner)"), "cbScramble");
    cbNSStay = CheckBox(this, QStringLiteral("N-S stationary"), "cbNSStay");
    left->addWidget(cbBarometer);
    left->addWidget(cbScramble);
    left->addWidget(cbNSStay);
    left->addStretch(1);

    rgHalfTable = RadioGroup(this, QStringLiteral("Half table"), "rgHalfTable", {"None", "NS missing", "EW missing"},
                             m_halfTable);
    nfHalfTable = NumberField(rgHalfTable, "nfHalfTable", 0, 45);
    auto *halfRow = new QFormLayout;
    halfRow->addRow(QStringLiteral("At table number"), nfHalfTable);
    // The table-number field goes inside the half-table group box. The static_cast is unchecked
    // and relies on RadioGroup having given that box a QVBoxLayout.
    static_cast<QVBoxLayout *>(rgHalfTable->layout())->addLayout(halfRow);
    right->addWidget(rgHalfTable);

    m_scrambleGroup = new QGroupBox(QStringLiteral("Scrambled Mitchell options"), this);
    m_scrambleGroup->setObjectName(QStringLiteral("gbScramble"));
    auto *scrambleForm = new QFormLayout(m_scrambleGroup);
    cbSwitches = new QComboBox(m_scrambleGroup);
    cbSwitches->setObjectName(QStringLiteral("cbSwitches"));
    // Each item's index equals its switch count (0 to 6), which cbSwitchesChange, cbScrambleClick
    // and Options rely on.
    for (int count = 0; count <= 6; ++count)
        cbSwitches->addItem(QString::number(count));
    scrambleForm->addRow(QStringLiteral("Number of switch rounds"), cbSwitches);
    edSwitches = TextField(m_scrambleGroup, "edSwitches");
    scrambleForm->addRow(QStringLiteral("Round numbers switched"), edSwitches);
    right->addWidget(m_scrambleGroup);

    m_skipGroup = new QGroupBox(QStringLiteral("Skip Mitchell option"), this);
    m_skipGroup->setObjectName(QStringLiteral("gbSkip"));
    auto *skipForm = new QFormLayout(m_skipGroup);
    nfSkipRound = NumberField(m_skipGroup, "nfSkipRound", 0, 45);
    skipForm->addRow(QStringLiteral("Skip round"), nfSkipRound);
    right->addWidget(m_skipGroup);

    m_roverGroup = new QGroupBox(QStringLiteral("N-S rover options"), this);
    m_roverGroup->setObjectName(QStringLiteral("gbRover"));
    auto *roverLayout = new QVBoxLayout(m_roverGroup);
    auto *roverForm = new QFormLayout;
    nfNSRStart = NumberField(m_roverGroup, "nfNSRStart", 1, 45);
    roverForm->addRow(QStringLiteral("Rover pair start table"), nfNSRStart);
    roverLayout->addLayout(roverForm);
    rgNSEStart = RadioGroup(m_roverGroup, QStringLiteral("NS pair replaced after skip"), "rgNSEStart",
                            {"Next higher pair", "Next lower pair"}, m_roverReplaces);
    roverLayout->addWidget(rgNSEStart);
    right->addWidget(m_roverGroup);

    m_relayGroup = new QGroupBox(QStringLiteral("Relay Mitchell option"), this);
    m_relayGroup->setObjectName(QStringLiteral("gbRelay"));
    auto *relayForm = new QFormLayout(m_relayGroup);
    nfLowByeStand = NumberField(m_relayGroup, "nfLowByeStand", 1, 45);
    relayForm->addRow(QStringLiteral("Lower numbered table before bye-stand"), nfLowByeStand);
    right->addWidget(m_relayGroup);
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Button1"));
    save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    right->addLayout(buttons);

    connect(m_halfTable, &QButtonGroup::idClicked, this, &TfrmMitchellMenu::rgHalfTableClick);
    connect(cbMovementType, &QComboBox::activated, this, &TfrmMitchellMenu::cbMovementTypeChange);
    connect(cbScramble, &QCheckBox::clicked, this, &TfrmMitchellMenu::cbScrambleClick);
    connect(cbSwitches, &QComboBox::activated, this, &TfrmMitchellMenu::cbSwitchesChange);
    // Both flags latch. Once the director changes the value they stay true until FormShow clears
    // them, and changes made while m_settingFields is set (FormShow, ShowOptions) never set them.
    connect(nfRounds, &QSpinBox::valueChanged, this, [this] { m_roundsEdited = m_roundsEdited || !m_settingFields; });
    connect(nfSets, &QSpinBox::valueChanged, this, [this] { m_setsEdited = m_setsEdited || !m_settingFields; });
    connect(save, &QPushButton::clicked, this, &TfrmMitchellMenu::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmMitchellMenu::Run(TMovementFile &file, const std::string &appPath)
{
    // m_file is valid only during exec; clearing it afterwards makes a late Save click do nothing.
    m_file = &file;
    m_appPath = appPath;
    FormShow();
    const int result = exec();
    m_file = nullptr;
    return result;
}

void TfrmMitchellMenu::FormShow()
{
    const TMovementRecord &header = *m_file->GetHeader();
    // Header values are written with m_settingFields set so they do not count as edits. The flags
    // are cleared afterwards so edits from an earlier run do not carry over.
    m_settingFields = true;
    edName->setText(FromWindows1252(FirstCommaTextLine(header.Name)));
    nfTables->setValue(header.Tables);
    nfRounds->setValue(std::max(header.Rounds, 1));
    // Sets also start from the header's round count, and both are clamped to at least 1 to fit the
    // spin boxes' minimum.
    nfSets->setValue(std::max(header.Rounds, 1));
    nfSetNo->setValue(1);
    LoadReferenceChoice(*cbReference, m_appPath, "Generic");
    m_settingFields = false;
    m_roundsEdited = false;
    m_setsEdited = false;
    // Starts from no half table, which rebuilds the type list and applies the first type's
    // defaults.
    nfTablesExit();
}

void TfrmMitchellMenu::nfTablesExit()
{
    m_halfTable->button(htNone)->setChecked(true);
    nfHalfTable->setValue(0);
    rgHalfTableClick();
}

void TfrmMitchellMenu::rgHalfTableClick()
{
    const int halfTable = m_halfTable->checkedId();
    // clear() and setCurrentIndex do not emit activated, which Qt sends only for the user's own
    // choice. That is why cbMovementTypeChange is called explicitly at the end.
    cbMovementType->clear();
    // Each item stores its type code as item data, and SelectedType reads it back.
    for (int type : MitchellTypes(halfTable, nfTables->value()))
        cbMovementType->addItem(FromWindows1252(MitchellTypeName(type)), type);
    cbMovementType->setCurrentIndex(0);
    const bool none = halfTable == htNone;
    // A half table defaults to the last table: with 7 tables and NS missing, the field shows 7.
    nfHalfTable->setValue(none ? 0 : nfTables->value());
    nfHalfTable->setEnabled(!none);
    cbMovementTypeChange();
}

int TfrmMitchellMenu::SelectedType() const
{
    return cbMovementType->currentData().toInt();
}

void TfrmMitchellMenu::cbMovementTypeChange()
{
    const int type = SelectedType();
    m_skipGroup->setVisible(type == mtSkipMitchell);
    m_relayGroup->setVisible(type == mtRelayMitchell);
    m_roverGroup->setVisible(type == mtNSRover);
    rgHalfTable->setEnabled(true);
    nfHalfTable->setEnabled(m_halfTable->checkedId() != htNone);
    cbScramble->setEnabled(true);
    cbBarometer->setEnabled(true);
    // Visibility is set before Options is called, because Options reads this box only while it is
    // not hidden.
    cbNSStay->setVisible(type == mtCrissCrossMitchell || type == mtStaggerMitchell);

    // The current controls are read, the type's defaults are applied using the edited flags, and
    // the result is written back. ShowOptions leaves name, reference, set number and barometer as
    // they are.
    TMitchellOptions options = Options();
    ApplyMitchellTypeDefaults(options, m_roundsEdited, m_setsEdited);
    ShowOptions(options);
    // These types take the half-table controls out of the director's hands after ShowOptions has
    // set them.
    const bool forced = type == mtHesitationBowman || type == mtPivotMitchell || type == mtNSRover;
    if (forced) {
        nfHalfTable->setEnabled(false);
        rgHalfTable->setEnabled(false);
    }
    // Bowman and pivot types lock the scramble box in whatever state the defaults left it.
    // cbScrambleClick then shows or hides the scramble group to match, and if the box is checked,
    // resets to one switch round.
    if (type == mtHesitationBowman || type == mtPivotMitchell) {
        cbScramble->setEnabled(false);
        cbScrambleClick();
    }
}

void TfrmMitchellMenu::ShowOptions(const TMitchellOptions &options)
{
    // Guards the rounds and sets writes below so they are not taken as the director's edits.
    m_settingFields = true;
    // options.HalfTable must be an id of the half-table group (0 to 2), or button() returns null.
    m_halfTable->button(options.HalfTable)->setChecked(true);
    nfHalfTable->setValue(options.HalfTableAt);
    cbScramble->setChecked(options.Scrambled);
    nfRounds->setValue(options.Rounds);
    nfSets->setValue(options.Sets);
    nfSkipRound->setValue(options.SkipRound);
    nfNSRStart->setValue(options.RoverStart);
    // Id 0 is Next higher pair and id 1 is Next lower pair.
    m_roverReplaces->button(options.RoverNextHigher ? 0 : 1)->setChecked(true);
    // Clamped to 1, the field's minimum, so a zero default shows as table 1.
    nfLowByeStand->setValue(std::max(options.LowByeStand, 1));
    m_settingFields = false;
    m_scrambleGroup->setVisible(options.Scrambled);
}

void TfrmMitchellMenu::cbScrambleClick()
{
    const bool scrambled = cbScramble->isChecked();
    m_scrambleGroup->setVisible(scrambled);
    if (!scrambled)
        return;
    // Turning scramble on starts with one switch round: index 1 is the item "1", and round 1 is
    // the one switched.
    cbSwitches->setCurrentIndex(1);
    edSwitches->setText(QStringLiteral("1"));
}

void TfrmMitchellMenu::cbSwitchesChange()
{
    QStringList rounds;
    // Lists rounds 1 up to the chosen count, replacing anything typed: index 3 gives 1,2,3 and
    // index 0 gives an empty text.
    for (int round = 1; round <= cbSwitches->currentIndex(); ++round)
        rounds << QString::number(round);
    edSwitches->setText(rounds.join(QLatin1Char(',')));
}

TMitchellOptions TfrmMitchellMenu::Options() const
{
    TMitchellOptions options;
    options.Tables = nfTables->value();
    options.MovementType = SelectedType();
    // checkedId is -1 when nothing is checked; that case is read as id 0.
    options.HalfTable = std::max(m_halfTable->checkedId(), 0);
    options.HalfTableAt = nfHalfTable->value();
    options.Rounds = nfRounds->value();
    options.Sets = nfSets->value();
    options.SetNo = nfSetNo->value();
    options.Barometer = cbBarometer->isChecked();
    options.Scrambled = cbScramble->isChecked();
    // The switch count is 0 when scrambling is off, although the switch-round text is still passed
    // as typed.
    options.SwitchCount = options.Scrambled ? cbSwitches->currentIndex() : 0;
    options.SwitchRounds = ToWindows1252(edSwitches->text());
    // isHidden reflects the explicit hide in cbMovementTypeChange, so a box that is checked but
    // hidden counts as not stationary.
    options.NSStationary = !cbNSStay->isHidden() && cbNSStay->isChecked();
    options.SkipRound = nfSkipRound->value();
    options.RoverStart = nfNSRStart->value();
    // Any id but 1, including no choice, means next higher.
    options.RoverNextHigher = m_roverReplaces->checkedId() != 1;
    options.LowByeStand = nfLowByeStand->value();
    options.Name = ToWindows1252(edName->text());
    options.Reference = ToWindows1252(cbReference->currentText());
    options.Page = ToWindows1252(edPage->text());
    return options;
}

void TfrmMitchellMenu::Button1Click()
{
    if (!m_file)
        return;
    // Generator parameters are read from the settings at each Save. The dialog closes only when
    // ReportErrors returns true; otherwise it stays open for another try.
    const bool made = ReportErrors(this, [&] {
        MakeMitchell(*m_file, Options(), TMitchellParameters::Read(m_settings), m_appPath);
    });
    if (made)
        accept();
}

} // namespace tavrin
