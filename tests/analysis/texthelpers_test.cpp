/*
 * Tests for the text splitting helpers, the digit and small odd prime checks, comma text
 * conversion, and the seating instructions that are read from movement fixtures or from small
 * movements built in memory. Each split test reuses one list across its cases, so each expected
 * vector also shows that a split replaces what the list held before. Instruction results are
 * compared as whole strings, including their surrounding double quotes.
 */
#include "analysis/instructions.h"
#include "analysis/texthelpers.h"
#include "movementbuilder.h"

#include "store/errors.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

using Fields = std::vector<std::string>;

} // namespace

TEST(TextHelpers, SplitCsvLine)
{
    const std::pair<const char *, Fields> cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"\"x\",\"y\"", {"x", "y", ""}},
        {"a,,b", {"a", "", "b"}},
        {"1,2,", {"1", "2", ""}},
        {"plain", {"plain"}},
        {"abc\"def", {"abc"}},
        {"\"open", {"open"}},
        {"", {""}},
    };
    // The list starts with a stale entry, so the first case shows that SplitCsvLine clears the
    // list rather than appending; a quoted last field still leaves one empty field after it.
    Fields list = {"left over"};
    for (const auto &[line, fields] : cases) {
        SplitCsvLine(line, list);
        EXPECT_EQ(list, fields) << line;
    }
}

// Spaces and the CR LF around fields are trimmed, and an empty field between two tabs is kept, but
// the leading and trailing tabs of "\ta\t" leave no empty fields.
TEST(TextHelpers, SplitTabLine)
{
    const std::pair<const char *, Fields> cases[] = {
        {"  a\tb\t\tc \r\n", {"a", "b", "", "c"}},
        {"\ta\t", {"a"}},
        {"one", {"one"}},
    };
    Fields list;
    for (const auto &[line, fields] : cases) {
        SplitTabLine(line, list);
        EXPECT_EQ(list, fields) << line;
    }
}

// Runs of spaces and a '-' both end a word, so "1-2" gives two words and a leading '-' gives an
// empty first word.
TEST(TextHelpers, SplitWords)
{
    const std::pair<const char *, Fields> cases[] = {
        {"  1-2   3 ", {"1", "2", "3"}},
        {"-5 x", {"", "5", "x"}},
        {"word", {"word"}},
    };
    Fields list;
    for (const auto &[line, fields] : cases) {
        SplitWords(line, list);
        EXPECT_EQ(list, fields) << line;
    }
}

TEST(TextHelpers, DigitsAndSmallOddPrimes)
{
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));
    EXPECT_TRUE(IsDigit('7'));
    EXPECT_FALSE(IsDigit('x'));
    // The odd primes from 3 to 47 are 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43 and 47,
    // which makes 14; 53 and 59 are not counted, so the check stops below 53.
    int primes = 0;
    for (int n = -3; n <= 60; ++n)
        primes += IsSmallOddPrime(n) ? 1 : 0;
    EXPECT_EQ(primes, 14);
    for (int n : {3, 13, 47})
        EXPECT_TRUE(IsSmallOddPrime(n)) << n;
    for (int n : {1, 2, 9, 49, 53})
        EXPECT_FALSE(IsSmallOddPrime(n)) << n;
}

TEST(TextHelpers, CommaTextToLines)
{
    // A quoted field keeps its space, a doubled quote inside quotes gives one quote, and the space
    // after the closing quote starts the field d; every field ends with CR LF.
    EXPECT_EQ(CommaTextToLines("a,\"b c\",\"\"\"\" d"), "a\r\nb c\r\n\"\r\nd\r\n");
    EXPECT_EQ(CommaTextToLines(""), "");
}

// E-W pairs move up one table a round; N-S pairs stay.
TEST(Instructions, TwoWinnerMitchell)
{
    auto file = LoadFixture("mitchell7.mvt");
    // In a two winner Mitchell the E-W pair at table 3 moves up to table 4, and the pair at the
    // last table, 7, wraps round to table 1.
    EXPECT_EQ(NSInstruction(*file, 3, 1), "\"N-S remain stationary\"");
    EXPECT_EQ(EWInstruction(*file, 3, 1), "\"E-W go to E-W table 4\"");
    EXPECT_EQ(EWInstruction(*file, 7, 1), "\"E-W go to E-W table 1\"");
    // Round 3 of table 2 seats E-W pair 7, which is at table 3 in round 4.
    EXPECT_EQ(EWInstruction(*file, 2, 3), "\"E-W go to E-W table 3\"");
    EXPECT_EQ(NSInstruction(*file, 1, 7), "\"N-S to sit out\"") << "there is no round 8";
}

