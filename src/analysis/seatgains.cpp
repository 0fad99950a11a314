#include "analysis/seatgains.h"

#include "analysis/balancestate.h"
#include "analysis/movement.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

TSeatGains::TSeatGains(const TBalanceState &state)
    : m_model(state.m_model)
    , m_stride(state.m_stride)
    , m_boardSets(static_cast<int>(state.m_boardSetStart.size()) - 1)
    , m_base{state.m_scoreSum, state.m_scoreSquareSum, state.m_switchCount}
{
    const auto score = [&](int first, int second) {
        return static_cast<std::int64_t>(state.m_scores[state.m_place[static_cast<std::size_t>(first) * m_stride + second]]);
    };

    m_direction.assign(static_cast<std::size_t>(m_boardSets) * m_stride, 0);
    for (int boardSet = 0; boardSet < m_boardSets; ++boardSet) {
        if (!state.m_clean[boardSet])
            continue;
        for (int play = state.m_boardSetStart[boardSet]; play < state.m_boardSetStart[boardSet + 1]; ++play) {
            m_direction[static_cast<std::size_t>(boardSet) * m_stride + state.m_plays[play].NS] = -1;
            m_direction[static_cast<std::size_t>(boardSet) * m_stride + state.m_plays[play].EW] = +1;
        }
    }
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
        if (from.Play < 0)
            continue;
        Seat &seat = m_seats[index];
        seat.BoardSet = from.BoardSet - 1;
        seat.NS = state.m_plays[from.Play].NS;
        seat.EW = state.m_plays[from.Play].EW;
        seat.SwitchChange = from.Switched ? -1 : +1;
        seat.Clean = state.m_clean[seat.BoardSet];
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
            seat.Gain += 16 + 4 * (score(seat.NS, q) + score(seat.EW, p) - score(seat.NS, p) - score(seat.EW, q));
        }
    }
}

// The product of two seats' score changes. A seat changes the score of its N-S pair against
// pair y by 2 x y's direction in its board set, and its E-W pair's by the opposite; its own two
// pairs' score not at all. Two seats' changes meet where a pair of one is an opponent in the
// other's set, and along a whole row where they share a pair.
std::int64_t TSeatGains::Overlap(const Seat &first, const Seat &second) const
{
    const auto change = [&](const Seat &seat, int pair) {
        return pair == seat.NS || pair == seat.EW ? 0 : 2 * Direction(seat.BoardSet, pair);
    };
    const int firstPairs[2] = {first.NS, first.EW};
    const int secondPairs[2] = {second.NS, second.EW};
    std::int64_t overlap = 0;
    int sharedRows = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const int sign = i == j ? 1 : -1;
            if (firstPairs[i] == secondPairs[j])
                sharedRows += sign;
            overlap += sign * change(first, secondPairs[j]) * change(second, firstPairs[i]);
        }
    }
    if (sharedRows == 0)
        return overlap;
    // A shared row: the two sets' directions agree over every pair but the four seated here.
    int pairs[4] = {first.NS, first.EW, second.NS, second.EW};
    std::sort(std::begin(pairs), std::end(pairs));
    int agreement = m_agreement[static_cast<std::size_t>(first.BoardSet) * m_boardSets + second.BoardSet];
    for (int index = 0; index < 4; ++index) {
        if (index == 0 || pairs[index] != pairs[index - 1])
            agreement -= Direction(first.BoardSet, pairs[index]) * Direction(second.BoardSet, pairs[index]);
    }
    return overlap + sharedRows * 4 * static_cast<std::int64_t>(agreement);
}

std::optional<TSeatGains::Sums> TSeatGains::SumsOf(const std::vector<int> &seats) const
{
    Sums sums = m_base;
    for (std::size_t index = 0; index < seats.size(); ++index) {
        const Seat &seat = m_seats[seats[index]];
        if (seat.BoardSet < 0)
            continue;
        if (!seat.Clean)
            return std::nullopt;
        sums.SwitchCount += seat.SwitchChange;
        sums.ScoreSquareSum += seat.Gain;
        for (std::size_t before = 0; before < index; ++before) {
            const Seat &other = m_seats[seats[before]];
            if (other.BoardSet < 0)
                continue;
            if (other.BoardSet == seat.BoardSet)
                return std::nullopt;
            sums.ScoreSquareSum += 2 * Overlap(seat, other);
        }
    }
    return sums;
}

std::int64_t TSeatGains::Deviation(const Sums &sums) const
{
    return std::llround(m_model->StandardDeviationOfSums(sums.ScoreSum, sums.ScoreSquareSum) * 10000.0);
}

} // namespace tavrin
