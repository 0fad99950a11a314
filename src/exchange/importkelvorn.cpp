// The Kelvorn teams definition: a base block of eight rounds copied three times, and groups of
// three lines that code the team matches of two rounds each, filled into fixed grids.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

constexpr const char *kKelvornReference = "Kelvorn";
// Given unchanged to every movement this reader makes.
constexpr const char *kKelvornTeamMates =
    "1,6,2,7,3,8,4,9,5,10,11,15,12,16,13,17,14,18,19,23,20,24,21,25,22,26,27,31,28,32,29,33,30,34";
constexpr int kGridRounds = 32;
constexpr int kBaseRounds = 8;
constexpr int kBaseTables = 5;
constexpr int kGroups = 16;
constexpr int kMatchesPerGroup = 6;
// The grids hold the teams of two blocks of matches: tables 1 to 5 and, paired, 6 to 17.
constexpr int kMinTeams = kBaseTables;
// 17 teams: the 5 base tables plus a pair of tables for each of the 6 matches.
constexpr int kMaxTeams = kBaseTables + 2 * kMatchesPerGroup;

struct TSeat {
    int ns = 0;
    int ew = 0;
    int boardSet = 0;
};

// Rounds by tables; every seat put into it is checked against the line it comes from.
class TGrid
{
public:
    // Every seat starts at 0; a grid position nothing is put into stays 0 in the movement.
    TGrid(const TSourceFile &file, int tables)
        : m_file(file)
        , m_tables(tables)
        , m_seats(static_cast<std::size_t>(kGridRounds) * tables)
    {
    }

    const TSeat &at(int round, int table) const
    {
        return m_seats[static_cast<std::size_t>(round - 1) * m_tables + table - 1];
    }

    void put(const TSourceLine &line, int round, int table, const TSeat &seat)
    {
        // Two pairs per table; only the upper bound is checked here.
        const int players = 2 * m_tables;
        if (seat.ns > players || seat.ew > players)
            m_file.failLine(line.number, "round " + std::to_string(round) + ", table " + std::to_string(table) +
                                             " would seat pair " + std::to_string(std::max(seat.ns, seat.ew)) + " of " +
                                             std::to_string(players));
        m_seats[static_cast<std::size_t>(round - 1) * m_tables + table - 1] = seat;
    }

private:
    const TSourceFile &m_file;
    int m_tables;
    std::vector<TSeat> m_seats;
};

// Pair x of a base round in copy `block`: pairs 1 and 6 stay, the others move up to their block.
int CopiedPair(int x, int block)
{
    if (x == 1 || x == 6)
        return x;
    // Pairs below 7 move up 8 * block + 1 and the rest 8 * block: in block 1 pair 3 becomes 12 and
    // pair 8 becomes 16.
    return x < 7 ? x + 8 * block + 1 : x + 8 * block;
}

void ReadBaseRounds(const TSourceFile &file, const std::vector<TSourceLine> &lines, TGrid &grid)
{
    for (int round = 1; round <= kBaseRounds; ++round) {
        const TSourceLine &line = lines[round];
        for (int table = 1; table <= kBaseTables; ++table) {
            // Table t reads three two-digit numbers starting at position 6t - 5, so table 1 starts
            // at 1 and table 2 at 7.
            const std::size_t at = 6 * static_cast<std::size_t>(table) - 5;
            const TSeat seat{TwoDigits(file, line, at), TwoDigits(file, line, at + 2), TwoDigits(file, line, at + 4)};
            grid.put(line, round, table, seat);
            const struct {
                int roundOffset;
                int setOffset;
            } copies[] = {{16, 0}, {24, 10}, {8, 10}};
            for (int block = 1; block <= 3; ++block) {
                const auto &copy = copies[block - 1];
                grid.put(line, round + copy.roundOffset, table,
                         {CopiedPair(seat.ns, block), CopiedPair(seat.ew, block), seat.boardSet + copy.setOffset});
            }
        }
    }
}

// A team's code: a digit, or a letter counting from 9 (A).
int CodeOf(const TSourceFile &file, const TSourceLine &line, char c)
{
    const unsigned char code = static_cast<unsigned char>(c);
    // Digits give their value; a letter gives its code minus 56, so A is 9.
    if (IsDigit(c))
        return c - '0';
    if (code > 64)
        return code - 56;
    file.failLine(line.number, std::string("'") + c + "' is no team code");
}

int Low(int v)
{
    // Low and High give the offsets that turn a team code into a pair number: code 3 becomes pair
    // 4 through Low and pair 9 through High.
    return v < 5 ? 1 : v < 9 ? 6 : v < 13 ? 10 : 14;
}

int High(int v)
{
    return v < 5 ? 6 : v < 9 ? 10 : v < 13 ? 14 : 18;
}

