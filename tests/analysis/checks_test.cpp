/*
 * Tests the movement checks and the analysis that stores its results in the header. Pairs files
 * are checked for pairs meeting more than once, pairs playing a board set again, uneven use of
 * board sets and numbers beyond the movement; teams files also for team mates playing different
 * boards; individual files through Verify, whose Message reports repeated partners and opponents.
 * The analysis tests cover when the computed imbalance and board-set count are written to the
 * header, what Analyze does beyond PrAnalyze, and how header counts outside the model are refused.
 * Movements are loaded from fixtures or built from records of round, table, N-S, E-W, board set
 * and switched flag.
 */
#include "analysis/analysis.h"
#include "analysis/checks.h"
#include "movementbuilder.h"
#include "testsupport.h"

#include "store/errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

using Lines = std::vector<std::string>;

// Board and pair checks are on in every test; the team check only when a test asks for it.
TAnalysisOptions AllChecks(bool teams = false)
{
    TAnalysisOptions options;
    options.CheckBoards = true;
    options.CheckPairs = true;
    options.CheckTeams = teams;
    return options;
}

// Copies the seat's record, changes its board set and writes it back; the seat must exist, as the
// found record is dereferenced.
void SetBoardSet(TMovementFile &file, int round, int table, int boardSet)
{
    tTableRecord record = *file.FindTable(round, table);
    record.BoardSet = boardSet;
    file.PutTable(record);
}

} // namespace

TEST(PairsChecks, HandCheckedPairsMovementsAreClean)
{
    for (const char *fixture : {"mitchell7.mvt", "howell4.mvt"}) {
        auto file = LoadFixture(fixture);
        const TAnalysisReport report = Analyze(*file, AllChecks(), false);
        EXPECT_EQ(report.Problems, Lines()) << fixture;
        EXPECT_TRUE(report.Valid()) << fixture;
    }
}

// With one winner both sides of a table count in one pool, so a repeat is seen from both pairs.
TEST(PairsChecks, OneWinnerRepeatIsListedFromBothPairs)
{
    // Pairs 3 and 5 meet at table 2 in both rounds with sides swapped: N-S 3 against E-W 5, then
    // N-S 5 against E-W 3.
    auto file = BuildMovement(PairsHeader(3, 2, 1), {{1, 1, 1, 2, 1, false},
                                                     {1, 2, 3, 5, 2, false},
                                                     {1, 3, 4, 6, 3, false},
                                                     {2, 1, 1, 4, 2, false},
                                                     {2, 2, 5, 3, 3, false},
                                                     {2, 3, 2, 6, 1, false}});
    TAnalysisOptions pairsOnly = AllChecks();
    // With the board check off only the repeat is reported; with the pair check off as well
    // nothing is left and the report is valid.
    pairsOnly.CheckBoards = false;
    const TAnalysisReport report = PrAnalyze(*file, pairsOnly, false);
    EXPECT_EQ(report.Problems, (Lines{"Warning: NS 3 plays EW 5 2 times", "Warning: NS 5 plays EW 3 2 times"}));
    EXPECT_FALSE(report.Valid());

    pairsOnly.CheckPairs = false;
    EXPECT_TRUE(PrAnalyze(*file, pairsOnly, false).Valid());
}

TEST(PairsChecks, RepeatedBoardsAndUnevenBoardSets)
{
    // Set 1 is played twice, set 2 three times (by pairs 3 and 4 in round 1, 1 and 3 and 4 and 6
    // in round 2), set 4 once and set 3 never; pairs 2, 3 and 4 each meet one set twice.
    auto file = BuildMovement(PairsHeader(3, 2, 1), {{1, 1, 1, 2, 1, false},
                                                     {1, 2, 3, 4, 2, false},
                                                     {1, 3, 5, 6, 4, false},
                                                     {2, 1, 1, 3, 2, false},
                                                     {2, 2, 5, 2, 1, false},
                                                     {2, 3, 4, 6, 2, false}});
    // Errors come first, listed by pair, then warnings by board set, each compared with set 1.
    const Lines expected = {
        "Error: NS 2 plays boards 1 2 times",
        "Error: NS 3 plays boards 2 2 times",
        "Error: NS 4 plays boards 2 2 times",
        "Warning: Board set 2 played more than set 1",
        "Warning: Board set 3 played less than set 1",
        "Warning: Board set 4 played less than set 1",
    };
    EXPECT_EQ(PrAnalyze(*file, AllChecks(), false).Problems, expected);
}

