/*
 * Tests the team draw, which TTeamDraw builds from TTeamDrawOptions: an opponent and a board set
 * for every team in every round. The draw depends on the double-skip or split schedule and on the
 * Down, StationaryBoards, Mitchell and ThreeWay choices. Column reads one team across the rounds,
 * BrokenPromise checks the rules every draw must keep, and LinesPairReturnMatches checks three-way
 * ordering. Other tests cover which inputs are offered, the text lines, TTeamDrawList appending
 * and saving, range errors and the teams command with its JSON and exit codes.
 */
#include "generators/teamdraw.h"

#include "store/errors.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace tavrin;

namespace {

TTeamDrawOptions Options(int teams, TTeamSchedule schedule = TTeamSchedule::DoubleSkip)
{
    TTeamDrawOptions options;
    options.Teams = teams;
    options.Schedule = schedule;
    return options;
}

// Reads every computed round, including one that Rounds() leaves out, so OddMitchell can still see
// round 4.
std::vector<int> Column(const TTeamDraw &draw, int team, bool sets)
{
    std::vector<int> values;
    for (int round = 1; round <= draw.ComputedRounds(); ++round)
        values.push_back(sets ? draw.BoardSet(round, team) : draw.Opponent(round, team));
    return values;
}

// What every draw promises over the rounds it writes: in each round every team is home once and
// visitor once; no team meets itself or the same opponent twice from the same side; and no
// team plays a board set twice at home or twice away.
std::string BrokenPromise(const TTeamDraw &draw)
{
    const int teams = draw.Teams();
    // Teams are numbered from 1, and sets can reach teams + 1 (set 9 for 8 teams, 11 for 10), so a
    // side of teams + 2 indexes both without overflow.
    const std::size_t side = static_cast<std::size_t>(teams) + 2;
    // Marks by (team, opponent or set): met at home, met away, set at home, set away.
    std::vector<std::vector<char>> marks(4, std::vector<char>(side * side, 0));
    auto mark = [&](int which, int team, int other) {
        char &seen = marks[which][static_cast<std::size_t>(team) * side + static_cast<std::size_t>(other)];
        // exchange sets the mark and returns its old value, so this is true only the first time a
        // pair is marked.
        return !std::exchange(seen, 1);
    };
    for (const TTeamRound &round : draw.Rounds()) {
        const std::string where = "round " + std::to_string(round.Round) + ": ";
        if (static_cast<int>(round.Matches.size()) != teams)
            return where + "not every team plays";
        std::vector<char> homes(side, 0), aways(side, 0);
        for (const TTeamMatch &match : round.Matches) {
            if (match.Home == match.Opponent)
                return where + "team " + std::to_string(match.Home) + " meets itself";
            // The same home team or the same visitor appearing twice in one round fails here,
            // before any pair is marked.
            if (std::exchange(homes[match.Home], 1) || std::exchange(aways[match.Opponent], 1))
                return where + "a team plays twice";
            // Marks are kept per side, so 1-5 and 5-1 in one round are allowed, as the last round
            // of eight teams shows.
            if (!mark(0, match.Home, match.Opponent) || !mark(1, match.Opponent, match.Home))
                return where + "team " + std::to_string(match.Home) + " meets " + std::to_string(match.Opponent) +
                       " again";
            if (!mark(2, match.Home, match.BoardSet) || !mark(3, match.Opponent, match.BoardSet))
                return where + "set " + std::to_string(match.BoardSet) + " played again";
        }
    }
    return {};
}

// With three-way matches the lines come in pairs, the second holding the return of every match
// of the first.
bool LinesPairReturnMatches(const std::vector<TTeamRound> &rounds, std::size_t count)
{
    // Works two lines at a time up to count. The first line's matches go in reversed as (opponent,
    // home), so the sets are equal exactly when the second line holds the return of each match.
    // With an odd count the last line is left unchecked.
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        std::set<std::pair<int, int>> first, second;
        for (const TTeamMatch &match : rounds[i].Matches)
            first.insert({match.Opponent, match.Home});
        for (const TTeamMatch &match : rounds[i + 1].Matches)
            second.insert({match.Home, match.Opponent});
        if (first != second)
            return false;
    }
    return true;
}

} // namespace

