/*
 * Two modal round generator dialogs share one base. TRoundgenDialog builds the common round, board
 * set and table controls, collects them into TRoundGenOptions and runs the process-and-step loop.
 * TfrmRoundgen and TfrmIRoundgen add their own rule group and seat or direction controls through
 * RulesColumn. A subclass constructor must call BuildControls first, because RulesColumn, m_sets
 * and m_same exist only afterwards. Run keeps the movement in m_file only while exec runs, and the
 * handlers check m_file before reading it. Options fills the shared fields and then calls the
 * virtual NumbersOptions, so each subclass's Processrnd receives the whole choice.
 */
#include "generators/ui/roundgendialog.h"

#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/movementfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Map a radio button id to a rule; the captions of each group follow the same order, so id 1 is
// rrIncrement for pair and board set rules but rrRotate for player rules. Callers clamp -1 (no
// button checked) to 0, which gives rrCopy.
constexpr int kPairRules[] = {rrCopy, rrIncrement, rrDecrement, rrIgnore};
constexpr int kPlayerRules[] = {rrCopy, rrRotate, rrIncrement, rrDecrement, rrIgnore};

// Limit, "becomes" and repeat of one kind of number, with the limit's label.
QGroupBox *NumberFields(QWidget *parent, const QString &caption, const char *objectName, QLabel *&label,
                        QSpinBox *&limit, const char *limitName, QSpinBox *&becomes, const char *becomesName,
                        QSpinBox *&repeat, const char *repeatName)
{
    // The three fields are children of this box, which lets ShowNumberRule hide the whole group
    // through limit->parentWidget().
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(objectName));
    auto *form = new QFormLayout(box);
    // Starting caption; ShowNumberRule switches it to "< Minimum" for decrement and back for
    // increment.
    label = new QLabel(QStringLiteral("> Maximum"), box);
    limit = NumberField(box, limitName, 1, 90);
    form->addRow(label, limit);
    becomes = NumberField(box, becomesName, 1, 90);
    form->addRow(QStringLiteral("becomes"), becomes);
    repeat = NumberField(box, repeatName, 1, 45);
    form->addRow(QStringLiteral("Repeat count"), repeat);
    return box;
}

} // namespace

// Only names and titles the window; the widgets come from BuildControls, which each subclass
// constructor calls first.
TRoundgenDialog::TRoundgenDialog(const char *objectName, QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(QLatin1String(kRoundgenCaption));
}

