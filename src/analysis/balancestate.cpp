/*
 * Keeps a movement's pair comparison scores under arrow switches, with running sums of the counted
 * scores and of their squares, so that a switch updates the standard deviation without summing
 * again. The constructor flattens each board set's plays into one list bounded by m_boardSetStart,
 * points each seat at its play, and marks the board sets whose plays meet only distinct counted
 * pairs as clean. ToggleSwitch swaps a play's directions and adjusts its scores against every
 * other play of the same board set, by the clean path or the general one. ClearSwitches undoes
 * switches through ToggleSwitch, and StandardDeviation reads the sums back through the model.
 */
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
    // The closing entry lets board set b span m_boardSetStart[b-1] up to m_boardSetStart[b], so
    // ToggleSwitch finds an end for the last set too.
    m_boardSetStart.push_back(static_cast<int>(m_plays.size()));

    m_seats.resize(static_cast<std::size_t>(m_rounds) * m_tables);
    for (int round = 1; round <= m_rounds; ++round) {
        for (int table = 1; table <= m_tables; ++table) {
            const tPairSeat &modelSeat = model.PairSeat(round, table);
            Seat &seat = m_seats[SeatIndex(round, table)];
            seat.Switched = modelSeat.Switched;
            if (seat.Switched)
                ++m_switchCount;
            // A seat with no play keeps only its Switched flag; ToggleSwitch leaves such a seat as
            // it is.
            if (modelSeat.Play < 0)
                continue;
            seat.BoardSet = modelSeat.BoardSet;
            // Play becomes an index into the flat m_plays list: the set's start plus the play's
            // place within its set.
            seat.Play = m_boardSetStart[modelSeat.BoardSet - 1] + modelSeat.Play;
        }
    }

    m_stride = model.MatrixSize();
    m_place.resize(static_cast<std::size_t>(m_stride) * m_stride);
    m_scores.assign(m_place.size(), 0);
    // Both orders of a pair map to the one cell at or above the diagonal; e.g. with stride 5,
    // (3,1) and (1,3) both give 1 × 5 + 3 = 8.
    for (int i = 0; i < m_stride; ++i) {
        for (int j = 0; j < m_stride; ++j)
            m_place[static_cast<std::size_t>(i) * m_stride + j] = std::min(i, j) * m_stride + std::max(i, j);
    }
    for (int i = 0; i < m_stride; ++i) {
        for (int j = i + 1; j < m_stride; ++j)
            Score(i, j) = model.PairComparison(i, j);
    }
    // Only pairs below m_scored enter the sums; other pairs keep scores that are updated but never
    // counted.
    for (int i = 0; i < m_scored; ++i) {
        for (int j = i + 1; j < m_scored; ++j) {
            const std::int64_t score = Score(i, j);
            m_scoreSum += score;
            m_scoreSquareSum += score * score;
        }
    }

    m_clean.assign(m_boardSetStart.size() - 1, 0);
    std::vector<char> seen(static_cast<std::size_t>(m_stride), 0);
    for (std::size_t boardSet = 0; boardSet + 1 < m_boardSetStart.size(); ++boardSet) {
        std::fill(seen.begin(), seen.end(), 0);
        bool clean = true;
        // A set is clean when each of its plays meets two counted pairs not seen before in that
        // set, the precondition SwitchAgainstCleanPlays relies on.
        for (int play = m_boardSetStart[boardSet]; play < m_boardSetStart[boardSet + 1] && clean; ++play) {
            for (int pair : {m_plays[play].NS, m_plays[play].EW}) {
                clean = clean && pair >= 0 && pair < m_scored && !seen[pair];
                if (clean)
                    seen[pair] = 1;
            }
        }
        m_clean[boardSet] = clean;
    }
}

