#include "generators/howellsearch.h"

#include "generators/howell.h"

#include <algorithm>

#include <cstdint>
#include <random>
#include <sstream>

namespace tavrin {

namespace {

// A randomised backtracking placement with a budget of steps; a fresh one for every attempt, as
// a failed one leaves its marks behind.
class TPlacement
{
public:
    // The last attempt tried every placement within its budget.
    bool Exhausted() const { return m_budget >= 0; }
    long long Spent(long long budget) const { return budget - std::max(m_budget, 0LL); }

protected:
    TPlacement(std::uint32_t seed, long long budget) : m_random(seed), m_budget(budget) {}

    bool Spend() { return --m_budget >= 0; }
    bool OutOfBudget() const { return m_budget < 0; }

    std::vector<int> Shuffled(int low, int high)
    {
        std::vector<int> values;
        for (int value = low; value <= high; ++value)
            values.push_back(value);
        for (int index = static_cast<int>(values.size()) - 1; index > 0; --index)
            std::swap(values[index], values[m_random() % static_cast<std::uint32_t>(index + 1)]);
        return values;
    }

    static int Mod(int x, int modulus) { return ((x % modulus) + modulus) % modulus; }

    // The lowest of 1..highest not yet placed, or 0.
    static int Lowest(const std::vector<bool> &placed, int highest)
    {
        for (int value = 1; value <= highest; ++value) {
            if (!placed[value])
                return value;
        }
        return 0;
    }

private:
    std::mt19937 m_random;
    long long m_budget;
};

// With every moving number and set advancing by one a round (modulo the rounds), pairs u and v
// at one table meet again only through the same difference, and pair u at set s plays set
// u' + (s - u) later on: so the differences must be distinct classes and the values s - u
// distinct.
class TPlainSearch : public TPlacement
{
public:
    TPlainSearch(const THowellSearch &search, std::uint32_t seed, long long budget)
        : TPlacement(seed, budget), m_modulus(search.Rounds), m_stationary(2 * search.Tables - search.Rounds),
          m_placed(m_modulus + 1, false), m_setUsed(m_modulus + 1, false), m_offsetUsed(m_modulus, false),
          m_classUsed(m_modulus, false)
    {
    }

