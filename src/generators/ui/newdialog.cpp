/*
 * Builds the New movement dialog and runs it for one class, pairs or individuals. Run clears any
 * earlier result and shows only the fields the class uses. Leaving the tables or players field
 * fills in default rounds and sets, or tables. Next checks the options, creates the movement and
 * passes it to the hand-over registered for that class and kind. The movement is kept for
 * TakeMovement only when there is no hand-over or the hand-over returns true.
 */
#include "generators/ui/newdialog.h"

#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

TfrmNew::TfrmNew(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("New movement"));
    BuildControls();
}

TfrmNew::~TfrmNew() = default;

void TfrmNew::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    // Button ids 0 to 2 follow this order and are cast to TNewMovementKind in Options, HandOver
    // and FormShow.
    rgType = RadioGroup(this, QStringLiteral("Movement type"), "rgType", {"Howell", "Mitchell", "Undefined"}, m_type);
    m_type->button(0)->setChecked(true);
    layout->addWidget(rgType);

    auto *form = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(QStringLiteral("Name"), edName);
    nfPlayers = CountField(this, "nfPlayers", 99);
    m_playersLabel = new QLabel(QStringLiteral("Number of players"), this);
    form->addRow(m_playersLabel, nfPlayers);
    nfTables = CountField(this, "nfTables", 99);
    form->addRow(QStringLiteral("Number of tables"), nfTables);
    nfRounds = CountField(this, "nfRounds", 99);
    form->addRow(QStringLiteral("Number of rounds"), nfRounds);
    nfSets = CountField(this, "nfSets", 99);
    m_setsLabel = new QLabel(QStringLiteral("Number of sets"), this);
    form->addRow(m_setsLabel, nfSets);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    auto *next = new QPushButton(QStringLiteral("&Next"), this);
    next->setObjectName(QStringLiteral("Button1"));
    next->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(nfTables, &QSpinBox::editingFinished, this, &TfrmNew::nfTablesAfterExit);
    connect(nfPlayers, &QSpinBox::editingFinished, this, &TfrmNew::nfPlayersAfterExit);
    // A change of type also recomputes rounds and sets from the table count.
    connect(m_type, &QButtonGroup::idClicked, this, &TfrmNew::nfTablesAfterExit);
    connect(next, &QPushButton::clicked, this, &TfrmNew::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNew::SetHandOver(std::uint8_t movementClass, TNewMovementKind kind, THandOver handOver)
{
    // Classes above individuals are ignored, as m_handOvers has one row per class.
    if (movementClass > mcIndividuals)
        return;
    m_handOvers[movementClass][static_cast<int>(kind)] = std::move(handOver);
}

TfrmNew::THandOver TfrmNew::HandOver(TNewMovementKind kind) const
{
    // Returns a copy; an empty function means no generator is registered for this choice.
    return m_handOvers[m_class][static_cast<int>(kind)];
}

int TfrmNew::Run(std::uint8_t movementClass)
{
    // Any class other than individuals runs as pairs.
    m_class = movementClass == mcIndividuals ? mcIndividuals : mcPairs;
    // Drops a movement not taken from a previous run, so a cancelled run leaves TakeMovement
    // empty.
    m_movement.reset();
    FormShow();
    return exec();
}

std::unique_ptr<TMovementFile> TfrmNew::TakeMovement()
{
    // Moves the movement out, so a second call returns null.
    return std::move(m_movement);
}

void TfrmNew::FormShow()
{
    const bool individuals = m_class == mcIndividuals;
    setWindowTitle(individuals ? QStringLiteral("New individuals movement") : QStringLiteral("New pairs movement"));
    // Players and sets are asked for only in individuals movements.
    nfPlayers->setVisible(individuals);
    m_playersLabel->setVisible(individuals);
    nfSets->setVisible(individuals);
    m_setsLabel->setVisible(individuals);
    QAbstractButton *mitchell = m_type->button(static_cast<int>(TNewMovementKind::Mitchell));
    // Mitchell is offered only when the class has a hand-over for it. If Mitchell was left checked
    // from a run in another class, the choice falls back to Howell.
    mitchell->setEnabled(static_cast<bool>(HandOver(TNewMovementKind::Mitchell)));
    if (!mitchell->isEnabled() && mitchell->isChecked())
        m_type->button(static_cast<int>(TNewMovementKind::Howell))->setChecked(true);
    m_type->checkedButton()->setFocus();
}

TNewMovementOptions TfrmNew::Options() const
{
    TNewMovementOptions options;
    options.MovementClass = m_class;
    options.Kind = static_cast<TNewMovementKind>(m_type->checkedId());
    options.Name = ToWindows1252(edName->text());
    options.Tables = nfTables->value();
    options.Rounds = nfRounds->value();
    options.Players = nfPlayers->value();
    options.Sets = nfSets->value();
    return options;
}

void TfrmNew::nfTablesAfterExit()
{
    TNewMovementOptions options = Options();
    // Only rounds and sets are written back. The defaults also receive the kind and class, which
    // is why a type click runs this too.
    ApplyTablesDefaults(options);
    nfRounds->setValue(options.Rounds);
    nfSets->setValue(options.Sets);
}

void TfrmNew::nfPlayersAfterExit()
{
    TNewMovementOptions options = Options();
    ApplyPlayersDefaults(options);
    // setValue does not emit editingFinished, so rounds and sets are not recomputed for the new
    // table count here.
    nfTables->setValue(options.Tables);
}

void TfrmNew::Button1Click()
{
    const TNewMovementOptions options = Options();
    const std::string problem = CheckNewMovement(options);
    // A non-empty message means the options are rejected, and the dialog stays open for
    // correction.
    if (!problem.empty()) {
        Prompt().ShowMessage(this, QString::fromStdString(problem));
        return;
    }
    std::unique_ptr<TMovementFile> movement = CreateNewMovement(options);
    const THandOver handOver = HandOver(options.Kind);
    // Without a hand-over (Undefined, or Howell with none registered), the created movement is
    // kept as it is.
    if (handOver && !handOver(*movement))
        return; // the generator was cancelled: the movement is discarded and this dialog stays
    m_movement = std::move(movement);
    accept();
}

} // namespace tavrin
