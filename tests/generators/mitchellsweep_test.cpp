#include "generators/mitchellfixture.h"

#include "store/mvtfile.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::CheckLines;
using test::Generate;
using test::MitchellOptions;

// Whether the type, at the dialog's defaults, promises a movement in which no pair plays a
// board set twice and no two pairs meet twice. Where it cannot, the reason is given.
bool PromisesCleanChecks(const TMitchellOptions &options)
{
    const int tables = options.Tables;
    const int sets = options.Sets;
    switch (options.MovementType) {
    case mtAppMitchell:
        // Tables beyond twice the sets have no set to share. The appendix lines close on each
        // other by three tables a round, so a set count divisible by three brings opponents
        // round again unless the stationary tables hold two thirds of the cycle.
        if (tables > 2 * sets)
            return false;
        return sets % 3 != 0 || 3 * tables >= 5 * sets;
    case mtHesitationBowman:
    case mtPivotMitchell:
        return tables > 3; // two moving pairs cannot avoid each other at three tables
    case mtNSRover:
        // With an odd number of tables the base is even and E-W skip a table: as many rounds
        // as base tables bring one opponent round again.
        if (tables % 2 != 0 && options.Rounds > tables - 2)
            return false;
        return tables > 4 || !options.Scrambled;
    default:
        return true;
    }
}

std::vector<std::string> Meetings(TMovementFile &file)
{
    std::vector<std::string> meetings;
    for (const std::string &line : CheckLines(file, "Warning:")) {
        if (line.find(" plays ") != std::string::npos)
            meetings.push_back(line);
    }
    return meetings;
}

TEST(MitchellSweep, EveryOfferedTypeAndTableCountGeneratesAndPassesThePairsChecksItPromises)
{
    int promised = 0;
    for (int half : {htNone, htNSMissing, htEWMissing}) {
        for (int tables = 3; tables <= kMaxMitchellTables; ++tables) {
            for (int type : MitchellTypes(half, tables)) {
                for (bool scrambled : {false, true}) {
                    TMitchellOptions options = MitchellOptions(tables, type, half);
                    options.Scrambled = options.Scrambled || scrambled;
                    const std::string what = "type " + std::to_string(type) + " half " + std::to_string(half)
                                             + " tables " + std::to_string(tables) + (scrambled ? " 1W" : " 2W");
                    std::unique_ptr<TMovementFile> file;
                    ASSERT_NO_THROW(file = Generate(options)) << what;
                    if (!PromisesCleanChecks(options))
                        continue;
                    ++promised;
                    const std::vector<std::string> errors = CheckLines(*file, "Error:");
                    EXPECT_TRUE(errors.empty()) << what << ": " << errors.front();
                    const std::vector<std::string> meetings = Meetings(*file);
                    EXPECT_TRUE(meetings.empty()) << what << ": " << meetings.front();
                }
            }
        }
    }
    EXPECT_GT(promised, 1400);
}

TEST(MitchellSweep, RoverWithOddTablesIsCleanWithOneRoundLessThanItsBase)
{
    for (int tables : {5, 9, 11, 15, 45}) {
        TMitchellOptions options = MitchellOptions(tables, mtNSRover, htEWMissing);
        options.Rounds = tables - 2;
        options.Sets = tables - 1;
        auto file = Generate(options);
        EXPECT_TRUE(CheckLines(*file, "Error:").empty()) << tables;
        EXPECT_TRUE(Meetings(*file).empty()) << tables;
    }
}

} // namespace
} // namespace tavrin
