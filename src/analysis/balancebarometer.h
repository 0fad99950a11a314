#pragma once

// The start positions a barometer balancing search changes: for every table the two pairs
// that sit there in round 1, and whether they exchange places. A start is judged by how
// evenly the differences of start positions fall into their classes.

#include <utility>
#include <vector>

namespace tavrin {

class TMovement;

struct tStartRecord {
    int X = 0; // the pair the file seats N-S in round 1
    int Y = 0; // the pair the file seats E-W
    bool Swapped = false;

    bool operator==(const tStartRecord &) const = default;
};

class TBarometerStarts
{
public:
    // The round-1 seats of a pairs model as the file writes them (a switched seat is read
    // back); a table without a pair starts as 0 and 0.
    explicit TBarometerStarts(const TMovement &model);
    explicit TBarometerStarts(std::vector<tStartRecord> records) : m_records(std::move(records)) {}

    int Tables() const { return static_cast<int>(m_records.size()); }
    const std::vector<tStartRecord> &Records() const { return m_records; }
    // Exchanges X and Y of a table and toggles its Swapped flag. ERangeError outside 1..Tables.
    void SwapStart(int table);
    // False outside 1..Tables.
    bool StartSwapped(int table) const;

    // E(d) for d = 1..Tables - 1 (index d - 1): the differences of start positions that are d
    // or its complement 2 x Tables - 1 - d. Differences outside 1..2 x (Tables - 1) count
    // nowhere.
    std::vector<int> DifferenceClasses() const;
    // Every class holds Tables - 1 differences (even Tables), or Tables - 2 to Tables (odd).
    bool Perfect() const;
    // 100 x mean(E)^2 / mean(E^2); 100 when every class holds as many.
    double Quality() const;

private:
    std::vector<tStartRecord> m_records; // table 1 first
};

} // namespace tavrin
