/*
 * Checks the table records of a movement file for pairs and individual movements. Records are
 * gathered per round and table, then counted into matrices of who meets whom and who plays which
 * board set, and the counts are read back as warnings and errors. Pairs checks follow switched
 * arrows when counting directions. For teams, they compare each meeting's board set with the one
 * the team mates play; the mates come from the header's list or from a pattern chosen by tables,
 * rounds and board sets. Individual checks unpack four players from each record and keep the
 * highest repeat counts.
 */
#include "analysis/checks.h"

#include "analysis/headerof.h"
#include "analysis/movement.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <cassert>

namespace tavrin {

namespace {

// Rounds and tables with no record are skipped, so the list may hold fewer than Rounds x Tables
// records.
std::vector<tTableRecord> TableRecords(TMovementFile &file)
{
    RequireHeaderWithinModel(file);
    const TMovementRecord &header = HeaderOf(file);
    std::vector<tTableRecord> records;
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            if (const tTableRecord *record = file.FindTable(round, table))
                records.push_back(*record);
        }
    }
    return records;
}

// Counters are sized by it, so a board set beyond the model's is refused.
int HighestBoardSet(const std::vector<tTableRecord> &records)
{
    int highest = 0;
    for (const tTableRecord &record : records) {
        if (record.BoardSet > kMaxModelBoardSets) {
            throw ERangeError("Round " + std::to_string(record.Round) + " table " + std::to_string(record.Table)
                              + ": board set " + std::to_string(record.BoardSet) + " is outside 0 to "
                              + std::to_string(kMaxModelBoardSets));
        }
        // Negative board sets pass here and are refused by RequireNotNegative once the record is
        // counted; an empty list gives 0.
        highest = std::max(highest, record.BoardSet);
    }
    return highest;
}

void RequireNotNegative(const tTableRecord &record, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        if (number < 0) {
            throw ERangeError("Round " + std::to_string(record.Round) + " table " + std::to_string(record.Table)
                              + ": the number " + std::to_string(number) + " is negative");
        }
    }
}

// Counters indexed 1..rows by 1..columns; reading outside them gives 0.
class CountMatrix
{
public:
    // One extra row and column let numbers index from 1 directly; a negative size leaves a single
    // row or column.
    CountMatrix(int rows, int columns)
        : m_rows(std::max(rows, 0) + 1)
        , m_columns(std::max(columns, 0) + 1)
        , m_cells(static_cast<std::size_t>(m_rows) * m_columns, 0)
    {
    }

    int at(int row, int column) const
    {
        // Lets the reports scan ranges wider than the matrix, such as columns up to the highest
        // board set, and read 0 there.
        if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
            return 0;
        return m_cells[static_cast<std::size_t>(row) * m_columns + column];
    }

    int &cell(int row, int column)
    {
        // Callers check each number against the limits and skip zeros before counting.
        assert(row >= 0 && column >= 0 && row < m_rows && column < m_columns && "counted numbers were checked");
        return m_cells[static_cast<std::size_t>(row) * m_columns + column];
    }

private:
    int m_rows;
    int m_columns;
    std::vector<int> m_cells;
};

class TeamMateTable
{
public:
    // Indices run 0..pairs; a stored 0 means no mate.
    explicit TeamMateTable(int pairs)
        : m_mates(static_cast<std::size_t>(std::max(pairs, 0)) + 1, 0)
    {
    }

    void setMate(int pair, int mate)
    {
        // A pair number outside the table is ignored.
        if (pair >= 1 && pair < static_cast<int>(m_mates.size()))
            m_mates[pair] = mate;
    }
    void pair(int a, int b)
    {
        setMate(a, b);
        setMate(b, a);
    }
    int mate(int pair) const
    {
        return pair >= 1 && pair < static_cast<int>(m_mates.size()) ? m_mates[pair] : 0;
    }
    bool holds(int pair) const { return pair >= 1 && pair < static_cast<int>(m_mates.size()); }
    // Moves the list out and leaves the table empty, so it is taken once, at the end.
    std::vector<int> take() { return std::move(m_mates); }

private:
    std::vector<int> m_mates;
};

