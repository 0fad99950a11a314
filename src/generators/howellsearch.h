#pragma once

// The search for a Howell round 1 that the generator, with its factory move amounts, turns into
// a movement in which no two pairs meet twice and no pair plays a board set twice.

#include "store/movementfile.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

struct THowellSearch {
    int Tables = 0;
    int Rounds = 0; // 2 x tables - 1 for a complete Howell; fewer, but more than the tables, for a reduced one
    std::chrono::milliseconds TimeLimit{60000};
};

struct THowellSearchResult {
    std::vector<tTableRecord> FirstRound; // empty when nothing was found in time
    long long Tried = 0;                  // placements tried
    bool Exhausted = false;               // every arrangement was tried: there is none
    std::chrono::milliseconds Took{0};
};

// Pairs 1..Rounds move, the pairs above stay at tables 1, 2, ... North-South; the sets are
// 1..Rounds. Every moving pair meets every other at most once (exactly once in a complete
// Howell) and plays each set at most once. Deterministic for given options.
THowellSearchResult FindHowellFirstRound(const THowellSearch &search);

// Round 1 written as "NS-EW/SET" per table, blank separated.
std::string FirstRoundText(const std::vector<tTableRecord> &firstRound);
// The same text read back; nothing for a malformed item. Individuals items are "N-S-E-W/SET".
std::optional<std::vector<tTableRecord>> ParseFirstRound(const std::string &text, bool individuals);

} // namespace tavrin
