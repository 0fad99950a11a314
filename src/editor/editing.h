#pragma once

// The rules by which the properties editor changes a movement: switching arrows by double-click
// and by the switching commands, exchanging records by drag and drop, and changing the number
// of winners. Every change goes through the movement file's PutTable or SetHeader. Grid
// positions are those of TGridLayout (row 0 the headings, column 0 the round numbers).

#include "editor/movementgrid.h"

#include <string>
#include <utility>
#include <vector>

namespace tavrin {

class TMovementFile;

// A (round, table) place of the movement.
using TSeat = std::pair<int, int>;

// The places a diagonal switch started at (round, table) toggles: tables t, t-1, .., 1 and then
// Tables .. t+1 when t is above Tables div 2, else t .. Tables and then 1 .. t-1; the round
// advances by one per table and wraps from the last round to round 1.
std::vector<TSeat> DiagonalSeats(int tables, int rounds, int round, int table);

// What a double-click at `cell` of a pairs grid switches: the round number toggles every table
// of `count` rounds from there, an X heading that table in every round, an N-S cell that table
// in `count` rounds from there; anywhere else ({-1, -1} or another heading) the diagonal from
// `active`. Rounds beyond the last are skipped. Empty when there is nothing to switch.
std::vector<TSeat> DoubleClickSeats(const TGridLayout &layout, TGridCell cell, int count, TGridCell active);
// Toggles Switched of each place that has a record; returns how many were toggled.
int ToggleSwitched(TMovementFile &file, const std::vector<TSeat> &seats);

// A double-click in an individuals grid: on a round number N-S and E-W of every table of the
// round are exchanged, on a Set heading those of that table in every round. False when the
// cell is neither.
bool IndividualsDoubleClick(TMovementFile &file, const TGridLayout &layout, TGridCell cell);

// Drag and drop in a pairs grid from `from` to `to`: X onto X exchanges the two table records;
// round number onto round number every record of the two rounds; heading onto heading of the
// same kind that part of the two tables in every round; two cells of one round and of the same
// kind that part for the rounds of its half of the movement up to that round. False when the
// drop does nothing.
bool DropExchange(TMovementFile &file, const TGridLayout &layout, TGridCell from, TGridCell to);

// The question asked before the winners become `winners` (1 or 2).
const char *WinnersQuestion(int winners);
// Stores `winners`; with `adjust`, going to 2 subtracts Tables from every E-W number above
// Tables, going to 1 adds Tables to every E-W number.
void ChangeWinners(TMovementFile &file, int winners, bool adjust);

// The switching commands over every record of the movement.
void SwitchPhysically(TMovementFile &file); // each switched record: flag cleared, NS and EW exchanged
void MirrorVertical(TMovementFile &file);   // flags of tables i and Tables + 1 - i exchanged
void MirrorHorizontal(TMovementFile &file); // flags of rounds i and Rounds + 1 - i exchanged
void ReverseSwitching(TMovementFile &file);
void ClearSwitching(TMovementFile &file);

// The status line: "Table: t Round: r" and what the mouse is over.
std::string StatusText(const TGridLayout &layout, int table, int round, TGridCell mouse);

} // namespace tavrin
