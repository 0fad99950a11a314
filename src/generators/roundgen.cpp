/*
 * Copies one round of the open movement into another, table by table. One rule governs pair or
 * player numbers and another governs board sets. Both processing steps resolve the chosen tables
 * and copy every source table record first. Each then reads the target table, changes its board
 * set and seats, and writes it back with PutTable. Pair numbers are stepped whole; individual
 * seats are unpacked from NS and EW, moved by step or rotation, and packed again. IncRound moves
 * target and source on together between steps.
 */
#include "generators/roundgen.h"

#include "store/movementfile.h"

#include <algorithm>
#include <array>
#include <set>

namespace tavrin {

namespace {

std::optional<int> TableNumber(const std::string &text)
{
    // At most three digits, so stoi cannot overflow; an empty text, a sign or any other character
    // gives nothing, which the list parser treats as a refusal.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

std::vector<std::string> ListItems(const std::string &list)
{
    std::vector<std::string> items;
    std::string item;
    // The appended comma flushes the last item; runs of separators give no empty items, so "1, ,3"
    // yields 1 and 3.
    for (char c : list + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
            continue;
        }
        item += c;
    }
    return items;
}

std::optional<std::vector<int>> SelectedTables(const TRoundGenOptions &options, int tables)
{
    // With AllTables set the list text is not read and every table 1..tables is returned.
    if (!options.AllTables)
        return ParseTableList(options.Tables, tables);
    std::vector<int> all;
    for (int table = 1; table <= tables; ++table)
        all.push_back(table);
    return all;
}

using TPlayers = std::array<int, 4>; // by TRoundSeat

TPlayers PlayersOf(const tTableRecord &record)
{
    // NS packs North and South as North * 100 + South and EW packs East and West alike, so 1203
    // unpacks to North 12, South 3; the array order matches TRoundSeat.
    return {record.NS / 100, record.NS % 100, record.EW / 100, record.EW % 100};
}

// For each seat, the seats whose player it takes, first ticked one first.
constexpr std::array<std::array<int, 3>, 4> kClockwiseFrom = {{
    {rsWest, rsSouth, rsEast},
    {rsEast, rsNorth, rsWest},
    {rsNorth, rsWest, rsSouth},
    {rsSouth, rsEast, rsNorth},
}};
constexpr std::array<std::array<int, 3>, 4> kAntiClockwiseFrom = {{
    {rsEast, rsSouth, rsWest},
    {rsWest, rsNorth, rsEast},
    {rsSouth, rsWest, rsNorth},
    {rsNorth, rsEast, rsSouth},
}};

TPlayers Rotated(const TPlayers &source, const TRoundGenOptions &options)
{
    // Each ticked seat takes the player of the first ticked seat in its row, and unticked seats
    // keep theirs. Clockwise with all four ticked, North takes West's player. With only North and
    // South ticked, North skips West and takes South's, and South takes North's, a swap.
    const auto &from = options.Clockwise ? kClockwiseFrom : kAntiClockwiseFrom;
    TPlayers seated = source;
    for (int seat = 0; seat < 4; ++seat) {
        if (!options.Seats[seat])
            continue;
        for (int other : from[seat]) {
            if (options.Seats[other]) {
                seated[seat] = source[other];
                break;
            }
        }
    }
    return seated;
}

TPlayers NewPlayers(const TPlayers &source, const TRoundGenOptions &options)
{
    if (options.Numbers.Rule == rrRotate)
        return Rotated(source, options);
    // Copy returns the source players at every seat, ticked or not; only increment and decrement
    // step the ticked seats.
    TPlayers seated = source;
    if (options.Numbers.Rule != rrIncrement && options.Numbers.Rule != rrDecrement)
        return seated;
    for (int seat = 0; seat < 4; ++seat) {
        if (options.Seats[seat])
            seated[seat] = StepNumber(source[seat], options.Numbers);
    }
    return seated;
}

int NewSet(int source, int target, const TNumberRule &rule)
{
    // Ignore keeps the target's set; copy and rotate return the source's set unchanged, since
    // StepNumber moves only increment and decrement.
    if (rule.Rule == rrIgnore)
        return target;
    return StepNumber(source, rule);
}

} // namespace

void ApplyRuleDefaults(TNumberRule &rule, int count)
{
    // Rules other than increment and decrement leave the fields as they were.
    if (rule.Rule == rrIncrement) {
        rule.Limit = count;
        rule.Becomes = 1;
        rule.Repeat = 1;
    } else if (rule.Rule == rrDecrement) {
        rule.Limit = 1;
        rule.Becomes = count;
        rule.Repeat = 1;
    }
}

int StepNumber(int x, const TNumberRule &rule)
{
    // Each repeat steps once and wraps at once: increment with Limit 5, Becomes 1, Repeat 2 takes
    // 4 to 5, then to 6, which wraps to 1.
    for (int step = 0; step < rule.Repeat; ++step) {
        if (rule.Rule == rrIncrement) {
            if (++x > rule.Limit)
                x = rule.Becomes;
        } else if (rule.Rule == rrDecrement) {
            if (--x < rule.Limit)
                x = rule.Becomes;
        }
    }
    return x;
}

std::optional<std::vector<int>> ParseTableList(const std::string &list, int tables)
{
    std::set<int> selected;
    for (const std::string &item : ListItems(list)) {
        // An item such as "-3" is refused outright.
        if (item.front() == '-')
            return std::nullopt;
        const std::size_t hyphen = item.find('-');
        const std::optional<int> first = TableNumber(item.substr(0, hyphen));
        // A second hyphen lands in the last part and fails TableNumber; a reversed range such as
        // "6-3" adds no tables and is not refused.
        const std::optional<int> last = hyphen == std::string::npos ? first : TableNumber(item.substr(hyphen + 1));
        if (!first || !last)
            return std::nullopt;
        for (int table = *first; table <= *last; ++table) {
            // A table the movement does not have cannot be written.
            if (table < 1 || table > tables)
                return std::nullopt;
            selected.insert(table);
        }
    }
    // The set sorts the tables and drops repeats; an empty list gives an empty vector, not
    // nothing.
    return std::vector<int>(selected.begin(), selected.end());
}

std::string ProcessPairsRound(TMovementFile &file, const TRoundGenOptions &options)
{
    const TMovementRecord &header = *file.GetHeader();
    // The target must differ from the source and both must lie within 1..Rounds; this is checked
    // before anything is read or written.
    const bool roundsValid = options.Round >= 1 && options.FromRound >= 1 && options.Round <= header.Rounds
                             && options.FromRound <= header.Rounds && options.Round != options.FromRound;
    if (!roundsValid)
        return kRoundsInvalidMessage;
    const std::optional<std::vector<int>> tables = SelectedTables(options, header.Tables);
    if (!tables)
        return kTableListMessage;
    // Sources are copied before any write, so a target written in this loop is never read back as
    // a source.
    std::vector<tTableRecord> sources;
    for (int table : *tables)
        sources.push_back(*file.FindTable(options.FromRound, table));

    // With Ignore the pair numbers stay as the target had them and only the board set changes.
    const bool replaceSeats = options.Numbers.Rule != rrIgnore;
    for (const tTableRecord &source : sources) {
        tTableRecord target = *file.FindTable(options.Round, source.Table);
        target.BoardSet = NewSet(source.BoardSet, target.BoardSet, options.Sets);
        if (!replaceSeats) {
            file.PutTable(target);
            continue;
        }
        // A ticked direction gets the stepped source number (unchanged for copy). An unticked one
        // keeps the target's number when UntickedIgnore is set, else takes the source's.
        const auto seat = [&](bool ticked, int from, int present) {
            if (ticked)
                return StepNumber(from, options.Numbers);
            return options.UntickedIgnore ? present : from;
        };
        target.NS = seat(options.North, source.NS, target.NS);
        target.EW = seat(options.East, source.EW, target.EW);
        file.PutTable(target);
    }
    return {};
}

std::string ProcessIndividualsRound(TMovementFile &file, const TRoundGenOptions &options)
{
    const std::optional<std::vector<int>> tables = SelectedTables(options, file.GetHeader()->Tables);
    if (!tables)
        return kTableListMessage;
    std::vector<tTableRecord> sources;
    for (int table : *tables)
        sources.push_back(*file.FindTable(options.FromRound, table));

    for (const tTableRecord &source : sources) {
        tTableRecord target = *file.FindTable(options.Round, source.Table);
        target.BoardSet = NewSet(source.BoardSet, target.BoardSet, options.Sets);
        if (options.Numbers.Rule != rrIgnore) {
            TPlayers seated = NewPlayers(PlayersOf(source), options);
            const TPlayers present = PlayersOf(target);
            // Copy and rotate fill every seat from the source, so UntickedIgnore restores unticked
            // seats only under increment and decrement.
            const bool untickedKeepTarget = options.UntickedIgnore && options.Numbers.Rule != rrRotate
                                            && options.Numbers.Rule != rrCopy;
            for (int seat = 0; seat < 4; ++seat) {
                if (untickedKeepTarget && !options.Seats[seat])
                    seated[seat] = present[seat];
            }
            // Repacked in the order PlayersOf unpacks, so a player number round-trips only while
            // it stays below 100.
            target.NS = seated[rsNorth] * 100 + seated[rsSouth];
            target.EW = seated[rsEast] * 100 + seated[rsWest];
        }
        file.PutTable(target);
    }
    return {};
}

void IncRound(TRoundGenOptions &options, int rounds)
{
    // At the last round nothing moves, so repeated steps stop there; source and target keep their
    // distance.
    if (options.Round >= rounds)
        return;
    ++options.Round;
    ++options.FromRound;
}

} // namespace tavrin
