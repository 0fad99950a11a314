/*
 * Builds the starting state of a new movement from the dialog's options. It checks the fields in a
 * fixed order, derives the default rounds, sets and tables as fields are left, fills a header and
 * creates the movement file. CreateNewMovement expects options that pass CheckNewMovement. It
 * writes one table header per table, then only round 1 for a Howell (so the header claims one
 * round), every round with blank tables for Undefined, and no rounds for a Mitchell.
 */
#include "generators/newmovement.h"

#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <cassert>

namespace tavrin {

namespace {

// Every new header gets this many boards per set; TNewMovementOptions has no field for it.
constexpr int kDefaultBoardsPerSet = 3;

// Round 1 of a Howell before the Howell dialog writes the rest: E-W 1..T on sets 1..T, N-S
// counting down from the highest pair (for individuals, from the highest player).
tTableRecord HowellFirstRound(std::uint8_t movementClass, int tables, int table)
{
    tTableRecord record{1, table, 0, 0, table, false};
    if (movementClass == mcPairs) {
        record.EW = table;
        // Example with 4 tables: table 1 seats N-S 8 and E-W 1, and table 4 seats N-S 5 and E-W 4,
        // so pairs 1 to 8 each sit once.
        record.NS = 2 * tables - table + 1;
        return record;
    }
    // Individuals pack two player numbers into one field as hundreds and units. With 3 tables,
    // table 1 gets E-W 201 (players 2 and 1) and N-S 1211 (players 12 and 11), and table 3 gets
    // 605 and 807.
    const int east = 2 * table;
    const int west = 2 * table - 1;
    const int north = 4 * tables - 2 * table + 2;
    const int south = 4 * tables - 2 * table + 1;
    record.EW = east * 100 + west;
    record.NS = north * 100 + south;
    return record;
}

} // namespace

int NewMovementType(std::uint8_t movementClass, TNewMovementKind kind)
{
    const bool pairs = movementClass == mcPairs;
    switch (kind) {
    case TNewMovementKind::Howell: return pairs ? mtHowell : mtiHowelltype;
    case TNewMovementKind::Mitchell: return pairs ? mtMitchell : mtiMitchelltype;
    case TNewMovementKind::Undefined: return pairs ? mtUndefined : mtiIrregular;
    }
    // Reached only for a kind outside the three enumerators.
    return mtUndefined;
}

std::string CheckNewMovement(const TNewMovementOptions &options)
{
    // Checks run in order and the first failure wins; pairs check only tables and rounds,
    // individuals also players and sets.
    if (options.MovementClass == mcPairs) {
        if (options.Tables < 3 || options.Tables > 45)
            return kPairsTablesMessage;
        if (options.Rounds == 0)
            return kRoundsZeroMessage;
        return {};
    }
    if (options.Players < 8 || options.Players > 90)
        return kPlayersMessage;
    if (options.Tables < 2 || options.Tables > 45)
        return kIndividualTablesMessage;
    if (options.Rounds == 0)
        return kRoundsZeroMessage;
    if (options.Sets == 0)
        return kSetsZeroMessage;
    return {};
}

void ApplyTablesDefaults(TNewMovementOptions &options)
{
    if (options.Tables <= 0)
        return;
    // Howell example: 5 pair tables give 9 rounds and 9 sets, and 20 individual players give 19.
    // Mitchell and Undefined take one round per table. A zero or negative table count leaves
    // rounds and sets untouched.
    if (options.Kind != TNewMovementKind::Howell)
        options.Rounds = options.Tables;
    else
        options.Rounds = options.MovementClass == mcPairs ? 2 * options.Tables - 1 : options.Players - 1;
    options.Sets = options.Rounds;
}

void ApplyPlayersDefaults(TNewMovementOptions &options)
{
    // Integer division drops the remainder: 22 players give 5 tables.
    if (options.Players > 0)
        options.Tables = options.Players / 4;
}

TMovementRecord NewMovementHeader(const TNewMovementOptions &options)
{
    const bool pairs = options.MovementClass == mcPairs;
    TMovementRecord header;
    header.Name = "\"" + options.Name + "\"";
    header.MovementType = static_cast<std::uint8_t>(NewMovementType(options.MovementClass, options.Kind));
    header.MII = 9.9999;
    header.MovementClass = options.MovementClass;
    // Only round 1 of a Howell is written by CreateNewMovement, so its header claims one round.
    header.Rounds = options.Kind == TNewMovementKind::Howell ? 1 : options.Rounds;
    header.Tables = options.Tables;
    header.Players = pairs ? 2 * options.Tables : options.Players;
    header.Winners = 1;
    header.BrdPerSet = kDefaultBoardsPerSet;
    // Pairs start with no board sets; individuals take the Sets field.
    header.BrdSets = pairs ? 0 : options.Sets;
    header.MaxBoard = 36;
    return header;
}

std::unique_ptr<TMovementFile> CreateNewMovement(const TNewMovementOptions &options)
{
    assert(CheckNewMovement(options).empty() && "the new movement's fields were checked");
    const TMovementRecord header = NewMovementHeader(options);
    std::unique_ptr<TMovementFile> file = TMovementFile::CreateNew({}, header);
    // Table headers come before any round, one per table, for every kind.
    for (int table = 1; table <= header.Tables; ++table)
        file->PutTableHeader(tTableHeader{table, {}, {}, {}, {}});
    if (options.Kind == TNewMovementKind::Howell) {
        // Each round record, holding its table count, is put before that round's tables.
        file->PutRound({1, header.Tables});
        for (int table = 1; table <= header.Tables; ++table)
            file->PutTable(HowellFirstRound(options.MovementClass, header.Tables, table));
    } else if (options.Kind == TNewMovementKind::Undefined) {
        for (int round = 1; round <= header.Rounds; ++round) {
            file->PutRound({round, header.Tables});
            for (int table = 1; table <= header.Tables; ++table)
                file->PutTable({round, table, 0, 0, 0, false});
        }
    }
    return file;
}

} // namespace tavrin
