#include "analysis/balancewalk.h"

#include "analysis/balancestate.h"
#include "store/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace tavrin {

namespace {

void RequireItems(int value, const char *what)
{
    if (value < 0 || value > kMaxBalanceItems) {
        throw ERangeError(std::string(what) + " " + std::to_string(value) + " is outside 0 to "
                          + std::to_string(kMaxBalanceItems));
    }
}

// Appends the items (1-based bit numbers) of a mask in rising order.
void AppendItems(std::uint64_t mask, std::vector<int> &items)
{
    while (mask != 0) {
        items.push_back(std::countr_zero(mask) + 1);
        mask &= mask - 1;
    }
}

template <typename ToggleItem>
bool NextItemCombination(TCombinationWalk &walk, ToggleItem &&toggleItem)
{
    if (!walk.NextCombination())
        return false;
    bool result = true;
    for (const std::vector<int> *items : {&walk.TurnedOff(), &walk.TurnedOn()}) {
        for (int item : *items)
            result = toggleItem(item);
    }
    return result;
}

// The counts of the switches walk. Element i never passes position maxBit - 1 - i. Once an
// element above it has moved, the elements below one that stands at q restart at q + 1, q + 2,
// ... and the lowest moves first, an odometer whose digits start above the next one up; before
// that, in the first sweep, element i starts at position i and element 0 sweeps through them.
// With 63 items no count passes 2 x 10^13.
class TSwitchesCounts
{
public:
    TSwitchesCounts(int n, int maxBit) : m_n(n), m_maxBit(maxBit), m_sweeps(static_cast<std::size_t>(n) + 1)
    {
        // m_sweeps[k][s]: the combinations elements 0..k-1 pass through while element k-1 starts
        // at s and the ones below it restart above it.
        m_sweeps[0].fill(1);
        for (int k = 1; k <= n; ++k) {
            m_sweeps[k].fill(0);
            for (int s = Top(k - 1); s >= 0; --s)
                m_sweeps[k][s] = m_sweeps[k - 1][s + 1] + m_sweeps[k][s + 1];
        }
        // m_firstSweeps[k]: the same for the first sweep of elements 0..k-1.
        m_firstSweeps.assign(static_cast<std::size_t>(n) + 1, 1);
        for (int k = 1; k <= n; ++k)
            m_firstSweeps[k] = m_firstSweeps[k - 1] + Sweeps(k, k);
    }

    std::int64_t Moves() const { return m_firstSweeps[m_n] - 1; }

    // The positions of the elements after `rank` moves, rank at most Moves().
    std::vector<int> Positions(std::int64_t rank) const
    {
        std::vector<int> positions(static_cast<std::size_t>(m_n));
        int k = m_n;
        while (k > 0 && rank < m_firstSweeps[k - 1]) {
            positions[k - 1] = k - 1;
            --k;
        }
        if (k == 0)
            return positions;
        rank -= m_firstSweeps[k - 1];
        for (int start = k; k > 0; --k) {
            int q = start;
            while (rank >= Sweeps(k - 1, q + 1)) {
                rank -= Sweeps(k - 1, q + 1);
                ++q;
            }
            positions[k - 1] = q;
            start = q + 1;
        }
        return positions;
    }

private:
    int Top(int element) const { return m_maxBit - 1 - element; }
    std::int64_t Sweeps(int k, int start) const { return start < kMaxBalanceItems + 1 ? m_sweeps[k][start] : (k == 0); }

    int m_n;
    int m_maxBit;
    std::vector<std::array<std::int64_t, kMaxBalanceItems + 2>> m_sweeps;
    std::vector<std::int64_t> m_firstSweeps;
};

} // namespace

TCombinationWalk::TCombinationWalk(std::vector<std::uint64_t> combination, int maxBit)
    : m_combination(std::move(combination))
    , m_maxBit(maxBit)
{
    for (std::uint64_t mask : m_combination)
        m_items |= mask;
}

TCombinationWalk TCombinationWalk::ForSwitches(int n, int maxBit)
{
    RequireItems(n, "Number of switches");
    RequireItems(maxBit, "Number of items");
    std::vector<std::uint64_t> combination(static_cast<std::size_t>(n));
    for (int element = 0; element < n; ++element)
        combination[element] = std::uint64_t(1) << element;
    return TCombinationWalk(std::move(combination), maxBit);
}

