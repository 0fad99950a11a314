/*
 * Predicts how the score sums and the switch count would change if a chosen set of seats were all
 * switched at once, without touching the balancing state. The constructor takes a snapshot of a
 * TBalanceState: its score matrix, each clean board set's direction for every pair (NS -1, EW +1,
 * otherwise 0), the dot products of those directions between every two sets, and each seat's own
 * square-sum gain. SumsOf adds the gains of the chosen seats. It then corrects for seats that
 * share a set and for groups in different sets whose changes overlap. Deviation turns the result
 * into the model's standard deviation in ten-thousandths.
 */
#include "analysis/seatgains.h"

#include "analysis/balancestate.h"
#include "analysis/movement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin {

TSeatGains::TSeatGains(const TBalanceState &state)
    : m_model(state.m_model)
    , m_stride(state.m_stride)
    , m_boardSets(static_cast<int>(state.m_boardSetStart.size()) - 1)
    , m_base{state.m_scoreSum, state.m_scoreSquareSum, state.m_switchCount}
{
    // Scores are reached through m_place. m_scores below holds the same values in a plain stride x
    // stride layout.
    const auto score = [&](int first, int second) {
        return static_cast<std::int64_t>(state.m_scores[state.m_place[static_cast<std::size_t>(first) * m_stride + second]]);
    };

    m_scores.resize(static_cast<std::size_t>(m_stride) * m_stride);
    for (int first = 0; first < m_stride; ++first) {
        for (int second = 0; second < m_stride; ++second)
            m_scores[static_cast<std::size_t>(first) * m_stride + second] = static_cast<int>(score(first, second));
    }
    // Only clean sets get directions. Every other set stays 0, so it adds nothing to any
    // agreement.
    m_direction.assign(static_cast<std::size_t>(m_boardSets) * m_stride, 0);
    for (int boardSet = 0; boardSet < m_boardSets; ++boardSet) {
        if (!state.m_clean[boardSet])
            continue;
        for (int play = state.m_boardSetStart[boardSet]; play < state.m_boardSetStart[boardSet + 1]; ++play) {
            m_direction[static_cast<std::size_t>(boardSet) * m_stride + state.m_plays[play].NS] = -1;
            m_direction[static_cast<std::size_t>(boardSet) * m_stride + state.m_plays[play].EW] = +1;
        }
    }
    // The agreement of two sets is the dot product of their direction rows. It is symmetric, so
    // each unordered pair is computed once and stored in both halves. Example: a pair sitting NS
    // in both sets adds (-1)(-1) = +1, and NS in one set with EW in the other adds -1.
    m_agreement.assign(static_cast<std::size_t>(m_boardSets) * m_boardSets, 0);
    for (int first = 0; first < m_boardSets; ++first) {
        for (int second = first; second < m_boardSets; ++second) {
            int agreement = 0;
            for (int pair = 0; pair < m_stride; ++pair)
                agreement += Direction(first, pair) * Direction(second, pair);
            m_agreement[static_cast<std::size_t>(first) * m_boardSets + second] = agreement;
            m_agreement[static_cast<std::size_t>(second) * m_boardSets + first] = agreement;
        }
    }

    m_seats.resize(state.m_seats.size());
    for (std::size_t index = 0; index < m_seats.size(); ++index) {
        const TBalanceState::Seat &from = state.m_seats[index];
        // A seat without a play keeps its default values.
        if (from.Play < 0)
            continue;
        Seat &seat = m_seats[index];
        // The state numbers board sets from 1; here they count from 0.
        seat.BoardSet = from.BoardSet - 1;
        seat.NS = state.m_plays[from.Play].NS;
        seat.EW = state.m_plays[from.Play].EW;
        // Toggling a switched seat removes a switch; toggling any other seat adds one.
        seat.SwitchChange = from.Switched ? -1 : +1;
        seat.Clean = state.m_clean[seat.BoardSet];
        // A seat of a set that is not clean gets no gain, and SumsOf refuses any selection that
        // holds one.
        if (!seat.Clean)
            continue;
        // As TBalanceState switches a play of a clean set: 16 + 4 x (AQ + CP - AP - CQ) a play.
        const int first = state.m_boardSetStart[seat.BoardSet];
        const int end = state.m_boardSetStart[seat.BoardSet + 1];
        for (int other = first; other < end; ++other) {
            if (other == from.Play)
                continue;
            const int p = state.m_plays[other].NS;
            const int q = state.m_plays[other].EW;
            // Each of the four terms is (s ± 2)² − s² = 4 ± 4s, as when each score moves by 2.
            // Example: with all four scores 0 the other play adds 16; with AQ = CP = 1 and AP = CQ
            // = 0 it adds 24.
            seat.Gain += 16 + 4 * (score(seat.NS, q) + score(seat.EW, p) - score(seat.NS, p) - score(seat.EW, q));
        }
    }
}

