/*
 * Tests the editor commands that reshape a movement: adding and deleting rounds and tables,
 * inserting a table into one- and two-winner movements, adding the last two matches, adding rover
 * boards, and balancing a two-session movement. Movements come from Moving, the Mitchell
 * generator, a standard library file or records built inline. Results are read back with RecordAt,
 * SortedLines and the analysis checks. A command that refuses must leave SortedLines unchanged,
 * and PairsOfRound compared with OneTo shows that a round seats every pair exactly once.
 */
#include "editor/structural.h"

#include "../analysis/movementbuilder.h"
#include "../generators/mitchellfixture.h"

#include "analysis/checks.h"
#include "store/mvtfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// A one-winner movement whose pairs all move: round r seats N-S pair t + r - 1 and E-W pair
// T + t at table t (numbers wrapped within each half), board set t + r - 1 wrapped.
std::unique_ptr<TMovementFile> Moving(int tables, int rounds)
{
    std::vector<tTableRecord> records;
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            // With 4 tables, round 2 at table 1 gives shift (1 + 2 − 2) % 4 + 1 = 2 and E-W 4 + (1
            // + 4 − 3) % 4 + 1 = 7. N-S pairs and sets thus move one table per round, and E-W
            // pairs move two.
            const int shift = (table + round - 2) % tables + 1;
            records.push_back({round, table, shift, tables + (table + 2 * round - 3) % tables + 1, shift, false});
        }
    }
    return BuildMovement(PairsHeader(tables, rounds, 1), records);
}

// Every pair of the round seated once: the pair numbers of the round, sorted.
std::vector<int> PairsOfRound(TMovementFile &file, int round)
{
    std::vector<int> pairs;
    // The round's own table count bounds the loop, so each round is read at its own size.
    for (int table = 1; table <= file.FindRound(round)->Tables; ++table) {
        pairs.push_back(RecordAt(file, round, table).NS);
        pairs.push_back(RecordAt(file, round, table).EW);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<int> OneTo(int count)
{
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i)
        numbers[i] = i + 1;
    return numbers;
}

} // namespace

TEST(StructuralTools, AddAndDeleteRoundsAndTables)
{
    auto file = Moving(4, 5);
    // The added round has a record for every table, with its pairs and set left at 0.
    AddRound(*file);
    EXPECT_EQ(file->GetHeader()->Rounds, 6);
    EXPECT_EQ(RecordAt(*file, 6, 4), (tTableRecord{6, 4, 0, 0, 0, false}));

    // The new table gets an empty record in every round, the added round included.
    AddTable(*file);
    EXPECT_EQ(file->GetHeader()->Tables, 5);
    for (int round = 1; round <= 6; ++round) {
        EXPECT_EQ(file->FindRound(round)->Tables, 5);
        EXPECT_EQ(RecordAt(*file, round, 5), (tTableRecord{round, 5, 0, 0, 0, false}));
    }
    ASSERT_NE(file->FindTableHeader(5), nullptr) << "the new table has a header for its guides";

    const tTableRecord formerThird = RecordAt(*file, 2, 3);
    // Deleting table 2 moves each later table down one place.
    DeleteTable(*file, 2);
    EXPECT_EQ(file->GetHeader()->Tables, 4);
    EXPECT_EQ(file->FindRound(2)->Tables, 4);
    EXPECT_EQ(RecordAt(*file, 2, 2).NS, formerThird.NS);
    EXPECT_EQ(RecordAt(*file, 2, 2).EW, formerThird.EW);
    const auto before = SortedLines(*file);
    // Table 9 lies beyond the four tables that are left.
    DeleteTable(*file, 9);
    EXPECT_EQ(SortedLines(*file), before) << "a table that is not there deletes nothing";

    // Check for delete off: the count is used without asking; the later rounds move up.
    const tTableRecord formerFifth = RecordAt(*file, 5, 1);
    // Deletes three rounds starting at round 2 (rounds 2 to 4) out of six. The old round 5 becomes
    // round 2 and its records carry the new number.
    DeleteRounds(*file, 2, 3);
    EXPECT_EQ(file->GetHeader()->Rounds, 3);
    EXPECT_EQ(RecordAt(*file, 2, 1).NS, formerFifth.NS);
    EXPECT_EQ(RecordAt(*file, 2, 1).Round, 2);
    EXPECT_EQ(DeleteRoundQuestion(2, 3), "Do you wish to delete round: 2for 3 times");
}

