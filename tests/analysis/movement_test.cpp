/*
 * Tests TMovement, the model built from a movement file with TMovement::Create for pairs or
 * CreateIndividuals for individuals. The tests cover how seats, plays and board sets are read, how
 * N-S and E-W pairs are counted against each other, how bad records and sizes beyond the limits
 * are refused, how half boards doubles the rounds, and how the score deviation is computed.
 * ToggleSwitch updates the model in place. Several tests check it against a model rebuilt from a
 * file with the same record flipped, using ExpectSameModel to compare every counter and the kept
 * score sums.
 */
#include "analysis/movement.h"
#include "movementbuilder.h"

#include "store/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every counter, seat and play of two models, and the kept sums, are the same.
void ExpectSameModel(const TMovement &actual, const TMovement &expected)
{
    // Sizes are asserted first so the loops below never index past the smaller matrix.
    ASSERT_EQ(actual.MatrixSize(), expected.MatrixSize());
    for (int i = 0; i < expected.MatrixSize(); ++i) {
        for (int j = 0; j < expected.MatrixSize(); ++j)
            ASSERT_EQ(actual.Comparison(i, j), expected.Comparison(i, j)) << "pair indexes " << i << ", " << j;
    }
    for (int round = 1; round <= expected.Rounds(); ++round) {
        for (int table = 1; table <= expected.Tables(); ++table) {
            const tPairSeat &seat = actual.PairSeat(round, table);
            const tPairSeat &wanted = expected.PairSeat(round, table);
            EXPECT_EQ(seat.NS, wanted.NS) << "round " << round << " table " << table;
            EXPECT_EQ(seat.EW, wanted.EW) << "round " << round << " table " << table;
            EXPECT_EQ(seat.Switched, wanted.Switched) << "round " << round << " table " << table;
        }
    }
    // These sums are kept as seats change, so they must match a model counted from scratch.
    EXPECT_EQ(actual.SwitchCount(), expected.SwitchCount());
    EXPECT_EQ(actual.ScoreSum(), expected.ScoreSum());
    EXPECT_EQ(actual.ScoreSquareSum(), expected.ScoreSquareSum());
    EXPECT_EQ(actual.CurrentStandardDeviation(), expected.CurrentStandardDeviation());
}

void SwitchRecord(TMovementFile &file, int round, int table)
{
    // FindTable is dereferenced unchecked, so the round and table must exist in the file.
    tTableRecord record = *file.FindTable(round, table);
    record.Switched = !record.Switched;
    file.PutTable(record);
}

} // namespace

// NS pairs 1..7 stay put, E-W pairs move up a table and boards down a table every round.
TEST(Movement, TwoWinnerMitchellNumbersEastWestAfterNorthSouth)
{
    auto file = LoadFixture("mitchell7.mvt");
    TMovement model = TMovement::Create(*file, false);
    EXPECT_EQ(model.MaxNS(), 7);
    EXPECT_EQ(model.MaxEW(), 7);
    EXPECT_EQ(model.MaxPairNo(), 14);
    EXPECT_EQ(model.Players(), 14);
    EXPECT_EQ(model.BoardSets(), 7);
    // MaxPlays is 7 because each board set is played once per round at one of the seven tables.
    EXPECT_EQ(model.MaxPlays(), 7);
    // Round 2, table 1 seats E-W pair 7, modelled as 7 + 7.
    EXPECT_EQ(model.PairSeat(2, 1).EW, 14);

    model.CountPairComparisons();
    // Two N-S pairs play all seven board sets in the same direction at other tables.
    EXPECT_EQ(model.Comparison(0, 1), (tComparison{7, 0, 0}));
    EXPECT_EQ(model.PairComparison(0, 1), 7);
    // N-S 1 meets E-W 1 (index 7) once and plays the other six sets against it: 6 - 6 = 0.
    EXPECT_EQ(model.Comparison(0, 7), (tComparison{0, 6, 1}));
    EXPECT_EQ(model.PairComparison(0, 7), 0);
    // Indexes outside 0..MatrixSize()-1 give 0 instead of throwing.
    EXPECT_EQ(model.PairComparison(-1, 0), 0);
    EXPECT_EQ(model.PairComparison(0, model.MatrixSize()), 0);
    // 7 board sets x (7 - 1) plays / (14 - 1) other pairs.
    EXPECT_DOUBLE_EQ(model.AverageComparison(), 42.0 / 13.0);
}

