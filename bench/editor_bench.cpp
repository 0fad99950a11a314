// What the properties editor costs on the largest movement: laying the grid out for it, reading
// every cell once (more than a screen shows), editing one cell and analysing again, against the
// analysis alone. The goal is within twice the analysis.

#include "analysis/analysis.h"
#include "benchmovements.h"
#include "editor/movementgrid.h"

#include <benchmark/benchmark.h>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

void BM_AnalysisAlone(benchmark::State &state)
{
    auto file = LargestPairsMovement();
    for (auto _ : state) {
        const TAnalysisReport report = Analyze(*file, TAnalysisOptions(), true);
        benchmark::DoNotOptimize(report.Statistics.Caliber);
    }
}
BENCHMARK(BM_AnalysisAlone)->Unit(benchmark::kMillisecond);

void BM_OpenEditAndAnalyse(benchmark::State &state)
{
    auto file = LargestPairsMovement();
    TMovementGridModel model;
    double caliber = 0;
    model.onEdited = [&](TGridCell) { caliber = Analyze(*file, TAnalysisOptions(), true).Statistics.Caliber; };
    int value = 0;
    for (auto _ : state) {
        model.SetMovement(file.get());
        long sum = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int col = 0; col < model.columnCount(); ++col)
                sum += model.data(model.index(row, col)).toInt();
        }
        benchmark::DoNotOptimize(sum);
        // The board set of table 1 in round 1, alternately 1 and 2: the analysis sees a change.
        model.setData(model.index(0, 2), 1 + value);
        value = 1 - value;
        benchmark::DoNotOptimize(caliber);
    }
}
BENCHMARK(BM_OpenEditAndAnalyse)->Unit(benchmark::kMillisecond);

} // namespace
