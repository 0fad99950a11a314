/*
 * Checks the exporter format by format. BuildExport turns an in-memory movement into the main text
 * or bytes, plus a team map when the movement has team mates, and WriteExport puts both on disk.
 * Each expected string is traced table by table from the seats given to MovementOf, with CRLF line
 * ends. The helpers TeamMapPath, IsWordFileName, RoundNotation and PairLabel are tested on their
 * own. Impossible requests throw ERangeError: a pair numbered 256 in the binary layout, an unknown
 * format code, or a hundred tables.
 */
#include "exchange/exportmovement.h"
#include "exchange/exportwriter.h"
#include "exchangemovements.h"
#include "store/errors.h"
#include "store/mvtfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrin {
namespace {

using test::HeaderOf;
using test::MovementOf;
using test::TSeat;

// Keeps only the main output and drops any team map.
std::string Exported(const TMovementFile &movement, std::uint8_t format, TExportOptions options = {})
{
    return BuildExport(movement, format, options).main;
}

// Three tables, three rounds; table 2 of round 2 plays with the arrows switched.
std::unique_ptr<TMovementFile> ThreeByThree()
{
    // Pairs 1 to 3 sit N-S at tables 1 to 3 and pairs 4 to 6 sit E-W, and each round moves every
    // set one table on.
    return MovementOf(HeaderOf(mcPairs, mtMitchell, 6, 3),
                      {{{1, 4, 1}, {2, 5, 2}, {3, 6, 3}},
                       {{1, 4, 2}, {2, 5, 3, true}, {3, 6, 1}},
                       {{1, 4, 3}, {2, 5, 1}, {3, 6, 2}}});
}

TEST(Export, DigitLinesAreSixDigitsPerTableWithSwitchedPairsReversed)
{
    // Round 2, table 2 is switched, so it writes 05 02 03: the E-W pair first, then N-S, then the
    // set.
    EXPECT_EQ(Exported(*ThreeByThree(), stQor), "010401020502030603\r\n"
                                                "010402050203030601\r\n"
                                                "010403020501030602\r\n");
}

TEST(Export, IndividualsDigitLinesSeatEveryPlayerAndAddTheSitOut)
{
    // Players 1..4 at one table and 5 sitting out: the odd count adds players + 1, 1, 0.
    auto movement = MovementOf(HeaderOf(mcIndividuals, mtiHowelltype, 5, 1), {{{102, 304, 1}}});
    // The first six digits seat players 1 and 3, then players 2 and 4, each on set 1.
    EXPECT_EQ(Exported(*movement, stQor), "010301020401060100\r\n");
}

TEST(Export, TeamsMovementWritesItsTeamMapBeside)
{
    TMovementRecord header = HeaderOf(mcPairs, mtBicyclic, 6, 1);
    header.TeamMates = "1,2,3,4";
    auto movement = MovementOf(header, {{{1, 2, 1}, {3, 4, 1}, {5, 6, 1}}});
    const TExportFiles files = BuildExport(*movement, stQor, {});
    ASSERT_TRUE(files.teamMap);
    // Each map line holds a team number and its two pairs, taken two at a time from TeamMates; the
    // third table has no mates listed and writes zeros.
    EXPECT_EQ(*files.teamMap, "010102\r\n020304\r\n000000\r\n");
    // A movement without TeamMates gets no team map at all.
    EXPECT_FALSE(BuildExport(*ThreeByThree(), stQor, {}).teamMap);

    const struct {
        const char *output;
        const char *teamMap;
    } paths[] = {{"/x/teams.txt", "/x/teams.tma"}, {"/x/my.events/t.2.txt", "/x/my.events/t.tma"}, {"t", "t.tma"}};
    for (const auto &path : paths)
        EXPECT_EQ(TeamMapPath(path.output), path.teamMap) << path.output;
}

TEST(Export, ScorebridgeTextOfPairsAndIndividuals)
{
    // The second line carries the boards per set. Each round line gives the round number, then
    // each table as N-S, set letter (A for set 1) and E-W. The switched table writes E-W first, as
    // in 05C02.
    EXPECT_EQ(Exported(*ThreeByThree(), stSB), "Test\r\n\"M\",2\r\n"
                                               "1 01A04 02B05 03C06\r\n"
                                               "2 01B04 05C02 03A06\r\n"
                                               "3 01C04 02A05 03B06\r\n");
    auto individuals = MovementOf(HeaderOf(mcIndividuals, mtiHowelltype, 13, 1), {{{102, 304, 1}}});
    // Individuals put the player count 13 on the second line. Of the two player pairs at a table,
    // only the first carries the set letter.
    EXPECT_EQ(Exported(*individuals, stSB), "Test\r\n\"I\",2,0,-1,13\r\n1 01A03 0204\r\n");
}

TEST(Export, BinaryMovementFileLayout)
{
    TMovementRecord header = HeaderOf(mcPairs, mtMitchell, 4, 2);
    // The first comma-separated field is quoted, and the second runs to 130 characters.
    header.Description = "\"First line\"," + std::string(130, 'x');
    auto pairs = MovementOf(header, {{{1, 3, 1}, {2, 4, 2}}, {{1, 4, 2, true}, {2, 3, 1}}});
    const std::string bytes = Exported(*pairs, stACBL);
    // The 719 bytes are 6 of header, 600 of text as five 120-byte lines, 65 zeros, 36 board bytes,
    // and 12 table bytes (2 tables by 2 rounds by 3).
    ASSERT_EQ(bytes.size(), 719u);
    // Bytes 3 and 4 hold the table and round counts, 2 each.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x5D\x8D\x01\x02\x02\x00", 6));
    // The quotes around a description field are dropped, and the field is padded with spaces to
    // 120.
    EXPECT_EQ(bytes.substr(6, 120), "First line" + std::string(110, ' '));
    EXPECT_EQ(bytes.substr(126, 120), std::string(120, 'x')) << "a longer line is cut";
    EXPECT_EQ(bytes.substr(246, 360), std::string(360, ' '));
    EXPECT_EQ(bytes.substr(606, 65), std::string(65, '\0'));
    // The board block runs from byte 671 to byte 706, starting at 1 and ending at 36.
    EXPECT_EQ(bytes[671], 1);
    EXPECT_EQ(bytes[706], 36);
    // Table by table, round by round; the switched table writes E-W first.
    EXPECT_EQ(bytes.substr(707), std::string("\x01\x03\x01\x04\x01\x02\x02\x04\x02\x02\x03\x01", 12));

    auto individuals = MovementOf(HeaderOf(mcIndividuals, mtiHowelltype, 4, 1), {{{102, 304, 1}}});
    const std::string individualBytes = Exported(*individuals, stACBL);
    EXPECT_EQ(individualBytes.substr(0, 2), "\x55\xBA");
    // Individuals skip the zeros and the board block, so their table bytes, four players then the
    // set, start at byte 606.
    EXPECT_EQ(individualBytes.substr(606), std::string("\x01\x03\x02\x04\x01", 5)) << "no 101-byte block";

    // Pair 256 does not fit in one byte, so the binary export throws.
    auto tooHigh = MovementOf(HeaderOf(mcPairs, mtMitchell, 300, 1), {{{1, 256, 1}}});
    EXPECT_THROW(Exported(*tooHigh, stACBL), ERangeError);
}

TEST(Export, GenericTextWithLettersOrHalfBoards)
{
    TMovementRecord header = HeaderOf(mcPairs, mtMitchell, 4, 2);
    auto movement = MovementOf(header, {{{1, 3, 1}, {2, 4, 2}}, {{1, 3, 2, true}, {2, 4, 1}}});
    // The first line gives players, tables, rounds, sets and 0. Each pair is printed three wide
    // with a letter for its set, and the switched table is printed reversed.
    EXPECT_EQ(Exported(*movement, stGeneric), "4 2 2 2 0\r\n"
                                              "  1 -  3 A  2 -  4 B\r\n"
                                              "  3 -  1 B  2 -  4 A\r\n");
    TExportOptions halfBoards;
    halfBoards.halfBoards = true;
    // Half boards double the rounds and the sets. Set s is played as s in the first row of its
    // round and as s plus the set count in the second. So set 1 gives 1 and 3, set 2 gives 2 and
    // 4, and the first line gains a g.
    EXPECT_EQ(Exported(*movement, stGeneric, halfBoards), "4 2 4 4 0 g\r\n"
                                                          "  1 -  3  1  2 -  4  2\r\n"
                                                          "  1 -  3  3  2 -  4  4\r\n"
                                                          "  3 -  1  2  2 -  4  1\r\n"
                                                          "  1 -  3  4  2 -  4  3\r\n");
    auto individuals = MovementOf(HeaderOf(mcIndividuals, mtiHowelltype, 4, 27), {{{102, 304, 27}}});
    // Individuals write all four players two digits wide and the set as a number, 27 here.
    EXPECT_EQ(Exported(*individuals, stGeneric), "4 1 1 27 0 g\r\n 01 - 02 - 03 - 04 27\r\n");
}

TEST(Export, HtmlPageWithItsPairBoardMatrix)
{
    TMovementRecord header = HeaderOf(mcPairs, mtMitchell, 4, 2);
    // The angle brackets must come out as entities; the title keeps the quotes and the bold
    // heading drops them.
    header.Name = "\"Demo <2>\"";
    auto movement = MovementOf(header, {{{1, 3, 1}, {2, 4, 2}}, {{1, 3, 2}, {2, 4, 1}}});
    const std::string cell = "<TD style=\"padding: 2\" align=\"center\">";
    const std::string opener = "<TABLE border=\"1\" style=\"border-collapse: collapse\">";
    const std::string matrixRow = "<TD>01</TD><TD>02</TD>\r\n</TR>\r\n";
    // The page has a round-by-table grid whose cells hold N-S, E-W and the set in brackets. A
    // pair/board matrix follows, with one row per pair listing the sets it plays.
    EXPECT_EQ(Exported(*movement, stHTML),
              "<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\"Demo &lt;2&gt;\" Tables 2 Rounds 2 Sets 2\r\n</TITLE>\r\n</HEAD>\r\n"
              "<BODY>\r\n<b>Demo &lt;2&gt;</b>" + opener + "\r\n"
              "<TR><TD></TD>\r\n" + cell + "\r\n1\r\n</TD>\r\n" + cell + "\r\n2\r\n</TD>\r\n</TR>\r\n"
              "<TR>\r\n<TD> 1</TD>" + cell + "  1 -  3 ( 1) </TD>" + cell + "  2 -  4 ( 2) </TD>\r\n</TR>\r\n"
              "<TR>\r\n<TD> 2</TD>" + cell + "  1 -  3 ( 2) </TD>" + cell + "  2 -  4 ( 1) </TD>\r\n</TR>\r\n"
              "</TABLE>\r\n<br>Pair/board matrix</br>\r\n" + opener + "\r\n"
              "<TR>\r\n<TD> 1</TD>" + matrixRow + "<TR>\r\n<TD> 2</TD>" + matrixRow +
              "<TR>\r\n<TD> 3</TD>" + matrixRow + "<TR>\r\n<TD> 4</TD>" + matrixRow +
              "</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
}

TEST(Export, HtmlCellsFollowTheWordFileAndFixedSets)
{
    const std::string cell = "<TD style=\"padding: 2\" align=\"center\">";
    auto moving = MovementOf(HeaderOf(mcPairs, mtMitchell, 4, 3), {{{1, 3, 1}, {2, 4, 3}}, {{1, 3, 3}, {2, 4, 3}}});
    // In fixed, every table of a round plays the same set; in moving, table 2 plays set 3 in both
    // rounds.
    auto fixed = MovementOf(HeaderOf(mcPairs, mtMitchell, 4, 3), {{{1, 3, 1}, {2, 4, 1}}, {{1, 3, 2}, {2, 4, 2}}});
    TExportOptions word;
    word.wordFile = true;
    // A word file gets a tighter cell; the fixed movement's word cell shows only the two pairs.
    EXPECT_NE(Exported(*moving, stHTML, word).find(cell + " 1- 3(1)</TD>"), std::string::npos);
    EXPECT_NE(Exported(*fixed, stHTML, word).find(cell + "  1  3</TD>"), std::string::npos);
    // An empty cell for each set a pair does not play before its last, and a repeat starred.
    const std::string page = Exported(*moving, stHTML);
    // Pair 1 plays sets 1 and 3, so the cell for set 2 is blank.
    EXPECT_NE(page.find("<TD> 1</TD><TD>01</TD><TD>  </TD><TD>03</TD>\r\n"), std::string::npos);
    // Pair 2 plays set 3 in both rounds: the cells for sets 1 and 2 are blank, and the repeat
    // carries a star.
    EXPECT_NE(page.find("<TD> 2</TD><TD>  </TD><TD>  </TD><TD>03</TD><TD>03*</TD>\r\n"), std::string::npos);

    const struct {
        const char *name;
        bool word;
    } names[] = {{"x.doc", true}, {"x.DOC", false}, {"x.htm", false}, {"a.doc/x", false}, {"x.doc.htm", false}};
    for (const auto &name : names)
        EXPECT_EQ(IsWordFileName(name.name), name.word) << name.name;
}

TEST(Export, RoundNotationOfHowellAndThreeQuarterHowell)
{
    const std::vector<std::vector<TSeat>> round{{{1, 2, 2}, {3, 4, 2}, {5, 6, 4}}};
    TMovementRecord howell = HeaderOf(mcPairs, mtHowell, 6, 5);
    // Pairs 1-2 and 3-4 share set 2 and are joined by a slash. The first R stands for unplayed set
    // 1, the next for set 3, and the last for set 5 after 5-6 plays set 4.
    EXPECT_EQ(RoundNotation(TExportMovement(*MovementOf(howell, round)), 1), "R,1-2/,3-4,R,5-6,R");
    TMovementRecord threeQuarter = HeaderOf(mcPairs, mt3QHowell, 6, 5);
    threeQuarter.MII = 2.4;
    // The three-quarter form uses spaces instead of commas and ends with the MII rounded, in
    // brackets, so 2.4 gives 2.
    EXPECT_EQ(RoundNotation(TExportMovement(*MovementOf(threeQuarter, round)), 1), " R 1-2/3-4 R 5-6 R (2)");
    threeQuarter.MII = 2.5;
    EXPECT_EQ(RoundNotation(TExportMovement(*MovementOf(threeQuarter, round)), 1), " R 1-2/3-4 R 5-6 R (2)")
        << "halves go to the even number";
    // Set 1 after set 4 wraps round: the sets are used up, no negative rest is written.
    const std::vector<std::vector<TSeat>> wrapped{{{1, 2, 2}, {3, 4, 4}, {5, 6, 1}}};
    EXPECT_EQ(RoundNotation(TExportMovement(*MovementOf(howell, wrapped)), 1), "R,1-2,R,3-4,R,5-6");
}

TEST(Export, HowellDefinitionLines)
{
    TMovementRecord howell = HeaderOf(mcPairs, mtHowell, 6, 5);
    howell.Reference = "Book";
    howell.Page = "12";
    const std::vector<std::vector<TSeat>> rounds{{{1, 6, 1}, {2, 5, 2}, {3, 4, 3}}, {{2, 6, 2}, {3, 1, 3}, {4, 5, 4}}};
    // The line holds the table count, then the name with reference and page after a colon, then
    // round 1's pairs, then 2R.
    EXPECT_EQ(Exported(*MovementOf(howell, rounds), stHowell), "3,Test:Book 12,1-6,2-5,3-4,2R\r\n");

    TMovementRecord teams = howell;
    teams.MovementType = mtBicyclic;
    // A bicyclic movement adds a line for round 2 in round notation, led by two stars.
    EXPECT_EQ(Exported(*MovementOf(teams, rounds), stHowell), "3,Test:Book 12,1-6,2-5,3-4,2R\r\n*,*,R,2-6,3-1,4-5,R\r\n");
    TMovementRecord interwoven = howell;
    interwoven.MovementType = mtInterwovenHowell;
    // An interwoven Howell leaves the table count empty and appends the table and round counts to
    // the name field.
    EXPECT_EQ(Exported(*MovementOf(interwoven, rounds), stHowell), ",Test:Book 123 tables 2 rounds:,1-6,2-5,3-4,2R\r\n");
}

TEST(Export, DesignGridPutsEachTableInItsSetsColumn)
{
    auto movement = MovementOf(HeaderOf(mcPairs, mtHowell, 4, 3), {{{3, 4, 3}, {1, 2, 1}}, {{1, 4, 2}, {2, 3, 1}},
                                                                  {{1, 3, 1}, {2, 4, 2}}});
    const std::string cell = "<TD style=\"padding: 2\" align=\"center\">";
    // Each row is a round and each column a set, so a table's pairs sit in its set's column and
    // the other columns stay empty.
    const std::string grid = Exported(*movement, stDesign);
    // In round 1, 1-2 plays set 1 and 3-4 plays set 3, which leaves the middle column empty.
    EXPECT_NE(grid.find("<TR>\r\n" + cell + "  1, 2</TD>" + cell + "</TD>" + cell + "  3, 4</TD>\r\n</TR>\r\n"),
              std::string::npos);
    EXPECT_NE(grid.find("<TR>\r\n" + cell + "  2, 3</TD>" + cell + "  1, 4</TD>" + cell + "</TD>\r\n</TR>\r\n"),
              std::string::npos);
}

TEST(Export, PairLabelsOfTheBicycleGrids)
{
    const struct {
        int code;
        int tables;
        std::vector<std::string> labels;
    } cases[] = {
        {stGrid, 4, {"0", "1", "2", "0'", "1'", "2'", "b", "a"}},
        {stNGrid, 5, {"0", "1", "0'", "1'", "a", "b", "2", "3", "2'", "3'"}},
        {stDGrid, 6, {"1", "2", "1'", "2'", "b", "a", "5", "6", "5'", "6'", "d", "c"}},
    };
    for (const auto &row : cases) {
        // The labels follow each grid's own numbering of pairs for the given table count.
        for (int pair = 1; pair <= static_cast<int>(row.labels.size()); ++pair)
            EXPECT_EQ(PairLabel(row.code, row.tables, pair), row.labels[pair - 1]) << row.code << " pair " << pair;
    }
    auto movement = MovementOf(HeaderOf(mcPairs, mtHowell, 8, 2), {{{1, 8, 1}, {2, 7, 1}, {3, 6, 2}, {4, 5, 2}}});
    const std::string cell = "<TD style=\"padding: 2\" align=\"center\">";
    // Each grid row is one set. On set 1, pairs 1-8 and 2-7 read 0,a and 1,b from the four-table
    // labels; on set 2, pairs 3-6 and 4-5 read 2,2' and 0',1'.
    EXPECT_NE(Exported(*movement, stGrid).find("<TR>\r\n" + cell + " 0,a 1,b</TD>\r\n</TR>\r\n<TR>\r\n" + cell
                                               + " 2,2' 0',1'</TD>\r\n</TR>\r\n"),
              std::string::npos);
}

TEST(Export, MissingTablesAreEmptyAndImpossibleRequestsThrow)
{
    TMovementRecord header = HeaderOf(mcPairs, mtMitchell, 4, 2);
    auto movement = MovementOf(header, {{{1, 3, 1}}});
    header = *movement->GetHeader();
    header.Tables = 2;
    movement->SetHeader(header);
    // The header claims two tables but only table 1 was put, so the missing table is written as
    // zeros.
    EXPECT_EQ(Exported(*movement, stQor), "010301000000\r\n");

    // 10 is not a known format code.
    EXPECT_THROW(Exported(*movement, 10), ERangeError);
    header.Tables = 100;
    movement->SetHeader(header);
    // Raising the table count to 100 makes the same digit export throw.
    EXPECT_THROW(Exported(*movement, stQor), ERangeError);
}

TEST(Export, WriterReplacesTheFileAndLeavesNothingWhenItCannotBuild)
{
    test::ScratchFolder folder;
    TMovementRecord header = HeaderOf(mcPairs, mtBicyclic, 6, 1);
    header.TeamMates = "1,2,3,4,5,6";
    auto teams = MovementOf(header, {{{1, 2, 1}, {3, 4, 1}, {5, 6, 1}}});
    const std::string target = folder.file("teams.txt");
    test::WriteBytes(target, "old");
    // The old content is replaced, and the team map lands beside the target under the name
    // TeamMapPath gives.
    WriteExport(*teams, stQor, target);
    EXPECT_EQ(test::ReadBytes(target), "010201030401050601\r\n");
    // Six team mates fill every map line, unlike the four used earlier.
    EXPECT_EQ(test::ReadBytes(folder.file("teams.tma")), "010102\r\n020304\r\n030506\r\n");

    auto tooHigh = MovementOf(HeaderOf(mcPairs, mtMitchell, 300, 1), {{{1, 256, 1}}});
    EXPECT_THROW(WriteExport(*tooHigh, stACBL, folder.file("x.mov")), ERangeError);
    // A build that throws leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.mov")));
}

} // namespace
} // namespace tavrin