// Blocks of `size` pairs at each offset: pair i of a block is mate of i + shift (i = 1..shift),
// and the last two of the block are mates.
void PairBlocks(TeamMateTable &mates, std::initializer_list<int> offsets, int size, int shift)
{
    // With offsets {0, 10}, size 10 and shift 4, pairs 1-4 mate 5-8 and 9 mates 10, then 11-14
    // mate 15-18 and 19 mates 20.
    for (int offset : offsets) {
        for (int i = 1; i <= shift; ++i)
            mates.pair(offset + i, offset + i + shift);
        mates.pair(offset + size - 1, offset + size);
    }
}

// The run of pairs the default pattern covers before it repeats.
int DefaultSpan(int tables, int rounds, int sets, int pairs)
{
    const bool oddTables = tables % 2 != 0;
    const bool extraSets = sets == rounds + 1 || sets == rounds + 2 || sets == rounds + 4 || sets == rounds + 6;
    // E.g. 7 tables, 6 rounds and 7 board sets match rounds + 1, so the span is every pair; 8
    // tables and 7 rounds give a span of 8.
    if ((oddTables && extraSets) || (!oddTables && 2 * tables == rounds + 2))
        return pairs;
    return oddTables ? tables + 1 : tables;
}

void BuildQuarterPattern(TeamMateTable &mates, int tables)
{
    // Sixteen tables: four blocks of eight, and pair i of a block mates i + 4.
    if (tables == 16) {
        for (int offset : {0, 8, 16, 24}) {
            for (int i = 1; i <= 4; ++i)
                mates.pair(offset + i, offset + i + 4);
        }
        return;
    }
    const int half = tables / 2;
    const int quarter = tables / 4;
    for (int block = 0; block < 4; ++block) {
        const int offset = block * half;
        // Four blocks of half pairs each; with 12 tables (half 6, quarter 3), pairs 1 and 2 mate 3
        // and 4, 3 and 4 mate 1 and 2, then 5 mates 6, and the next block starts at 7.
        for (int i = 1; i <= half - 2; ++i)
            mates.setMate(offset + i, i < quarter ? offset + i + quarter - 1 : offset + i - quarter + 1);
        mates.pair(offset + half - 1, offset + half);
    }
}

void BuildThirteenTablePattern(TeamMateTable &mates, int span)
{
    mates.pair(span, span - 1);
    for (int pair = 1; pair <= span - 2; ++pair) {
        // Groups of four alternate: 1-4 mate 5-8, 9-12 mate 13-16, 17-20 mate 21-24, and from 21
        // on each pair mates the one four below.
        const bool forward = pair < 21 && ((pair - 1) / 4) % 2 == 0;
        mates.setMate(pair, forward ? pair + 4 : pair - 4);
    }
}

void BuildHalfOddPattern(TeamMateTable &mates, int tables)
{
    const int half = tables / 2;
    // With 14 tables, 1-6 mate 7-12 and 13 mates 14, then 15-20 mate 21-26 and 27 mates 28.
    for (int pair = 1; pair <= half - 1; ++pair) {
        mates.pair(pair, pair + half - 1);
        mates.pair(tables + pair, tables + pair + half - 1);
    }
    mates.pair(tables - 1, tables);
    mates.pair(2 * tables - 1, 2 * tables);
}

void BuildDefaultPattern(TeamMateTable &mates, int span, int pairs)
{
    mates.pair(span, span - 1);
    const int shift = (span - 2) / 2;
    // The first span - 2 pairs split into halves that mate each other; with span 8 (shift 3), 1-3
    // mate 4-6 and 7 mates 8.
    for (int pair = 1; pair <= span - 2; ++pair)
        mates.setMate(pair, pair <= shift ? pair + shift : pair - shift);
    // Pairs past the span repeat the pattern shifted by span, so with span 8 pair 9 mates 8 +
    // mate(1) = 12.
    for (int pair = span + 1; pair <= pairs; ++pair)
        mates.setMate(pair, span + mates.mate(pair - span));
}

