/*
 * Reads a movement text file and appends its tables or its rounds to an open movement.
 * TAppendReader keeps the file's non-blank lines with their line numbers. Plan picks Howell
 * definition lines when the first line holds a comma, and fixed-width digit lines otherwise.
 * Either way a TAppendPlan gathers the new header, round table counts, table records and new
 * tables, and any error is thrown before the movement is touched. AppendMovement then writes the
 * header, rounds and records, then headers for the new tables (read back from their round-1
 * records), and optionally renumbers the E-W pairs.
 */
#include "generators/appendmovement.h"

#include "analysis/instructions.h"
#include "analysis/movement.h"
#include "analysis/texthelpers.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/textfile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace tavrin {

namespace {

// Put in every appended header in place of the old MII.
constexpr double kNotComputedMII = 9.9999;

struct TSourceLine {
    // Counts blank lines too, so error messages point at the file's real line.
    int number = 0; // in the file, counting blank lines
    std::string text;
};

// What the append will write, gathered whole before the movement is touched.
struct TAppendPlan {
    TMovementRecord header;
    std::map<int, int> roundTables; // round -> its Tables
    std::vector<tTableRecord> records;
    // Their headers can be written only after the records are in the file, because the
    // instructions are read from round 1.
    std::vector<int> newTables; // tables that get a header with their round-1 instructions
};

std::string Trimmed(std::string_view text)
{
    // Spaces, tabs and carriage returns are trimmed; a line of only these gives an empty string.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool EndsWithIdv(const std::string &path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    // The letters are compared case-blind by setting bit 0x20, so ".IDV" and ".Idv" also match.
    // The extension must be four characters, dot included.
    return extension.size() == 4 && (extension[1] | 0x20) == 'i' && (extension[2] | 0x20) == 'd'
           && (extension[3] | 0x20) == 'v';
}

// The number before the first blank of the file's base name ("28 players.idv"), when there is one.
std::optional<int> PlayersInName(const std::string &path)
{
    const std::string stem = std::filesystem::path(path).stem().string();
    const auto blank = stem.find(' ');
    // Only one or two digits count: "28 players.idv" gives 28, while "128 players" or a name with
    // no blank gives none.
    if (blank == std::string::npos || blank == 0 || blank > 2 || !IsAllDigits(stem.substr(0, blank)))
        return std::nullopt;
    return std::stoi(stem.substr(0, blank));
}

class TAppendReader
{
public:
    TAppendReader(const TMovementFile &file, const std::string &path, const TAppendOptions &options)
        : m_path(path)
        , m_options(options)
        , m_old(*file.GetHeader())
        , m_individuals(EndsWithIdv(path))
    {
        // Blank lines are dropped here; every check and plan sees only the lines that hold text.
        const std::vector<std::string> lines = ReadTextLines(path);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (!Trimmed(lines[index]).empty())
                m_lines.push_back({static_cast<int>(index) + 1, lines[index]});
        }
    }

    TAppendPlan Plan()
    {
        const int count = static_cast<int>(m_lines.size());
        if (m_lines.empty())
            throw EAppendError(kNotAMovementFile);
        // An individuals file must meet a movement whose class is not pairs, and a pairs file must
        // meet a pairs movement.
        if (m_individuals != (m_old.MovementClass != mcPairs))
            throw EAppendError(m_path + (m_individuals ? ": an individuals file for a pairs movement"
                                                       : ": a pairs file for an individuals movement"));
        // When tables are appended, the file may have fewer lines than the movement has rounds,
        // but not more.
        if (!m_options.AppendRounds && count > m_old.Rounds)
            throw EAppendError(std::string(kIncorrectRounds) + " " + std::to_string(count));
        // Only the first line decides the format.
        if (m_lines.front().text.find(',') != std::string::npos)
            return HowellPlan();
        // In digit format, any character of the first line above code 64 ('A' and up) rejects the
        // file.
        for (unsigned char c : m_lines.front().text) {
            if (c > 64)
                throw EAppendError(kNotAMovementFile);
        }
        return DigitPlan();
    }

private:
    [[noreturn]] void Fail(const TSourceLine &line, const std::string &what) const
    {
        throw EAppendError(m_path + ", line " + std::to_string(line.number) + ": " + what);
    }

    // The two-character field at 1-based character `position`.
    int Field(const TSourceLine &line, int position) const
    {
        // The two characters are trimmed, so " 7" reads as 7, but two blanks are not a number.
        const std::string text = Trimmed(std::string_view(line.text).substr(position - 1, 2));
        if (text.empty() || !IsAllDigits(text))
            Fail(line, "\"" + line.text.substr(position - 1, 2) + "\" at character " + std::to_string(position)
                           + " is not a number");
        return std::stoi(text);
    }