TEST(PairsChecks, NumbersAboveThePairsAreErrors)
{
    TMovementRecord header = PairsHeader(2, 1, 1);
    header.Players = 10;
    // Pairs 9 and 7 are reported although the header's Players is 10, so Players does not raise
    // the limit here.
    auto file = BuildMovement(header, {{1, 1, 9, 2, 1, false}, {1, 2, 3, 7, 1, false}});
    EXPECT_EQ(PrAnalyze(*file, AllChecks(), false).Problems, (Lines{"Error: NS no high 9", "Error: EW no high 7"}));

    // Type 22 has 2 x 2 + 1 pairs, and its N-S rover may be numbered one above them.
    header = PairsHeader(2, 1, 1, 22);
    header.Players = 6;
    // The N-S 6 of the type-22 file is accepted while E-W 6 is still an error.
    auto rover = BuildMovement(header, {{1, 1, 6, 2, 1, false}, {1, 2, 3, 6, 2, false}});
    EXPECT_EQ(PrAnalyze(*rover, AllChecks(), false).Problems,
              (Lines{"Error: EW no high 6", "Warning: Board set 2 played less than set 1"}));
}

// With two winners only board sets 1 and 2 would be pair numbers; set 3 is checked too.
TEST(PairsChecks, BoardSetsAboveThePairNumbersAreChecked)
{
    // N-S 1 plays set 3 in both rounds and N-S 2 set 1; set 3 is played as often as set 1, so only
    // the unused set 2 is warned.
    auto file = BuildMovement(PairsHeader(2, 2, 2), {{1, 1, 1, 1, 3, false},
                                                     {1, 2, 2, 2, 1, false},
                                                     {2, 1, 1, 2, 3, false},
                                                     {2, 2, 2, 1, 1, false}});
    const Lines expected = {
        "Error: NS 1 plays boards 3 2 times",
        "Error: NS 2 plays boards 1 2 times",
        "Warning: Board set 2 played less than set 1",
    };
    EXPECT_EQ(PrAnalyze(*file, AllChecks(), false).Problems, expected);
}

TEST(PairsChecks, HalfBoardsChecksBoardSetsAgainstTheHeader)
{
    TMovementRecord header = PairsHeader(2, 2, 1);
    header.BrdSets = 2;
    // Header board sets are 2 while round 2, table 1 uses set 3, which with half boards is checked
    // against the header.
    auto file = BuildMovement(header, {{1, 1, 1, 2, 1, false},
                                       {1, 2, 3, 4, 2, false},
                                       {2, 1, 1, 3, 3, false},
                                       {2, 2, 2, 4, 1, false}});
    TAnalysisOptions options = AllChecks();
    options.SwitchHalfBoards = true;
    // Set 3 is not counted, so set 2 has one play against two of set 1.
    EXPECT_EQ(PrAnalyze(*file, options, false).Problems,
              (Lines{"Error: Board set no high 3", "Error: NS 2 plays boards 1 2 times",
                     "Warning: Board set 2 played less than set 1"}));
}

// A switched seat of a one-winner movement counts its pairs as they sit.
TEST(PairsChecks, SwitchedSeatCountsThePairsAsTheySit)
{
    // Both round-2 seats are switched, so pairs 1 and 2 sit as they did in round 1 at table 1 and
    // pairs 3 and 4 as they did at table 2; each pair is then seen meeting its opponent twice.
    auto file = BuildMovement(PairsHeader(2, 2, 1), {{1, 1, 1, 2, 1, false},
                                                     {1, 2, 3, 4, 2, false},
                                                     {2, 1, 2, 1, 2, true},
                                                     {2, 2, 4, 3, 1, true}});
    EXPECT_EQ(PrAnalyze(*file, AllChecks(), false).Problems,
              (Lines{"Warning: NS 1 plays EW 2 2 times", "Warning: NS 2 plays EW 1 2 times",
                     "Warning: NS 3 plays EW 4 2 times", "Warning: NS 4 plays EW 3 2 times"}));
}

