#pragma once

// The deviation's sums after switching a few single seats of a state, without switching them:
// what the random balancing type asks of every candidate. Toggling one seat changes the scores
// of its two pairs against the other pairs of its board set by 2 each way, so the sum of squares
// after several toggles is the state's, plus each seat's own gain, plus twice the overlap of
// every two seats' changes. Seats of one board set keep their direction to each other, so their
// scores between them drop out; seats of different board sets overlap only where their pairs
// meet, which a handful of lookups gives.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrin {

class TBalanceState;
class TMovement;

class TSeatGains
{
public:
    // The gains of every seat of the state as it is. The state is only read while building;
    // its model must outlive this.
    explicit TSeatGains(const TBalanceState &state);

    struct Sums {
        std::int64_t ScoreSum = 0;
        std::int64_t ScoreSquareSum = 0;
        int SwitchCount = 0;
    };
    // What the state would hold after toggling each seat of `seats` once (round-major indexes,
    // (round - 1) x tables + table - 1, all different). Nothing when one plays a board set that is
    // not clean, or for more than 32 seats; then the seats must really be toggled.
    std::optional<Sums> SumsOf(std::span<const int> seats) const;
    // The standard deviation in ten-thousandths of those sums, as TBalanceState reports it.
    std::int64_t Deviation(const Sums &sums) const;

private:
    struct Seat {
        int BoardSet = -1; // 0-based; -1 when the seat holds no play
        int NS = 0;        // the pairs as the state seats them
        int EW = 0;
        std::int64_t Gain = 0; // what toggling it alone adds to the sum of squares
        int SwitchChange = 0;
        bool Clean = false;
    };

    // The seats of one board set among those toggled. No member initialisers: a candidate's
    // groups are made in place, and clearing the spare ones would cost more than the candidate.
    struct Group {
        const Seat *const *First;
        int Count;
        int BoardSet;

        bool Holds(int pair) const
        {
            for (int index = 0; index < Count; ++index) {
                if (First[index]->NS == pair || First[index]->EW == pair)
                    return true;
            }
            return false;
        }
    };

    int Direction(int boardSet, int pair) const
    {
        return m_direction[static_cast<std::size_t>(boardSet) * m_stride + pair];
    }
    int Score(int first, int second) const { return m_scores[static_cast<std::size_t>(first) * m_stride + second]; }
    // What toggling a group changes, for one of its N-S pairs, in the score against `pair`: 2 x
    // the pair's direction in the group's set, nothing against a pair the group itself toggles.
    int Change(const Group &group, int pair) const
    {
        return group.Holds(pair) ? 0 : 2 * Direction(group.BoardSet, pair);
    }
    std::int64_t RowAgreement(const Group &first, const Group &second) const;
    std::int64_t SameSetCorrection(const Seat &first, const Seat &second) const;
    std::int64_t Overlap(const Group &group, const Group &other) const;

    const TMovement *m_model;
    int m_stride = 0;
    int m_boardSets = 0;
    Sums m_base;
    std::vector<Seat> m_seats;
    // At set x stride + pair: -1 when the pair sits N-S in that board set, +1 E-W, 0 when absent.
    std::vector<signed char> m_direction;
    // At set x board sets + set: the directions of two board sets multiplied, summed over the pairs.
    std::vector<int> m_agreement;
    std::vector<int> m_scores; // the state's, stride x stride, both orders
};

} // namespace tavrin