TCombinationWalk TCombinationWalk::ForBarometer(int n, int maxBit)
{
    RequireItems(n + kFirstBarometerTable - 1, "Highest barometer table");
    RequireItems(maxBit, "Number of items");
    std::vector<std::uint64_t> combination(static_cast<std::size_t>(n));
    for (int element = 0; element < n; ++element)
        combination[element] = std::uint64_t(1) << (kFirstBarometerTable - 1 + n - 1 - element);
    return TCombinationWalk(std::move(combination), maxBit);
}

TCombinationWalk TCombinationWalk::ForSwitchesAfter(int n, int maxBit, std::int64_t steps)
{
    TCombinationWalk walk = ForSwitches(n, maxBit);
    const TSwitchesCounts counts(n, maxBit);
    const std::vector<int> positions = counts.Positions(std::clamp<std::int64_t>(steps, 0, counts.Moves()));
    walk.m_items = 0;
    for (int element = 0; element < n; ++element) {
        walk.m_combination[element] = std::uint64_t(1) << positions[element];
        walk.m_items |= walk.m_combination[element];
    }
    walk.m_stepCount = steps;
    return walk;
}

std::int64_t TCombinationWalk::SwitchesMoves(int n, int maxBit)
{
    RequireItems(n, "Number of switches");
    RequireItems(maxBit, "Number of items");
    return TSwitchesCounts(n, maxBit).Moves();
}

// A mask moved up may hold element `element` when it is still a positive 64-bit number and
// leaves room above it for the elements below.
bool TCombinationWalk::Fits(std::uint64_t mask, int element) const
{
    if (mask == 0 || (mask >> 63) != 0)
        return false;
    return static_cast<int>(std::bit_width(mask)) - 1 <= m_maxBit - element - 1;
}

bool TCombinationWalk::NextCombination()
{
    ++m_stepCount;
    m_turnedOff.clear();
    m_turnedOn.clear();
    const auto n = static_cast<int>(m_combination.size());
    if (n == 0)
        return false;
    const std::uint64_t old = m_items;
    std::uint64_t moved = m_combination[0] << 1;
    if (Fits(moved, 0)) {
        m_combination[0] = moved;
    } else {
        int element = 1;
        for (;; ++element) {
            if (element > n - 1)
                return false;
            moved = m_combination[element] << 1;
            if (Fits(moved, element))
                break;
        }
        m_combination[element] = moved;
        for (int lower = element - 1; lower >= 0; --lower)
            m_combination[lower] = m_combination[lower + 1] << 1;
    }
    m_items = 0;
    for (std::uint64_t mask : m_combination)
        m_items |= mask;
    const std::uint64_t walkable = m_maxBit >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << m_maxBit) - 1;
    AppendItems(old & ~m_items & walkable, m_turnedOff);
    AppendItems(m_items & ~old & walkable, m_turnedOn);
    return true;
}

std::int64_t LastSequence(std::int64_t startSeq, std::int64_t maxCandidates)
{
    if (maxCandidates <= 0 || maxCandidates > INT64_MAX - startSeq)
        return INT64_MAX;
    return startSeq + maxCandidates;
}

bool ToggleRound(TBalanceState &state, int round)
{
    bool result = true;
    for (int table = 1; table <= state.Tables(); ++table)
        result = state.ToggleSwitch(round, table);
    return result;
}

bool ToggleTable(TBalanceState &state, int table)
{
    bool result = true;
    for (int round = 1; round <= state.Rounds(); ++round)
        result = state.ToggleSwitch(round, table);
    return result;
}

bool ToggleCell(TBalanceState &state, int cell)
{
    if (state.Tables() < 1)
        return false;
    return state.ToggleSwitch((cell - 1) / state.Tables() + 1, (cell - 1) % state.Tables() + 1);
}

bool NextRoundCombination(TCombinationWalk &walk, TBalanceState &state)
{
    return NextItemCombination(walk, [&](int round) { return ToggleRound(state, round); });
}

bool NextTableCombination(TCombinationWalk &walk, TBalanceState &state)
{
    return NextItemCombination(walk, [&](int table) { return ToggleTable(state, table); });
}

bool NextCellCombination(TCombinationWalk &walk, TBalanceState &state)
{
    return NextItemCombination(walk, [&](int cell) { return ToggleCell(state, cell); });
}

TRandomSteps::TRandomSteps(int tables, int rounds)
    : m_tables(std::max(tables, 1))
    , m_range(std::max(tables * rounds - 1, 0))
    , m_maxCells(std::max(tables / 2, 0))
{
}

bool TRandomSteps::Holds(int cell) const
{
    return std::find(m_cells.begin(), m_cells.end(), cell) != m_cells.end();
}

} // namespace tavrin