TEST(TeamDraw, InputsShownFollowTheCountAndTheBoards)
{
    // For 7 teams and false only the Mitchell choice is offered. For 8 teams and true the movement
    // type and three-way choices are offered instead, and Mitchell is not.
    const TTeamDrawInputs odd = TeamDrawInputs(7, false);
    EXPECT_FALSE(odd.MovementType);
    EXPECT_TRUE(odd.Mitchell);
    EXPECT_FALSE(odd.ThreeWay);
    const TTeamDrawInputs even = TeamDrawInputs(8, true);
    EXPECT_TRUE(even.MovementType);
    EXPECT_FALSE(even.Mitchell);
    EXPECT_TRUE(even.ThreeWay);
}

TEST(TeamDraw, EightTeamsDoubleSkipSkipsInRoundsTwoAndSix)
{
    const TTeamDraw draw(Options(8));
    ASSERT_EQ(draw.ComputedRounds(), 7);
    EXPECT_EQ(Column(draw, 1, false), (std::vector<int>{7, 4, 2, 8, 6, 3, 5}));
    // Team 1's sets count down from 8 but jump from 4 to 2. The last round uses the extra set 9
    // for every team.
    EXPECT_EQ(Column(draw, 1, true), (std::vector<int>{8, 7, 6, 5, 4, 2, 9}));
    for (int team = 1; team <= 8; ++team) {
        // In round 7 each team meets the team four places on, and both directions are played: team
        // 1 meets 5 and team 5 meets 1.
        EXPECT_EQ(draw.Opponent(7, team), (team + 3) % 8 + 1);
        EXPECT_EQ(draw.BoardSet(7, team), 9);
    }
    const std::vector<std::string> lines = draw.Lines();
    ASSERT_EQ(lines.size(), 7u);
    // Each match is written as home-opponent(set) followed by a tab, including after the last
    // match.
    EXPECT_EQ(lines[6], "1-5(9)\t2-6(9)\t3-7(9)\t4-8(9)\t5-1(9)\t6-2(9)\t7-3(9)\t8-4(9)\t");
}

TEST(TeamDraw, TenTeamsSplitJumpsInRoundsThreeAndFive)
{
    const TTeamDraw draw(Options(10, TTeamSchedule::Split));
    EXPECT_EQ(Column(draw, 1, false), (std::vector<int>{9, 7, 5, 3, 4, 2, 10, 8, 6}));
    EXPECT_EQ(Column(draw, 1, true), (std::vector<int>{10, 9, 3, 2, 8, 7, 6, 5, 11}));

    TTeamDrawOptions down = Options(10, TTeamSchedule::Split);
    down.Down = true;
    // In this case Down mirrors team 1's opponents: each opponent o becomes 12 - o, so 9 becomes
    // 3, 4 becomes 8 and 6 stays 6.
    EXPECT_EQ(Column(TTeamDraw(down), 1, false), (std::vector<int>{3, 5, 7, 9, 8, 10, 2, 4, 6}));
}

TEST(TeamDraw, FiveTeamsWriteFourRounds)
{
    const std::vector<std::string> lines = TTeamDraw(Options(5)).Lines();
    ASSERT_EQ(lines.size(), 4u);
    // With 5 teams, team t is home to t + 3 wrapped round to 1..5, on set t - 1 with set 0 read as
    // 5: 1-4(5), 3-1(2), 5-3(4).
    EXPECT_EQ(lines[0], "1-4(5)\t2-5(1)\t3-1(2)\t4-2(3)\t5-3(4)\t");
}

TEST(TeamDraw, StationaryBoardsListMatchesBySetAndTheLastRoundByHalves)
{
    TTeamDrawOptions options = Options(8);
    options.StationaryBoards = true;
    const std::vector<std::string> lines = TTeamDraw(options).Lines();
    ASSERT_EQ(lines.size(), 7u);
    // With stationary boards the teams are zero-padded and no set is written. The last round lists
    // each first-half match next to its return: 01-05, 05-01, and so on.
    EXPECT_EQ(lines[0], "01-07\t02-08\t03-01\t04-02\t05-03\t06-04\t07-05\t08-06\t");
    EXPECT_EQ(lines[6], "01-05\t05-01\t02-06\t06-02\t03-07\t07-03\t04-08\t08-04\t");
}

