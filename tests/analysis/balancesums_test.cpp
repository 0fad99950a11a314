#include "analysis/balancestate.h"
#include "analysis/balancesums.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "balancemovements.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

// Every candidate of the rounds and tables walks, up to six switches, sums as the state does
// with the same seats switched: from the file's arrows and with every arrow cleared, also
// where a pair replays a board set or meets a pair the deviation does not count; and so does
// each candidate read from the low items it shares with the candidates before it.
TEST(SwitchSums, SumAsTheSwitchedStateAlongEveryWalk)
{
    for (const char *name : kBalanceMovements) {
        auto file = BalanceMovement(name);
        TMovement model = TMovement::Create(*file, false);
        model.CountPairComparisons();
        for (bool cleared : {false, true}) {
            TBalanceState base(model);
            if (cleared)
                base.ClearSwitches();
            for (bool rounds : {true, false}) {
                const int items = std::min(rounds ? model.Rounds() : model.Tables(), kMaxBalanceItems);
                const TSwitchSums sums(base, rounds, items);
                auto toggle = [&](TBalanceState &state, int item) {
                    return rounds ? ToggleRound(state, item) : ToggleTable(state, item);
                };
                for (int switches = 1; switches <= std::min(items, 6); ++switches) {
                    TBalanceState state = base;
                    TSwitchSums::LowItems low;
                    TCombinationWalk walk = TCombinationWalk::ForSwitches(switches, items);
                    for (int item = 1; item <= switches; ++item)
                        toggle(state, item);
                    do {
                        for (int item : walk.TurnedOff())
                            toggle(state, item);
                        for (int item : walk.TurnedOn())
                            toggle(state, item);
                        const TSwitchSums::Sums got = sums.SumsOf(walk.Items());
                        const auto where = ::testing::Message() << name << (cleared ? " cleared" : "")
                                                                << (rounds ? " rounds " : " tables ") << switches
                                                                << " step " << walk.StepCount();
                        ASSERT_EQ(got.ScoreSum, state.ScoreSum()) << where;
                        ASSERT_EQ(got.ScoreSquareSum, state.ScoreSquareSum()) << where;
                        ASSERT_EQ(got.SwitchCount, state.SwitchCount()) << where;
                        ASSERT_EQ(sums.Deviation(got), state.Deviation()) << where;
                        const TSwitchSums::Sums fromLow = sums.SumsOf(walk.Items(), low);
                        ASSERT_EQ(fromLow.ScoreSum, got.ScoreSum) << where;
                        ASSERT_EQ(fromLow.ScoreSquareSum, got.ScoreSquareSum) << where;
                        ASSERT_EQ(fromLow.SwitchCount, got.SwitchCount) << where;
                    } while (walk.NextCombination());
                }
            }
        }
    }
}