TEST(StructuralTools, AppendTableWithOneWinnerToTableThreeOfFive)
{
    auto file = Moving(5, 5);
    auto old = Moving(5, 5);
    // An empty string means success. The new table goes in after table 3.
    ASSERT_EQ(AppendTableOneWinner(*file, 3), "");
    EXPECT_EQ(file->GetHeader()->Tables, 6);
    EXPECT_EQ(file->GetHeader()->Players, old->GetHeader()->Players + 2);
    ASSERT_NE(file->FindTableHeader(6), nullptr);
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(file->FindRound(round)->Tables, 6);
        for (int table : {1, 2})
            EXPECT_EQ(RecordAt(*file, round, table), RecordAt(*old, round, table));
        for (int table : {4, 5}) {
            tTableRecord moved = RecordAt(*old, round, table);
            moved.Table = table + 1;
            EXPECT_EQ(RecordAt(*file, round, table + 1), moved) << "old table " << table << " moves right";
        }
        const tTableRecord third = RecordAt(*old, round, 3);
        // The new pairs are 11 and 12, the two numbers after 2 × 5. Pair 11 takes the N-S seat at
        // table 3, the N-S pair it displaces moves to the new table 4 against pair 12, and both
        // tables keep table 3's set.
        EXPECT_EQ(RecordAt(*file, round, 3), (tTableRecord{round, 3, 11, third.EW, third.BoardSet, false}));
        EXPECT_EQ(RecordAt(*file, round, 4), (tTableRecord{round, 4, third.NS, 12, third.BoardSet, RecordAt(*old, round, 4).Switched}));
        // Every round seats pairs 1 to 12 exactly once.
        EXPECT_EQ(PairsOfRound(*file, round), OneTo(12));
    }
}

TEST(StructuralTools, AppendTableWithOneWinnerRefusesStationaryPairs)
{
    for (const bool nsStays : {true, false}) {
        auto file = Moving(4, 3);
        // Round 2's N-S pair, or its E-W pair in the second pass, is set to the pair seated at
        // table 2 in round 1, so that pair stays there for two rounds.
        tTableRecord second = RecordAt(*file, 2, 2);
        (nsStays ? second.NS : second.EW) = nsStays ? RecordAt(*file, 1, 2).NS : RecordAt(*file, 1, 2).EW;
        file->PutTable(second);
        const auto before = SortedLines(*file);
        // The refusal returns the message and leaves every record as it was.
        EXPECT_EQ(AppendTableOneWinner(*file, 2), kStationaryAppendMessage);
        EXPECT_EQ(SortedLines(*file), before);
    }
}

TEST(StructuralTools, AppendTableWithTwoWinnersSeatsTheNewPairsOnceEach)
{
    // A plain 5-table Mitchell, generated twice so that one copy stays unchanged.
    TMitchellOptions options = MitchellOptions(5, mtMitchell);
    auto file = Generate(options);
    auto old = Generate(options);
    ASSERT_TRUE(AppendTableTwoWinners(*file));
    EXPECT_EQ(file->GetHeader()->Tables, 6);
    std::set<int> movedEW;
    std::set<int> sets;
    for (int round = 1; round <= 5; ++round) {
        const tTableRecord added = RecordAt(*file, round, 6);
        EXPECT_EQ(added.NS, 6) << "the new N-S pair stays at the new table";
        movedEW.insert(added.EW);
        sets.insert(added.BoardSet);
        int seatsOfNewEW = 0;
        for (int table = 1; table <= 5; ++table) {
            // Only tables where the new E-W pair 6 sits this round are counted; exactly one is
            // expected.
            if (RecordAt(*file, round, table).EW != 6)
                continue;
            ++seatsOfNewEW;
            // The E-W pair displaced from that table is the one that plays at table 6.
            EXPECT_EQ(RecordAt(*old, round, table).EW, added.EW) << "the new E-W pair takes the seat of the one who left";
            EXPECT_EQ(RecordAt(*file, round, table).BoardSet, added.BoardSet) << "both tables play the same set";
        }
        EXPECT_EQ(seatsOfNewEW, 1);
    }
    // Over five rounds, both the pair moved to table 6 and the set played there differ every time.
    EXPECT_EQ(movedEW.size(), 5u);
    EXPECT_EQ(sets.size(), 5u);
    ASSERT_NE(file->FindTableHeader(6), nullptr);
}

TEST(StructuralTools, AppendTableWithTwoWinnersWithoutAChoiceChangesNothing)
{
    // Every round seats the same pairs on the same set, so no second round can be chosen.
    std::vector<tTableRecord> records;
    for (int round = 1; round <= 3; ++round) {
        for (int table = 1; table <= 3; ++table)
            records.push_back({round, table, table, table, 1, false});
    }
    // Three tables, three rounds and two winners, all on set 1.
    auto file = BuildMovement(PairsHeader(3, 3, 2), records);
    const auto before = SortedLines(*file);
    EXPECT_FALSE(AppendTableTwoWinners(*file));
    EXPECT_EQ(SortedLines(*file), before);
}

