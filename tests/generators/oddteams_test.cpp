/*
 * Checks the odd-team round robin built from the shipped pattern file. Every odd count from the
 * minimum to the maximum must build and validate. The counts 7, 13 and 45 are checked cell by
 * cell, counts outside the range give an empty grid, and broken pattern lines must fail validation
 * or throw. Every test builds through Shipped, so all of them read one cached copy of the file.
 * The export tests check the text and HTML layouts, and the last test runs the round-robin command
 * end to end against a scratch copy of the data file, including its JSON output and exit codes.
 */
#include "generators/oddteams.h"

#include "store/errors.h"
#include "store/textfile.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The file is read on the first call and the same lines are handed out afterwards as a const
// reference. A test that needs altered lines copies them first, as
// FaultyOrMissingPatternsAreCaught does, so the cache seen by the other tests stays as read.
const std::vector<std::string> &ShippedPatterns()
{
    static const std::vector<std::string> lines =
        ReadTextLines(std::string(TAVRIN_SOURCE_DATA) + "/" + kRoundRobinPatternFile);
    return lines;
}

// Leaves Build's optional third argument at its default; only the extra 45-team check below passes
// false.
TOddTeamsSchedule Shipped(int teams)
{
    return TOddTeamsSchedule::Build(teams, ShippedPatterns());
}

} // namespace

TEST(OddTeams, EveryCountFromSevenToFiftyOneValidates)
{
    // Steps by two so only odd counts are built. Each round has (teams - 1) / 2 slots, for example
    // 3 for 7 teams. Rounds number teams - 1 (6 for 7 teams, 12 for 13) except for the block
    // count, which gives 42; FortyFiveTeamsPlayInBlocks shows 45 teams giving 42 rounds.
    for (int teams = kMinRoundRobinTeams; teams <= kMaxRoundRobinTeams; teams += 2) {
        const TOddTeamsSchedule schedule = Shipped(teams);
        const int rounds = teams == kBlockRoundRobinTeams ? 42 : teams - 1;
        EXPECT_EQ(schedule.RoundCount(), rounds) << teams;
        EXPECT_EQ(schedule.SlotCount(), (teams - 1) / 2) << teams;
        EXPECT_TRUE(schedule.Validate()) << teams << " teams";
    }
    // The 45-team lines of the file make a round robin of their own as well.
    EXPECT_TRUE(TOddTeamsSchedule::Build(45, ShippedPatterns(), false).Validate());
}

TEST(OddTeams, SevenTeamsFillTheGrid)
{
    const TOddTeamsSchedule schedule = Shipped(7);
    // The grid adds a heading row and a label column: 7 teams give 1 + 6 rows and 1 + 3 columns.
    // Column 1 is headed "3 way" and the last slot column is headed 2, while the corner cell holds
    // the "Rnd/mtch:" label.
    ASSERT_EQ(schedule.GridRows(), 7);
    ASSERT_EQ(schedule.GridColumns(), 4);
    EXPECT_EQ(schedule.GridText(0, 0), "Rnd/mtch:");
    EXPECT_EQ(schedule.GridText(0, 1), "3 way");
    EXPECT_EQ(schedule.GridText(0, 3), "2");
    EXPECT_EQ(schedule.GridText(6, 0), "6");
    const TRoundRobinSlot &threeWay = schedule.Slot(0, 0);
    // Slot takes a zero-based round while grid row 1 shows that same first round. The three-way
    // cell writes team 7 first, then X and Y of slot 0.
    EXPECT_EQ(schedule.GridText(1, 1), "7v" + std::to_string(threeWay.X) + "v" + std::to_string(threeWay.Y));
    // Rounds 1 and 2 share their three teams of the three-way slot.
    EXPECT_EQ(schedule.GridText(1, 1), schedule.GridText(2, 1));
}

