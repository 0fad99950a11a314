#pragma once

// What the finder searches and how it orders the matches, apart from any window: the finder
// gathers its controls into TFinderCriteria, and shows the rows these functions return.

#include "browser/libraryquery.h"
#include "store/mvtfile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

using TFinderCriteria = TMovementCriteria;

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

// The matches of one library in index order, as the finder and `tavrin list` show them: the
// numbers are those of the 16-bit library functions, so an entry whose number or counts do not
// fit is left out, and a warning naming it is added to `leftOut` when given. Nothing when the
// library cannot be searched (a bad name or reference, or no index). Throws when the index
// cannot be read.
std::optional<std::vector<TFinderRow>> SearchLibrary(const TLibraryQuery &query, const std::string &library,
                                                     int libraryPosition, const TFinderCriteria &criteria,
                                                     std::vector<std::string> *leftOut = nullptr);
// The same, with none for a library that cannot be searched or read.
std::vector<TFinderRow> FindInLibrary(const TLibraryQuery &query, const std::string &library, int libraryPosition,
                                      const TFinderCriteria &criteria, std::vector<std::string> *leftOut = nullptr);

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
