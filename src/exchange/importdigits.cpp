// The digit-line files of the scoring program that numbers every seat with two digits, and the
// one-line Howell definitions read through the same choice.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"
#include "store/textfile.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr const char *kHowellReference = "Duplicate bridge schedules";
constexpr const char *kDigitReference = "Qor Scorer";

// True when any character before the last has a byte value above 64, which digits, blanks and most
// punctuation do not. The last character is never looked at.
bool HasLetterBeforeLast(std::string_view line)
{
    return line.size() > 1 && std::any_of(line.begin(), line.end() - 1, [](char c) {
               return static_cast<unsigned char>(c) > 64;
           });
}

// Only the text from the last dot is compared, case-sensitively. "a.idv" matches, but "a.IDV" and
// "a.idv.txt" do not.
bool IsIdvName(const std::string &path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && name.compare(dot, std::string::npos, ".idv") == 0;
}

// Individuals files may carry the number of players in their name: "13 players.idv".
int PlayersFromName(const std::string &path, int tables)
{
    // FileStem cuts at the first dot, so "13 players.v2.idv" gives "13 players".
    const std::string stem = FileStem(path);
    const std::size_t blank = stem.find(' ');
    if (blank == std::string::npos)
        return 4 * tables;
    const std::optional<int> players = NumberOf(std::string_view(stem).substr(0, blank));
    // The first word must be all digits, or the default of four per table is used. For example,
    // "Howell 5.idv" with 3 tables gives 12.
    return players && IsAllDigits(TrimmedText(std::string_view(stem).substr(0, blank))) ? *players : 4 * tables;
}

std::string IndividualsName(const std::string &path)
{
    // Example: "13 players (v).idv" is cut at the parenthesis to "13 players ". No dot is left, so
    // it returns trimmed and quoted as "13 players".
    std::string name = FileNameOf(path);
    name = name.substr(0, name.find('('));
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    return Quoted(TrimmedText(name));
}

TReadResult ReadDigitLines(const TSourceFile &file, const std::vector<TSourceLine> &lines, const TImportOptions &options)
{
    // Either an .idv name or the convert option makes each table 12 characters wide instead of 6.
    const bool individuals = IsIdvName(file.path()) || options.convertToIndividuals;
    TReadResult result;
    result.movementClass = individuals ? 1 : 0;
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.MovementClass = result.movementClass;
    // The table count comes from the first line alone. A later line too short for that count fails
    // inside TwoDigits.
    header.Tables = static_cast<int>(lines.front().text.size() / 6);
    if (individuals)
        header.Tables /= 2;
    // Each non-empty line is one round and brings its own board set, so sets equal rounds.
    header.Rounds = static_cast<int>(lines.size());
    header.BrdSets = header.Rounds;
    header.BrdPerSet = 3;
    header.Reference = kDigitReference;
    header.Balance = mbNotBalanced;
    movement.described = true;
    if (header.Tables < 1 || header.Tables > MaxKeyNumber)
        file.failLine(lines.front().number, "the first line seats " + std::to_string(header.Tables)
                                                + " tables; a movement has 1 to 99");
    // lines[99] is the 100th line, the first beyond the limit, and exists because size exceeds 99.
    if (header.Rounds > MaxKeyNumber)
        file.failLine(lines[MaxKeyNumber].number, "more than 99 rounds");

    for (int round = 1; round <= header.Rounds; ++round) {
        const TSourceLine &line = lines[round - 1];
        for (int table = 1; table <= header.Tables; ++table) {
            tTableRecord record{round, table, 0, 0, 0, false};
            if (!individuals) {
                // Pairs tables take six characters each, counted from 1. Table 1 reads N-S at 1,
                // E-W at 3 and the set at 5; table 2 starts at 7.
                const std::size_t at = 6 * static_cast<std::size_t>(table) - 5;
                record.NS = TwoDigits(file, line, at);
                record.EW = TwoDigits(file, line, at + 2);
                record.BoardSet = TwoDigits(file, line, at + 4);
            } else {
                // Individual tables take twelve characters, six two-digit groups, with table t
                // starting at 12t − 11.
                const std::size_t at = 12 * static_cast<std::size_t>(table) - 11;
                int g[6];
                for (int i = 0; i < 6; ++i)
                    g[i] = TwoDigits(file, line, at + 2 * i);
                if (options.convertToIndividuals) {
                    // Converting joins groups 0 and 1 into N-S and groups 3 and 4 into E-W, and
                    // uses the round as board set. "010203040506" yields N-S 102 and E-W 405;
                    // groups 2 and 5 go unused.
                    record.NS = g[0] * 100 + g[1];
                    record.EW = g[3] * 100 + g[4];
                    record.BoardSet = round;
                } else {
                    // Otherwise N-S joins groups 0 and 3, E-W groups 1 and 4, and group 5 is the
                    // board set. "010203040506" yields N-S 104, E-W 205 and set 6; group 2 goes
                    // unused.
                    record.NS = g[0] * 100 + g[3];
                    record.EW = g[1] * 100 + g[4];
                    record.BoardSet = g[5];
                }
            }
            movement.tables.push_back(record);
        }
    }
    if (individuals) {
        header.MovementType = mtiHowelltype;
        header.Players = PlayersFromName(file.path(), header.Tables);
        header.Name = IndividualsName(file.path());
        header.Winners = 1;
    } else {
        header.MovementType = mtUndefined;
        header.Players = 2 * header.Tables;
        header.Name = Quoted(FileStem(file.path()));
        // Records were pushed round by round, so the first Tables records are round 1.
        header.Winners = WinnersOf({movement.tables.begin(), movement.tables.begin() + header.Tables});
    }
    CheckParsedMovement(movement, file.where());
    result.movements.push_back(std::move(movement));
    return result;
}