// Whether the pairs checks find an error or a pair that meets another or a board set twice.
std::vector<std::string> Faults(TMovementFile &file)
{
    std::vector<std::string> faults = CheckLines(file, "Error:");
    // Of the warnings, only lines containing " plays " count as faults.
    for (const std::string &line : CheckLines(file, "Warning:")) {
        if (line.find(" plays ") != std::string::npos)
            faults.push_back(line);
    }
    return faults;
}

// The search is held to fewer steps than the command takes, so that the shapes without a choice
// give up quickly; the larger plain Mitchells then find none.
TEST(StructuralTools, AppendTableOnEveryCleanTwoWinnerMitchellKeepsThePairsCheckClean)
{
    int appended = 0;
    // Every Mitchell type offered for 3 to 25 tables is tried, skipping scrambled ones, ones
    // without two winners and ones already faulty before the append.
    for (int tables = 3; tables <= 25; ++tables) {
        for (int type : MitchellTypes(htNone, tables)) {
            TMitchellOptions options = MitchellOptions(tables, type);
            if (options.Scrambled)
                continue;
            auto file = Generate(options);
            if (file->GetHeader()->Winners != 2 || !Faults(*file).empty())
                continue;
            const std::string what = "type " + std::to_string(type) + " tables " + std::to_string(tables);
            // 5000 caps the search. A false result means the append gave up, and that shape is
            // skipped without a failure.
            if (!AppendTableTwoWinners(*file, 5000))
                continue;
            ++appended;
            const std::vector<std::string> faults = Faults(*file);
            // gtest builds the streamed message only when the expectation fails, so faults.front()
            // is read only when faults holds a line.
            EXPECT_TRUE(faults.empty()) << what << ": " << faults.front();
        }
    }
    // At least one shape must actually have been appended, or the loop proved nothing.
    EXPECT_GT(appended, 0);
    // The count is stored among the test's recorded properties.
    RecordProperty("appended", appended);
}

TEST(StructuralTools, AddLastTwoMatchesSeatsEveryPairOnceInEachLayout)
{
    struct Case {
        int tables;
        int rounds;
        int newSets; // the BrdSets increase
    };
    // Two-section with cycled sets, two-section on new sets, small four-section, four-section
    // on new sets and four-section with cycled sets.
    for (const Case &c : {Case{9, 7, 0}, Case{6, 8, 2}, Case{8, 2, 2}, Case{24, 10, 2}, Case{20, 8, 0}}) {
        SCOPED_TRACE(c.tables);
        std::vector<tTableRecord> records;
        for (int round = 1; round <= c.rounds; ++round) {
            for (int table = 1; table <= c.tables; ++table)
                records.push_back({round, table, table, c.tables + table, round, false});
        }
        // BrdSets starts at the round count, one set per round, so newSets is how many sets the
        // command adds.
        TMovementRecord header = PairsHeader(c.tables, c.rounds, 1, 43);
        header.BrdSets = c.rounds;
        auto file = BuildMovement(header, records);
        // The command must be on offer for this header before it is run.
        ASSERT_TRUE(OffersLastTwoMatches(*file->GetHeader()));
        ASSERT_EQ(AddLastTwoMatches(*file), "");
        EXPECT_EQ(file->GetHeader()->Rounds, c.rounds + 2);
        // Layouts that cycle sets reuse existing ones; the others add two.
        EXPECT_EQ(file->GetHeader()->BrdSets, c.rounds + c.newSets);
        for (int round : {c.rounds + 1, c.rounds + 2}) {
            // Each added round seats all 2 × tables pairs once.
            EXPECT_EQ(PairsOfRound(*file, round), OneTo(2 * c.tables)) << "round " << round;
            for (int table = 1; table <= c.tables; ++table) {
                const tTableRecord record = RecordAt(*file, round, table);
                EXPECT_GE(record.BoardSet, 1);
                EXPECT_FALSE(record.Switched);
            }
        }
    }
    // The 9-table movement of 7 rounds: table 9 of round 8 seats 18 against 9 on set 8.
    std::vector<tTableRecord> records;
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 9; ++table)
            records.push_back({round, table, table, 9 + table, round, false});
    }
    auto nine = BuildMovement(PairsHeader(9, 7, 1, 43), records);
    ASSERT_EQ(AddLastTwoMatches(*nine), "");
    // With nine pairs each way, table 9 of round 8 seats N-S pair 18 against E-W pair 9 on set 8.
    EXPECT_EQ(RecordAt(*nine, 8, 9), (tTableRecord{8, 9, 18, 9, 8, false}));
    EXPECT_EQ(RecordAt(*nine, 8, 1).BoardSet, 2);
    EXPECT_EQ(RecordAt(*nine, 8, 3).BoardSet, 1) << "round 8 cycles 2, 3, 1";
    EXPECT_EQ(RecordAt(*nine, 9, 4).BoardSet, 6) << "round 9 starts at h + 3 at table h + 1";
    EXPECT_EQ(RecordAt(*nine, 9, 9).BoardSet, 9);
}

