/*
 * Builds the team draw window and keeps its inputs in step with the team count and the stationary
 * boards box. On Generate it turns the controls into options, computes a TTeamDraw, adds its lines
 * to the kept list and offers to save the whole list. ShowInputs runs at the end of construction
 * and after each count or box change, so the shown and enabled inputs follow TeamDrawInputs.
 */
#include "generators/ui/eventeamsdialog.h"

#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

TFrmEvenTeams::TFrmEvenTeams(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("FrmEvenTeams"));
    setWindowTitle(QLatin1String(kEvenTeamsCaption));

    // The spin box allows only 5..99, the range the TTeamDraw constructor accepts.
    m_teams = CountField(this, "nfTeams", kMaxDrawTeams);
    m_teams->setMinimum(kMinDrawTeams);
    m_teams->setValue(kMinDrawTeams);
    m_movementType = RadioGroup(this, QStringLiteral("Movement type"), "rgMvtType", {"Double skip", "Split"},
                                m_movementTypes);
    m_movementTypes->button(0)->setChecked(true);
    QGroupBox *direction = RadioGroup(this, QStringLiteral("E-W Direction"), "rgAdder", {"Up", "Down"}, m_directions);
    m_directions->button(0)->setChecked(true);
    m_stationaryBoards = CheckBox(this, QStringLiteral("Stationary boards"), "cbStatBoards");
    m_threeWay = CheckBox(this, QStringLiteral("Three way matches"), "cb3way");
    m_mitchell = CheckBox(this, QStringLiteral("Mitchell"), "cbMitchell");
    m_append = CheckBox(this, QStringLiteral("Append to the previous runs"), "cbAppend");
    m_lines = ReadOnlyMemo("moOutput", this);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *generate = new QPushButton(QStringLiteral("Generate"), this);
    generate->setObjectName(QStringLiteral("Button1"));
    generate->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button3"));

    auto *count = new QFormLayout;
    count->addRow(QStringLiteral("Number of teams"), m_teams);
    auto *boxes = new QVBoxLayout;
    for (QCheckBox *box : {m_stationaryBoards, m_threeWay, m_mitchell, m_append})
        boxes->addWidget(box);
    boxes->addStretch();
    auto *inputs = new QVBoxLayout;
    inputs->addLayout(count);
    inputs->addWidget(m_movementType);
    inputs->addWidget(direction);
    inputs->addLayout(boxes);
    inputs->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(close);
    auto *body = new QHBoxLayout;
    body->addLayout(inputs);
    body->addWidget(m_lines, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(m_teams, &QSpinBox::valueChanged, this, &TFrmEvenTeams::nfTeamsChange);
    connect(m_stationaryBoards, &QCheckBox::toggled, this, &TFrmEvenTeams::cbStatBoardsClick);
    connect(generate, &QPushButton::clicked, this, &TFrmEvenTeams::Button1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Sets the first state for the initial five teams: Movement type is hidden, Mitchell is
    // enabled and Three way stays hidden until stationary boards are checked.
    ShowInputs();
}

TTeamDrawOptions TFrmEvenTeams::Options() const
{
    TTeamDrawOptions options;
    options.Teams = m_teams->value();
    // Any id other than 1 (Split) gives double skip; TTeamDraw reads the schedule only for even
    // counts, so a hidden choice has no effect.
    options.Schedule = m_movementTypes->checkedId() == 1 ? TTeamSchedule::Split : TTeamSchedule::DoubleSkip;
    options.Down = m_directions->checkedId() == 1;
    options.StationaryBoards = m_stationaryBoards->isChecked();
    // A Three way box left checked while hidden is not passed on unless stationary boards are
    // checked.
    options.ThreeWay = options.StationaryBoards && m_threeWay->isChecked();
    // Read even while disabled; TTeamDraw uses Mitchell only for odd counts.
    options.Mitchell = m_mitchell->isChecked();
    return options;
}

void TFrmEvenTeams::ShowInputs()
{
    const TTeamDrawInputs shown = TeamDrawInputs(m_teams->value(), m_stationaryBoards->isChecked());
    m_movementType->setVisible(shown.MovementType);
    m_threeWay->setVisible(shown.ThreeWay);
    m_mitchell->setEnabled(shown.Mitchell);
}

void TFrmEvenTeams::nfTeamsChange()
{
    ShowInputs();
}

void TFrmEvenTeams::cbStatBoardsClick()
{
    ShowInputs();
}

void TFrmEvenTeams::Button1Click()
{
    ReportErrors(this, [this] {
        // The draw is added before the save prompt, so the output list shows it whatever the user
        // answers. An exception thrown in this block, such as EInOutError from Save, goes to
        // ReportErrors.
        m_output.Add(TTeamDraw(Options()), m_append->isChecked());
        std::vector<std::string> shown = m_output.Lines();
        // The memo shows every kept line, including the lines of earlier appended runs.
        m_lines->setPlainText(TextLines(shown));
        TFileDialogOptions save;
        save.filter = QStringLiteral("*.txt|*.txt|*.*|*.*");
        save.defaultExtension = QStringLiteral("txt");
        const QString path = Prompt().SaveFile(this, save);
        // Cancelled: the lines stay in the list for a later run that appends.
        if (path.isEmpty())
            return;
        m_output.Save(path.toStdString());
    });
}

} // namespace tavrin