void BuildPattern(TeamMateTable &mates, int tables, int rounds, int sets, int pairs)
{
    const int span = DefaultSpan(tables, rounds, sets, pairs);
    // The first rule that matches wins, so the order of these tests decides overlapping cases;
    // span is used only by the thirteen-table and default patterns.
    if (tables % 4 == 0 && ((tables / 4) * 2 == rounds + 2 || rounds == tables / 2)) {
        BuildQuarterPattern(mates, tables);
    } else if (tables == 13 && (rounds == 8 || rounds == 24)) {
        BuildThirteenTablePattern(mates, span);
    } else if (tables % 2 == 0 && (tables / 2) % 2 == 1 && tables != 6 && tables != 10 && 2 * tables == rounds + 2) {
        BuildHalfOddPattern(mates, tables);
    } else if (tables == 15 && rounds != 14 && rounds != 28) {
        PairBlocks(mates, {0, 10, 20}, 10, 4);
    } else if (tables == 21 && rounds == 14) {
        PairBlocks(mates, {0, 14, 28}, 14, 6);
    } else if (tables == 16 && rounds == 10) {
        PairBlocks(mates, {0, 10}, 10, 4);
        PairBlocks(mates, {20}, 12, 5);
    } else if (tables == 18 && rounds == 12) {
        PairBlocks(mates, {0, 12, 24}, 12, 5);
    } else if (tables == 19 && rounds == 12) {
        PairBlocks(mates, {0, 12}, 12, 5);
        PairBlocks(mates, {24}, 14, 6);
    } else {
        BuildDefaultPattern(mates, span, pairs);
    }
}

std::string Times(int count)
{
    return " " + std::to_string(count) + " times";
}

} // namespace

int CheckedPairs(const TMovementFile &file)
{
    const TMovementRecord &header = HeaderOf(file);
    // Two or more winners check numbers up to Tables; a rover or pivot type adds one to 2 x
    // Tables, so 7 tables give 15.
    if (header.Winners > 1)
        return header.Tables;
    const bool rover = header.MovementType == mtNSRover || header.MovementType == mtPivotMitchell;
    return rover ? 2 * header.Tables + 1 : 2 * header.Tables;
}

std::vector<int> BuildTeamMates(const TMovementFile &file)
{
    const TMovementRecord &header = HeaderOf(file);
    const int pairs = CheckedPairs(file);
    // Sized for at least 2 x Tables, so mates up to that number fit even when fewer pairs are
    // checked.
    TeamMateTable mates(std::max(pairs, 2 * header.Tables) + 1);
    if (header.TeamMates.empty()) {
        BuildPattern(mates, header.Tables, header.Rounds, header.BrdSets, pairs);
        return mates.take();
    }
    // Mates listed in the header replace the pattern entirely.
    for (int table = 1; table <= header.Tables; ++table) {
        int a = 0;
        int b = 0;
        // Tables without a mate entry, or whose mates fall outside the table, leave those pairs at
        // 0.
        if (file.GetTeamMates(table, a, b) && mates.holds(a) && mates.holds(b))
            mates.pair(a, b);
    }
    return mates.take();
}

namespace {

// What the pairs checks count: who meets whom in which direction, which boards each pair plays
// (for checked teams, the board set of each meeting), and how often each board set is played.
struct PairsTally {
    PairsTally(int nsLimit, int columns, int highestBoardSet)
        : meetNS(nsLimit, nsLimit)
        , meetEW(nsLimit, nsLimit)
        , boardsNS(nsLimit, columns)
        , boardsEW(nsLimit, columns)
        , setPlays(static_cast<std::size_t>(std::max(highestBoardSet, 0)) + 1, 0)
    {
    }