TEST(Movement, SeatsWithoutAPairOrBoardsHoldNoPlay)
{
    const TMovementRecord header = PairsHeader(2, 2, 1);
    // Records read round, table, N-S, E-W, board set, switched. Table 2 of round 1 has no E-W
    // pair, and table 2 of round 2 has no board set.
    auto file = BuildMovement(header, {{1, 1, 1, 2, 1, false},
                                       {1, 2, 3, 0, 2, false},
                                       {2, 1, 1, 3, 2, false},
                                       {2, 2, 4, 2, 0, false}});
    TMovement model = TMovement::Create(*file, false);
    // A seat missing a pair is left at its default value.
    EXPECT_EQ(model.PairSeat(1, 2), tPairSeat());
    EXPECT_EQ(model.PairSeat(2, 2).Play, -1);
    // Each set is played at exactly one full seat: set 1 at round 1 table 1, and set 2 at round 2
    // table 1.
    EXPECT_EQ(model.BoardSetPairs(1).size(), 1u);
    EXPECT_EQ(model.BoardSetPairs(2).size(), 1u);
    model.CountPairComparisons();
    // Pairs 3 and 4 are indexes 2 and 3. Neither plays a board set that the other also plays.
    EXPECT_EQ(model.Comparison(2, 3), tComparison()) << "pair 3's sit-out counts nowhere";
}

