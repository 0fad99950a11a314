/*
 * Tests TCombinationWalk, which steps through sets of switched items held as a 64-bit mask (bit b
 * is item b + 1) and reports which items each step turns off and on, together with the step
 * helpers that apply those changes to rounds, tables or single cells of a TBalanceState. A walk
 * can be walked one step at a time, skipped ahead while still counting steps past its end, or
 * created directly at a given step; the tests require the placed walk to agree with the walked
 * one. TBalanceRandom and TRandomSteps are checked for fixed draws from a seed and for drawing
 * distinct seats that an undo gives back.
 */
#include "analysis/balancestate.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "balancemovements.h"

#include "store/errors.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Turns a mask into item numbers: bit 0 is item 1, so the mask 0b101 gives {1, 3}.
std::set<int> ItemsOf(std::uint64_t mask)
{
    std::set<int> items;
    for (int bit = 0; bit < 64; ++bit) {
        if ((mask >> bit) & 1)
            items.insert(bit + 1);
    }
    return items;
}

// Every combination the walk visits, the first one included.
std::vector<std::set<int>> Visited(TCombinationWalk walk)
{
    // The walk is taken by value, so the caller's walk does not move; the list starts with the
    // items the walk holds before any step.
    std::vector<std::set<int>> visited = {ItemsOf(walk.Items())};
    while (walk.NextCombination())
        visited.push_back(ItemsOf(walk.Items()));
    return visited;
}

} // namespace

TEST(BalanceWalk, OneSwitchVisitsEveryRoundInTurn)
{
    const std::vector<std::set<int>> expected = {{1}, {2}, {3}, {4}, {5}, {6}, {7}};
    EXPECT_EQ(Visited(TCombinationWalk::ForSwitches(1, 7)), expected);
}

