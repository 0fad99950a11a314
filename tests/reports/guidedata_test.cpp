/*
 * Tests the fixed-width records built for the table and personal guide reports. Small movements
 * come from GuideHeader and GuideMovement, GuideRecords turns each one into record strings, and
 * FieldText cuts named fields out of a record using the variant's field list. The tests cover
 * record widths, title and instruction handling, board wrapping, sit-outs, personal keys and
 * report names.
 */
#include "reports/guidedata.h"
#include "reports/recordorder.h"
#include "guidemovements.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::string Blanks(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string Right(const std::string &text, int width)
{
    // Right-aligns text in a field of the given width by padding with blanks on the left.
    return Blanks(width - static_cast<int>(text.size())) + text;
}

int RecordLength(GuideVariant variant)
{
    // A record's length is the sum of its variant's field lengths.
    int length = 0;
    for (const TDataField &field : GuideVariantInfo(variant).fields)
        length += field.length;
    return length;
}

// The text of one named field of a record.
std::string FieldText(GuideVariant variant, const std::string &record, const std::string &name)
{
    const auto &fields = GuideVariantInfo(variant).fields;
    // FieldStarts gives 1-based positions, hence the minus one before substr.
    const std::vector<int> starts = FieldStarts(fields);
    for (std::size_t index = 0; index < fields.size(); ++index)
        if (fields[index].name == name)
            return record.substr(static_cast<std::size_t>(starts[index] - 1), static_cast<std::size_t>(fields[index].length));
    ADD_FAILURE() << "no field " << name;
    return {};
}

} // namespace

TEST(GuideData, RecordLengthsAreTheDeclaredFieldWidths)
{
    const std::pair<GuideVariant, int> cases[] = {{GuideVariant::PairsTable, 324},
                                                  {GuideVariant::IndividualsTable, 567},
                                                  {GuideVariant::PairsPersonal, 92},
                                                  {GuideVariant::PlayersPersonal, 91}};
    for (const auto &[variant, length] : cases)
        EXPECT_EQ(RecordLength(variant), length) << GuideVariantInfo(variant).reportName;
}

TEST(GuideData, PairsTableRecordByteForByteWithSwitchAndInstructions)
{
    TMovementRecord header = GuideHeader("Demo,second line", 2, 1, 2);
    auto movement = GuideMovement(header, {{1, 1, 1, 2, 1, false}, {1, 2, 3, 4, 2, true}},
                                  {{1, "\"N-S go to table 2\"", "", "\"E-W stay\"", ""}});
    const auto records = GuideRecords(GuideVariant::PairsTable, *movement);
    ASSERT_EQ(records.size(), 2u);
    const std::string title = Right("Demo", 60);
    // The title keeps only the text before the first comma, right-aligned in 60, and the quotes
    // around instructions are stripped.
    EXPECT_EQ(records[0], title + "002" "01" "01" "01" "02" "01" "03" "001" " 1-3 " + Right("N-S go to table 2", 30)
                              + Blanks(90) + Right("E-W stay", 30) + Blanks(90) + " ");
    // A switched table seats its E-W pair N-S and is marked; a missing header gives blank moves.
    EXPECT_EQ(records[1], title + "002" "01" "02" "04" "03" "04" "06" "002" " 4-6 " + Blanks(240) + "X");
}

TEST(GuideData, InstructionLinesAreTheFirstFourCutToThirty)
{
    const std::string longLine(35, 'a');
    auto movement = GuideMovement(GuideHeader("Demo", 1, 1, 1), {{1, 1, 1, 2, 1, false}},
                                  {{1, "one,two,three,four,five," + longLine, "", longLine, ""}});
    const std::string record = GuideRecords(GuideVariant::PairsTable, *movement).at(0);
    // Instructions split at commas, only the first four are kept, and each is right-aligned in 30;
    // the 35-character E-W line is cut to 30.
    EXPECT_EQ(FieldText(GuideVariant::PairsTable, record, "NSMove1"), Right("one", 30));
    EXPECT_EQ(FieldText(GuideVariant::PairsTable, record, "NSMove4"), Right("four", 30));
    EXPECT_EQ(FieldText(GuideVariant::PairsTable, record, "EWMove1"), std::string(30, 'a'));
    EXPECT_EQ(record.size(), 324u);
}

TEST(GuideData, EmptyNameGivesABlankTitleAndFullRecords)
{
    auto movement = GuideMovement(GuideHeader("", 1, 1, 1), {{1, 1, 1, 2, 1, false}});
    for (GuideVariant variant : {GuideVariant::PairsTable, GuideVariant::PairsPersonal}) {
        const auto records = GuideRecords(variant, *movement);
        ASSERT_FALSE(records.empty());
        // An empty name gives a 60-blank title and records still of full length.
        EXPECT_EQ(FieldText(variant, records[0], "Title"), Blanks(60));
        EXPECT_EQ(static_cast<int>(records[0].size()), RecordLength(variant));
    }
}