// Over every pair neither group toggles: the product of the two sets' directions, summed.
std::int64_t TSeatGains::RowAgreement(const Group &first, const Group &second) const
{
    // Start from the precomputed agreement of the whole rows, then subtract the pairs that either
    // group toggles.
    std::int64_t agreement = m_agreement[static_cast<std::size_t>(first.BoardSet) * m_boardSets + second.BoardSet];
    const auto remove = [&](int pair) { agreement -= Direction(first.BoardSet, pair) * Direction(second.BoardSet, pair); };
    for (int index = 0; index < first.Count; ++index) {
        remove(first.First[index]->NS);
        remove(first.First[index]->EW);
    }
    for (int index = 0; index < second.Count; ++index) {
        for (int pair : {second.First[index]->NS, second.First[index]->EW}) {
            // A pair held by both groups was already removed in the first loop, and removing it
            // again would subtract it twice.
            if (!first.Holds(pair))
                remove(pair);
        }
    }
    return agreement;
}

// Two seats of one set keep their direction to each other: their own gains each counted the
// four scores between them, which stay as they are.
std::int64_t TSeatGains::SameSetCorrection(const Seat &first, const Seat &second) const
{
    // Example: between = 1 gives -40, which takes back the 16 + 4 that each seat's gain added for
    // the other seat's play.
    const int between = Score(first.NS, second.EW) + Score(first.EW, second.NS) - Score(first.NS, second.NS)
                        - Score(first.EW, second.EW);
    return -32 - 8 * static_cast<std::int64_t>(between);
}

// The overlap of two groups' score changes, seat by seat: where a pair of one is an opponent
// in the other's set, and along a whole row where the two seat one pair.
std::int64_t TSeatGains::Overlap(const Group &group, const Group &other) const
{
    std::int64_t overlap = 0;
    // Computed at most once per call, and only when some two seats share a pair.
    std::optional<std::int64_t> rowAgreement;
    for (int i = 0; i < group.Count; ++i) {
        const Seat &seat = *group.First[i];
        for (int l = 0; l < other.Count; ++l) {
            const Seat &otherSeat = *other.First[l];
            overlap += static_cast<std::int64_t>(Change(other, seat.NS) - Change(other, seat.EW))
                       * (Change(group, otherSeat.NS) - Change(group, otherSeat.EW));
            // Counts +1 for each pair the two seats hold in the same role and -1 for each pair
            // held in opposite roles, so it ranges from -2 to 2. Example: equal NS pairs with
            // different EW pairs give 1.
            const int sharedRows = (seat.NS == otherSeat.NS) + (seat.EW == otherSeat.EW)
                                   - (seat.NS == otherSeat.EW) - (seat.EW == otherSeat.NS);
            if (sharedRows == 0)
                continue;
            if (!rowAgreement)
                rowAgreement = RowAgreement(group, other);
            overlap += sharedRows * 4 * *rowAgreement;
        }
    }
    return overlap;
}

std::optional<TSeatGains::Sums> TSeatGains::SumsOf(std::span<const int> seats) const
{
    constexpr std::size_t kMostSeats = 32;
    // More seats than the fixed arrays can hold give no prediction.
    if (seats.size() > kMostSeats)
        return std::nullopt;
    // ScoreSum is carried over unchanged; only the square sum and the switch count move.
    Sums sums = m_base;
    std::array<const Seat *, kMostSeats> played;
    int count = 0;
    for (int index : seats) {
        const Seat &seat = m_seats[index];
        if (seat.BoardSet < 0)
            continue;
        // A single seat in a set that is not clean makes the whole prediction unavailable.
        if (!seat.Clean)
            return std::nullopt;
        played[count++] = &seat;
        sums.SwitchCount += seat.SwitchChange;
        sums.ScoreSquareSum += seat.Gain;
    }
    // Sorting by board set makes each set's seats contiguous, so a Group is a pointer into played
    // plus a count. played must outlive groups.
    std::sort(played.begin(), played.begin() + count,
              [](const Seat *first, const Seat *second) { return first->BoardSet < second->BoardSet; });
    std::array<Group, kMostSeats> groups;
    int groupCount = 0;
    for (int index = 0; index < count; ++index) {
        if (groupCount == 0 || groups[groupCount - 1].BoardSet != played[index]->BoardSet)
            groups[groupCount++] = {&played[index], 0, played[index]->BoardSet};
        ++groups[groupCount - 1].Count;
    }

    for (int g = 0; g < groupCount; ++g) {
        const Group &group = groups[g];
        for (int i = 0; i < group.Count; ++i) {
            // Each unordered pair of seats in one set is corrected once (j < i).
            for (int j = 0; j < i; ++j)
                sums.ScoreSquareSum += SameSetCorrection(*group.First[i], *group.First[j]);
        }
        // Each unordered pair of groups is visited once (h < g), and the factor 2 is the cross
        // term in the square of a sum of two changes.
        for (int h = 0; h < g; ++h)
            sums.ScoreSquareSum += 2 * Overlap(group, groups[h]);
    }
    return sums;
}

std::int64_t TSeatGains::Deviation(const Sums &sums) const
{
    // Rounding rather than truncating keeps floating error in the product from dropping a unit.
    // This matches the ten-thousandths that SquareSumAbove takes.
    return std::llround(m_model->StandardDeviationOfSums(sums.ScoreSum, sums.ScoreSquareSum) * 10000.0);
}

} // namespace tavrin