// The first step moves element 0 onto element 1, so one round is briefly switched alone.
TEST(BalanceWalk, TwoSwitchesOnFourRoundsKeepTheFixedOrder)
{
    const std::vector<std::set<int>> expected = {{1, 2}, {2}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(Visited(TCombinationWalk::ForSwitches(2, 4)), expected);
}

TEST(BalanceWalk, ACarryTurnsItemsOffAndOnInRisingOrder)
{
    // Three switches over items 1 to 5.
    TCombinationWalk walk = TCombinationWalk::ForSwitches(3, 5);
    // {1,2,3} {2,3} {2,3} {2,3,4} {2,3,5}; then element 1 moves up and element 0 follows it.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(walk.NextCombination());
    EXPECT_EQ(ItemsOf(walk.Items()), (std::set<int>{2, 3, 5}));
    ASSERT_TRUE(walk.NextCombination());
    EXPECT_EQ(ItemsOf(walk.Items()), (std::set<int>{3, 4}));
    // Going from {2, 3, 5} to {3, 4}, items 2 and 5 are turned off in rising order and item 4 is
    // turned on; item 3 stays and is in neither list.
    EXPECT_EQ(walk.TurnedOff(), (std::vector<int>{2, 5}));
    EXPECT_EQ(walk.TurnedOn(), (std::vector<int>{4}));
    // Five steps: the four taken in the loop plus this one.
    EXPECT_EQ(walk.StepCount(), 5);
    // Visited starts from the items held now, so {3, 4} comes first.
    const std::vector<std::set<int>> rest = {{3, 4}, {3, 5}, {3, 4, 5}};
    EXPECT_EQ(Visited(walk), rest);
}

TEST(BalanceWalk, StepsAreCountedAlsoAfterTheLastCombination)
{
    TCombinationWalk walk = TCombinationWalk::ForSwitches(1, 3);
    int moves = 0;
    // One switch over three items has only two moves, {1} to {2} and {2} to {3}, so the callback
    // runs twice and SkipSteps returns false; all ten steps are still counted.
    EXPECT_FALSE(walk.SkipSteps(10, [&] { ++moves; }));
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(walk.StepCount(), 10);
    EXPECT_EQ(ItemsOf(walk.Items()), (std::set<int>{3}));
    EXPECT_FALSE(walk.NextCombination());
    // A step past the end still counts, 10 becomes 11, and turns nothing on.
    EXPECT_EQ(walk.StepCount(), 11);
    EXPECT_TRUE(walk.TurnedOn().empty());
}

// A search block starts where the walk would be after its steps, without walking there: the
// placed walk must hold the walked one's items after every step, before and after the last
// move, and count the moves as walking does.
TEST(BalanceWalk, APlacedWalkMatchesTheWalkedOneAtEveryStep)
{
    // Pairs of switch count and highest item, including no switches, no items, as many switches as
    // items, and all 63 items.
    const std::pair<int, int> walks[] = {{0, 5}, {1, 0}, {1, 7}, {2, 2}, {2, 9},  {3, 3},
                                         {3, 11}, {4, 12}, {5, 9}, {6, 6}, {7, 15}, {3, 63}};
    for (const auto &[n, maxBit] : walks) {
        TCombinationWalk walked = TCombinationWalk::ForSwitches(n, maxBit);
        std::int64_t moves = 0;
        // For every step count a walk is placed directly and compared with the walked one,
        // including steps after the last move.
        for (std::int64_t step = 0;; ++step) {
            const TCombinationWalk placed = TCombinationWalk::ForSwitchesAfter(n, maxBit, step);
            ASSERT_EQ(placed.Items(), walked.Items()) << n << " of " << maxBit << " after " << step;
            ASSERT_EQ(placed.StepCount(), step);
            // Stops after comparing step moves + 3, so up to three steps beyond the last move are
            // compared as well.
            if (step > moves + 2)
                break;
            if (walked.NextCombination())
                ++moves;
        }
        // SwitchesMoves gives the number of moves without walking, and must match the moves the
        // walk actually made.
        EXPECT_EQ(TCombinationWalk::SwitchesMoves(n, maxBit), moves) << n << " of " << maxBit;
    }
    // The 45-table rounds search with 7 switches, as far as the walked search counts.
    EXPECT_EQ(TCombinationWalk::SwitchesMoves(7, 45), 16654584);
}

TEST(BalanceWalk, BarometerItemsStartAtTableTen)
{
    // Barometer walks use items from 10 up, so two switches over items up to 12 visit the three
    // pairs of 10, 11 and 12.
    const std::vector<std::set<int>> expected = {{10, 11}, {10, 12}, {11, 12}};
    EXPECT_EQ(Visited(TCombinationWalk::ForBarometer(2, 12)), expected);
    // A highest item of 9, below the first barometer item, still yields {10} for one switch; no
    // switches yield only the empty set.
    EXPECT_EQ(Visited(TCombinationWalk::ForBarometer(1, 9)), (std::vector<std::set<int>>{{10}}));
    EXPECT_EQ(Visited(TCombinationWalk::ForBarometer(0, 12)), (std::vector<std::set<int>>{{}}));
}

TEST(BalanceWalk, SixtyThreeItemsAtMost)
{
    EXPECT_EQ(Visited(TCombinationWalk::ForSwitches(1, 63)).back(), (std::set<int>{63}));
    // 64 switches, or any item above 63, are refused with ERangeError.
    EXPECT_THROW(TCombinationWalk::ForSwitches(64, 63), ERangeError);
    EXPECT_THROW(TCombinationWalk::ForSwitches(1, 64), ERangeError);
    // From item 10 to 63 there are only 54 items, and 55 barometer switches are refused.
    EXPECT_THROW(TCombinationWalk::ForBarometer(55, 63), ERangeError);
}

TEST(BalanceWalk, StepFunctionsSwitchRoundsTablesAndCells)
{
    // A two-winner Mitchell of 5 tables; the loops below treat it as 5 rounds by 5 tables.
    auto file = TwoWinnerMitchell(5);
    TMovement model = TMovement::Create(*file, false);
    model.CountPairComparisons();
    const TBalanceState start(model);

    TBalanceState rounds = start;
    // ToggleRound switches every table of round 1; the walk's step from {1} to {2} switches round
    // 1 back and round 2 on, leaving five switched seats.
    ToggleRound(rounds, 1);
    TCombinationWalk roundWalk = TCombinationWalk::ForSwitches(1, 5);
    ASSERT_TRUE(NextRoundCombination(roundWalk, rounds));
    EXPECT_EQ(rounds.SwitchCount(), 5) << "round 1 is switched back, round 2 now is";
    for (int table = 1; table <= 5; ++table)
        EXPECT_TRUE(rounds.Switched(2, table));

    TBalanceState tables = start;
    ToggleTable(tables, 1);
    TCombinationWalk tableWalk = TCombinationWalk::ForSwitches(1, 5);
    ASSERT_TRUE(NextTableCombination(tableWalk, tables));
    for (int round = 1; round <= 5; ++round) {
        EXPECT_FALSE(tables.Switched(round, 1));
        EXPECT_TRUE(tables.Switched(round, 2));
    }

    TBalanceState cells = start;
    ToggleCell(cells, 1);
    // Cells run through the tables of each round: cell = (round - 1) x 5 + table, so cell 2 is
    // round 1, table 2 and cell 6 is round 2, table 1.
    TCombinationWalk cellWalk = TCombinationWalk::ForSwitches(1, 25);
    ASSERT_TRUE(NextCellCombination(cellWalk, cells));
    EXPECT_TRUE(cells.Switched(1, 2));
    EXPECT_EQ(cells.SwitchCount(), 1);
    // The empty callback lets the walk move four steps, from {2} to {6}, without toggling the
    // state.
    ASSERT_TRUE(cellWalk.SkipSteps(4, [&] {}));
    EXPECT_EQ(ItemsOf(cellWalk.Items()), (std::set<int>{6})) << "cell 6 is round 2, table 1";
}

TEST(BalanceRandom, DrawsFollowTheLinearCongruentialGenerator)
{
    TBalanceRandom random;
    // Seed 1 must always give these eight draws below 100; the list fixes the generator's output,
    // not a property of it.
    random.Seed(1);
    std::vector<std::uint32_t> draws;
    for (int draw = 0; draw < 8; ++draw)
        draws.push_back(random.Random(100));
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{3, 86, 20, 27, 67, 31, 16, 37}));
    random.Seed(2024);
    EXPECT_EQ(random.Random(1000), 512u);
    // A range of 0 draws 0.
    EXPECT_EQ(random.Random(0), 0u);
}