TEST(TeamChecks, TeamMatesMustPlayTheSameBoardsAgainstEachOther)
{
    auto file = LoadFixture("teams4.mvt");
    EXPECT_TRUE(Analyze(*file, AllChecks(true), false).Valid());

    // N-S 6 against E-W 2 now plays set 4, where its team mates 1 and 5 play set 3.
    SetBoardSet(*file, 2, 2, 4);
    // A mismatch is listed once from each match involved, and the changed seat also skews the
    // board-set counts.
    const Lines expected = {
        "Error: NS 1 EW 5 BD 3 Mismatch EW 2 NS 6 BD 4",
        "Error: NS 6 EW 2 BD 4 Mismatch EW 5 NS 1 BD 3",
        "Warning: Board set 3 played less than set 1",
        "Warning: Board set 4 played more than set 1",
    };
    EXPECT_EQ(Analyze(*file, AllChecks(true), false).Problems, expected);
}

// Every match plays one board set at both its tables, so the teams check passes; but teams
// 1-2 and 7-8 play a board set in two matches, which only the check without teams sees.
TEST(TeamChecks, PassingTeamsAreCheckedAgainWithoutTeams)
{
    // Four tables, three rounds, file type 43 and three board sets; pairs 1 and 2 play set 1 in
    // rounds 1 and 2, pairs 7 and 8 set 2 likewise.
    TMovementRecord header = PairsHeader(4, 3, 1, 43);
    header.BrdSets = 3;
    auto file = BuildMovement(header, {{1, 1, 1, 3, 1, false}, {1, 2, 4, 2, 1, false}, {1, 3, 5, 7, 2, false},
                                       {1, 4, 8, 6, 2, false}, {2, 1, 1, 5, 1, false}, {2, 2, 6, 2, 1, false},
                                       {2, 3, 3, 7, 2, false}, {2, 4, 8, 4, 2, false}, {3, 1, 1, 7, 3, false},
                                       {3, 2, 8, 2, 3, false}, {3, 3, 3, 5, 3, false}, {3, 4, 6, 4, 3, false}});
    // PrAnalyze with teams finds nothing, whereas Analyze, with the same options, also runs the
    // check without teams and reports the board repeats.
    EXPECT_TRUE(PrAnalyze(*file, AllChecks(true), false).Valid());
    const Lines expected = {
        "Error: NS 1 plays boards 1 2 times",
        "Error: NS 2 plays boards 1 2 times",
        "Error: NS 7 plays boards 2 2 times",
        "Error: NS 8 plays boards 2 2 times",
    };
    EXPECT_EQ(Analyze(*file, AllChecks(true), false).Problems, expected);
}

