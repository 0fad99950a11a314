/*
 * Computes a multiple teams draw as two round-by-team tables, one of opponents and one of board
 * sets, and turns them into text lines. The constructor checks the count and lets oddteams,
 * DblSkip or Split fill the rounds. Each filler sets round 1 directly and derives every later
 * round from the one before through Advance, with Wrap keeping numbers in 1..T. The constructor
 * then chooses the rounds to write and orders each one by team or by board set. For stationary
 * boards it may also reorder the rounds for three way matches and append the even draw's last
 * round, and TTeamDrawList gathers the lines of several draws for saving.
 */
#include "generators/teamdraw.h"

#include "store/errors.h"
#include "store/textfile.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace tavrin {

namespace {

bool IsEven(int teams)
{
    return teams % 2 == 0;
}

// The first, the last, the second, the second last, ...
std::vector<TTeamRound> FromBothEnds(std::vector<TTeamRound> rounds)
{
    std::vector<TTeamRound> ordered;
    ordered.reserve(rounds.size());
    std::size_t front = 0;
    std::size_t back = rounds.size();
    // With five rounds the loop takes indexes 0, 4, 1, 3 and 2; the middle round of an odd count
    // is taken once.
    while (front < back) {
        ordered.push_back(std::move(rounds[front++]));
        if (front < back)
            ordered.push_back(std::move(rounds[--back]));
    }
    return ordered;
}

std::string TwoDigits(int value)
{
    char text[16];
    // Pads with leading zeros to two digits, so 7 gives "07" and 12 stays "12".
    std::snprintf(text, sizeof text, "%2.2d", value);
    return text;
}

} // namespace

TTeamDrawInputs TeamDrawInputs(int teams, bool stationaryBoards)
{
    return {IsEven(teams), stationaryBoards, !IsEven(teams)};
}

TTeamDraw::TTeamDraw(const TTeamDrawOptions &options)
    : m_options(options)
    , m_teams(options.Teams)
{
    if (m_teams < kMinDrawTeams || m_teams > kMaxDrawTeams)
        throw ERangeError("The number of teams must lie between " + std::to_string(kMinDrawTeams) + " and " +
                          std::to_string(kMaxDrawTeams) + ", not " + std::to_string(m_teams));
    // Down negates every step: d1 and d3 become -1 and d2 becomes -2, so ordinary rounds move sets
    // and opponents the other way.
    const int sign = options.Down ? -1 : 1;
    m_d1 = sign;
    m_d2 = 2 * sign;
    m_d3 = sign;
    const bool mitchell = options.Mitchell && !IsEven(m_teams);
    // Row 0 is the identity, so T rows hold T - 1 computed rounds; an odd Mitchell draw gets one
    // more row for its round T. Column 0 of every row stays 0.
    const std::size_t rows = static_cast<std::size_t>(mitchell ? m_teams + 1 : m_teams);
    m_opponent.assign(rows, std::vector<int>(static_cast<std::size_t>(m_teams) + 1, 0));
    m_set = m_opponent;
    for (int team = 1; team <= m_teams; ++team) {
        m_opponent[0][team] = team;
        m_set[0][team] = team;
    }

    // Odd counts ignore Schedule, and even counts ignore Mitchell, which only widens the table for
    // odd counts.
    if (!IsEven(m_teams))
        oddteams();
    else if (options.Schedule == TTeamSchedule::Split)
        Split();
    else
        DblSkip();

    const std::vector<int> numbers = OutputRoundNumbers();
    if (!options.StationaryBoards) {
        for (int round : numbers)
            m_rounds.push_back(RoundByTeam(round));
        return;
    }
    // The three way order is applied before the even last round is appended, so that round always
    // ends the list.
    for (int round : numbers)
        m_rounds.push_back(RoundBySet(round));
    if (options.ThreeWay)
        OrderForThreeWay(m_rounds);
    if (IsEven(m_teams))
        m_rounds.push_back(LastRoundBySet());
}

int TTeamDraw::Opponent(int round, int team) const
{
    if (round < 1 || round > ComputedRounds() || team < 1 || team > m_teams)
        throw ERangeError("No team " + std::to_string(team) + " in round " + std::to_string(round));
    return m_opponent[round][team];
}

