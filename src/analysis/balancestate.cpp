#include "analysis/balancestate.h"

#include "analysis/movement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavrin {

TBalanceState::TBalanceState(const TMovement &model)
    : m_model(&model)
    , m_rounds(model.Rounds())
    , m_tables(model.Tables())
    , m_scored(model.ScoredPairs())
{
    m_boardSetStart.reserve(static_cast<std::size_t>(model.BoardSets()) + 1);
    for (int boardSet = 1; boardSet <= model.BoardSets(); ++boardSet) {
        m_boardSetStart.push_back(static_cast<int>(m_plays.size()));
        for (const tPairPlay &play : model.BoardSetPairs(boardSet))
            m_plays.push_back({play.NS - 1, play.EW - 1});
    }
    m_boardSetStart.push_back(static_cast<int>(m_plays.size()));

    m_seats.resize(static_cast<std::size_t>(m_rounds) * m_tables);
    for (int round = 1; round <= m_rounds; ++round) {
        for (int table = 1; table <= m_tables; ++table) {
            const tPairSeat &modelSeat = model.PairSeat(round, table);
            Seat &seat = m_seats[SeatIndex(round, table)];
            seat.Switched = modelSeat.Switched;
            if (seat.Switched)
                ++m_switchCount;
            if (modelSeat.Play < 0)
                continue;
            seat.BoardSet = modelSeat.BoardSet;
            seat.Play = m_boardSetStart[modelSeat.BoardSet - 1] + modelSeat.Play;
        }
    }

    m_scores.assign(static_cast<std::size_t>(m_scored) * m_scored, 0);
    for (int i = 0; i < m_scored; ++i) {
        for (int j = i + 1; j < m_scored; ++j) {
            const std::int64_t score = model.PairComparison(i, j);
            m_scores[static_cast<std::size_t>(i) * m_scored + j] = static_cast<int>(score);
            m_scoreSum += score;
            m_scoreSquareSum += score * score;
        }
    }
}

void TBalanceState::ChangeScore(int first, int second, int change)
{
    const int low = std::min(first, second);
    const int high = std::max(first, second);
    if (high >= m_scored || low == high)
        return;
    int &score = m_scores[static_cast<std::size_t>(low) * m_scored + high];
    m_scoreSquareSum += static_cast<std::int64_t>(2 * score + change) * change;
    m_scoreSum += change;
    score += change;
}

bool TBalanceState::ToggleSwitch(int round, int table)
{
    if (round < 1 || round > m_rounds || table < 1 || table > m_tables)
        return false;
    Seat &seat = m_seats[SeatIndex(round, table)];
    if (seat.Play < 0)
        return true;
    seat.Switched = !seat.Switched;
    m_switchCount += seat.Switched ? 1 : -1;
    Play &own = m_plays[seat.Play];
    const int a = own.NS;
    const int c = own.EW;
    std::swap(own.NS, own.EW);
    const int end = m_boardSetStart[seat.BoardSet];
    for (int other = m_boardSetStart[seat.BoardSet - 1]; other < end; ++other) {
        if (other == seat.Play)
            continue;
        const Play play = m_plays[other];
        // A against P and C against Q were the same direction and are now opposite: each
        // score falls by the lost Same and the gained Diff; the other two rise as much.
        ChangeScore(a, play.NS, -2);
        ChangeScore(c, play.EW, -2);
        ChangeScore(a, play.EW, +2);
        ChangeScore(c, play.NS, +2);
    }
    return true;
}

void TBalanceState::ClearSwitches()
{
    for (int round = 1; round <= m_rounds; ++round) {
        for (int table = 1; table <= m_tables; ++table) {
            Seat &seat = m_seats[SeatIndex(round, table)];
            if (!seat.Switched)
                continue;
            if (seat.Play >= 0) {
                ToggleSwitch(round, table);
                continue;
            }
            seat.Switched = false;
            --m_switchCount;
        }
    }
}

bool TBalanceState::Switched(int round, int table) const
{
    if (round < 1 || round > m_rounds || table < 1 || table > m_tables)
        return false;
    return m_seats[SeatIndex(round, table)].Switched;
}

double TBalanceState::StandardDeviation() const
{
    return m_model->StandardDeviationOfSums(m_scoreSum, m_scoreSquareSum);
}

std::int64_t TBalanceState::Deviation() const
{
    return std::llround(StandardDeviation() * 10000.0);
}

} // namespace tavrin