TEST(OddTeams, ThirteenTeamsFixTheirLastTwoRounds)
{
    const TOddTeamsSchedule schedule = Shipped(13);
    ASSERT_EQ(schedule.RoundCount(), 12);
    std::vector<std::string> even, odd;
    for (int slot = 0; slot < schedule.SlotCount(); ++slot) {
        // MatchText is zero-based, so 10 and 11 are the last two of the 12 rounds. Both keep the
        // three-way 13v11v12. The first pairs the other teams in order, and the second shifts them
        // by one, so that 10 wraps round to meet 1.
        even.push_back(schedule.MatchText(10, slot));
        odd.push_back(schedule.MatchText(11, slot));
    }
    EXPECT_EQ(even, (std::vector<std::string>{"13v11v12", "1v2", "3v4", "5v6", "7v8", "9v10"}));
    EXPECT_EQ(odd, (std::vector<std::string>{"13v11v12", "2v3", "4v5", "6v7", "8v9", "10v1"}));
}

TEST(OddTeams, FortyFiveTeamsPlayInBlocks)
{
    const TOddTeamsSchedule schedule = Shipped(45);
    ASSERT_EQ(schedule.RoundCount(), 42);
    ASSERT_EQ(schedule.GridColumns(), 23);
    for (int round = 0; round < 42; ++round) {
        const int block = round / 14;
        // Each of the first 42 rounds falls in one of three blocks of 14. In block b the first
        // seven slots only use teams 15b + 1 to 15b + 15, and the pivot is the top team of the
        // block. For example, round 20 lies in block 1 with pivot 30, the same value the JSON test
        // reads as that round's first three-way team.
        EXPECT_EQ(schedule.Pivot(round), 15 * (block + 1));
        for (int slot = 0; slot < 7; ++slot) {
            const TRoundRobinSlot &match = schedule.Slot(round, slot);
            EXPECT_EQ((match.X - 1) / 15, block) << round << "/" << slot;
            EXPECT_EQ((match.Y - 1) / 15, block) << round << "/" << slot;
        }
    }
    // In the first block's rounds, slots 7 to 21 each pair a team of the middle block (16 to 30)
    // as X with a team of the top block (31 to 45) as Y.
    for (int round = 0; round < 14; ++round) {
        for (int slot = 7; slot <= 21; ++slot) {
            const TRoundRobinSlot &match = schedule.Slot(round, slot);
            EXPECT_TRUE(match.X >= 16 && match.X <= 30 && match.Y >= 31 && match.Y <= 45)
                << match.X << "v" << match.Y;
        }
    }
    // The list for the last two rounds puts team i with i + 15 and i + 30, which gives 15 entries
    // from 1v16v31 to 15v30v45.
    const std::vector<std::string> list = schedule.ThreeWayList();
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list.front(), "1v16v31");
    EXPECT_EQ(list.back(), "15v30v45");

    const std::vector<std::string> text = RoundRobinExport(schedule, TRoundRobinFormat::Text);
    // The text export has a title, one line per round and two closing lines, the heading and the
    // three-way list, which makes 45 lines. The first round line starts with its pivot 15, and the
    // title keeps a trailing space.
    ASSERT_EQ(text.size(), 1u + 42u + 2u);
    EXPECT_EQ(text[0], "45 Teams 42 Rounds ");
    EXPECT_EQ(text[1].rfind("15v", 0), 0u) << text[1];
    EXPECT_EQ(text[43], "Three-way draw for last two rounds");
    EXPECT_EQ(text[44].substr(0, 16), "1v16v31 2v17v32 ");
    const std::vector<std::string> html = RoundRobinExport(schedule, TRoundRobinFormat::Html);
    EXPECT_NE(std::find(html.begin(), html.end(), "Three-way draw for last two rounds"), html.end());
    // In HTML the three-way list is expected third from the end, with each entry in its own cell
    // and a leading space before every entry after the first.
    EXPECT_NE(html.at(html.size() - 3).find("<TD>1v16v31</TD><TD> 2v17v32</TD>"), std::string::npos);
}

