/*
 * Exercises the Howell generator end to end. Each test builds a blank Howell with
 * CreateNewMovement and fills options the way the dialog does with ApplyHowellDefaults. Some tests
 * then edit round 1 through PutTable or PutHowellFirstRound. The test saves through SaveHowell,
 * which writes the header and the rounds, and reads the result back table by table. The readings
 * are compared with closed forms built from Cycled or passed through the pairs checks by
 * CheckLines. Other tests call the smaller helpers directly: the first-round search, the stanza
 * count, the low-stay check, the shipped movements and the first-round text parser.
 */
#include "generators/howell.h"
#include "generators/howellsearch.h"
#include "generators/mitchellfixture.h"
#include "generators/shippedhowells.h"
#include "generators/newmovement.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrin {
namespace {

using test::CheckLines;

// Passed as the amounts argument of every SaveHowell call here, so all saves use the same values.
constexpr TMoveAmounts kFactoryAmounts{-1, -1, -1};

std::unique_ptr<TMovementFile> NewHowell(int tables, int rounds)
{
    TNewMovementOptions fresh;
    fresh.Kind = TNewMovementKind::Howell;
    fresh.Name = "Test";
    fresh.Tables = tables;
    fresh.Rounds = rounds;
    return CreateNewMovement(fresh);
}

THowellOptions DialogOptions(TMovementFile &file, int rounds)
{
    THowellOptions options;
    // The defaults are derived from the file's header and the round count, so the file must exist
    // first. The name is set last so it ends up as Test whatever the defaults hold.
    ApplyHowellDefaults(*file.GetHeader(), rounds, options);
    options.Name = "Test";
    return options;
}

// Saves as the dialog does, answering every stanza question with `stanzas`.
bool Save(TMovementFile &file, THowellOptions &options, std::string &refusal, bool stanzas = false,
          std::vector<std::string> *asked = nullptr)
{
    // Each question SaveHowell puts is recorded in `asked` when one is given. Each is answered
    // with the same `stanzas`, so a test sees both how many questions came and what the answer
    // did.
    return SaveHowell(file, options, kFactoryAmounts, {}, [&](const std::string &question) {
        if (asked)
            asked->push_back(question);
        return stanzas;
    }, refusal);
}

std::unique_ptr<TMovementFile> Generated(int tables, int rounds)
{
    auto file = NewHowell(tables, rounds);
    THowellOptions options = DialogOptions(*file, rounds);
    std::string refusal;
    // EXPECT rather than ASSERT, so a refused save still returns the file and prints the refusal
    // text with the failure.
    EXPECT_TRUE(Save(*file, options, refusal)) << refusal;
    return file;
}

// Round 1's sets brought within the rounds, so that fewer rounds than tables pass the checks.
void WrapSets(TMovementFile &file, int rounds)
{
    std::vector<tTableRecord> firstRound = HowellFirstRound(file);
    for (tTableRecord &table : firstRound)
        table.BoardSet = (table.BoardSet - 1) % rounds + 1;
    PutHowellFirstRound(file, firstRound);
}

int Cycled(int x, int shift, int modulus)
{
    // One-based rotation within 1..modulus. x - 1 + shift must not be negative, since % keeps a
    // negative sign. For example, Cycled(7, 1, 7) = (6 + 1) % 7 + 1 = 1.
    return (x - 1 + shift) % modulus + 1;
}

TEST(Howell, DefaultFourTablesKeepPairEightStillAndRotateTheRest)
{
    auto file = Generated(4, 7);
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_EQ(header.MovementType, mtHowell);
    EXPECT_EQ(header.Rounds, 7);
    EXPECT_EQ(header.Balance, mbNotBalanced);
    // The stored name carries its own quotation marks.
    EXPECT_EQ(header.Name, "\"Test\"");
    for (int round = 1; round <= 7; ++round) {
        // Table 1's N-S is pair 8 in every round, while the other N-S pairs rotate through 1..7.
        // For round 2 table 2 that is Cycled(7, 1, 7) = 1, against E-W pair 3 playing set 3.
        EXPECT_EQ(file->FindTable(round, 1)->NS, 8) << round;
        for (int table = 1; table <= 4; ++table) {
            const tTableRecord &record = *file->FindTable(round, table);
            if (table > 1) {
                EXPECT_EQ(record.NS, Cycled(9 - table, round - 1, 7)) << round << "/" << table;
            }
            EXPECT_EQ(record.EW, Cycled(table, round - 1, 7)) << round << "/" << table;
            EXPECT_EQ(record.BoardSet, Cycled(table, round - 1, 7)) << round << "/" << table;
        }
    }
    EXPECT_EQ(file->FindTableHeader(1)->North, "\"N-S remain stationary\"");
}

TEST(Howell, EverySetOneMakesAllTablesShareTheSet)
{
    auto file = NewHowell(4, 7);
    for (int table = 1; table <= 4; ++table) {
        // Giving all four tables set 1 in round 1 turns the save into a flower Howell, where every
        // table plays the round's own set.
        tTableRecord record = *file->FindTable(1, table);
        record.BoardSet = 1;
        file->PutTable(record);
    }
    THowellOptions options = DialogOptions(*file, 7);
    std::string refusal;
    ASSERT_TRUE(Save(*file, options, refusal));
    EXPECT_EQ(file->GetHeader()->MovementType, mtFlowerHowell);
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 4; ++table)
            EXPECT_EQ(file->FindTable(round, table)->BoardSet, round) << round << "/" << table;
    }
}

