/*
 * Collects the options for an individuals Mitchell and hands them to MakeIndividualsMitchell for
 * the attached movement file. Run attaches the file and rounds, and FormShow resets the form and
 * loads the seat and board moves saved in settings. The partnership and unique-number choices show
 * or hide the groups they govern. Save closes only when the generator ran and refused nothing. On
 * every close, Save or Cancel alike, done writes the moves back to settings, so the next opening
 * starts from them.
 */
#include "generators/ui/imitchelldialog.h"

#include "generators/ui/referencechoice.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr const char *kNoReference = "None";

// Moves are signed, so these fields run from -99 to 99.
QSpinBox *MoveField(QWidget *parent, const char *objectName)
{
    return NumberField(parent, objectName, -99, 99);
}

} // namespace

TfrmIMitchell::TfrmIMitchell(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmIMitchell"));
    setWindowTitle(QLatin1String(kIMitchellCaption));
    BuildControls();
    RestoreDialogPlacement(*this, m_settings);
}

TfrmIMitchell::~TfrmIMitchell()
{
    // Only the placement is saved here; done saves the moves.
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmIMitchell::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *form = new QFormLayout;
    nfTables = NumberField(this, "nfTables", 0, 99);
    // Shown only; FormShow fills it from the header.
    nfTables->setEnabled(false);
    form->addRow(QStringLiteral("Tables"), nfTables);
    nfRounds = NumberField(this, "nfRounds", 1, 45);
    form->addRow(QStringLiteral("Number of rounds"), nfRounds);
    std::tie(edName, cbReference, edPage) = AddNamingRows(*form, this, false);
    nfSetNo = NumberField(this, "nfSetNo", 1, 45);
    form->addRow(QStringLiteral("Board set number on table 1 on round 1"), nfSetNo);
    left->addLayout(form);
    cbBarometer = CheckBox(this, QStringLiteral("Boards are shared across movement (barometer)"), "cbBarometer");
    left->addWidget(cbBarometer);

    auto *moves = new QGroupBox(QStringLiteral("Moves"), this);
    moves->setObjectName(QStringLiteral("gbMoves"));
    auto *movesForm = new QFormLayout(moves);
    nfNorth = MoveField(moves, "nfNorth");
    movesForm->addRow(QStringLiteral("North move"), nfNorth);
    nfSouth = MoveField(moves, "nfSouth");
    movesForm->addRow(QStringLiteral("South move"), nfSouth);
    nfEast = MoveField(moves, "nfEast");
    movesForm->addRow(QStringLiteral("East move"), nfEast);
    nfWest = MoveField(moves, "nfWest");
    movesForm->addRow(QStringLiteral("West move"), nfWest);
    nfBoard = MoveField(moves, "nfBoard");
    movesForm->addRow(QStringLiteral("Board move"), nfBoard);
    left->addWidget(moves);
    left->addStretch(1);

    // Options reads the partnership count as checkedId() + 1, and FormShow checks button 0 for one
    // partnership.
    rgPartners = RadioGroup(this, QStringLiteral("Partnerships per round"), "rgPartners", {"1", "2", "3"}, m_partners);
    right->addWidget(rgPartners);
    rg2Partner = RadioGroup(this, QStringLiteral("Two partners swap"), "rg2Partner",
                            {"East and South", "West and South", "East and North", "West and North"}, m_swap);
    right->addWidget(rg2Partner);
    m_threeGroup = new QGroupBox(QStringLiteral("Three partner swap"), this);
    m_threeGroup->setObjectName(QStringLiteral("gbThreePartner"));
    auto *three = new QHBoxLayout(m_threeGroup);
    rgStay = RadioGroup(m_threeGroup, QStringLiteral("Stationary player"), "rgStay", {"North", "South", "East", "West"},
                        m_stay);
    rgRotate = RadioGroup(m_threeGroup, QStringLiteral("Rotate"), "rgRotate", {"Clockwise", "Anti-clockwise"},
                          m_rotate);
    three->addWidget(rgStay);
    three->addWidget(rgRotate);
    right->addWidget(m_threeGroup);
    cbUnique = CheckBox(this, QStringLiteral("Use unique numbers"), "cbUnique");
    right->addWidget(cbUnique);
    m_addGroup = new QGroupBox(QStringLiteral("Add counts to each seat"), this);
    m_addGroup->setObjectName(QStringLiteral("gbAdd"));
    auto *adds = new QFormLayout(m_addGroup);
    nfAddToN = NumberField(m_addGroup, "nfAddToN", 0, 99);
    adds->addRow(QStringLiteral("North"), nfAddToN);
    nfAddToE = NumberField(m_addGroup, "nfAddToE", 0, 99);
    adds->addRow(QStringLiteral("East"), nfAddToE);
    nfAddToS = NumberField(m_addGroup, "nfAddToS", 0, 99);
    adds->addRow(QStringLiteral("South"), nfAddToS);
    nfAddToW = NumberField(m_addGroup, "nfAddToW", 0, 99);
    adds->addRow(QStringLiteral("West"), nfAddToW);
    right->addWidget(m_addGroup);
    right->addStretch(1);
    // Starting choices for the swap, stationary and rotate groups, with rotate button 0 as
    // Clockwise. FormShow does not reset these, so later choices carry over between openings of
    // the same dialog.
    m_swap->button(psEastSouth)->setChecked(true);
    m_stay->button(ssNorth)->setChecked(true);
    m_rotate->button(0)->setChecked(true);

    auto *save = PlainButton(this, QStringLiteral("Save"), "Button1");
    save->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "Button2");
    layout->addLayout(ButtonRow({save, cancel}));

    // idClicked fires only on user clicks; rgPartnersClick ignores the id and reads checkedId
    // itself.
    connect(m_partners, &QButtonGroup::idClicked, this, &TfrmIMitchell::rgPartnersClick);
    connect(cbUnique, &QCheckBox::clicked, this, &TfrmIMitchell::cbUniqueClick);
    connect(save, &QPushButton::clicked, this, &TfrmIMitchell::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmIMitchell::Run(TMovementFile &file, int rounds, const std::string &appPath)
{
    m_file = &file;
    m_appPath = appPath;
    // Rounds are set before FormShow, which leaves them alone and gives them focus.
    nfRounds->setValue(rounds);
    FormShow();
    const int result = exec();
    m_file = nullptr;
    return result;
}

void TfrmIMitchell::FormShow()
{
    // Needs m_file, so it can run only from Run.
    const TMovementRecord &header = *m_file->GetHeader();
    edName->setText(FromWindows1252(FirstCommaTextLine(header.Name)));
    nfTables->setValue(header.Tables);
    // Each opening resets the set number, partnerships, additions and unique flag, but keeps
    // barometer and the swap, stationary and rotate choices.
    nfSetNo->setValue(1);
    m_partners->button(0)->setChecked(true);
    // Moves come from settings, as last written by done.
    const TIMitchellMoves moves = TIMitchellMoves::Read(m_settings);
    nfNorth->setValue(moves.North);
    nfSouth->setValue(moves.South);
    nfEast->setValue(moves.East);
    nfWest->setValue(moves.West);
    nfBoard->setValue(moves.Board);
    LoadReferenceChoice(*cbReference, m_appPath, kNoReference);
    edPage->clear();
    for (QSpinBox *add : {nfAddToN, nfAddToE, nfAddToS, nfAddToW})
        add->setValue(0);
    cbUnique->setChecked(false);
    // setChecked emits neither clicked nor idClicked, so the visibility handlers are called
    // directly to match the reset values.
    rgPartnersClick();
    cbUniqueClick();
    nfRounds->setFocus();
}

void TfrmIMitchell::rgPartnersClick()
{
    // Ids 0..2 give 1..3 partnerships; 2 shows the swap choice, 3 the three-partner group, and 1
    // neither.
    const int partnerships = m_partners->checkedId() + 1;
    rg2Partner->setVisible(partnerships == 2);
    m_threeGroup->setVisible(partnerships == 3);
    // More than one partnership forces unique numbers on, which hides the seat additions; choosing
    // 1 later leaves Unique ticked.
    if (partnerships > 1) {
        cbUnique->setChecked(true);
        cbUniqueClick();
    }
}

void TfrmIMitchell::cbUniqueClick()
{
    // Seat additions are offered only without unique numbers.
    m_addGroup->setVisible(!cbUnique->isChecked());
}

TIMitchellOptions TfrmIMitchell::Options() const
{
    TIMitchellOptions options;
    options.Tables = nfTables->value();
    options.Rounds = nfRounds->value();
    // In the order North, South, East, West, Board.
    options.Moves = {nfNorth->value(), nfSouth->value(), nfEast->value(), nfWest->value(), nfBoard->value()};
    options.SetNo = nfSetNo->value();
    options.Barometer = cbBarometer->isChecked();
    options.Partnerships = m_partners->checkedId() + 1;
    options.Swap = m_swap->checkedId();
    options.Staying = m_stay->checkedId();
    // Rotate id 0 is Clockwise, 1 Anti-clockwise.
    options.Clockwise = m_rotate->checkedId() == 0;
    options.Unique = cbUnique->isChecked();
    options.AddNorth = nfAddToN->value();
    options.AddEast = nfAddToE->value();
    options.AddSouth = nfAddToS->value();
    options.AddWest = nfAddToW->value();
    options.Name = ToWindows1252(edName->text());
    options.Reference = ToWindows1252(cbReference->currentText());
    options.Page = ToWindows1252(edPage->text());
    return options;
}

void TfrmIMitchell::Button1Click()
{
    if (!m_file)
        return;
    std::string refusal;
    // A non-empty refusal keeps the dialog open and shows the message; ran is false when
    // ReportErrors reported an error, which also keeps it open.
    const bool ran = ReportErrors(this, [&] { refusal = MakeIndividualsMitchell(*m_file, Options(), m_appPath); });
    if (!refusal.empty()) {
        Prompt().ShowMessage(this, QString::fromStdString(refusal));
        return;
    }
    // Accepted only when the generator ran and refused nothing.
    if (ran)
        accept();
}

// QDialog sends both accept and reject through done, so the moves are written on Save and Cancel
// alike. ReportErrors reports any write error, and the dialog still closes.
void TfrmIMitchell::done(int result)
{
    ReportErrors(this, [&] { Options().Moves.Write(m_settings); });
    TScriptableDialog::done(result);
}

} // namespace tavrin
