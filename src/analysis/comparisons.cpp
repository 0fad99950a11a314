/*
 * Builds the comparisons table for the window: picks an individuals model when the header's class
 * is not pairs, else a pairs model. StandardDeviation is called before the scores are read because
 * it is the call that counts the comparisons. The statistics and the scores are then copied out of
 * the model.
 */
#include "analysis/comparisons.h"

#include "analysis/headerof.h"
#include "store/mvtfile.h"

namespace tavrin {

TComparisonsTable MakeComparisonsTable(TMovementFile &file, bool halfBoards)
{
    const bool individual = HeaderOf(file).MovementClass != mcPairs;
    TMovement model = individual ? TMovement::CreateIndividuals(file) : TMovement::Create(file, halfBoards);

    TComparisonsTable table;
    table.Individual = individual;
    table.StandardDeviation = model.StandardDeviation();
    table.AverageComparison = model.AverageComparison();
    model.ComputeStatistics();
    table.Statistics = model.Statistics();
    table.Players = model.Players();
    // A Players x Players grid of empty entries, so the diagonal row = column stays empty.
    table.Scores.assign(table.Players, std::vector<std::optional<int>>(table.Players));
    for (int row = 1; row <= table.Players; ++row) {
        for (int column = 1; column <= table.Players; ++column) {
            if (row != column)
                table.Scores[row - 1][column - 1] = model.PairComparison(row - 1, column - 1);
        }
    }
    // Individuals tables carry no seeding rows, so SeedRank and SimScore stay empty.
    if (individual)
        return table;
    for (int pair = 1; pair <= table.Players; ++pair) {
        table.SeedRank.push_back(model.SeedRank(pair));
        table.SimScore.push_back(model.SimScore(pair));
    }
    return table;
}

} // namespace tavrin
