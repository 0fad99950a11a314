/*
 * Reads one library's matches through the flat library enumeration functions, orders the rows for
 * the finder grid and builds the grid's cell texts. FindInLibrary first closes any display index,
 * then starts the enumeration with GetFirstMvt. It reads each match with GetDisplay and closes
 * with GetMvtClose. SortFinderRows computes one SortKey per row with KeyOf and stable-sorts by
 * text without regard to case, then by size, then by rounds.
 */
#include "browser/ui/findersearch.h"

#include "browser/libraryfunctions.h"
#include "store/commatext.h"
#include "store/encoding.h"

#include <QString>

#include <algorithm>

namespace tavrin {

namespace {

// Trims spaces only, not tabs. All-space or empty text gives an empty string.
std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compared by KeyBefore: text first, ignoring case, then first and second as numbers.
struct SortKey {
    QString text;
    int first = 0;
    int second = 0;
};

SortKey KeyOf(const TFinderRow &row, TFinderOrder order, std::uint8_t movementClass,
              const std::function<std::string(int)> &typeName)
{
    // Size is players for individuals and tables otherwise; for example, an individuals row with
    // 12 players and 3 tables keys on 12.
    const int size = movementClass == mcIndividuals ? row.players : row.tables;
    switch (order) {
    case TFinderOrder::Tables:
        return {QString(), size, row.rounds};
    case TFinderOrder::Rounds:
        return {QString(), row.rounds, size};
    case TFinderOrder::Names:
        // Text orders still carry size and rounds, so rows with the same text fall into numeric
        // order.
        return {FromWindows1252(FinderNameText(row)), size, row.rounds};
    case TFinderOrder::Reference:
        // The key joins the trimmed reference and page with a space, without the outer trim of
        // FinderReferenceText.
        return {FromWindows1252(Trimmed(row.reference) + " " + Trimmed(row.page)), size, row.rounds};
    case TFinderOrder::Movement:
        break;
    }
    // Movement order keys on the type name that typeName returns for the row's type number.
    return {FromWindows1252(typeName(row.movementType)), size, row.rounds};
}

// For example, "abc" sorts before "ABD" on text alone. Two rows with equal text and size 4 are
// ordered by rounds.
bool KeyBefore(const SortKey &a, const SortKey &b)
{
    if (const int order = a.text.compare(b.text, Qt::CaseInsensitive); order != 0)
        return order < 0;
    if (a.first != b.first)
        return a.first < b.first;
    return a.second < b.second;
}

} // namespace

std::vector<TFinderRow> FindInLibrary(const std::string &library, int libraryPosition,
                                      const TFinderCriteria &criteria)
{
    std::vector<TFinderRow> rows;
    // GetDisplay reads a display index before the enumeration's own.
    CloseDisplayIndex();
    std::int16_t fileNo = 0;
    int found = GetFirstMvt(criteria.movementClass, criteria.tables, criteria.players, criteria.rounds,
                            criteria.winners, criteria.balance, criteria.movementType, &fileNo,
                            criteria.reference.c_str(), library.c_str());
    // A row whose GetDisplay fails is skipped, but the enumeration still moves on to the next
    // match.
    for (; found; found = GetNextMvt(&fileNo)) {
        TFinderRow row;
        row.libraryPosition = libraryPosition;
        row.library = library;
        row.fileNo = fileNo;
        // Fixed buffers of kTextBufferSize for the three texts that GetDisplay fills.
        char name[kTextBufferSize];
        char reference[kTextBufferSize];
        char page[kTextBufferSize];
        if (!GetDisplay(&row.tables, &row.rounds, &row.winners, &row.players, &row.balance, &row.brdSets,
                        &row.movementType, &fileNo, name, reference, page))
            continue;
        row.name = std::string(name);
        row.reference = std::string(reference);
        row.page = std::string(page);
        rows.push_back(std::move(row));
    }
    // Closed even when GetFirstMvt found nothing, so no enumeration stays open after the call.
    GetMvtClose();
    return rows;
}

void SortFinderRows(std::vector<TFinderRow> &rows, TFinderOrder order, std::uint8_t movementClass,
                    const std::function<std::string(int)> &typeName)
{
    // Keys are computed once per row instead of in every comparison, so typeName is called at most
    // once per row.
    std::vector<std::pair<SortKey, TFinderRow>> keyed;
    keyed.reserve(rows.size());
    for (TFinderRow &row : rows)
        keyed.emplace_back(KeyOf(row, order, movementClass, typeName), std::move(row));
    // stable_sort keeps rows with equal keys in their incoming order, which is index order within
    // a library.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return KeyBefore(a.first, b.first); });
    rows.clear();
    for (auto &[key, row] : keyed)
        rows.push_back(std::move(row));
}

std::string FinderNameText(const TFinderRow &row)
{
    const std::string first = FirstCommaTextLine(row.name);
    // A single space stands for an empty first line, so the cell always gets some text.
    return first.empty() ? std::string(" ") : first;
}

std::string FinderReferenceText(const TFinderRow &row)
{
    // The outer trim drops the joining space when one part is empty; for example, an empty
    // reference with page "12" gives "12".
    return Trimmed(Trimmed(row.reference) + " " + Trimmed(row.page));
}

// Any value other than the three named balances reads as "Not balanced".
const char *FinderBalanceText(int balance)
{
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