TParsedMovement ReadHowellLine(std::string_view text, const std::string &where)
{
    const auto refuse = [&](const std::string &why) -> void { throw EImportError(where + kNotAMovementFile + ": " + why); };
    std::vector<std::string> items;
    // ReadHowellLines passes only lines of three or more items, so items[0] and items[1] exist.
    SplitCsvLine(text, items);

    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    const std::string size(TrimmedText(items[0]));
    const std::size_t slash = size.find('/');
    // items[0] is "T" for T tables or "T/P" for P pairs. The table count is read up to the slash.
    const std::optional<int> tables = NumberOf(std::string_view(size).substr(0, slash));
    std::optional<int> pairs = tables ? std::optional<int>(2 * *tables) : std::nullopt;
    header.MovementType = mtHowell;
    if (slash != std::string::npos) {
        header.MovementType = mt3QHowell;
        // At most five characters after the slash are read as the pair count.
        pairs = NumberOf(std::string_view(size).substr(slash + 1, 5));
    }
    if (!tables || !pairs)
        refuse("\"" + size + "\" is not a number of tables");
    // Rounds are pairs − 1, so the pair count must be 2 to 100.
    if (*tables < 1 || *tables > MaxKeyNumber || *pairs < 2 || *pairs - 1 > MaxKeyNumber)
        refuse("\"" + size + "\" gives no movement of 1 to 99 tables and rounds");
    const int players = *pairs;
    // Pairs from P up stay where round 1 seats them.
    const int highestPair = std::max(players, 2 * *tables);
    header.Tables = *tables;
    // Example: "4" gives 8 pairs and 7 rounds, while "4/7" gives 6 rounds.
    header.Rounds = players - 1;
    header.BrdSets = header.Rounds;
    // Players stays 2 × Tables even when P is given.
    header.Players = 2 * header.Tables;
    header.Winners = 1;
    header.BrdPerSet = 3;
    header.Reference = kHowellReference;
    header.Balance = mbNotBalanced;
    const std::string &title = items[1];
    const std::size_t colon = title.find(':');
    // The title before the first colon becomes the name. Up to 20 characters after the colon
    // become the page.
    header.Name = Quoted(title.substr(0, colon));
    header.Page = colon == std::string::npos ? std::string() : title.substr(colon + 1, 20);
    movement.described = true;

    // Round-one items start at index 2, after the size and the title.
    const std::vector<tTableRecord> roundOne = ReadHowellRoundOne(items, 2, header.Tables, highestPair, where);

    const int rounds = header.Rounds;
    for (int round = 1; round <= rounds; ++round) {
        for (const tTableRecord &first : roundOne) {
            const auto moved = [&](int pair) {
                if (pair >= players)
                    return pair;
                // Pairs below P advance by round − 1 within 1 to P − 1. With P = 8, pair 6 in
                // round 3 reaches 6 + 2 = 8, which is not below 8, so it becomes 6 + 3 − 8 = 1.
                return pair + round - 1 < players ? pair + round - 1 : pair + round - players;
            };
            // Board sets advance the same way within 1 to rounds. With 7 rounds, set 6 in round 3
            // reaches 8, so it becomes 6 + 3 − 7 − 1 = 1.
            const int set = first.BoardSet + round - 1 <= rounds ? first.BoardSet + round - 1
                                                                 : first.BoardSet + round - rounds - 1;
            movement.tables.push_back({round, first.Table, moved(first.NS), moved(first.EW), set, false});
        }
    }
    CheckParsedMovement(movement, where);
    return movement;
}

TReadResult ReadHowellLines(const TSourceFile &file, const std::vector<TSourceLine> &lines)
{
    TReadResult result;
    for (const TSourceLine &line : lines) {
        std::vector<std::string> items;
        SplitCsvLine(line.text, items);
        // Lines with fewer than three items are skipped without any message.
        if (items.size() < 3)
            continue;
        try {
            // Each line is read on its own. An import error refuses only that line, with its
            // number in the message.
            result.movements.push_back(ReadHowellLine(line.text, LineContext(file.path(), line.number)));
        } catch (const EImportError &error) {
            result.refusedLines.push_back(error.what());
        }
    }
    return result;
}

} // namespace

