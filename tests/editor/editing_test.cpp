/*
 * Exercises the editor's grid commands on small movements built in memory: which seats a
 * double-click selects and toggles, what dragging one cell onto another exchanges, how a change of
 * winners renumbers E-W pairs, the whole-movement switching commands, the individuals side
 * exchange and the status line. Numbered gives every record a distinct E-W number and a set equal
 * to its round, so a moved value shows where it came from. SwitchedSeats reads the switch flags
 * back for comparison. Cells are {row, column}: row 0 holds the headings and row r is round r,
 * column 0 holds the round numbers, and each pairs table takes four columns (N-S, E-W, set, X)
 * starting at 4 × (table − 1) + 1.
 */
#include "editor/editing.h"

#include "../analysis/movementbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every record distinct: NS = table, EW = 10 x round + table, board set = round.
std::unique_ptr<TMovementFile> Numbered(int tables, int rounds)
{
    // Round 2 of a 3-table movement, for example, gives tables 1 to 3 the E-W pairs 21, 22 and 23.
    std::vector<tTableRecord> records;
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table)
            records.push_back({round, table, table, 10 * round + table, round, false});
    }
    return BuildMovement(PairsHeader(tables, rounds, 2), records);
}

std::vector<TSeat> SwitchedSeats(TMovementFile &file)
{
    // Seats are collected round by round, and within a round table by table.
    std::vector<TSeat> seats;
    const TMovementRecord &header = *file.GetHeader();
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            if (file.FindTable(round, table)->Switched)
                seats.emplace_back(round, table);
        }
    }
    return seats;
}

std::vector<TSeat> Sorted(std::vector<TSeat> seats)
{
    // Sorting lets an expected list written in diagonal order be compared with SwitchedSeats,
    // which reads round by round.
    std::sort(seats.begin(), seats.end());
    return seats;
}

} // namespace