TEST(TeamMates, BuiltInPatterns)
{
    struct Case {
        int tables, rounds, sets, winners;
        std::vector<std::pair<int, int>> mates;
    };
    // Each case gives tables, rounds, header board sets and winners, and a list of pair and
    // expected mate; only the listed pairs are compared.
    const Case cases[] = {
        {4, 3, 6, 1, {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 6}, {7, 8}, {8, 7}}},
        {8, 4, 0, 1, {{1, 2}, {2, 1}, {3, 4}, {5, 6}, {13, 14}, {16, 15}}},
        {12, 4, 0, 1, {{1, 3}, {2, 4}, {3, 1}, {4, 2}, {5, 6}, {6, 5}, {7, 9}, {24, 23}}},
        {16, 8, 0, 1, {{1, 5}, {5, 1}, {4, 8}, {12, 16}, {32, 28}}},
        {14, 26, 0, 1, {{1, 7}, {6, 12}, {13, 14}, {15, 21}, {27, 28}}},
        {15, 10, 0, 1, {{1, 5}, {4, 8}, {9, 10}, {11, 15}, {29, 30}}},
        {16, 10, 0, 1, {{1, 5}, {9, 10}, {11, 15}, {19, 20}, {21, 26}, {25, 30}, {31, 32}}},
        {18, 12, 0, 1, {{1, 6}, {11, 12}, {13, 18}, {35, 36}}},
        {19, 12, 0, 1, {{1, 6}, {11, 12}, {13, 18}, {25, 31}, {30, 36}, {37, 38}}},
        {21, 14, 0, 1, {{1, 7}, {13, 14}, {15, 21}, {41, 42}}},
        // Two winners: P = 7, and m = 8 pairs with a shift of 3.
        {7, 7, 7, 2, {{1, 4}, {3, 6}, {4, 1}, {6, 3}, {7, 8}, {8, 7}}},
        // Odd tables with one extra board set: m = P = 14, shift 6.
        {7, 7, 8, 1, {{1, 7}, {6, 12}, {7, 1}, {12, 6}, {13, 14}}},
        // m = 6 repeats over pairs 7..12.
        {6, 5, 0, 1, {{1, 3}, {2, 4}, {5, 6}, {7, 9}, {8, 10}, {11, 12}, {12, 11}}},
    };
    for (const Case &c : cases) {
        TMovementRecord header = PairsHeader(c.tables, c.rounds, c.winners, 43);
        header.BrdSets = c.sets;
        auto file = BuildMovement(header, {});
        // The file has no records, so the mates come only from the header; the result is indexed
        // by pair number.
        const std::vector<int> mates = BuildTeamMates(*file);
        for (const auto &[pair, mate] : c.mates) {
            ASSERT_LT(pair, static_cast<int>(mates.size())) << c.tables << " tables";
            EXPECT_EQ(mates[pair], mate) << c.tables << " tables, " << c.rounds << " rounds, pair " << pair;
        }
    }
}

TEST(TeamMates, HeaderListWins)
{
    TMovementRecord header = PairsHeader(3, 2, 1, 43);
    // The list is read in pairs, 1 with 4, 2 with 5, 99 with 3, and is used in place of the
    // type-43 pattern.
    header.TeamMates = "1,4,2,5,99,3";
    auto file = BuildMovement(header, {});
    const std::vector<int> mates = BuildTeamMates(*file);
    EXPECT_EQ(mates[1], 4);
    EXPECT_EQ(mates[4], 1);
    EXPECT_EQ(mates[5], 2);
    // A mate outside the movement leaves its partner with 0.
    EXPECT_EQ(mates[3], 0) << "pair 99 does not exist";
}

TEST(IndividualsChecks, ValidMovementSaysSo)
{
    auto file = LoadFixture("individual8.mvt");
    // Only Verify sets the valid message; Analyze keeps its Message empty when nothing is wrong.
    const TVerificationReport verified = Verify(*file, AllChecks());
    EXPECT_EQ(verified.Problems, Lines());
    EXPECT_EQ(verified.Message, "Movement appears to be valid");

    const TAnalysisReport analysed = Analyze(*file, AllChecks(), false);
    EXPECT_TRUE(analysed.Individual);
    EXPECT_TRUE(analysed.Valid());
    EXPECT_EQ(analysed.Message, "") << "only Verify says a movement is valid";

    // A header that does not know its board sets yet is not a reason to reject every record.
    TMovementRecord header = *file->GetHeader();
    // A board-set count of 0 in the header must not reject every record.
    header.BrdSets = 0;
    file->SetHeader(header);
    EXPECT_EQ(Verify(*file, AllChecks()).Message, "Movement appears to be valid");
}

TEST(IndividualsChecks, RepeatedPartnersAndOpponentsAreTold)
{
    struct Case {
        int rounds;
        const char *message;
    };
    const Case cases[] = {
        {2, "Movement appears to be valid but\r\npeople partner one person up to 2 times"},
        {3, "Movement appears to be valid but\r\npeople play against one person up to 3 times\r\n"
            "people partner one person up to 3 times"},
    };
    for (const Case &c : cases) {
        std::vector<tTableRecord> records;
        for (int round = 1; round <= c.rounds; ++round)
            records.push_back({round, 1, 102, 304, round, false});
        auto file = BuildMovement(IndividualsHeader(1, c.rounds, 4, c.rounds), records);
        EXPECT_EQ(Verify(*file, AllChecks()).Message, c.message);
        EXPECT_EQ(Analyze(*file, AllChecks(), false).Message, c.message);
        TAnalysisOptions boardsOnly = AllChecks();
        boardsOnly.CheckPairs = false;
        // With the pair check off, neither partners nor opponents are counted, so the movement
        // reads as valid.
        EXPECT_EQ(Verify(*file, boardsOnly).Message, "Movement appears to be valid");
    }
}