std::array<int, kMatchesPerGroup> ReadBoardSets(const TSourceFile &file, const TSourceLine &line)
{
    std::vector<std::string> words;
    SplitWords(line.text, words);
    std::array<int, kMatchesPerGroup> sets{};
    for (std::size_t k = 0; k < sets.size(); ++k)
        sets[k] = WordNumber(file, line, words, k, 0, 999);
    return sets;
}

void ReadGroup(const TSourceFile &file, const TSourceLine *group, int g, int teams, TGrid &grid)
{
    const std::array<int, kMatchesPerGroup> firstSets = ReadBoardSets(file, group[0]);
    const std::array<int, kMatchesPerGroup> secondSets = ReadBoardSets(file, group[1]);
    std::vector<std::string> tokens;
    // Empty tokens between tabs are skipped, so k counts only the matches written.
    SplitTabLine(group[2].text, tokens);
    // Group g fills rounds 2g - 1 and 2g.
    const int first = 2 * g - 1;
    const int second = 2 * g;
    int k = 0;
    for (const std::string &token : tokens) {
        if (token.empty())
            continue;
        ++k;
        const int table = kBaseTables + k;
        // Match k seats tables 5 + k and 11 + k, so with 13 teams a line may code at most two
        // matches.
        if (k > kMatchesPerGroup || table + kMatchesPerGroup > teams)
            file.failLine(group[2].number, "match " + std::to_string(k) + " would seat table " +
                                               std::to_string(table + kMatchesPerGroup) + " of " +
                                               std::to_string(teams));
        if (token.size() < 2)
            file.failLine(group[2].number, "\"" + token + "\" codes no match of two teams");
        const int x = CodeOf(file, group[2], token[0]);
        const int y = CodeOf(file, group[2], token[1]);
        const int set = firstSets[k - 1];
        const TSourceLine &line = group[2];
        // The first round seats x N-S and y E-W through Low, and the paired table the reverse
        // through High; the second round mixes Low and High and takes the second line's sets.
        grid.put(line, first, table, {x + Low(x), y + Low(y), set});
        grid.put(line, first, table + kMatchesPerGroup, {y + High(y), x + High(x), set});
        grid.put(line, second, table, {x + Low(x), y + High(y), secondSets[k - 1]});
        grid.put(line, second, table + kMatchesPerGroup, {y + Low(y), x + High(x), secondSets[k - 1]});
    }
}

} // namespace

TReadResult ReadKelvornFile(const TSourceFile &file)
{
    const std::vector<TSourceLine> lines = file.nonEmptyLines();
    if (lines.empty())
        file.failFile(std::string(kNotAMovementFile) + ": the file holds no line");
    const std::optional<int> teams = NumberOf(lines.front().text);
    // The whole first line must be the count, exactly two characters, such as "12".
    if (!teams || lines.front().text.size() != 2)
        file.failLine(lines.front().number, "the first line must be the number of teams, two characters");
    if (*teams < kMinTeams || *teams > kMaxTeams)
        file.failLine(lines.front().number, std::to_string(*teams) + " teams: a teams definition holds " +
                                                std::to_string(kMinTeams) + " to " + std::to_string(kMaxTeams));
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.MovementType = mtBicyclic;
    header.MovementClass = mcPairs;
    header.Tables = *teams;
    // For 12 teams: 22 rounds, 24 pairs and 30 board sets.
    header.Rounds = 2 * *teams - 2;
    header.Players = 2 * *teams;
    header.BrdSets = header.Rounds + kBaseRounds;
    header.Winners = 1;
    header.BrdPerSet = 3;
    header.Reference = kKelvornReference;
    header.Balance = mbNotBalanced;
    header.Name = Quoted(FileStem(file.path()));
    header.TeamMates = kKelvornTeamMates;
    movement.described = true;

    // Each group of three lines fills two rounds, so the movement's rounds need half as many groups.
    const int groups = (header.Rounds + 1) / 2;
    // The counts line, the 8 base lines and three lines per group: 12 teams need 11 groups and 42
    // lines.
    const std::size_t needed = 1 + kBaseRounds + 3 * static_cast<std::size_t>(groups);
    if (lines.size() < needed)
        file.failFile("the file has " + std::to_string(lines.size()) + " lines; " + std::to_string(*teams) +
                      " teams need " + std::to_string(needed));
    TGrid grid(file, *teams);
    ReadBaseRounds(file, lines, grid);
    for (int g = 1; g <= groups && g <= kGroups; ++g)
        ReadGroup(file, &lines[1 + kBaseRounds + 3 * static_cast<std::size_t>(g - 1)], g, *teams, grid);

    // Only rounds up to header.Rounds leave the grid; with 12 teams, rounds 23 to 32 filled by the
    // base copies are dropped.
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            const TSeat &seat = grid.at(round, table);
            movement.tables.push_back({round, table, seat.ns, seat.ew, seat.boardSet, false});
        }
    }
    CheckParsedMovement(movement, file.where());
    TReadResult result;
    result.movements.push_back(std::move(movement));
    return result;
}

} // namespace tavrin