    // A pair or player number with the offset added; an empty seat stays empty.
    int Pair(const TSourceLine &line, int number, int offset) const
    {
        // An empty seat stays 0, so the offset is never added to it.
        if (number == 0)
            return 0;
        const int pair = number + offset;
        if (pair > kMaxModelPairNo)
            Fail(line, (m_individuals ? "player " : "pair ") + std::to_string(pair) + " is above "
                           + std::to_string(kMaxModelPairNo));
        return pair;
    }

    int BoardSet(const TSourceLine &line, int set) const
    {
        if (set > kMaxModelBoardSets)
            Fail(line, "board set " + std::to_string(set) + " is above " + std::to_string(kMaxModelBoardSets));
        return set;
    }

    // The record for file table `fileTable` of one line. For pairs, table k starts at character 6k
    // - 5: table 2 reads N-S at 7, E-W at 9 and the set at 11.
    tTableRecord ReadTable(const TSourceLine &line, int round, int table, int fileTable, int pairOffset,
                           int setOffset) const
    {
        tTableRecord record{round, table, 0, 0, 0, false};
        if (!m_individuals) {
            const int at = 6 * fileTable - 5;
            record.NS = Pair(line, Field(line, at), pairOffset);
            record.EW = Pair(line, Field(line, at + 2), pairOffset);
            record.BoardSet = BoardSet(line, Field(line, at + 4) + setOffset);
            return record;
        }
        // For individuals, table k starts at character 12k - 11: N at 1, E at 3, S at 7, W at 9
        // and the set at 11; characters 5-6 are not read.
        const int at = 12 * fileTable - 11;
        const int north = Pair(line, Field(line, at), pairOffset);
        const int east = Pair(line, Field(line, at + 2), pairOffset);
        const int south = Pair(line, Field(line, at + 6), pairOffset);
        const int west = Pair(line, Field(line, at + 8), pairOffset);
        // A side's two players are packed into one number: north 3 and south 7 give 307.
        record.NS = north * 100 + south;
        record.EW = east * 100 + west;
        record.BoardSet = BoardSet(line, Field(line, at + 10) + setOffset);
        return record;
    }

    TAppendPlan DigitPlan()
    {
        const int width = m_individuals ? 12 : 6;
        // Rounded down: a pairs first line of 20 characters gives 3 tables.
        const int fileTables = static_cast<int>(m_lines.front().text.size()) / width;
        if (fileTables == 0)
            Fail(m_lines.front(), "too short for one table");
        if (m_options.AppendRounds && fileTables != m_old.Tables)
            throw EAppendError(kTablesNotEqual);
        const int count = static_cast<int>(m_lines.size());
        const int oldTables = m_old.Tables;
        const int oldRounds = m_old.Rounds;

        TAppendPlan plan;
        TMovementRecord &header = plan.header;
        header = m_old;
        if (m_individuals)
            header.MovementType = 30;
        header.MII = kNotComputedMII;
        header.Balance = mbNotBalanced;
        // Appending rounds adds the file's lines to the rounds and the old round count to the
        // sets. Appending tables adds the file's tables to the table count.
        if (m_options.AppendRounds) {
            header.Rounds += count;
            header.BrdSets += oldRounds;
        } else {
            header.Tables += fileTables;
        }
        if (header.Tables > kMaxModelTables || header.Rounds > kMaxModelRounds)
            Fail(m_lines.front(), "the movement would have " + std::to_string(header.Tables) + " tables and "
                                      + std::to_string(header.Rounds) + " rounds, more than it can hold");
        const std::optional<int> named = m_individuals ? PlayersInName(m_path) : std::nullopt;
        // For individuals, a player count in the file name wins over four a table.
        header.Players = named ? *named : (m_individuals ? 4 : 2) * header.Tables;
        int pairOffset = 0;
        // With one winner the file's numbers move past the old seats: 5 old pairs tables give
        // offset 10, so file pair 1 becomes 11. With two winners the offset is the old table
        // count.
        if (!m_options.AppendRounds || m_options.AddTables)
            pairOffset = m_old.Winners == 2 ? oldTables : (m_individuals ? 4 : 2) * oldTables;
        if (m_options.AppendRounds && m_options.AddTables)
            header.Players += pairOffset;
        // Board sets are shifted only when rounds are appended with "Add sets".
        const int setOffset = m_options.AppendRounds && m_options.AddSets ? m_old.BrdSets : 0;

        for (int k = 1; k <= count; ++k) {
            const TSourceLine &line = m_lines[k - 1];
            // Every line must hold the tables counted on the first line; any characters beyond
            // them are ignored.
            if (static_cast<int>(line.text.size()) < fileTables * width)
                Fail(line, std::to_string(line.text.size()) + " characters, too few for " + std::to_string(fileTables)
                               + " tables");
            // Appended rounds follow the old rounds at tables 1.., while appended tables follow
            // the old tables in rounds 1...
            const int round = m_options.AppendRounds ? oldRounds + k : k;
            const int firstTable = m_options.AppendRounds ? 1 : oldTables + 1;
            for (int table = 1; table <= fileTables; ++table)
                plan.records.push_back(
                    ReadTable(line, round, firstTable + table - 1, table, pairOffset, m_options.AppendRounds ? setOffset : 0));
        }
        // Appended rounds keep the old table count, and no table is new.
        if (m_options.AppendRounds) {
            for (int k = 1; k <= count; ++k)
                plan.roundTables[oldRounds + k] = oldTables;
            return plan;
        }
        // Every old round takes the new table count. Rounds after the file's last line get empty
        // records for the new tables: 7 old rounds and 5 lines leave rounds 6 and 7 blank there.
        for (int round = 1; round <= oldRounds; ++round) {
            plan.roundTables[round] = header.Tables;
            for (int table = oldTables + 1; round > count && table <= header.Tables; ++table)
                plan.records.push_back({round, table, 0, 0, 0, false});
        }
        for (int table = oldTables + 1; table <= header.Tables; ++table)
            plan.newTables.push_back(table);
        return plan;
    }