TEST(Howell, RoundsUpToTheTablesInterweaveTwoCycles)
{
    auto file = Generated(4, 4);
    EXPECT_EQ(file->GetHeader()->MovementType, mtInterwovenHowell);
    for (int round = 1; round <= 4; ++round) {
        for (int table = 1; table <= 4; ++table) {
            const tTableRecord &record = *file->FindTable(round, table);
            EXPECT_EQ(record.EW, Cycled(table, round - 1, 4)) << round << "/" << table;
            // E-W pairs cycle among 1..4 and N-S pairs among 5..8. Round 1 puts 8 against 1 at
            // table 1 and 5 against 4 at table 4. Round 2 brings pair 5 to table 1, since 4 +
            // Cycled(4, 1, 4) = 5.
            EXPECT_EQ(record.NS, 4 + Cycled(5 - table, round - 1, 4)) << round << "/" << table;
        }
    }
}

TEST(Howell, TheDialogChoosesTheFormFromTablesAndRounds)
{
    struct Case {
        int tables, rounds;
        bool threeQuarter, interwoven;
        int lowStay;
    };
    // Each case gives tables and rounds and the form the defaults must pick; the interwoven cases
    // have a low stay of 0.
    for (const Case &c : {Case{4, 7, false, false, 8}, Case{4, 5, true, false, 6}, Case{4, 4, false, true, 0},
                          Case{8, 5, false, true, 0}}) {
        auto file = NewHowell(c.tables, c.rounds);
        const THowellOptions options = DialogOptions(*file, c.rounds);
        EXPECT_EQ(options.ThreeQuarter, c.threeQuarter) << c.tables << "/" << c.rounds;
        EXPECT_EQ(options.Interwoven, c.interwoven) << c.tables << "/" << c.rounds;
        EXPECT_EQ(options.LowStay, c.lowStay) << c.tables << "/" << c.rounds;
    }
    // With 4 tables, pair 8 is accepted as the lowest stationary pair and 9 is refused with the
    // message shown.
    EXPECT_EQ(LowStayProblem(4, 8), "");
    EXPECT_EQ(LowStayProblem(4, 9), "Lowest stationary pair must be < 9");
}

TEST(Howell, EightTablesFiveRoundsMakeThreeStanzasOnYes)
{
    for (bool yes : {true, false}) {
        auto file = NewHowell(8, 5);
        // WrapSets first, since otherwise 8 tables number sets beyond the 5 rounds.
        WrapSets(*file, 5);
        THowellOptions options = DialogOptions(*file, 5);
        std::string refusal;
        std::vector<std::string> asked;
        ASSERT_TRUE(Save(*file, options, refusal, yes, &asked));
        // Exactly one question is asked whatever the answer. Yes triples 5 rounds to 15 in both
        // the header and the options, and no round 16 is written.
        EXPECT_EQ(asked, std::vector<std::string>{"Do you want to make 3 stanzas?"});
        EXPECT_EQ(file->GetHeader()->MovementType, mtInterwovenHowell);
        EXPECT_EQ(file->GetHeader()->Rounds, yes ? 15 : 5);
        EXPECT_EQ(options.Rounds, yes ? 15 : 5);
        EXPECT_EQ(file->FindRound(16), nullptr);
    }
    // Stanza counts offered for other sizes; 0 means none is offered.
    EXPECT_EQ(StanzasOffered(13, 5), 5);
    EXPECT_EQ(StanzasOffered(9, 6), 3);
    EXPECT_EQ(StanzasOffered(7, 13), 0);
}