    CountMatrix meetNS;
    CountMatrix meetEW;
    CountMatrix boardsNS;
    CountMatrix boardsEW;
    std::vector<int> setPlays;
};

// The movement as the pairs checks see it.
struct PairsShape {
    TMovementRecord header;
    int pairs = 0;
    int nsLimit = 0; // an NS rover sits as one pair more
    bool twoWinners = false;
    bool teams = false;
    bool matchRecords = false; // checked teams: the board set of each meeting is kept
    int highestBoardSet = 0;
};

// Counts every table record, reporting those whose numbers are out of range.
void TallyRecords(const std::vector<tTableRecord> &records, const PairsShape &shape, const TAnalysisOptions &options,
                  PairsTally &tally, std::vector<std::string> &lines)
{
    for (const tTableRecord &record : records) {
        // Out-of-range numbers are reported and the record skipped before any counting, so cell()
        // is reached only with numbers inside the matrices.
        if (record.NS > shape.nsLimit) {
            lines.push_back("Error: NS no high " + std::to_string(record.NS));
            continue;
        }
        if (record.EW > shape.pairs) {
            lines.push_back("Error: EW no high " + std::to_string(record.EW));
            continue;
        }
        // Board sets above the header's count are refused only when both options are set;
        // otherwise HighestBoardSet has already sized the counters for them.
        if (options.SwitchHalfBoards && record.BoardSet > shape.header.BrdSets && options.CheckBoards) {
            lines.push_back("Error: Board set no high " + std::to_string(record.BoardSet));
            continue;
        }
        // A zero number leaves the record uncounted, with no message.
        if (record.NS == 0 || record.EW == 0 || record.BoardSet == 0)
            continue;
        RequireNotNegative(record, {record.NS, record.EW, record.BoardSet});

        const int boardSet = record.BoardSet;
        // A switched arrow swaps the directions unless there are two winners; e.g. a switched
        // record NS 3 EW 5 counts as NS 5 against EW 3.
        const bool asFiled = !record.Switched || shape.twoWinners;
        const int ns = asFiled ? record.NS : record.EW;
        const int ew = asFiled ? record.EW : record.NS;
        // setPlays counts how often each board set is played, for ReportBoardSetPlays.
        ++tally.setPlays[boardSet];
        ++tally.meetNS.cell(ns, ew);
        // For checked teams the cell keeps the board set of the meeting instead of a count, so a
        // later meeting overwrites it.
        if (shape.matchRecords)
            tally.boardsNS.cell(ns, ew) = boardSet;
        else
            ++tally.boardsNS.cell(ns, boardSet);
        // Chooses whether EW's view of the meeting goes to the EW matrices or into the NS ones as
        // one shared pool; e.g. with one winner, no teams and no switch, NS 3 EW 5 adds to
        // meetNS(3, 5) and meetNS(5, 3).
        const bool ewPool = shape.twoWinners || (!record.Switched && options.CheckTeams)
                            || (record.Switched && shape.teams);
        CountMatrix &meet = ewPool ? tally.meetEW : tally.meetNS;
        CountMatrix &boards = ewPool ? tally.boardsEW : tally.boardsNS;
        ++meet.cell(ew, ns);
        if (shape.matchRecords)
            boards.cell(ew, ns) = boardSet;
        else
            ++boards.cell(ew, boardSet);
    }
}

// Pairs that meet more than once, and boards a pair plays more than once.
void ReportRepeats(const PairsTally &tally, const PairsShape &shape, const TAnalysisOptions &options,
                   std::vector<std::string> &lines)
{
    const int pairs = shape.pairs;
    // With teams checked, the board matrices hold board sets rather than counts, so repeats are
    // not read from them.
    const bool boardRepeats = options.CheckBoards && !options.CheckTeams;
    // Board sets above the pair numbers are checked too.
    const int lastColumn = boardRepeats ? std::max(pairs, shape.highestBoardSet) : pairs;
    for (int i = 1; i <= pairs; ++i) {
        const std::string pair = std::to_string(i);
        for (int j = 1; j <= lastColumn; ++j) {
            const std::string other = std::to_string(j);
            // Meetings are checked only up to the pair count; repeated meetings give warnings and
            // repeated boards give errors.
            if (options.CheckPairs && j <= pairs && tally.meetNS.at(i, j) > 1)
                lines.push_back("Warning: NS " + pair + " plays EW " + other + Times(tally.meetNS.at(i, j)));
            if (boardRepeats && tally.boardsNS.at(i, j) > 1)
                lines.push_back("Error: NS " + pair + " plays boards " + other + Times(tally.boardsNS.at(i, j)));
            if (options.CheckPairs && j <= pairs && tally.meetEW.at(i, j) > 1)
                lines.push_back("Warning: EW " + pair + " plays NS " + other + Times(tally.meetEW.at(i, j)));
            if (boardRepeats && tally.boardsEW.at(i, j) > 1)
                lines.push_back("Error: EW " + pair + " plays boards " + other + Times(tally.boardsEW.at(i, j)));
        }
    }
}

// Checked teams: each meeting's board set against the one its team mates play.
void ReportTeamMismatches(const PairsTally &tally, const std::vector<int> &teamMates, int pairs,
                          std::vector<std::string> &lines)
{
    auto mateOf = [&](int pair) {
        return pair >= 0 && pair < static_cast<int>(teamMates.size()) ? teamMates[pair] : 0;
    };
    for (int i = 1; i <= pairs; ++i) {
        for (int j = 1; j <= pairs; ++j) {
            // Only pairs that met exactly once are compared.
            if (tally.meetNS.at(i, j) != 1)
                continue;
            const int own = tally.boardsNS.at(i, j);
            // The mates meet in the other direction, so their board set is read from the EW
            // matrix; a pair without a mate reads mate 0, whose cells are never counted and read
            // 0.
            const int mates = tally.boardsEW.at(mateOf(i), mateOf(j));
            if (own == mates)
                continue;
            lines.push_back("Error: NS " + std::to_string(i) + " EW " + std::to_string(j) + " BD "
                            + std::to_string(own) + " Mismatch EW " + std::to_string(mateOf(i)) + " NS "
                            + std::to_string(mateOf(j)) + " BD " + std::to_string(mates));
        }
    }
}

// Board sets 2 to lastSet played more or less often than set 1.
void ReportBoardSetPlays(const std::vector<int> &setPlays, int lastSet, std::vector<std::string> &lines)
{
    auto plays = [&](int boardSet) {
        // Sets past the counted ones read 0, so a lastSet above the highest set played gives
        // "played less" warnings whenever set 1 was played.
        return boardSet < static_cast<int>(setPlays.size()) ? setPlays[boardSet] : 0;
    };
    for (int boardSet = 2; boardSet <= lastSet; ++boardSet) {
        if (plays(boardSet) > plays(1))
            lines.push_back("Warning: Board set " + std::to_string(boardSet) + " played more than set 1");
        else if (plays(boardSet) < plays(1))
            lines.push_back("Warning: Board set " + std::to_string(boardSet) + " played less than set 1");
    }
}

} // namespace