TEST(Instructions, OneWinnerPairsChangeDirection)
{
    auto file = LoadFixture("howell4.mvt");
    // Round 1, table 2 is N-S 2 against E-W 7; in round 2 pair 2 sits E-W at table 1 and
    // pair 7 E-W at table 3.
    EXPECT_EQ(NSInstruction(*file, 2, 1), "\"N-S go to E-W table 1\"");
    EXPECT_EQ(EWInstruction(*file, 2, 1), "\"E-W go to E-W table 3\"");

    // One table and two rounds where the pairs swap direction, so both instructions name this
    // table instead of a table number.
    auto turning = BuildMovement(PairsHeader(1, 2, 1), {{1, 1, 1, 2, 1, false}, {2, 1, 2, 1, 2, false}});
    EXPECT_EQ(NSInstruction(*turning, 1, 1), "\"N-S to E-W this table\"");
    EXPECT_EQ(EWInstruction(*turning, 1, 1), "\"E-W to N-S this table\"");

    // Table 2 has no record in round 1, so there is no pair to follow and the instruction is
    // Unknown.
    auto empty = BuildMovement(PairsHeader(2, 2, 1), {{1, 1, 1, 2, 1, false}});
    EXPECT_EQ(NSInstruction(*empty, 2, 1), "\"Unknown\"");
}

TEST(Instructions, PlayersOfAnIndividualsMovement)
{
    // Round 1, table 1: N 8, S 1, E 2, W 4. Round 2: table 1 N 8, S 2, E 3, W 5;
    // table 2 N 4, S 1, E 6, W 7.
    auto file = LoadFixture("individual8.mvt");
    // The last argument picks the seat, 0 to 3 for North, South, East and West; following the
    // seatings listed above, North 8 stays, South 1 and West 4 go to table 2, and East 2 takes
    // South at this table.
    EXPECT_EQ(PlayerInstruction(*file, 1, 1, 0), "\"North remain stationary\"");
    EXPECT_EQ(PlayerInstruction(*file, 1, 1, 1), "\"South to South at table 2\"");
    EXPECT_EQ(PlayerInstruction(*file, 1, 1, 2), "\"East to South this table\"");
    EXPECT_EQ(PlayerInstruction(*file, 1, 1, 3), "\"West to North at table 2\"");
    EXPECT_EQ(PlayerInstruction(*file, 1, 7, 3), "\"West to sit out\"");
    // A seat index of 4 is past West and throws.
    EXPECT_THROW(PlayerInstruction(*file, 1, 1, 4), ERangeError);
}

TEST(Instructions, WriteTableInstructionsCreatesMissingHeaders)
{
    auto file = LoadFixture("howell4.mvt");
    // The fixture has no table headers, so the writer has to create one for each table, 1 to 4,
    // and mark the file modified.
    ASSERT_EQ(file->FindTableHeader(1), nullptr);
    WriteTableInstructions(*file);
    const tTableHeader *first = file->FindTableHeader(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->North, "\"N-S remain stationary\"");
    EXPECT_EQ(first->East, "\"E-W go to E-W table 2\"");
    // In a pairs movement only North and East get instructions, for the N-S and E-W pairs; South
    // stays empty.
    EXPECT_EQ(first->South, "");
    ASSERT_NE(file->FindTableHeader(4), nullptr);
    EXPECT_TRUE(file->Modified());

    auto individuals = LoadFixture("individual8.mvt");
    // A header already present is overwritten in all four seats, not skipped.
    tTableHeader kept{1, "old", "old", "old", "old"};
    individuals->PutTableHeader(kept);
    WriteTableInstructions(*individuals);
    const tTableHeader *table = individuals->FindTableHeader(1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->North, "\"North remain stationary\"");
    EXPECT_EQ(table->South, "\"South to South at table 2\"");
    EXPECT_EQ(table->East, "\"East to South this table\"");
    EXPECT_EQ(table->West, "\"West to North at table 2\"");
}
