/*
 * Computes the figures of a movement's comparison scores and ranks its pairs by a simulated
 * session. CollectScores takes one score for each unordered pair of indexes. StatisticsOfScores
 * turns those scores into moments, an imbalance and a quality, and sets them against the most even
 * spread of the same total. ComputeStatistics runs both and, for pair movements, the seeding
 * simulation. One optional vector of report lines is passed down through all of them, so a report
 * gathers the comparison lines, then the board, score and seed lines, then two summary lines, and
 * is written only when a file name is given.
 */
#include "analysis/figures.h"
#include "analysis/movement.h"

#include "store/textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string_view>

namespace tavrin {

namespace {

// Formats one number through a printf format into a 32-character buffer, which snprintf truncates
// if needed; for example Padded(7, "%2.2d") gives "07".
std::string Padded(int value, const char *format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The moments of the scores; all zero but the mean when every score is equal.
void ComputeMoments(const std::vector<int> &scores, TStatistics &statistics)
{
    // Resetting first keeps figures from an earlier call out of the result; empty input leaves
    // every figure at zero.
    statistics = TStatistics();
    if (scores.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(scores.begin(), scores.end());
    statistics.MaxScore = *highest;
    statistics.MinScore = *lowest;
    statistics.ScoreCount = static_cast<int>(scores.size());
    // The total is summed in 64 bits so that many large scores cannot overflow an int.
    statistics.ScoreSum = std::accumulate(scores.begin(), scores.end(), std::int64_t{0});
    const double count = static_cast<double>(scores.size());
    statistics.Mean = static_cast<double>(statistics.ScoreSum) / count;
    // When all scores are equal M2 is zero, and skew and kurtosis would divide zero by zero;
    // returning here leaves them and StdDev at 0.
    if (*highest == *lowest)
        return;
    for (int score : scores) {
        const double deviation = score - statistics.Mean;
        const double square = deviation * deviation;
        statistics.M2 += square;
        statistics.M3 += square * deviation;
        statistics.M4 += square * square;
    }
    // These are population moments, divided by n rather than n - 1.
    statistics.M2 /= count;
    statistics.M3 /= count;
    statistics.M4 /= count;
    // Kurtosis here is M4 / M2 squared, with no 3 subtracted.
    statistics.Skew = statistics.M3 / std::pow(statistics.M2, 1.5);
    statistics.Kurtosis = statistics.M4 / (statistics.M2 * statistics.M2);
    statistics.StdDev = std::sqrt(statistics.M2);
}

// Deviation over mean over the divisor; a movement whose scores are all zero is not imbalanced.
double Normalized(double deviation, double mean, double divisor)
{
    // The caller passes 3 as the divisor for individual movements with more than one table, and 1
    // otherwise.
    return mean == 0 ? 0 : deviation / mean / divisor;
}

double QualityOf(double imbalance)
{
    // The result is 100 at zero imbalance and falls toward 0 as imbalance grows; an imbalance of 1
    // gives 50. The denominator is at least 1, so the result is never zero.
    return 100.0 / (imbalance * imbalance + 1.0);
}

// The most even spread of the same sum over the same number of scores: r values of q + 1 and
// n - r values of q. Its population deviation is sqrt(r (n - r)) / n.
double EvenDeviation(std::int64_t sum, int count)
{
    const std::int64_t n = count;
    // Integer division truncates toward zero, so q is stepped down to the floor for negative sums.
    // For sum -7 and n 2, q is -3, then -4, so r is 1. For sum 10 and n 4, q is 2 and r is 2,
    // giving sqrt(2 x 2) / 4 = 0.5.
    std::int64_t q = sum / n;
    if (q * n > sum)
        --q;
    const std::int64_t r = sum - q * n;
    return std::sqrt(static_cast<double>(r) * static_cast<double>(n - r)) / static_cast<double>(n);
}

} // namespace

TStatistics StatisticsOfScores(const std::vector<int> &scores, double divisor)
{
    TStatistics statistics;
    ComputeMoments(scores, statistics);
    statistics.Imbalance = Normalized(statistics.StdDev, statistics.Mean, divisor);
    statistics.Quality = QualityOf(statistics.Imbalance);
    // With no scores, PerfectImbalance stays 0 and PerfectQuality becomes 100, so Caliber never
    // divides by zero.
    if (statistics.ScoreCount > 0) {
        const double evenMean = static_cast<double>(statistics.ScoreSum) / statistics.ScoreCount;
        statistics.PerfectImbalance = Normalized(EvenDeviation(statistics.ScoreSum, statistics.ScoreCount), evenMean,
                                                 divisor);
    }
    statistics.PerfectQuality = QualityOf(statistics.PerfectImbalance);
    // Caliber is the quality as a percentage of the best quality this total allows; Quality 50
    // against PerfectQuality 100 gives 50.
    statistics.Caliber = statistics.Quality * 100.0 / statistics.PerfectQuality;
    return statistics;
}

std::vector<int> TMovement::CollectScores(std::vector<std::string> *lines) const
{
    // An individual movement compares its players; a pair movement compares two pairs per table.
    const int indexes = m_isIndividual ? m_players : 2 * m_tables;
    std::vector<int> scores;
    // This reserves n(n - 1) / 2 entries; the max keeps the count from going negative when there
    // are no indexes.
    scores.reserve(static_cast<std::size_t>(indexes) * std::max(indexes - 1, 0) / 2);
    for (int i = 0; i < indexes; ++i) {
        // Taking j < i visits each unordered pair once. The report numbers both indexes from 1.
        for (int j = 0; j < i; ++j) {
            const tComparison &comparison = At(i, j);
            const int score = ComparisonScore(comparison);
            scores.push_back(score);
            if (!lines)
                continue;
            lines->push_back(std::to_string(i + 1) + "," + std::to_string(j + 1) + "," + std::to_string(comparison.Same)
                             + "," + std::to_string(comparison.Diff) + "," + std::to_string(comparison.Opps) + ","
                             + std::to_string(score));
        }
    }
    return scores;
}

void TMovement::ComputeStatistics(const std::string &fileName)
{
    std::vector<std::string> fileLines{"P1, P2, Same, Diff, Opps, Comp"};
    // An empty file name means no report lines are collected and nothing is written.
    std::vector<std::string> *lines = fileName.empty() ? nullptr : &fileLines;

    const std::vector<int> scores = CollectScores(lines);
    m_statistics = StatisticsOfScores(scores, m_isIndividual && m_tables != 1 ? 3.0 : 1.0);
    // The simulation refills m_simScore and m_seedRank even when no report is wanted.
    if (!m_isIndividual)
        RunSeedingSimulation(lines);

    const TStatistics &statistics = m_statistics;
    if (!lines)
        return;

    const double sum = static_cast<double>(statistics.ScoreSum);
    fileLines.push_back("Perfect values - Sum: " + FormatFixed(sum, 0, 5) + " Imbalance: "
                        + FormatFixed(statistics.PerfectImbalance, 4, 5) + " Q: "
                        + FormatFixed(statistics.PerfectQuality, 4, 5) + " ");
    fileLines.push_back("Comparison values - Sum: " + FormatFixed(sum, 0, 5) + " Max: "
                        + FormatFixed(statistics.MaxScore, 4, 5) + " min: " + FormatFixed(statistics.MinScore, 4, 5)
                        + " StdDev: " + FormatFixed(statistics.StdDev, 4, 5) + " Caliber: "
                        + FormatFixed(statistics.Caliber, 4, 5) + " Imbalance: "
                        + FormatFixed(statistics.Imbalance, 4, 5) + " Kurtosis: "
                        + FormatFixed(statistics.Kurtosis, 4, 5) + " Q: " + FormatFixed(statistics.Quality, 4, 5)
                        + " ");
    // The views point into fileLines, which lives until this call returns.
    WriteTextLines(fileName, std::vector<std::string_view>(fileLines.begin(), fileLines.end()));
}

// Plays every board set with pairs of known strength (pair 1 the strongest): a play's result
// is the E-W number minus the N-S number, and the plays of a board set are matchpointed.
void TMovement::RunSeedingSimulation(std::vector<std::string> *lines)
{
    std::fill(m_simScore.begin(), m_simScore.end(), 0);
    std::fill(m_seedRank.begin(), m_seedRank.end(), 0);
    // Each board set gives top matchpoints in all; the N-S and E-W points of a result add up to
    // top.
    const int top = 2 * m_maxPlays - 2;
    // Pair numbers above m_players map back onto 1..m_players; with 8 players, pair 11 plays with
    // strength 3.
    auto strength = [&](int pair) { return pair > m_players ? pair - m_players : pair; };

    struct Result {
        int ns;
        int ew;
        int score;
    };
    for (int boardSet = 1; boardSet <= m_boardSets; ++boardSet) {
        if (lines)
            lines->push_back("Board " + std::to_string(boardSet));
        std::vector<Result> results;
        for (const tPairPlay &play : m_boardSetPairs[boardSet - 1]) {
            const int ns = strength(play.NS);
            const int ew = strength(play.EW);
            // The score rises when the E-W number is higher, which is the weaker side. The lowest
            // scores sort first and so get the fewest N-S points.
            results.push_back({ns, ew, ew - ns + 100});
        }
        std::stable_sort(results.begin(), results.end(),
                         [](const Result &a, const Result &b) { return a.score < b.score; });
        for (std::size_t first = 0; first < results.size();) {
            std::size_t end = first;
            while (end < results.size() && results[end].score == results[first].score)
                ++end;
            // A result gets 2 points for each result below it and 1 for each tie. With three
            // distinct scores and top 4, N-S gets 0, 2 and 4 while E-W gets 4, 2 and 0. Two
            // results tied at the bottom each get 1 N-S point.
            const int nsPoints = static_cast<int>(2 * first + (end - first) - 1);
            const int ewPoints = top - nsPoints;
            for (std::size_t k = first; k < end; ++k) {
                m_simScore[results[k].ns] += nsPoints;
                m_simScore[results[k].ew] += ewPoints;
                if (lines) {
                    lines->push_back(std::to_string(results[k].ns) + "-" + std::to_string(results[k].ew) + " "
                                     + std::to_string(nsPoints) + "_" + std::to_string(ewPoints));
                }
            }
            first = end;
        }
    }

    if (lines)
        lines->push_back("Scores");
    std::vector<int> pairs;
    // m_simScore is indexed by pair number from 1.
    for (int pair = 1; pair <= m_players; ++pair) {
        pairs.push_back(pair);
        if (lines)
            lines->push_back(Padded(pair, "%2.2d") + " " + Padded(m_simScore[pair], "%3.3d"));
    }
    // Highest score first; of equal scores the higher pair number first.
    std::sort(pairs.begin(), pairs.end(), [&](int a, int b) {
        return m_simScore[a] != m_simScore[b] ? m_simScore[a] > m_simScore[b] : a > b;
    });
    std::string seeds;
    for (std::size_t rank = 0; rank < pairs.size(); ++rank) {
        // m_seedRank is 1-based, so m_seedRank[1] is the top-scoring pair.
        m_seedRank[rank + 1] = pairs[rank];
        seeds += Padded(pairs[rank], "%2.2d") + " ";
    }
    if (lines) {
        lines->push_back("Seeds");
        lines->push_back(seeds);
    }
}

} // namespace tavrin
