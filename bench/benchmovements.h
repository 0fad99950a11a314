#pragma once

// The largest pairs movement the model holds, shared by the benchmarks.

#include "store/movementfile.h"

#include <memory>

namespace tavrin::bench {

constexpr int kTables = 45;
constexpr int kRounds = 90;
constexpr int kPairs = 2 * kTables;

// Round-robin pairing of 90 pairs (pair 90 fixed, the others turning); round 90 repeats
// round 1. Board sets move down one table a round, so each is played once at every table.
inline std::unique_ptr<TMovementFile> LargestPairsMovement()
{
    TMovementRecord header;
    header.Name = "Bench";
    header.MovementType = 19;
    header.Tables = kTables;
    header.Rounds = kRounds;
    header.Winners = 1;
    header.Players = kPairs;
    header.BrdSets = kRounds;
    auto file = TMovementFile::CreateNew(std::string(), header);
    const int turning = kPairs - 1;
    for (int round = 1; round <= kRounds; ++round) {
        file->PutRound({round, kTables});
        const int shift = (round - 1) % turning;
        for (int table = 1; table <= kTables; ++table) {
            const int ns = table == 1 ? kPairs : (shift + table - 1) % turning + 1;
            const int ew = (shift + turning - table + 1) % turning + 1;
            const int boardSet = (round + table - 2) % kRounds + 1;
            file->PutTable({round, table, ns, ew, boardSet, (round + table) % 7 == 0});
        }
    }
    return file;
}

} // namespace tavrin::bench
