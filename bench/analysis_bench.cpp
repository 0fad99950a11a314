// Counting comparisons and computing the statistics of the largest movement the model holds
// (45 tables, 90 rounds, 90 board sets each played 45 times), and what one arrow switch costs
// through ToggleSwitch beside a full recount.

#include "analysis/movement.h"
#include "benchmovements.h"
#include "store/movementfile.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

// 22 tables of 88 players over 90 rounds: each seat has its own 22 players, turning at a
// different speed.
std::unique_ptr<TMovementFile> LargestIndividualsMovement()
{
    constexpr int tables = 22;
    constexpr int players = 4 * tables;
    static_assert(players <= kMaxModelPairNo);
    TMovementRecord header;
    header.Name = "Bench";
    header.MovementType = 30;
    header.Tables = tables;
    header.Rounds = kRounds;
    header.MovementClass = 1;
    header.Players = players;
    header.BrdSets = kRounds;
    auto file = TMovementFile::CreateNew(std::string(), header);
    for (int round = 1; round <= kRounds; ++round) {
        file->PutRound({round, tables});
        for (int table = 1; table <= tables; ++table) {
            auto player = [&](int seat) { return seat * tables + (table - 1 + seat * round) % tables + 1; };
            file->PutTable({round, table, player(0) * 100 + player(2), player(1) * 100 + player(3),
                            (round + table - 2) % kRounds + 1, false});
        }
    }
    return file;
}

TMovement CountedModel()
{
    static const std::unique_ptr<TMovementFile> file = LargestPairsMovement();
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    return model;
}

void BM_BuildModel(benchmark::State &state)
{
    auto file = LargestPairsMovement();
    for (auto _ : state)
        benchmark::DoNotOptimize(TMovement::Create(*file, false));
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMicrosecond);

void BM_CountPairComparisons(benchmark::State &state)
{
    TMovement model = CountedModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.CountPairComparisons());
}
BENCHMARK(BM_CountPairComparisons)->Unit(benchmark::kMicrosecond);

void BM_ComputeStatistics(benchmark::State &state)
{
    TMovement model = CountedModel();
    for (auto _ : state) {
        model.ComputeStatistics();
        benchmark::DoNotOptimize(model.Caliber());
    }
}
BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMicrosecond);

// What the editor's Analyse does with the model: count, deviation, statistics.
void BM_CountAndStatistics(benchmark::State &state)
{
    TMovement model = CountedModel();
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.StandardDeviation());
        model.ComputeStatistics();
        benchmark::DoNotOptimize(model.Caliber());
    }
}
BENCHMARK(BM_CountAndStatistics)->Unit(benchmark::kMicrosecond);

void BM_CountIndividualComparisons(benchmark::State &state)
{
    auto file = LargestIndividualsMovement();
    TMovement model = TMovement::CreateIndividuals(*file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.StandardDeviation());
        model.ComputeStatistics();
    }
}
BENCHMARK(BM_CountIndividualComparisons)->Unit(benchmark::kMicrosecond);

// One arrow switched and the deviation read: incrementally, and by recounting everything.
void BM_SwitchByToggle(benchmark::State &state)
{
    TMovement model = CountedModel();
    int seat = 0;
    for (auto _ : state) {
        model.ToggleSwitch(seat % kRounds + 1, seat % kTables + 1);
        benchmark::DoNotOptimize(model.CurrentStandardDeviation());
        ++seat;
    }
}
BENCHMARK(BM_SwitchByToggle)->Unit(benchmark::kMicrosecond);

void BM_SwitchByRecount(benchmark::State &state)
{
    TMovement model = CountedModel();
    int seat = 0;
    for (auto _ : state) {
        model.ToggleSwitch(seat % kRounds + 1, seat % kTables + 1);
        benchmark::DoNotOptimize(model.StandardDeviation());
        ++seat;
    }
}
BENCHMARK(BM_SwitchByRecount)->Unit(benchmark::kMicrosecond);

// A balancing worker starts from its own copy of the model.
void BM_CopyModel(benchmark::State &state)
{
    const TMovement model = CountedModel();
    for (auto _ : state) {
        TMovement copy = model;
        benchmark::DoNotOptimize(copy.SwitchCount());
    }
}
BENCHMARK(BM_CopyModel)->Unit(benchmark::kMicrosecond);

} // namespace
