#pragma once

// What the balancing search changes in a pairs model: the direction of every play, the
// comparison scores of the pairs the deviation counts, and their exact sums. Switching one
// arrow costs only the score changes of its play against the other plays of its board set,
// and a copy is small, so every worker of the search owns one.

#include <cstdint>
#include <vector>

namespace tavrin {

class TMovement;

class TBalanceState
{
public:
    // The state of a pairs model whose comparisons are counted. The model must outlive the
    // state and its copies; it is only read, so copies may be used on other threads.
    explicit TBalanceState(const TMovement &model);

    int Rounds() const { return m_rounds; }
    int Tables() const { return m_tables; }

    // Switches the arrow of one seat as TMovement::ToggleSwitch does, with the same result for
    // the deviation. True when done or when the seat holds no play; false, with nothing
    // changed, for a seat outside the model.
    bool ToggleSwitch(int round, int table);
    // Unswitches every arrow: every seat reads as the file has it with no arrow switched.
    void ClearSwitches();

    // Whether the seat's arrow is switched; false outside the model.
    bool Switched(int round, int table) const;
    int SwitchCount() const { return m_switchCount; }
    // The standard deviation truncated to 4 decimals, and the same in ten-thousandths: what
    // the model would report after the same switches.
    double StandardDeviation() const;
    std::int64_t Deviation() const;

    std::int64_t ScoreSum() const { return m_scoreSum; }
    std::int64_t ScoreSquareSum() const { return m_scoreSquareSum; }

private:
    friend class TSwitchSums;
    friend class TSeatGains;

    struct Play {
        int NS; // 0-based pair index of the pair sitting N-S
        int EW;
    };
    struct Seat {
        int Play = -1; // index into m_plays; -1 when the seat holds none
        int BoardSet = 0;
        bool Switched = false;
    };

    int SeatIndex(int round, int table) const { return (round - 1) * m_tables + table - 1; }
    int &Score(int first, int second) { return m_scores[m_place[static_cast<std::size_t>(first) * m_stride + second]]; }
    void SwitchAgainstPlays(int a, int c, int first, int end, int own);
    void SwitchAgainstCleanPlays(int a, int c, int first, int end, int own);

    const TMovement *m_model;
    int m_rounds = 0;
    int m_tables = 0;
    int m_scored = 0; // pair indexes below this count in the deviation
    int m_switchCount = 0;
    std::int64_t m_scoreSum = 0;
    std::int64_t m_scoreSquareSum = 0;
    int m_stride = 0; // pair indexes the score matrix holds
    std::vector<Seat> m_seats;        // round-major
    std::vector<Play> m_plays;        // board set by board set
    std::vector<int> m_boardSetStart; // first play of board set b at b - 1; one more entry at the end
    // Board sets whose plays hold different pairs, every one of them counted in the deviation.
    std::vector<char> m_clean;
    std::vector<int> m_place;  // where the score of pair i against j is kept: both orders, one place
    std::vector<int> m_scores; // m_stride x m_stride
};

} // namespace tavrin
