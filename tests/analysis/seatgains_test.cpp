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
// decline (a set that is not clean) the state is the only answer.
// A barometer Howell: every table of a round plays the round's set, so many drawn seats share one.
std::unique_ptr<TMovementFile> Barometer()
{
    auto file = TurningHowell(5, 9, 9);
    for (int round = 1; round <= 9; ++round) {
        for (int table = 1; table <= 5; ++table) {
            tTableRecord record = *file->FindTable(round, table);
            record.BoardSet = round;
            file->PutTable(record);
        }
    }
    return file;
}

TEST(SeatGains, SumAsTheSwitchedStateForRandomSeats)
{
    int compared = 0;
    std::vector<std::string> names(std::begin(kBalanceMovements), std::end(kBalanceMovements));
    names.emplace_back("barometer");
    for (const std::string &name : names) {
        auto file = name == "barometer" ? Barometer() : BalanceMovement(name);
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
        if (name == "rover") {
            EXPECT_GT(declined, 0) << "its replayed set is not clean";
        }
    }
    EXPECT_GT(compared, 10000);
}
