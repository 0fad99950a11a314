/*
 * Opens the full movement editor at 1280 by 800 on pairs and individuals movements of three to
 * forty-five tables. It checks that no visible button or one-line label is narrower than its
 * minimum size hint, that the grid is wider than 400 pixels and that the first column's heading
 * fits its section. Each window is saved as an image through Keep, named after its case.
 */
#include "editorfixture.h"

#include "editor/movementgrid.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every visible button and one-line label shows its whole text.
void ExpectNothingClipped(const QWidget &window, const char *what)
{
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty() || button->objectName().isEmpty())
            continue;
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << what << ": " << button->text().toStdString();
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Word-wrapped labels are skipped, as they may spread their text over several lines.
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
            continue;
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << what << ": " << label->text().toStdString();
    }
}

// Seat s at table t in round r holds player (s * tables + t + r - 2) % players + 1, so each seat's
// player number goes up by one from round to round. For 3 tables in round 1, table 1 seats players
// 1, 4, 7 and 10, stored as N-S 104 and E-W 710, and the fifth value is the table number.
std::unique_ptr<TMovementFile> Individuals(int tables, int rounds)
{
    const int players = 4 * tables;
    std::vector<tTableRecord> records;
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            auto player = [&](int seat) { return (seat * tables + table + round - 2) % players + 1; };
            records.push_back({round, table, player(0) * 100 + player(1), player(2) * 100 + player(3), table, false});
        }
    }
    return BuildMovement(IndividualsHeader(tables, rounds, players, tables), records);
}

} // namespace

TEST(EditorScreens, PairsAndIndividualsOfThreeAndFortyFiveTablesFitTheWindow)
{
    struct Case {
        const char *name;
        std::unique_ptr<TMovementFile> (*make)();
    };
    const Case cases[] = {
        {"pairs-3", [] { return Mitchell(3, 3); }},
        {"pairs-45", [] { return Mitchell(45, 45, 1); }},
        {"individuals-3", [] { return Individuals(3, 6); }},
        {"individuals-22", [] { return Individuals(22, 10); }},
    };
    for (const Case &c : cases) {
        FakeEditorHost host(c.make());
        TfrmFullMvt editor(host);
        editor.resize(1280, 800);
        editor.FormShow();
        editor.show();
        // Processing events lets the layout settle before any widths are read.
        QApplication::processEvents();
        ExpectNothingClipped(editor, c.name);
        const QTableView &grid = editor.GridView();
        EXPECT_GT(grid.width(), 400) << c.name;
        const int heading = grid.horizontalHeader()->sectionSize(0);
        EXPECT_GE(heading, grid.fontMetrics().horizontalAdvance(editor.Grid().headerData(0, Qt::Horizontal).toString()))
            << c.name << ": the headings fit their columns";
        Keep(editor, QStringLiteral("editor-%1.png").arg(QLatin1String(c.name)));
    }
}
