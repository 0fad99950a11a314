/*
 * Builds and scores barometer start positions. The constructor reads each table's round-1 pairs
 * from the model, SwapStart exchanges a table's two pairs, and DifferenceClasses tallies the gaps
 * between start numbers of pairs in the same direction. Perfect and Quality judge a start only
 * from those class counts, so a search can swap starts and score them again without the model.
 */
#include "analysis/balancebarometer.h"

#include "analysis/movement.h"
#include "store/errors.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace tavrin {

TBarometerStarts::TBarometerStarts(const TMovement &model)
{
    // The records are sized even when the model has no rounds, leaving every table at 0 and 0.
    m_records.resize(static_cast<std::size_t>(std::max(model.Tables(), 0)));
    if (model.Rounds() < 1)
        return;
    for (int table = 1; table <= Tables(); ++table) {
        const tPairSeat &seat = model.PairSeat(1, table);
        tStartRecord &record = m_records[table - 1];
        // A switched seat holds its pairs the other way round, so X is taken from EW in that case,
        // which keeps X as the pair the file seats N-S.
        record.X = seat.Switched ? seat.EW : seat.NS;
        record.Y = seat.Switched ? seat.NS : seat.EW;
    }
}

void TBarometerStarts::SwapStart(int table)
{
    if (table < 1 || table > Tables()) {
        throw ERangeError("Start table " + std::to_string(table) + " is outside 1 to " + std::to_string(Tables()));
    }
    tStartRecord &record = m_records[table - 1];
    std::swap(record.X, record.Y);
    record.Swapped = !record.Swapped;
}

bool TBarometerStarts::StartSwapped(int table) const
{
    return table >= 1 && table <= Tables() && m_records[table - 1].Swapped;
}

std::vector<int> TBarometerStarts::DifferenceClasses() const
{
    const int classes = Tables() - 1;
    if (classes < 1)
        return {};
    // The counts are indexed by the difference itself, from 0 to 2 x classes. Index 0 stays
    // unused.
    std::vector<int> counts(static_cast<std::size_t>(2 * classes) + 1, 0);
    auto count = [&](int first, int second) {
        const int difference = std::abs(first - second);
        if (difference >= 1 && difference <= 2 * classes)
            ++counts[difference];
    };
    // Table 1 is measured by one of its pairs only: the one the others are seated against.
    const tStartRecord &first = m_records[0];
    for (int table = 2; table <= Tables(); ++table) {
        const tStartRecord &other = m_records[table - 1];
        // When table 1 is swapped, its X is compared with the other tables' X; otherwise its Y is
        // compared with their Y. Only one pair of table 1 enters the count.
        if (first.Swapped)
            count(first.X, other.X);
        else
            count(first.Y, other.Y);
    }
    for (int table = 2; table <= Tables(); ++table) {
        for (int later = table + 1; later <= Tables(); ++later) {
            count(m_records[table - 1].X, m_records[later - 1].X);
            count(m_records[table - 1].Y, m_records[later - 1].Y);
        }
    }
    std::vector<int> classCounts(static_cast<std::size_t>(classes));
    for (int d = 1; d <= classes; ++d)
        classCounts[d - 1] = counts[d] + counts[2 * classes + 1 - d];
    return classCounts;
}

bool TBarometerStarts::Perfect() const
{
    const int tables = Tables();
    const std::vector<int> classes = DifferenceClasses();
    return std::all_of(classes.begin(), classes.end(), [&](int count) {
        if (tables % 2 == 0)
            return count == tables - 1;
        return count >= tables - 2 && count <= tables;
    });
}

double TBarometerStarts::Quality() const
{
    const std::vector<int> classes = DifferenceClasses();
    // Equal classes, including a single class or none, score 100 directly, which also avoids
    // dividing by zero when every class is empty. Otherwise, counts 2 and 4 give mean 3 and a mean
    // square of 10, so the quality is 100 x 9 / 10 = 90.
    if (classes.empty() || std::adjacent_find(classes.begin(), classes.end(), std::not_equal_to<>()) == classes.end())
        return 100.0;
    double sum = 0;
    double squareSum = 0;
    for (int count : classes) {
        sum += count;
        squareSum += static_cast<double>(count) * count;
    }
    const double n = static_cast<double>(classes.size());
    const double mean = sum / n;
    return 100.0 * mean * mean / (squareSum / n);
}

} // namespace tavrin