std::vector<std::string> PairsChecks(TMovementFile &file, const TAnalysisOptions &options, int modelBoardSets)
{
    PairsShape shape;
    shape.header = HeaderOf(file);
    const std::vector<tTableRecord> records = TableRecords(file);
    shape.pairs = CheckedPairs(file);
    // An NS rover sits as one extra pair number, so NS may reach pairs + 1.
    shape.nsLimit = shape.header.MovementType == mtNSRover ? shape.pairs + 1 : shape.pairs;
    shape.twoWinners = shape.header.Winners == 2;
    shape.teams = shape.header.MovementType == mtBicyclic;
    shape.matchRecords = shape.teams && options.CheckTeams;
    shape.highestBoardSet = HighestBoardSet(records);
    // Team mates are built only when teams are checked; the empty list is never read otherwise.
    const std::vector<int> teamMates = options.CheckTeams ? BuildTeamMates(file) : std::vector<int>();

    std::vector<std::string> lines;
    // Columns must cover both pair numbers and board sets, since the board matrices are indexed by
    // one or the other.
    PairsTally tally(shape.nsLimit, std::max(shape.nsLimit, shape.highestBoardSet), shape.highestBoardSet);
    TallyRecords(records, shape, options, tally, lines);
    ReportRepeats(tally, shape, options, lines);
    if (options.CheckTeams)
        ReportTeamMismatches(tally, teamMates, shape.pairs, lines);
    if (options.CheckBoards)
        ReportBoardSetPlays(tally.setPlays, options.SwitchHalfBoards ? shape.header.BrdSets : modelBoardSets, lines);
    return lines;
}

