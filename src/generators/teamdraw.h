#pragma once

// The multiple teams draw: for T teams, which opponent every team meets in every round and which
// board set they play. Opponents and board sets move cyclically, with skips for even counts so
// that no team meets the same opponent twice.

#include <string>
#include <vector>

namespace tavrin {

constexpr int kMinDrawTeams = 5;
constexpr int kMaxDrawTeams = 99;

enum class TTeamSchedule { DoubleSkip, Split };

// What the draw window offers, read from its controls.
struct TTeamDrawOptions {
    int Teams = kMinDrawTeams;
    TTeamSchedule Schedule = TTeamSchedule::DoubleSkip; // even counts only
    bool Down = false;                                  // "E-W Direction"
    bool StationaryBoards = false;
    bool ThreeWay = false; // only with stationary boards
    bool Mitchell = false; // odd counts only
};

// Which inputs the window shows (or lets the user change) for a team count and the stationary
// boards box.
struct TTeamDrawInputs {
    bool MovementType; // "Movement type": even counts
    bool ThreeWay;     // "Three way matches": with stationary boards
    bool Mitchell;     // "Mitchell": odd counts
};
TTeamDrawInputs TeamDrawInputs(int teams, bool stationaryBoards);

// Team `Home` meets team `Opponent` on board set `BoardSet`.
struct TTeamMatch {
    int Home = 0;
    int Opponent = 0;
    int BoardSet = 0;
    bool operator==(const TTeamMatch &) const = default;
};

// One output line: the round's number and its matches in the order they are written.
struct TTeamRound {
    int Round = 0;
    std::vector<TTeamMatch> Matches;
};

class TTeamDraw
{
public:
    // Computes the schedule. Throws ERangeError for a team count outside 5..99.
    explicit TTeamDraw(const TTeamDrawOptions &options);

    int Teams() const { return m_teams; }
    // The computed rounds: 1..T - 1, or 1..T for an odd count with "Mitchell".
    int ComputedRounds() const { return static_cast<int>(m_opponent.size()) - 1; }
    // Of team 1..T in a computed round; the last even round plays set T + 1 everywhere.
    int Opponent(int round, int team) const;
    int BoardSet(int round, int team) const;

    // The rounds in the order they are written, with their matches in line order.
    const std::vector<TTeamRound> &Rounds() const { return m_rounds; }
    // One text line per round, without line ends.
    std::vector<std::string> Lines() const;

private:
    int Wrap(int value) const;
    void FirstAndLastRounds();
    void DblSkip();
    void Split();
    void oddteams();
    void Advance(int round, int setStep, int opponentStep);
    std::vector<int> OutputRoundNumbers() const;
    TTeamRound RoundByTeam(int round) const;
    TTeamRound RoundBySet(int round) const;
    TTeamRound LastRoundBySet() const;
    void OrderForThreeWay(std::vector<TTeamRound> &rounds) const;

    TTeamDrawOptions m_options;
    int m_teams;
    int m_d1, m_d2, m_d3;
    // Rows are rounds from 0 (the identity), columns teams from 1.
    std::vector<std::vector<int>> m_opponent;
    std::vector<std::vector<int>> m_set;
    std::vector<TTeamRound> m_rounds;
};

// The lines of the draw window's runs, saved as one text file.
class TTeamDrawList
{
public:
    // Adds the draw's lines after those kept, or in their place when `append` is false.
    void Add(const TTeamDraw &draw, bool append);
    const std::vector<std::string> &Lines() const { return m_lines; }
    // Writes every line, ended by CR LF; throws EInOutError naming the file.
    void Save(const std::string &path) const;

private:
    std::vector<std::string> m_lines;
};

} // namespace tavrin
