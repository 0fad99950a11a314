/*
 * Exercises the pairs Mitchell generator through the fixture's Generate. Generate makes a
 * header-only movement and runs MakeMitchell with options filled by MitchellOptions and adjusted
 * by ApplyMitchellTypeDefaults. Most tests read the written rounds back table by table and compare
 * them with closed forms built from Wrapped. Others check header counts, thrown errors, the type
 * list offered for each half-table choice, and how a type change sets rounds, sets and the type's
 * forced options.
 */
#include "generators/mitchellfixture.h"

#include "store/errors.h"
#include "store/mvtfile.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrin {
namespace {

using test::CheckLines;
using test::Generate;
using test::MitchellOptions;

int Wrapped(int x, int n)
{
    // One-based wrap into 1..n that also handles negatives: Wrapped(-5, 7) = (-6 % 7 + 7) % 7 + 1
    // = 2.
    return ((x - 1) % n + n) % n + 1;
}

TEST(Mitchell, SevenTablesKeepNSStillWhileEWAndBoardsMove)
{
    auto file = Generate(MitchellOptions(7, mtMitchell));
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_EQ(header.Winners, 2);
    // Two winners and 14 players, one for each of the 7 N-S and 7 E-W pairs.
    EXPECT_EQ(header.Players, 14);
    EXPECT_EQ(header.Tables, 7);
    EXPECT_EQ(header.Rounds, 7);
    EXPECT_EQ(header.BrdSets, 7);
    EXPECT_EQ(header.Balance, mbNotBalanced);
    EXPECT_EQ(header.Name, "\"Test\"");
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 7; ++table) {
            const tTableRecord &record = *file->FindTable(round, table);
            EXPECT_EQ(record.NS, table);
            // E-W pairs move up a table each round and sets move down. In round 2, table 1 holds
            // E-W pair 7 and set 2.
            EXPECT_EQ(record.EW, Wrapped(table - (round - 1), 7)) << round << "/" << table;
            EXPECT_EQ(record.BoardSet, Wrapped(table + round - 1, 7)) << round << "/" << table;
            EXPECT_FALSE(record.Switched);
        }
    }
    EXPECT_EQ(file->FindTableHeader(1)->North, "\"N-S remain stationary\"");
    EXPECT_TRUE(CheckLines(*file, "").empty());
}

TEST(Mitchell, ScrambledNumbersEWFromTablesPlusOneWithOneWinner)
{
    TMitchellOptions options = MitchellOptions(7, mtMitchell);
    options.Scrambled = true;
    auto file = Generate(options);
    EXPECT_EQ(file->GetHeader()->Winners, 1);
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 7; ++table)
            EXPECT_EQ(file->FindTable(round, table)->EW, 7 + Wrapped(table - (round - 1), 7));
    }
}

TEST(Mitchell, HalfTableAppendixLeavesLastTableWithoutNS)
{
    auto file = Generate(MitchellOptions(7, mt1HalfAMitchell, htNSMissing));
    const TMovementRecord &header = *file->GetHeader();
    // With N-S missing at table 7, the movement plays 5 rounds with one pair fewer (13), and table
    // 7 has N-S 0 in every round.
    EXPECT_EQ(header.Rounds, 5);
    EXPECT_EQ(header.Players, 13);
    for (int round = 1; round <= header.Rounds; ++round)
        EXPECT_EQ(file->FindTable(round, 7)->NS, 0) << round;
}

TEST(Mitchell, RoverAndPivotHeadersCountOneTableLessThanTheRoundsHold)
{
    for (int type : {mtNSRover, mtPivotMitchell}) {
        auto file = Generate(MitchellOptions(8, type, htEWMissing));
        const TMovementRecord &header = *file->GetHeader();
        // The header counts 7 tables and 15 players, yet each round holds 8 tables and table 8 can
        // be found.
        EXPECT_EQ(header.Tables, 7) << type;
        EXPECT_EQ(header.Players, 15) << type;
        for (int round = 1; round <= header.Rounds; ++round) {
            EXPECT_EQ(file->FindRound(round)->Tables, 8) << type;
            EXPECT_NO_THROW(file->FindTable(round, 8)) << type;
        }
    }
}

