/*
 * Tests splitting and joining comma text against tables of inputs and expected lines, and checks
 * that joined text splits back to the same lines. Also tests the Windows-1252 conversion.
 */
#include "store/commatext.h"
#include "store/encoding.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(CommaText, SplitsAtCommasAndUnquotedBlanks)
{
    using Lines = std::vector<std::string>;
    // Quoted fields keep their inner blanks, and a doubled quote inside quotes reads as one quote.
    // An unterminated quote runs to the end. A trailing or doubled comma yields an empty line.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"Demo", {"Demo"}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"\"N-S go to N-S table 2\"", {"N-S go to N-S table 2"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"  a , b  ", {"a", "b"}},
        {"\"\"", {""}},
        {"\"unterminated", {"unterminated"}},
    };
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(SplitCommaText(text), lines) << text;
}

TEST(CommaText, JoinQuotesWhatWouldSplitAndRoundTrips)
{
    using Lines = std::vector<std::string>;
    const std::vector<std::pair<Lines, std::string>> cases = {
        {{}, ""},
        {{""}, "\"\""},
        {{"Demo"}, "Demo"},
        {{"Two words", "x,y", "q\"q", "plain"}, "\"Two words\",\"x,y\",\"q\"\"q\",plain"},
        {{"a", "", "b"}, "a,,b"},
    };
    for (const auto &[lines, text] : cases) {
        EXPECT_EQ(JoinCommaText(lines), text);
        EXPECT_EQ(SplitCommaText(text), lines) << text;
    }
    EXPECT_EQ(FirstCommaTextLine("\"First line\",second"), "First line");
    EXPECT_EQ(FirstCommaTextLine(""), "");
}

TEST(Encoding, Windows1252RoundTripsEveryByte)
{
    // Byte 0 is left out, so the string holds bytes 1 to 255.
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(ToWindows1252(FromWindows1252(every)), every);
    EXPECT_EQ(FromWindows1252("\x80\xe9"), QString::fromUtf8("\u20ac\u00e9"));
    // A character with no Windows-1252 byte becomes '?'.
    EXPECT_EQ(ToWindows1252(QString::fromUtf8("\u4e2d")), "?");
}
