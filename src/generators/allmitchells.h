#pragma once

// "Generate all Mitchells": one Mitchell-family movement per table count of a range, each
// named, generated and filed in a library with its index entry before the next one starts.

#include "generators/mitchell.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

class TIndexFile;

inline constexpr const char *kToTablesMessage = "To tables must be > from tables";
inline constexpr const char *kPrimeSetsMessage = "Sets must be a prime number";
inline constexpr const char *kRoverEvenNote = "Note NS Rover with even tables means odd number in base";
inline constexpr const char *kRoverOddNote = "Note NS Rover with odd tables means even number in base";
inline constexpr const char *kRoversFileName = "Rovers.txt";

// A count that follows the table count ("The number of tables less:") or stays fixed.
struct TCountRule {
    bool FollowTables = true;
    int Less = 0;
    int Fixed = 1;
    int For(int tables) const { return FollowTables ? tables - Less : Fixed; }
};

struct TAllMitchellsOptions {
    int FromTables = 3;
    int ToTables = 20;
    bool Even = false; // "even numbers", else "odd numbers"
    int HalfTable = htNone;
    bool HalfAtHighest = true; // else at HalfTableAt
    int HalfTableAt = 1;
    int MovementType = 21;
    bool Scrambled = false;
    bool Barometer = false;
    bool NSStationary = false;
    TCountRule Rounds;
    TCountRule Sets;
    int RoverStart = 2;
    bool RoverNextHigher = true;
    std::string Prefix; // "Gen Mitchell" when empty
    bool IncludeTables = true;
    bool IncludeRounds = true;
    bool IncludeWinners = false;
    bool IncludeSets = true;
};

// The types offered for a parity and half-table choice, in list order.
std::vector<int> AllMitchellsTypes(bool even, int halfTable);
// What a type change does: the type's rounds and sets rules and forced choices. Returns the
// note to show (type 22), or empty.
std::string ApplyAllMitchellsTypeDefaults(TAllMitchellsOptions &options);

// The table counts the run makes, in order; empty with `message` set to the system's message
// when the range is reversed or holds no count of the parity.
std::vector<int> AllMitchellsTableCounts(const TAllMitchellsOptions &options, std::string &message);
// The name of the movement for `tables` tables (Windows-1252, unquoted).
std::string AllMitchellsName(const TAllMitchellsOptions &options, int tables, int rounds, int sets);

// Called after each movement with the count made so far and the whole; false stops the run.
using TProgress = std::function<bool(int done, int total)>;

// Generates and files every table count into the library `library` of `appPath` with its
// entry in `index`, which is saved after each movement. Returns the movement numbers made.
// A failure stops the run at that table count (the movements made before stay filed) and is
// thrown on. Throws ERangeError when the library is full.
std::vector<int> GenerateAllMitchells(const TAllMitchellsOptions &options, const TMitchellParameters &parameters,
                                      const std::string &appPath, const std::string &library, TIndexFile &index,
                                      TRoverList *rovers = nullptr, const TProgress &progress = {});

// The Web rover run: Web Mitchells with rounds and sets k = `fromRounds`..`toRounds` for every
// table count, each extended by a rover table, the rover lines saved as "Rovers.txt" in the
// library folder. Returns the movement numbers made.
std::vector<int> GenerateWebRovers(TAllMitchellsOptions options, int fromRounds, int toRounds,
                                   const TMitchellParameters &parameters, const std::string &appPath,
                                   const std::string &library, TIndexFile &index, const TProgress &progress = {});

} // namespace tavrin