TEST(Mitchell, StaggerUsesLowSetsUntilTheSkipAndHighSetsAfter)
{
    auto file = Generate(MitchellOptions(8, mtStaggerMitchell));
    EXPECT_EQ(file->GetHeader()->BrdSets, 8);
    for (int round = 1; round <= 8; ++round) {
        for (int table = 1; table <= 8; ++table) {
            const int set = file->FindTable(round, table)->BoardSet;
            // Eight tables split the sets in half: rounds 1 to 4 play sets 1 to 4, and later
            // rounds play sets 5 to 8.
            if (round <= 4) {
                EXPECT_TRUE(set >= 1 && set <= 4) << round << "/" << table << " set " << set;
            }
            else
                EXPECT_TRUE(set > 4 && set <= 8) << round << "/" << table << " set " << set;
        }
    }
}

TEST(Mitchell, SwitchListMarksItsRoundsOnlyWithACount)
{
    struct Case {
        int count;
        std::set<int> switched;
    };
    // The same list "1,3" marks those rounds switched at every table when the count is 2, and
    // marks nothing when it is 0.
    for (const Case &c : {Case{2, {1, 3}}, Case{0, {}}}) {
        TMitchellOptions options = MitchellOptions(5, mtMitchell);
        options.SwitchCount = c.count;
        options.SwitchRounds = "1,3";
        auto file = Generate(options);
        for (int round = 1; round <= 5; ++round) {
            for (int table = 1; table <= 5; ++table)
                EXPECT_EQ(file->FindTable(round, table)->Switched, c.switched.count(round) == 1)
                    << "count " << c.count << " round " << round;
        }
    }
}

TEST(Mitchell, SwitchListEntryThatIsNotANumberStopsTheRun)
{
    TMitchellOptions options = MitchellOptions(5, mtMitchell);
    options.SwitchCount = 1;
    options.SwitchRounds = "1,x";
    // The throw comes although the count is 1, so the entry after the counted one is still read.
    EXPECT_THROW(Generate(options), EConvertError);
}

TEST(Mitchell, BarometerPlaysOneSetAtEveryTableEachRound)
{
    TMitchellOptions options = MitchellOptions(7, mtMitchell);
    options.Barometer = true;
    options.SetNo = 3;
    auto file = Generate(options);
    for (int round = 1; round <= 7; ++round) {
        const int first = file->FindTable(round, 1)->BoardSet;
        if (round == 1) {
            // SetNo chooses the set of round 1, and in every round all tables play table 1's set.
            EXPECT_EQ(first, 3);
        }
        for (int table = 2; table <= 7; ++table)
            EXPECT_EQ(file->FindTable(round, table)->BoardSet, first) << round;
    }
}

TEST(Mitchell, TablesBeyondTheStartArraysAreARangeError)
{
    // 46 tables is past the generator's start arrays and throws instead of writing.
    EXPECT_THROW(Generate(MitchellOptions(46, mtMitchell)), ERangeError);
}

TEST(Mitchell, TypeListFollowsHalfTableAndParity)
{
    struct Case {
        int halfTable;
        int tables;
        std::vector<int> types;
    };
    const Case cases[] = {
        {htNone, 7, {21, 5, 3, 37, 17}},
        {htNSMissing, 7, {21, 5, 3, 2, 36}},
        {htEWMissing, 7, {21, 5, 3, 36}},
        {htEWMissing, 9, {21, 5, 3, 22, 36}},
        {htNone, 6, {23, 25, 5, 29, 37, 17, 26}},
        {htNone, 8, {23, 25, 5, 29, 37, 17, 26, 9}},
        {htNSMissing, 8, {23, 25, 5, 29, 2, 36, 26, 9}},
        {htEWMissing, 8, {23, 25, 5, 29, 22, 36, 26, 9}},
        {htEWMissing, 10, {23, 25, 5, 29, 36, 26}},
    };
    // Compared as raw codes in order. For example, with E-W missing, 9 tables add code 22, which 7
    // tables lack.
    for (const Case &c : cases)
        EXPECT_EQ(MitchellTypes(c.halfTable, c.tables), c.types) << c.halfTable << "/" << c.tables;
}

