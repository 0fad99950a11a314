#pragma once

// Where the pairs or players of a table go after a round, as the texts of the table headers
// and guide cards: "N-S go to E-W table 3", "West to North this table", each enclosed in
// double quote characters.

#include <string>

namespace tavrin {

class TMovementFile;

// The N-S (E-W) pair of the table in `round`, looked up in round + 1. A pair found nowhere
// sits out; a table without a record or pair gives "Unknown".
std::string NSInstruction(TMovementFile &file, int table, int round);
std::string EWInstruction(TMovementFile &file, int table, int round);
// Seat 0 North, 1 South, 2 East, 3 West; another seat throws ERangeError.
std::string PlayerInstruction(TMovementFile &file, int table, int round, int seat);

// Writes the round-1 instructions into every table header, creating the headers that are
// missing: North and East for pairs, all four seats for individuals.
void WriteTableInstructions(TMovementFile &file);

} // namespace tavrin