TEST(TeamDraw, ThreeWayOrderPairsEachRoundWithItsReturn)
{
    for (TTeamSchedule schedule : {TTeamSchedule::DoubleSkip, TTeamSchedule::Split}) {
        for (int teams = kMinDrawTeams; teams <= kMaxDrawTeams; ++teams) {
            for (bool mitchell : {false, true}) {
                TTeamDrawOptions options = Options(teams, schedule);
                options.StationaryBoards = true;
                options.ThreeWay = true;
                options.Mitchell = mitchell;
                const TTeamDraw draw(options);
                // Even counts leave their last round, teams - 1, at the end unpaired; odd counts
                // pair every written line.
                const std::size_t paired = draw.Rounds().size() - (teams % 2 == 0 ? 1 : 0);
                EXPECT_TRUE(LinesPairReturnMatches(draw.Rounds(), paired)) << teams << " teams";
                EXPECT_EQ(draw.Rounds().back().Round, teams % 2 == 0 ? teams - 1 : draw.Rounds().back().Round);
            }
        }
    }
    TTeamDrawOptions eight = Options(8);
    eight.StationaryBoards = true;
    eight.ThreeWay = true;
    std::vector<int> order;
    const TTeamDraw eightDraw(eight);
    for (const TTeamRound &round : eightDraw.Rounds())
        order.push_back(round.Round);
    // Rounds are paired from the outside in (1 with 6, 2 with 5, 3 with 4) and the single round 7
    // comes last.
    EXPECT_EQ(order, (std::vector<int>{1, 6, 2, 5, 3, 4, 7}));
}

TEST(TeamDraw, OddMitchellLeavesOutTheRoundWhereTeamsWouldMeetThemselves)
{
    for (bool stationary : {false, true}) {
        TTeamDrawOptions options = Options(7);
        options.Mitchell = true;
        options.StationaryBoards = stationary;
        const TTeamDraw draw(options);
        EXPECT_EQ(draw.ComputedRounds(), 7);
        // Round 4 would make each team meet itself, since Opponent(4, 1) is 1. It is computed but
        // not written, so 7 rounds are computed and 6 appear in Rounds().
        EXPECT_EQ(draw.Opponent(4, 1), 1);
        std::vector<int> written;
        for (const TTeamRound &round : draw.Rounds())
            written.push_back(round.Round);
        EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 5, 6, 7})) << stationary;
        EXPECT_EQ(draw.Opponent(1, 3), 2);
    }
}

TEST(TeamDraw, EveryOfferedCountKeepsItsPromise)
{
    // Split is only tried with even counts. The eight flag values cover every mix of Down,
    // StationaryBoards and Mitchell. Each draw must write teams - 1 rounds and pass BrokenPromise.
    for (int teams = kMinDrawTeams; teams <= kMaxDrawTeams; ++teams) {
        for (TTeamSchedule schedule : {TTeamSchedule::DoubleSkip, TTeamSchedule::Split}) {
            if (teams % 2 != 0 && schedule == TTeamSchedule::Split)
                continue;
            for (int flags = 0; flags < 8; ++flags) {
                TTeamDrawOptions options = Options(teams, schedule);
                options.Down = flags & 1;
                options.StationaryBoards = flags & 2;
                options.Mitchell = flags & 4;
                const TTeamDraw draw(options);
                EXPECT_EQ(draw.Rounds().size(), static_cast<std::size_t>(teams - 1)) << teams;
                EXPECT_EQ(BrokenPromise(draw), "") << teams << " teams, options " << flags
                                                   << (schedule == TTeamSchedule::Split ? " split" : "");
            }
        }
    }
}

TEST(TeamDraw, CountsOutsideTheFieldAreRefused)
{
    // Counts of 4 and 100 throw in the constructor. A valid 5-team draw has 4 rounds, so asking
    // for round 5 throws.
    EXPECT_THROW(TTeamDraw(Options(4)), ERangeError);
    EXPECT_THROW(TTeamDraw(Options(100)), ERangeError);
    EXPECT_THROW(TTeamDraw(Options(5)).Opponent(5, 1), ERangeError);
}