TEST(EditorSwitching, TheDiagonalFromRoundThreeTableSixOfSevenRoundsAndEightTables)
{
    // From round 3 at table 6, each step raises the round by one and lowers the table by one, with
    // the round wrapping from 7 to 1 and the table from 1 to 8. The diagonal stops after eight
    // seats, one per table, so round 3 appears twice.
    const std::vector<TSeat> expected{{3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {1, 1}, {2, 8}, {3, 7}};
    EXPECT_EQ(DiagonalSeats(8, 7, 3, 6), expected);
    // Started at table 2 the table rises instead: 6,2 then 7,3, then round 1 at table 4, and on
    // the last seat table 8 wraps to 1.
    EXPECT_EQ(DiagonalSeats(8, 7, 6, 2), (std::vector<TSeat>{{6, 2}, {7, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 1}}))
        << "a table in the lower half runs upwards";

    auto file = Numbered(8, 7);
    const TGridLayout layout = LayoutOf(*file);
    // A clicked cell of {-1, -1} selects the diagonal from the active cell, here round 3 in the
    // E-W column of table 6, which is the same diagonal as expected.
    const std::vector<TSeat> seats = DoubleClickSeats(layout, {-1, -1}, 1, {3, layout.FirstColumnOf(6) + 1});
    // ToggleSwitched returns how many seats it toggled.
    EXPECT_EQ(ToggleSwitched(*file, seats), 8);
    EXPECT_EQ(SwitchedSeats(*file), Sorted(expected)) << "exactly the eight seats, nothing else";
}

TEST(EditorSwitching, DoubleClickOnRoundHeadingAndNSCellUsesTheRowCount)
{
    // Three tables and four rounds: data columns 1 to 12 and rows 1 to 4.
    const TGridLayout layout{false, 3, 4};
    struct Case {
        const char *where;
        TGridCell cell;
        int count;
        std::vector<TSeat> seats;
    };
    // The count is a number of rows from the clicked one. A round number takes that many rounds,
    // clipped at round 4 and listed table by table. An X heading (column 8, table 2) takes its
    // table in every round, an N-S cell (column 5) takes count rounds of its table, and an E-W
    // cell takes nothing.
    const Case cases[] = {
        {"round number", {3, 0}, 2, {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {3, 3}, {4, 3}}},
        {"round number past the last round", {4, 0}, 3, {{4, 1}, {4, 2}, {4, 3}}},
        {"X heading", {0, 8}, 1, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"NS cell", {2, 5}, 2, {{2, 2}, {3, 2}}},
        {"EW cell", {2, 6}, 2, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DoubleClickSeats(layout, c.cell, c.count, {1, 1}), c.seats) << c.where;
    // Column 1, table 1's N-S heading, does not act by itself, so the diagonal from the active
    // cell {2, 9} (table 3 in round 2) is used: three seats for three tables.
    EXPECT_EQ(DoubleClickSeats(layout, {0, 1}, 1, {2, 9}).size(), 3u) << "another heading: the diagonal from the active cell";
    EXPECT_TRUE(DoubleClickSeats(layout, {-1, -1}, 1, {-1, -1}).empty()) << "no active cell, no diagonal";
}

TEST(EditorDragging, EWOfTwoTablesInTheSecondHalfExchangesOnlyThatHalf)
{
    auto file = Numbered(6, 6);
    const TGridLayout layout = LayoutOf(*file);
    // Row 5 is round 5, which lies in the second half (rounds 4 to 6) of six rounds.
    const TGridCell ew2{5, layout.FirstColumnOf(2) + 1};
    const TGridCell ew5{5, layout.FirstColumnOf(5) + 1};
    // Only the two tables' E-W numbers are exchanged, from the half's first round through the
    // dropped row: rounds 4 and 5, while round 6 keeps its numbers.
    ASSERT_TRUE(DropExchange(*file, layout, ew2, ew5));
    for (int round = 1; round <= 6; ++round) {
        const bool exchanged = round == 4 || round == 5;
        EXPECT_EQ(file->FindTable(round, 2)->EW, 10 * round + (exchanged ? 5 : 2)) << round;
        EXPECT_EQ(file->FindTable(round, 5)->EW, 10 * round + (exchanged ? 2 : 5)) << round;
        EXPECT_EQ(file->FindTable(round, 2)->NS, 2) << "only E-W moves";
    }
    auto early = Numbered(6, 6);
    // Dropping table 1's N-S at round 2 onto table 3's N-S exchanges rounds 1 and 2 only, so round
    // 3 table 1 still seats pair 1.
    ASSERT_TRUE(DropExchange(*early, layout, {2, layout.FirstColumnOf(1)}, {2, layout.FirstColumnOf(3)}));
    EXPECT_EQ(early->FindTable(1, 1)->NS, 3) << "the first half runs from round 1";
    EXPECT_EQ(early->FindTable(3, 1)->NS, 1);
}

TEST(EditorDragging, WholeRecordsRoundsAndHeadings)
{
    const TGridLayout layout{false, 3, 4};
    {
        auto file = Numbered(3, 4);
        // Switching round 1 table 1 makes the whole-record exchange visible in the Switched field.
        file->PutTable({1, 1, 1, 11, 1, true});
        // Columns 4 and 12 are the X columns of tables 1 and 3. X onto X exchanges every field
        // except Round and Table, even across rounds 1 and 3.
        ASSERT_TRUE(DropExchange(*file, layout, {1, 4}, {3, 12}));
        EXPECT_EQ(*file->FindTable(3, 3), (tTableRecord{3, 3, 1, 11, 1, true})) << "X onto X: the whole record";
        EXPECT_EQ(*file->FindTable(1, 1), (tTableRecord{1, 1, 3, 33, 3, false}));
    }
    {
        auto file = Numbered(3, 4);
        // Two round numbers exchange whole rounds, so round 1 table 2 gets round 4's E-W pair 42.
        ASSERT_TRUE(DropExchange(*file, layout, {1, 0}, {4, 0}));
        EXPECT_EQ(file->FindTable(1, 2)->EW, 42);
        EXPECT_EQ(file->FindTable(4, 2)->EW, 12);
    }
    {
        auto file = Numbered(3, 4);
        // The set headings of tables 1 and 3 (columns 3 and 11) are accepted, but the exchange
        // cannot be seen because every table of a round plays the same set.
        ASSERT_TRUE(DropExchange(*file, layout, {0, 3}, {0, 11}));
        for (int round = 1; round <= 4; ++round)
            EXPECT_EQ(file->FindTable(round, 1)->BoardSet, round) << "board sets of one round are equal here";
        EXPECT_FALSE(DropExchange(*file, layout, {0, 1}, {0, 6})) << "NS onto EW is no exchange";
        EXPECT_FALSE(DropExchange(*file, layout, {1, 1}, {2, 5})) << "cells of two rounds are no exchange";
    }
}

TEST(EditorWinners, YesMovesEWNumbersAndAnEmptyEWBecomesTables)
{
    // Three tables, one round and two winners, with E-W 0 at table 2.
    auto file = BuildMovement(PairsHeader(3, 1, 2), {{1, 1, 1, 2, 1, false}, {1, 2, 2, 0, 2, false}, {1, 3, 3, 1, 3, false}});
    // Yes to one winner adds the table count: E-W 2 becomes 5, and table 2's 0 becomes 3.
    ChangeWinners(*file, 1, true);
    EXPECT_EQ(file->GetHeader()->Winners, 1);
    EXPECT_EQ(file->FindTable(1, 1)->EW, 5);
    EXPECT_EQ(file->FindTable(1, 2)->EW, 3);
    // Going back to two winners, 5 drops by 3 to 2, while 3, which is not above Tables, stays.
    ChangeWinners(*file, 2, true);
    EXPECT_EQ(file->FindTable(1, 1)->EW, 2);
    EXPECT_EQ(file->FindTable(1, 2)->EW, 3) << "only numbers above Tables go down";
    ChangeWinners(*file, 1, false);
    EXPECT_EQ(file->FindTable(1, 1)->EW, 2) << "No changes only the winners";
    EXPECT_EQ(file->GetHeader()->Winners, 1);
}

TEST(EditorSwitching, SwitchingCommandsOverTheWholeMovement)
{
    auto file = Numbered(4, 3);
    ToggleSwitched(*file, {{1, 1}, {1, 2}, {3, 4}});
    // Each command runs on a fresh movement carrying file's three switches, so no command sees
    // another's result.
    auto copy = [&] {
        auto other = Numbered(4, 3);
        ToggleSwitched(*other, SwitchedSeats(*file));
        return other;
    };
    auto vertical = copy();
    // Vertical mirroring maps table t to 5 − t in the same round, so {1,1}, {1,2} and {3,4} become
    // {1,4}, {1,3} and {3,1}.
    MirrorVertical(*vertical);
    EXPECT_EQ(SwitchedSeats(*vertical), (std::vector<TSeat>{{1, 3}, {1, 4}, {3, 1}}));
    auto horizontal = copy();
    // Horizontal mirroring maps round r to 4 − r at the same table.
    MirrorHorizontal(*horizontal);
    EXPECT_EQ(SwitchedSeats(*horizontal), (std::vector<TSeat>{{1, 4}, {3, 1}, {3, 2}}));
    auto reversed = copy();
    ReverseSwitching(*reversed);
    // Reversing inverts every flag: of 4 × 3 = 12 seats with 3 switched, 9 are left switched.
    EXPECT_EQ(SwitchedSeats(*reversed).size(), 9u);
    auto cleared = copy();
    ClearSwitching(*cleared);
    EXPECT_TRUE(SwitchedSeats(*cleared).empty());
    auto physical = copy();
    // Each switched record gets its N-S and E-W exchanged and its flag cleared, so round 1 table 2
    // goes from 2 against 12 to 12 against 2.
    SwitchPhysically(*physical);
    EXPECT_TRUE(SwitchedSeats(*physical).empty());
    EXPECT_EQ(physical->FindTable(1, 2)->NS, 12);
    EXPECT_EQ(physical->FindTable(1, 2)->EW, 2);
    EXPECT_EQ(physical->FindTable(2, 2)->NS, 2) << "an unswitched record stays";
}

TEST(EditorSwitching, IndividualsDoubleClickExchangesTheSides)
{
    // Two player numbers are packed into each of NS and EW; 102 is players 1 and 2.
    auto file = BuildMovement(IndividualsHeader(2, 2, 8, 2),
                              {{1, 1, 102, 304, 1, false}, {1, 2, 506, 708, 2, false},
                               {2, 1, 105, 206, 2, false}, {2, 2, 307, 408, 1, false}});
    const TGridLayout layout = LayoutOf(*file);
    // Round 1's heading exchanges the sides in round 1, so table 2 gets 708 as NS, while round 2
    // keeps 307.
    ASSERT_TRUE(IndividualsDoubleClick(*file, layout, {1, 0}));
    EXPECT_EQ(file->FindTable(1, 2)->NS, 708);
    EXPECT_EQ(file->FindTable(2, 2)->NS, 307);
    // Column 10 is table 2's set heading, which exchanges that table's sides in every round.
    // Column 9, its W heading, does nothing and returns false.
    ASSERT_TRUE(IndividualsDoubleClick(*file, layout, {0, 10}));
    EXPECT_EQ(file->FindTable(2, 2)->NS, 408);
    EXPECT_FALSE(IndividualsDoubleClick(*file, layout, {0, 9}));
}

TEST(EditorStatus, TheLineSaysWhatADoubleClickWouldDo)
{
    const TGridLayout layout{false, 3, 4};
    // The seat given as table 2, round 3 leads every line. Cell {4, 5} is table 2's N-S in round
    // 4.
    EXPECT_EQ(StatusText(layout, 2, 3, {4, 5}), "Table: 2 Round: 3 ... 2 ... 4");
    EXPECT_EQ(StatusText(layout, 2, 3, {0, 8}), "Table: 2 Round: 3 double-click to switch table 2");
    EXPECT_EQ(StatusText(layout, 2, 3, {4, 0}), "Table: 2 Round: 3 double-click to switch round 4");
    EXPECT_EQ(StatusText(layout, 2, 3, {-1, -1}), "Double-click to switch diagonal starting at Table: 2 Round: 3");
}