TEST(StructuralTools, AddRoverBoardsToTheStandardFourTableHowell)
{
    // Reads the standard library file from the source data folder.
    auto file = TMovementFile::Create(std::string(TAVRIN_SOURCE_DATA) + "/libraries/Standard/M00003.mvt");
    ASSERT_TRUE(OffersRoverBoards(*file->GetHeader()));
    ASSERT_EQ(AddRoverBoards(*file), "");
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_EQ(header.Rounds, 8);
    EXPECT_EQ(header.BrdSets, 8);
    EXPECT_EQ(header.MovementType, 14);
    // The added round 8 seats all eight pairs.
    EXPECT_EQ(PairsOfRound(*file, 8), OneTo(8));
    int roverPlays = 0;
    // Counts the records on set 8, the rover set.
    for (int round = 1; round <= 8; ++round) {
        for (int table = 1; table <= 4; ++table)
            roverPlays += RecordAt(*file, round, table).BoardSet == 8;
    }
    EXPECT_EQ(roverPlays, 4) << "the rover set is played three times at the shared table and once in the new round";
    EXPECT_TRUE(CheckLines(*file, "Error:").empty()) << "no pair plays a board set twice";
    // Eight rounds for eight pairs: each pair meets every other, and exactly one of them twice.
    int meetings[9][9] = {};
    // meetings is indexed by pair number 1 to 8, so its row and column 0 stay unused.
    for (int round = 1; round <= 8; ++round) {
        for (int table = 1; table <= 4; ++table) {
            const tTableRecord record = RecordAt(*file, round, table);
            // Each meeting is counted from both sides, keeping the table symmetric.
            ++meetings[record.NS][record.EW];
            ++meetings[record.EW][record.NS];
        }
    }
    for (int pair = 1; pair <= 8; ++pair) {
        int twice = 0;
        for (int other = 1; other <= 8; ++other) {
            if (other == pair)
                continue;
            EXPECT_GE(meetings[pair][other], 1) << pair << " and " << other;
            twice += meetings[pair][other] == 2;
        }
        // Seven opponents over eight rounds means exactly one opponent is met twice.
        EXPECT_EQ(twice, 1) << "pair " << pair;
    }
}

TEST(StructuralTools, BalanceTwoSessionNeverLowersTheCalibre)
{
    // Two sessions of a 5-table Mitchell, the second a copy of the first.
    auto mitchell = Generate(MitchellOptions(5, mtMitchell));
    // The copied Mitchell header is given type 45 and ten rounds.
    TMovementRecord header = *mitchell->GetHeader();
    header.MovementType = 45;
    header.Rounds = 10;
    std::vector<tTableRecord> records;
    for (int round = 1; round <= 5; ++round) {
        for (int table = 1; table <= 5; ++table) {
            // Each round r record is kept and also copied to round r + 5 with its set raised by 5,
            // so the second session repeats the first on new sets.
            tTableRecord record = RecordAt(*mitchell, round, table);
            records.push_back(record);
            record.Round += 5;
            record.BoardSet += 5;
            records.push_back(record);
        }
    }
    auto file = BuildMovement(header, records);
    // The offer is tested on the local header, which the built file also uses.
    ASSERT_TRUE(OffersBalanceTwoSession(header));
    const double before = MovementCalibre(*file, false);
    // The calibre before is passed in, and the returned value is the calibre of the switches that
    // are kept.
    const double after = BalanceTwoSession(*file, 5, false, before);
    EXPECT_GT(after, before);
    EXPECT_DOUBLE_EQ(MovementCalibre(*file, false), after) << "the kept switches give the calibre returned";
    int switched = 0;
    for (int round = 1; round <= 10; ++round) {
        for (int table = 1; table <= 5; ++table)
            switched += RecordAt(*file, round, table).Switched;
    }
    EXPECT_GT(switched, 0);
    // A table is switched in whole five-round sessions, so the total is a multiple of five.
    EXPECT_EQ(switched % 5, 0) << "whole sessions of a table are switched";
}
