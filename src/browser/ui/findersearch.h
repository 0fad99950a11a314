#pragma once

// What the finder searches and how it orders the matches, apart from any window: the finder
// gathers its controls into TFinderCriteria, and shows the rows these functions return.

#include "store/mvtfile.h"
#include "store/referencedata.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrin {

struct TFinderCriteria {
    std::uint8_t movementClass = mcPairs;
    std::int16_t tables = 0;  // 0 = any
    std::int16_t players = 0; // 0 = any
    std::int16_t rounds = 0;  // 0 = any
    std::int16_t winners = 0; // 0 = 1 or 2, 1, 2
    std::uint8_t balance = mbAny;
    std::uint8_t movementType = mtAny;
    std::string reference = kAnyReference;
};

// One match: where it is and its index entry.
struct TFinderRow {
    int libraryPosition = 0; // in the finder's library list
    std::string library;
    std::int16_t fileNo = 0;
    std::int16_t tables = 0;
    std::int16_t rounds = 0;
    std::int16_t winners = 0;
    std::int16_t players = 0;
    std::int16_t balance = 0;
    std::int16_t brdSets = 0;
    std::int16_t movementType = 0;
    std::string name; // comma text, as stored
    std::string reference;
    std::string page;
};

enum class TFinderOrder { Tables, Rounds, Names, Reference, Movement };

// The matches of one library in index order, read through the library enumeration; none when
// the library has no index or cannot be read. Leaves no enumeration open.
std::vector<TFinderRow> FindInLibrary(const std::string &library, int libraryPosition,
                                      const TFinderCriteria &criteria);

// Orders the rows by the chosen key, then by size (tables for pairs, players for individuals)
// and rounds, compared as numbers; texts compare without regard to case. Equal rows keep their
// order. `typeName` gives the name of a type number (empty when it has none).
void SortFinderRows(std::vector<TFinderRow> &rows, TFinderOrder order, std::uint8_t movementClass,
                    const std::function<std::string(int)> &typeName);

// The texts of the grid's cells.
std::string FinderNameText(const TFinderRow &row);      // first line of the name, " " when none
std::string FinderReferenceText(const TFinderRow &row); // reference and page, trimmed
const char *FinderBalanceText(int balance);

} // namespace tavrin
