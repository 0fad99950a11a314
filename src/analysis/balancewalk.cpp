#include "analysis/balancewalk.h"

#include "analysis/balancestate.h"
#include "store/errors.h"

#include <algorithm>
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
