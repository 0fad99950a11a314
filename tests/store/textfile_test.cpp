#include "store/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace tavrin;

// Line ends are searched several bytes at a time; a line end at any place of such a step, and
// a file that ends without one, must give the same lines.
TEST(TextFile, SplitLinesFindsEveryLineEndWhateverTheLineLengths)
{
    for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
        for (std::size_t length : {1u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 40u}) {
            std::vector<std::string> expected;
            std::string bytes;
            for (char fill : {'a', 'b', 'c'}) {
                expected.push_back(std::string(length, fill) + "\tx");
                bytes += expected.back() + lineEnd;
            }
            bytes.resize(bytes.size() - lineEnd.size());
            const std::vector<std::string_view> lines = SplitLines(bytes);
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected)
                << "line length " << length << ", line end " << lineEnd.size();
        }
    }
}

// Line ends are found 64 bytes at a time, and a CR LF may straddle two such blocks: every
// arrangement of CR, LF and text gives the lines of a plain byte-by-byte reading.
TEST(TextFile, SplitLinesReadsAnyMixOfLineEndsAsTheBytesDo)
{
    const auto plainly = [](std::string_view bytes) {
        std::vector<std::string> lines;
        std::string line;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') {
                line += bytes[i];
                continue;
            }
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    };
    std::mt19937 random(7);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string bytes(random() % 300, 'x');
        // Mostly text, so that long lines, blocks without an end and runs of ends all occur.
        const char alphabet[] = "\r\n\tabcdefghij";
        const unsigned spread = trial % 2 ? 3 : sizeof alphabet - 1;
        for (char &c : bytes)
            c = alphabet[random() % spread];
        const std::vector<std::string_view> lines = SplitLines(bytes);
        ASSERT_EQ(std::vector<std::string>(lines.begin(), lines.end()), plainly(bytes)) << "trial " << trial;
    }
}

// Lines of a file as read are written from it, a run at a time, and every other line is
// copied: the file is the lines with CR LF after each, whatever mix of them is saved, however
// many pieces that makes, and whatever line ends the loaded bytes had.
TEST(TextFile, WriteTextLinesWritesLoadedRunsAndNewLinesAlike)
{
    tavrin::test::ScratchFolder folder;
    const std::string loaded = "one\r\ntwo\nthree\r\nfour\r\rfive\r\nlast";
    const std::vector<std::string_view> read = SplitLines(loaded);
    std::vector<std::string> built;
    for (int i = 0; i < 3000; ++i)
        built.push_back("built " + std::to_string(i));
    struct Case {
        const char *name;
        std::vector<std::string_view> lines;
    };
    std::vector<Case> cases = {
        {"as read", read},
        {"reordered", {read[2], read[0], read[6], read[1], read[5], read[4], read[3]}},
        {"one built among them", {read[0], built[0], read[1], read[2]}},
        {"an empty line", {read[0], "", read[1]}},
        {"nothing", {}},
    };
    // More pieces than one system call takes.
    Case alternating{"alternating", {}};
    for (const std::string &line : built) {
        alternating.lines.push_back(line);
        alternating.lines.push_back(read[alternating.lines.size() % 6]);
    }
    cases.push_back(alternating);
    for (const Case &c : cases) {
        std::string expected;
        for (std::string_view line : c.lines)
            expected.append(line).append("\r\n");
        const std::string path = folder.file("lines.txt");
        WriteTextLines(path, c.lines, loaded);
        EXPECT_EQ(tavrin::test::ReadBytes(path), expected) << c.name;
    }
}

// Each field's number is read the same way whether it sits in the middle of the bytes or at
// their very end, where fewer than eight bytes are left to read.
TEST(TextFile, FieldCursorTakesPlainNumbersOnlyAndLeavesTheRestToTheStrictParse)
{
    struct Case {
        const char *field;
        bool taken;
    };
    const Case cases[] = {
        {"0", true},          {"7", true},          {"07", true},          {"99", true},
        {"1234567", true},    {"12345678", true},   {"123456789", true},   {"2147483647", false},
        {"", false},          {"-5", false},        {"+5", false},         {" 5", false},
        {"5 ", false},        {"5x", false},        {"\xb5", false},       {"9:", false},
        {"/", false},
    };
    for (const Case &c : cases) {
        for (const bool atEnd : {false, true}) {
            const std::string line = std::string(c.field) + "\t";
            const std::string bytes = atEnd ? line : line + "0123456789\r\n";
            FieldCursor cursor(std::string_view(bytes).substr(0, line.size()), bytes);
            int value = -1;
            EXPECT_EQ(cursor.TakeNumber(value), c.taken) << c.field << (atEnd ? " at the end" : "");
            if (c.taken) {
                EXPECT_EQ(value, ParseInteger(c.field)) << c.field;
            }
            EXPECT_EQ(cursor.AtEnd(), c.taken) << c.field;
        }
    }
}

TEST(TextFile, FieldCursorNeedsEachFieldOfTheLineEndedByATab)
{
    const std::string bytes = "0101\t12\ttext\t34";
    FieldCursor cursor(bytes, bytes);
    int key = 0, number = 0;
    std::string_view text;
    EXPECT_FALSE(cursor.TakeNumber(key, 3)) << "a key has exactly its width";
    ASSERT_TRUE(cursor.TakeNumber(key, 4));
    EXPECT_EQ(key, 101);
    ASSERT_TRUE(cursor.TakeNumber(number));
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(cursor.TakeText(text));
    EXPECT_EQ(text, "text");
    EXPECT_FALSE(cursor.TakeNumber(number)) << "the last field has no TAB";
    EXPECT_FALSE(cursor.TakeText(text));
    EXPECT_FALSE(cursor.AtEnd());

    const std::string next = "1234567\t9";
    FieldCursor beforeNext(std::string_view(next).substr(0, 2), next);
    EXPECT_FALSE(beforeNext.TakeNumber(number)) << "a TAB after the line is not the line's";
}

// TABs and digits are looked for several bytes at a time; long fields and short ones after
// them, near the end of the bytes or far from it, read the same.
TEST(TextFile, FieldCursorReadsFieldsAcrossLongLines)
{
    for (std::size_t length : {0u, 55u, 62u, 63u, 64u, 65u, 127u, 128u, 200u}) {
        for (const bool atEnd : {false, true}) {
            const std::string text(length, 'x');
            const std::string line = "7\t" + text + "\t12345678\t" + text + "\t42\t";
            const std::string bytes = atEnd ? line : line + std::string(80, '\t');
            FieldCursor cursor(std::string_view(bytes).substr(0, line.size()), bytes);
            int first = 0, second = 0, third = 0;
            std::string_view a, b;
            ASSERT_TRUE(cursor.TakeNumber(first) && cursor.TakeText(a) && cursor.TakeNumber(second)
                        && cursor.TakeText(b) && cursor.TakeNumber(third))
                << length << (atEnd ? " at the end" : "");
            EXPECT_EQ(first, 7);
            EXPECT_EQ(second, 12345678);
            EXPECT_EQ(third, 42);
            EXPECT_EQ(a, text);
            EXPECT_EQ(b, text);
            EXPECT_TRUE(cursor.AtEnd());
            EXPECT_FALSE(cursor.TakeText(a)) << "no TAB after the line's own";
        }
    }
}