TIndividualsFindings IndividualsChecks(TMovementFile &file, const TAnalysisOptions &options)
{
    const TMovementRecord header = HeaderOf(file);
    const std::vector<tTableRecord> records = TableRecords(file);
    const int players = std::max(header.Players, 0);
    const int highestBoardSet = HighestBoardSet(records);
    CountMatrix against(players, players);
    CountMatrix partner(players, players);
    CountMatrix playsBoards(players, std::max(players, highestBoardSet));
    TIndividualsFindings findings;

    for (const tTableRecord &record : records) {
        // Each side packs two players as hundreds and units; e.g. NS 1203 is north 12 and south 3.
        const int north = record.NS / 100;
        const int south = record.NS % 100;
        const int east = record.EW / 100;
        const int west = record.EW % 100;
        const std::pair<const char *, int> seats[] = {{"N", north}, {"S", south}, {"E", east}, {"W", west}};
        // The first seat, in N, S, E, W order, whose number is above the player count is reported,
        // and the record is skipped.
        const auto tooHigh = std::find_if(std::begin(seats), std::end(seats),
                                          [&](const auto &seat) { return seat.second > players; });
        if (tooHigh != std::end(seats)) {
            findings.Problems.push_back(std::string(tooHigh->first) + " no high " + std::to_string(tooHigh->second));
            continue;
        }
        // A header that does not know its board sets yet has nothing to compare with.
        if (options.CheckBoards && header.BrdSets != 0 && record.BoardSet > header.BrdSets) {
            findings.Problems.push_back("Board set no high " + std::to_string(record.BoardSet));
            continue;
        }
        if (north == 0 || south == 0 || east == 0 || west == 0 || record.BoardSet == 0)
            continue;
        RequireNotNegative(record, {north, south, east, west, record.BoardSet});
        // Each NS player faces each EW player, so four pairings are counted, each both ways.
        for (int ns : {north, south}) {
            for (int ew : {east, west}) {
                ++against.cell(ns, ew);
                ++against.cell(ew, ns);
            }
        }
        ++partner.cell(north, south);
        ++partner.cell(south, north);
        ++partner.cell(east, west);
        ++partner.cell(west, east);
        for (int player : {north, east, south, west})
            ++playsBoards.cell(player, record.BoardSet);
    }

    // j also runs over board sets; against and partner cells beyond the player count read 0.
    const int lastBoardSet = std::max(players, highestBoardSet);
    for (int i = 1; i <= players; ++i) {
        for (int j = 1; j <= lastBoardSet; ++j) {
            // Only the largest repeat is kept: above 2 against one opponent, above 1 as partner.
            if (options.CheckPairs && against.at(i, j) > 2)
                findings.MaxAgainst = std::max(findings.MaxAgainst, against.at(i, j));
            if (options.CheckPairs && partner.at(i, j) > 1)
                findings.MaxPartner = std::max(findings.MaxPartner, partner.at(i, j));
            if (options.CheckBoards && playsBoards.at(i, j) > 1) {
                findings.Problems.push_back(std::to_string(i) + " plays boards " + std::to_string(j)
                                            + Times(playsBoards.at(i, j)));
            }
        }
    }
    return findings;
}

std::string VerificationMessage(const TIndividualsFindings &findings, bool verifyCommand)
{
    // Any problem yields an empty message.
    if (!findings.Problems.empty())
        return {};
    if (findings.MaxAgainst == 0 && findings.MaxPartner == 0)
        return verifyCommand ? "Movement appears to be valid" : "";
    std::string message = "Movement appears to be valid but\r\n";
    if (findings.MaxAgainst > 0)
        message += "people play against one person up to " + std::to_string(findings.MaxAgainst) + " times\r\n";
    if (findings.MaxPartner > 0)
        message += "people partner one person up to " + std::to_string(findings.MaxPartner) + " times";
    return message;
}

} // namespace tavrin