TEST(Movement, RecordsThatDoNotFitNameTheirFault)
{
    struct Case {
        int round, table, boardSet, ew, ns;
        const char *message;
    };
    // A 2-table, 2-round movement: pairs 1..4 and board sets 1..2 fit.
    const Case cases[] = {
        {1, 1, 1, 2, 5, "NS no. too high"},
        {9, 9, 9, 5, 5, "NS no. too high"},
        {1, 1, 1, 5, 1, "EW no. too high"},
        {3, 1, 1, 2, 1, "Round no. too high"},
        {1, 3, 1, 2, 1, "Table no. too high"},
        {1, 1, 3, 2, 1, "Board set no. too high"},
    };
    auto file = BuildMovement(PairsHeader(2, 2, 1), {{1, 1, 1, 2, 2, false}});
    for (const Case &c : cases) {
        // Each case gets a fresh model, so an earlier failed call cannot affect the next one.
        TMovement model = TMovement::Create(*file, false);
        try {
            model.SetPairTable(c.round, c.table, false, c.boardSet, c.ew, c.ns);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const EMovementException &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    TMovementRecord header = IndividualsHeader(1, 1, 4, 1);
    // Only the model's player count matters here. SetIndividualTable is checked against the
    // header's 4 players.
    auto individuals = BuildMovement(header, {{1, 1, 102, 304, 1, false}});
    TMovement model = TMovement::CreateIndividuals(*individuals);
    // North, East, South, West are checked in this order.
    EXPECT_THROW(
        {
            try {
                model.SetIndividualTable(1, 1, 1, 1, 5, 6, 1);
            } catch (const EMovementException &error) {
                EXPECT_STREQ(error.what(), "EW no. too high");
                // The rethrow lets EXPECT_THROW confirm the type after the message has been
                // checked.
                throw;
            }
        },
        EMovementException);
}

// Numbers near the 32-bit limit are refused without overflowing, naming the file, round and
// table of the record at fault.
TEST(Movement, HugeNumbersInAFileAreRefusedNamingWhere)
{
    // Each case puts one record or header number at or near INT_MAX or -INT_MAX, where doubling or
    // adding would overflow an int.
    constexpr int kHuge = std::numeric_limits<int>::max();
    struct Case {
        const char *what;
        int rounds, players, winners;
        tTableRecord record;
        bool halfBoards;
        bool individuals;
        const char *message;
    };
    const Case cases[] = {
        {"rounds doubled", kHuge, 0, 2, {1, 1, 1, 2, 1, false}, true, false, "M00009.mvt\": Number of rounds"},
        {"board sets doubled", 1, 0, 2, {1, 1, 1, 2, kHuge, false}, true, false, "M00009.mvt\": Number of board sets"},
        {"E-W after N-S", 1, 0, 2, {1, 1, 1, kHuge, 1, false}, false, false,
         "M00009.mvt\", round 1, table 1: EW no. too high"},
        {"N-S near the limit", 1, 0, 2, {1, 1, kHuge, kHuge, 1, false}, false, false,
         "M00009.mvt\", round 1, table 1: NS no. too high"},
        {"negative pair", 1, 0, 1, {1, 1, -kHuge, 2, 1, false}, false, false, "round 1, table 1: Pair or player number"},
        {"pairs", 1, kHuge, 2, {1, 1, 1, 2, 1, false}, false, false, "M00009.mvt\": Number of pairs"},
        {"players", 1, -kHuge, 1, {1, 1, 102, 304, 1, false}, false, true, "M00009.mvt\": Number of players"},
    };
    for (const Case &c : cases) {
        TMovementRecord header = c.individuals ? IndividualsHeader(1, c.rounds, c.players, 1) : PairsHeader(1, c.rounds, c.winners);
        // The header's player count is overwritten so the pairs and players cases can test it
        // directly.
        header.Players = c.players;
        // The message is expected to name the file by its base name, so the path gives a name to
        // look for.
        auto file = TMovementFile::CreateNew("/lib/M00009.mvt", header);
        file->PutRound({1, 1});
        file->PutTable(c.record);
        // If nothing is thrown the message stays empty, the find fails and the case is reported.
        std::string message;
        try {
            if (c.individuals)
                TMovement::CreateIndividuals(*file);
            else
                TMovement::Create(*file, c.halfBoards);
        } catch (const std::exception &error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

TEST(Movement, RoverTypesAcceptOneMorePair)
{
    const std::vector<tTableRecord> records = {{1, 1, 5, 1, 1, false}, {1, 2, 2, 3, 1, false}};
    // The fourth header argument sets the movement type. Type 22 accepts pair 5 in a 2-table
    // movement.
    auto rover = BuildMovement(PairsHeader(2, 1, 1, 22), records);
    TMovement model = TMovement::Create(*rover, false);
    EXPECT_EQ(model.MaxPairNo(), 5);
    EXPECT_EQ(model.PairSeat(1, 1).NS, 5);

    auto howell = BuildMovement(PairsHeader(2, 1, 1, 19), records);
    // The same records under type 19 are refused, because pair 5 is above the 4 that 2 tables
    // seat.
    EXPECT_THROW(TMovement::Create(*howell, false), EMovementException);
}

TEST(Movement, BeyondTheBoundsIsARangeError)
{
    // 46 tables and 91 rounds are each one past what the model accepts.
    EXPECT_THROW(TMovement::Create(*BuildMovement(PairsHeader(46, 1, 1), {}), false), ERangeError);
    EXPECT_THROW(TMovement::Create(*BuildMovement(PairsHeader(2, 91, 1), {}), false), ERangeError);
    // Half boards doubles the rounds.
    EXPECT_THROW(TMovement::Create(*BuildMovement(PairsHeader(2, 46, 1), {}), true), ERangeError);
    // 45 rounds doubled gives 90, which still fits, so the round limit is 90.
    EXPECT_NO_THROW(TMovement::Create(*BuildMovement(PairsHeader(2, 45, 1), {}), true));

    // 3 rounds x 31 tables all on board set 1: the 91st play does not fit.
    std::vector<tTableRecord> crowded;
    for (int round = 1; round <= 3; ++round) {
        for (int table = 1; table <= 31; ++table)
            crowded.push_back({round, table, 2 * table - 1, 2 * table, 1, false});
    }
    EXPECT_THROW(TMovement::Create(*BuildMovement(PairsHeader(31, 3, 1), crowded), false), ERangeError);

    // A 45-table rover may number a pair 91, which the comparisons cannot hold.
    auto rover = BuildMovement(PairsHeader(45, 1, 1, 22), {{1, 1, 91, 1, 1, false}});
    EXPECT_THROW(TMovement::Create(*rover, false), ERangeError);

    auto negative = BuildMovement(PairsHeader(2, 1, 1), {{1, 1, -3, 1, 1, false}});
    EXPECT_THROW(TMovement::Create(*negative, false), ERangeError);

    // 23 tables with 92 players is refused outright.
    TMovementRecord manyPlayers = IndividualsHeader(23, 1, 92, 1);
    EXPECT_THROW(TMovement::CreateIndividuals(*BuildMovement(manyPlayers, {})), ERangeError);
    // With the header lowered to 88 players the model builds, but counting still needs 4 indexes
    // per table.
    manyPlayers.Players = 88;
    TMovement wide = TMovement::CreateIndividuals(*BuildMovement(manyPlayers, {{1, 1, 102, 304, 1, false}}));
    EXPECT_THROW(wide.CountIndividualComparisons(), ERangeError) << "23 tables need 92 indexes";
    // An individuals model has no pair seats, and round 2 does not exist in this 1-round file.
    EXPECT_THROW(wide.PairSeat(1, 1), ERangeError);
    EXPECT_THROW(wide.IndividualSeat(2, 1), ERangeError);
}

TEST(Movement, HalfBoardsPlaysEveryRoundAgainUnswitched)
{
    auto file = LoadFixture("mitchell7.mvt");
    // One seat is switched and one seat loses its boards, to see how each is copied into the
    // second half.
    SwitchRecord(*file, 3, 4);
    tTableRecord noBoards = *file->FindTable(2, 5);
    noBoards.BoardSet = 0;
    file->PutTable(noBoards);

    TMovement model = TMovement::Create(*file, true);
    // The second half repeats rounds 1..7 as rounds 8..14, on board sets 8..14, for example round
    // 3 table 4 becomes round 10 table 4.
    EXPECT_EQ(model.Rounds(), 14);
    EXPECT_EQ(model.BoardSets(), 14);
    EXPECT_EQ(model.SwitchCount(), 1);
    EXPECT_TRUE(model.PairSeat(3, 4).Switched);
    // The copy of a switched seat is not switched, so SwitchCount still counts one.
    EXPECT_FALSE(model.PairSeat(10, 4).Switched);
    EXPECT_EQ(model.PairSeat(10, 4).BoardSet, model.PairSeat(3, 4).BoardSet + 7);
    EXPECT_EQ(model.PairSeat(9, 5).BoardSet, 0) << "a seat without boards has none in the second half either";
    EXPECT_EQ(model.PairSeat(9, 5).Play, -1);
    // Four times the file's 7 board sets: the half-boards doubling on top of the model's.
    EXPECT_DOUBLE_EQ(model.AverageComparison(), 28.0 * 6 / 13);
}

TEST(Movement, HalfBoardsDoublesEveryScoreOfAnUnswitchedMovement)
{
    auto file = LoadFixture("mitchell7.mvt");
    TMovement model = TMovement::Create(*file, true);
    // Scores 14 and 0 around a mean of 168 / 13, four times the file's board sets.
    EXPECT_DOUBLE_EQ(model.StandardDeviation(), 9.5111);
}

TEST(Movement, StandardDeviationOfTheHandCheckedMovements)
{
    struct Case {
        const char *fixture;
        double deviation;
    };
    // Mitchell: 42 scores of 7 and 49 of 0 around 42/13; sqrt(187278/169/91) = 3.48962...
    // Howell: 7 scores of 7, 7 of -1 and 14 of 3 around 3; sqrt(224/28) = 2.82842...
    // Teams: 4 scores of -3 and 24 of 1 around 6/7; sqrt(60/28) = 1.46385...
    // Individuals: 28 scores of 1 around 7/3, over 8 x 7: sqrt(28 x 16/9 / 56) = 0.94280...
    const Case cases[] = {
        {"mitchell7.mvt", 3.4896},
        {"howell4.mvt", 2.8284},
        {"teams4.mvt", 1.4638},
        {"individual8.mvt", 0.9428},
    };
    for (const Case &c : cases) {
        auto file = LoadFixture(c.fixture);
        // A nonzero MovementClass marks an individuals fixture, which needs CreateIndividuals.
        const bool individual = file->GetHeader()->MovementClass != 0;
        TMovement model = individual ? TMovement::CreateIndividuals(*file) : TMovement::Create(*file, false);
        EXPECT_DOUBLE_EQ(model.StandardDeviation(), c.deviation) << c.fixture;
        // On an untouched model the current deviation equals the full computation.
        EXPECT_DOUBLE_EQ(model.CurrentStandardDeviation(), c.deviation) << c.fixture;
    }
}

// Below the square sum it gives a deviation is at most the one asked; at it, above.
TEST(Movement, SquareSumAboveSplitsTheDeviationsExactly)
{
    auto file = LoadFixture("mitchell7.mvt");
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    // The deviation is scaled by 10000 and rounded, so it is in the same units as asked. For
    // example, 34896 is the Mitchell deviation 3.4896.
    const auto deviation = [&](std::int64_t sum, std::int64_t squareSum) {
        return static_cast<std::int64_t>(std::llround(model.StandardDeviationOfSums(sum, squareSum) * 10000.0));
    };
    for (std::int64_t sum : {0, 294, -50, 1000}) {
        for (std::int64_t asked : {0, 1, 34896, 34897, 99999, 1234567}) {
            const std::int64_t squareSum = model.SquareSumAbove(sum, asked);
            // The returned square sum is the smallest whose deviation exceeds asked. One less must
            // not exceed it.
            EXPECT_GT(deviation(sum, squareSum), asked) << sum << " " << asked;
            EXPECT_LE(deviation(sum, squareSum - 1), asked) << sum << " " << asked;
        }
    }
    // A negative asked deviation is exceeded by any square sum, so the result is the lowest int64.
    EXPECT_EQ(model.SquareSumAbove(294, -1), std::numeric_limits<std::int64_t>::min());
}

TEST(Movement, IndividualsModelReadsFourSeats)
{
    auto file = LoadFixture("individual8.mvt");
    TMovement model = TMovement::CreateIndividuals(*file);
    EXPECT_TRUE(model.IsIndividual());
    // MaxPlays is 2 here, against 7 for the Mitchell fixture.
    EXPECT_EQ(model.IndividualSeat(1, 1), (tIndividualSeat{8, 2, 1, 4, 1}));
    EXPECT_EQ(model.MaxNorth(), 8);
    EXPECT_EQ(model.MaxPlays(), 2);
    model.CountIndividualComparisons();
    // Players 8 and 1 partner in round 1 and oppose in rounds 5 and 7: Opps = 2 - 1.
    EXPECT_EQ(model.Comparison(7, 0).Opps, 1);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            if (i == j)
                continue;
            // Every two different players end with a net comparison of exactly 1.
            EXPECT_EQ(model.PairComparison(i, j), 1) << i << ", " << j;
        }
    }
    EXPECT_FALSE(model.ToggleSwitch(1, 1)) << "an individuals seat has no arrow";
}

TEST(Movement, ToggleSwitchTwiceRestoresEverything)
{
    auto file = LoadFixture("howell4.mvt");
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    // The copy keeps the counted state, so restoring can be checked member by member.
    const TMovement original = model;
    ASSERT_TRUE(model.ToggleSwitch(3, 2));
    EXPECT_EQ(model.SwitchCount(), 1);
    // One toggle changes the square sum, so the check below does not pass by doing nothing.
    EXPECT_NE(model.ScoreSquareSum(), original.ScoreSquareSum());
    ASSERT_TRUE(model.ToggleSwitch(3, 2));
    ExpectSameModel(model, original);
    for (int boardSet = 1; boardSet <= model.BoardSets(); ++boardSet)
        EXPECT_EQ(model.BoardSetPairs(boardSet), original.BoardSetPairs(boardSet));
}

TEST(Movement, ToggleSwitchGivesWhatARecountGives)
{
    // Seat (3, 4) appears twice and is switched back, so six toggles leave four seats switched.
    const std::pair<int, int> seats[] = {{1, 2}, {3, 4}, {5, 1}, {7, 3}, {3, 4}, {2, 2}};
    auto file = LoadFixture("howell4.mvt");
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    for (const auto &[round, table] : seats) {
        ASSERT_TRUE(model.ToggleSwitch(round, table));
        SwitchRecord(*file, round, table);
    }
    // The recount reads the flipped records afresh and must agree with the incremental updates.
    TMovement recounted = TMovement::Create(*file, false);
    recounted.CountPairComparisons();
    ExpectSameModel(model, recounted);
    EXPECT_EQ(model.SwitchCount(), 4);
}

// Pair 1 plays board set 1 twice from N-S; the second seat must move its own play.
TEST(Movement, ToggleSwitchMovesTheSeatsOwnPlay)
{
    auto file = BuildMovement(PairsHeader(2, 2, 1), {{1, 1, 1, 2, 1, false},
                                                     {1, 2, 3, 4, 2, false},
                                                     {2, 1, 1, 3, 1, false},
                                                     {2, 2, 2, 4, 1, false}});
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    ASSERT_TRUE(model.ToggleSwitch(2, 1));
    SwitchRecord(*file, 2, 1);
    TMovement recounted = TMovement::Create(*file, false);
    recounted.CountPairComparisons();
    ExpectSameModel(model, recounted);
}

TEST(Movement, ToggleSwitchOfNoSeat)
{
    auto file = BuildMovement(PairsHeader(2, 1, 1), {{1, 1, 1, 2, 1, false}, {1, 2, 3, 0, 1, false}});
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    const TMovement original = model;
    // Round 0, round 2 and table 3 lie outside this 1-round, 2-table file, so the toggle returns
    // false.
    EXPECT_FALSE(model.ToggleSwitch(0, 1));
    EXPECT_FALSE(model.ToggleSwitch(2, 1));
    EXPECT_FALSE(model.ToggleSwitch(1, 3));
    EXPECT_TRUE(model.ToggleSwitch(1, 2)) << "a sit-out seat has nothing to switch";
    ExpectSameModel(model, original);
}

TEST(Movement, ExpectedComparison)
{
    // The values fit a formula of the first argument times one less than the second, over one less
    // than the third: 7 × 3 / 7 = 3 and 6 × 1 / 7. When the third argument is 1 that divisor is
    // zero, and the result is 0.
    EXPECT_DOUBLE_EQ(TMovement::ExpectedComparison(7, 4, 8), 3.0);
    EXPECT_DOUBLE_EQ(TMovement::ExpectedComparison(6, 2, 8), 6.0 / 7);
    EXPECT_DOUBLE_EQ(TMovement::ExpectedComparison(6, 2, 1), 0.0);
}
