#pragma once

// Movements the balancing tests build in memory, and the best candidate of a walk found the
// slow way: every candidate switched on the model itself and measured there.

#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "movementbuilder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>

namespace tavrin::test {

// N-S pairs stay at their tables; E-W pairs move up one table and boards down one a round.
inline std::unique_ptr<TMovementFile> TwoWinnerMitchell(int tables)
{
    std::vector<tTableRecord> records;
    for (int round = 1; round <= tables; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const int ew = ((table - round) % tables + tables) % tables + 1;
            records.push_back({round, table, table, ew, (table + round - 2) % tables + 1, false});
        }
    }
    return BuildMovement(PairsHeader(tables, tables, 2, 21), records);
}

// 2 x tables pairs, one winner: the last pair stays N-S at table 1, the others turn round it;
// board set (table + round - 2) mod boardSets + 1.
inline std::unique_ptr<TMovementFile> TurningHowell(int tables, int rounds, int boardSets)
{
    const int pairs = 2 * tables;
    const int turning = pairs - 1;
    std::vector<tTableRecord> records;
    for (int round = 1; round <= rounds; ++round) {
        const int shift = (round - 1) % turning;
        for (int table = 1; table <= tables; ++table) {
            const int ns = table == 1 ? pairs : (shift + table - 1) % turning + 1;
            const int ew = (shift + turning - table + 1) % turning + 1;
            records.push_back({round, table, ns, ew, (table + round - 2) % boardSets + 1, false});
        }
    }
    return BuildMovement(PairsHeader(tables, rounds, 1, 19), records);
}

// One round of a barometer: table t seats the t-th pair of `starts` N-S and E-W and plays
// board set t.
inline std::unique_ptr<TMovementFile> BarometerRound(const std::vector<std::pair<int, int>> &starts)
{
    const auto tables = static_cast<int>(starts.size());
    std::vector<tTableRecord> records;
    for (int table = 1; table <= tables; ++table)
        records.push_back({1, table, starts[table - 1].first, starts[table - 1].second, table, false});
    return BuildMovement(PairsHeader(tables, 1, 1, 19), records);
}

// The movements every balancing engine is proved on: fixtures, a built Mitchell and Howell,
// and "rover", where pair 5 is above 2 x Tables, pair 1 plays board set 1 twice and one arrow
// is switched.
inline const char *const kBalanceMovements[] = {"mitchell7.mvt", "howell4.mvt", "teams4.mvt",
                                                "mitchell9",     "howell6",     "rover"};

inline std::unique_ptr<TMovementFile> BalanceMovement(const std::string &name)
{
    if (name == "mitchell9")
        return TwoWinnerMitchell(9);
    if (name == "howell6")
        return TurningHowell(6, 9, 9);
    if (name == "rover") {
        return BuildMovement(PairsHeader(2, 2, 1, 22), {{1, 1, 1, 5, 1, false},
                                                        {1, 2, 2, 3, 2, false},
                                                        {2, 1, 4, 3, 2, true},
                                                        {2, 2, 1, 2, 1, false}});
    }
    return LoadFixture(name);
}

struct SlowBest {
    double Deviation = 0;
    int Switches = 0;
    std::int64_t Seq = 0;

    auto Key() const { return std::make_tuple(Deviation, Switches, Seq); }
};

// The best candidate of the rounds or tables walk from the unswitched movement, every
// candidate measured on the model itself; the walk stops after candidate `lastSeq`.
inline SlowBest SlowWalkBest(TMovementFile &file, bool rounds, int switches,
                             std::int64_t lastSeq = std::numeric_limits<std::int64_t>::max())
{
    TMovement model = TMovement::Create(file, false);
    model.CountPairComparisons();
    auto toggle = [&](int item) {
        for (int other = 1; other <= (rounds ? model.Tables() : model.Rounds()); ++other)
            rounds ? model.ToggleSwitch(item, other) : model.ToggleSwitch(other, item);
    };
    const int items = std::min(rounds ? model.Rounds() : model.Tables(), kMaxBalanceItems);
    TCombinationWalk walk = TCombinationWalk::ForSwitches(switches, items);
    for (int item = 1; item <= switches; ++item)
        toggle(item);
    SlowBest best{model.CurrentStandardDeviation(), model.SwitchCount(), 0};
    while (walk.NextCombination() && walk.StepCount() <= lastSeq) {
        for (int item : walk.TurnedOff())
            toggle(item);
        for (int item : walk.TurnedOn())
            toggle(item);
        const SlowBest candidate{model.CurrentStandardDeviation(), model.SwitchCount(), walk.StepCount()};
        if (candidate.Key() < best.Key())
            best = candidate;
    }
    return best;
}

// The best candidate of the random type's steps from the movement's own arrows, every
// candidate switched and measured on the model itself: a step is kept when it beats the best
// (and the draws go on from a new seed), else undone.
inline SlowBest SlowRandomBest(TMovementFile &file, int seed, std::int64_t candidates)
{
    TMovement model = TMovement::Create(file, false);
    model.CountPairComparisons();
    const auto toggle = [&](int round, int table) { return model.ToggleSwitch(round, table); };
    TRandomSteps steps(model.Tables(), model.Rounds());
    auto seedCounter = static_cast<std::uint32_t>(seed);
    steps.Seed(seedCounter);
    SlowBest best{model.CurrentStandardDeviation(), model.SwitchCount(), 0};
    for (std::int64_t sequence = 1; sequence <= candidates; ++sequence) {
        steps.RandomStep(toggle);
        const SlowBest candidate{model.CurrentStandardDeviation(), model.SwitchCount(), sequence};
        if (candidate.Key() < best.Key()) {
            best = candidate;
            steps.Seed(++seedCounter);
        } else {
            steps.UndoRandomStep(toggle);
        }
    }
    return best;
}

} // namespace tavrin::test