int TTeamDraw::BoardSet(int round, int team) const
{
    Opponent(round, team);
    return m_set[round][team];
}

int TTeamDraw::Wrap(int value) const
{
    // One addition or subtraction of T brings a step result back: with T = 6, 0 becomes 6 and 7
    // becomes 1, while -7 stays out of range and throws.
    if (value <= 0)
        value += m_teams;
    if (value > m_teams)
        value -= m_teams;
    if (value < 1 || value > m_teams)
        throw ERangeError("A team draw step left the field: " + std::to_string(value));
    return value;
}

void TTeamDraw::FirstAndLastRounds()
{
    for (int team = 1; team <= m_teams; ++team) {
        m_set[1][team] = m_options.StationaryBoards ? team : Wrap(team - m_d1);
        // With T = 6 and Up, team 1 first meets Wrap(1 - 2) = 5; in the last round it meets 4.
        m_opponent[1][team] = Wrap(team - m_d2);
        // The last round pairs every team with the team half the field away, on a set of its own.
        m_set[m_teams - 1][team] = m_teams + 1;
        m_opponent[m_teams - 1][team] = Wrap(team + m_teams / 2);
    }
}

void TTeamDraw::Advance(int round, int setStep, int opponentStep)
{
    for (int team = 1; team <= m_teams; ++team) {
        // Each round is built from the previous row, so rounds must be filled in increasing order
        // from 2.
        m_set[round][team] = Wrap(m_set[round - 1][team] + setStep);
        m_opponent[round][team] = Wrap(m_opponent[round - 1][team] + opponentStep);
    }
}

void TTeamDraw::DblSkip()
{
    FirstAndLastRounds();
    // T = 6 skips in rounds 2 and 4, T = 8 in rounds 2 and 6, T = 10 in rounds 3 and 7.
    const int firstSkip = m_teams % 4 == 0 ? m_teams / 4 : (m_teams + 2) / 4;
    const int secondSkip = m_teams / 4 + m_teams / 2;
    for (int round = 2; round <= m_teams - 2; ++round) {
        // A skip moves the opponent one step further than usual, and the second skip moves the set
        // as well. Traced for T = 6 Up, team 1 meets 5, 2, 6, 3 and then 4 in the fixed last
        // round.
        if (round == firstSkip)
            Advance(round, -m_d1, -m_d2 - m_d3);
        else if (round == secondSkip)
            Advance(round, -m_d1 - m_d3, -m_d2 - m_d3);
        else
            Advance(round, -m_d1, -m_d2);
    }
}

void TTeamDraw::Split()
{
    FirstAndLastRounds();
    const int a = m_teams % 4 == 0 ? m_teams / 4 : (m_teams + 2) / 4;
    const int firstSkip = a;
    const int secondSkip = 2 * a - 1;
    // g is half the field rounded down to an even number, less 3: T = 6 gives -1, T = 8 and T = 10
    // give 1. The second skip is round 2a - 1, which is round 3 for T = 6.
    int g = m_teams / 2;
    if (g % 2 != 0)
        --g;
    g -= 3;
    for (int round = 2; round <= m_teams - 2; ++round) {
        if (round == firstSkip) {
            // The sets jump by twice the rounds played so far, in the E-W direction.
            const int setStep = m_options.Down ? -2 * (round - 1) : 2 * (round - 1);
            Advance(round, setStep, m_teams % 4 == 0 ? -2 * m_d2 : -m_d2);
        } else if (round == secondSkip) {
            // Traced for T = 6 Up, team 1 meets 5, then 3 after the first skip, then 2 after this
            // step of g = -1, then 6, and 4 in the last round.
            Advance(round, -(a + 1) * m_d3, g * m_d3);
        } else {
            Advance(round, -m_d1, -m_d2);
        }
    }
}

void TTeamDraw::oddteams()
{
    const bool mitchell = m_options.Mitchell;
    for (int team = 1; team <= m_teams; ++team) {
        m_set[1][team] = m_options.StationaryBoards ? team : Wrap(team - m_d1);
        // Mitchell starts the opponents one step back and still moves them two a round, so team t
        // meets t - (2r - 1) modulo T in round r, which is itself when r = T / 2 + 1. Without
        // Mitchell, t - 2r returns to t only in round T, past the computed rounds.
        m_opponent[1][team] = Wrap(team - (mitchell ? m_d1 : m_d2));
    }
    for (int round = 2; round <= ComputedRounds(); ++round)
        Advance(round, -m_d1, -m_d2);
}

