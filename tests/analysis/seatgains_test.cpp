#include "analysis/balancestate.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "analysis/seatgains.h"
#include "balancemovements.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

// Random sets of seats, as the random balancing type draws them, sum as the state does with the
// same seats switched, from the file's arrows and with every arrow cleared; where the gains
// decline (a shared board set, a set that is not clean) the state is the only answer.
TEST(SeatGains, SumAsTheSwitchedStateForRandomSeats)
{
    int compared = 0;
    for (const char *name : kBalanceMovements) {
        auto file = BalanceMovement(name);
        TMovement model = TMovement::Create(*file, false);
        model.CountPairComparisons();
        int declined = 0;
        for (bool cleared : {false, true}) {
            TBalanceState state(model);
            if (cleared)
                state.ClearSwitches();
            const TSeatGains gains(state);
            TRandomSteps steps(model.Tables(), model.Rounds());
            steps.Seed(cleared ? 7 : 5);
            const auto toggle = [&](int round, int table) { return state.ToggleSwitch(round, table); };
            for (int step = 1; step <= 3000; ++step) {
                steps.RandomStep(toggle);
                std::vector<int> seats;
                for (int cell : steps.RandomCells())
                    seats.push_back(cell - 1);
                const std::optional<TSeatGains::Sums> got = gains.SumsOf(seats);
                if (got) {
                    const auto where = ::testing::Message() << name << (cleared ? " cleared" : "") << " step " << step;
                    ASSERT_EQ(got->ScoreSum, state.ScoreSum()) << where;
                    ASSERT_EQ(got->ScoreSquareSum, state.ScoreSquareSum()) << where;
                    ASSERT_EQ(got->SwitchCount, state.SwitchCount()) << where;
                    ++compared;
                } else {
                    ++declined;
                }
                steps.UndoRandomStep(toggle);
            }
        }
        if (std::string(name) == "rover") {
            EXPECT_GT(declined, 0) << "its replayed set is not clean";
        }
    }
    EXPECT_GT(compared, 10000);
}
