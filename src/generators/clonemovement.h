#pragma once

// Clone movement: a new movement made from another by ordering every round so that the N-S
// pairs, the E-W pairs or the board sets stay at fixed tables.

#include <memory>

namespace tavrin {

class TMovementFile;

enum class TCloneKeep { NSStationary, EWStationary, BoardsStationary };

// The clone, in memory and without a file name: table t of round r holds the record of round r
// with the t-th smallest key (N-S pair, E-W pair or set), then by the rest of the record. Its
// header keeps the shape, type, winners and boards of the source, names it after the source's
// first name line with "NS stay", "EW stay" or "boards stay", and clears everything else.
std::unique_ptr<TMovementFile> CloneMovement(TMovementFile &source, TCloneKeep keep);

} // namespace tavrin
