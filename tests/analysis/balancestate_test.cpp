/*
 * Checks that a TBalanceState built from a counted TMovement keeps the same score sums, deviation,
 * switch count and per-seat flags as the model while seats are toggled, cleared, or addressed
 * outside the model. Each test calls CountPairComparisons on the model before building the state,
 * and then drives the state and the model through the same calls.
 */
#include "analysis/balancestate.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "balancemovements.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrin;
using namespace tavrin::test;

// The state must measure exactly as the model does after the same switches, also with a
// pair number above 2 x Tables (a rover) and a pair that plays a board set twice.
TEST(BalanceState, MeasuresAsTheModelAfterAnySwitches)
{
    for (const char *name : kBalanceMovements) {
        std::unique_ptr<TMovementFile> file = BalanceMovement(name);
        TMovement model = TMovement::Create(*file, false);
        model.CountPairComparisons();
        TBalanceState state(model);
        ASSERT_EQ(state.ScoreSum(), model.ScoreSum()) << name;
        ASSERT_EQ(state.ScoreSquareSum(), model.ScoreSquareSum()) << name;

        TBalanceRandom random;
        // The fixed seed makes the 300 seats the same on every run, so a failure at a given step
        // always names the same sequence of toggles.
        random.Seed(11);
        for (int step = 0; step < 300; ++step) {
            // Random(n) draws below n, so adding 1 gives a round from 1 to Rounds(); a seat may be
            // drawn again, which switches it back.
            const int round = static_cast<int>(random.Random(model.Rounds())) + 1;
            const int table = static_cast<int>(random.Random(model.Tables())) + 1;
            ASSERT_TRUE(state.ToggleSwitch(round, table));
            ASSERT_TRUE(model.ToggleSwitch(round, table));
            ASSERT_EQ(state.ScoreSquareSum(), model.ScoreSquareSum()) << name << " step " << step;
            ASSERT_EQ(state.ScoreSum(), model.ScoreSum()) << name << " step " << step;
            // The deviations are compared for exact equality, not within a tolerance, so the state
            // must compute them in the same way as the model does.
            ASSERT_EQ(state.StandardDeviation(), model.CurrentStandardDeviation()) << name << " step " << step;
            ASSERT_EQ(state.SwitchCount(), model.SwitchCount()) << name;
            ASSERT_EQ(state.Switched(round, table), model.PairSeat(round, table).Switched) << name;
        }
    }
}

TEST(BalanceState, ClearedSwitchesMeasureAsTheUnswitchedFile)
{
    auto file = LoadFixture("howell4.mvt");
    // Four seats with boards are switched in the file itself, so the model starts with them
    // switched.
    for (const auto &[round, table] : {std::pair{1, 2}, {3, 1}, {5, 4}, {7, 3}}) {
        tTableRecord record = *file->FindTable(round, table);
        record.Switched = true;
        file->PutTable(record);
    }
    // A seat without boards keeps its flag in the model but has no play to switch back.
    tTableRecord noBoards = *file->FindTable(2, 2);
    noBoards.BoardSet = 0;
    noBoards.Switched = true;
    file->PutTable(noBoards);

    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    TBalanceState state(model);
    // Five flags: the four seats above plus seat (2, 2), whose flag is counted although it has no
    // board set.
    EXPECT_EQ(state.SwitchCount(), 5);
    state.ClearSwitches();
    EXPECT_EQ(state.SwitchCount(), 0);
    // Clearing also drops the flag of the seat that has no boards.
    EXPECT_FALSE(state.Switched(2, 2));

    // Builds the reference by writing every seat of the 7 x 4 fixture back unswitched and creating
    // a fresh model from it.
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 4; ++table) {
            tTableRecord record = *file->FindTable(round, table);
            record.Switched = false;
            file->PutTable(record);
        }
    }
    TMovement unswitched = TMovement::Create(*file, false);
    EXPECT_EQ(state.StandardDeviation(), unswitched.StandardDeviation());
    // Deviation is the standard deviation times 10000, rounded to the nearest integer; a deviation
    // of 2.82843 would give 28284.
    EXPECT_EQ(state.Deviation(), std::llround(unswitched.StandardDeviation() * 10000));
}

TEST(BalanceState, SeatsOutsideTheModelChangeNothing)
{
    auto file = LoadFixture("mitchell7.mvt");
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    TBalanceState state(model);
    const std::int64_t before = state.ScoreSquareSum();
    // mitchell7 has 7 rounds and 7 tables, so round 0, round 8 and table 8 all fall outside it;
    // each toggle returns false and changes neither sums nor count.
    EXPECT_FALSE(state.ToggleSwitch(0, 1));
    EXPECT_FALSE(state.ToggleSwitch(8, 1));
    EXPECT_FALSE(state.ToggleSwitch(1, 8));
    EXPECT_FALSE(state.Switched(1, 8));
    EXPECT_EQ(state.ScoreSquareSum(), before);
    EXPECT_EQ(state.SwitchCount(), 0);
}
