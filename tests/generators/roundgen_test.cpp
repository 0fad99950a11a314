/*
 * Tests the step that fills one round of a movement from another. Pairs go through
 * ProcessPairsRound and individuals through ProcessIndividualsRound. Number rules (increment,
 * decrement, copy, rotate), direction and seat ticks, board-set rules, table lists, round checks
 * and IncRound stepping are each covered. Every test builds a small movement with Movement,
 * usually copies from round 1, and reads the target round back with FindTable.
 */
#include "generators/roundgen.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// Round 1 seats N-S i and E-W i + tables on set i (individuals: North i, South i + tables,
// East i + 2 x tables, West i + 3 x tables); every later round holds zeros with a marker set 99.
std::unique_ptr<TMovementFile> Movement(int tables, int rounds, bool individuals = false)
{
    TMovementRecord header;
    header.Tables = tables;
    header.Rounds = rounds;
    header.MovementClass = individuals ? mcIndividuals : mcPairs;
    header.Players = (individuals ? 4 : 2) * tables;
    header.BrdSets = tables;
    auto file = TMovementFile::CreateNew({}, header);
    for (int round = 1; round <= rounds; ++round) {
        file->PutRound({round, tables});
        for (int table = 1; table <= tables; ++table) {
            // Each table starts as an empty later-round record, and round 1 overwrites it. For
            // individuals one number holds two seats as seat * 100 + seat: with 2 tables, table 1
            // gets NS 103 and EW 507.
            tTableRecord record{round, table, 0, 0, 99, false};
            if (round == 1 && !individuals)
                record = {1, table, table, table + tables, table, false};
            if (round == 1 && individuals)
                record = {1, table, table * 100 + table + tables, (table + 2 * tables) * 100 + table + 3 * tables,
                          table, false};
            file->PutTable(record);
        }
    }
    return file;
}

TRoundGenOptions Step(int from, int to)
{
    TRoundGenOptions options;
    options.FromRound = from;
    options.Round = to;
    return options;
}

TEST(RoundGenerator, IncrementWrapsPastTheLimit)
{
    auto file = Movement(7, 2);
    TRoundGenOptions options = Step(1, 2);
    // Incrementing with limit 14: NS 7 becomes 8, while EW 14 at table 7 goes past the limit and
    // wraps to 1. Board sets are copied from round 1.
    options.Numbers = {rrIncrement, 14, 1, 1};
    ASSERT_EQ(ProcessPairsRound(*file, options), "");
    for (int table = 1; table <= 7; ++table) {
        const tTableRecord &record = *file->FindTable(2, table);
        EXPECT_EQ(record.NS, table + 1);
        EXPECT_EQ(record.EW, table == 7 ? 1 : table + 8);
        EXPECT_EQ(record.BoardSet, table);
    }
    // Decrementing 2 by 3 wraps to 13 within 1 to 14, and copy returns the number unchanged.
    EXPECT_EQ(StepNumber(2, {rrDecrement, 1, 14, 3}), 13);
    EXPECT_EQ(StepNumber(5, {rrCopy, 1, 14, 3}), 5);
}

TEST(RoundGenerator, UntickedDirectionIgnoredKeepsTheTargetsPairs)
{
    auto file = Movement(3, 2);
    file->PutTable({2, 2, 40, 41, 42, true});
    TRoundGenOptions options = Step(1, 2);
    options.East = false;
    options.UntickedIgnore = true;
    ASSERT_EQ(ProcessPairsRound(*file, options), "");
    // East is unticked and UntickedIgnore is on, so the target keeps its own EW 41. NS 2 and set 2
    // still come from round 1 table 2, and the target's flag stays true.
    EXPECT_EQ(*file->FindTable(2, 2), (tTableRecord{2, 2, 2, 41, 2, true}));
    options.UntickedIgnore = false;
    options.Sets.Rule = rrIgnore;
    file->PutTable({2, 2, 40, 41, 42, false});
    ASSERT_EQ(ProcessPairsRound(*file, options), "");
    // With UntickedIgnore off, the unticked East still takes the source's EW 5, and the rrIgnore
    // set rule leaves the target's set 42 in place.
    EXPECT_EQ(*file->FindTable(2, 2), (tTableRecord{2, 2, 2, 5, 42, false}));
}