TEST(Howell, RefusedFirstRoundWritesOnlyTheHeader)
{
    struct Case {
        int table;
        int ns, ew, set;
        const char *refusal;
    };
    // Against the round 1 read back in the first test, table 4 holds N-S pair 5 and table 3 pair
    // 6. So case 1 repeats pair 5 across tables and case 4 repeats pair 6 within one table. Pair 9
    // exceeds the eight pairs and set 8 exceeds the seven rounds.
    for (const Case &c : {Case{3, 5, 3, 3, "Duplicate number: 5"}, Case{2, 9, 2, 2, "Pair number too high: 9"},
                          Case{2, 7, 2, 8, "Board set number too high: 8"}, Case{3, 6, 6, 3, "Duplicate number: 6"}}) {
        auto file = NewHowell(4, 7);
        file->PutTable({1, c.table, c.ns, c.ew, c.set, false});
        THowellOptions options = DialogOptions(*file, 7);
        options.Reference = "Generic";
        std::string refusal;
        EXPECT_FALSE(Save(*file, options, refusal));
        EXPECT_EQ(refusal, c.refusal);
        // A refused save still writes the header, including the Reference set here, but no round
        // 2.
        EXPECT_EQ(file->GetHeader()->Reference, "Generic");
        EXPECT_EQ(file->FindRound(2), nullptr) << c.refusal;
    }
}

TEST(Howell, DefaultCompleteHowellsMeetEveryPairOnce)
{
    for (int tables = 3; tables <= 15; ++tables) {
        auto file = Generated(tables, 2 * tables - 1);
        // A complete Howell has 2 × tables - 1 rounds (7 for 4 tables) and must raise no N-S or
        // E-W warning; it uses one set per round.
        EXPECT_EQ(CheckLines(*file, "Warning: NS"), std::vector<std::string>{}) << tables;
        EXPECT_EQ(CheckLines(*file, "Warning: EW"), std::vector<std::string>{}) << tables;
        EXPECT_EQ(file->GetHeader()->BrdSets, 2 * tables - 1);
    }
}

TEST(Howell, SearchedFirstRoundsGenerateCleanHowells)
{
    struct Case {
        int tables, rounds, stanzas;
        bool exists;
    };
    const Case cases[] = {{3, 5, 0, false}, {3, 4, 0, true},  {4, 7, 0, true},  {4, 5, 0, false},
                          {5, 9, 0, true},  {8, 15, 0, true}, {8, 10, 0, true}, {12, 23, 0, true},
                          {5, 3, 3, true},  {8, 5, 3, true},  {8, 3, 5, true},  {13, 5, 5, true},
                          {6, 4, 3, false}, {8, 4, 3, false}};
    for (const Case &c : cases) {
        const std::string name = std::to_string(c.tables) + "/" + std::to_string(c.rounds) + "/" + std::to_string(c.stanzas);
        const THowellSearchResult result =
            FindHowellFirstRound({c.tables, c.rounds, std::chrono::seconds(30), c.stanzas});
        if (!c.exists) {
            // Sizes with no solution must return an empty first round; the rest must return one
            // record per table.
            EXPECT_TRUE(result.FirstRound.empty()) << name;
            continue;
        }
        ASSERT_EQ(static_cast<int>(result.FirstRound.size()), c.tables) << name;
        auto file = NewHowell(c.tables, c.rounds);
        PutHowellFirstRound(*file, result.FirstRound);
        THowellOptions options = DialogOptions(*file, c.rounds);
        std::string refusal;
        // The stanza question is answered yes exactly when the case has stanzas. So 8/5/3 is saved
        // with 3 × 5 = 15 rounds, and the result must produce no check lines at all.
        ASSERT_TRUE(Save(*file, options, refusal, c.stanzas != 0)) << refusal;
        EXPECT_EQ(file->GetHeader()->Rounds, c.stanzas == 0 ? c.rounds : c.stanzas * c.rounds) << name;
        EXPECT_EQ(CheckLines(*file, ""), std::vector<std::string>{}) << name;
    }
    // Twelve pairs all moving through twelve rounds cannot miss meeting one pair twice.
    const THowellSearchResult none = FindHowellFirstRound({6, 4, std::chrono::seconds(30), 3});
    EXPECT_TRUE(none.Exhausted);
}