void TRoundgenDialog::BuildControls(const QString &untickedCaption)
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    QMenu *menu = bar->addMenu(QStringLiteral("&Options"));
    QAction *processAction = menu->addAction(QStringLiteral("&Process && step"));
    processAction->setObjectName(QStringLiteral("acProcess"));
    QAction *stepAction = menu->addAction(QStringLiteral("&Step"));
    stepAction->setObjectName(QStringLiteral("acStep"));
    QAction *closeAction = menu->addAction(QStringLiteral("&Close"));
    closeAction->setObjectName(QStringLiteral("acClose"));
    // setMenuBar puts the bar above the layout's items instead of making it one of them.
    layout->setMenuBar(bar);

    auto *rounds = new QFormLayout;
    nfRound = NumberField(this, "nfRound", 1, 45);
    rounds->addRow(QStringLiteral("Generate round"), nfRound);
    nfFromRound = NumberField(this, "nfFromRound", 1, 45);
    rounds->addRow(QStringLiteral("using round"), nfFromRound);
    layout->addLayout(rounds);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    // The left column is left to the subclass; the right column holds the board set rule and its
    // numbers.
    m_rules = new QVBoxLayout;
    columns->addLayout(m_rules);
    auto *setsColumn = new QVBoxLayout;
    columns->addLayout(setsColumn);
    rgSets = RadioGroup(this, QStringLiteral("Board set rules"), "rgSets", {"Copy", "Increment", "Decrement", "Ignore"},
                        m_sets);
    setsColumn->addWidget(rgSets);
    setsColumn->addWidget(NumberFields(this, QStringLiteral("Board sets"), "gbSetNumbers", m_setLimitLabel, nfBmaxmin,
                                       "nfBmaxmin", nfBBecomes, "nfBBecomes", nfBRepeat, "nfBRepeat"));
    setsColumn->addStretch(1);
    // The number group is added now, so the subclass's insertWidget calls at index 0 onward place
    // its groups above it.
    m_rules->addWidget(NumberFields(this, QStringLiteral("Numbers"), "gbNumbers", m_limitLabel, nfMaxMin, "nfMaxMin",
                                    nfBecomes, "nfBecomes", nfRepeat, "nfRepeat"));

    auto *tables = new QGroupBox(QStringLiteral("Tables"), this);
    tables->setObjectName(QStringLiteral("gbTables"));
    auto *tablesLayout = new QVBoxLayout(tables);
    rbAllTables = new QRadioButton(QStringLiteral("All tables"), tables);
    rbAllTables->setObjectName(QStringLiteral("rbAllTables"));
    rbOnlyTables = new QRadioButton(QStringLiteral("Only these tables (eg 1,3-6, 8)"), tables);
    rbOnlyTables->setObjectName(QStringLiteral("rbOnlyTables"));
    edTables = new QLineEdit(tables);
    edTables->setObjectName(QStringLiteral("edTables"));
    tablesLayout->addWidget(rbAllTables);
    tablesLayout->addWidget(rbOnlyTables);
    tablesLayout->addWidget(edTables);
    layout->addWidget(tables);
    // The caption differs per dialog; Options reads button id 1 (Ignore) of this group as
    // UntickedIgnore.
    rgSame = RadioGroup(this, untickedCaption, "rgSame", {"Copy", "Ignore"}, m_same);
    layout->addWidget(rgSame);

    auto *process = PlainButton(this, QStringLiteral("&Process && step"), "Button3");
    // Default button, so Enter in a field processes and steps.
    process->setDefault(true);
    auto *step = PlainButton(this, QStringLiteral("&Step"), "Button2");
    auto *close = PlainButton(this, QStringLiteral("&Close"), "Button1");
    layout->addLayout(ButtonRow({process, step, close}));

    // idClicked is emitted only for clicks, not for setChecked, so Run calls rgSetsClick itself to
    // set the starting state.
    connect(m_sets, &QButtonGroup::idClicked, this, &TRoundgenDialog::rgSetsClick);
    connect(rbAllTables, &QRadioButton::clicked, this, &TRoundgenDialog::rbAllTablesClick);
    connect(rbOnlyTables, &QRadioButton::clicked, this, &TRoundgenDialog::rbAllTablesClick);
    // editingFinished fires on Enter or loss of focus, so leaving the field warns at once about a
    // round past the movement's last.
    connect(nfRound, &QSpinBox::editingFinished, this, &TRoundgenDialog::nfRoundExit);
    // Menu actions and buttons share handlers, so a script's "action=acStep" does the same as
    // "click=Button2".
    connect(process, &QPushButton::clicked, this, &TRoundgenDialog::Button3Click);
    connect(processAction, &QAction::triggered, this, &TRoundgenDialog::Button3Click);
    connect(step, &QPushButton::clicked, this, &TRoundgenDialog::IncRound);
    connect(stepAction, &QAction::triggered, this, &TRoundgenDialog::IncRound);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeAction, &QAction::triggered, this, &QDialog::accept);
}

// The dialog object is reused: the defaults below apply only on the first Run, and later runs keep
// the user's settings while taking the new file and redraw.
int TRoundgenDialog::Run(TMovementFile &file, int currentRound, std::function<void()> redraw)
{
    m_file = &file;
    m_redraw = std::move(redraw);
    if (!m_shown) {
        m_shown = true;
        nfRound->setValue(currentRound);
        // The source round defaults to the one before the target; e.g. target 5 uses 4, and a
        // target of 1 or lower uses 1.
        nfFromRound->setValue(currentRound < 2 ? 1 : currentRound - 1);
        rbAllTables->setChecked(true);
        // Called directly because setChecked emits no clicked signal; this disables and clears the
        // table list.
        rbAllTablesClick();
        // These repeat values stay only while the selected rule is not stepped; ShowNumberRule
        // overwrites them for increment and decrement.
        nfRepeat->setValue(1);
        nfBRepeat->setValue(1);
        // m_file is already set here, so the rule defaults use this movement's player and board
        // set counts.
        ApplyRuleHandlers();
        rgSetsClick();
    }
    const int result = exec();
    // Cleared once exec returns; the handlers that check m_file do nothing until the next Run.
    m_file = nullptr;
    return result;
}

