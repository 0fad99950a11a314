/*
 * Builds a series of Mitchell-family movements, one for each table count of the chosen parity in a
 * range, and files each one in a library. ApplyAllMitchellsTypeDefaults sets a type's rounds and
 * sets rules. AllMitchellsTableCounts turns the range into counts and drops those that Skipped
 * rejects. For each count, GenerateAllMitchells builds a header with AllMitchellsHeader and
 * creates a file under the next free number. It writes empty table headers, lets GenerateMitchell
 * fill the file using MitchellOptionsFor, and saves the file and the index before the next count.
 * GenerateWebRovers repeats that run for each rounds value, with one rover list shared by every
 * run.
 */
#include "generators/allmitchells.h"

#include "analysis/texthelpers.h"
#include "app/librarymanager.h"
#include "store/commatext.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/textfile.h"

namespace tavrin {

namespace {

// Smallest table count a run makes; lower counts are raised two at a time, so the parity is kept.
constexpr int kLowestTables = 3;
// Stored as MaxBoard in every header this run writes.
constexpr int kAllMitchellsMaxBoard = 36;

// The first threshold that matches wins, checked from the highest down: 19 tables give 1 board a
// set, 12 give 2, 8 give 3, and 7 or fewer give 4.
int BoardsPerSet(int tables)
{
    if (tables > 18)
        return 1;
    if (tables > 10)
        return 2;
    if (tables > 7)
        return 3;
    return 4;
}

// Tells whether a table count cannot be made for the type, using the rounds and sets the rules
// give at that count. For Web with 5 sets: 5 tables fail (4 < 5), 7 pass, and 11 fail (11 > 10).
bool Skipped(const TAllMitchellsOptions &options, int tables)
{
    const int rounds = options.Rounds.For(tables);
    const int sets = options.Sets.For(tables);
    switch (options.MovementType) {
    case mtNSRover:
        // Odd runs drop counts whose base, tables - 1, is a multiple of three, e.g. 7 tables (base
        // 6).
        return options.Even ? !IsSmallOddPrime(tables - 1) : (tables - 1) % 3 == 0;
    case mtAppMitchell:
        // With 7 rounds and 7 sets fixed, 5 tables are skipped (5 < 7), 9 are kept, and 15 are
        // skipped (15 > 14).
        return sets % 2 == 0 || tables < rounds || tables > 2 * sets;
    case mtWebMitchell:
        return tables - 1 < sets || 2 * sets < tables;
    case mtCrissCrossMitchell:
        // Odd counts are never multiples of four, so only even runs give this type any counts.
        return tables % 4 != 0;
    default:
        return false;
    }
}

// The pivot Mitchell gets one round and one set fewer than its rules give. 9.9999 is the MII value
// that appendmovement.cpp names kNotComputedMII.
TMovementRecord AllMitchellsHeader(const TAllMitchellsOptions &options, int tables)
{
    TMovementRecord header;
    header.Rounds = options.Rounds.For(tables);
    header.BrdSets = options.Sets.For(tables);
    if (options.MovementType == mtPivotMitchell) {
        --header.Rounds;
        --header.BrdSets;
    }
    header.MII = 9.9999;
    // The name is built from the adjusted counts, so a pivot name shows the reduced rounds and
    // sets. The quotes are removed again by FirstCommaTextLine in MitchellOptionsFor.
    header.Name = "\"" + AllMitchellsName(options, tables, header.Rounds, header.BrdSets) + "\"";
    header.MovementType = static_cast<std::uint8_t>(options.MovementType);
    header.MovementClass = mcPairs;
    header.Tables = tables;
    header.Players = 2 * tables;
    header.Winners = 1;
    header.BrdPerSet = static_cast<std::uint8_t>(BoardsPerSet(tables));
    header.Reference = "Generic";
    header.Balance = mbNotBalanced;
    header.MaxBoard = kAllMitchellsMaxBoard;
    return header;
}

// What the run sets in the Mitchell dialog for one table count. The half-table choice of this
// run is passed on for every type, so what the director chose here is what is generated.
TMitchellOptions MitchellOptionsFor(const TAllMitchellsOptions &options, const TMovementRecord &header)
{
    const int tables = header.Tables;
    TMitchellOptions mitchell;
    mitchell.Tables = tables;
    mitchell.MovementType = options.MovementType;
    mitchell.HalfTable = options.HalfTable;
    mitchell.HalfTableAt = options.HalfAtHighest ? tables : options.HalfTableAt;
    // The rover and pivot types always have E-W missing at the highest table, whatever the run
    // chose.
    if (options.MovementType == mtNSRover || options.MovementType == mtPivotMitchell) {
        mitchell.HalfTable = htEWMissing;
        mitchell.HalfTableAt = tables;
    }
    // With no half table the other types get HalfTableAt 0, not the run's table number.
    if (options.HalfTable == htNone && options.MovementType != mtNSRover && options.MovementType != mtPivotMitchell)
        mitchell.HalfTableAt = 0;
    mitchell.RoverStart = options.RoverStart;
    mitchell.RoverNextHigher = options.RoverNextHigher;
    // Half the table count, rounded down: 9 tables give 4.
    mitchell.LowByeStand = tables / 2;
    mitchell.SkipRound = tables / 2;
    // Taken from the header, so the pivot reduction reaches the generator.
    mitchell.Sets = header.BrdSets;
    mitchell.Rounds = header.Rounds;
    mitchell.Name = FirstCommaTextLine(header.Name);
    mitchell.Barometer = options.Barometer;
    mitchell.Scrambled = options.Scrambled;
    mitchell.NSStationary = options.NSStationary;
    mitchell.SetNo = 1;
    return mitchell;
}

} // namespace

// Within each parity, the N-S and E-W lists differ in one entry, and the no-half-table list
// differs from them in two.
std::vector<int> AllMitchellsTypes(bool even, int halfTable)
{
    if (!even) {
        switch (halfTable) {
        case htNSMissing: return {21, 5, 3, 2, 36};
        case htEWMissing: return {21, 5, 3, 22, 36};
        default: return {21, 5, 3, 37, 17};
        }
    }
    switch (halfTable) {
    case htNSMissing: return {23, 25, 5, 29, 2, 36, 26, 9};
    case htEWMissing: return {23, 25, 5, 29, 22, 36, 26, 9};
    default: return {23, 25, 5, 29, 37, 17, 26, 9};
    }
}

std::string ApplyAllMitchellsTypeDefaults(TAllMitchellsOptions &options)
{
    // Makes a rule follow the table count, less `by`.
    auto less = [](TCountRule &rule, int by) {
        rule.FollowTables = true;
        rule.Less = by;
    };
    switch (options.MovementType) {
    case mt1HalfAMitchell:
    case mt2TAppMitchell:
        less(options.Rounds, 2);
        less(options.Sets, 2);
        break;
    case mtwhist:
    case mtMitchell:
    case mtStaggerMitchell:
    case mtRelayMitchell:
        less(options.Rounds, 0);
        less(options.Sets, 0);
        break;
    case mtAppMitchell:
        // App Mitchell fixes 7 rounds and 7 sets, whatever the table count.
        options.Rounds = {false, 0, 7};
        options.Sets = {false, 0, 7};
        break;
    case mtHesitationBowman:
    case mtPivotMitchell:
        // With no half table, one less than the tables; with a half table, equal to them.
        less(options.Rounds, options.HalfTable == htNone ? 1 : 0);
        less(options.Sets, options.HalfTable == htNone ? 1 : 0);
        options.Scrambled = true;
        break;
    case mtNSRover:
        // The rover also forces E-W missing at the highest table. It is the only type that returns
        // a note.
        less(options.Rounds, options.Even ? 1 : 2);
        less(options.Sets, 1);
        options.RoverStart = 2;
        options.RoverNextHigher = true;
        options.HalfTable = htEWMissing;
        options.HalfAtHighest = true;
        return options.Even ? kRoverEvenNote : kRoverOddNote;
    case mtSkipMitchell:
        less(options.Rounds, 1);
        less(options.Sets, 0);
        break;
    case mtWebMitchell: {
        // Half of ToTables plus two, made odd by setting the low bit: ToTables 20 gives 12 | 1 =
        // 13, and 15 gives 9.
        const int rounds = (options.ToTables / 2 + 2) | 1;
        options.Rounds = {false, 0, rounds};
        options.Sets = {false, 0, rounds};
        break;
    }
    default:
        break;
    }
    return {};
}

std::vector<int> AllMitchellsTableCounts(const TAllMitchellsOptions &options, std::string &message)
{
    message.clear();
    // A reversed range gives the same message as a range that holds no count.
    if (options.ToTables < options.FromTables) {
        message = kToTablesMessage;
        return {};
    }
    const int parity = options.Even ? 0 : 1;
    // Both ends move inward to the parity. For odd counts, 4..20 gives first 5 and last 19.
    int first = options.FromTables % 2 == parity ? options.FromTables : options.FromTables + 1;
    const int last = options.ToTables % 2 == parity ? options.ToTables : options.ToTables - 1;
    const int type = options.MovementType;
    const bool fromFive = type == mt1HalfAMitchell || type == mtNSRover || type == mt2TAppMitchell;
    // These three types start at five tables: an odd run from 3 starts at 5.
    if (fromFive && first < 5)
        first += 2;
    // The lowest count keeps the chosen parity: below three tables, four for even numbers.
    while (first < kLowestTables)
        first += 2;
    // For example, an odd run over 4..4 gives first 5 and last 3.
    if (last < first) {
        message = kToTablesMessage;
        return {};
    }
    std::vector<int> counts;
    for (int tables = first; tables <= last; tables += 2) {
        // Skipped counts are left out without a message, so the list can be empty while `message`
        // stays empty.
        if (!Skipped(options, tables))
            counts.push_back(tables);
    }
    return counts;
}

// With no prefix and tables, rounds and sets included, 9 tables give "Gen Mitchell 9T 9R 9S". The
// rover shows its base, tables - 1.
std::string AllMitchellsName(const TAllMitchellsOptions &options, int tables, int rounds, int sets)
{
    std::string name = options.Prefix.empty() ? "Gen Mitchell" : options.Prefix;
    // Scrambled movements are named one-winner, the others two-winner.
    if (options.IncludeWinners)
        name += options.Scrambled ? " 1W" : " 2W";
    if (options.IncludeTables)
        name += " " + std::to_string(options.MovementType == mtNSRover ? tables - 1 : tables) + "T";
    if (options.IncludeRounds)
        name += " " + std::to_string(rounds) + "R";
    if (options.IncludeSets)
        name += " " + std::to_string(sets) + "S";
    return name;
}

std::vector<int> GenerateAllMitchells(const TAllMitchellsOptions &options, const TMitchellParameters &parameters,
                                      const std::string &appPath, const std::string &library, TIndexFile &index,
                                      TRoverList *rovers, const TProgress &progress)
{
    std::string message;
    // The message is not used here; an empty list just makes no movements.
    const std::vector<int> counts = AllMitchellsTableCounts(options, message);
    std::vector<int> numbers;
    for (int tables : counts) {
        const TMovementRecord header = AllMitchellsHeader(options, tables);
        // Looked up again for each movement, after the previous movement's index entry has been
        // saved.
        const int fileNo = NextFreeFileNo(appPath, library, index);
        std::unique_ptr<TMovementFile> file =
            TMovementFile::CreateNew(MovementFilePath(appPath, library, fileNo), header);
        // Every table gets an empty header before GenerateMitchell fills the file.
        for (int table = 1; table <= tables; ++table)
            file->PutTableHeader(tTableHeader{table, {}, {}, {}, {}});
        GenerateMitchell(*file, MitchellOptionsFor(options, header), parameters, appPath, rovers);
        file->Save();
        index.PutEntry(file->MakeIndexEntry(fileNo));
        // The index is saved after each movement, so the movements made before a stop or an
        // exception stay filed.
        index.Save();
        numbers.push_back(fileNo);
        // A false return ends the run after the current movement has been filed.
        if (progress && !progress(static_cast<int>(numbers.size()), static_cast<int>(counts.size())))
            break;
    }
    return numbers;
}

// `options` is taken by value, so the type and counts set here do not reach the caller.
std::vector<int> GenerateWebRovers(TAllMitchellsOptions options, int fromRounds, int toRounds,
                                   const TMitchellParameters &parameters, const std::string &appPath,
                                   const std::string &library, TIndexFile &index, const TProgress &progress)
{
    TRoverList rovers;
    std::vector<int> numbers;
    options.MovementType = mtWebMitchell;
    for (int rounds = fromRounds; rounds <= toRounds; ++rounds) {
        // Rounds value k fixes both the rounds and the sets at k for every table count.
        options.Rounds = {false, 0, rounds};
        options.Sets = {false, 0, rounds};
        const std::vector<int> made =
            GenerateAllMitchells(options, parameters, appPath, library, index, &rovers, progress);
        numbers.insert(numbers.end(), made.begin(), made.end());
    }
    // Written once, after every run has returned, with the rover lines gathered from all of them.
    WriteTextLines(JoinPath(LibraryFolder(appPath, library), kRoversFileName),
                   std::vector<std::string_view>(rovers.begin(), rovers.end()));
    return numbers;
}

} // namespace tavrin
