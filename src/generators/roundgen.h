#pragma once

// The round generators: one round of the open movement filled from another by rule. Pair or
// player numbers and board sets are copied, incremented or decremented with wrap-around,
// rotated between seats (individuals) or left alone, at all tables or at a list of them.

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;
struct TMovementRecord;

inline constexpr const char *kRoundsInvalidMessage = "Round numbers are invalid";
inline constexpr const char *kTableListMessage = "incorrect table list";
inline constexpr const char *kRoundTooHighMessage = "Round number > total rounds";

enum TRoundRule : int { rrCopy, rrIncrement, rrDecrement, rrIgnore, rrRotate };

// Increment: x + 1 and past Limit back to Becomes, Repeat times; decrement likewise downwards.
struct TNumberRule {
    int Rule = rrCopy;
    int Limit = 1;
    int Becomes = 1;
    int Repeat = 1;
};

// Seats of the individuals generator, in the order of its check boxes.
enum TRoundSeat : int { rsNorth, rsSouth, rsEast, rsWest };

struct TRoundGenOptions {
    int Round = 2;     // the target
    int FromRound = 1; // the source
    TNumberRule Numbers; // pairs or players
    TNumberRule Sets;
    bool AllTables = true;
    std::string Tables; // "1,3-6, 8"
    bool UntickedIgnore = false; // unticked directions or seats keep the target's values
    bool North = true; // pairs: "North-South"
    bool East = true;  // pairs: "East-West"
    bool Seats[4] = {true, true, true, true}; // individuals, by TRoundSeat
    bool Clockwise = true;
};

// What choosing a rule does to its limit, "becomes" and repeat: increment wraps above `count`
// to 1, decrement below 1 to `count` (the players, or the board sets).
void ApplyRuleDefaults(TNumberRule &rule, int count);

// The number after the rule's increment or decrement; other rules leave it.
int StepNumber(int x, const TNumberRule &rule);

// The tables a list names, in ascending order without repeats: numbers and ranges a-b
// separated by commas or blanks. Nothing for an item starting with "-", a number that does not
// convert, or a table outside 1..tables.
std::optional<std::vector<int>> ParseTableList(const std::string &list, int tables);

// One processing step of the pairs generator. Returns the message when the rounds or the table
// list are refused (nothing is written), else empty.
std::string ProcessPairsRound(TMovementFile &file, const TRoundGenOptions &options);
// The same for individuals. The rounds are not checked here; a round that does not exist throws
// EControlException.
std::string ProcessIndividualsRound(TMovementFile &file, const TRoundGenOptions &options);

// "&Step": target and source advance by one while the target is below the movement's rounds.
void IncRound(TRoundGenOptions &options, int rounds);

} // namespace tavrin