void TRoundgenDialog::ShowNumberRule(int rule, QLabel *label, QSpinBox *limit, QSpinBox *becomes, QSpinBox *repeat,
                                     int count)
{
    // Only increment and decrement use the limit fields; for any other rule the group is hidden
    // and its values are left as they were.
    const bool stepped = rule == rrIncrement || rule == rrDecrement;
    // The group holds the limit, "becomes" and repeat with their labels.
    limit->parentWidget()->setVisible(stepped);
    if (!stepped)
        return;
    // Defaults come from ApplyRuleDefaults for the given count, so choosing a stepped rule
    // replaces whatever the user had typed in these fields.
    TNumberRule defaults{rule};
    ApplyRuleDefaults(defaults, count);
    label->setText(rule == rrIncrement ? QStringLiteral("> Maximum") : QStringLiteral("< Minimum"));
    limit->setValue(defaults.Limit);
    becomes->setValue(defaults.Becomes);
    repeat->setValue(defaults.Repeat);
}

void TRoundgenDialog::rgSetsClick()
{
    // With no file, the board set count is taken as 1.
    const int sets = m_file ? m_file->GetHeader()->BrdSets : 1;
    ShowNumberRule(kPairRules[std::max(m_sets->checkedId(), 0)], m_setLimitLabel, nfBmaxmin, nfBBecomes, nfBRepeat,
                   sets);
}

void TRoundgenDialog::rbAllTablesClick()
{
    // Both radio buttons land here. The list can be edited only for "Only these tables", and
    // choosing "All tables" clears it so old text never reaches Options.
    edTables->setEnabled(rbOnlyTables->isChecked());
    if (rbAllTables->isChecked())
        edTables->clear();
}

bool TRoundgenDialog::RoundTooHigh(QSpinBox *field)
{
    // A round counts as too high only when it exceeds the movement's round count: with 8 rounds, 9
    // warns and 8 does not. With no file nothing is checked.
    if (!m_file || field->value() <= m_file->GetHeader()->Rounds)
        return false;
    Prompt().ShowMessage(this, QLatin1String(kRoundTooHighMessage));
    field->setFocus();
    return true;
}

void TRoundgenDialog::nfRoundExit()
{
    // Only the warning and the focus matter here; the value stays as typed.
    RoundTooHigh(nfRound);
}

void TRoundgenDialog::Refused(const std::string &message)
{
    Prompt().ShowMessage(this, QString::fromStdString(message));
    nfRound->setFocus();
}

// Processes the target round, redraws, then steps both round fields on. A thrown error stops
// before the redraw. A non-empty refusal string is shown, and the focus goes back to the round
// field.
void TRoundgenDialog::Button3Click()
{
    if (!m_file || RoundTooHigh(nfRound))
        return;
    std::string refusal;
    // ReportErrors returns false when Processrnd threw, after showing the error.
    if (!ReportErrors(this, [&] { refusal = Processrnd(); }))
        return;
    if (!refusal.empty()) {
        Refused(refusal);
        return;
    }
    // The redraw callback may be empty.
    if (m_redraw)
        m_redraw();
    // Steps only after a successful process, so a refused or failed round can be tried again
    // without moving on.
    IncRound();
}

void TRoundgenDialog::IncRound()
{
    if (!m_file)
        return;
    // The qualified call reaches the free function instead of this member, which would recurse;
    // only Round and FromRound are read back from it.
    TRoundGenOptions options = Options();
    tavrin::IncRound(options, m_file->GetHeader()->Rounds);
    nfRound->setValue(options.Round);
    nfFromRound->setValue(options.FromRound);
}