TEST(IndividualsChecks, ProblemsAreListed)
{
    auto file = BuildMovement(IndividualsHeader(1, 5, 4, 2), {{1, 1, 901, 304, 1, false},
                                                              {2, 1, 102, 305, 1, false},
                                                              {3, 1, 102, 304, 3, false},
                                                              {4, 1, 102, 304, 1, false},
                                                              {5, 1, 102, 304, 1, false}});
    // With problems present Verify lists them and leaves Message empty.
    const TVerificationReport report = Verify(*file, AllChecks());
    const Lines expected = {
        "N no high 9",           "W no high 5",           "Board set no high 3",   "1 plays boards 1 2 times",
        "2 plays boards 1 2 times", "3 plays boards 1 2 times", "4 plays boards 1 2 times",
    };
    EXPECT_EQ(report.Problems, expected);
    EXPECT_EQ(report.Message, "");

    // A negative seat entry is refused by throwing ERangeError instead of being listed.
    auto negative = BuildMovement(IndividualsHeader(1, 1, 4, 2), {{1, 1, -102, 304, 1, false}});
    EXPECT_THROW(Verify(*negative, AllChecks()), ERangeError);
}

TEST(Analysis, StoredMIIIsKeptUnlessForced)
{
    auto file = LoadFixture("mitchell7.mvt");
    // The third argument forces the store: unforced, a computed imbalance replaces only a default
    // MII in the header.
    TAnalysisReport report = PrAnalyze(*file, AllChecks(), false);
    EXPECT_TRUE(IsDefaultMII(report.StoredMII));
    EXPECT_TRUE(report.MIIStored);
    EXPECT_DOUBLE_EQ(file->GetHeader()->MII, 3.4896);
    EXPECT_FALSE(report.BoardSetsStored);

    TMovementRecord header = *file->GetHeader();
    header.MII = 1.5;
    file->SetHeader(header);
    // The header's 1.5 is kept; the report still holds the computed 3.4896.
    report = PrAnalyze(*file, AllChecks(), false);
    EXPECT_FALSE(report.MIIStored);
    EXPECT_DOUBLE_EQ(report.StandardDeviation, 3.4896);
    EXPECT_DOUBLE_EQ(file->GetHeader()->MII, 1.5);

    // Forced, the header takes the computed value and StoredMII reports the 1.5 it replaced.
    report = PrAnalyze(*file, AllChecks(), true);
    EXPECT_DOUBLE_EQ(report.StoredMII, 1.5);
    EXPECT_DOUBLE_EQ(file->GetHeader()->MII, 3.4896);
}

TEST(Analysis, FiguresOfTheEditor)
{
    auto file = LoadFixture("mitchell7.mvt");
    const TAnalysisReport report = PrAnalyze(*file, AllChecks(), false);
    EXPECT_DOUBLE_EQ(report.AverageComparison, 42.0 / 13.0);
    EXPECT_EQ(report.BalanceLabel, "Balance quality very poor");
    EXPECT_DOUBLE_EQ(report.MitchellImbalance, 3.4896);
    EXPECT_EQ(report.Tables, 7);
    EXPECT_EQ(report.Rounds, 7);
    EXPECT_EQ(report.BoardSets, 7);
    EXPECT_EQ(report.MaxPlays, 7);
    EXPECT_EQ(report.MaxNS, 7);
    EXPECT_EQ(report.MaxEW, 7);
}

TEST(Analysis, MissingBoardSetCountIsFilledFromTheFile)
{
    auto file = LoadFixture("mitchell7.mvt");
    TMovementRecord header = *file->GetHeader();
    header.BrdSets = 0;
    file->SetHeader(header);
    TAnalysisOptions options = AllChecks();
    // With half boards the report counts 14 sets, but the header is filled with the file's own 7.
    options.SwitchHalfBoards = true;
    const TAnalysisReport report = PrAnalyze(*file, options, false);
    EXPECT_TRUE(report.BoardSetsStored);
    EXPECT_EQ(report.BoardSets, 14);
    EXPECT_EQ(file->GetHeader()->BrdSets, 7) << "the file's board sets, not the half-boards model's";
}

