/*
 * Builds a new in-memory movement from an existing one by reordering each round's table records.
 * CloneMovement copies the shape fields through CloneHeader and writes one empty table header per
 * table. For every round it then gathers the source records, sorts them by the kept number and
 * writes them to tables 1 upwards, padding the unused tables with zero records.
 */
#include "generators/clonemovement.h"

#include "store/commatext.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavrin {

namespace {

const char *NameSuffix(TCloneKeep keep)
{
    switch (keep) {
    case TCloneKeep::NSStationary:
        return " NS stay";
    case TCloneKeep::EWStationary:
        return " EW stay";
    case TCloneKeep::BoardsStationary:
        break;
    }
    // BoardsStationary, and any value outside the three named ones, ends here.
    return " boards stay";
}

TMovementRecord CloneHeader(const TMovementRecord &source, TCloneKeep keep)
{
    const std::vector<std::string> names = SplitCommaText(source.Name);
    TMovementRecord header;
    // Only the first comma-separated name is kept; an empty source name gives just the suffix.
    header.Name = JoinCommaText({(names.empty() ? std::string() : names.front()) + NameSuffix(keep)});
    header.MovementType = source.MovementType;
    header.MII = 9.9999;
    header.MovementClass = mcPairs;
    header.Rounds = source.Rounds;
    header.Tables = source.Tables;
    header.Players = source.Players;
    header.Winners = source.Winners;
    header.BrdPerSet = source.BrdPerSet;
    header.MaxBoard = source.MaxBoard;
    return header;
}

} // namespace

std::unique_ptr<TMovementFile> CloneMovement(TMovementFile &source, TCloneKeep keep)
{
    const TMovementRecord *sourceHeader = source.GetHeader();
    if (!sourceHeader)
        throw EControlException("Header not found");
    const TMovementRecord header = CloneHeader(*sourceHeader, keep);
    auto clone = TMovementFile::CreateNew({}, header);
    for (int table = 1; table <= header.Tables; ++table)
        clone->PutTableHeader({table, {}, {}, {}, {}});
    for (int round = 1; round <= header.Rounds; ++round) {
        // Round, key, N-S, E-W, set: sorted as numbers, which is the order of their two-digit texts.
        std::vector<std::array<int, 4>> keys;
        for (int table = 1; table <= header.Tables; ++table) {
            const tTableRecord *record = source.FindTable(round, table);
            // A table the source lacks in this round is skipped, so its slot ends up among the
            // zero records written after the sorted ones.
            if (!record)
                continue;
            const int key = keep == TCloneKeep::NSStationary   ? record->NS
                            : keep == TCloneKeep::EWStationary ? record->EW
                                                               : record->BoardSet;
            keys.push_back({key, record->NS, record->EW, record->BoardSet});
        }
        // Ties on the key fall through to N-S, then E-W, then set. With N-S kept, records with N-S
        // 5, 2 and 7 go to tables 2, 1 and 3.
        std::sort(keys.begin(), keys.end());
        clone->PutRound({round, header.Tables});
        int table = 0;
        for (const auto &[key, ns, ew, set] : keys)
            clone->PutTable({round, ++table, ns, ew, set, false});
        // table holds the count of records written, so the pre-increment starts at the next free
        // table.
        for (++table; table <= header.Tables; ++table)
            clone->PutTable({round, table, 0, 0, 0, false});
    }
    return clone;
}

} // namespace tavrin