TEST(BalanceRandom, StepsDrawDistinctSeatsButNeverTheLastOne)
{
    // 3 tables x 4 rounds: seats 1..11 may be drawn, seat 12 (round 4, table 3) never.
    TRandomSteps steps(3, 4);
    // Each step draws between one and three div two seats, here exactly one, and the undo must
    // give back the same seats in the same order and leave no cells recorded.
    steps.Seed(7);
    std::set<std::pair<int, int>> toggled;
    for (int step = 0; step < 2000; ++step) {
        std::vector<std::pair<int, int>> seats;
        steps.RandomStep([&](int round, int table) {
            seats.emplace_back(round, table);
            return true;
        });
        ASSERT_GE(seats.size(), 1u);
        ASSERT_LE(seats.size(), 1u) << "3 div 2 = 1 seat a step at most";
        toggled.insert(seats.begin(), seats.end());
        std::vector<std::pair<int, int>> undone;
        steps.UndoRandomStep([&](int round, int table) {
            undone.emplace_back(round, table);
            return true;
        });
        ASSERT_EQ(undone, seats);
        ASSERT_TRUE(steps.RandomCells().empty());
    }
    // Over 2000 steps all 11 drawable seats turn up and seat 12 never does.
    EXPECT_EQ(toggled.size(), 11u);
    EXPECT_EQ(toggled.count({4, 3}), 0u);
}

TEST(BalanceRandom, AStepStopsDrawingWhenEverySeatIsTaken)
{
    TRandomSteps steps(4, 1); // seats 1..3 may be drawn, up to 2 a step
    steps.Seed(3);
    // Seats 1 and 2 are marked as already taken, so only seat 3 is left to draw.
    steps.SetRandomCells({1, 2});
    int toggles = 0;
    for (int step = 0; step < 20; ++step) {
        steps.RandomStep([&](int, int) {
            ++toggles;
            return true;
        });
    }
    // Only the first step finds a free seat; every later step finds all three taken and toggles
    // nothing.
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(steps.RandomCells().size(), 3u);
}
