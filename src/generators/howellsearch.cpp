#include "generators/howellsearch.h"

#include <algorithm>

#include <cstdint>
#include <random>
#include <sstream>

namespace tavrin {

namespace {

// With every moving number and set advancing by one a round (modulo the rounds), pairs u and v
// at one table meet again only through the same difference, and pair u at set s plays set
// u' + (s - u) later on: so the differences must be distinct classes and the values s - u
// distinct.
class TFirstRoundSearch
{
public:
    explicit TFirstRoundSearch(const THowellSearch &search)
        : m_modulus(search.Rounds), m_stationary(2 * search.Tables - search.Rounds),
          m_placed(m_modulus + 1, false), m_setUsed(m_modulus + 1, false), m_offsetUsed(m_modulus, false),
          m_classUsed(m_modulus, false)
    {
    }

    bool Run(std::uint32_t seed, long long budget, long long &tried)
    {
        m_random.seed(seed);
        m_budget = budget;
        m_stationaryTables.clear();
        m_movingTables.clear();
        const bool found = Place();
        tried += budget - std::max(m_budget, 0LL);
        return found;
    }

    // The last run tried every placement within its budget.
    bool Exhausted() const { return m_budget >= 0; }

    std::vector<tTableRecord> FirstRound(int tables) const
    {
        std::vector<tTableRecord> round;
        int table = 0;
        for (const auto &[pair, set] : m_stationaryTables) {
            ++table;
            round.push_back({1, table, 2 * tables - table + 1, pair, set, false});
        }
        for (const auto &moving : m_movingTables)
            round.push_back({1, ++table, moving.ns, moving.ew, moving.set, false});
        return round;
    }

private:
    struct TMovingTable {
        int ns = 0;
        int ew = 0;
        int set = 0;
    };

    int Mod(int x) const { return ((x % m_modulus) + m_modulus) % m_modulus; }
    int Class(int a, int b) const
    {
        const int difference = Mod(a - b);
        return std::min(difference, m_modulus - difference);
    }

    std::vector<int> Shuffled(int low, int high)
    {
        std::vector<int> values;
        for (int value = low; value <= high; ++value)
            values.push_back(value);
        for (int index = static_cast<int>(values.size()) - 1; index > 0; --index)
            std::swap(values[index], values[m_random() % static_cast<std::uint32_t>(index + 1)]);
        return values;
    }

    int Lowest() const
    {
        for (int pair = 1; pair <= m_modulus; ++pair) {
            if (!m_placed[pair])
                return pair;
        }
        return 0;
    }

    // Places the lowest unplaced pair at a stationary pair's table or with a partner.
    bool Place()
    {
        if (--m_budget < 0)
            return false;
        const int pair = Lowest();
        if (pair == 0)
            return true;
        m_placed[pair] = true;
        if (static_cast<int>(m_stationaryTables.size()) < m_stationary && PlaceAlone(pair))
            return true;
        if (PlaceWithPartner(pair))
            return true;
        m_placed[pair] = false;
        return false;
    }

    bool PlaceAlone(int pair)
    {
        for (int set : Shuffled(1, m_modulus)) {
            const int offset = Mod(set - pair);
            if (m_setUsed[set] || m_offsetUsed[offset])
                continue;
            m_setUsed[set] = m_offsetUsed[offset] = true;
            m_stationaryTables.emplace_back(pair, set);
            if (Place())
                return true;
            m_stationaryTables.pop_back();
            m_setUsed[set] = m_offsetUsed[offset] = false;
            if (m_budget < 0)
                return false;
        }
        return false;
    }

    bool PlaceWithPartner(int pair)
    {
        for (int partner : Shuffled(pair + 1, m_modulus)) {
            const int pairClass = Class(pair, partner);
            if (m_placed[partner] || m_classUsed[pairClass] || 2 * pairClass == m_modulus)
                continue;
            m_placed[partner] = m_classUsed[pairClass] = true;
            if (PlaceSet(pair, partner))
                return true;
            m_placed[partner] = m_classUsed[pairClass] = false;
            if (m_budget < 0)
                return false;
        }
        return false;
    }

