#pragma once

// The Mitchell family generator: thirteen movement types made by one engine. A set of ranges,
// bands, offsets and move amounts chosen by the type and the options is applied alike to every
// table of every round.

#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;
class TSettings;

// The most tables the generator's start arrays hold.
constexpr int kMaxMitchellTables = 45;

enum THalfTable : int {
    htNone = 0,
    htNSMissing = 1,
    htEWMissing = 2,
};

// What the Mitchell dialog gathers from its controls.
struct TMitchellOptions {
    int Tables = 0;       // the tables field (T0)
    int MovementType = 21;
    int HalfTable = htNone;
    int HalfTableAt = 0;  // "At table number"
    int Rounds = 0;
    int Sets = 0;
    int SetNo = 1;        // board set on table 1 in round 1
    bool Barometer = false;
    bool Scrambled = false;
    int SwitchCount = 0;  // "0" to "6"; 0 switches nothing whatever the list holds
    std::string SwitchRounds; // comma list of round numbers
    bool NSStationary = false; // types 9 and 26
    int SkipRound = 0;    // type 25: honoured when it is a round after which a skip can follow
    int RoverStart = 2;   // type 22
    bool RoverNextHigher = true;
    int LowByeStand = 0;  // type 23
    std::string Name;     // unquoted
    std::string Reference = "Generic";
    std::string Page;
};

// The move amounts of one parameter column, in tables per change.
struct TMoveAmounts {
    int NS = 0;
    int EW = 0;
    int Boards = 0;
    bool operator==(const TMoveAmounts &) const = default;
};

// One column of the movement parameters ("01" to "04") from a settings section: each amount is
// its stored sign and magnitude joined. Throws EConvertError when they do not make a number.
TMoveAmounts ReadMoveAmounts(const TSettings &settings, const std::string &section, const std::string &column,
                             const TMoveAmounts &defaults);

// The movement parameters the generator reads from the settings (section "profile").
struct TMitchellParameters {
    TMoveAmounts Mitchell{0, 1, -1}; // column 01
    TMoveAmounts Appendix{1, -2, -1}; // column 03
    TMoveAmounts Whist{0, 2, 1};     // column 04
    bool AppendixBaseEW = true;      // P2024-BS-MOVE-03

    // Reads the amounts with their defaults. Throws EConvertError when a stored sign and
    // magnitude do not make a whole number.
    static TMitchellParameters Read(const TSettings &settings);
};

// The Mitchell types offered for a half-table choice and table count, in list order.
std::vector<int> MitchellTypes(int halfTable, int tables);
// The type names as the type list shows them (Windows-1252; "1½" is one character).
std::string MitchellTypeName(int movementType);
// True for the thirteen codes the generator makes.
bool IsMitchellType(int movementType);

// The rounds and sets a type starts with for `tables` tables; `current` is kept where the
// type has no default (type 9, and type 5 below 4 tables).
int MitchellRoundsDefault(int movementType, int tables, int current);
int MitchellSetsDefault(int movementType, int tables, int rounds, int current);

// What a type change does to the options: the type's forced choices (half table, scrambled),
// its option defaults, then the rounds and sets defaults unless the user has typed them.
void ApplyMitchellTypeDefaults(TMitchellOptions &options, bool roundsEdited, bool setsEdited);

// The rover tables a Web Mitchell run collects, one line per movement.
using TRoverList = std::vector<std::string>;

// Fills `file` (a new pairs movement whose header the caller has set up) with every round and
// table of the Mitchell, sets the header's Rounds, Winners, Tables, BrdSets, Players and the
// description from the type's template in `appPath` (when there is one), and writes the table
// headers' round-1 instructions. With a rover list, a Web Mitchell gets its rover table.
// Throws ERangeError for more tables than the start arrays hold and EConvertError for a
// switch-round entry that is not a whole number.
void GenerateMitchell(TMovementFile &file, const TMitchellOptions &options, const TMitchellParameters &parameters,
                      const std::string &appPath, TRoverList *rovers = nullptr);

// Whether the options, at their type's defaults, give a movement in which no pair plays a
// board set twice and no two pairs meet twice. False where the type cannot promise it: an
// appendix whose lines meet again (a set count divisible by three, as the lines close on each
// other by three tables a round, unless the stationary tables hold two thirds of the cycle) or
// that has more than twice as many tables as sets; hesitation and pivot Mitchells at three
// tables; an N-S rover with an odd number of tables and as many rounds as its base tables,
// whose E-W pairs skip and meet an opponent again, or with four tables scrambled.
bool MitchellPromisesCleanChecks(const TMitchellOptions &options);

// What the dialog's Save does: the header's Reference, Page, Balance 3, type and quoted name,
// the file name cleared, then GenerateMitchell.
void MakeMitchell(TMovementFile &file, const TMitchellOptions &options, const TMitchellParameters &parameters,
                  const std::string &appPath, TRoverList *rovers = nullptr);

// Adds one rover table to a Web Mitchell: a pair that replaces, each round, an E-W pair whose
// table seats no pair or set met before. False, changing nothing, when no such choice exists.
bool AddWebRovers(TMovementFile &file, TRoverList &rovers);

} // namespace tavrin