    int HowellNumber(const TSourceLine &line, const std::string &text) const
    {
        const std::string trimmed = Trimmed(text);
        // One or two digits only, after trimming.
        if (trimmed.empty() || trimmed.size() > 2 || !IsAllDigits(trimmed))
            Fail(line, std::string(kNotAMovementFile) + ": \"" + text + "\" is not a number");
        return std::stoi(trimmed);
    }

    // One line of the Howell definition: a block of tables after those already there.
    void AppendHowellBlock(const TSourceLine &line, const std::vector<std::string> &items, TAppendPlan &plan)
    {
        // Item 0 is "tables" or "tables/limit"; the limit defaults to twice the tables. Item 1 is
        // never read, so the tables start at item 2.
        const int before = plan.header.Tables;
        const std::string first = items[0];
        const auto slash = first.find('/');
        const int tables = HowellNumber(line, first.substr(0, slash));
        int limit = slash == std::string::npos ? 2 * tables : HowellNumber(line, first.substr(slash + 1));
        if (tables == 0)
            Fail(line, std::string(kNotAMovementFile) + ": no tables");
        // The limit is raised past the pairs of the tables already there, like every pair number
        // of the block.
        limit += 2 * before;
        // The block uses the movement's rounds, and at least one.
        const int rounds = std::max(plan.header.Rounds, 1);
        plan.header.Rounds = rounds;
        plan.header.Tables = before + tables;
        plan.header.Players = 2 * plan.header.Tables;
        if (plan.header.Tables > kMaxModelTables)
            Fail(line, "the movement would have " + std::to_string(plan.header.Tables) + " tables, more than it can hold");

        std::size_t next = 2;
        std::optional<std::string> partner;
        int set = 1;
        // A table item is "ns-ew", or one number used for both sides. In "a/b", the part after the
        // slash is the next table, which shares this table's set.
        for (int k = 1; k <= tables; ++k) {
            std::string text;
            bool sharesNext = false;
            if (partner) {
                text = *partner;
                partner.reset();
            } else {
                if (next >= items.size())
                    Fail(line, std::string(kNotAMovementFile) + ": too few tables for " + std::to_string(tables));
                text = items[next++];
                if (const auto split = text.find('/'); split != std::string::npos) {
                    partner = text.substr(split + 1);
                    text = text.substr(0, split);
                    sharesNext = true;
                }
            }
            const auto dash = text.find('-');
            const int ns = HowellNumber(line, text.substr(0, dash));
            const int ew = dash == std::string::npos ? ns : HowellNumber(line, text.substr(dash + 1));
            for (int round = 1; round <= rounds; ++round) {
                const int table = before + k;
                plan.records.push_back({round, table, Rotated(line, ns + 2 * before, round, limit, before),
                                        Rotated(line, ew + 2 * before, round, limit, before),
                                        RotatedSet(line, set, round, rounds), false});
            }
            if (sharesNext)
                continue;
            int skipped = 0;
            // An "R" item after a table skips sets: "R" skips one, "2R" skips two, so the set
            // advances by 1 + skipped.
            if (next < items.size() && items[next].find('R') != std::string::npos) {
                const std::string skip = Trimmed(items[next++]);
                const std::string count = skip.substr(0, skip.find('R'));
                skipped = count.empty() ? 1 : HowellNumber(line, count);
            }
            set += 1 + skipped;
        }
        for (int round = 1; round <= rounds; ++round)
            plan.roundTables[round] = plan.header.Tables;
        for (int table = before + 1; table <= plan.header.Tables; ++table)
            plan.newTables.push_back(table);
    }