TRoundGenOptions TRoundgenDialog::Options() const
{
    TRoundGenOptions options;
    options.Round = nfRound->value();
    options.FromRound = nfFromRound->value();
    options.Sets = {kPairRules[std::max(m_sets->checkedId(), 0)], nfBmaxmin->value(), nfBBecomes->value(),
                    nfBRepeat->value()};
    // Numbers start as Copy; NumbersOptions replaces the rule with the one chosen in the
    // subclass's group.
    options.Numbers = {rrCopy, nfMaxMin->value(), nfBecomes->value(), nfRepeat->value()};
    options.AllTables = rbAllTables->isChecked();
    options.Tables = ToWindows1252(edTables->text());
    // A hidden rgSame never counts as Ignore, even if one of its buttons is still checked.
    options.UntickedIgnore = !rgSame->isHidden() && m_same->checkedId() == 1;
    // Runs last so the subclass can override anything set above.
    NumbersOptions(options);
    return options;
}

TfrmRoundgen::TfrmRoundgen(QWidget *parent)
    : TRoundgenDialog("frmRoundgen", parent)
{
    BuildControls(QStringLiteral("Unticked direction"));
    rgPairs = RadioGroup(this, QStringLiteral("Pair rules"), "rgPairs", {"Copy", "Increment", "Decrement", "Ignore"},
                         m_pairs);
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("gbDirection"));
    auto *directionLayout = new QVBoxLayout(direction);
    cbNorth = CheckBox(direction, QStringLiteral("North-South"), "cbNorth");
    cbEast = CheckBox(direction, QStringLiteral("East-West"), "cbEast");
    cbNorth->setChecked(true);
    cbEast->setChecked(true);
    directionLayout->addWidget(cbNorth);
    directionLayout->addWidget(cbEast);
    // Inserted above the shared number group, which BuildControls added at index 0; the stretch
    // keeps the column packed at the top.
    RulesColumn()->insertWidget(0, rgPairs);
    RulesColumn()->insertWidget(1, direction);
    RulesColumn()->addStretch(1);
    // Copy is the starting rule; the first Run applies the visibility that goes with it.
    m_pairs->button(0)->setChecked(true);
    m_sets->button(0)->setChecked(true);
    connect(m_pairs, &QButtonGroup::idClicked, this, &TfrmRoundgen::rgPairsClick);
}

void TfrmRoundgen::ApplyRuleHandlers()
{
    rgPairsClick();
}

// For Ignore the unticked choice is hidden and cleared. For Copy it is set to Ignore (id 1), and
// for increment or decrement to Copy (id 0).
void TfrmRoundgen::rgPairsClick()
{
    const int rule = kPairRules[std::max(m_pairs->checkedId(), 0)];
    ShowNumberRule(rule, m_limitLabel, nfMaxMin, nfBecomes, nfRepeat, m_file ? m_file->GetHeader()->Players : 1);
    rgSame->setVisible(rule != rrIgnore);
    if (rule == rrIgnore) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // switched off while all the buttons are cleared, then restored.
        m_same->setExclusive(false);
        for (QAbstractButton *button : m_same->buttons())
            button->setChecked(false);
        m_same->setExclusive(true);
        return;
    }
    m_same->button(rule == rrCopy ? 1 : 0)->setChecked(true);
}

void TfrmRoundgen::NumbersOptions(TRoundGenOptions &options) const
{
    // Replaces the Copy placeholder that Options set.
    options.Numbers.Rule = kPairRules[std::max(m_pairs->checkedId(), 0)];
    options.North = cbNorth->isChecked();
    options.East = cbEast->isChecked();
}

// Reached only from Button3Click, after m_file was checked.
std::string TfrmRoundgen::Processrnd()
{
    return ProcessPairsRound(*m_file, Options());
}