std::vector<int> TTeamDraw::OutputRoundNumbers() const
{
    std::vector<int> numbers;
    const bool mitchell = m_options.Mitchell && !IsEven(m_teams);
    // An even draw's last round is written apart when the boards are stationary.
    const int last = IsEven(m_teams) && m_options.StationaryBoards ? m_teams - 2 : ComputedRounds();
    for (int round = 1; round <= last; ++round) {
        // With "Mitchell" every team would meet itself in the middle round.
        if (mitchell && round == m_teams / 2 + 1)
            continue;
        numbers.push_back(round);
    }
    return numbers;
}

TTeamRound TTeamDraw::RoundByTeam(int round) const
{
    TTeamRound line{round, {}};
    for (int team = 1; team <= m_teams; ++team)
        line.Matches.push_back({team, m_opponent[round][team], m_set[round][team]});
    return line;
}

TTeamRound TTeamDraw::RoundBySet(int round) const
{
    TTeamRound line = RoundByTeam(round);
    // Ties on the set fall back to the home team and then the opponent, so the order within a set
    // is fixed.
    std::sort(line.Matches.begin(), line.Matches.end(), [](const TTeamMatch &a, const TTeamMatch &b) {
        return std::tie(a.BoardSet, a.Home, a.Opponent) < std::tie(b.BoardSet, b.Home, b.Opponent);
    });
    return line;
}

TTeamRound TTeamDraw::LastRoundBySet() const
{
    const int round = m_teams - 1;
    const int half = m_teams / 2;
    // Everyone plays the same set here; the line takes team 1, team half + 1, team 2, ...
    TTeamRound line{round, {}};
    // With T = 6 this gives 1-4, 4-1, 2-5, 5-2, 3-6, 6-3. Sorting by set would give plain team
    // order here, because every set is T + 1.
    for (int team = 1; team <= half; ++team) {
        line.Matches.push_back({team, m_opponent[round][team], m_set[round][team]});
        line.Matches.push_back({team + half, m_opponent[round][team + half], m_set[round][team + half]});
    }
    return line;
}

void TTeamDraw::OrderForThreeWay(std::vector<TTeamRound> &rounds) const
{
    // The list holds only the rounds written by set; the even last round is appended after this
    // call.
    if (!IsEven(m_teams) || m_options.Schedule == TTeamSchedule::DoubleSkip) {
        rounds = FromBothEnds(std::move(rounds));
        return;
    }
    // Split: by the lower team number of each round's first match, then by round.
    auto lowerOfFirstMatch = [](const TTeamRound &round) {
        return std::min(round.Matches.front().Home, round.Matches.front().Opponent);
    };
    std::stable_sort(rounds.begin(), rounds.end(), [&](const TTeamRound &a, const TTeamRound &b) {
        return lowerOfFirstMatch(a) < lowerOfFirstMatch(b);
    });
}

std::vector<std::string> TTeamDraw::Lines() const
{
    std::vector<std::string> lines;
    for (const TTeamRound &round : m_rounds) {
        std::string line;
        for (const TTeamMatch &match : round.Matches) {
            // Stationary boards write zero-padded pairs without the set; otherwise the set follows
            // in brackets, as 3-5(2). Every pair, the last one included, ends with a tab.
            if (m_options.StationaryBoards)
                line += TwoDigits(match.Home) + "-" + TwoDigits(match.Opponent) + "\t";
            else
                line += std::to_string(match.Home) + "-" + std::to_string(match.Opponent) + "(" +
                        std::to_string(match.BoardSet) + ")\t";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void TTeamDrawList::Add(const TTeamDraw &draw, bool append)
{
    if (!append)
        m_lines.clear();
    for (std::string &line : draw.Lines())
        m_lines.push_back(std::move(line));
}

void TTeamDrawList::Save(const std::string &path) const
{
    WriteTextLines(path, std::vector<std::string_view>(m_lines.begin(), m_lines.end()));
}

} // namespace tavrin
