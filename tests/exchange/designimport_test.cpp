/*
 * Tests the design-file importers and the square builder by writing text fixtures through the
 * Import fixture, running them with Run or BuildSols, and reading back the movements filed in the
 * index. Kelvorn team definitions, Greco-Latin squares for pairs and individuals, and bicyclic
 * line pairs in four section variants and a team seating are checked seat by seat against
 * hand-worked tables. Squares built from small self-orthogonal ones are imported and checked for
 * complete meetings. Bad files must be refused with the file path and the failing line or word in
 * the message, filing nothing and leaving the importer usable.
 */
#include "analysis/checks.h"
#include "exchange/importer.h"
#include "importfixture.h"
#include "store/mvtfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tavrin {
namespace {

using TSquare = std::vector<std::vector<int>>;

// Each value is written with a trailing space and each row ends in CRLF, the same layout the
// product output below is expected to have.
std::string SquareLines(const TSquare &square)
{
    std::string text;
    for (const std::vector<int> &row : square) {
        for (int value : row)
            text += std::to_string(value) + " ";
        text += "\r\n";
    }
    return text;
}

// The idempotent self-orthogonal square a x + (1 - a) y over the integers modulo a prime.
TSquare PrimeSols(int order)
{
    TSquare square(order, std::vector<int>(order));
    for (int x = 0; x < order; ++x) {
        for (int y = 0; y < order; ++y)
            square[x][y] = (2 * x + (order - 1) * y) % order + 1;
    }
    return square;
}

// The same over the field of four elements.
const TSquare kSols4 = {{1, 4, 2, 3}, {3, 2, 4, 1}, {4, 1, 3, 2}, {2, 3, 1, 4}};

// The Kelvorn fixture: base rounds seat team t against team t + 1 on set r; group g codes team
// matches 0-9, 1-A, ... and sets g, 10 + g.
std::string KelvornDefinition(int teams)
{
    // The team count comes first, then 8 lines of 5 six-digit seats written as N-S, E-W and round.
    // Round 2, table 5 seats 5 against (5 + 2 - 1) % 5 + 6 = 7, written 050702.
    std::string text = std::to_string(teams) + "\r\n";
    for (int round = 1; round <= 8; ++round) {
        for (int table = 1; table <= 5; ++table) {
            const int ns = table;
            const int ew = (table + round - 1) % 5 + 6;
            // Six digits and the terminating zero fill the 7 bytes.
            char seat[7];
            std::snprintf(seat, sizeof seat, "%02d%02d%02d", ns, ew, round);
            text += seat;
        }
        text += "\r\n";
    }
    // Each of the 16 groups adds two lines of six equal set numbers, g and 10 + g, and one line of
    // match codes. The doubled tab in the codes line leaves an empty token between 1A and 2B.
    for (int group = 1; group <= 16; ++group) {
        const std::string first = std::to_string(group);
        const std::string second = std::to_string(10 + group);
        text += first + " " + first + " " + first + " " + first + " " + first + " " + first + "\r\n";
        text += second + " " + second + " " + second + " " + second + " " + second + " " + second + "\r\n";
        text += "09\t1A\t\t2B\t3C\t4D\t5E\r\n";
    }
    return text;
}

// The fixture for 17 teams with the first `find` replaced.
std::string KelvornWith(const std::string &find, const std::string &replacement)
{
    std::string text = KelvornDefinition(17);
    // find must succeed, as npos for the position makes replace throw std::out_of_range.
    return text.replace(text.find(find), find.size(), replacement);
}

TEST_F(Import, KelvornDefinitionFillsTheGridsAndCopiesTheBaseRounds)
{
    const std::string path = Write("Teams 17.txt", KelvornDefinition(17));
    // The Qor format is run on this definition. 17 teams give 17 tables, 32 rounds checked as four
    // blocks against the 8 base rounds, 40 board sets and 34 players, and the name starts with the
    // file name in quotes.
    const TImportOutcome outcome = Run({path}, Format(TImportFormat::Qor));
    ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
    const auto movement = Filed(outcome.made.front().fileNo);
    const TMovementRecord header = *movement->GetHeader();
    EXPECT_EQ(header.MovementType, mtBicyclic);
    EXPECT_EQ(header.Tables, 17);
    EXPECT_EQ(header.Rounds, 32);
    EXPECT_EQ(header.BrdSets, 40);
    EXPECT_EQ(header.Players, 34);
    EXPECT_EQ(header.Reference, "Kelvorn");
    EXPECT_EQ(header.Name.rfind("\"Teams 17\"", 0), 0u) << header.Name;
    EXPECT_EQ(header.TeamMates, "1,6,2,7,3,8,4,9,5,10,11,15,12,16,13,17,14,18,19,23,20,24,21,25,22,26,27,31,28,32,"
                                "29,33,30,34");

    // Rounds 17..24 repeat 1..8 with 2..5 as 11..14 and 7..10 as 15..18; 1 and 6 stay.
    const auto renumbered = [](int pair) { return pair == 1 || pair == 6 ? pair : pair < 7 ? pair + 9 : pair + 8; };
    for (int round = 1; round <= 8; ++round) {
        for (int table = 1; table <= 5; ++table) {
            SCOPED_TRACE("round " + std::to_string(round) + ", table " + std::to_string(table));
            const tTableRecord base = *movement->FindTable(round, table);
            const tTableRecord copy = *movement->FindTable(round + 16, table);
            // For example, base pair 3 becomes 12 and pair 8 becomes 16, while 1 and 6 keep their
            // numbers.
            EXPECT_EQ(copy.NS, renumbered(base.NS));
            EXPECT_EQ(copy.EW, renumbered(base.EW));
            EXPECT_EQ(copy.BoardSet, base.BoardSet);
            // Rounds 9 to 16 are checked only for their board set, the base one plus 10.
            EXPECT_EQ(movement->FindTable(round + 8, table)->BoardSet, base.BoardSet + 10);
            const int laterNS = movement->FindTable(round + 24, table)->NS;
            // Rounds 25 to 32 add 16 to N-S pairs, and one more below 7: pair 2 becomes 19 and
            // pair 7 becomes 23, with 1 and 6 unchanged.
            EXPECT_EQ(laterNS, base.NS == 1 || base.NS == 6 ? base.NS : base.NS + 16 + (base.NS < 7));
        }
    }
    // Group 1: "09" at table 6 and its partner table 12, "1A" at 7 and 13; the empty token counts for nothing.
    const struct {
        int round, table, ns, ew, boardSet;
    } seats[] = {
        {1, 6, 1, 19, 1},   {1, 12, 23, 6, 1},  {2, 6, 1, 23, 11},  {2, 12, 19, 6, 11}, {1, 7, 2, 19, 1},
        {2, 13, 19, 7, 11}, {1, 11, 11, 27, 1}, {1, 17, 31, 15, 1}, {32, 6, 1, 23, 26},
    };
    for (const auto &seat : seats) {
        SCOPED_TRACE("round " + std::to_string(seat.round) + ", table " + std::to_string(seat.table));
        const tTableRecord table = *movement->FindTable(seat.round, seat.table);
        EXPECT_EQ(table.NS, seat.ns);
        EXPECT_EQ(table.EW, seat.ew);
        EXPECT_EQ(table.BoardSet, seat.boardSet);
    }
}

TEST_F(Import, GrecoLatinPairsReadRowsAsNorthSouthAndColumnsAsEastWest)
{
    // The file name without its extension becomes the movement name. The three rows after the
    // counts line are the square, and each table plays the board set of its own number.
    const std::string path = Write("three.txt", "6 3 3 3 0\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    const TImportOutcome outcome = Run({path}, Format(TImportFormat::GrecoLatin));
    ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
    const auto movement = Filed(outcome.made.front().fileNo);
    EXPECT_EQ(movement->GetHeader()->Name, "three");
    EXPECT_EQ(movement->GetHeader()->MovementType, mtUndefined);
    const tTableRecord table = *movement->FindTable(1, 2);
    EXPECT_EQ(table.NS, 2);
    EXPECT_EQ(table.EW, 5) << "L[2][1] = 2, plus 3 tables";
    for (const tTableRecord &record : Tables(*movement))
        EXPECT_EQ(record.BoardSet, record.Table);
}

TEST_F(Import, GrecoLatinIndividualsInTheirThreeLineForms)
{
    // Each case gives the file text and one seat to check. N-S and E-W pack two player numbers as
    // first * 100 + second, so 206 seats players 2 and 6.
    const struct {
        const char *name;
        std::string text;
        int round, table, ns, ew, boardSet;
    } cases[] = {
        // One line of 4T words, stepping on by one each round within each seat's block.
        {"one line", "8 2 2 2 0\r\n1 2 2 1 1 2 2 1\r\n", 2, 1, 2 * 100 + 6, 3 * 100 + 7, 1},
        // Step lines: with 2 tables every code steps to itself; the flag codes the board set.
        {"step lines", "8 2 2 2 0 F\r\n1 2 1 2 1 2 1 2 2 1\r\n1 1 1 1 1 1 1 1 1 1\r\n", 1, 1, 1 * 100 + 5, 3 * 100 + 7,
         2},
        // Round 2 of 2 uses the second line with step 2: "A" is 3, which steps to 3 within 3..4.
        {"step letters", "16 4 2 2 1\r\n1 2 3 4 1 2 3 4 1 2 3 4 1 2 3 4\r\n1 A 2 B 1 A 2 B 1 A 2 B 1 A 2 B\r\n", 2, 2,
         3 * 100 + 11, 7 * 100 + 15, 2},
        // One line per round.
        {"rounds", "8 2 3 3 0\r\n1 2 1 2 1 2 1 2\r\n2 1 2 1 2 1 2 1\r\n1 2 2 1 1 2 2 1\r\n", 3, 2, 2 * 100 + 6,
         3 * 100 + 7, 2},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // The true passed to Format asks for the individuals reading, which the class and type
        // checks below confirm.
        const TImportOutcome outcome = Run({Write("square.txt", row.text)}, Format(TImportFormat::GrecoLatin, true));
        ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
        const auto movement = Filed(outcome.made.front().fileNo);
        EXPECT_EQ(movement->GetHeader()->MovementClass, mcIndividuals);
        EXPECT_EQ(movement->GetHeader()->MovementType, mtiUndefined);
        const tTableRecord table = *movement->FindTable(row.round, row.table);
        EXPECT_EQ(table.NS, row.ns);
        EXPECT_EQ(table.EW, row.ew);
        EXPECT_EQ(table.BoardSet, row.boardSet);
    }
}

// Self-orthogonal squares built from small ones make movements where every N-S pair meets every
// E-W pair exactly once.
TEST_F(Import, SquaresBuiltFromSmallOnesImportAsCompleteMovements)
{
    // A product input starts with the order and the two factor orders, 20 = 4 x 5, then both
    // squares. The P form gives one square, then a B line and a line of labels.
    const struct {
        const char *name;
        std::string input;
        int order;
    } cases[] = {
        {"product 5 x 1", "5 5 1\r\n" + SquareLines(PrimeSols(5)) + "1\r\n", 5},
        {"product 1 x 7", "7 1 7\r\n1\r\n" + SquareLines(PrimeSols(7)), 7},
        {"product 4 x 5", "20 4 5\r\n" + SquareLines(kSols4) + SquareLines(PrimeSols(5)), 20},
        {"block of 5 relabelled", "P 5 5 0\r\n" + SquareLines(PrimeSols(5)) + "B\r\n3 1 2 5 4\r\n", 5},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const std::string input = Write("input.txt", row.input);
        // BuildSols writes the built square to a file named after its order followed by "
        // orthogonal.txt" and returns its path. That file is then imported as an ordinary pairs
        // square.
        const std::string written = BuildSols(input);
        EXPECT_EQ(std::filesystem::path(written).filename().string(), std::to_string(row.order) + " orthogonal.txt");
        const TImportOutcome outcome = Run({written}, Format(TImportFormat::GrecoLatin));
        ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
        const auto movement = Filed(outcome.made.front().fileNo);
        ASSERT_EQ(movement->GetHeader()->Tables, row.order);
        std::set<std::pair<int, int>> meetings;
        for (const tTableRecord &table : Tables(*movement)) {
            EXPECT_GE(table.NS, 1);
            EXPECT_LE(table.NS, row.order);
            EXPECT_GT(table.EW, row.order);
            meetings.insert({table.NS, table.EW});
        }
        // For order 20 the set must hold 400 different N-S and E-W pairings.
        EXPECT_EQ(meetings.size(), static_cast<std::size_t>(row.order * row.order));
        EXPECT_EQ(PairsChecks(*movement, TAnalysisOptions{}, row.order), std::vector<std::string>());
    }
}

TEST_F(Import, ProductFormWritesTheCountsAndOneLinePerRow)
{
    // The 2-square A and 3-square B combine into order 6 as output[3i + j][3k + l] = 3 (A[i][k] -
    // 1) + B[j][l]. The second row, i = 0 and j = 1, is B's second row followed by it plus 3,
    // giving 2 3 1 5 6 4, since A's first row is 1 2.
    const std::string input = Write("small.txt", "6 2 3\r\n1 2\r\n2 1\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    const std::string written = BuildSols(input);
    EXPECT_EQ(test::ReadBytes(written), "12 6 6 6 0\r\n"
                                        "1 2 3 4 5 6 \r\n2 3 1 5 6 4 \r\n3 1 2 6 4 5 \r\n"
                                        "4 5 6 1 2 3 \r\n5 6 4 2 3 1 \r\n6 4 5 3 1 2 \r\n");
}

TEST_F(Import, HostileDesignFilesAreRefusedByNameAndLineAndTheBatchGoesOn)
{
    // The Kelvorn fixture has 1 + 8 + 3 x 16 = 57 lines, and the first group's lines are 10, 11
    // and 12, which is where the sets and code cases place their errors.
    const THostileFile cases[] = {
        {TImportFormat::Kelvorn, "short.txt", "17\r\n010203\r\n", "17 teams need 57"},
        {TImportFormat::Kelvorn, "big.txt", "40\r\n", "line 1: 40 teams"},
        {TImportFormat::Kelvorn, "digits.txt", KelvornDefinition(17).replace(4, 2, "x1"), "line 2"},
        {TImportFormat::Kelvorn, "sets.txt", KelvornWith("1 1 1 1 1 1", "1 1 1 1 1 q"), "line 10: word 6"},
        {TImportFormat::Kelvorn, "code.txt", KelvornWith("09\t", "0!\t"), "line 12"},
        {TImportFormat::Kelvorn, "wide.txt", KelvornWith("5E", "5E\t11"), "line 12: match 7"},
        {TImportFormat::Kelvorn, "pair.txt", KelvornWith("09\t", "0z\t"), "line 12: round 1, table 6"},
        {TImportFormat::GrecoLatin, "counts.txt", "6 3 x 3 0\r\n", "line 1: word 3"},
        {TImportFormat::GrecoLatin, "tables.txt", "6 300 3 3 0\r\n", "line 1: word 2 300"},
        {TImportFormat::GrecoLatin, "rows.txt", "6 3 3 3 0\r\n1 2 3\r\n2 3 1\r\n", "needs line 4"},
        {TImportFormat::GrecoLatin, "words.txt", "6 3 3 3 0\r\n1 2 3\r\n2 3\r\n3 1 2\r\n",
         "line 3: the line has 2 words"},
        {TImportFormat::GrecoLatin, "pairs.txt", "6 3 3 3 0\r\n1 2 3\r\n2 9 1\r\n3 1 2\r\n",
         "line 3: it seats number 9"},
    };
    // Each bad file is imported alone, then this good square straight after. The refusal must
    // quote the path and the place, and the index must end one entry up, so the bad file filed
    // nothing and the importer still works.
    const std::string good = Write("good.txt", "6 3 3 3 0\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.name, row.bytes);
        const int entries = m_index->Count();
        TImportOutcome outcome = Run({path}, Format(row.format));
        const TImportOutcome next = Run({good}, Format(TImportFormat::GrecoLatin));
        ASSERT_EQ(outcome.refused.size(), 1u);
        EXPECT_NE(outcome.refused.front().find(path), std::string::npos) << outcome.refused.front();
        EXPECT_NE(outcome.refused.front().find(row.place), std::string::npos) << outcome.refused.front();
        EXPECT_EQ(next.made.size(), 1u);
        EXPECT_EQ(m_index->Count(), entries + 1);
    }
}

TEST_F(Import, BuildSolsRefusesSquaresThatMakeNoSquareAndWritesNothing)
{
    const struct {
        const char *name;
        std::string bytes;
        const char *place;
    } cases[] = {
        {"order.txt", "5 2 3\r\n", "line 1: the product"},
        {"short.txt", "6 2 3\r\n1 2\r\n2 1\r\n1 2 3\r\n", "need line 5"},
        {"value.txt", "6 2 3\r\n1 2\r\n2 7\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n", "line 3: word 2 7"},
        {"noB.txt", "P 4 2 0\r\n1 2\r\n2 1\r\nX\r\n", "line 4: the line after the squares"},
        {"labels.txt", "P 4 2 0\r\n1 2\r\n2 1\r\nB\r\n3\r\n", "line 5: the line has 1 labels"},
        {"label.txt", "P 4 2 0\r\n1 2\r\n2 1\r\nB\r\n3 5\r\n", "line 5: word 2 5"},
        {"big.txt", "P 500 2 0\r\n", "line 1: word 2 500"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.name, row.bytes);
        // The same path is given twice so that both refusals are counted. Afterwards the directory
        // is scanned to check that no file with "orthogonal" in its name was written.
        const TSolsOutcome outcome = BuildSolsFiles({path, path});
        ASSERT_EQ(outcome.refused.size(), 2u);
        EXPECT_NE(outcome.refused.front().find(path), std::string::npos) << outcome.refused.front();
        EXPECT_NE(outcome.refused.front().find(row.place), std::string::npos) << outcome.refused.front();
    }
    for (const auto &entry : std::filesystem::directory_iterator(m_files.path()))
        EXPECT_EQ(entry.path().string().find("orthogonal"), std::string::npos) << entry.path();
}

// Round r's tables as "ns-ew/set" texts, in table order.
std::vector<std::string> RoundTexts(TMovementFile &movement, int round)
{
    std::vector<std::string> texts;
    // The table count is read from the round's own record. FindRound and FindTable must find the
    // round and each of its tables.
    const int tables = movement.FindRound(round)->Tables;
    for (int table = 1; table <= tables; ++table) {
        const tTableRecord *record = movement.FindTable(round, table);
        texts.push_back(std::to_string(record->NS) + "-" + std::to_string(record->EW) + "/" +
                        std::to_string(record->BoardSet));
    }
    return texts;
}

using TTexts = std::vector<std::string>;

// Three tables, pairs 1-2 and 3-4 in two cycles, 5 and 6 staying; worked by hand.
constexpr const char *kSmallBicycle = "3/5,Tiny,5-1,2-6,3-4\r\n3/5,Tiny,R,4-5,6-1,2-3\r\n";

TEST_F(Import, BicyclicStandardRotatesEachHalfInTwoCycles)
{
    TImportOptions options = Format(TImportFormat::Bicyclic);
    options.bicycle = TBicycleVariant::Standard;
    const TImportOutcome outcome = Run({Write("tiny.txt", kSmallBicycle)}, options);
    ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
    const auto movement = Filed(outcome.made.front().fileNo);
    const TMovementRecord header = *movement->GetHeader();
    EXPECT_EQ(header.Name, "\"Tiny\"");
    EXPECT_EQ(header.MovementType, mtBicyclic);
    EXPECT_EQ(header.Reference, "Kelvorn");
    EXPECT_EQ(header.Tables, 3);
    // Two input lines give 4 rounds on 4 board sets. Round 2 keeps 5 and 6 at their tables while 1
    // and 2 trade places and 3 and 4 turn round on set 4.
    EXPECT_EQ(header.Rounds, 4);
    EXPECT_EQ(header.BrdSets, 4);
    EXPECT_EQ(RoundTexts(*movement, 1), (TTexts{"5-1/1", "2-6/2", "3-4/3"}));
    EXPECT_EQ(RoundTexts(*movement, 2), (TTexts{"5-2/2", "1-6/1", "4-3/4"}));
    // The leading relay starts the second half's sets at 2.
    EXPECT_EQ(RoundTexts(*movement, 3), (TTexts{"4-5/2", "6-1/3", "2-3/4"}));
    EXPECT_EQ(RoundTexts(*movement, 4), (TTexts{"3-5/1", "6-2/4", "1-4/3"}));
}

// The second section repeats the first with pairs 6 higher (d = 6, g = 12); round 1 is before
// round T0 = 3, round 3 from it on.
TEST_F(Import, BicyclicVariantsJoinTwoSections)
{
    const struct {
        TBicycleVariant variant;
        const char *name;
        int tables;
        int boardSets;
        TTexts roundOne;
        TTexts roundThree;
    } cases[] = {
        {TBicycleVariant::StanzaOne,
         "\"Tiny stanza 1\"",
         6,
         4,
         {"5-1/1", "2-6/2", "3-4/3", "11-7/1", "8-12/2", "9-10/3"},
         {"4-5/2", "6-1/3", "2-3/4", "10-11/2", "12-7/3", "8-9/4"}},
        {TBicycleVariant::StanzaTwo,
         "\"Tiny stanza 2\"",
         6,
         4,
         {"5-7/1", "8-6/2", "9-4/3", "11-1/1", "2-12/2", "3-10/3"},
         {"10-5/2", "6-7/3", "2-9/4", "4-11/2", "12-1/3", "8-3/4"}},
        // Round 1: the table of 11 leaves, 12 becomes 5 on a shifted set, 5 meets 1 + 6.
        {TBicycleVariant::InterwovenOne,
         "\"Tiny inter 1\"",
         5,
         6,
         {"7-1/1", "2-6/2", "3-4/3", "8-5/6", "9-10/3"},
         {"4-5/2", "7-1/3", "2-3/4", "10-6/6", "8-9/4"}},
        {TBicycleVariant::InterwovenTwo,
         "\"Tiny inter 2\"",
         5,
         6,
         {"5-1/1", "8-2/2", "3-4/3", "5-7/5", "3-10/3"},
         {"10-4/2", "6-1/3", "2-3/4", "6-7/5", "8-3/4"}},
    };
    // Stanza variants give 6 tables on 4 sets. Interwoven variants give 5 tables, one fewer than
    // two whole sections, with 6 sets.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        TImportOptions options = Format(TImportFormat::Bicyclic);
        options.bicycle = row.variant;
        const TImportOutcome outcome = Run({Write("tiny.txt", kSmallBicycle)}, options);
        ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
        const auto movement = Filed(outcome.made.front().fileNo);
        // rfind from position 0 matches only at the start, so the name must begin with the quoted
        // variant title.
        EXPECT_EQ(movement->GetHeader()->Name.rfind(row.name, 0), 0u) << movement->GetHeader()->Name;
        EXPECT_EQ(movement->GetHeader()->Tables, row.tables);
        EXPECT_EQ(movement->GetHeader()->BrdSets, row.boardSets);
        EXPECT_EQ(RoundTexts(*movement, 1), row.roundOne);
        EXPECT_EQ(RoundTexts(*movement, 3), row.roundThree);
    }
}

TEST_F(Import, BicyclicTeamSeatingPlacesEachHalfByItsBoardSetStep)
{
    TImportOptions options = Format(TImportFormat::Bicyclic);
    options.bicycle = TBicycleVariant::Standard;
    options.teams = true;
    // Line 1 seats table 1, line 2 tables 2 and 3; "2R" is no trailing relay after the first
    // half of round 1 (the counter has reached b = 2) and leads round 3 instead.
    const std::string path = Write("team.txt", "3/5,Team,1-2,2R,4-3\r\n3/5,Team,3-5,3-6,6-5,1-2\r\n");
    const TImportOutcome outcome = Run({path}, options);
    ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
    const auto movement = Filed(outcome.made.front().fileNo);
    EXPECT_EQ(RoundTexts(*movement, 1), (TTexts{"1-2/1", "3-6/3", "4-5/4"}));
    EXPECT_EQ(RoundTexts(*movement, 2), (TTexts{"2-1/2", "4-6/4", "3-5/3"}));
    EXPECT_EQ(RoundTexts(*movement, 3), (TTexts{"4-3/1", "1-2/3", "6-5/4"}));
    EXPECT_EQ(RoundTexts(*movement, 4), (TTexts{"3-4/2", "2-1/4", "6-5/3"}));
}

TEST_F(Import, BicyclicLinePairsFailOneByOne)
{
    const std::string big = "6/13,Big,1-7,2-8,3-9,4-10,5-11,6-12\r\n6/13,Big,1-8,2-9,3-10,4-11,5-12,6-7\r\n";
    const struct {
        const char *name;
        std::string text;
        TBicycleVariant variant;
        bool teams;
        std::vector<int> tables; // of each movement made
        std::vector<std::string> refused;
    } cases[] = {
        {"standard", big, TBicycleVariant::Standard, false, {6}, {}},
        {"interwoven", big, TBicycleVariant::InterwovenOne, false, {11}, {}},
        {"no slash",
         "6-13,Big,1-7\r\n6-13,Big,1-8\r\n" + big,
         TBicycleVariant::Standard,
         false,
         {6},
         {"line 1: Not a movement file"}},
        {"short round",
         "6/13,Big,1-7,2-8\r\n6/13,Big,1-8\r\n" + big,
         TBicycleVariant::Standard,
         false,
         {6},
         {"line 1: Not a movement file: round 1 seats 2 of 6"}},
        {"pair",
         "3/5,Tiny,5-1,2-9,3-4\r\n" + std::string(kSmallBicycle),
         TBicycleVariant::Standard,
         false,
         {},
         {"line 1: Not a movement file: \"2-9\" seats a pair outside 1 to 6",
          "line 3: Not a movement file: the line has no second line"}},
        {"odd rounds",
         "3/6,Odd,1-2,3-4,5-6\r\n3/6,Odd,1-2,3-4,5-6\r\n",
         TBicycleVariant::Standard,
         false,
         {},
         {"5 rounds do not split"}},
        {"unpaired line",
         big + "6/13,Big,1-7\r\n",
         TBicycleVariant::Standard,
         false,
         {6},
         {"line 3: Not a movement file"}},
        {"team tables", big, TBicycleVariant::Standard, true, {}, {"team seating needs 7 tables, not 6"}},
        {"no table at the step",
         "3/5,T,R,1-2\r\n3/5,T,3-5,3-6\r\n",
         TBicycleVariant::Standard,
         true,
         {},
         {"round 1 leaves table 1 empty"}},
        {"tables left",
         "3/5,Tiny,5-1,2-6,3-4\r\n3/5,Tiny,5-1,2-3,4-1\r\n",
         TBicycleVariant::InterwovenOne,
         false,
         {},
         {"round 3 keeps 6 tables of 5"}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        TImportOptions options = Format(TImportFormat::Bicyclic);
        options.bicycle = row.variant;
        options.teams = row.teams;
        const int entries = m_index->Count();
        const TImportOutcome outcome = Run({Write("pairs.txt", row.text)}, options);
        ASSERT_EQ(outcome.made.size(), row.tables.size()) << (outcome.refused.empty() ? "" : outcome.refused.front());
        for (std::size_t i = 0; i < row.tables.size(); ++i)
            EXPECT_EQ(Filed(outcome.made[i].fileNo)->GetHeader()->Tables, row.tables[i]);
        // The index must grow by exactly the number of movements made, so refused line pairs file
        // nothing while good pairs in the same file still import.
        EXPECT_EQ(m_index->Count(), entries + static_cast<int>(row.tables.size()));
        ASSERT_EQ(outcome.refused.size(), row.refused.size());
        for (std::size_t i = 0; i < row.refused.size(); ++i)
            EXPECT_NE(outcome.refused[i].find(row.refused[i]), std::string::npos) << outcome.refused[i];
    }
    // A file with no comma is passed over, neither made nor refused.
    const TImportOutcome passed = Run({Write("plain.txt", "no comma here\r\n")}, Format(TImportFormat::Bicyclic));
    EXPECT_TRUE(passed.made.empty());
    EXPECT_TRUE(passed.refused.empty());
    EXPECT_EQ(passed.passedOver.size(), 1u);
}

} // namespace
} // namespace tavrin
