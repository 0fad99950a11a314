#pragma once

// The Howell family generator: the director gives round 1, every later round rotates the pair
// (or player) numbers and the board sets cyclically, and the numbers from the lowest
// stationary one upwards stay where they are.

#include "generators/mitchell.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;
class TSettings;
struct TMovementRecord;
struct tTableRecord;

// The most tables round 1 holds.
constexpr int kMaxHowellTables = 45;
// The highest player number the combined seat numbers of an individuals movement hold.
constexpr int kMaxSeatPlayer = 99;

// `player` when it fits one half of a combined seat number; throws ERangeError otherwise.
int CheckedSeatPlayer(int player);

inline constexpr const char *kPairTooHighMessage = "Pair number too high: ";
inline constexpr const char *kSetTooHighMessage = "Board set number too high: ";
inline constexpr const char *kDuplicateMessage = "Duplicate number: ";
inline constexpr const char *kLowStayMessage = "Lowest stationary pair must be < ";
inline constexpr const char *kThreeStanzasQuestion = "Do you want to make 3 stanzas?";
inline constexpr const char *kFiveStanzasQuestion = "Do you want to make 5 stanzas?";

// What the Howell dialog gathers from its controls.
struct THowellOptions {
    int Rounds = 0;  // after a stanza run, the multiplied count
    int LowStay = 0; // lowest stationary number; 0 when none
    bool ThreeQuarter = false;
    bool Interwoven = false;
    std::string Name; // unquoted
    std::string Reference;
    std::string Page;
};

// The move amounts the generator reads: section "default", column "02", each -1 by default.
TMoveAmounts ReadHowellAmounts(const TSettings &settings);

// The choices the dialog makes when it is shown for a movement of `header`'s class and tables
// with `rounds` rounds: the reduced or interwoven form and the lowest stationary number.
void ApplyHowellDefaults(const TMovementRecord &header, int rounds, THowellOptions &options);

// The type the options and round 1 give: 30 individuals, 20 interwoven, 1 reduced, 16 when every
// table of round 1 plays set 1, else 19.
int HowellType(TMovementFile &file, const THowellOptions &options);

// The refusal of a lowest stationary pair, or empty. Pair 2 x tables is the highest that can stay.
std::string LowStayProblem(int tables, int lowStay);

// The first refusal of a pairs round 1 against `rounds` sets, or empty: pair numbers above
// 2 x tables, sets above the rounds, a number seated twice.
std::string CheckHowellFirstRound(TMovementFile &file, int rounds);

// 3 or 5 when the pairs and rounds can make that many stanzas, else 0.
int StanzasOffered(int tables, int rounds);

// Asked with a stanza question; true makes the stanzas.
using TStanzaQuestion = std::function<bool(const std::string &question)>;

// What the dialog's Save does: writes the header (reference, page, Balance 3, rounds, type,
// description from the type's template in `appPath` when there is one, quoted name), checks
// round 1 and, for pairs, offers stanzas; then writes rounds 2 on and the table headers'
// instructions. False with `refusal` set when round 1 was refused; then only the header has
// changed. Throws ERangeError for more than 45 tables or a player number above 99.
bool SaveHowell(TMovementFile &file, THowellOptions &options, const TMoveAmounts &amounts,
                const std::string &appPath, const TStanzaQuestion &ask, std::string &refusal);

// Round 1 as the file holds it, tables 1..Tables.
std::vector<tTableRecord> HowellFirstRound(TMovementFile &file);
// Replaces round 1 with `tables`, one record per table (round and table numbers are set here).
void PutHowellFirstRound(TMovementFile &file, std::vector<tTableRecord> tables);

} // namespace tavrin
