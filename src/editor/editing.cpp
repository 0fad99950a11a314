/*
 * Implements the movement grid's editing operations on a TMovementFile: exchanging seats, board
 * sets and switch marks between cells, toggling switches over rounds, tables or diagonals,
 * changing the winner count, and mirroring or clearing switch marks. Every change follows the same
 * pattern: FindTable returns a record, which is copied, changed and written back with PutTable.
 * Grid cells are TGridCell values, with row 0 as the heading row and column 0 as the round column.
 * TGridLayout maps each other column to its table and cell kind. Header falls back to a default
 * record when the file has none.
 */
#include "editor/editing.h"

#include "store/movementfile.h"

#include <functional>

namespace tavrin {

namespace {

const TMovementRecord &Header(const TMovementFile &file)
{
    // A static default record is returned when the file has no header, so callers always get a
    // valid reference.
    static const TMovementRecord none;
    const TMovementRecord *header = file.GetHeader();
    return header ? *header : none;
}

// Runs `change` on every table record of the movement and stores the changed ones.
void ForEachRecord(TMovementFile &file, const std::function<bool(tTableRecord &)> &change)
{
    // The bounds come from the header, so records beyond its Tables or Rounds are never visited.
    const TMovementRecord &header = Header(file);
    const int rounds = header.Rounds;
    const int tables = header.Tables;
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const tTableRecord *found = file.FindTable(round, table);
            if (!found)
                continue;
            tTableRecord record = *found;
            // Only records that the callback reports as changed are written back.
            if (change(record))
                file.PutTable(record);
        }
    }
}

// Exchanges the part of two records that a grid column of `kind` holds; X stands for the whole
// record. Round and table stay.
void ExchangePart(tTableRecord &a, tTableRecord &b, TCellKind kind)
{
    switch (kind) {
    case TCellKind::NS:
        std::swap(a.NS, b.NS);
        return;
    case TCellKind::EW:
        std::swap(a.EW, b.EW);
        return;
    case TCellKind::Set:
        std::swap(a.BoardSet, b.BoardSet);
        return;
    // Any other kind, Switched included, exchanges every field but round and table, so a switch
    // cell moves the whole table assignment.
    default:
        std::swap(a.NS, b.NS);
        std::swap(a.EW, b.EW);
        std::swap(a.BoardSet, b.BoardSet);
        std::swap(a.Switched, b.Switched);
    }
}

// Exchanges part of the records at two places; false when either has no record.
bool ExchangeRecords(TMovementFile &file, TSeat first, TSeat second, TCellKind kind)
{
    const tTableRecord *foundFirst = file.FindTable(first.first, first.second);
    if (!foundFirst)
        return false;
    // Both records are found before either is written, so a missing second record leaves the file
    // unchanged.
    tTableRecord a = *foundFirst;
    const tTableRecord *foundSecond = file.FindTable(second.first, second.second);
    if (!foundSecond)
        return false;
    tTableRecord b = *foundSecond;
    ExchangePart(a, b, kind);
    file.PutTable(a);
    file.PutTable(b);
    return true;
}

bool ExchangeTablesInRounds(TMovementFile &file, int tableA, int tableB, TCellKind kind, int firstRound, int lastRound)
{
    if (tableA == tableB)
        return false;
    bool changed = false;
    for (int round = firstRound; round <= lastRound; ++round)
        changed = ExchangeRecords(file, {round, tableA}, {round, tableB}, kind) || changed;
    return changed;
}

void AppendRounds(std::vector<TSeat> &seats, int firstRound, int count, int lastRound, int table)
{
    // The rounds stop at lastRound, so a count that runs past the end is cut short: firstRound 5,
    // count 4 and lastRound 6 add only rounds 5 and 6.
    for (int round = firstRound; round < firstRound + count && round <= lastRound; ++round)
        seats.emplace_back(round, table);
}

} // namespace

// Builds a diagonal that wraps around, starting at (round, table): tables run from the start
// toward the farther end and then wrap, and rounds step by one, going from the last round back to
// 1. With 6 tables and 4 rounds, starting at round 3, table 2, the seats are (3,2) (4,3) (1,4)
// (2,5) (3,6) (4,1). Any start outside the grid gives no seats.
std::vector<TSeat> DiagonalSeats(int tables, int rounds, int round, int table)
{
    std::vector<TSeat> seats;
    if (tables <= 0 || rounds <= 0 || round < 1 || round > rounds || table < 1 || table > tables)
        return seats;
    std::vector<int> order;
    if (table > tables / 2) {
        for (int t = table; t >= 1; --t)
            order.push_back(t);
        for (int t = tables; t > table; --t)
            order.push_back(t);
    } else {
        for (int t = table; t <= tables; ++t)
            order.push_back(t);
        for (int t = 1; t < table; ++t)
            order.push_back(t);
    }
    int current = round;
    for (const int t : order) {
        seats.emplace_back(current, t);
        current = current == rounds ? 1 : current + 1;
    }
    return seats;
}