TEST(OddTeams, CountsOutsideTheRangeGiveAnEmptyGrid)
{
    // The counts cover too small (5), even (6, 8, 50, 52) and too large (53). None of them throws;
    // each gives an empty schedule whose grid is a single blank cell.
    for (int teams : {5, 6, 8, 50, 52, 53}) {
        const TOddTeamsSchedule schedule = Shipped(teams);
        EXPECT_TRUE(schedule.IsEmpty()) << teams;
        EXPECT_EQ(schedule.GridRows(), 1);
        EXPECT_EQ(schedule.GridColumns(), 1);
        EXPECT_EQ(schedule.GridText(0, 0), "");
    }
}

TEST(OddTeams, FaultyOrMissingPatternsAreCaught)
{
    // Pattern lines that parse but pair wrongly, or that name a team that does not exist (99),
    // still build and then fail Validate. A pair missing its second number throws EConvertError,
    // while a line with whole pairs missing, or ten blank lines given for 51 teams, throws
    // ERangeError.
    std::vector<std::string> lines = ShippedPatterns();
    // Pattern A of 7 teams with two teams swapped between its matches.
    lines[0] = "7A,1  4,2  5,3  6";
    EXPECT_FALSE(TOddTeamsSchedule::Build(7, lines).Validate());
    lines[0] = "7A,1  4,2 99,5  6";
    EXPECT_FALSE(TOddTeamsSchedule::Build(7, lines).Validate());
    lines[0] = "7A,1  4,2";
    EXPECT_THROW(TOddTeamsSchedule::Build(7, lines), EConvertError);
    lines[0] = "7A,1  4";
    EXPECT_THROW(TOddTeamsSchedule::Build(7, lines), ERangeError);
    EXPECT_THROW(TOddTeamsSchedule::Build(51, std::vector<std::string>(10)), ERangeError);
}

TEST(OddTeams, ExportsWriteTitleRoundsAndTable)
{
    const TOddTeamsSchedule schedule = Shipped(7);
    const std::vector<std::string> text = RoundRobinExport(schedule, TRoundRobinFormat::Text);
    // The text export has the title plus one line per round, so 7 teams give 1 + 6 lines. Each
    // round line lists its slots, each with a space in front.
    ASSERT_EQ(text.size(), 7u);
    EXPECT_EQ(text[0], "7 Teams 6 Rounds ");
    EXPECT_EQ(text[1], " " + schedule.MatchText(0, 0) + " " + schedule.MatchText(0, 1) + " " +
                           schedule.MatchText(0, 2));

    const std::vector<std::string> html = RoundRobinExport(schedule, TRoundRobinFormat::Word);
    // The Word format is expected to write HTML markup. After the head there is a bordered table
    // whose first row is an empty corner cell followed by centred slot numbers from 1. Index 13
    // opens the first round row, and that row starts with the round label " 1" and the first
    // match.
    ASSERT_GE(html.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(html.begin(), html.begin() + 8),
              (std::vector<std::string>{"<HTML>", "<HEAD>", "<TITLE>", "7 Teams 6 Rounds ", "</TITLE>", "</HEAD>",
                                        "<BODY>",
                                        "<b>7 Teams 6 Rounds </b><TABLE border=\"1\" style=\"border-collapse: "
                                        "collapse\">"}));
    EXPECT_EQ(html[8], "<TR><TD></TD>");
    EXPECT_EQ(html[9], "<TD style=\"padding: 2\" align=\"center\">1</TD>");
    EXPECT_EQ(html[13], "<TR>");
    EXPECT_EQ(html[14].rfind("<TD> 1</TD><TD style=\"padding: 2\" align=\"center\">" + schedule.MatchText(0, 0) +
                                 "</TD>",
                             0),
              0u)
        << html[14];

    // The default name joins the folder, the count and "Teams draw", with an extension chosen by
    // format. A trailing slash is not doubled, and an empty folder gives a bare file name.
    EXPECT_EQ(RoundRobinDefaultName("/srv/out", 9, TRoundRobinFormat::Html), "/srv/out/9Teams draw.htm");
    EXPECT_EQ(RoundRobinDefaultName("/srv/out/", 9, TRoundRobinFormat::Word), "/srv/out/9Teams draw.doc");
    EXPECT_EQ(RoundRobinDefaultName("", 9, TRoundRobinFormat::Text), "9Teams draw.txt");
}

