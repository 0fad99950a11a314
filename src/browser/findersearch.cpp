/*
 * Turns one library's index matches into finder rows and orders them for the grid. SearchLibrary
 * runs the query, skips any entry whose numbers do not fit 16 bits, and narrows the rest into
 * TFinderRow. FindInLibrary wraps SearchLibrary so that a library which cannot be searched, or
 * which throws, gives no rows. SortFinderRows builds one SortKey per row through KeyOf and sorts
 * stably with KeyBefore. The Names order uses FinderNameText, so it sorts on the same text the
 * grid shows.
 */
#include "browser/findersearch.h"

#include "store/commatext.h"
#include "store/encoding.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace tavrin {

namespace {

// Strips only spaces from both ends, not tabs; an empty or all-space text gives empty. Example:
// for "  12 ", first is 2 and the last non-space is at 3, so substr(2, 2) gives "12".
std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The comparison key of one row. The numeric orders leave text empty, so every row ties on it and
// first and second decide.
struct SortKey {
    QString text;
    int first = 0;
    int second = 0;
};

// Size is players for individuals and tables for any other class. Tables and Rounds swap which
// number is compared first, and every text order breaks ties on size, then rounds.
SortKey KeyOf(const TFinderRow &row, TFinderOrder order, std::uint8_t movementClass,
              const std::function<std::string(int)> &typeName)
{
    const int size = movementClass == mcIndividuals ? row.players : row.tables;
    switch (order) {
    case TFinderOrder::Tables:
        return {QString(), size, row.rounds};
    case TFinderOrder::Rounds:
        return {QString(), row.rounds, size};
    case TFinderOrder::Names:
        return {FromWindows1252(FinderNameText(row)), size, row.rounds};
    case TFinderOrder::Reference:
        // The whole key is not trimmed, so a blank reference with page "5" gives the key " 5".
        return {FromWindows1252(Trimmed(row.reference) + " " + Trimmed(row.page)), size, row.rounds};
    case TFinderOrder::Movement:
        break;
    }
    // Movement falls through to the type's name. A type with no name gives empty text, which
    // compares before any name.
    return {FromWindows1252(typeName(row.movementType)), size, row.rounds};
}

// True only when every value passes Fits16; an empty list gives true.
bool AllFit16(std::initializer_list<long long> values)
{
    return std::all_of(values.begin(), values.end(), Fits16);
}

// A strict weak order: equal keys compare false both ways, which lets stable_sort keep their input
// order.
bool KeyBefore(const SortKey &a, const SortKey &b)
{
    if (const int order = a.text.compare(b.text, Qt::CaseInsensitive); order != 0)
        return order < 0;
    if (a.first != b.first)
        return a.first < b.first;
    return a.second < b.second;
}

} // namespace

std::optional<std::vector<TFinderRow>> SearchLibrary(const TLibraryQuery &query, const std::string &library,
                                                     int libraryPosition, const TFinderCriteria &criteria,
                                                     std::vector<std::string> *leftOut)
{
    // nullopt passes straight out as "cannot be searched", unlike an empty vector, which means
    // searched with no matches.
    const std::optional<std::vector<tFileRecord>> matches = query.Search(library, criteria);
    if (!matches)
        return std::nullopt;
    std::vector<TFinderRow> rows;
    for (const tFileRecord &match : *matches) {
        // Checked before the narrowing casts below, so a value such as 40000 is skipped rather
        // than wrapping to a negative int16. Only that entry is dropped, not the whole library.
        if (!AllFit16({match.FileNo, match.Tables, match.Rounds, match.Winners, match.Players, match.BrdSets})) {
            if (leftOut)
                leftOut->push_back("Movement " + std::to_string(match.FileNo) + " of library " + library
                                   + " is left out: its numbers do not fit 16 bits");
            continue;
        }
        TFinderRow row;
        row.libraryPosition = libraryPosition;
        row.library = library;
        row.fileNo = static_cast<std::int16_t>(match.FileNo);
        row.tables = static_cast<std::int16_t>(match.Tables);
        row.rounds = static_cast<std::int16_t>(match.Rounds);
        row.winners = static_cast<std::int16_t>(match.Winners);
        row.players = static_cast<std::int16_t>(match.Players);
        row.balance = match.Balance;
        row.brdSets = static_cast<std::int16_t>(match.BrdSets);
        row.movementType = match.MovementType;
        row.name = match.Name;
        row.reference = match.Reference;
        row.page = match.Page;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TFinderRow> FindInLibrary(const TLibraryQuery &query, const std::string &library, int libraryPosition,
                                      const TFinderCriteria &criteria, std::vector<std::string> *leftOut)
{
    // Both nullopt and any std::exception give an empty list, so a caller scanning several
    // libraries can go on to the next.
    try {
        return SearchLibrary(query, library, libraryPosition, criteria, leftOut).value_or(std::vector<TFinderRow>());
    } catch (const std::exception &) {
        return {};
    }
}

void SortFinderRows(std::vector<TFinderRow> &rows, TFinderOrder order, std::uint8_t movementClass,
                    const std::function<std::string(int)> &typeName)
{
    // Keys are computed once per row, so for the Movement order typeName runs once per row rather
    // than at every comparison. Rows are moved into the pairs and back, so rows ends up in sorted
    // order.
    std::vector<std::pair<SortKey, TFinderRow>> keyed;
    keyed.reserve(rows.size());
    for (TFinderRow &row : rows)
        keyed.emplace_back(KeyOf(row, order, movementClass, typeName), std::move(row));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return KeyBefore(a.first, b.first); });
    rows.clear();
    for (auto &[key, row] : keyed)
        rows.push_back(std::move(row));
}

std::string FinderNameText(const TFinderRow &row)
{
    const std::string first = FirstCommaTextLine(row.name);
    return first.empty() ? std::string(" ") : first;
}

std::string FinderReferenceText(const TFinderRow &row)
{
    // The outer Trimmed drops the joining space when either part is blank: reference "Book" with a
    // blank page gives "Book " and then "Book".
    return Trimmed(Trimmed(row.reference) + " " + Trimmed(row.page));
}

const char *FinderBalanceText(int balance)
{
    // Any other value, including an out-of-range one, reads as not balanced.
    switch (balance) {
    case mbRoundSwitched:
        return "Best only rounds switched";
    case mbBalanced:
        return "Best available with switching";
    case mbNotSwitched:
        return "Best available with no switching";
    default:
        return "Not balanced";
    }
}

} // namespace tavrin