TfrmIRoundgen::TfrmIRoundgen(QWidget *parent)
    : TRoundgenDialog("frmIRoundgen", parent)
{
    BuildControls(QStringLiteral("Unticked seats"));
    rgPlayers = RadioGroup(this, QStringLiteral("Player rules"), "rgPlayers",
                           {"Copy", "Rotate", "Increment", "Decrement", "Ignore"}, m_players);
    m_seats = new QGroupBox(QStringLiteral("Seats"), this);
    m_seats->setObjectName(QStringLiteral("gbSeats"));
    // The filter lets a double-click on the seats group tick every seat.
    m_seats->installEventFilter(this);
    auto *seats = new QHBoxLayout(m_seats);
    cbNorth = CheckBox(m_seats, QStringLiteral("North"), "cbNorth");
    cbSouth = CheckBox(m_seats, QStringLiteral("South"), "cbSouth");
    cbEast = CheckBox(m_seats, QStringLiteral("East"), "cbEast");
    cbWest = CheckBox(m_seats, QStringLiteral("West"), "cbWest");
    for (QCheckBox *seat : {cbNorth, cbSouth, cbEast, cbWest}) {
        seat->setChecked(true);
        seats->addWidget(seat);
    }
    rgDirection = RadioGroup(this, QStringLiteral("Rotate direction"), "rgDirection", {"Clockwise", "Anti-clockwise"},
                             m_direction);
    RulesColumn()->insertWidget(0, rgPlayers);
    RulesColumn()->insertWidget(1, m_seats);
    RulesColumn()->insertWidget(2, rgDirection);
    RulesColumn()->addStretch(1);
    m_players->button(0)->setChecked(true);
    m_sets->button(0)->setChecked(true);
    m_direction->button(0)->setChecked(true);
    connect(m_players, &QButtonGroup::idClicked, this, &TfrmIRoundgen::rgPlayersClick);
    connect(nfFromRound, &QSpinBox::editingFinished, this, &TfrmIRoundgen::nfFromRoundExit);
}

// Returns true so the double-click on the group goes no further; every other event takes the base
// path.
bool TfrmIRoundgen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_seats && event->type() == QEvent::MouseButtonDblClick) {
        for (QCheckBox *seat : {cbNorth, cbSouth, cbEast, cbWest})
            seat->setChecked(true);
        return true;
    }
    return TRoundgenDialog::eventFilter(watched, event);
}

void TfrmIRoundgen::ApplyRuleHandlers()
{
    rgPlayersClick();
}

void TfrmIRoundgen::rgPlayersClick()
{
    const int rule = kPlayerRules[std::max(m_players->checkedId(), 0)];
    ShowNumberRule(rule, m_limitLabel, nfMaxMin, nfBecomes, nfRepeat, m_file ? m_file->GetHeader()->Players : 1);
    const bool stepped = rule == rrIncrement || rule == rrDecrement;
    // Seats show for stepped rules and for rotate, the direction only for rotate, and the unticked
    // choice only for stepped rules.
    m_seats->setVisible(stepped || rule == rrRotate);
    rgDirection->setVisible(rule == rrRotate);
    rgSame->setVisible(stepped);
    // Reset to Copy each time a stepped rule is chosen.
    if (stepped)
        m_same->button(0)->setChecked(true);
}

void TfrmIRoundgen::nfFromRoundExit()
{
    // The source round gets the same check against the movement's round count as the target.
    RoundTooHigh(nfFromRound);
}

void TfrmIRoundgen::NumbersOptions(TRoundGenOptions &options) const
{
    options.Numbers.Rule = kPlayerRules[std::max(m_players->checkedId(), 0)];
    options.Seats[rsNorth] = cbNorth->isChecked();
    options.Seats[rsSouth] = cbSouth->isChecked();
    options.Seats[rsEast] = cbEast->isChecked();
    options.Seats[rsWest] = cbWest->isChecked();
    // Any id but 1 (anti-clockwise), including none checked, means clockwise.
    options.Clockwise = m_direction->checkedId() != 1;
}

std::string TfrmIRoundgen::Processrnd()
{
    return ProcessIndividualsRound(*m_file, Options());
}

} // namespace tavrin