TEST(OddTeams, CommandPrintsWritesAndSpeaksJson)
{
    test::ScratchFolder folder;
    // Copies the shipped pattern file into a scratch data folder. The command is pointed at this
    // folder with --data, which lets the file be overwritten with faulty lines further down.
    test::WriteBytes(folder.file("data/bicyclicteams.txt"),
                     test::ReadBytes(std::string(TAVRIN_SOURCE_DATA) + "/bicyclicteams.txt"));
    const QString data = QString::fromStdString(folder.path());
    const test::CommandResult text = test::RunTavrin(
        {QStringLiteral("round-robin"), QStringLiteral("--teams"), QStringLiteral("7"), QStringLiteral("--data"), data});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // Printed output is plain text with \n line ends, starting with the title and then round 1
    // with team 7 in the three-way slot.
    EXPECT_EQ(text.out.rfind("7 Teams 6 Rounds \n 7v", 0), 0u) << text.out;

    const test::CommandResult json =
        test::RunTavrin({QStringLiteral("round-robin"), QStringLiteral("--teams"), QStringLiteral("45"),
                         QStringLiteral("--data"), data, QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_TRUE(object[QStringLiteral("valid")].toBool());
    EXPECT_EQ(object[QStringLiteral("rounds")].toArray().size(), 42);
    // Round 20 lies in the middle block, so its three-way group starts with that block's pivot,
    // 30.
    EXPECT_EQ(object[QStringLiteral("rounds")][20][QStringLiteral("threeWay")][0].toInt(), 30);
    EXPECT_EQ(object[QStringLiteral("threeWayLastRounds")][14].toString(), QStringLiteral("15v30v45"));

    const std::string out = folder.file("rr.htm");
    const test::CommandResult saved = test::RunTavrin({QStringLiteral("round-robin"), QStringLiteral("--teams"),
                                                       QStringLiteral("9"), QStringLiteral("--format"),
                                                       QStringLiteral("html"), QStringLiteral("-o"),
                                                       QString::fromStdString(out), QStringLiteral("--data"), data});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // Saved HTML has CRLF line ends, unlike the printed text.
    EXPECT_EQ(test::ReadBytes(out).rfind("<HTML>\r\n<HEAD>\r\n<TITLE>\r\n9 Teams 8 Rounds \r\n", 0), 0u);

    // The file now holds only the 7-team lines, with pattern A swapped. The command still prints
    // the draw but reports "Draw is faulty" and exits with code 1.
    test::WriteBytes(folder.file("data/bicyclicteams.txt"), "7A,1  4,2  5,3  6\r\n7B,1  4,6  2,3  5\r\n");
    const test::CommandResult faulty = test::RunTavrin(
        {QStringLiteral("round-robin"), QStringLiteral("--teams"), QStringLiteral("7"), QStringLiteral("--data"), data});
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_NE(faulty.err.find("Draw is faulty"), std::string::npos);
    EXPECT_NE(faulty.out.find("7 Teams 6 Rounds"), std::string::npos);

    // These runs give no --data, yet even counts and counts outside 7 to 51 still end with usage
    // exit code 2 and the range message.
    for (const char *teams : {"8", "53", "5"}) {
        const test::CommandResult misuse = test::RunTavrin(
            {QStringLiteral("round-robin"), QStringLiteral("--teams"), QString::fromLatin1(teams)});
        EXPECT_EQ(misuse.exitCode, 2) << teams;
        EXPECT_NE(misuse.err.find("odd number from 7 to 51"), std::string::npos);
    }
}
