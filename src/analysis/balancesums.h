#pragma once

// The deviation's sums for every set of switched items (rounds or tables) of a balancing
// search, without switching a seat. Each comparison score is a sum of terms that change sign
// with the arrows of two plays of one board set, so the score sum is a polynomial of degree 2
// in the items' signs and the sum of squares one of degree 4. Both are kept as one exact
// coefficient per set of at most four items: a candidate adds the coefficients of the sets
// its items hold.

#include <array>
#include <cstdint>
#include <vector>

namespace tavrin {

class TBalanceState;
class TMovement;

class TSwitchSums
{
public:
    // Items 1..maxItem are rounds (`rounds`) or tables of the state's model, counted from the
    // state as it is; items above maxItem are never switched. maxItem must be 0..63. The
    // model must outlive this; it is only read, so it may be used on other threads.
    TSwitchSums(const TBalanceState &state, bool rounds, int maxItem);
    // Whether building the sums costs less than switching the seats of about `candidates`
    // candidates on the state, each of which switches two items.
    static bool Pays(const TBalanceState &state, double candidates);

    struct Sums {
        std::int64_t ScoreSum = 0;
        std::int64_t ScoreSquareSum = 0;
        int SwitchCount = 0;
    };
    // What the state would hold after toggling the items of `items` (item k is bit k - 1).
    Sums SumsOf(std::uint64_t items) const;

    // The candidates of a combination walk mostly differ in their highest item alone. The
    // sums of the items below it are taken once, with where the sets they make with a highest
    // item are kept; each candidate then reads only the sets that hold its own highest item.
    struct LowItems {
        std::uint64_t Items = ~std::uint64_t(0); // none taken yet
        Sums Alone;
        // By the size k of a set of low items (0 to 3; the score sum reads sizes 0 and 1): the
        // rank of that set with a highest item g, less Binomial(g, k + 1).
        std::array<std::vector<int>, 4> Places;
    };
    // SumsOf(items), with `low` taken again only when the items below the highest differ.
    Sums SumsOf(std::uint64_t items, LowItems &low) const;
    // The standard deviation in ten-thousandths after the same toggles, as TBalanceState
    // reports it.
    std::int64_t Deviation(const Sums &sums) const;

private:
    std::vector<std::uint64_t> ItemsOfPlays(const TBalanceState &state, bool rounds);
    void MultiplyOut(const TBalanceState &state, const std::vector<std::uint64_t> &playItems);
    int Rank(std::uint64_t set) const;
    void TakeLowItems(std::uint64_t items, LowItems &low) const;
    void Spread(const std::vector<std::int64_t> &coefficients, int degree, std::vector<std::int64_t> &sums) const;

    const TMovement *m_model;
    int m_items = 0;
    int m_offset[6] = {}; // first rank of the sets of k items at k; the count of ranks at 5
    int m_baseSwitches = 0;
    std::vector<int> m_switchChange; // at item - 1: what toggling the item adds to the switch count
    // At the rank of every set of at most two (four) items: what the score sum (the sum of
    // squares) gains when exactly the items of that set, among others, are toggled.
    std::vector<std::int64_t> m_scoreSum;
    std::vector<std::int64_t> m_squareSum;
};

} // namespace tavrin