// Chooses the seats a double-click acts on. A round heading gives count rounds from that row at
// every table. A Switched column heading gives every round of that table. An NS data cell gives
// count rounds down that table. Any other data cell gives nothing. A click on any other heading
// falls back to the diagonal from the active cell, if that cell lies in the grid.
std::vector<TSeat> DoubleClickSeats(const TGridLayout &layout, TGridCell cell, int count, TGridCell active)
{
    std::vector<TSeat> seats;
    const bool dataCell = cell.row > 0 && cell.col > 0;
    if (cell.col == 0 && cell.row > 0) {
        for (int table = 1; table <= layout.tables; ++table)
            AppendRounds(seats, cell.row, count, layout.rounds, table);
        return seats;
    }
    if (cell.row == 0 && cell.col > 0 && layout.KindOf(cell.col) == TCellKind::Switched) {
        AppendRounds(seats, 1, layout.rounds, layout.rounds, layout.TableOf(cell.col));
        return seats;
    }
    if (dataCell && layout.KindOf(cell.col) == TCellKind::NS) {
        AppendRounds(seats, cell.row, count, layout.rounds, layout.TableOf(cell.col));
        return seats;
    }
    if (dataCell || active.row < 1 || active.col < 1)
        return seats;
    return DiagonalSeats(layout.tables, layout.rounds, active.row, layout.TableOf(active.col));
}

// Returns how many records were toggled; seats without a record are skipped and not counted.
int ToggleSwitched(TMovementFile &file, const std::vector<TSeat> &seats)
{
    int toggled = 0;
    for (const auto &[round, table] : seats) {
        const tTableRecord *found = file.FindTable(round, table);
        if (!found)
            continue;
        tTableRecord record = *found;
        record.Switched = !record.Switched;
        file.PutTable(record);
        ++toggled;
    }
    return toggled;
}

// For individuals grids, a round heading swaps NS and EW at every table of that round, and a Set
// column heading swaps them in every round of that table. Any other cell returns false and changes
// nothing.
bool IndividualsDoubleClick(TMovementFile &file, const TGridLayout &layout, TGridCell cell)
{
    auto exchange = [&](int round, int table) {
        const tTableRecord *found = file.FindTable(round, table);
        if (!found)
            return;
        tTableRecord record = *found;
        std::swap(record.NS, record.EW);
        file.PutTable(record);
    };
    if (cell.col == 0 && cell.row > 0 && cell.row <= layout.rounds) {
        for (int table = 1; table <= layout.tables; ++table)
            exchange(cell.row, table);
        return true;
    }
    if (cell.row == 0 && cell.col > 0 && layout.KindOf(cell.col) == TCellKind::Set) {
        for (int round = 1; round <= layout.rounds; ++round)
            exchange(round, layout.TableOf(cell.col));
        return true;
    }
    return false;
}

bool DropExchange(TMovementFile &file, const TGridLayout &layout, TGridCell from, TGridCell to)
{
    // Individuals grids, and a drop onto the same cell, change nothing.
    if (layout.individuals || from == to)
        return false;
    const TCellKind kindFrom = layout.KindOf(from.col);
    const TCellKind kindTo = layout.KindOf(to.col);
    // Two switch cells in data rows exchange whole records, even across different tables and
    // rounds.
    if (from.row > 0 && to.row > 0 && kindFrom == TCellKind::Switched && kindTo == TCellKind::Switched)
        return ExchangeRecords(file, {from.row, layout.TableOf(from.col)}, {to.row, layout.TableOf(to.col)},
                               TCellKind::Switched);
    // Dropping one round heading onto another exchanges the whole record at every table between
    // the two rounds.
    if (from.col == 0 && to.col == 0 && from.row > 0 && to.row > 0) {
        bool changed = false;
        for (int table = 1; table <= layout.tables; ++table)
            changed = ExchangeRecords(file, {from.row, table}, {to.row, table}, TCellKind::Switched) || changed;
        return changed;
    }
    // From here on, both cells are in table columns of the same kind.
    if (from.col == 0 || to.col == 0 || kindFrom != kindTo)
        return false;
    const int tableFrom = layout.TableOf(from.col);
    const int tableTo = layout.TableOf(to.col);
    // A heading dropped on a heading exchanges that kind between the two tables in every round.
    if (from.row == 0 && to.row == 0)
        return ExchangeTablesInRounds(file, tableFrom, tableTo, kindFrom, 1, layout.rounds);
    // Data cells must share a row, and the exchange then covers the rounds up to that row.
    if (from.row != to.row || from.row == 0)
        return false;
    // A change in the second half of the movement stays in the second half.
    const int half = layout.rounds / 2;
    // With 8 rounds the half is 4: a drop in row 6 exchanges rounds 5 and 6, and a drop in row 3
    // exchanges rounds 1 to 3.
    const int firstRound = from.row > half ? half + 1 : 1;
    return ExchangeTablesInRounds(file, tableFrom, tableTo, kindFrom, firstRound, from.row);
}

