/*
 * Writes the move texts for pairs and individuals by looking up where each pair or player of a
 * table sits in the next round. PairInstruction serves both pair directions through a Direction,
 * which holds member pointers to the own and opposite field of a table record. PlayerInstruction
 * splits the two packed pair fields into four seats. WriteTableInstructions stores the round-1
 * texts in the table headers.
 */
#include "analysis/instructions.h"

#include "analysis/headerof.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <array>

namespace tavrin {

namespace {

constexpr const char *kUnknown = "Unknown";
constexpr std::array<const char *, 4> kSeatWords = {"North", "South", "East", "West"};

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// The words of one direction: "N-S" with its own field first, or "E-W".
struct Direction {
    const char *name;
    const char *other;
    // Member pointers let one search read NS or EW depending on the direction, for example
    // record->*direction.own.
    int tTableRecord::*own;
    int tTableRecord::*opposite;
};

constexpr Direction kNorthSouth = {"N-S", "E-W", &tTableRecord::NS, &tTableRecord::EW};
constexpr Direction kEastWest = {"E-W", "N-S", &tTableRecord::EW, &tTableRecord::NS};

std::string PairInstruction(TMovementFile &file, int table, int round, const Direction &direction)
{
    const TMovementRecord &header = HeaderOf(file);
    const tTableRecord *record = file.FindTable(round, table);
    const int pair = record ? record->*direction.own : 0;
    if (pair == 0)
        return Quoted(kUnknown);
    // With two winners the numbers of the two directions overlap, so only the own field counts.
    const bool ownField = header.Winners == 1 || header.Winners == 2;
    const bool oppositeField = header.Winners == 1;
    const std::string name = direction.name;
    // Tables of the next round are searched in order and the first match wins. At each table the
    // own field is tried before the opposite one. With one winner, N-S pair 5 found as E-W at
    // table 3 gives "N-S go to E-W table 3".
    for (int next = 1; next <= header.Tables; ++next) {
        const tTableRecord *nextRecord = file.FindTable(round + 1, next);
        if (!nextRecord)
            continue;
        if (ownField && nextRecord->*direction.own == pair) {
            if (next == table)
                return Quoted(name + " remain stationary");
            return Quoted(name + " go to " + name + " table " + std::to_string(next));
        }
        if (oppositeField && nextRecord->*direction.opposite == pair) {
            if (next == table)
                return Quoted(name + " to " + direction.other + " this table");
            return Quoted(name + " go to " + direction.other + " table " + std::to_string(next));
        }
    }
    return Quoted(name + " to sit out");
}

// The pair fields pack two players each: NS 1203 gives North 12 and South 3, and EW likewise gives
// East and West. The order matches kSeatWords.
std::array<int, 4> SeatPlayers(const tTableRecord &record)
{
    return {record.NS / 100, record.NS % 100, record.EW / 100, record.EW % 100};
}

} // namespace

std::string NSInstruction(TMovementFile &file, int table, int round)
{
    return PairInstruction(file, table, round, kNorthSouth);
}

std::string EWInstruction(TMovementFile &file, int table, int round)
{
    return PairInstruction(file, table, round, kEastWest);
}

std::string PlayerInstruction(TMovementFile &file, int table, int round, int seat)
{
    // The seat is checked before the header and records are read, so a bad seat throws even when
    // the file has no header.
    if (seat < 0 || seat > 3)
        throw ERangeError("Seat " + std::to_string(seat) + " is outside 0 to 3");
    const TMovementRecord &header = HeaderOf(file);
    const tTableRecord *record = file.FindTable(round, table);
    const int player = record ? SeatPlayers(*record)[seat] : 0;
    if (player == 0)
        return Quoted(kUnknown);
    const std::string word = kSeatWords[seat];
    for (int next = 1; next <= header.Tables; ++next) {
        const tTableRecord *nextRecord = file.FindTable(round + 1, next);
        if (!nextRecord)
            continue;
        const std::array<int, 4> players = SeatPlayers(*nextRecord);
        for (int nextSeat = 0; nextSeat < 4; ++nextSeat) {
            if (players[nextSeat] != player)
                continue;
            // A player found at another table is sent there whatever the seat. At the same table,
            // a changed seat gives "this table" and the same seat gives "remain stationary".
            if (next != table)
                return Quoted(word + " to " + kSeatWords[nextSeat] + " at table " + std::to_string(next));
            if (nextSeat != seat)
                return Quoted(word + " to " + kSeatWords[nextSeat] + " this table");
            return Quoted(word + " remain stationary");
        }
    }
    return Quoted(word + " to sit out");
}

void WriteTableInstructions(TMovementFile &file)
{
    // The table count is checked before the loop, so no header is written when it is too large.
    const TMovementRecord header = HeaderOf(file);
    if (header.Tables > MaxKeyNumber)
        throw ERangeError("Number of tables " + std::to_string(header.Tables) + " is above "
                          + std::to_string(MaxKeyNumber));
    for (int table = 1; table <= header.Tables; ++table) {
        const tTableHeader *found = file.FindTableHeader(table);
        // An existing header keeps every field that is not overwritten below. A missing one starts
        // with only its table number.
        tTableHeader tableHeader = found ? *found : tTableHeader{table, {}, {}, {}, {}};
        if (header.MovementClass != mcPairs) {
            tableHeader.North = PlayerInstruction(file, table, 1, 0);
            tableHeader.South = PlayerInstruction(file, table, 1, 1);
            tableHeader.East = PlayerInstruction(file, table, 1, 2);
            tableHeader.West = PlayerInstruction(file, table, 1, 3);
        } else {
            // For pairs only North and East are set; South and West stay as they were found.
            tableHeader.North = NSInstruction(file, table, 1);
            tableHeader.East = EWInstruction(file, table, 1);
        }
        file.PutTableHeader(tableHeader);
    }
}

} // namespace tavrin