TEST(Howell, ShippedMovementsCoverTheTableCountsThatHaveOne)
{
    const std::vector<std::unique_ptr<TMovementFile>> shipped = ShippedHowells({});
    std::set<std::string> names;
    int complete = 0;
    std::set<std::string> stanzaForms;
    for (const auto &file : shipped) {
        const TMovementRecord &header = *file->GetHeader();
        names.insert(header.Name);
        // Only pair movements with 2 × tables - 1 rounds are counted. Among them, interwoven ones
        // are collected by name and plain Howells are counted.
        if (header.MovementClass != mcPairs || header.Rounds != 2 * header.Tables - 1)
            continue;
        if (header.MovementType == mtInterwovenHowell)
            stanzaForms.insert(header.Name);
        else if (header.MovementType == mtHowell)
            ++complete;
    }
    EXPECT_EQ(complete, 12) << "4 to 15 tables";
    // Those with a pair that stays; 2 x tables = 3 x rounds makes a pair meet another twice.
    const std::set<std::string> expected = {
        "\"Howell 3 tables 5 stanzas\"",  "\"Howell 5 tables 3 stanzas\"",  "\"Howell 8 tables 3 stanzas\"",
        "\"Howell 8 tables 5 stanzas\"",  "\"Howell 11 tables 3 stanzas\"", "\"Howell 13 tables 5 stanzas\"",
        "\"Howell 14 tables 3 stanzas\""};
    EXPECT_EQ(stanzaForms, expected);
    // Comparing the set's size with the list's size proves that no two shipped movements share a
    // name.
    EXPECT_EQ(names.size(), shipped.size()) << "every one has its own name";
    EXPECT_EQ(shipped.size(), 12u + 7u + 12u + 3u);
}

TEST(Howell, IndividualsCycleAllButTheHighestPlayer)
{
    TNewMovementOptions fresh;
    fresh.MovementClass = mcIndividuals;
    fresh.Kind = TNewMovementKind::Howell;
    fresh.Players = 8;
    fresh.Tables = 2;
    fresh.Rounds = 7;
    fresh.Sets = 7;
    auto file = CreateNewMovement(fresh);
    THowellOptions options = DialogOptions(*file, 7);
    EXPECT_EQ(options.LowStay, 8);
    std::string refusal;
    ASSERT_TRUE(Save(*file, options, refusal));
    EXPECT_EQ(file->GetHeader()->MovementType, mtiHowelltype);
    for (int round = 1; round <= 7; ++round) {
        const tTableRecord &first = *file->FindTable(round, 1);
        // Each number packs two players, as hundreds and units. Player 8 sits at table 1 every
        // round while the others rotate through 1..7, so round 1 gives N-S 807 and E-W 201.
        EXPECT_EQ(first.NS / 100, 8);
        EXPECT_EQ(first.NS % 100, Cycled(7, round - 1, 7));
        EXPECT_EQ(first.EW, Cycled(2, round - 1, 7) * 100 + Cycled(1, round - 1, 7));
    }
    EXPECT_FALSE(file->FindTableHeader(1)->West.empty());
}

TEST(Howell, FirstRoundTextReadsBack)
{
    const std::vector<tTableRecord> round{{1, 1, 8, 1, 4, false}, {1, 2, 6, 2, 3, false}};
    // Each table is written as N-S pair, dash, E-W pair, slash, set, with tables separated by a
    // space; parsing the text gives back the same records.
    EXPECT_EQ(FirstRoundText(round), "8-1/4 6-2/3");
    EXPECT_EQ(ParseFirstRound("8-1/4 6-2/3", false), round);
    // For individuals four players are given and packed in twos: 8-7-2-1 becomes N-S 807 and E-W
    // 201.
    const auto individuals = ParseFirstRound("8-7-2-1/1", true);
    ASSERT_TRUE(individuals);
    EXPECT_EQ(individuals->front().NS, 807);
    EXPECT_EQ(individuals->front().EW, 201);
    // Refused for pairs: no set, a set that is not a number, no E-W pair, a leading dash, and four
    // numbers.
    for (const char *bad : {"8-1", "8-1/x", "8/1", "-1-2/3", "8-1-2-3/1"})
        EXPECT_FALSE(ParseFirstRound(bad, false)) << bad;
    // For individuals, a player numbered 100 is refused.
    EXPECT_FALSE(ParseFirstRound("100-1-2-3/1", true));
}

} // namespace
} // namespace tavrin
