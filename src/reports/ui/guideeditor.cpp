/*
 * Edits the guide-card text of one table for one seat or pair direction of a movement. The table
 * header keeps that text as one comma-joined string, which is split into memo lines for editing
 * and joined back, Windows-1252 encoded, when written. Generate fills the memo with instructions
 * computed from the movement for the chosen stay. OK stores the memo for this table only, and All
 * Tables stores it for every table without closing. The memo's width is kept in the settings
 * between openings.
 */
#include "reports/ui/guideeditor.h"

#include "analysis/instructions.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const char *const kSeatWords[] = {"North", "South", "East", "West", "North-South", "East-West"};
constexpr int kMemoWidth = 415;

// Turns memo text into stored lines and drops trailing empty lines, so a final newline adds no
// empty entry: "a\nb\n\n" gives {"a", "b"}.
std::vector<std::string> LinesOf(const QString &text)
{
    std::vector<std::string> lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.push_back(ToWindows1252(line));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

// kind is clamped to 0..5, so it can always index kSeatWords and select a field in textOf.
TfrmGuide::TfrmGuide(TMovementFile &movement, int table, int kind, TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent), m_movement(movement), m_table(table), m_kind(std::clamp(kind, 0, 5)), m_settings(settings)
{
    setObjectName(QStringLiteral("frmGuide"));
    // The seat word and "Table: " are joined without a blank.
    setWindowTitle(QLatin1String(kSeatWords[m_kind]) + QStringLiteral("Table: ") + QString::number(table)
                   + QStringLiteral(" guide card instructions"));
    auto *layout = new QVBoxLayout(this);
    moGuide = new QPlainTextEdit(this);
    moGuide->setObjectName(QStringLiteral("moGuide"));
    moGuide->setMinimumWidth(settings.ReadInteger(kProfileSection, keys::kGuideWidth, kMemoWidth));
    layout->addWidget(moGuide, 1);
    layout->addWidget(RadioGroup(this, QStringLiteral("Stay at each table"), "rgStay", {"1 round", "2 rounds", "3 rounds"},
                                 m_stay));
    m_stay->button(0)->setChecked(true);
    auto *ok = PlainButton(this, QStringLiteral("&OK"), "btnOK");
    ok->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");
    auto *generate = PlainButton(this, QStringLiteral("&Generate"), "btnGenerate");
    auto *all = PlainButton(this, QStringLiteral("All Tables"), "btnAllTables");
    layout->addLayout(ButtonRow({generate, all, ok, cancel}));
    connect(ok, &QPushButton::clicked, this, &TfrmGuide::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate, &QPushButton::clicked, this, &TfrmGuide::GenerateClick);
    connect(all, &QPushButton::clicked, this, &TfrmGuide::AllTablesClick);

    if (const tTableHeader *header = m_movement.FindTableHeader(table)) {
        // textOf needs a header it can modify, so it reads from a copy. The stored header is not
        // touched until OK or All Tables.
        tTableHeader copy = *header;
        setLines([&] {
            QStringList lines;
            for (const std::string &line : SplitCommaText(textOf(copy)))
                lines << FromWindows1252(line);
            return lines;
        }());
    }
}

TfrmGuide::~TfrmGuide()
{
    // A destructor must not throw, so a failure to save the width is swallowed.
    try {
        m_settings.WriteInteger(kProfileSection, keys::kGuideWidth, moGuide->width());
    } catch (const std::exception &) {
        // The memo's width is only a convenience.
    }
}

std::string &TfrmGuide::textOf(tTableHeader &header) const
{
    // The pair directions share the player fields: North-South edits the North text and East-West
    // edits the East text.
    switch (m_kind) {
    case gkSouth: return header.South;
    case gkEast:
    case gkEastWest: return header.East;
    case gkWest: return header.West;
    default: return header.North;
    }
}

QStringList TfrmGuide::lines() const
{
    QStringList lines = moGuide->toPlainText().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void TfrmGuide::setLines(const QStringList &lines)
{
    moGuide->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmGuide::setStay(int rounds)
{
    if (QAbstractButton *button = m_stay->button(std::clamp(rounds, 1, 3) - 1))
        button->setChecked(true);
}

std::string TfrmGuide::memoText() const
{
    return JoinCommaText(LinesOf(moGuide->toPlainText()));
}

void TfrmGuide::GenerateClick()
{
    // Button ids 0 to 2 stand for 1 to 3 rounds, so "2 rounds" (id 1) gives rounds = 2.
    const int rounds = m_stay->checkedId() + 1;
    try {
        std::string text;
        // Kinds 0 to 3 get a single player's instruction, with the seat passed on; kinds 4 and 5
        // use the pair instructions, which take no seat.
        if (m_kind <= gkWest)
            text = PlayerInstruction(m_movement, m_table, rounds, m_kind);
        else if (m_kind == gkNorthSouth)
            text = NSInstruction(m_movement, m_table, rounds);
        else
            text = EWInstruction(m_movement, m_table, rounds);
        QStringList lines;
        for (const std::string &line : SplitCommaText(text))
            lines << FromWindows1252(line);
        setLines(lines);
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

void TfrmGuide::AllTablesClick()
{
    const std::string text = memoText();
    const int tables = m_movement.GetHeader()->Tables;
    try {
        // A table without a header gets a new one. A table that has one changes only this seat's
        // text, and its other seats keep theirs. An error stops the loop, and the tables before it
        // stay written.
        for (int table = 1; table <= tables; ++table) {
            tTableHeader header;
            if (const tTableHeader *found = m_movement.FindTableHeader(table))
                header = *found;
            header.Table = table;
            textOf(header) = text;
            m_movement.PutTableHeader(header);
        }
    } catch (const std::exception &error) {
        ShowError(this, error);
    }
}

void TfrmGuide::OkClick()
{
    try {
        tTableHeader header;
        if (const tTableHeader *found = m_movement.FindTableHeader(m_table))
            header = *found;
        header.Table = m_table;
        textOf(header) = memoText();
        m_movement.PutTableHeader(header);
    } catch (const std::exception &error) {
        // On failure the dialog stays open with the memo unchanged.
        ShowError(this, error);
        return;
    }
    accept();
}

} // namespace tavrin
