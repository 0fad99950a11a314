/*
 * Checks the grid layout and the Qt item model that shows a movement through it. TGridLayout is
 * built from the individuals flag, the table count and the round count, and gives the columns,
 * headings, table and kind of each column, and the cursor moves. After SetMovement,
 * TMovementGridModel shows the records, writes accepted edits into the movement and reports each
 * one to onEdited. The model leaves out the layout's heading row and round column, so layout cell
 * {r, c} is model row r − 1, column c − 1.
 */
#include "editor/movementgrid.h"

#include "../analysis/movementbuilder.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::unique_ptr<TMovementFile> PairsMovement()
{
    return BuildMovement(PairsHeader(3, 2, 1),
                         {{1, 1, 1, 4, 1, false}, {1, 2, 2, 5, 2, true}, {1, 3, 3, 6, 3, false},
                          {2, 1, 1, 5, 2, false}, {2, 2, 2, 6, 3, false}, {2, 3, 3, 4, 1, false}});
}

} // namespace

TEST(MovementGrid, PairsAndIndividualsHaveTheirColumnsAndHeadings)
{
    const TGridLayout pairs{false, 12, 5};
    // One round column plus four per table gives 1 + 4 × 12 = 49. The rows are the heading row
    // plus five rounds.
    EXPECT_EQ(pairs.Columns(), 49);
    EXPECT_EQ(pairs.Rows(), 6);
    const QStringList pairsHeadings{QStringLiteral("Round Table:"), QStringLiteral("NS 1"), QStringLiteral("EW 1"),
                                    QStringLiteral("Set"), QStringLiteral("X"), QStringLiteral("NS 2")};
    for (int col = 0; col < pairsHeadings.size(); ++col)
        EXPECT_EQ(pairs.Heading(col), pairsHeadings[col]) << col;
    // Table 12 starts at column 4 × 11 + 1 = 45 and ends with its X at 48.
    EXPECT_EQ(pairs.Heading(45), QStringLiteral("NS 12"));
    EXPECT_EQ(pairs.TableOf(48), 12);
    EXPECT_EQ(pairs.KindOf(48), TCellKind::Switched);

    const TGridLayout individuals{true, 2, 3};
    // Individuals take five columns per table (N, S, E, W and set) and have no X: 1 + 5 × 2 = 11.
    // Table 2 fills columns 6 to 10.
    EXPECT_EQ(individuals.Columns(), 11);
    const QStringList headings{QStringLiteral("N 2"), QStringLiteral("S2"), QStringLiteral("E 2"), QStringLiteral("W2"),
                               QStringLiteral("Set")};
    for (int i = 0; i < headings.size(); ++i)
        EXPECT_EQ(individuals.Heading(6 + i), headings[i]);
    EXPECT_EQ(individuals.TableOf(10), 2);
}

TEST(MovementGrid, ArrowsWrapBetweenRowsAndPageDownGoesToTheTablesFirstColumn)
{
    const TGridLayout layout{false, 2, 3}; // data columns 1..8
    struct Case {
        TGridCell from;
        TGridCell left;
        TGridCell right;
        TGridCell pageDown;
    };
    // Left and Right wrap across rows, and between the last row and the first. PageDown goes one
    // row down but not past round 3, landing on the first column of the cell's table, which is
    // column 5 for table 2.
    const Case cases[] = {
        {{2, 1}, {1, 8}, {2, 2}, {3, 1}},
        {{1, 1}, {3, 8}, {1, 2}, {2, 1}},
        {{2, 8}, {2, 7}, {3, 1}, {3, 5}},
        {{3, 8}, {3, 7}, {1, 1}, {3, 5}},
        {{1, 7}, {1, 6}, {1, 8}, {2, 5}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(layout.Left(c.from), c.left) << c.from.row << "," << c.from.col;
        EXPECT_EQ(layout.Right(c.from), c.right) << c.from.row << "," << c.from.col;
        EXPECT_EQ(layout.PageDown(c.from), c.pageDown) << c.from.row << "," << c.from.col;
    }
}

TEST(MovementGrid, ShowsTheRecordsAndTheSwitchAsACheckBox)
{
    auto file = PairsMovement();
    TMovementGridModel model;
    model.SetMovement(file.get());
    // Two rounds, and 3 × 4 data columns.
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("NS 2"));
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 2);
    // Row 1, columns 5 to 8, is table 2 in round 1: N-S 2, E-W 5, set 2 and the switch.
    EXPECT_EQ(model.data(model.IndexOf({1, 5})).toInt(), 2);
    EXPECT_EQ(model.data(model.IndexOf({1, 6})).toInt(), 5);
    EXPECT_EQ(model.data(model.IndexOf({1, 7})).toInt(), 2);
    EXPECT_FALSE(model.data(model.IndexOf({1, 8})).isValid()) << "a check box shows no number";
    EXPECT_EQ(model.data(model.IndexOf({1, 8}), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_TRUE(model.flags(model.IndexOf({1, 8})) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.IndexOf({1, 6})) & Qt::ItemIsEditable);
}

TEST(MovementGrid, EditsAreWrittenThroughPutTable)
{
    auto file = PairsMovement();
    TMovementGridModel model;
    model.SetMovement(file.get());
    std::vector<TGridCell> edited;
    model.onEdited = [&](TGridCell cell) { edited.push_back(cell); };

    // Layout cell {2, 2} is table 1's E-W in round 2, which changes from 5 to 6.
    EXPECT_TRUE(model.setData(model.IndexOf({2, 2}), QStringLiteral("6")));
    EXPECT_EQ(file->FindTable(2, 1)->EW, 6);
    EXPECT_TRUE(model.setData(model.IndexOf({2, 4}), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(file->FindTable(2, 1)->Switched);
    EXPECT_TRUE(file->Modified());
    EXPECT_EQ(edited, (std::vector<TGridCell>{{2, 2}, {2, 4}}));

    // Text, a negative number and an empty string are all refused in the set column.
    for (const char *bad : {"x", "-1", ""})
        EXPECT_FALSE(model.setData(model.IndexOf({2, 3}), QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(file->FindTable(2, 1)->BoardSet, 2) << "nothing stored for a value that is no number";
}

TEST(MovementGrid, IndividualsCellsArePlayersPackedIntoNSAndEW)
{
    auto file = BuildMovement(IndividualsHeader(1, 1, 4, 1), {{1, 1, 102, 304, 1, false}});
    TMovementGridModel model;
    model.SetMovement(file.get());
    // NS 102 shows as players 1 and 2, EW 304 as players 3 and 4, and column 5 is the set.
    const int expected[] = {1, 2, 3, 4, 1};
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(model.data(model.IndexOf({1, col})).toInt(), expected[col - 1]) << col;
    // Each player fills two decimal digits: S = 7 gives NS 1 × 100 + 7 = 107, and E = 12 gives EW
    // 12 × 100 + 4 = 1204.
    EXPECT_TRUE(model.setData(model.IndexOf({1, 2}), 7));
    EXPECT_TRUE(model.setData(model.IndexOf({1, 3}), 12));
    EXPECT_EQ(file->FindTable(1, 1)->NS, 107);
    EXPECT_EQ(file->FindTable(1, 1)->EW, 1204);
    EXPECT_FALSE(model.setData(model.IndexOf({1, 4}), 100)) << "a player is at most 99";
}