    // Places the lowest unplaced pair at a stationary pair's table or with a partner.
    bool Place()
    {
        if (!Spend())
            return false;
        const int pair = Lowest(m_placed, m_modulus);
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

    int Mod(int x) const { return TPlacement::Mod(x, m_modulus); }
    int Class(int a, int b) const
    {
        const int difference = Mod(a - b);
        return std::min(difference, m_modulus - difference);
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
            if (OutOfBudget())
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
            if (OutOfBudget())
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
            if (OutOfBudget())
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
};

// The stanza rotation splits the moving pairs 1..K x Q into K blocks of Q; within a stanza each
// seat's number cycles in its block, and each stanza moves every seat on to the next block (the
// sets likewise, one block of sets a stanza). A seat keeps its position within the block, so two
// seats of one table meet, stanza by stanza, every pair of blocks at the same distance with the
// same difference of positions; that key must be distinct across the tables. Within a stanza a
// pair visits every seat whose round-1 number lies in one block, so over each such block the set
// less the position must be distinct. The highest pair stays and meets everyone. The tables share
// the fewer sets as evenly as they can, so that no set needs more copies than it must.
class TStanzaSearch : public TPlacement
{
public:
    // `sharing` is the most tables one set may have.
    TStanzaSearch(const THowellSearch &search, int sharing, std::uint32_t seed, long long budget)
        : TPlacement(seed, budget), m_stanzas(search.Stanzas), m_length(search.Rounds),
          m_moving(m_stanzas * m_length), m_placed(m_moving + 1, false),
          m_keyUsed((m_stanzas / 2 + 1) * m_length, false), m_offsetUsed(m_moving, false),
          m_setTables(m_length + 1, 0), m_sharing(sharing)
    {
    }

    bool Place()
    {
        if (!Spend())
            return false;
        const int pair = Lowest(m_placed, m_moving);
        if (pair == 0)
            return true;
        m_placed[pair] = true;
        if (m_stayingOpponent.set == 0 && PlaceAlone(pair))
            return true;
        if (PlaceWithPartner(pair))
            return true;
        m_placed[pair] = false;
        return false;
    }

    std::vector<tTableRecord> FirstRound() const
    {
        std::vector<tTableRecord> round{{1, 1, m_moving + 1, m_stayingOpponent.ew, m_stayingOpponent.set, false}};
        for (const auto &moving : m_movingTables)
            round.push_back({1, static_cast<int>(round.size()) + 1, moving.ns, moving.ew, moving.set, false});
        return round;
    }

private:
    struct TTable {
        int ns = 0;
        int ew = 0;
        int set = 0;
    };

    int Block(int pair) const { return (pair - 1) / m_length; }
    int Position(int pair) const { return (pair - 1) % m_length; }
    // Index of the set less the position within the pair's block.
    int Offset(int pair, int set) const
    {
        return Block(pair) * m_length + Mod(set - 1 - Position(pair), m_length);
    }

    // The distance of the blocks (taken the short way round) and the difference of positions.
    int Key(int pair, int partner) const
    {
        int distance = Mod(Block(partner) - Block(pair), m_stanzas);
        if (distance == 0) {
            const int difference = Mod(Position(pair) - Position(partner), m_length);
            return std::min(difference, m_length - difference);
        }
        if (2 * distance > m_stanzas) {
            std::swap(pair, partner);
            distance = m_stanzas - distance;
        }
        return distance * m_length + Mod(Position(pair) - Position(partner), m_length);
    }

    bool PlaceAlone(int pair)
    {
        for (int set : Shuffled(1, m_length)) {
            const int offset = Offset(pair, set);
            if (m_offsetUsed[offset] || m_setTables[set] == m_sharing)
                continue;
            m_offsetUsed[offset] = true;
            ++m_setTables[set];
            m_stayingOpponent = {0, pair, set};
            if (Place())
                return true;
            m_stayingOpponent = {};
            --m_setTables[set];
            m_offsetUsed[offset] = false;
            if (OutOfBudget())
                return false;
        }
        return false;
    }

    bool PlaceWithPartner(int pair)
    {
        for (int partner : Shuffled(pair + 1, m_moving)) {
            const int key = Key(pair, partner);
            if (m_placed[partner] || m_keyUsed[key])
                continue;
            m_placed[partner] = m_keyUsed[key] = true;
            if (PlaceSet(pair, partner))
                return true;
            m_placed[partner] = m_keyUsed[key] = false;
            if (OutOfBudget())
                return false;
        }
        return false;
    }

    bool PlaceSet(int pair, int partner)
    {
        for (int set : Shuffled(1, m_length)) {
            const int first = Offset(pair, set);
            const int second = Offset(partner, set);
            if (m_offsetUsed[first] || m_offsetUsed[second] || m_setTables[set] == m_sharing)
                continue;
            m_offsetUsed[first] = m_offsetUsed[second] = true;
            ++m_setTables[set];
            m_movingTables.push_back({partner, pair, set});
            if (Place())
                return true;
            m_movingTables.pop_back();
            --m_setTables[set];
            m_offsetUsed[first] = m_offsetUsed[second] = false;
            if (OutOfBudget())
                return false;
        }
        return false;
    }

    int m_stanzas;
    int m_length;
    int m_moving;
    std::vector<bool> m_placed;
    std::vector<bool> m_keyUsed;
    std::vector<bool> m_offsetUsed;
    std::vector<int> m_setTables; // tables given each set so far
    int m_sharing;                // the most tables one set may have
    TTable m_stayingOpponent;
    std::vector<TTable> m_movingTables;
};

// Attempts with ever larger budgets until one finds a round 1, one tries everything, or time is up.
template <class TAttempt, class TRound>
THowellSearchResult Restarted(std::chrono::milliseconds timeLimit, const TAttempt &attemptOf, const TRound &firstRound)
{
    using Clock = std::chrono::steady_clock;
    THowellSearchResult result;
    const Clock::time_point start = Clock::now();
    long long budget = 1000;
    for (std::uint32_t seed = 1;; ++seed) {
        auto attempt = attemptOf(seed, budget);
        const bool found = attempt.Place();
        result.Tried += attempt.Spent(budget);
        if (found) {
            result.FirstRound = firstRound(attempt);
            break;
        }
        result.Exhausted = attempt.Exhausted();
        if (result.Exhausted || Clock::now() - start > timeLimit)
            break;
        budget += budget / 4;
    }
    result.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
}

THowellSearchResult FindStanzaFirstRound(const THowellSearch &search)
{
    if (search.Stanzas != StanzasOffered(search.Tables, search.Rounds))
        return {};
    // Every pair moves and plays 3 x rounds = 2 x tables rounds against one pair fewer.
    if (2 * search.Tables != search.Stanzas * search.Rounds + 1)
        return {{}, 0, true, {}};
    const auto searchSharing = [&](int sharing) {
        return Restarted(
            search.TimeLimit,
            [&](std::uint32_t seed, long long budget) { return TStanzaSearch(search, sharing, seed, budget); },
            [](const TStanzaSearch &found) { return found.FirstRound(); });
    };
    // The sets shared evenly where that can be; else as they must.
    const THowellSearchResult even = searchSharing((search.Tables + search.Rounds - 1) / search.Rounds);
    if (!even.Exhausted)
        return even;
    THowellSearchResult any = searchSharing(search.Tables);
    any.Tried += even.Tried;
    any.Took += even.Took;
    return any;
}

} // namespace

THowellSearchResult FindHowellFirstRound(const THowellSearch &search)
{
    if (search.Stanzas != 0)
        return FindStanzaFirstRound(search);
    if (search.Tables < 2 || search.Rounds <= search.Tables || search.Rounds > 2 * search.Tables - 1)
        return {};
    return Restarted(
        search.TimeLimit,
        [&](std::uint32_t seed, long long budget) { return TPlainSearch(search, seed, budget); },
        [&](const TPlainSearch &found) { return found.FirstRound(search.Tables); });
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
