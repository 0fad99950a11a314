#pragma once

// A new movement as the "New movement" dialog starts it: the checks of its fields, the header,
// the empty movement file with one table header per table, the default first round of a
// Howell and the empty rounds of an "Undefined" movement.

#include "store/movementfile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavrin {

// The dialog's "Movement type" choices, in their order.
enum class TNewMovementKind { Howell = 0, Mitchell = 1, Undefined = 2 };

struct TNewMovementOptions {
    std::uint8_t MovementClass = 0; // 0 pairs, 1 individuals
    TNewMovementKind Kind = TNewMovementKind::Howell;
    std::string Name; // unquoted
    int Tables = 0;
    int Rounds = 0;
    int Players = 0; // individuals
    int Sets = 0;    // individuals
};

// Fixed texts of the checks.
inline constexpr const char *kPairsTablesMessage = "Number of tables should be 3 to 45";
inline constexpr const char *kRoundsZeroMessage = "Number of rounds should not be zero";
inline constexpr const char *kPlayersMessage = "Number of players should be 8 to 90";
inline constexpr const char *kIndividualTablesMessage = "Number of tables should be 2 to 45";
inline constexpr const char *kSetsZeroMessage = "Number of sets should not be zero";

// The movement type a choice gives in a class.
int NewMovementType(std::uint8_t movementClass, TNewMovementKind kind);
// The first failing check's message, or empty when the fields make a movement.
std::string CheckNewMovement(const TNewMovementOptions &options);
// What leaving the tables field does: rounds and sets follow a positive table count.
void ApplyTablesDefaults(TNewMovementOptions &options);
// What leaving the players field does: tables := players / 4 for a positive count.
void ApplyPlayersDefaults(TNewMovementOptions &options);

// The header of the new movement.
TMovementRecord NewMovementHeader(const TNewMovementOptions &options);
// The movement file without a file name: header, table headers 1..tables, and for a Howell
// its default first round, for "Undefined" every round with empty tables. The options must
// pass CheckNewMovement (asserted).
std::unique_ptr<TMovementFile> CreateNewMovement(const TNewMovementOptions &options);

} // namespace tavrin
