/*
 * Tests for appending a movement read from a text file onto an existing one, for renumbering EW
 * pairs, and for cloning a movement with a chosen element held at fixed tables. Most cases start
 * from a generated two-winner Mitchell. DigitLines writes the digit layout: six digits per table
 * (NS, EW, set), one CRLF-ended line per round. Refusals are caught as EAppendError and matched on
 * part of the message. SortedLines taken before and after then proves that a refused append
 * changed no record.
 */
#include "generators/appendmovement.h"
#include "generators/clonemovement.h"

#include "../analysis/movementbuilder.h"
#include "generators/mitchellfixture.h"
#include "store/mvtfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::unique_ptr<TMovementFile> TwoWinnerMitchell(int tables)
{
    // Each call builds a fresh movement, so a test can keep an untouched copy beside the one it
    // appends to.
    return Generate(MitchellOptions(tables, mtMitchell));
}

// Pairs N-S / E-W / set of each table, two digits each, one line per round.
std::string DigitLines(const std::vector<std::vector<std::array<int, 3>>> &rounds)
{
    std::string text;
    for (const auto &round : rounds) {
        for (const auto &[ns, ew, set] : round) {
            char field[8];
            // %02d pads 0..99 to two digits, so {1, 2, 3} becomes "010203". A value of 100 or more
            // would widen its field, and the buffer keeps at most 7 characters.
            std::snprintf(field, sizeof field, "%02d%02d%02d", ns, ew, set);
            text += field;
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

TEST(AppendMovement, TablesOfATwoTableFileAreNumberedFromSixOnAFiveTableTwoWinnerMovement)
{
    ScratchFolder scratch;
    const std::string path = scratch.file("two.txt");
    std::vector<std::vector<std::array<int, 3>>> rounds;
    for (int round = 1; round <= 5; ++round)
        rounds.push_back({{1, (round % 2) + 1, round}, {2, 2 - (round % 2), round}});
    // The leading blank line and the trailing line of spaces must be skipped, since the append is
    // expected to succeed.
    WriteBytes(path, "\r\n" + DigitLines(rounds) + "  \r\n");
    auto file = TwoWinnerMitchell(5);
    auto old = TwoWinnerMitchell(5);
    AppendMovement(*file, path, {});
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_EQ(header.Tables, 7);
    // Ten pairs of the five-table two-winner Mitchell plus the four new ones.
    EXPECT_EQ(header.Players, 14);
    EXPECT_EQ(header.Balance, mbNotBalanced);
    for (int round = 1; round <= 5; ++round) {
        EXPECT_EQ(file->FindRound(round)->Tables, 7);
        EXPECT_EQ(RecordAt(*file, round, 3), RecordAt(*old, round, 3));
        // Appended pairs are shifted by the five existing tables, and sets are left as written
        // because rounds are not appended. Round 1: NS 1 becomes 6 and EW 2 becomes 5 + 1 + 1 = 7.
        EXPECT_EQ(RecordAt(*file, round, 6), (tTableRecord{round, 6, 6, 5 + (round % 2) + 1, round, false}));
        EXPECT_EQ(RecordAt(*file, round, 7).NS, 7);
    }
    ASSERT_NE(file->FindTableHeader(7), nullptr);
    EXPECT_FALSE(file->FindTableHeader(7)->North.empty()) << "the new tables get their round-1 instructions";
}

TEST(AppendMovement, RoundsWithAddedSetsAndTheTablesCheck)
{
    ScratchFolder scratch;
    auto file = TwoWinnerMitchell(3);
    TMovementRecord header = *file->GetHeader();
    const std::string path = scratch.file("rounds.txt");
    WriteBytes(path, DigitLines({{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}}));
    TAppendOptions options;
    options.AppendRounds = true;
    options.AddSets = true;
    // With AppendRounds the single line becomes one new round across all three tables. AddSets
    // renumbers its sets after the existing ones, so set 2 is filed as 2 + BrdSets.
    AppendMovement(*file, path, options);
    EXPECT_EQ(file->GetHeader()->Rounds, header.Rounds + 1);
    EXPECT_EQ(file->GetHeader()->BrdSets, header.BrdSets + header.Rounds);
    EXPECT_EQ(RecordAt(*file, header.Rounds + 1, 2), (tTableRecord{header.Rounds + 1, 2, 2, 2, 2 + header.BrdSets, false}));

    // Thirty characters are five tables, and the movement has four.
    auto four = TwoWinnerMitchell(4);
    const std::string wide = scratch.file("wide.txt");
    WriteBytes(wide, std::string(30, '1') + "\r\n");
    // Snapshot taken before the refused append, to prove it left the movement unchanged.
    const auto before = SortedLines(*four);
    try {
        AppendMovement(*four, wide, options);
        ADD_FAILURE() << "appended";
    } catch (const EAppendError &error) {
        EXPECT_STREQ(error.what(), kTablesNotEqual);
    }
    EXPECT_EQ(SortedLines(*four), before);
}

TEST(AppendMovement, HostileFilesLeaveTheMovementAsItWas)
{
    struct Case {
        const char *name;
        std::string content;
        bool appendRounds;
        const char *expected; // a part of the message
    };
    const std::string goodLine = DigitLines({{{1, 2, 1}, {2, 1, 2}}});
    // Pairs are offset by the five existing tables, so pair 88 is reported as 93. The high set 86
    // is likewise reported as 91. The "too many lines" case has six lines for five rounds without
    // AppendRounds. Character positions in messages count from 1.
    const Case cases[] = {
        {"empty.txt", "\r\n   \r\n", false, kNotAMovementFile},
        {"letters.txt", "0102AB\r\n", false, kNotAMovementFile},
        {"short.txt", goodLine + "010201020\r\n", false, "line 2: 9 characters, too few for 2 tables"},
        {"blank field.txt", goodLine + "01  01020102\r\n", false, "line 2: \"  \" at character 3 is not a number"},
        {"minus.txt", goodLine + "01-101020102\r\n", false, "is not a number"},
        {"letter later.txt", goodLine + "0102x1020102\r\n", false, "is not a number"},
        {"too many lines.txt", goodLine + goodLine + goodLine + goodLine + goodLine + goodLine, false,
         kIncorrectRounds},
        {"high pair.txt", DigitLines({{{88, 2, 1}}}), false, "pair 93 is above 90"},
        {"high set.txt", DigitLines({{{1, 2, 86}, {2, 1, 1}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}}), true,
         "board set 91 is above 90"},
        {"too many rounds.txt", [] {
             std::string text;
             for (int round = 0; round < 90; ++round)
                 text += DigitLines({{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}});
             return text;
         }(), true, "more than it can hold"},
        {"pair of the old tables.txt", "2,Howell,1-2,3-4\r\n", false, "a pair of the tables already there"},
        {"howell word.txt", "2,Howell,1-x,3-4\r\n", false, "\"x\" is not a number"},
        {"howell short.txt", "3/20,Howell,1-2,3-4\r\n", false, "too few tables for 3"},
        {"people.idv", std::string(12, '0') + "\r\n", false, "an individuals file for a pairs movement"},
    };
    ScratchFolder scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.file(c.name);
        WriteBytes(path, c.content);
        // A fresh movement for every case, so each refusal is measured against the same untouched
        // start.
        auto file = TwoWinnerMitchell(5);
        const auto before = SortedLines(*file);
        TAppendOptions options;
        options.AppendRounds = c.appendRounds;
        options.AddSets = true;
        try {
            AppendMovement(*file, path, options);
            ADD_FAILURE() << "appended";
        } catch (const EAppendError &error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        EXPECT_EQ(SortedLines(*file), before);
    }
}

TEST(AppendMovement, HowellDefinitionOnAnEmptyMovementRotatesPairsAndSets)
{
    ScratchFolder scratch;
    const std::string path = scratch.file("howell.txt");
    // Pair 4 stays; the rest cycle over 1..3 and the sets over 1..3.
    WriteBytes(path, "2,Small:12,4-1,2-3\r\n");
    TMovementRecord header = PairsHeader(0, 3, 1);
    auto file = TMovementFile::CreateNew({}, header);
    // The movement starts with no tables, so the Howell line sets it to two tables and four pairs.
    AppendMovement(*file, path, {});
    EXPECT_EQ(file->GetHeader()->Tables, 2);
    EXPECT_EQ(file->GetHeader()->Players, 4);
    EXPECT_EQ(RecordAt(*file, 1, 1), (tTableRecord{1, 1, 4, 1, 1, false}));
    EXPECT_EQ(RecordAt(*file, 1, 2), (tTableRecord{1, 2, 2, 3, 2, false}));
    EXPECT_EQ(RecordAt(*file, 2, 1), (tTableRecord{2, 1, 4, 2, 2, false}));
    // Pairs 1..3 and sets 1..3 each step up by one per round and wrap from 3 to 1. Table 2 runs
    // 2-3/2, then 3-1/3, then 1-2/1 in round 3.
    EXPECT_EQ(RecordAt(*file, 3, 2), (tTableRecord{3, 2, 1, 2, 1, false}));
}

TEST(AppendMovement, ResequenceNumbersEWFromTheTableOfPairOne)
{
    std::vector<tTableRecord> records{{1, 1, 1, 7, 1, false}, {1, 2, 2, 1, 2, false}, {1, 3, 3, 9, 3, false}};
    auto file = BuildMovement(PairsHeader(3, 1, 2), records);
    // EW pairs 7, 1 and 9 are renumbered from the table where pair 1 sits. Table 2 gets 1, table 3
    // gets 2, and the count wraps to table 1 for 3.
    ResequencePairs(*file);
    EXPECT_EQ(RecordAt(*file, 1, 2).EW, 1);
    EXPECT_EQ(RecordAt(*file, 1, 3).EW, 2);
    EXPECT_EQ(RecordAt(*file, 1, 1).EW, 3);
}

TEST(CloneMovement, EachWayKeepsItsKeyAtFixedTables)
{
    auto mitchell = TwoWinnerMitchell(5);
    // Holding boards still gives each table the set equal to its number in every round. The header
    // is renamed, BrdSets is reset to 0 and the description is cleared.
    auto boards = CloneMovement(*mitchell, TCloneKeep::BoardsStationary);
    const TMovementRecord &header = *boards->GetHeader();
    EXPECT_EQ(header.Name, "\"Test boards stay\"");
    EXPECT_EQ(header.Tables, 5);
    EXPECT_EQ(header.Rounds, mitchell->GetHeader()->Rounds);
    EXPECT_EQ(header.BrdSets, 0);
    EXPECT_TRUE(header.Description.empty());
    ASSERT_NE(boards->FindTableHeader(5), nullptr);
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= 5; ++table)
            EXPECT_EQ(RecordAt(*boards, round, table).BoardSet, table) << "round " << round;
    }
    // Holding EW still seats EW pair t at table t in every round, and no table is left switched.
    auto ew = CloneMovement(*mitchell, TCloneKeep::EWStationary);
    EXPECT_EQ(ew->GetHeader()->Name, "\"Test EW stay\"");
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= 5; ++table) {
            EXPECT_EQ(RecordAt(*ew, round, table).EW, table);
            EXPECT_FALSE(RecordAt(*ew, round, table).Switched);
        }
    }
}
