#pragma once

// The in-memory movement that analysis and balancing work on: who sits where in every round,
// the plays of every board set, and the comparison counters between every two pairs or players.
// It is built from a movement file and never writes to it. A copy is independent of the
// original, so each balancing worker can own one.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// Fixed bounds of the model; going beyond one throws ERangeError.
constexpr int kMaxModelRounds = 90;
constexpr int kMaxModelTables = 45;
constexpr int kMaxModelBoardSets = 90;
constexpr int kMaxModelPlays = 90;
constexpr int kMaxModelPairNo = 90;

// A table record does not fit the model: "NS no. too high", "EW no. too high",
// "Round no. too high", "Table no. too high" or "Board set no. too high".
class EMovementException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One seat of a pairs model, as the pairs sit: a switched seat holds the file's E-W pair as NS.
// The header's counts bound every loop and allocation made from them: throws ERangeError naming
// the file and the field ("BrdSets", "Rounds", "Tables", "Players") of a count beyond the model.
void RequireHeaderWithinModel(const TMovementFile &file);

struct tPairSeat {
    int NS = 0;
    int EW = 0;
    int BoardSet = 0;
    bool Switched = false;
    int Play = -1; // position of this seat's play in its board set; -1 when it has none

    bool operator==(const tPairSeat &) const = default;
};

struct tIndividualSeat {
    int North = 0;
    int East = 0;
    int South = 0;
    int West = 0;
    int BoardSet = 0;

    bool operator==(const tIndividualSeat &) const = default;
};

struct tPairPlay {
    int NS = 0; // the pair sitting N-S
    int EW = 0;
    bool Switched = false;

    bool operator==(const tPairPlay &) const = default;
};

struct tIndividualPlay {
    int North = 0;
    int East = 0;
    int South = 0;
    int West = 0;

    bool operator==(const tIndividualPlay &) const = default;
};

// The view of one pair (or player) on another.
struct tComparison {
    int Same = 0; // same board set, same direction, different tables
    int Diff = 0; // same board set, opposite directions, different tables
    int Opps = 0; // met at a table (individuals: +1 as opponents, -1 as partners)

    bool operator==(const tComparison &) const = default;
};

// Results of ComputeStatistics.
struct TStatistics {
    double Mean = 0;
    double M2 = 0;
    double M3 = 0;
    double M4 = 0;
    double Skew = 0;
    double Kurtosis = 0; // 0 when every score is equal
    double MaxScore = 0;
    double MinScore = 0;
    double StdDev = 0; // population standard deviation of the scores
    double Imbalance = 0;
    double Quality = 0;
    double Caliber = 0;
    std::int64_t ScoreSum = 0;
    int ScoreCount = 0;
    double PerfectImbalance = 0; // of the most even distribution of the same sum
    double PerfectQuality = 0;
};

// The moments, imbalance, quality and calibre of a list of comparison scores; `divisor` is 3 for
// an individuals model of more than one table, else 1. No seeding simulation.
TStatistics StatisticsOfScores(const std::vector<int> &scores, double divisor);

class TMovement
{
public:
    // A pairs model. With halfBoards every round is played a second time, unswitched, on a
    // second block of board sets. Throws EMovementException for a record that does not fit
    // and ERangeError when the movement is beyond the model's bounds.
    static TMovement Create(TMovementFile &file, bool halfBoards);
    // An individuals model; a record's NS holds North x 100 + South, its EW East x 100 + West.
    static TMovement CreateIndividuals(TMovementFile &file);

    // Store one seat. Throws EMovementException with the first message that applies, then
    // ERangeError for a round or table below 1, a negative pair or board set, a pair above 90
    // or a 91st play of one board set. Each seat is stored once.
    void SetPairTable(int round, int table, bool switched, int boardSet, int ewPair, int nsPair);
    void SetIndividualTable(int round, int table, int boardSet, int north, int east, int south, int west);

    // Same + Opps x (MaxPlays - 1) - Diff.
    int ComparisonScore(int same, int diff, int opps) const;
    int ComparisonScore(const tComparison &comparison) const;
    // The score of pair index i (0-based) towards j; 0 when an index is outside the matrix.
    int PairComparison(int i, int j) const;
    // The counters of pair index i towards j; ERangeError outside the matrix.
    const tComparison &Comparison(int i, int j) const;
    // BoardSets x (Plays - 1) / (Pairs - 1); 0 when there are fewer than two pairs.
    static double ExpectedComparison(int boardSets, int plays, int pairs);
    // The mean every comparison score is measured against.
    double AverageComparison() const;

    // Recount the comparisons from the plays and return the sum of squared deviations of the
    // scores from AverageComparison. Individuals: ERangeError above 22 tables.
    double CountPairComparisons();
    double CountIndividualComparisons();
    // Count, then the standard deviation of the scores truncated to 4 decimals; with a file
    // name also ComputeStatistics(fileName).
    double StandardDeviation(const std::string &fileName = {});
    // The standard deviation of the counters as they are now (after a count and any toggles),
    // truncated to 4 decimals, from exactly kept integer sums: no recount.
    double CurrentStandardDeviation() const;
    // The same figure for other score sums of this model's pairs: a search that keeps its own
    // sums (ScoreSum, ScoreSquareSum) is measured exactly as the model would be.
    double StandardDeviationOfSums(std::int64_t scoreSum, std::int64_t scoreSquareSum) const;
    // The least square sum whose deviation, at this score sum, exceeds `deviation`
    // ten-thousandths: every square sum below it measures `deviation` or less.
    std::int64_t SquareSumAbove(std::int64_t scoreSum, std::int64_t deviation) const;
    // Switch the arrow of one seat and update the comparisons of its play. True when done or
    // when the seat holds no play; false, with nothing changed, for a seat outside the model.
    bool ToggleSwitch(int round, int table);

