/*
 * Checks two things. SortKeyPiece turns one field's text into a piece that compares as text in the
 * wanted direction. OrderRecords sorts fixed-width records by a list of field and direction
 * levels.
 */
#include "reports/recordorder.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(RecordOrder, IntegerPiecesSortAsTheirValues)
{
    const TDataField two{"n", 2, ftInteger};
    struct Case {
        std::string text;
        bool ascending;
        std::string piece;
    };
    // For a width-2 integer the piece has three digits. Ascending adds 9, so 5 gives 014, -5 gives
    // 004 and blanks read as 0, giving 009. Descending takes 999 minus that, so 5 gives 985.
    const Case cases[] = {
        {"05", true, "014"}, {"12", true, "021"}, {"05", false, "985"}, {"12", false, "978"},
        {"  ", true, "009"}, {"-5", true, "004"}, {"  ", false, "990"}, {"-5", false, "995"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SortKeyPiece(c.text, two, 1, c.ascending), c.piece) << c.text << c.ascending;
    // Wide fields keep the offset to eight digits ascending and seven descending.
    const TDataField wide{"n", 10, ftInteger};
    EXPECT_EQ(SortKeyPiece("         7", wide, 1, true), "00010000006");
    EXPECT_EQ(SortKeyPiece("         7", wide, 1, false), "00098999993");
}

TEST(RecordOrder, DescendingStringsAreMirrored)
{
    const TDataField text{"s", 5, ftString};
    EXPECT_EQ(SortKeyPiece("ab09-", text, 1, true), "ab09-");
    // Descending maps each character so that the order reverses. Here a becomes Z, Z becomes A, 0
    // and 9 swap, and '-' becomes 128 minus its code.
    EXPECT_EQ(SortKeyPiece("aZ09-", text, 1, false), std::string("ZA90") + static_cast<char>(128 - '-'));
}

TEST(RecordOrder, OrdersByLevelsThenKeepsRecordOrder)
{
    const std::vector<TDataField> fields = {{"Key", 3, ftString}, {"Round", 2, ftInteger}, {"Tag", 1, ftString}};
    const std::vector<std::string> records = {"b  01a", "A  02b", "b  02c", "a  01d", " 1 -5e", "b  01f"};
    // Key ignores case, so a and A tie and Round decides: a 01 comes before A 02. The space of "
    // 1" sorts first. Equal keys keep record order, so b 01a stays ahead of b 01f in both
    // directions.
    const std::vector<std::string> ascending = OrderRecords(records, fields, {{0, true}, {1, true}});
    EXPECT_EQ(ascending, (std::vector<std::string>{" 1 -5e", "a  01d", "A  02b", "b  01a", "b  01f", "b  02c"}));
    const std::vector<std::string> descending = OrderRecords(records, fields, {{0, false}, {1, false}});
    EXPECT_EQ(descending, (std::vector<std::string>{"b  02c", "b  01a", "b  01f", "A  02b", "a  01d", " 1 -5e"}));
}