    bool PlaceSet(int pair, int partner)
    {
        for (int set : Shuffled(1, m_modulus)) {
            const int first = Mod(set - pair);
            const int second = Mod(set - partner);
            if (m_setUsed[set] || m_offsetUsed[first] || m_offsetUsed[second])
                continue;
            m_setUsed[set] = m_offsetUsed[first] = m_offsetUsed[second] = true;
            // N-S holds the higher number, as in the new movement's first round.
            m_movingTables.push_back({partner, pair, set});
            if (Place())
                return true;
            m_movingTables.pop_back();
            m_setUsed[set] = m_offsetUsed[first] = m_offsetUsed[second] = false;
            if (m_budget < 0)
                return false;
        }
        return false;
    }

    int m_modulus;
    int m_stationary;
    std::vector<bool> m_placed;
    std::vector<bool> m_setUsed;
    std::vector<bool> m_offsetUsed;
    std::vector<bool> m_classUsed;
    std::vector<std::pair<int, int>> m_stationaryTables;
    std::vector<TMovingTable> m_movingTables;
    std::mt19937 m_random;
    long long m_budget = 0;
};

} // namespace

THowellSearchResult FindHowellFirstRound(const THowellSearch &search)
{
    using Clock = std::chrono::steady_clock;
    THowellSearchResult result;
    if (search.Tables < 2 || search.Rounds <= search.Tables || search.Rounds > 2 * search.Tables - 1)
        return result;
    const Clock::time_point start = Clock::now();
    long long budget = 1000;
    for (std::uint32_t seed = 1;; ++seed) {
        // A fresh search of its own for every attempt: a failed one leaves its marks behind.
        TFirstRoundSearch attempt(search);
        if (attempt.Run(seed, budget, result.Tried)) {
            result.FirstRound = attempt.FirstRound(search.Tables);
            break;
        }
        result.Exhausted = attempt.Exhausted();
        if (result.Exhausted || Clock::now() - start > search.TimeLimit)
            break;
        budget += budget / 4;
    }
    result.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
}

std::string FirstRoundText(const std::vector<tTableRecord> &firstRound)
{
    std::string text;
    for (const tTableRecord &table : firstRound) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(table.NS) + "-" + std::to_string(table.EW) + "/" + std::to_string(table.BoardSet);
    }
    return text;
}

std::optional<std::vector<tTableRecord>> ParseFirstRound(const std::string &text, bool individuals)
{
    std::vector<tTableRecord> firstRound;
    std::istringstream items(text);
    std::string item;
    while (items >> item) {
        const std::size_t slash = item.find('/');
        if (slash == std::string::npos)
            return std::nullopt;
        std::vector<int> seats;
        std::istringstream numbers(item.substr(0, slash));
        std::string number;
        while (std::getline(numbers, number, '-')) {
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4)
                return std::nullopt;
            seats.push_back(std::stoi(number));
        }
        const std::string set = item.substr(slash + 1);
        if (set.empty() || set.find_first_not_of("0123456789") != std::string::npos || set.size() > 4)
            return std::nullopt;
        const int table = static_cast<int>(firstRound.size()) + 1;
        if (!individuals && seats.size() == 2) {
            firstRound.push_back({1, table, seats[0], seats[1], std::stoi(set), false});
            continue;
        }
        const bool fits = individuals && seats.size() == 4
                          && std::all_of(seats.begin(), seats.end(), [](int seat) { return seat <= 99; });
        if (!fits)
            return std::nullopt;
        firstRound.push_back({1, table, seats[0] * 100 + seats[1], seats[2] * 100 + seats[3], std::stoi(set), false});
    }
    return firstRound;
}

} // namespace tavrin