TEST(Mitchell, TypeChangeAppliesRoundsAndSetsUntilTheUserTypesThem)
{
    struct Case {
        int type;
        int tables;
        int rounds;
        int sets;
    };
    const Case cases[] = {
        {mt1HalfAMitchell, 9, 7, 7}, {mtwhist, 9, 9, 9},    {mtAppMitchell, 5, 3, 3},
        {mtAppMitchell, 13, 11, 11}, {mtAppMitchell, 30, 21, 21}, {mtHesitationBowman, 9, 8, 8},
        {mtMitchell, 9, 9, 9},       {mtNSRover, 9, 8, 8},  {mtRelayMitchell, 10, 10, 10},
        {mtSkipMitchell, 10, 9, 10}, {mtStaggerMitchell, 10, 10, 10}, {mtWebMitchell, 10, 5, 5},
        {mtPivotMitchell, 9, 8, 8},  {mt2TAppMitchell, 9, 7, 7},
    };
    for (const Case &c : cases) {
        TMitchellOptions options;
        options.Tables = c.tables;
        options.MovementType = c.type;
        options.Rounds = 1;
        options.Sets = 2;
        // With both flags false, the type's own counts replace the 1 round and 2 sets; a skip
        // Mitchell of 10 tables gets 9 rounds and 10 sets. With both flags true, the typed 4 and 3
        // are kept.
        ApplyMitchellTypeDefaults(options, false, false);
        EXPECT_EQ(options.Rounds, c.rounds) << c.type;
        EXPECT_EQ(options.Sets, c.sets) << c.type;
        options.Rounds = 4;
        options.Sets = 3;
        ApplyMitchellTypeDefaults(options, true, true);
        EXPECT_EQ(options.Rounds, 4) << c.type;
        EXPECT_EQ(options.Sets, 3) << c.type;
    }
    TMitchellOptions crissCross;
    crissCross.Tables = 8;
    crissCross.MovementType = mtCrissCrossMitchell;
    crissCross.Rounds = 6;
    crissCross.Sets = 5;
    // A criss-cross Mitchell keeps its 6 rounds and 5 sets even with both flags false.
    ApplyMitchellTypeDefaults(crissCross, false, false);
    EXPECT_EQ(crissCross.Rounds, 6);
    EXPECT_EQ(crissCross.Sets, 5);
}

TEST(Mitchell, TypeChangeForcesTheTypesOwnChoices)
{
    TMitchellOptions rover = MitchellOptions(9, mtNSRover);
    // An N-S rover of 9 tables forces E-W missing at table 9, rover start 2 and the next-higher
    // rover.
    EXPECT_EQ(rover.HalfTable, htEWMissing);
    EXPECT_EQ(rover.HalfTableAt, 9);
    EXPECT_EQ(rover.RoverStart, 2);
    EXPECT_TRUE(rover.RoverNextHigher);
    EXPECT_TRUE(MitchellOptions(9, mtHesitationBowman).Scrambled);
    EXPECT_EQ(MitchellOptions(10, mtRelayMitchell).LowByeStand, 5);
    EXPECT_EQ(MitchellOptions(10, mtSkipMitchell).SkipRound, 5);
}

TEST(Mitchell, SkipMitchellHonoursATypedSkipRoundOnlyWhenItIsARound)
{
    auto skipAfter = [](int typed) {
        TMitchellOptions options = MitchellOptions(8, mtSkipMitchell);
        options.SkipRound = typed;
        auto file = Generate(options);
        // E-W pair 1 starts at table 1 and moves up one table a round, two after the skip.
        for (int round = 2; round <= options.Rounds; ++round) {
            // Returns the last round before E-W at table 1 stops following the one-table step, or
            // 0 if it never does.
            if (file->FindTable(round, 1)->EW != Wrapped(1 - (round - 1), 8))
                return round - 1;
        }
        return 0;
    };
    EXPECT_EQ(skipAfter(4), 4);
    EXPECT_EQ(skipAfter(2), 2);
    // 0 and 30 are not rounds, so the skip stays after round 4, as with a typed 4.
    EXPECT_EQ(skipAfter(0), 4);
    EXPECT_EQ(skipAfter(30), 4);
}

TEST(Mitchell, WebRoversAddATableThatMeetsNoPairOrSetTwice)
{
    TMitchellOptions options = MitchellOptions(8, mtWebMitchell);
    TRoverList rovers;
    auto file = Generate(options, &rovers);
    ASSERT_EQ(rovers.size(), 1u);
    // A web Mitchell of 8 tables reports one rover and adds table 9 to the header and to each of
    // its 4 rounds.
    EXPECT_EQ(rovers[0].rfind("9;8;4;", 0), 0u) << rovers[0];
    EXPECT_EQ(file->GetHeader()->Tables, 9);
    std::set<int> ew, sets;
    for (int round = 1; round <= 4; ++round) {
        EXPECT_EQ(file->FindRound(round)->Tables, 9);
        const tTableRecord &rover = *file->FindTable(round, 9);
        EXPECT_EQ(rover.NS, 9);
        // insert(...).second is false on a repeat, so each E-W pair and set may meet the rover
        // table only once.
        EXPECT_TRUE(ew.insert(rover.EW).second);
        EXPECT_TRUE(sets.insert(rover.BoardSet).second);
    }
}

} // namespace
} // namespace tavrin
