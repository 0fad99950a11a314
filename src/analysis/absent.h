#pragma once

// How good a pairs movement stays when one pair does not come: its opponents sit out the
// rounds it would have played, and the comparisons of the pairs that remain are measured as
// the analysis measures a whole movement.

#include <vector>

namespace tavrin {

class TMovementFile;

struct TAbsentPair {
    int Pair = 0; // numbered as in the comparisons matrix (E-W pairs after N-S with two winners)
    double Caliber = 0;
    double Imbalance = 0;
};

struct TAbsentQuality {
    std::vector<TAbsentPair> Pairs; // one per pair, in pair order
    int WorstPair = 0;              // the pair whose absence leaves the lowest calibre
    double WorstCaliber = 0;
    double MeanCaliber = 0;
};

// Every pair of the movement absent in turn. Empty for an individuals movement or one without
// pairs. Throws as TMovement::Create does.
TAbsentQuality AbsentPairQuality(TMovementFile &file, bool halfBoards);

} // namespace tavrin