int TwoDigits(const TSourceFile &file, const TSourceLine &line, std::size_t position)
{
    // position counts from 1 and must be at least 1. The characters at position and position + 1
    // must both exist, so position 7 reads the 7th and 8th characters.
    if (line.text.size() < position + 1)
        file.failLine(line.number, "the line ends at character " + std::to_string(line.text.size())
                                       + "; a number is missing at character " + std::to_string(position));
    const std::string_view digits = line.text.substr(position - 1, 2);
    if (!IsAllDigits(digits))
        file.failLine(line.number, "\"" + std::string(digits) + "\" at character " + std::to_string(position)
                                       + " is not a two-digit number");
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

bool ReadSeats(std::string_view text, tTableRecord &table)
{
    const std::size_t dash = text.find('-');
    const std::optional<int> ns = NumberOf(text.substr(0, dash));
    // Without a dash, one number fills both seats. "3-5" gives N-S 3 and E-W 5, while "3" gives 3
    // and 3.
    const std::optional<int> ew = dash == std::string_view::npos ? ns : NumberOf(text.substr(dash + 1));
    if (!ns || !ew)
        return false;
    table.NS = *ns;
    table.EW = *ew;
    return true;
}

std::optional<int> SkipOf(std::string_view item)
{
    const std::string_view text = TrimmedText(item);
    // "R" or "r" alone is a skip of 1, "3R" a skip of 3 and "0R" a skip of 0. Anything else, or a
    // count above 99, is no skip.
    if (text.empty() || (text.back() != 'R' && text.back() != 'r'))
        return std::nullopt;
    if (text.size() == 1)
        return 1;
    const std::optional<int> skip = NumberOf(text.substr(0, text.size() - 1));
    if (!skip || *skip < 0 || *skip > MaxKeyNumber)
        return std::nullopt;
    return skip;
}

std::vector<tTableRecord> ReadHowellRoundOne(const std::vector<std::string> &items, std::size_t first, int tables,
                                             int highestPair, const std::string &where)
{
    const auto refuse = [&](const std::string &why) -> void { throw EImportError(where + kNotAMovementFile + ": " + why); };
    // Skips may stand before a table, as the export writes them.
    std::size_t next = first;
    int boardSet = 1;
    // An item written "a-b/c-d" is two tables sharing one board set. The part after the slash
    // waits in secondHalf for the next table.
    std::string secondHalf;
    bool pending = false;
    std::vector<tTableRecord> roundOne;
    for (int t = 1; t <= tables; ++t) {
        std::string tableText;
        bool firstOfPair = false;
        // A waiting second half is used without consuming an item. An empty one falls through to
        // read the next item.
        if (pending && !TrimmedText(secondHalf).empty()) {
            tableText = secondHalf;
        } else {
            while (next < items.size()) {
                const std::optional<int> skip = SkipOf(items[next]);
                if (!skip)
                    break;
                // Skips met while a second half is pending do not move the board set.
                if (!pending)
                    boardSet += *skip;
                ++next;
            }
            if (next >= items.size())
                refuse("round 1 seats " + std::to_string(t - 1) + " of " + std::to_string(tables) + " tables");
            tableText = items[next++];
            const std::size_t half = tableText.find('/');
            if (half != std::string::npos) {
                secondHalf = tableText.substr(half + 1);
                tableText = tableText.substr(0, half);
                firstOfPair = true;
            }
        }
        pending = false;
        tTableRecord table{1, t, 0, 0, boardSet, false};
        if (!ReadSeats(TrimmedText(tableText), table))
            refuse("\"" + tableText + "\" is not a table's pairs");
        if (table.NS < 1 || table.EW < 1 || table.NS > highestPair || table.EW > highestPair)
            refuse("\"" + tableText + "\" seats a pair outside 1 to " + std::to_string(highestPair));
        roundOne.push_back(table);
        // The first of a slashed pair leaves boardSet unchanged, so the second half plays the same
        // set.
        if (firstOfPair) {
            pending = true;
            continue;
        }
        const std::optional<int> skip = next < items.size() ? SkipOf(items[next]) : std::nullopt;
        if (skip)
            ++next;
        // A skip right after a table is consumed and adds its count to the step of one. Example:
        // "1-2", "R", "3-4/5-6", "7-8" give tables 1 to 4 the sets 1, 3, 3 and 4.
        boardSet += 1 + skip.value_or(0);
    }

    return roundOne;
}

TReadResult ReadQorFile(const TSourceFile &file, const TImportOptions &options)
{
    const std::vector<TSourceLine> lines = file.nonEmptyLines();
    if (lines.empty())
        file.failFile(std::string(kNotAMovementFile) + ": the file holds no line");
    const std::string_view first = lines.front().text;
    // Order matters here: any comma in the first line sends the file to the Howell-line reader,
    // even if it holds letters.
    if (first.find(',') != std::string_view::npos)
        return ReadHowellLines(file, lines);
    // A first line of exactly two characters goes to ReadKelvornFile.
    if (first.size() == 2)
        return ReadKelvornFile(file);
    // Any other first line must be digits, and a letter refuses the file.
    if (HasLetterBeforeLast(first))
        file.failLine(lines.front().number, kNotAMovementFile);
    return ReadDigitLines(file, lines, options);
}

} // namespace tavrin
