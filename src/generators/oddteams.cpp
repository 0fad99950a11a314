/*
 * Builds round-robin draws for an odd number of teams from stored pattern lines, checks them and
 * exports them as text or HTML. Build picks two pattern lines by team count. BuildNormal then
 * rotates their pairs round by round, in pairs of rounds, so that slot 0 is a three-way match of
 * the round's pivot team with two others over two rounds. For 45 teams in blocks, three 15-team
 * schedules run in successive blocks of 14 rounds, and BuildBlocks fills the leftover slots with
 * the other two blocks' cross matches. Validate, the grid accessors and the exporters all read the
 * built slots through Slot and Pivot.
 */
#include "generators/oddteams.h"

#include "analysis/texthelpers.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/textfile.h"

#include <cstdio>

namespace tavrin {

namespace {

// Three blocks of 15 teams, each playing its own 14-round schedule in turn, make the 45-team block
// draw of 42 rounds.
constexpr int kBlockTeams = 15;
constexpr int kBlockRounds = 14;
constexpr int kBlockCount = 3;
constexpr const char *kTableOpening = "</b><TABLE border=\"1\" style=\"border-collapse: collapse\">";
constexpr const char *kCellOpening = "<TD style=\"padding: 2\" align=\"center\">";

[[noreturn]] void ListIndexError(std::size_t index)
{
    throw ERangeError("List index out of bounds (" + std::to_string(index) + ")");
}

// Bounds-checked access: an index past the list throws ERangeError with the list-index message
// instead of reading past the end.
const std::string &ItemAt(const std::vector<std::string> &list, std::size_t index)
{
    if (index >= list.size())
        ListIndexError(index);
    return list[index];
}

// Strips only blanks, not tabs or other white space.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// An item holds x before its first blank and y in the two characters after it.
TRoundRobinSlot PatternPair(const std::vector<std::string> &pattern, std::size_t index)
{
    // Example: item "3 12" gives {3, 12}, and "3 5 " gives {3, 5} because the two characters "5 "
    // are trimmed. An item without a blank throws EConvertError.
    const std::string_view item = ItemAt(pattern, index);
    const std::size_t blank = item.find(' ');
    if (blank == std::string_view::npos)
        throw EConvertError("'" + std::string(item) + "' is not a pattern pair");
    return {ParseInteger(item.substr(0, blank)), ParseInteger(Trimmed(item.substr(blank + 1, 2)))};
}

// Joins team numbers with "v": {9, 3, 5} gives "9v3v5".
std::string Joined(std::initializer_list<int> teams)
{
    std::string text;
    for (int team : teams)
        text += (text.empty() ? "" : "v") + std::to_string(team);
    return text;
}

// The rules of one normal schedule: the special form for T mod 8 = 5 keeps teams M and M + 1
// out of the rotation and fixes the last two rounds.
class NormalRules
{
public:
    // Special form example: 13 teams (13 mod 8 = 5) rotate teams 1 to 10, keep 11 and 12 aside
    // with the pivot 13, and fix rounds 10 and 11 (0-based), the last two of its 12.
    NormalRules(int teams, int offset)
        : m_teams(teams)
        , m_offset(offset)
        , m_special(teams % 8 == 5)
        , m_rotating(m_special ? teams - 2 : teams)
    {
    }

    bool FixedRound(int round) const { return m_special && round >= m_rotating - 1; }
    int M() const { return m_rotating; }

    // Moves x forward by k / 2 - 1 within 1..M - 1, wrapping past M - 1 back to 1. Example with 9
    // teams (M = 9): k = 4 moves 8 to 9, which wraps to 1. Teams M and M + 1 of the special form
    // stay put.
    int Shift(int x, int k) const
    {
        if (m_special && x >= m_rotating)
            return x;
        int y = x + k / 2 - 1;
        if (y > m_rotating - 1)
            y = y - m_rotating + 1;
        return y;
    }

    // Renumbers a block-relative team into its block by adding the offset, folding anything past
    // the block's last team back by teams - 1.
    int BlockWrap(int z) const
    {
        z += m_offset;
        if (z > m_offset + m_teams - 1)
            z = z - m_teams + 1;
        return z;
    }

