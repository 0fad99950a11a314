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
    // 2 x tables - 1 for a complete Howell; fewer, but more than the tables, for a reduced one;
    // with stanzas, the rounds of one stanza
    int Rounds = 0;
    std::chrono::milliseconds TimeLimit{60000};
    int Stanzas = 0; // 3 or 5 for the interwoven stanza rotation the dialog offers, else 0
};

struct THowellSearchResult {
    std::vector<tTableRecord> FirstRound; // empty when nothing was found in time
    long long Tried = 0;                  // placements tried
    bool Exhausted = false;               // every arrangement was tried: there is none
    std::chrono::milliseconds Took{0};
};

// Without stanzas pairs 1..Rounds move, the pairs above stay at tables 1, 2, ... North-South;
// the sets are 1..Rounds. Every moving pair meets every other at most once (exactly once in a
// complete Howell) and plays each set at most once. With stanzas the highest pair stays at table 1
// North-South, the round has sets 1..Rounds, and the stanzas make a complete Howell; when the
// pairs leave none to stay (2 x tables = 3 x rounds) one pair must meet another twice, and the
// result says there is none. Deterministic for given options.
THowellSearchResult FindHowellFirstRound(const THowellSearch &search);

// Round 1 written as "NS-EW/SET" per table, blank separated.
std::string FirstRoundText(const std::vector<tTableRecord> &firstRound);
// The same text read back; nothing for a malformed item. Individuals items are "N-S-E-W/SET".
std::optional<std::vector<tTableRecord>> ParseFirstRound(const std::string &text, bool individuals);

} // namespace tavrin
