#include "analysis/balancesums.h"

#include "analysis/balancestate.h"
#include "analysis/movement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>

namespace tavrin {

namespace {

constexpr int kMostItems = 64;
constexpr int kLargestSet = 4;

// Binomial(n, k) for n < 64 and k <= 4: the combinatorial number system ranks the sets.
constexpr auto kBinomial = [] {
    std::array<std::array<int, kLargestSet + 1>, kMostItems> table{};
    for (int n = 0; n < kMostItems; ++n) {
        table[n][0] = 1;
        for (int k = 1; k <= kLargestSet; ++k)
            table[n][k] = n == 0 ? 0 : table[n - 1][k - 1] + table[n - 1][k];
    }
    return table;
}();

// One term of a comparison score: +1 or -1 times the signs of the items in `items`.
struct Term {
    std::size_t Entry = 0;
    std::uint64_t Items = 0;
    std::int64_t Factor = 0;
};

// Visits every set of at most four of the items 0..items-1 as a mask, with its size.
template <typename Visit>
void ForEachSmallSet(int items, Visit &&visit)
{
    visit(std::uint64_t(0), 0);
    for (int d = 0; d < items; ++d) {
        const std::uint64_t one = std::uint64_t(1) << d;
        visit(one, 1);
        for (int c = 0; c < d; ++c) {
            const std::uint64_t two = one | std::uint64_t(1) << c;
            visit(two, 2);
            for (int b = 0; b < c; ++b) {
                const std::uint64_t three = two | std::uint64_t(1) << b;
                visit(three, 3);
                for (int a = 0; a < b; ++a)
                    visit(three | std::uint64_t(1) << a, 4);
            }
        }
    }
}

} // namespace

// Called for every product of two terms while the sums are built, so defined ahead of its
// callers, where it is inlined.
inline int TSwitchSums::Rank(std::uint64_t set) const
{
    int rank = 0;
    int size = 0;
    for (; set != 0; set &= set - 1)
        rank += kBinomial[std::countr_zero(set)][++size];
    return m_offset[size] + rank;
}

TSwitchSums::TSwitchSums(const TBalanceState &state, bool rounds, int maxItem)
    : m_model(state.m_model)
    , m_items(std::clamp(maxItem, 0, kMostItems - 1))
    , m_baseSwitches(state.m_switchCount)
{
    for (int k = 0; k <= kLargestSet; ++k)
        m_offset[k + 1] = m_offset[k] + (k == 0 ? 1 : kBinomial[m_items][k]);
    MultiplyOut(state, ItemsOfPlays(state, rounds));
}

// The item of every play as a mask, and what switching an item does to the switch count.
std::vector<std::uint64_t> TSwitchSums::ItemsOfPlays(const TBalanceState &state, bool rounds)
{
    std::vector<std::uint64_t> playItems(state.m_plays.size(), 0);
    m_switchChange.assign(static_cast<std::size_t>(m_items), 0);
    for (int round = 1; round <= state.m_rounds; ++round) {
        for (int table = 1; table <= state.m_tables; ++table) {
            const TBalanceState::Seat &seat = state.m_seats[state.SeatIndex(round, table)];
            const int item = rounds ? round : table;
            if (seat.Play < 0 || item > m_items)
                continue;
            playItems[seat.Play] = std::uint64_t(1) << (item - 1);
            m_switchChange[item - 1] += seat.Switched ? -1 : 1;
        }
    }
    return playItems;
}

void TSwitchSums::MultiplyOut(const TBalanceState &state, const std::vector<std::uint64_t> &playItems)
{
    // Pair i of one play against pair j of another play of the board set: +1 while they sit
    // the same way, -1 while they sit opposite ways, and each arrow of the two turns it over.
    // Terms whose arrows are never switched apart stay in the score's constant.
    const int scored = state.m_scored;
    const auto stride = static_cast<std::size_t>(state.m_stride);
    std::vector<Term> terms;
    for (std::size_t boardSet = 0; boardSet + 1 < state.m_boardSetStart.size(); ++boardSet) {
        const int end = state.m_boardSetStart[boardSet + 1];
        for (int first = state.m_boardSetStart[boardSet]; first < end; ++first) {
            for (int second = first + 1; second < end; ++second) {
                const std::uint64_t items = playItems[first] ^ playItems[second];
                if (items == 0)
                    continue;
                const TBalanceState::Play p = state.m_plays[first];
                const TBalanceState::Play q = state.m_plays[second];
                for (const auto &[i, si] : {std::pair{p.NS, 1}, std::pair{p.EW, -1}}) {
                    for (const auto &[j, sj] : {std::pair{q.NS, 1}, std::pair{q.EW, -1}}) {
                        if (i == j || i < 0 || j < 0 || i >= scored || j >= scored)
                            continue;
                        const std::size_t entry = static_cast<std::size_t>(std::min(i, j)) * stride + std::max(i, j);
                        terms.push_back({entry, items, si * sj});
                    }
                }
            }
        }
    }
    // The terms score by score, in the order of the scores.
    std::vector<std::size_t> scoreStart(stride * stride + 1, 0);
    for (const Term &term : terms)
        ++scoreStart[term.Entry + 1];
    for (std::size_t entry = 0; entry < stride * stride; ++entry)
        scoreStart[entry + 1] += scoreStart[entry];
    std::vector<Term> byScore(terms.size());
    {
        std::vector<std::size_t> next(scoreStart.begin(), scoreStart.end() - 1);
        for (const Term &term : terms)
            byScore[next[term.Entry]++] = term;
    }

    // Every counted score as its constant plus its terms; its square as the products of those.
    std::vector<std::int64_t> scoreCoefficients(static_cast<std::size_t>(m_offset[3]), 0);
    std::vector<std::int64_t> squareCoefficients(static_cast<std::size_t>(m_offset[5]), 0);
    for (int i = 0; i < scored; ++i) {
        for (int j = i + 1; j < scored; ++j) {
            const std::size_t entry = static_cast<std::size_t>(i) * stride + j;
            const Term *first = byScore.data() + scoreStart[entry];
            const Term *end = byScore.data() + scoreStart[entry + 1];
            std::int64_t constant = state.m_scores[state.m_place[entry]];
            for (const Term *term = first; term != end; ++term)
                constant -= term->Factor;
            scoreCoefficients[0] += constant;
            squareCoefficients[0] += constant * constant;
            for (const Term *term = first; term != end; ++term) {
                const int rank = Rank(term->Items);
                scoreCoefficients[rank] += term->Factor;
                squareCoefficients[rank] += 2 * constant * term->Factor;
                squareCoefficients[0] += term->Factor * term->Factor;
                for (const Term *other = term + 1; other != end; ++other)
                    squareCoefficients[Rank(term->Items ^ other->Items)] += 2 * term->Factor * other->Factor;
            }
        }
    }

    Spread(scoreCoefficients, 2, m_scoreSum);
    Spread(squareCoefficients, kLargestSet, m_squareSum);
}

bool TSwitchSums::Pays(const TBalanceState &state, double candidates)
{
    double terms = 0;
    for (std::size_t boardSet = 0; boardSet + 1 < state.m_boardSetStart.size(); ++boardSet) {
        const double plays = state.m_boardSetStart[boardSet + 1] - state.m_boardSetStart[boardSet];
        terms += 2 * plays * (plays - 1);
    }
    const double scores = std::max(0.5 * state.m_scored * (state.m_scored - 1), 1.0);
    // A candidate switches two items, each play of them against every other play of its
    // board set; building multiplies every score's terms together, each product a few times
    // the cost of a switched score.
    const double switching = 4.0 * terms / std::max(std::max(state.m_rounds, state.m_tables), 1);
    return candidates * switching > 8 * terms * terms / scores + terms;
}

// A term over the items of Y is the product of their signs, and a sign is 1 - 2 for a toggled
// item: expanded, it adds (-2)^|Z| to every candidate whose items include Z, for every Z in Y.
void TSwitchSums::Spread(const std::vector<std::int64_t> &coefficients, int degree, std::vector<std::int64_t> &sums) const
{
    sums.assign(static_cast<std::size_t>(m_offset[degree + 1]), 0);
    ForEachSmallSet(m_items, [&](std::uint64_t set, int size) {
        if (size > degree)
            return;
        const std::int64_t coefficient = coefficients[Rank(set)];
        if (coefficient == 0)
            return;
        for (std::uint64_t part = set;; part = (part - 1) & set) {
            int partSize = 0;
            for (std::uint64_t rest = part; rest != 0; rest &= rest - 1)
                ++partSize;
            const std::int64_t scale = std::int64_t(1) << partSize;
            sums[Rank(part)] += (partSize % 2 == 0 ? scale : -scale) * coefficient;
            if (part == 0)
                break;
        }
    });
}

TSwitchSums::Sums TSwitchSums::SumsOf(std::uint64_t items) const
{
    std::array<int, kMostItems> item{};
    int count = 0;
    Sums sums;
    sums.SwitchCount = m_baseSwitches;
    for (; items != 0; items &= items - 1) {
        item[count] = std::countr_zero(items);
        if (item[count] >= m_items)
            continue;
        sums.SwitchCount += m_switchChange[item[count]];
        ++count;
    }
    const std::int64_t *square = m_squareSum.data();
    const std::int64_t *score = m_scoreSum.data();
    std::int64_t squareSum = square[0];
    std::int64_t scoreSum = score[0];
    // The sets of one to four items in rising order; each adds its rank part as it grows.
    for (int a = 0; a < count; ++a) {
        const int rankA = kBinomial[item[a]][1];
        squareSum += square[m_offset[1] + rankA];
        scoreSum += score[m_offset[1] + rankA];
        for (int b = a + 1; b < count; ++b) {
            const int rankB = rankA + kBinomial[item[b]][2];
            squareSum += square[m_offset[2] + rankB];
            scoreSum += score[m_offset[2] + rankB];
            for (int c = b + 1; c < count; ++c) {
                const int rankC = rankB + kBinomial[item[c]][3];
                squareSum += square[m_offset[3] + rankC];
                for (int d = c + 1; d < count; ++d)
                    squareSum += square[m_offset[4] + rankC + kBinomial[item[d]][4]];
            }
        }
    }
    sums.ScoreSum = scoreSum;
    sums.ScoreSquareSum = squareSum;
    return sums;
}

TSwitchSums::Sums TSwitchSums::SumsOf(std::uint64_t items, LowItems &low) const
{
    if (items == 0)
        return SumsOf(items);
    const int highest = 63 - std::countl_zero(items);
    const std::uint64_t lowItems = items & ~(std::uint64_t(1) << highest);
    if (low.Items != lowItems)
        TakeLowItems(lowItems, low);
    if (highest >= m_items)
        return low.Alone;
    Sums sums = low.Alone;
    sums.SwitchCount += m_switchChange[highest];
    for (int size = 0; size < kLargestSet; ++size) {
        const int shift = kBinomial[highest][size + 1];
        for (int place : low.Places[size])
            sums.ScoreSquareSum += m_squareSum[place + shift];
    }
    // The score sum is of degree 2: sets of at most one low item with the highest.
    for (int size = 0; size < 2; ++size) {
        const int shift = kBinomial[highest][size + 1];
        for (int place : low.Places[size])
            sums.ScoreSum += m_scoreSum[place + shift];
    }
    return sums;
}

void TSwitchSums::TakeLowItems(std::uint64_t items, LowItems &low) const
{
    low.Items = items;
    low.Alone = SumsOf(items);
    for (std::vector<int> &places : low.Places)
        places.clear();
    std::array<int, kMostItems> item{};
    int count = 0;
    for (std::uint64_t rest = items; rest != 0; rest &= rest - 1) {
        if (std::countr_zero(rest) < m_items)
            item[count++] = std::countr_zero(rest);
    }
    // The sets of at most three low items in rising order, ranked as SumsOf ranks them.
    low.Places[0].push_back(m_offset[1]);
    for (int a = 0; a < count; ++a) {
        const int rankA = kBinomial[item[a]][1];
        low.Places[1].push_back(m_offset[2] + rankA);
        for (int b = a + 1; b < count; ++b) {
            const int rankB = rankA + kBinomial[item[b]][2];
            low.Places[2].push_back(m_offset[3] + rankB);
            for (int c = b + 1; c < count; ++c)
                low.Places[3].push_back(m_offset[4] + rankB + kBinomial[item[c]][3]);
        }
    }
}

std::int64_t TSwitchSums::Deviation(const Sums &sums) const
{
    return std::llround(m_model->StandardDeviationOfSums(sums.ScoreSum, sums.ScoreSquareSum) * 10000.0);
}

} // namespace tavrin