TEST(TeamDraw, TheListAppendsOnlyWhenAsked)
{
    TTeamDrawList list;
    list.Add(TTeamDraw(Options(5)), false);
    list.Add(TTeamDraw(Options(6)), true);
    // The second argument chooses appending. The 5-team draw gives 4 lines and the appended 6-team
    // draw adds 5.
    EXPECT_EQ(list.Lines().size(), 4u + 5u);
    test::ScratchFolder folder;
    list.Save(folder.file("draw.txt"));
    const std::string bytes = test::ReadBytes(folder.file("draw.txt"));
    // The saved file has CRLF line ends and starts with the first 5-team line.
    EXPECT_EQ(bytes.rfind("1-4(5)\t2-5(1)\t3-1(2)\t4-2(3)\t5-3(4)\t\r\n", 0), 0u);
    list.Add(TTeamDraw(Options(7)), false);
    // Adding without appending replaces the list, leaving only the 7-team draw's 6 lines.
    EXPECT_EQ(list.Lines().size(), 6u);
}

TEST(TeamDraw, CommandPrintsLinesOrJsonAndWritesTheFile)
{
    const test::CommandResult text = test::RunTavrin({QStringLiteral("teams"), QStringLiteral("--teams"),
                                                      QStringLiteral("5")});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.rfind("1-4(5)\t2-5(1)", 0), 0u) << text.out;

    const test::CommandResult json = test::RunTavrin(
        {QStringLiteral("teams"), QStringLiteral("--teams"), QStringLiteral("10"), QStringLiteral("--schedule"),
         QStringLiteral("split"), QStringLiteral("--stationary-boards"), QStringLiteral("--three-way"),
         QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonArray rounds = object[QStringLiteral("rounds")].toArray();
    // Ten teams give 9 rounds, and with three-way ordering the unpaired round 9 comes last. Its
    // second match is home team 6 (1 + half of 10) on the extra set 11.
    ASSERT_EQ(rounds.size(), 9);
    EXPECT_EQ(rounds[8][QStringLiteral("round")].toInt(), 9);
    EXPECT_EQ(rounds[8][QStringLiteral("matches")][1][QStringLiteral("home")].toInt(), 6);
    EXPECT_EQ(rounds[8][QStringLiteral("matches")][1][QStringLiteral("set")].toInt(), 11);

    test::ScratchFolder folder;
    const test::CommandResult saved = test::RunTavrin({QStringLiteral("teams"), QStringLiteral("--teams"),
                                                       QStringLiteral("8"), QStringLiteral("-o"),
                                                       QString::fromStdString(folder.file("t.txt"))});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // Saving with -o and no format writes the text lines; 8 teams start with 1-7(8).
    EXPECT_EQ(test::ReadBytes(folder.file("t.txt")).substr(0, 7), "1-7(8)\t");

    struct Case {
        QStringList arguments;
        const char *error;
    };
    // Each argument mistake is a usage error with exit code 2 and its own message.
    const std::vector<Case> misuse = {
        {{QStringLiteral("teams")}, "--teams is required"},
        {{QStringLiteral("teams"), QStringLiteral("--teams"), QStringLiteral("x")}, "whole number"},
        {{QStringLiteral("teams"), QStringLiteral("--teams"), QStringLiteral("8"), QStringLiteral("--schedule"),
          QStringLiteral("triple")},
         "double-skip or split"},
        {{QStringLiteral("teams"), QStringLiteral("--teams"), QStringLiteral("8"), QStringLiteral("--three-way")},
         "needs --stationary-boards"},
    };
    for (const Case &c : misuse) {
        const test::CommandResult result = test::RunTavrin(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
    // A count of 4 passes the argument checks but the draw refuses it, which gives exit code 1
    // rather than 2.
    EXPECT_EQ(test::RunTavrin({QStringLiteral("teams"), QStringLiteral("--teams"), QStringLiteral("4")}).exitCode, 1);
}
