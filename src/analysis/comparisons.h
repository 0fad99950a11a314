#pragma once

// The pair comparisons array with its statistics, as the comparisons window shows it.

#include "analysis/movement.h"

#include <optional>
#include <vector>

namespace tavrin {

class TMovementFile;

struct TComparisonsTable {
    bool Individual = false;
    int Players = 0;
    // Scores[r - 1][n - 1]: the comparison score of pair (player) r towards n; none for r = n.
    std::vector<std::vector<std::optional<int>>> Scores;
    // Pairs only, one entry per pair 1..Players: the "Seed:" row (SeedRank) and the "BScr:"
    // row (SimScore) of the seeding simulation.
    std::vector<int> SeedRank;
    std::vector<int> SimScore;
    double StandardDeviation = 0;
    double AverageComparison = 0; // the score every comparison is measured against
    TStatistics Statistics;
};

// Builds the model (an individuals model by the header's class, else a pairs model with
// halfBoards), counts and computes the statistics. Throws as TMovement's constructors do.
TComparisonsTable MakeComparisonsTable(TMovementFile &file, bool halfBoards);

} // namespace tavrin
