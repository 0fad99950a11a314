#include "analysis/figures.h"
#include "analysis/movement.h"
#include "movementbuilder.h"
#include "testsupport.h"

#include "store/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

TMovement CountedModel(const std::string &fixture)
{
    auto file = LoadFixture(fixture);
    const bool individual = file->GetHeader()->MovementClass != 0;
    TMovement model = individual ? TMovement::CreateIndividuals(*file) : TMovement::Create(*file, false);
    model.StandardDeviation();
    model.ComputeStatistics();
    return model;
}

std::vector<std::string> FileLines(const std::string &path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

} // namespace

TEST(Figures, TruncatedNotRounded)
{
    const std::pair<double, const char *> cases[] = {
        {0.123456789, "0.1234"}, {0.99999, "0.9999"},    {3.48962960, "3.4896"},
        {20.00000000000002, "20.0000"}, {19.99999999999998, "20.0000"}, {-0.00001, "0.0000"},
        {-1.23456, "-1.2345"},   {9.9999, "9.9999"},
    };
    for (const auto &[value, shown] : cases)
        EXPECT_EQ(FormatFigure(value), shown) << value;
    EXPECT_EQ(FormatFixed(12, 0, 5), "   12");
    EXPECT_EQ(FormatFixed(-3, 4, 5), "-3.0000");
}

TEST(Figures, BalanceLabelFollowsTheWholeCalibre)
{
    const std::pair<double, const char *> cases[] = {
        {100.0, "Balance quality excellent"},  {100.5, "Balance quality excellent"},
        {90.0, "Balance quality excellent"},   {89.99, "Balance quality very good"},
        {80.0, "Balance quality very good"},   {79.5, "Balance quality good"},
        {60.0, "Balance quality acceptable"},  {59.9, "Balance quality poor"},
        {30.0, "Balance quality very poor"},   {29.9, "Balance quality undesirable"},
        {101.0, "Balance quality undesirable"}, {-5.0, "Balance quality undesirable"},
    };
    for (const auto &[caliber, label] : cases)
        EXPECT_EQ(BalanceLabel(caliber), label) << caliber;
}

