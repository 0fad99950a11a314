/*
 * Sweeps the pairs Mitchell generator over every half-table choice, table count and offered type,
 * in both numbering styles, and requires each to generate without throwing. Those that
 * MitchellPromisesCleanChecks accepts must also raise no error and no repeated meeting in the
 * pairs checks.
 */
#include "generators/mitchellfixture.h"

#include "store/mvtfile.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

using test::CheckLines;
using test::Generate;
using test::MitchellOptions;

std::vector<std::string> Meetings(TMovementFile &file)
{
    std::vector<std::string> meetings;
    // Repeated meetings are the warning lines that contain " plays ".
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
                    // The OR keeps a type that forces scrambled numbering scrambled in both
                    // passes.
                    options.Scrambled = options.Scrambled || scrambled;
                    const std::string what = "type " + std::to_string(type) + " half " + std::to_string(half)
                                             + " tables " + std::to_string(tables) + (scrambled ? " 1W" : " 2W");
                    std::unique_ptr<TMovementFile> file;
                    ASSERT_NO_THROW(file = Generate(options)) << what;
                    if (!MitchellPromisesCleanChecks(options))
                        continue;
                    ++promised;
                    const std::vector<std::string> errors = CheckLines(*file, "Error:");
                    // The message calling front() is only built on failure, when the list is not
                    // empty.
                    EXPECT_TRUE(errors.empty()) << what << ": " << errors.front();
                    const std::vector<std::string> meetings = Meetings(*file);
                    EXPECT_TRUE(meetings.empty()) << what << ": " << meetings.front();
                }
            }
        }
    }
    // A floor on the promised count, so the sweep cannot pass while testing almost nothing.
    EXPECT_GT(promised, 1400);
}

TEST(MitchellSweep, RoverWithOddTablesIsCleanWithOneRoundLessThanItsBase)
{
    for (int tables : {5, 9, 11, 15, 45}) {
        TMitchellOptions options = MitchellOptions(tables, mtNSRover, htEWMissing);
        // One round less than the base: for 9 tables, 7 rounds and 8 sets, where the type defaults
        // give 8 rounds.
        options.Rounds = tables - 2;
        options.Sets = tables - 1;
        auto file = Generate(options);
        EXPECT_TRUE(CheckLines(*file, "Error:").empty()) << tables;
        EXPECT_TRUE(Meetings(*file).empty()) << tables;
    }
}

} // namespace
} // namespace tavrin
