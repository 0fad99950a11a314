#pragma once

// The odd teams round robin: a complete round robin for an odd number of teams in which, in
// place of a bye, one slot of every round is a three-way match of a pivot team and two others.
// Rounds are built from base patterns (data/bicyclicteams.txt) rotated round by round.

#include <string>
#include <vector>

namespace tavrin {

constexpr int kMinRoundRobinTeams = 7;
constexpr int kMaxRoundRobinTeams = 51;
// 45 teams play three round robins of 15 and meet the other blocks in the remaining slots.
constexpr int kBlockRoundRobinTeams = 45;
constexpr const char *kRoundRobinPatternFile = "bicyclicteams.txt";
constexpr const char *kDrawIsFaulty = "Draw is faulty";
constexpr const char *kThreeWayListTitle = "Three-way draw for last two rounds";

// Slot 0 of a round is the three-way match of the pivot with X and Y; other slots X against Y.
struct TRoundRobinSlot {
    int X = 0;
    int Y = 0;
};

class TOddTeamsSchedule
{
public:
    // An empty schedule (the grid shows one cell).
    TOddTeamsSchedule() = default;
    // Builds the schedule of `teams` from the lines of the pattern file. A count outside 7..51
    // or even gives an empty schedule. A missing pattern line throws ERangeError; an item that
    // is no number throws EConvertError. `blocks` false builds 45 teams from their own lines
    // like any other count (the pattern search checks them so).
    static TOddTeamsSchedule Build(int teams, const std::vector<std::string> &patternLines, bool blocks = true);

    bool IsEmpty() const { return m_rounds.empty(); }
    int Teams() const { return m_teams; }
    // 45 teams in three blocks of 15.
    bool InBlocks() const { return m_blocks; }
    int RoundCount() const { return static_cast<int>(m_rounds.size()); }
    int SlotCount() const { return m_rounds.empty() ? 0 : static_cast<int>(m_rounds.front().size()); }
    const TRoundRobinSlot &Slot(int round, int slot) const;
    // The pivot of the three-way slot in round 0..: team T, or 15, 30, 45 by block for 45 teams.
    int Pivot(int round) const;

    // True when every two teams meet exactly once and every round seats every team once. For
    // 45 teams the three-way list after the last round counts too.
    bool Validate() const;

    // The grid: row 0 the titles, rows 1.. the rounds; column 0 the round, 1 the three-way slot.
    int GridRows() const;
    int GridColumns() const;
    std::string GridText(int row, int column) const;
    // A slot as the grid and the exports show it: "7v1v4" or "2v3".
    std::string MatchText(int round, int slot) const;

    // 45 teams: the three-way matches j v j + 15 v j + 30 of the last two rounds.
    std::vector<std::string> ThreeWayList() const;

private:
    void BuildNormal(int teams, int offset, const std::vector<std::string> &patternA,
                     const std::vector<std::string> &patternB);
    void BuildBlocks(const std::vector<std::string> &patternLines);

    int m_teams = 0;
    bool m_blocks = false;
    std::vector<std::vector<TRoundRobinSlot>> m_rounds;
};

// The pattern file under the data folder, found without regard to case.
std::string RoundRobinPatternPath(const std::string &appPath);
// Its lines; throws EInOutError naming the file when it cannot be read.
std::vector<std::string> LoadRoundRobinPatterns(const std::string &appPath);

enum class TRoundRobinFormat { Text, Html, Word };

// The export's lines (written with CR LF) and its default extension.
std::vector<std::string> RoundRobinExport(const TOddTeamsSchedule &schedule, TRoundRobinFormat format);
// Writes the export; throws EInOutError naming the file.
void SaveRoundRobin(const std::string &path, const TOddTeamsSchedule &schedule, TRoundRobinFormat format);
const char *RoundRobinExtension(TRoundRobinFormat format);
// The export's default file: "ExportPath" + the team count + "Teams draw" + the extension.
std::string RoundRobinDefaultName(const std::string &exportPath, int teams, TRoundRobinFormat format);
// The title line: T " Teams " R " Rounds ".
std::string RoundRobinTitle(const TOddTeamsSchedule &schedule);

} // namespace tavrin