TEST(Analysis, AnalyseToFileAlwaysComputes)
{
    ScratchFolder scratch;
    auto file = LoadFixture("howell4.mvt");
    TMovementRecord header = *file->GetHeader();
    header.MII = 1.5;
    file->SetHeader(header);
    // Writing an analysis file stores the computed MII even without force and over a stored 1.5;
    // the file begins with its column header line.
    const TAnalysisReport report = Analyze(*file, AllChecks(), false, scratch.file("howell.imb"));
    EXPECT_TRUE(report.MIIStored);
    EXPECT_DOUBLE_EQ(file->GetHeader()->MII, 2.8284);
    EXPECT_EQ(ReadBytes(scratch.file("howell.imb")).rfind("P1, P2, Same, Diff, Opps, Comp\r\n", 0), 0u);
}

TEST(Analysis, ARecordThatDoesNotFitStopsTheAnalysis)
{
    // PrAnalyze lists pair 9 of a two-table file as a problem, but Analyze throws
    // EMovementException for the same record and leaves the header's MII at its default.
    auto file = BuildMovement(PairsHeader(2, 1, 1), {{1, 1, 9, 2, 1, false}});
    EXPECT_THROW(Analyze(*file, AllChecks(), false), EMovementException);
    EXPECT_TRUE(IsDefaultMII(file->GetHeader()->MII)) << "nothing is stored";
}

TEST(Analysis, AnAnalysisFileThatCannotBeWrittenStoresNothing)
{
    ScratchFolder scratch;
    auto file = LoadFixture("howell4.mvt");
    // The folder in the path does not exist, so writing throws EInOutError; even with force set
    // the header keeps its default MII and the file is not marked modified.
    EXPECT_THROW(Analyze(*file, AllChecks(), true, scratch.file("missing/howell.imb")), EInOutError);
    EXPECT_TRUE(IsDefaultMII(file->GetHeader()->MII));
    EXPECT_FALSE(file->Modified());
}

// A header's counts are data: beyond the model's bounds they are refused at once, naming the
// field, before any loop or allocation is sized by them.
TEST(Analysis, HeaderCountsBeyondTheModelAreRefusedAtOnce)
{
    // Counts up to the largest int, which no loop or allocation could be sized by.
    constexpr int kHuge = std::numeric_limits<int>::max();
    struct Case {
        const char *what;
        bool individuals;
        int tables, rounds, players, brdSets;
        tTableRecord record;
        const char *message;
    };
    const Case cases[] = {
        {"half-boards sets", false, 2, 1, 0, kHuge, {1, 1, 1, 2, 1, false}, "BrdSets 2147483647 is outside 0 to 90"},
        {"verify players", true, 1, 1, 30000, 1, {1, 1, 102, 304, 1, false}, "Players 30000 is outside 0 to 90"},
        {"verify rounds", true, 1, kHuge, 4, 1, {1, 1, 102, 304, 1, false}, "Rounds 2147483647 is outside 0 to 90"},
        {"verify board set", true, 1, 1, 4, 0, {1, 1, 102, 304, kHuge, false}, "board set 2147483647 is outside 0 to 90"},
    };
    for (const Case &c : cases) {
        TMovementRecord header = c.individuals ? IndividualsHeader(c.tables, 1, c.players, c.brdSets)
                                               : PairsHeader(c.tables, 1, 1);
        header.BrdSets = c.brdSets;
        auto file = BuildMovement(header, {c.record});
        // The file is built with a single round, and the header set afterwards claims the case's
        // round count.
        header.Rounds = c.rounds;
        file->SetHeader(header);
        TAnalysisOptions options = AllChecks();
        // Half boards are set only for the pairs case, where the board-set count is checked.
        options.SwitchHalfBoards = !c.individuals;
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        try {
            if (c.individuals)
                Verify(*file, options);
            else
                Analyze(*file, options, false);
        } catch (const ERangeError &error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        // Finishing within a second shows the count was refused before any work sized by it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    }
}