const char *WinnersQuestion(int winners)
{
    // A target of 2 winners asks about subtracting, and any other target asks about adding.
    return winners == 2 ? "Do you want to subtract tables from EW?" : "Do you want to add tables to EW?";
}

// With adjust, a target of two winners subtracts the table count from each EW number above it, and
// any other target adds it. With 6 tables, EW 9 becomes 3 and EW 4 stays. The header's Winners is
// written in every case.
void ChangeWinners(TMovementFile &file, int winners, bool adjust)
{
    const int tables = Header(file).Tables;
    if (adjust) {
        ForEachRecord(file, [&](tTableRecord &record) {
            if (winners == 2) {
                if (record.EW <= tables)
                    return false;
                record.EW -= tables;
                return true;
            }
            record.EW += tables;
            return true;
        });
    }
    TMovementRecord header = Header(file);
    header.Winners = static_cast<std::uint8_t>(winners);
    file.SetHeader(header);
}

// Turns each switch mark into an actual exchange: NS and EW are swapped and the mark cleared, so a
// marked record's seating reads the same as before, now without a mark.
void SwitchPhysically(TMovementFile &file)
{
    ForEachRecord(file, [](tTableRecord &record) {
        if (!record.Switched)
            return false;
        record.Switched = false;
        std::swap(record.NS, record.EW);
        return true;
    });
}

// Swaps switch marks between tables mirrored about the middle, table i with table tables+1-i, in
// each round; with 7 tables, table 4 keeps its mark.
void MirrorVertical(TMovementFile &file)
{
    const TMovementRecord &header = Header(file);
    const int tables = header.Tables;
    const int rounds = header.Rounds;
    for (int round = 1; round <= rounds; ++round) {
        for (int i = 1; i <= tables / 2; ++i) {
            const tTableRecord *left = file.FindTable(round, i);
            const tTableRecord *right = left ? file.FindTable(round, tables + 1 - i) : nullptr;
            if (!left || !right)
                continue;
            tTableRecord a = *file.FindTable(round, i);
            tTableRecord b = *right;
            std::swap(a.Switched, b.Switched);
            file.PutTable(a);
            file.PutTable(b);
        }
    }
}

// Swaps switch marks between rounds mirrored top to bottom, round i with round rounds+1-i, at each
// table; the middle round of an odd count keeps its mark.
void MirrorHorizontal(TMovementFile &file)
{
    const TMovementRecord &header = Header(file);
    const int tables = header.Tables;
    const int rounds = header.Rounds;
    for (int i = 1; i <= rounds / 2; ++i) {
        for (int table = 1; table <= tables; ++table) {
            const tTableRecord *top = file.FindTable(i, table);
            if (!top)
                continue;
            tTableRecord a = *top;
            const tTableRecord *bottom = file.FindTable(rounds + 1 - i, table);
            if (!bottom)
                continue;
            tTableRecord b = *bottom;
            std::swap(a.Switched, b.Switched);
            file.PutTable(a);
            file.PutTable(b);
        }
    }
}

// Every existing record is flipped and written back.
void ReverseSwitching(TMovementFile &file)
{
    ForEachRecord(file, [](tTableRecord &record) {
        record.Switched = !record.Switched;
        return true;
    });
}

// Only records that had a mark are written back.
void ClearSwitching(TMovementFile &file)
{
    ForEachRecord(file, [](tTableRecord &record) {
        if (!record.Switched)
            return false;
        record.Switched = false;
        return true;
    });
}

// Builds the status text for the cell under the mouse. Off the grid, it offers the diagonal from
// the given table and round. A round heading offers that round, and the switching heading offers
// that table. Any other cell shows its table and row.
std::string StatusText(const TGridLayout &layout, int table, int round, TGridCell mouse)
{
    const std::string base = "Table: " + std::to_string(table) + " Round: " + std::to_string(round);
    if (mouse.row < 0 || mouse.col < 0)
        return "Double-click to switch diagonal starting at " + base;
    if (mouse.col == 0 && mouse.row > 0)
        return base + " double-click to switch round " + std::to_string(mouse.row);
    const TCellKind kind = layout.KindOf(mouse.col);
    // Individuals switch from the Set heading and pairs from the Switched heading, as the
    // double-click handlers do.
    const bool switchingHeading = layout.individuals ? kind == TCellKind::Set : kind == TCellKind::Switched;
    if (mouse.row == 0 && mouse.col > 0 && switchingHeading)
        return base + " double-click to switch table " + std::to_string(layout.TableOf(mouse.col));
    return base + " ... " + std::to_string(layout.TableOf(mouse.col)) + " ... " + std::to_string(mouse.row);
}

} // namespace tavrin