    // A pattern team of a match slot moved to round `round`; 45 teams wrap within the block.
    int Moved(int x, int round) const
    {
        // Both rounds of a pair move alike, in the blocks of 45 teams too: moving a block's even
        // rounds one step less would seat one team twice and leave another out.
        const int k = round % 2 != 0 ? round + 1 : round + 2;
        // k is 2 for rounds 0 and 1 and 4 for rounds 2 and 3, so the shift grows by one with each
        // pair of rounds.
        const int shifted = Shift(x, k);
        return m_offset == 0 ? shifted : BlockWrap(shifted);
    }

private:
    int m_teams;
    int m_offset;
    bool m_special;
    // M: the highest number the rotation and fixed rounds use as a base; teams - 2 in the special
    // form, else teams.
    int m_rotating;
};

} // namespace

TOddTeamsSchedule TOddTeamsSchedule::Build(int teams, const std::vector<std::string> &patternLines, bool blocks)
{
    TOddTeamsSchedule schedule;
    // Even counts and counts outside the range give an empty schedule, which Validate accepts and
    // the grid shows as one blank cell.
    if (teams < kMinRoundRobinTeams || teams > kMaxRoundRobinTeams || teams % 2 == 0)
        return schedule;
    schedule.m_teams = teams;
    // 45 teams use the block draw only when asked; otherwise they take the normal draw from their
    // own pattern lines.
    if (teams == kBlockRoundRobinTeams && blocks) {
        schedule.m_blocks = true;
        schedule.BuildBlocks(patternLines);
        return schedule;
    }
    std::vector<std::string> patternA, patternB;
    SplitCsvLine(ItemAt(patternLines, static_cast<std::size_t>(teams - 7)), patternA);
    SplitCsvLine(ItemAt(patternLines, static_cast<std::size_t>(teams - 6)), patternB);
    // The schedule has teams - 1 rounds of (teams - 1) / 2 slots. Slot 0 seats three teams with
    // the pivot and the rest hold one match each, so 9 teams give 8 rounds of 4 slots.
    schedule.m_rounds.assign(static_cast<std::size_t>(teams - 1),
                             std::vector<TRoundRobinSlot>(static_cast<std::size_t>((teams - 1) / 2)));
    schedule.BuildNormal(teams, 0, patternA, patternB);
    return schedule;
}

void TOddTeamsSchedule::BuildNormal(int teams, int offset, const std::vector<std::string> &patternA,
                                    const std::vector<std::string> &patternB)
{
    const NormalRules rules(teams, offset);
    // A block's rounds start at the multiple of teams - 1 just below the offset: offsets 15 and 30
    // with 15 teams give rounds 14 and 28.
    const int firstRound = offset == 0 ? 0 : offset - offset % (teams - 1);
    // Item 1 of pattern A holds the three-way pair; the match in slot s comes from item s + 1.
    const TRoundRobinSlot threeWay = PatternPair(patternA, 1);
    for (int round = firstRound; round <= firstRound + teams - 2; ++round) {
        std::vector<TRoundRobinSlot> &slots = m_rounds[static_cast<std::size_t>(round)];
        const bool odd = round % 2 != 0;
        if (rules.FixedRound(round)) {
            // Fixed rounds put M and M + 1 with the pivot instead of rotating the three-way pair.
            slots[0] = {rules.M() + offset, rules.M() + 1 + offset};
        } else {
            const int k = odd ? round + 1 : round + 2;
            slots[0] = {rules.Shift(threeWay.X, k) + offset, rules.Shift(threeWay.Y, k) + offset};
        }
        for (int slot = 1; slot <= (teams - 3) / 2; ++slot) {
            TRoundRobinSlot &match = slots[static_cast<std::size_t>(slot)];
            if (rules.FixedRound(round)) {
                // Fixed rounds pair the rotating teams in order: even rounds 1v2, 3v4 and so on,
                // odd rounds 2v3, 4v5, with a last Y past M - 1 wrapped to the block's first team.
                // With 13 teams, round 11 gives 2v3 to 8v9 and 10v1.
                match = odd ? TRoundRobinSlot{2 * slot + offset, 2 * slot + offset + 1}
                            : TRoundRobinSlot{2 * slot + offset - 1, 2 * slot + offset};
                if (odd && match.Y > rules.M() - 1)
                    match.Y = offset + 1;
                continue;
            }
            // Even rounds read pattern A and odd rounds pattern B, both moved by the same shift
            // for the round pair.
            const TRoundRobinSlot base = PatternPair(odd ? patternB : patternA, static_cast<std::size_t>(slot) + 1);
            match = {rules.Moved(base.X, round), rules.Moved(base.Y, round)};
        }
    }
}

void TOddTeamsSchedule::BuildBlocks(const std::vector<std::string> &patternLines)
{
    std::vector<std::string> patternA, patternB;
    // The blocks use the 15-team pattern lines, 8 and 9.
    SplitCsvLine(ItemAt(patternLines, kBlockTeams - 7), patternA);
    SplitCsvLine(ItemAt(patternLines, kBlockTeams - 6), patternB);
    const int rounds = kBlockRounds * kBlockCount;
    const int slots = (kBlockRoundRobinTeams - 1) / 2;
    m_rounds.assign(rounds, std::vector<TRoundRobinSlot>(slots));
    // Each block fills its 14 rounds in slots 0 to 6 only; slots 7 to 21 stay free for the cross
    // matches.
    for (int block = 0; block < kBlockCount; ++block)
        BuildNormal(kBlockTeams, block * kBlockTeams, patternA, patternB);
    // The other two blocks meet in the remaining slots, one block pair per block of rounds.
    for (int k = 7; k <= 21; ++k) {
        for (int j = 0; j < kBlockRounds; ++j) {
            // In rounds 0 to 13, block 2 (teams 16 to 30, as k + 9) meets block 3, and a y below
            // 31 is lifted by 15 into 31 to 45. Example k = 7, j = 0: 16 meets 45.
            const int y = k - j + 23;
            m_rounds[j][k] = {k + 9, y < 31 ? y + 15 : y};
        }
        for (int j = kBlockRounds; j < 2 * kBlockRounds; ++j) {
            // In rounds 14 to 27, block 3 (k + 24) meets block 1, and a non-positive y is lifted
            // into 1 to 15.
            const int y = k - j + 7;
            m_rounds[j][k] = {k + 24, y <= 0 ? y + 15 : y};
        }
        for (int j = 2 * kBlockRounds; j < rounds; ++j) {
            // In rounds 28 to 41, block 1 (k - 6) meets block 2, and a y of 15 or less is lifted
            // into 16 to 30. Each pair of blocks meets 210 times this way; the 15 meetings left
            // over are the three-way list.
            const int y = k - j + 36;
            m_rounds[j][k] = {k - 6, y <= 15 ? y + 15 : y};
        }
    }
}

const TRoundRobinSlot &TOddTeamsSchedule::Slot(int round, int slot) const
{
    // Out-of-range indices throw ERangeError rather than read past the arrays.
    if (round < 0 || round >= RoundCount() || slot < 0 || slot >= SlotCount())
        throw ERangeError("No slot " + std::to_string(slot) + " in round " + std::to_string(round));
    return m_rounds[static_cast<std::size_t>(round)][static_cast<std::size_t>(slot)];
}

int TOddTeamsSchedule::Pivot(int round) const
{
    // The pivot sits outside the slots each round. It is normally the last team; in blocks it is
    // the last team of the block whose rounds these are (15, 30 or 45).
    if (!m_blocks)
        return m_teams;
    return (round / kBlockRounds + 1) * kBlockTeams;
}

bool TOddTeamsSchedule::Validate() const
{
    if (IsEmpty())
        return true;
    // met counts each ordered pair of teams, indexed a * (teams + 1) + b; a valid draw has every
    // pair at exactly 1.
    const std::size_t side = static_cast<std::size_t>(m_teams) + 1;
    std::vector<int> met(side * side, 0);
    bool inField = true;
    auto meet = [&](int a, int b) {
        // A team number outside 1..teams is not counted, but it fails the check at the end.
        if (a < 1 || a > m_teams || b < 1 || b > m_teams) {
            inField = false;
            return;
        }
        ++met[static_cast<std::size_t>(a) * side + static_cast<std::size_t>(b)];
    };
    for (int round = 0; round < RoundCount(); ++round) {
        // Every team, the pivot included, must be seated exactly once per round.
        std::vector<char> seated(side, 0);
        auto seat = [&](int team) {
            if (team >= 1 && team <= m_teams)
                ++seated[static_cast<std::size_t>(team)];
        };
        const int pivot = Pivot(round);
        seat(pivot);
        for (int slot = 0; slot < SlotCount(); ++slot) {
            const TRoundRobinSlot &match = Slot(round, slot);
            seat(match.X);
            seat(match.Y);
            if (slot > 0) {
                meet(match.X, match.Y);
                meet(match.Y, match.X);
                continue;
            }
            // The three teams of the slot share two rounds: X and Y meet once over both.
            const int withPivot = round % 2 != 0 ? match.Y : match.X;
            // The even round of a pair counts Y against X and the pivot against X. The odd round
            // counts X against Y and the pivot against Y. Together the pair of rounds gives each
            // of the three meetings once in each direction.
            meet(round % 2 != 0 ? match.X : match.Y, round % 2 != 0 ? match.Y : match.X);
            meet(pivot, withPivot);
            meet(withPivot, pivot);
        }
        for (int team = 1; team <= m_teams; ++team)
            if (seated[static_cast<std::size_t>(team)] != 1)
                return false;
    }
    if (m_blocks) {
        // In blocks, the three-way list meetings of j, j + 15 and j + 30 complete the block pairs
        // that the cross slots leave out.
        for (int j = 1; j <= kBlockTeams; ++j) {
            for (auto [a, b] : {std::pair{j, j + 15}, std::pair{j, j + 30}, std::pair{j + 15, j + 30}}) {
                meet(a, b);
                meet(b, a);
            }
        }
    }
    if (!inField)
        return false;
    for (int a = 1; a <= m_teams; ++a)
        for (int b = 1; b <= m_teams; ++b)
            if (a != b && met[static_cast<std::size_t>(a) * side + static_cast<std::size_t>(b)] != 1)
                return false;
    return true;
}

int TOddTeamsSchedule::GridRows() const
{
    // One header row and one header column frame the slots; an empty schedule shows a single cell.
    return IsEmpty() ? 1 : RoundCount() + 1;
}

int TOddTeamsSchedule::GridColumns() const
{
    return IsEmpty() ? 1 : SlotCount() + 1;
}

std::string TOddTeamsSchedule::MatchText(int round, int slot) const
{
    const TRoundRobinSlot &match = Slot(round, slot);
    // Slot 0 shows the pivot first, for example "9v3v5".
    if (slot == 0)
        return Joined({Pivot(round), match.X, match.Y});
    return Joined({match.X, match.Y});
}

std::string TOddTeamsSchedule::GridText(int row, int column) const
{
    if (IsEmpty() || row < 0 || row >= GridRows() || column < 0 || column >= GridColumns())
        return {};
    if (row == 0) {
        if (column == 0)
            return "Rnd/mtch:";
        // Column 1 heads the three-way slot, and later columns are numbered from 1, so column 2
        // reads "1".
        return column == 1 ? "3 way" : std::to_string(column - 1);
    }
    if (column == 0)
        return std::to_string(row);
    return MatchText(row - 1, column - 1);
}

std::vector<std::string> TOddTeamsSchedule::ThreeWayList() const
{
    std::vector<std::string> matches;
    if (!m_blocks)
        return matches;
    for (int j = 1; j <= kBlockTeams; ++j)
        matches.push_back(Joined({j, j + 15, j + 30}));
    return matches;
}

std::string RoundRobinTitle(const TOddTeamsSchedule &schedule)
{
    return std::to_string(schedule.Teams()) + " Teams " + std::to_string(schedule.RoundCount()) + " Rounds ";
}

namespace {

std::vector<std::string> TextExport(const TOddTeamsSchedule &schedule)
{
    std::vector<std::string> lines{RoundRobinTitle(schedule)};
    const bool blocks = schedule.InBlocks();
    for (int round = 0; round < schedule.RoundCount(); ++round) {
        std::string line;
        for (int slot = 0; slot < schedule.SlotCount(); ++slot)
            line += (slot == 0 && blocks ? "" : " ") + schedule.MatchText(round, slot);
        lines.push_back(std::move(line));
    }
    if (!blocks)
        return lines;
    lines.emplace_back(kThreeWayListTitle);
    std::string list;
    for (const std::string &match : schedule.ThreeWayList())
        list += (list.empty() ? "" : " ") + match;
    lines.push_back(std::move(list));
    return lines;
}

std::vector<std::string> HtmlExport(const TOddTeamsSchedule &schedule)
{
    const std::string title = RoundRobinTitle(schedule);
    std::vector<std::string> lines{"<HTML>", "<HEAD>", "<TITLE>", title, "</TITLE>", "</HEAD>", "<BODY>",
                                   "<b>" + title + kTableOpening};
    lines.emplace_back("<TR><TD></TD>");
    for (int slot = 0; slot < schedule.SlotCount(); ++slot)
        lines.push_back(kCellOpening + std::to_string(slot + 1) + "</TD>");
    lines.emplace_back("</TR>");
    for (int round = 0; round < schedule.RoundCount(); ++round) {
        lines.emplace_back("<TR>");
        char number[16];
        // Width 2 pads one-digit rounds with a leading blank: round 1 becomes " 1".
        std::snprintf(number, sizeof number, "%2.1d", round + 1);
        std::string line = std::string("<TD>") + number + "</TD>";
        for (int slot = 0; slot < schedule.SlotCount(); ++slot)
            line += kCellOpening + schedule.MatchText(round, slot) + "</TD>";
        lines.push_back(std::move(line));
        lines.emplace_back("</TR>");
    }
    lines.emplace_back("</TABLE>");
    if (schedule.InBlocks()) {
        lines.emplace_back("<b>");
        lines.emplace_back(kThreeWayListTitle);
        // The three-way list goes in a single table row, one cell per match.
        lines.push_back(std::string(kTableOpening) + "<TR>");
        std::string cells;
        const std::vector<std::string> matches = schedule.ThreeWayList();
        for (std::size_t j = 0; j < matches.size(); ++j)
            cells += "<TD>" + std::string(j == 0 ? "" : " ") + matches[j] + "</TD>";
        lines.push_back(cells + "</TR></TABLE>");
    }
    // Closed so that every browser and word processor reads the page whole.
    lines.emplace_back("</BODY>");
    lines.emplace_back("</HTML>");
    return lines;
}

} // namespace

std::vector<std::string> RoundRobinExport(const TOddTeamsSchedule &schedule, TRoundRobinFormat format)
{
    // The Html and Word formats both get the HTML lines; only the extension differs.
    if (format == TRoundRobinFormat::Text)
        return TextExport(schedule);
    return HtmlExport(schedule);
}

const char *RoundRobinExtension(TRoundRobinFormat format)
{
    switch (format) {
    case TRoundRobinFormat::Text:
        return "txt";
    case TRoundRobinFormat::Html:
        return "htm";
    case TRoundRobinFormat::Word:
        return "doc";
    }
    return "txt";
}

std::string RoundRobinDefaultName(const std::string &exportPath, int teams, TRoundRobinFormat format)
{
    std::string folder = exportPath;
    // A separator is added unless the path already ends in one. An empty path gives the bare name,
    // for example "9Teams draw.txt".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + std::to_string(teams) + "Teams draw." + RoundRobinExtension(format);
}

std::string RoundRobinPatternPath(const std::string &appPath)
{
    return ResolveCase(JoinPath(DataFolder(appPath), kRoundRobinPatternFile));
}

std::vector<std::string> LoadRoundRobinPatterns(const std::string &appPath)
{
    return ReadTextLines(RoundRobinPatternPath(appPath));
}

void SaveRoundRobin(const std::string &path, const TOddTeamsSchedule &schedule, TRoundRobinFormat format)
{
    const std::vector<std::string> lines = RoundRobinExport(schedule, format);
    // The views point into lines, which outlive the write.
    WriteTextLines(path, std::vector<std::string_view>(lines.begin(), lines.end()));
}

} // namespace tavrin
