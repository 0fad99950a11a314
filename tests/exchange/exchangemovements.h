/*
 * In-memory movements for the export and import tests. HeaderOf fills a header with a fixed name,
 * two boards per set, one winner and a balance of 3. MovementOf puts round and table records on a
 * new movement that has no file name.
 */
#pragma once

// Movements built in memory for the export and import tests.

#include "store/movementfile.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrin::test {

// One table in one round. Individuals tests pack two players into each entry, so 102 stands for
// players 1 and 2.
struct TSeat {
    int ns;
    int ew;
    int boardSet;
    bool switched = false;
};

// rounds[r][t] seats table t + 1 in round r + 1; the header's tables and rounds follow them.
inline std::unique_ptr<TMovementFile> MovementOf(TMovementRecord header, const std::vector<std::vector<TSeat>> &rounds)
{
    // Rounds starts at zero so that only the rounds put below count; an empty list keeps the
    // header's own table count.
    header.Rounds = 0;
    header.Tables = rounds.empty() ? header.Tables : static_cast<int>(rounds.front().size());
    auto file = TMovementFile::CreateNew(std::string(), header);
    for (int r = 1; r <= static_cast<int>(rounds.size()); ++r) {
        file->PutRound({r, 0});
        for (int t = 1; t <= static_cast<int>(rounds[r - 1].size()); ++t) {
            const TSeat &seat = rounds[r - 1][t - 1];
            file->PutTable({r, t, seat.ns, seat.ew, seat.boardSet, seat.switched});
        }
    }
    // Cleared so the returned movement counts as unmodified.
    file->SetModified(false);
    return file;
}

inline TMovementRecord HeaderOf(int movementClass, int type, int players, int boardSets)
{
    TMovementRecord header;
    header.Name = "Test";
    header.MovementType = static_cast<std::uint8_t>(type);
    header.MovementClass = static_cast<std::uint8_t>(movementClass);
    header.Players = players;
    header.BrdSets = boardSets;
    header.BrdPerSet = 2;
    header.Winners = 1;
    header.Balance = 3;
    return header;
}

} // namespace tavrin::test
