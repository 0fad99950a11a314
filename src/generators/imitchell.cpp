/*
 * Builds an individuals Mitchell into a movement file. TIMitchellRun turns the options into each
 * seat line's player numbers: every line starts at its own low number plus the table and moves by
 * its own amount per group through MoveSeat, wrapping within a block of table-count numbers, while
 * the board set moves the same way. For each group MakeIndividualsMitchell writes one to three
 * sub-rounds that share a set, the later ones reseating the same four players by a swap or by a
 * rotation one way and then the other. The header is written before any round and the table
 * headers' instructions last.
 */
#include "generators/imitchell.h"

#include "analysis/instructions.h"
#include "app/autodescription.h"
#include "generators/howell.h"
#include "store/commatext.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

// Settings section that the five move amounts are read from and written to.
constexpr const char *kMoveSection = "default";

// Players by seat in the order the records store them.
struct TSeating {
    int north = 0;
    int south = 0;
    int east = 0;
    int west = 0;

    // Indexed in TStayingSeat order (North 0, South 1, East 2, West 3), not TIMitchellSeat order;
    // any value other than 0, 1 or 2 returns West.
    int &At(int seat)
    {
        switch (seat) {
        case ssNorth: return north;
        case ssSouth: return south;
        case ssEast: return east;
        default: return west;
        }
    }
};

// For each seat (North, South, East, West), the seat whose player sits there; the stationary
// seat keeps its own.
using TCycle = std::array<int, 4>;

// Indexed by the stationary seat. Each anticlockwise row is the inverse of the clockwise row for
// the same stationary seat, so the third sub-round turns the three moving players the opposite way
// from the second.
constexpr TCycle kClockwise[4] = {
    {ssNorth, ssEast, ssWest, ssSouth},
    {ssWest, ssSouth, ssNorth, ssEast},
    {ssWest, ssNorth, ssEast, ssSouth},
    {ssSouth, ssEast, ssNorth, ssWest},
};
constexpr TCycle kAntiClockwise[4] = {
    {ssNorth, ssWest, ssSouth, ssEast},
    {ssEast, ssSouth, ssWest, ssNorth},
    {ssSouth, ssWest, ssEast, ssNorth},
    {ssEast, ssNorth, ssSouth, ssWest},
};

// Each seat takes the player from the seat the cycle names: with kClockwise[ssNorth], North keeps
// its player, South gets East's, East gets West's and West gets South's.
TSeating Rotated(TSeating seating, const TCycle &cycle)
{
    TSeating rotated;
    for (int seat = 0; seat < 4; ++seat)
        rotated.At(seat) = seating.At(cycle[seat]);
    return rotated;
}

// psEastSouth and any value outside 1..3 take the default branch, which swaps East and South.
TSeating Swapped(TSeating seating, int swap)
{
    switch (swap) {
    case psWestSouth: std::swap(seating.west, seating.south); break;
    case psEastNorth: std::swap(seating.east, seating.north); break;
    case psWestNorth: std::swap(seating.west, seating.north); break;
    default: std::swap(seating.east, seating.south); break;
    }
    return seating;
}

class TIMitchellRun
{
public:
    // With Unique the four lines get disjoint blocks (North 1..t, East t+1..2t, South 2t+1..3t,
    // West 3t+1..4t); otherwise each line's low number is its Add value plus 1.
    explicit TIMitchellRun(const TIMitchellOptions &options) : m_options(options), m_tables(options.Tables)
    {
        const int adds[4] = {options.AddNorth, options.AddEast, options.AddSouth, options.AddWest};
        for (int seat = 0; seat < 4; ++seat)
            m_low[seat] = options.Unique ? seat * m_tables + 1 : adds[seat] + 1;
    }

    // Each seat's player in a group is the table's start for that seat, moved group - 1 times by
    // that seat's amount.
    TSeating FirstSubRound(int table, int group) const
    {
        const TIMitchellMoves &moves = m_options.Moves;
        TSeating seating;
        seating.north = Move(Start(table, isNorth), moves.North, group, isNorth);
        seating.south = Move(Start(table, isSouth), moves.South, group, isSouth);
        seating.east = Move(Start(table, isEast), moves.East, group, isEast);
        seating.west = Move(Start(table, isWest), moves.West, group, isWest);
        return seating;
    }

    // Without a barometer, table k starts on set SetNo + k - 1, wrapped once past the table count
    // (5 tables, SetNo 4: table 3 gets 6, then 1). With a barometer every table starts on SetNo.
    // The set then moves by the Board amount, wrapping within North's numbers.
    int Set(int table, int group) const
    {
        int start = m_options.SetNo;
        if (!m_options.Barometer) {
            start += table - 1;
            if (start > m_tables)
                start -= m_tables;
        }
        return Move(start, m_options.Moves.Board, group, isNorth);
    }

private:
    // North always starts at AddNorth + table, even with Unique. The other lines start at their
    // low number plus table - 1.
    int Start(int table, int seat) const
    {
        if (seat == isNorth)
            return m_options.AddNorth + table;
        return m_low[seat] - 1 + table;
    }

    // Wraps within the given seat's block. Set passes isNorth, so sets use North's low number.
    int Move(int x, int move, int group, int seat) const { return MoveSeat(x, move, group, m_low[seat], m_tables); }

    // Held by reference, so the options must outlive the run.
    const TIMitchellOptions &m_options;
    int m_tables;
    int m_low[4] = {};
};