TEST(GuideData, BoardsWrapAtMaxBoardExceptOnTheIndividualsTableGuide)
{
    TMovementRecord pairs = GuideHeader("Wrap", 1, 1, 1);
    pairs.BrdPerSet = 4;
    pairs.MaxBoard = 16;
    // Set 5 with 4 boards per set covers boards 17 to 20; with MaxBoard 16 this wraps to 1-4.
    auto pairsMovement = GuideMovement(pairs, {{1, 1, 1, 2, 5, false}});
    for (GuideVariant variant : {GuideVariant::PairsTable, GuideVariant::PairsPersonal}) {
        const std::string record = GuideRecords(variant, *pairsMovement).at(0);
        EXPECT_EQ(FieldText(variant, record, "FromBoard") + FieldText(variant, record, "ToBoard"), "0104");
        EXPECT_EQ(FieldText(variant, record, "Boards"), " 1-4 ");
    }
    TMovementRecord individuals = pairs;
    individuals.MovementClass = 1;
    auto individualsMovement = GuideMovement(individuals, {{1, 1, 102, 304, 5, false}});
    const std::string table = GuideRecords(GuideVariant::IndividualsTable, *individualsMovement).at(0);
    // Only the individuals table guide keeps the unwrapped 17-20.
    EXPECT_EQ(FieldText(GuideVariant::IndividualsTable, table, "Boards"), "17-20");
    const std::string player = GuideRecords(GuideVariant::PlayersPersonal, *individualsMovement).at(0);
    EXPECT_EQ(FieldText(GuideVariant::PlayersPersonal, player, "Boards"), " 1-4 ");
}

TEST(GuideData, SitOutsGetTableRecordsButNoPersonalRecords)
{
    // Pair 1 meets pair 0 at table 1, so only pairs 3 and 4 get personal records while both tables
    // keep table records.
    auto pairs = GuideMovement(GuideHeader("Demo", 2, 1, 1), {{1, 1, 1, 0, 1, false}, {1, 2, 3, 4, 2, false}});
    EXPECT_EQ(GuideRecords(GuideVariant::PairsTable, *pairs).size(), 2u);
    EXPECT_EQ(GuideRecords(GuideVariant::PairsPersonal, *pairs).size(), 2u);

    // Table 1 has an empty E-W side, so only the four players of table 2 get personal records.
    auto individuals = GuideMovement(GuideHeader("Demo", 2, 1, 1, 1),
                                     {{1, 1, 102, 300, 1, false}, {1, 2, 506, 708, 2, false}});
    EXPECT_EQ(GuideRecords(GuideVariant::IndividualsTable, *individuals).size(), 2u);
    const auto players = GuideRecords(GuideVariant::PlayersPersonal, *individuals);
    ASSERT_EQ(players.size(), 4u);
    // N, S, E, W with their opponents and partner.
    const std::pair<std::string, std::string> expected[] = {
        {"05N05N01020708", "06"}, {"06S06S01020708", "05"}, {"07E07E01020506", "08"}, {"08W08W01020506", "07"}};
    for (int seat = 0; seat < 4; ++seat) {
        const std::string &record = players[static_cast<std::size_t>(seat)];
        ASSERT_EQ(record.size(), 91u);
        // Each player record carries its own seat, opponents and partner at fixed offsets.
        EXPECT_EQ(record.substr(63, 14), expected[seat].first) << record;
        EXPECT_EQ(record.substr(89, 2), expected[seat].second) << record;
    }
}

TEST(GuideData, PersonalKeysFollowTheSeatWithTwoWinners)
{
    struct Case {
        int winners;
        bool switched;
        std::string firstKey, secondKey, firstPair, secondPair;
    };
    const Case cases[] = {
        {1, false, "   03", "   04", "03", "04"},
        {2, false, "1NS03", "2EW04", "03", "04"},
        {2, true, "1NS04", "2EW03", "04", "03"},
    };
    for (const Case &c : cases) {
        // With one winner the key is the pair number right-aligned; with two it is prefixed by the
        // winner group and side.
        auto movement = GuideMovement(GuideHeader("Demo", 1, 1, c.winners), {{1, 1, 3, 4, 1, c.switched}});
        const auto records = GuideRecords(GuideVariant::PairsPersonal, *movement);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].substr(0, 5), c.firstKey);
        EXPECT_EQ(records[1].substr(0, 5), c.secondKey);
        EXPECT_EQ(FieldText(GuideVariant::PairsPersonal, records[0], "Pair"), c.firstPair);
        EXPECT_EQ(FieldText(GuideVariant::PairsPersonal, records[0], "Seats"), "N-S");
        EXPECT_EQ(FieldText(GuideVariant::PairsPersonal, records[0], "Opponent"), c.secondPair);
        EXPECT_EQ(FieldText(GuideVariant::PairsPersonal, records[1], "Seats"), "E-W");
        // Switching seats pair 4 N-S instead of pair 3, which swaps the keys and pairs and marks
        // the E-W record.
        EXPECT_EQ(FieldText(GuideVariant::PairsPersonal, records[1], "XSwitched"), c.switched ? "X" : " ");
    }
}

TEST(GuideData, ReportNamesFollowTypeAndClass)
{
    // The first argument picks table, personal or description and the second pairs or individuals;
    // the shipped file name adds .rpt.
    EXPECT_EQ(ReportNameFor(0, 0), "TableGuide");
    EXPECT_EQ(ReportNameFor(0, 1), "IndivGuide");
    EXPECT_EQ(ReportNameFor(1, 0), "PersonGuide");
    EXPECT_EQ(ReportNameFor(1, 1), "PlayerGuide");
    EXPECT_EQ(ReportNameFor(2, 0), "PairDescription");
    EXPECT_EQ(ReportNameFor(2, 1), "IndivDescription");
    EXPECT_EQ(ShippedReportFileName(2, 1), "IndivDescription.rpt");
}