// A against P and C against Q were the same direction and are now opposite: each of these
// scores falls by the lost Same and the gained Diff; A against Q and C against P rise as much.
void TBalanceState::SwitchAgainstPlays(int a, int c, int first, int end, int own)
{
    // A pair is not scored against itself, and only scores between counted pairs are summed.
    std::int64_t sum = 0;
    std::int64_t squareSum = 0;
    const auto change = [&](int pair, int opponent, int by) {
        if (pair == opponent)
            return;
        int &score = Score(pair, opponent);
        if (pair < m_scored && opponent < m_scored) {
            // (s + by)² − s² = (2s + by) × by; e.g. a score of 3 falling by 2 gives (6 − 2) × −2 =
            // −8, as 9 becomes 1.
            squareSum += static_cast<std::int64_t>(2 * score + by) * by;
            sum += by;
        }
        score += by;
    };
    for (int other = first; other < end; ++other) {
        if (other == own)
            continue;
        const Play play = m_plays[other];
        change(a, play.NS, -2);
        change(c, play.EW, -2);
        change(a, play.EW, +2);
        change(c, play.NS, +2);
    }
    m_scoreSum += sum;
    m_scoreSquareSum += squareSum;
}

// The same when the four scores of every other play are four different counted pairs: the sum
// of squares changes by 16 + 4 x (AQ + CP - AP - CQ) a play, in the old scores, and the sum
// not at all.
void TBalanceState::SwitchAgainstCleanPlays(int a, int c, int first, int end, int own)
{
    // Each score is kept once, at the place the index table gives for either order.
    const int *placeA = &m_place[static_cast<std::size_t>(a) * m_stride];
    const int *placeC = &m_place[static_cast<std::size_t>(c) * m_stride];
    int *scores = m_scores.data();
    std::int64_t change = 0;
    auto against = [&](int other) {
        const int p = m_plays[other].NS;
        const int q = m_plays[other].EW;
        int &ap = scores[placeA[p]];
        int &cq = scores[placeC[q]];
        int &aq = scores[placeA[q]];
        int &cp = scores[placeC[p]];
        change += aq + cp - ap - cq;
        ap -= 2;
        cq -= 2;
        aq += 2;
        cp += 2;
    };
    for (int other = first; other < own; ++other)
        against(other);
    for (int other = own + 1; other < end; ++other)
        against(other);
    // Each of a play's four changes adds ±4 times its old score plus 4, so 16 a play; the two −2s
    // and two +2s cancel in the plain sum. end − first − 1 counts the set's plays except the own
    // one.
    m_scoreSquareSum += 4 * change + 16 * static_cast<std::int64_t>(end - first - 1);
}

bool TBalanceState::ToggleSwitch(int round, int table)
{
    if (round < 1 || round > m_rounds || table < 1 || table > m_tables)
        return false;
    Seat &seat = m_seats[SeatIndex(round, table)];
    // With no play there is nothing to switch; true still tells that the seat is in range.
    if (seat.Play < 0)
        return true;
    seat.Switched = !seat.Switched;
    m_switchCount += seat.Switched ? 1 : -1;
    Play &own = m_plays[seat.Play];
    // a and c are read before the swap, so they name the pairs as they sat before this toggle.
    const int a = own.NS;
    const int c = own.EW;
    std::swap(own.NS, own.EW);
    const int first = m_boardSetStart[seat.BoardSet - 1];
    const int end = m_boardSetStart[seat.BoardSet];
    if (m_clean[seat.BoardSet - 1])
        SwitchAgainstCleanPlays(a, c, first, end, seat.Play);
    else
        SwitchAgainstPlays(a, c, first, end, seat.Play);
    return true;
}

void TBalanceState::ClearSwitches()
{
    for (int round = 1; round <= m_rounds; ++round) {
        for (int table = 1; table <= m_tables; ++table) {
            Seat &seat = m_seats[SeatIndex(round, table)];
            if (!seat.Switched)
                continue;
            // Going through ToggleSwitch keeps the scores and both sums in step with the flags.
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
    // Ten-thousandths, rounded: 1.23456 becomes 12346, the unit in which the search ranks
    // candidates.
    return std::llround(StandardDeviation() * 10000.0);
}

} // namespace tavrin