// Packs two players per side into one number, two decimal digits each: North 3 and South 12 give
// NS 312.
tTableRecord Record(int round, int table, const TSeating &seating, int set)
{
    return {round,
            table,
            CheckedSeatPlayer(seating.north) * 100 + CheckedSeatPlayer(seating.south),
            CheckedSeatPlayer(seating.east) * 100 + CheckedSeatPlayer(seating.west),
            set,
            false};
}

// The header is set once before AutoDescription so it sees the new type, name and rounds, then set
// again with the description, players and sets. Rounds count every sub-round, so 7 groups of 3
// partnerships give 21 rounds and 21 sets.
void WriteHeader(TMovementFile &file, const TIMitchellOptions &options, const std::string &appPath)
{
    TMovementRecord header = *file.GetHeader();
    header.Reference = options.Reference;
    header.Page = options.Page;
    header.Balance = mbNotBalanced;
    header.MovementType = mtiMitchelltype;
    header.Name = "\"" + options.Name + "\"";
    header.Tables = options.Tables;
    header.Rounds = options.Rounds * options.Partnerships;
    header.Winners = 1;
    file.SetHeader(header);
    std::vector<std::string> lines;
    if (!appPath.empty() && AutoDescription(appPath, mtiMitchelltype, options.Name, file, lines))
        header.Description = JoinCommaText(lines);
    header.Players = 4 * options.Tables;
    header.BrdSets = header.Rounds;
    file.SetFileName({});
    file.SetHeader(header);
}

} // namespace

TIMitchellMoves TIMitchellMoves::Read(const TSettings &settings)
{
    const TIMitchellMoves defaults;
    return {settings.ReadInteger(kMoveSection, "NMove", defaults.North),
            settings.ReadInteger(kMoveSection, "SMove", defaults.South),
            settings.ReadInteger(kMoveSection, "EMove", defaults.East),
            settings.ReadInteger(kMoveSection, "WMove", defaults.West),
            settings.ReadInteger(kMoveSection, "BMove", defaults.Board)};
}

void TIMitchellMoves::Write(TSettings &settings) const
{
    settings.WriteInteger(kMoveSection, "NMove", North);
    settings.WriteInteger(kMoveSection, "SMove", South);
    settings.WriteInteger(kMoveSection, "EMove", East);
    settings.WriteInteger(kMoveSection, "WMove", West);
    settings.WriteInteger(kMoveSection, "BMove", Board);
}

// A zero move returns x untouched, even with a bad table count. Otherwise the player moves back
// `move` tables per round and is wrapped into low..low+tables-1. For example, x 3, move 2, round
// 3, low 1 and 5 tables give 3 - 4 = -1, which wraps to 4.
int MoveSeat(int x, int move, int round, int low, int tables)
{
    if (move == 0)
        return x;
    if (tables <= 0)
        throw ERangeError("Range check error: " + std::to_string(tables) + " tables");
    int y = x - (round - 1) * move;
    while (y > low + tables - 1)
        y -= tables;
    while (y < low)
        y += tables;
    return y;
}

std::string MakeIndividualsMitchell(TMovementFile &file, const TIMitchellOptions &options,
                                    const std::string &appPath)
{
    // Checked before anything is written, so an even count leaves the file unchanged.
    if (options.Tables % 2 == 0)
        return kOddTablesMessage;
    // Partnerships outside 1..3 are clamped. The copy `run` carries the clamped value into the
    // header and the rounds.
    const int partnerships = std::clamp(options.Partnerships, 1, 3);
    if (options.Rounds * partnerships > MaxKeyNumber)
        throw ERangeError("Range check error: " + std::to_string(options.Rounds * partnerships) + " rounds");
    TIMitchellOptions run = options;
    run.Partnerships = partnerships;
    WriteHeader(file, run, appPath);

    const TIMitchellRun seats(run);
    const int staying = std::clamp(run.Staying, 0, 3);
    // The third sub-round uses the opposite direction's cycle for the same stationary seat.
    const TCycle &second = run.Clockwise ? kClockwise[staying] : kAntiClockwise[staying];
    const TCycle &third = run.Clockwise ? kAntiClockwise[staying] : kClockwise[staying];
    for (int group = 1; group <= run.Rounds; ++group) {
        // Group g takes rounds from partnerships*(g-1)+1 onwards. With 3 partnerships, group 2 is
        // rounds 4, 5 and 6, all declared before any of their tables.
        const int first = partnerships * (group - 1) + 1;
        for (int sub = 0; sub < partnerships; ++sub)
            file.PutRound({first + sub, run.Tables});
        for (int table = 1; table <= run.Tables; ++table) {
            const TSeating seating = seats.FirstSubRound(table, group);
            const int set = seats.Set(table, group);
            file.PutTable(Record(first, table, seating, set));
            // Every sub-round of a group keeps the table's set. With 2 partnerships the second
            // sub-round is the swap; with 3, the two rotations.
            if (partnerships == 2)
                file.PutTable(Record(first + 1, table, Swapped(seating, run.Swap), set));
            if (partnerships == 3) {
                file.PutTable(Record(first + 1, table, Rotated(seating, second), set));
                file.PutTable(Record(first + 2, table, Rotated(seating, third), set));
            }
        }
    }
    // Instructions come last because they are derived from the rounds already in the file.
    for (int table = 1; table <= run.Tables; ++table) {
        file.PutTableHeader({table, PlayerInstruction(file, table, partnerships, 0),
                             PlayerInstruction(file, table, partnerships, 1),
                             PlayerInstruction(file, table, partnerships, 2),
                             PlayerInstruction(file, table, partnerships, 3)});
    }
    return {};
}

} // namespace tavrin