TEST(RoundGenerator, TableListSelectsTablesOrRefusesTheWholeStep)
{
    auto file = Movement(8, 2);
    TRoundGenOptions options = Step(1, 2);
    options.AllTables = false;
    options.Tables = "1,3-6, 8";
    // Only tables 1, 3 to 6 and 8 are written; tables 2 and 7 keep NS 0.
    ASSERT_EQ(ProcessPairsRound(*file, options), "");
    for (int table = 1; table <= 8; ++table)
        EXPECT_EQ(file->FindTable(2, table)->NS, table == 2 || table == 7 ? 0 : table) << table;

    auto untouched = Movement(8, 2);
    // A list with a missing lower bound, a non-number, a table above 8 or an open range refuses
    // the whole step, and nothing is written.
    for (const char *list : {"-3", "2,x", "9", "1-"}) {
        options.Tables = list;
        EXPECT_EQ(ProcessPairsRound(*untouched, options), "incorrect table list") << list;
    }
    EXPECT_EQ(untouched->FindTable(2, 1)->NS, 0);
    // A reversed range such as 6-3 is dropped without an error and only 2 is kept; an empty list
    // gives no tables.
    EXPECT_EQ(ParseTableList("6-3 2", 8), std::vector<int>{2});
    EXPECT_EQ(ParseTableList("", 8), std::vector<int>{});

    // A target equal to the source, a target past the file's 2 rounds and round 0 are each refused
    // before any table is touched.
    for (const auto &[from, to] : {std::pair{1, 1}, {1, 3}, {0, 2}}) {
        EXPECT_EQ(ProcessPairsRound(*untouched, Step(from, to)), "Round numbers are invalid") << from << "/" << to;
    }
}

TEST(RoundGenerator, IndividualsRotateOneSeatOnInEitherDirection)
{
    auto file = Movement(2, 3, true);
    TRoundGenOptions options = Step(1, 2);
    options.Numbers.Rule = rrRotate;
    ASSERT_EQ(ProcessIndividualsRound(*file, options), "");
    // Source table 1: North 1, South 3, East 5, West 7.
    EXPECT_EQ(file->FindTable(2, 1)->NS, 7 * 100 + 5); // West sits North, East sits South
    EXPECT_EQ(file->FindTable(2, 1)->EW, 1 * 100 + 3); // North sits East, South sits West
    options.Round = 3;
    options.Clockwise = false;
    ASSERT_EQ(ProcessIndividualsRound(*file, options), "");
    EXPECT_EQ(file->FindTable(3, 1)->NS, 5 * 100 + 7); // East sits North, West sits South
    EXPECT_EQ(file->FindTable(3, 1)->EW, 3 * 100 + 1); // South sits East, North sits West

    options.Clockwise = true;
    // With South and East unticked, North still takes West 7 and West takes North 1. South and
    // East are not rotated and keep the source's South 3 and East 5.
    options.Seats[rsSouth] = options.Seats[rsEast] = false;
    ASSERT_EQ(ProcessIndividualsRound(*file, options), "");
    EXPECT_EQ(file->FindTable(3, 1)->NS, 7 * 100 + 3); // North from West, South unticked keeps its own
    EXPECT_EQ(file->FindTable(3, 1)->EW, 5 * 100 + 1); // West from North

    // Increment with limit 8 and UntickedIgnore: ticked North 2 becomes 3 and West 8 wraps to 1.
    // The unticked South and East keep the target's 11 and 22.
    options.Numbers = {rrIncrement, 8, 1, 1};
    options.UntickedIgnore = true;
    file->PutTable({3, 2, 1111, 2222, 99, false});
    ASSERT_EQ(ProcessIndividualsRound(*file, options), "");
    EXPECT_EQ(file->FindTable(3, 2)->NS, 3 * 100 + 11);
    EXPECT_EQ(file->FindTable(3, 2)->EW, 22 * 100 + 1);
}

TEST(RoundGenerator, StepStopsAtTheLastRound)
{
    TRoundGenOptions options = Step(3, 4);
    // Each call moves both rounds on by one, unless the target is already the last round (5). The
    // second call therefore leaves 4 → 5 as it is.
    IncRound(options, 5);
    EXPECT_EQ(options.Round, 5);
    EXPECT_EQ(options.FromRound, 4);
    IncRound(options, 5);
    EXPECT_EQ(options.Round, 5);
    EXPECT_EQ(options.FromRound, 4);
}

} // namespace
} // namespace tavrin