// Every figure follows from the scores listed in StandardDeviationOfTheHandCheckedMovements:
// Imbalance = StdDev / Mean (/ 3 for individuals), Quality = 100 / (Imbalance^2 + 1), and
// Calibre = Quality x 100 / the quality of the most even spread of the same sum.
TEST(Statistics, HandCheckedMovements)
{
    struct Case {
        const char *fixture;
        const char *mean, *maxScore, *minScore, *stdDev, *kurtosis, *imbalance, *quality, *caliber, *mitchell;
        const char *label;
    };
    const Case cases[] = {
        // 294 / 91; sqrt(12.1775); M4 151.8223 / M2^2 148.2922; Q = 600 / 13; the even spread
        // (21 fours, 70 threes) has Q 98.3277.
        {"mitchell7.mvt", "3.2307", "7.0000", "0.0000", "3.4896", "1.0238", "1.0801", "46.1538", "46.9387", "3.4896",
         "Balance quality very poor"},
        // Mean exactly 3, deviations +-4 for half the scores: M2 8, M4 128; the even spread is all 3s.
        {"howell4.mvt", "3.0000", "7.0000", "-1.0000", "2.8284", "2.0000", "0.9428", "52.9411", "52.9411", "1.9794",
         "Balance quality poor"},
        // Mean 3/7, M2 96/49, kurtosis 31/6; Q = 900/105, even spread Q = 300/7: calibre exactly 20.
        {"teams4.mvt", "0.4285", "1.0000", "-3.0000", "1.3997", "5.1666", "3.2659", "8.5714", "20.0000", "1.9794",
         "Balance quality undesirable"},
        // Every two players partner once and oppose twice: all 28 scores are 1.
        {"individual8.mvt", "1.0000", "1.0000", "1.0000", "0.0000", "0.0000", "0.0000", "100.0000", "100.0000",
         "0.9428", "Balance quality excellent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const TMovement model = CountedModel(c.fixture);
        double mean = 0, maxScore = 0, stdDev = 0, minScore = 0;
        const double kurtosis = model.GetMoments(mean, maxScore, stdDev, minScore);
        EXPECT_EQ(FormatFigure(mean), c.mean);
        EXPECT_EQ(FormatFigure(maxScore), c.maxScore);
        EXPECT_EQ(FormatFigure(minScore), c.minScore);
        EXPECT_EQ(FormatFigure(stdDev), c.stdDev);
        EXPECT_EQ(FormatFigure(kurtosis), c.kurtosis);
        EXPECT_EQ(FormatFigure(model.Imbalance()), c.imbalance);
        EXPECT_EQ(FormatFigure(model.Quality()), c.quality);
        EXPECT_EQ(FormatFigure(model.Caliber()), c.caliber);
        EXPECT_EQ(FormatFigure(model.MitchellImbalance()), c.mitchell);
        EXPECT_EQ(BalanceLabel(model.Caliber()), c.label);
    }
}

TEST(Statistics, MitchellImbalanceOfATableCount)
{
    const std::pair<int, double> cases[] = {{0, 0.0}, {1, 0.0}, {2, 0.9428}, {7, 3.4896}, {15, 7.4955}, {45, 22.4985}};
    for (const auto &[tables, imbalance] : cases) {
        auto file = BuildMovement(PairsHeader(tables, 1, 1), {});
        EXPECT_DOUBLE_EQ(TMovement::Create(*file, false).MitchellImbalance(), imbalance) << tables;
    }
}

// Pair 1 is the strongest. In the teams movement the lower-numbered team wins both tables of
// every match: team 1-2 earns the top of 2 on each of its three board sets, team 3-4 on two.
TEST(Statistics, SeedingSimulationRanksThePairs)
{
    struct Case {
        const char *fixture;
        std::vector<int> scores;
        std::vector<int> seeds;
    };
    const Case cases[] = {
        {"teams4.mvt", {6, 6, 4, 4, 2, 2, 0, 0}, {2, 1, 4, 3, 6, 5, 8, 7}},
        {"howell4.mvt", {36, 32, 29, 26, 11, 17, 10, 7}, {1, 2, 3, 4, 6, 5, 7, 8}},
        // Pairs 4 and 11 both score 42: the higher number ranks first.
        {"mitchell7.mvt",
         {66, 62, 54, 42, 30, 22, 18, 72, 64, 52, 42, 32, 20, 12},
         {8, 1, 9, 2, 3, 10, 11, 4, 12, 5, 6, 13, 7, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const TMovement model = CountedModel(c.fixture);
        for (std::size_t k = 0; k < c.scores.size(); ++k) {
            EXPECT_EQ(model.SimScore(static_cast<int>(k) + 1), c.scores[k]) << "pair " << k + 1;
            EXPECT_EQ(model.SeedRank(static_cast<int>(k) + 1), c.seeds[k]) << "rank " << k + 1;
        }
    }
}

TEST(Statistics, SeedRanksOrderScoresAboveAThousandByValue)
{
    // 45 stationary N-S pairs, E-W pairs 46..90 moving up, one board set per round: the top is
    // 88, pairs 1 and 46 score 2970 and pair 90 only 990, which must not rank above them.
    std::vector<tTableRecord> records;
    for (int round = 1; round <= 45; ++round) {
        for (int table = 1; table <= 45; ++table)
            records.push_back({round, table, table, 45 + (table + round - 2) % 45 + 1, round, false});
    }
    auto file = BuildMovement(PairsHeader(45, 45, 1), records);
    TMovement model = TMovement::Create(*file, false);
    model.StandardDeviation();
    model.ComputeStatistics();
    EXPECT_EQ(model.SimScore(1), 2970);
    EXPECT_EQ(model.SimScore(46), 2970);
    EXPECT_EQ(model.SimScore(90), 990);
    EXPECT_EQ(model.SeedRank(1), 46);
    EXPECT_EQ(model.SeedRank(2), 1);
    for (int rank = 2; rank <= model.Players(); ++rank)
        EXPECT_GE(model.SimScore(model.SeedRank(rank - 1)), model.SimScore(model.SeedRank(rank))) << rank;
    EXPECT_THROW(model.SeedRank(91), ERangeError);
    EXPECT_THROW(model.SimScore(0), ERangeError);
}

TEST(Statistics, AnalysisFileListsEveryLine)
{
    ScratchFolder scratch;
    auto file = LoadFixture("teams4.mvt");
    TMovement model = TMovement::Create(*file, false);
    const std::string path = scratch.file("teams.imb");
    EXPECT_DOUBLE_EQ(model.StandardDeviation(path), 1.4638);

    const std::vector<std::string> lines = FileLines(path);
    ASSERT_EQ(lines.size(), 60u) << "title, 28 scores, 6 boards of 1 + 2 lines, 10 score lines, 3 seed and sum lines";
    EXPECT_EQ(lines[0], "P1, P2, Same, Diff, Opps, Comp");
    // Team mates 1 and 2 play sets 1, 3 and 5 in opposite directions; 3 meets 1 on set 1 only.
    EXPECT_EQ(lines[1], "2,1,0,3,0,-3");
    EXPECT_EQ(lines[2], "3,1,0,0,1,1");
    EXPECT_EQ(lines[3], "3,2,1,0,0,1");
    // Set 1: N-S 4 against E-W 2 scores 98, N-S 1 against E-W 3 scores 102; the top is 2.
    EXPECT_EQ(lines[29], "Board 1");
    EXPECT_EQ(lines[30], "4-2 0_2");
    EXPECT_EQ(lines[31], "1-3 2_0");
    EXPECT_EQ(lines[47], "Scores");
    EXPECT_EQ(lines[48], "01 006");
    EXPECT_EQ(lines[55], "08 000");
    EXPECT_EQ(lines[56], "Seeds");
    EXPECT_EQ(lines[57], "02 01 04 03 06 05 08 07 ");
    EXPECT_EQ(lines[58], "Perfect values - Sum:    12 Imbalance: 1.1547 Q: 42.8571 ");
    EXPECT_EQ(lines[59], "Comparison values - Sum:    12 Max: 1.0000 min: -3.0000 StdDev: 1.3997 Caliber: 20.0000 "
                         "Imbalance: 3.2660 Kurtosis: 5.1667 Q: 8.5714 ");
}

TEST(Statistics, AnEmptyMovementHasNoSpread)
{
    auto file = BuildMovement(PairsHeader(0, 0, 1), {});
    TMovement model = TMovement::Create(*file, false);
    EXPECT_DOUBLE_EQ(model.StandardDeviation(), 0.0);
    model.ComputeStatistics();
    EXPECT_DOUBLE_EQ(model.Imbalance(), 0.0);
    EXPECT_DOUBLE_EQ(model.Quality(), 100.0);
    EXPECT_EQ(BalanceLabel(model.Caliber()), "Balance quality excellent");
}
