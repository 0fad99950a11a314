#pragma once

// The order in which the balancing search visits its candidates. A stored BestSequence counts
// steps of exactly this walk, so the order never changes: the walk over combinations of
// rounds, tables or barometer start tables, and the random type's seat draws.

#include <cstdint>
#include <utility>
#include <vector>

namespace tavrin {

class TBalanceState;

// Items are numbered from 1; item k is bit k - 1 of a mask.
constexpr int kMaxBalanceItems = 63;
// The barometer search switches the start records of table 10 and above.
constexpr int kFirstBarometerTable = 10;

class TCombinationWalk
{
public:
    // n items switched at once out of maxBit, starting with items 1..n. ERangeError when n or
    // maxBit is outside 0..63.
    static TCombinationWalk ForSwitches(int n, int maxBit);
    // The barometer's walk: items 10..n+9 first. ERangeError when n + 9 or maxBit is above 63.
    static TCombinationWalk ForBarometer(int n, int maxBit);
    // ForSwitches(n, maxBit) with the combination and StepCount that SkipSteps(steps) leaves, placed
    // by counting rather than by walking there, so that a block of a search starts anywhere at once.
    static TCombinationWalk ForSwitchesAfter(int n, int maxBit, std::int64_t steps);
    // How many steps of ForSwitches(n, maxBit) move the combination before it is exhausted.
    static std::int64_t SwitchesMoves(int n, int maxBit);

    // One step: StepCount grows by one, then the next combination, with the items it turned
    // off and on in rising order. False, with the combination unchanged, when there is none.
    bool NextCombination();
    // Takes `steps` steps, calling visit() after each that moved the combination; once the walk
    // is exhausted the remaining steps are only counted. False when it was exhausted.
    template <typename Visit>
    bool SkipSteps(std::int64_t steps, Visit &&visit);
    const std::vector<int> &TurnedOff() const { return m_turnedOff; }
    const std::vector<int> &TurnedOn() const { return m_turnedOn; }

    // The items switched now, as a mask.
    std::uint64_t Items() const { return m_items; }
    std::int64_t StepCount() const { return m_stepCount; }
    int MaxBit() const { return m_maxBit; }

private:
    TCombinationWalk(std::vector<std::uint64_t> combination, int maxBit);
    bool Fits(std::uint64_t mask, int element) const;

    std::vector<std::uint64_t> m_combination; // one bit each; element 0 moves first
    int m_maxBit = 0;
    std::uint64_t m_items = 0;
    std::int64_t m_stepCount = 0;
    std::vector<int> m_turnedOff;
    std::vector<int> m_turnedOn;
};

// Switch or unswitch the seats of one item: a round (every table of it), a table (in every
// round) or a cell, seat number (round - 1) x Tables + table. The result of the last
// ToggleSwitch; true when there was nothing to switch.
bool ToggleRound(TBalanceState &state, int round);
bool ToggleTable(TBalanceState &state, int table);
bool ToggleCell(TBalanceState &state, int cell);

// The last sequence number a search from `startSeq` limited to `maxCandidates` evaluates (0 or
// less: no limit).
std::int64_t LastSequence(std::int64_t startSeq, std::int64_t maxCandidates);

// One step of the rounds type, the tables type, and of single cells: the next combination,
// then every item turned off and every item turned on is toggled. False when the walk is
// exhausted; else the result of the last toggle.
bool NextRoundCombination(TCombinationWalk &walk, TBalanceState &state);
bool NextTableCombination(TCombinationWalk &walk, TBalanceState &state);
bool NextCellCombination(TCombinationWalk &walk, TBalanceState &state);

// The random type's generator: each draw sets state = state x 134775813 + 1 (modulo 2^32),
// and Random(n) = (n x state) div 2^32. The same seed gives the same draws.
class TBalanceRandom
{
public:
    void Seed(std::uint32_t seed) { m_state = seed; }
    std::uint32_t Random(std::uint32_t range)
    {
        m_state = m_state * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(range) * m_state) >> 32);
    }

private:
    std::uint32_t m_state = 0;
};

// The random type's steps: a few seats drawn at random change their arrows, and change back
// when the candidate is not kept.
class TRandomSteps
{
public:
    // RandomRange = tables x rounds - 1 (the last seat is never drawn), RandomMaxCells =
    // tables div 2.
    TRandomSteps(int tables, int rounds);

    void Seed(std::uint32_t seed) { m_random.Seed(seed); }

    // Draws Random(RandomMaxCells) + 1 seats 1..RandomRange, each drawn again while it is
    // already in RandomCells, adds them to RandomCells and calls toggle(round, table) for each.
    // When every seat is taken no more are drawn. Returns the last toggle's result, true when
    // nothing was toggled.
    template <typename Toggle>
    bool RandomStep(Toggle &&toggle);
    // Toggles every seat of RandomCells again and clears the list.
    template <typename Toggle>
    void UndoRandomStep(Toggle &&toggle);
    // Toggles every seat of RandomCells, keeping the list.
    template <typename Toggle>
    void ToggleRandomCells(Toggle &&toggle) const;

    // The seats toggled since the last undo, in the order drawn.
    const std::vector<int> &RandomCells() const { return m_cells; }
    void SetRandomCells(std::vector<int> cells) { m_cells = std::move(cells); }
    int RandomRange() const { return m_range; }

private:
    bool Holds(int cell) const;
    int RoundOf(int cell) const { return (cell - 1) / m_tables + 1; }
    int TableOf(int cell) const { return (cell - 1) % m_tables + 1; }

    TBalanceRandom m_random;
    int m_tables = 1;
    int m_range = 0;
    int m_maxCells = 0;
    std::vector<int> m_cells;
};

template <typename Visit>
bool TCombinationWalk::SkipSteps(std::int64_t steps, Visit &&visit)
{
    for (std::int64_t step = 0; step < steps; ++step) {
        if (!NextCombination()) {
            m_stepCount += steps - step - 1;
            return false;
        }
        visit();
    }
    return true;
}

template <typename Toggle>
bool TRandomSteps::RandomStep(Toggle &&toggle)
{
    bool result = true;
    const auto count = static_cast<int>(m_random.Random(static_cast<std::uint32_t>(m_maxCells))) + 1;
    for (int drawn = 0; drawn < count && static_cast<int>(m_cells.size()) < m_range; ++drawn) {
        int cell = 0;
        do
            cell = static_cast<int>(m_random.Random(static_cast<std::uint32_t>(m_range))) + 1;
        while (Holds(cell));
        m_cells.push_back(cell);
        result = toggle(RoundOf(cell), TableOf(cell));
    }
    return result;
}

template <typename Toggle>
void TRandomSteps::ToggleRandomCells(Toggle &&toggle) const
{
    for (int cell : m_cells)
        toggle(RoundOf(cell), TableOf(cell));
}

template <typename Toggle>
void TRandomSteps::UndoRandomStep(Toggle &&toggle)
{
    ToggleRandomCells(toggle);
    m_cells.clear();
}

} // namespace tavrin