    // A pair below the rotation limit moves on one a round, cycling below the limit.
    int Rotated(const TSourceLine &line, int pair, int round, int limit, int oldTables) const
    {
        int moved = pair;
        if (pair < limit)
            moved = pair + round - 1 < limit ? pair + round - 1 : pair + round - limit;
        // A moved pair must not fall among the old tables' pairs, 1..2 * oldTables.
        if (moved <= 2 * oldTables)
            Fail(line, "round " + std::to_string(round) + " would seat pair " + std::to_string(moved)
                           + ", a pair of the tables already there");
        if (moved > kMaxModelPairNo)
            Fail(line, "pair " + std::to_string(moved) + " is above " + std::to_string(kMaxModelPairNo));
        return moved;
    }

    int RotatedSet(const TSourceLine &line, int set, int round, int rounds) const
    {
        // The set moves up by round - 1 and wraps within 1..rounds: set 3 in round 4 of 5 gives 3
        // + 4 - 5 - 1 = 1.
        return BoardSet(line, set + round - 1 <= rounds ? set + round - 1 : set + round - rounds - 1);
    }

    TAppendPlan HowellPlan()
    {
        // Howell blocks always add tables; the append options play no part here, and the old round
        // count is kept.
        TAppendPlan plan;
        plan.header = m_old;
        plan.header.MII = kNotComputedMII;
        plan.header.Balance = mbNotBalanced;
        for (const TSourceLine &line : m_lines) {
            std::vector<std::string> items;
            SplitCsvLine(line.text, items);
            // Lines with fewer than three items are ignored; each other line adds a block after
            // the tables added so far.
            if (items.size() > 2)
                AppendHowellBlock(line, items, plan);
        }
        return plan;
    }

    std::string m_path;
    TAppendOptions m_options;
    TMovementRecord m_old;
    bool m_individuals = false;
    std::vector<TSourceLine> m_lines;
};

void WriteNewTableHeaders(TMovementFile &file, const std::vector<int> &tables, bool individuals)
{
    for (int table : tables) {
        tTableHeader header{table, {}, {}, {}, {}};
        if (individuals) {
            // Individuals tables get an instruction for each of the four seats, and pairs tables
            // only N-S and E-W.
            header.North = PlayerInstruction(file, table, 1, 0);
            header.South = PlayerInstruction(file, table, 1, 1);
            header.East = PlayerInstruction(file, table, 1, 2);
            header.West = PlayerInstruction(file, table, 1, 3);
        } else {
            header.North = NSInstruction(file, table, 1);
            header.East = EWInstruction(file, table, 1);
        }
        file.PutTableHeader(header);
    }
}

} // namespace

void AppendMovement(TMovementFile &file, const std::string &textFile, const TAppendOptions &options)
{
    if (!file.GetHeader())
        throw EAppendError("No movement open");
    // All reading and checking happens in Plan, so an EAppendError leaves the movement as it was.
    const TAppendPlan plan = TAppendReader(file, textFile, options).Plan();
    // The header comes first, then the rounds, then the records; the table headers come last
    // because they read the records back.
    file.SetHeader(plan.header);
    for (const auto &[round, tables] : plan.roundTables)
        file.PutRound({round, tables});
    for (const tTableRecord &record : plan.records)
        file.PutTable(record);
    WriteNewTableHeaders(file, plan.newTables, EndsWithIdv(textFile));
    // Renumbering runs on the full movement, including its old tables.
    if (options.Resequence)
        ResequencePairs(file);
}

void ResequencePairs(TMovementFile &file)
{
    const TMovementRecord header = *file.GetHeader();
    for (int round = 1; round <= header.Rounds; ++round) {
        // Rounds with no round record are left unchanged.
        const tRoundRecord *roundRecord = file.FindRound(round);
        if (!roundRecord)
            continue;
        const int tables = roundRecord->Tables;
        // Numbering starts at the table that seats E-W pair 1, or at table 1 when none does.
        int start = 1;
        for (int table = 1; table <= tables; ++table) {
            const tTableRecord *record = file.FindTable(round, table);
            if (record && record->EW == 1) {
                start = table;
                break;
            }
        }
        int pair = 1;
        // The tables are walked round from `start`: with 4 tables and pair 1 at table 3, tables 3,
        // 4, 1 and 2 get E-W pairs 1 to 4. A table with no record uses no number.
        for (int step = 0; step < tables; ++step) {
            const int table = (start - 1 + step) % tables + 1;
            const tTableRecord *found = file.FindTable(round, table);
            if (!found)
                continue;
            tTableRecord record = *found;
            record.EW = pair++;
            file.PutTable(record);
        }
    }
}

} // namespace tavrin