    // Needs counted comparisons. Fills the statistics and, for a pairs model, the seeding
    // simulation; with a file name writes the analysis file (EInOutError when it cannot).
    void ComputeStatistics(const std::string &fileName = {});
    const TStatistics &Statistics() const { return m_statistics; }
    double Imbalance() const { return m_statistics.Imbalance; }
    double Caliber() const { return m_statistics.Caliber; }
    double Quality() const { return m_statistics.Quality; }
    // Returns Kurtosis.
    double GetMoments(double &mean, double &maxScore, double &stdDev, double &minScore) const;
    // The imbalance of a plain Mitchell of the same number of tables, truncated to 4 decimals.
    double MitchellImbalance() const;
    // Seeding simulation: the pair ranked at `index` (1 = best) and the score of a pair;
    // ERangeError outside 1..90.
    int SeedRank(int index) const;
    int SimScore(int pair) const;

    bool IsIndividual() const { return m_isIndividual; }
    bool HalfBoards() const { return m_halfBoards; }
    int Rounds() const { return m_rounds; }
    int Tables() const { return m_tables; }
    int BoardSets() const { return m_boardSets; }
    // The board sets comparisons are measured against: half boards double BoardSets again, as
    // stored MII values of half-boards movements are made.
    int AverageBoardSets() const { return m_halfBoards ? 2 * m_boardSets : m_boardSets; }
    int MaxPlays() const { return m_maxPlays; }
    int Players() const { return m_players; }
    int MaxPairNo() const { return m_maxPairNo; }
    int SwitchCount() const { return m_switchCount; }
    int MaxNS() const { return m_maxNS; }
    int MaxEW() const { return m_maxEW; }
    int MaxNorth() const { return m_maxNorth; }
    int MaxEast() const { return m_maxEast; }
    int MaxSouth() const { return m_maxSouth; }
    int MaxWest() const { return m_maxWest; }
    // Pair (player) indexes the matrix holds: 0 .. MatrixSize() - 1.
    int MatrixSize() const { return m_matrixSize; }

    // Seats and plays; ERangeError outside the model.
    const tPairSeat &PairSeat(int round, int table) const;
    const tIndividualSeat &IndividualSeat(int round, int table) const;
    const std::vector<tPairPlay> &BoardSetPairs(int boardSet) const;
    const std::vector<tIndividualPlay> &BoardSetPlayers(int boardSet) const;

    // The exact sums behind the standard deviation: over the unordered pairs of indexes below
    // ScoredPairs() (2 x Tables, individuals 4 x Tables), the count, sum and sum of squares
    // of the scores. Kept up to date by every counter change.
    int ScoredPairs() const { return m_scoredPairs; }
    std::int64_t ScoreSum() const { return m_scoreSum; }
    std::int64_t ScoreSquareSum() const { return m_scoreSquareSum; }

private:
    TMovement() = default;

    void Allocate();
    void RequireSeatFits(std::initializer_list<std::pair<int, const char *>> players, int round, int table,
                         int boardSet) const;
    std::size_t SeatIndex(int round, int table) const;
    void RequireCountable() const;
    void ClearComparisons();
    tComparison &At(int i, int j) { return m_comparisons[static_cast<std::size_t>(i) * m_matrixSize + j]; }
    const tComparison &At(int i, int j) const
    {
        return m_comparisons[static_cast<std::size_t>(i) * m_matrixSize + j];
    }
    void Adjust(int i, int j, int tComparison::*counter, int delta);
    void AdjustBoth(int a, int b, int tComparison::*counter, int delta);
    void RecomputeSums();
    std::int64_t DeviationDivisor() const;
    double SquaredDeviationSum() const;
    std::vector<int> CollectScores(std::vector<std::string> *lines) const;
    void RunSeedingSimulation(std::vector<std::string> *lines);
    void NotePlay(int boardSet, int playsBefore);

    bool m_isIndividual = false;
    bool m_halfBoards = false;
    int m_rounds = 0;
    int m_tables = 0;
    int m_boardSets = 0;
    int m_maxPlays = 0;
    int m_players = 0;
    int m_maxPairNo = 0;
    int m_switchCount = 0;
    int m_maxNS = 0;
    int m_maxEW = 0;
    int m_maxNorth = 0;
    int m_maxEast = 0;
    int m_maxSouth = 0;
    int m_maxWest = 0;
    int m_matrixSize = 0;
    int m_scoredPairs = 0;

    std::vector<tPairSeat> m_pairTable;             // round-major, m_tables per round
    std::vector<tIndividualSeat> m_individualTable; // likewise
    std::vector<std::vector<tPairPlay>> m_boardSetPairs;       // index 0 is board set 1
    std::vector<std::vector<tIndividualPlay>> m_boardSetPlayers;
    std::vector<tComparison> m_comparisons; // m_matrixSize x m_matrixSize
    std::int64_t m_scoreSum = 0;
    std::int64_t m_scoreSquareSum = 0;

    TStatistics m_statistics;
    std::vector<int> m_seedRank = std::vector<int>(kMaxModelPairNo + 1, 0);
    std::vector<int> m_simScore = std::vector<int>(kMaxModelPairNo + 1, 0);
};

} // namespace tavrin
