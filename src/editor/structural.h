#pragma once

// The editor's structural tools: commands that change the shape of the open movement (rounds
// and tables added or deleted, a table appended, rover boards, the last two matches of a teams
// movement, the arrows of a two-session movement). Each works on the movement file through its
// record operations; a command that cannot be carried out changes nothing.

#include <string>

namespace tavrin {

class TMovementFile;
struct TMovementRecord;

inline constexpr const char *kStationaryAppendMessage = "Cannot append a table where the pairs are stationary";

// When the Tools menu offers the commands that depend on the movement.
bool OffersAppendTable(const TMovementRecord &header);
bool OffersRoverBoards(const TMovementRecord &header);
bool OffersLastTwoMatches(const TMovementRecord &header);
bool OffersBalanceTwoSession(const TMovementRecord &header);

// A round Rounds + 1 of empty tables.
void AddRound(TMovementFile &file);
// "Do you wish to delete round: R" ... asked before DeleteRounds when "Check for delete" is on.
std::string DeleteRoundQuestion(int round, int count);
// Deletes `round` `count` times, so the rounds after it move up each time.
void DeleteRounds(TMovementFile &file, int round, int count);

// A table Tables + 1, empty in every round, with an empty table header so guides have one.
void AddTable(TMovementFile &file);
std::string DeleteTableQuestion(int table);
// Deletes `table` from every round that has it and lowers Tables. Nothing for a table outside
// 1..Tables.
void DeleteTable(TMovementFile &file, int table);

// Two winners: a new N-S pair stationary at a new table and a new E-W pair that takes, in each
// round, the seat of an E-W pair who moves to the new table; chosen by a depth-first search so
// that no pair or board set meets the new pairs twice. False, changing nothing, when no choice
// exists or none is found within `maxSteps` tables tried: some shapes have no choice, and a
// search that proves it would run for hours.
inline constexpr long kAppendSearchSteps = 1000000;
bool AppendTableTwoWinners(TMovementFile &file, long maxSteps = kAppendSearchSteps);
// One winner: a table to the right of `table`, sharing its boards; the old N-S pair of `table`
// moves there against new pair 2T', new pair 2T' - 1 takes its seat. The message that says why
// nothing changed, or empty when it was done.
std::string AppendTableOneWinner(TMovementFile &file, int table);
// Two winners by the search, one winner at `table`.
std::string AppendTable(TMovementFile &file, int table);

// A last round on a new board set, the rover boards. The message that says why nothing changed,
// or empty when it was done.
std::string AddRoverBoards(TMovementFile &file);
// Rounds R + 1 and R + 2 of a teams movement in its two-section, four-section or small
// four-section layout. The message that says why nothing changed, or empty when it was done.
std::string AddLastTwoMatches(TMovementFile &file);

// The calibre of the movement as the analysis shows it.
double MovementCalibre(TMovementFile &file, bool halfBoards);
// For every table, the switch of the first `sessionRounds` rounds and then of the next
// `sessionRounds` is toggled and kept when the calibre rises above the best so far, which
// starts at `calibre`. Returns the best calibre.
double BalanceTwoSession(TMovementFile &file, int sessionRounds, bool halfBoards, double calibre);

} // namespace tavrin
