/*
 * Runs the tavrin command line against a scratch data folder. It checks what the generate, new and
 * rounds commands write into a library or a movement file, and their exit codes and error text.
 * SetUp copies the type list, reference file and description templates from the source data, then
 * creates the empty library "Club". A new index counts 1, so a count of 1 afterwards means no
 * movement was added. Run adds --data to every call, and Index, Movement and Movements reopen the
 * stored files after each command.
 */
#include "generators/allmitchells.h"
#include "generators/mitchellfixture.h"
#include "store/commatext.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::RunTavrin;

// A data folder with the type list, the description templates and an empty library "Club".
class GenerateCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string source = TAVRIN_SOURCE_DATA;
        fs::create_directories(DataFolder(data.path()));
        // These two files and every template go straight into the data folder's DataFolder, which
        // is where the commands under test read them.
        fs::copy_file(JoinPath(source, "movement.nms"), JoinPath(DataFolder(data.path()), "movement.nms"));
        fs::copy_file(JoinPath(source, "movement.ref"), JoinPath(DataFolder(data.path()), "movement.ref"));
        for (const auto &entry : fs::directory_iterator(JoinPath(source, "templates")))
            fs::copy_file(entry.path(), fs::path(DataFolder(data.path())) / entry.path().filename());
        // ASSERT in SetUp aborts the test if the library cannot be made, rather than running every
        // check against a missing index.
        ASSERT_EQ(Run({"library", "new", "Club"}).exitCode, 0);
    }

    test::CommandResult Run(QStringList arguments)
    {
        // Every command is pointed at the scratch data folder, so no test reads or writes any
        // other data folder.
        arguments << QStringLiteral("--data") << QString::fromStdString(data.path());
        return RunTavrin(arguments);
    }

    std::unique_ptr<TIndexFile> Index() { return TIndexFile::Create(IndexFilePath(data.path(), "Club")); }

    std::unique_ptr<TMovementFile> Movement(int fileNo)
    {
        return TMovementFile::Create(MovementFilePath(data.path(), "Club", fileNo));
    }

    // Names of the library's movements in number order, with their table counts.
    std::vector<std::pair<std::string, int>> Movements()
    {
        std::vector<std::pair<std::string, int>> movements;
        auto index = Index();
        // Position 0 is skipped and movements are read from positions 1 to Count - 1. This matches
        // a new library counting 1 with nothing filed.
        for (int position = 1; position < index->Count(); ++position) {
            auto file = Movement(index->Entry(position).FileNo);
            // FirstCommaTextLine returns the name without the quotes stored in the header, so the
            // expected names below are plain text.
            movements.emplace_back(FirstCommaTextLine(file->GetHeader()->Name), file->GetHeader()->Tables);
        }
        return movements;
    }

    test::ScratchFolder data;
};

TEST_F(GenerateCommand, MitchellGoesIntoTheLibraryDescribedAndIndexed)
{
    const auto result = Run({"generate", "mitchell", "--tables", "7", "--type", "Mitchell", "--name", "Club seven",
                             "--library", "Club"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto index = Index();
    // The new library's count of 1 plus the one generated movement.
    ASSERT_EQ(index->Count(), 2);
    const tFileRecord &entry = index->Entry(1);
    EXPECT_EQ(entry.Tables, 7);
    EXPECT_EQ(entry.Rounds, 7);
    EXPECT_EQ(entry.MovementType, mtMitchell);
    EXPECT_EQ(entry.Name, "\"Club seven\"");
    auto movement = Movement(entry.FileNo);
    const std::vector<std::string> description = SplitCommaText(movement->GetHeader()->Description);
    ASSERT_FALSE(description.empty());
    // The first description line comes from the templates copied in SetUp, filled in with 7 tables
    // and 7 rounds.
    EXPECT_EQ(description.front(), "A Mitchell movement for 7 tables and 7 rounds.");
}

TEST_F(GenerateCommand, MitchellOptionsReachTheFile)
{
    const std::string file = data.file("rover.mvt");
    // Eight tables requested with the half table on EW are filed as 7 tables. --switch-rounds 1,3
    // marks round 3 switched but not round 2.
    const auto result = Run({"generate", "mitchell", "--tables", "8", "--type", "22", "--half-table", "ew",
                             "--scrambled", "--switch-rounds", "1,3", "-o", QString::fromStdString(file)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto movement = TMovementFile::Create(file);
    EXPECT_EQ(movement->GetHeader()->Tables, 7);
    EXPECT_EQ(movement->GetHeader()->Winners, 1);
    EXPECT_TRUE(movement->FindTable(3, 2)->Switched);
    EXPECT_FALSE(movement->FindTable(2, 2)->Switched);
}

TEST_F(GenerateCommand, MitchellRefusesWhatTheDialogDoesNotOffer)
{
    struct Case {
        QStringList arguments;
        const char *reason;
    };
    // Each refusal exits with 2, and its error text must contain the reason, which names either
    // the offending option or the rule broken.
    const Case cases[] = {
        {{"--tables", "7", "--type", "23"}, "not offered"},
        {{"--tables", "2", "--type", "21"}, "--tables"},
        {{"--tables", "7", "--type", "Howell"}, "not a Mitchell type"},
        {{"--tables", "7", "--type", "21", "--half-table", "up"}, "--half-table"},
    };
    for (const Case &c : cases) {
        QStringList arguments{"generate", "mitchell"};
        arguments << c.arguments << "--library" << "Club";
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
    // Still only the new library's count of 1: no refused call filed a movement.
    EXPECT_EQ(Index()->Count(), 1);
}

TEST_F(GenerateCommand, AllMitchellsOddThreeToNineNamesEachMovement)
{
    const auto result = Run({"generate", "all-mitchells", "--from", "3", "--to", "9", "--odd", "--type", "21",
                             "--rounds-less", "0", "--sets-less", "0", "--library", "Club"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With --rounds-less 0 and --sets-less 0, every movement has rounds and sets equal to its
    // tables. Each count appears in its name, e.g. 7T 7R 7S.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Gen Mitchell 3T 3R 3S", 3}, {"Gen Mitchell 5T 5R 5S", 5},
        {"Gen Mitchell 7T 7R 7S", 7}, {"Gen Mitchell 9T 9R 9S", 9}};
    EXPECT_EQ(Movements(), expected);
    // The third movement generated, for 7 tables, is file number 3.
    EXPECT_EQ(Movement(3)->GetHeader()->Name, "\"Gen Mitchell 7T 7R 7S\"");
}

TEST(AllMitchells, TableCountsFollowParityAndTheTypesRules)
{
    struct Case {
        int type;
        int from;
        int to;
        bool even;
        std::vector<int> counts;
    };
    // Expected counts after the type's defaults are applied, which can drop counts inside the
    // range. mtMitchell from 2 to 7 even keeps only 4 and 6, and mtNSRover even from 3 to 13 gives
    // 6, 8 and 12.
    const Case cases[] = {
        {mtCrissCrossMitchell, 4, 12, true, {4, 8, 12}},
        {mtAppMitchell, 6, 16, true, {8, 10, 12, 14}},
        {mtMitchell, 2, 7, true, {4, 6}},
        {mt2TAppMitchell, 3, 9, false, {5, 7, 9}},
        {mtNSRover, 3, 13, true, {6, 8, 12}},
        {mtNSRover, 3, 13, false, {5, 9, 11}},
    };
    for (const Case &c : cases) {
        TAllMitchellsOptions options;
        options.MovementType = c.type;
        options.FromTables = c.from;
        options.ToTables = c.to;
        options.Even = c.even;
        // Defaults are applied before counting, as the command does, so each type's own table
        // rules take effect.
        ApplyAllMitchellsTypeDefaults(options);
        std::string message;
        EXPECT_EQ(AllMitchellsTableCounts(options, message), c.counts) << c.type;
        EXPECT_EQ(message, "");
    }
    TAllMitchellsOptions reversed;
    reversed.FromTables = 9;
    reversed.ToTables = 7;
    std::string message;
    // A range from 9 down to 7 yields no counts and sets kToTablesMessage.
    EXPECT_TRUE(AllMitchellsTableCounts(reversed, message).empty());
    EXPECT_EQ(message, kToTablesMessage);
}

TEST_F(GenerateCommand, AllMitchellsFromNineToSevenSaysSoAndMakesNothing)
{
    const auto result = Run({"generate", "all-mitchells", "--from", "9", "--to", "7", "--odd", "--type", "21",
                             "--library", "Club"});
    // This refusal exits with 1, not the 2 of a rejected option, and stderr holds exactly the
    // message and a newline.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, std::string(kToTablesMessage) + "\n");
    EXPECT_EQ(Index()->Count(), 1);
}

TEST_F(GenerateCommand, WebRoverRunWritesOneLinePerMovement)
{
    const auto result = Run({"generate", "all-mitchells", "--from", "8", "--to", "10", "--even", "--type", "29",
                             "--web-rovers", "--rounds-less", "4", "--rounds", "5", "--library", "Club"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string rovers = test::ReadBytes(JoinPath(LibraryFolder(data.path(), "Club"), kRoversFileName));
    // rfind from position 0 succeeds only at the start, so this checks that the file begins with
    // "9;8;4;".
    EXPECT_EQ(rovers.rfind("9;8;4;", 0), 0u) << rovers;
    EXPECT_NE(rovers.find("\r\n11;10;5;"), std::string::npos) << rovers;
    EXPECT_EQ(Movements().size(), 3u); // 10 tables with 4 rounds: fewer sets than half the tables
}

TEST_F(GenerateCommand, NewMakesUndefinedAndHowellStarts)
{
    const std::string undefined = data.file("u.mvt");
    // An undefined movement is filed with every pair and set of every round and table at 0.
    ASSERT_EQ(Run({"new", "--type", "undefined", "--tables", "3", "--rounds", "2", "-o",
                   QString::fromStdString(undefined)})
                  .exitCode,
              0);
    auto empty = TMovementFile::Create(undefined);
    EXPECT_EQ(empty->GetHeader()->MovementType, mtUndefined);
    for (int round = 1; round <= 2; ++round) {
        for (int table = 1; table <= 3; ++table)
            EXPECT_EQ(*empty->FindTable(round, table), (tTableRecord{round, table, 0, 0, 0, false}));
    }
    const auto howell = Run({"new", "--type", "howell", "--tables", "4", "--library", "Club", "--json"});
    ASSERT_EQ(howell.exitCode, 0) << howell.err;
    auto first = Movement(1);
    EXPECT_EQ(first->GetHeader()->Rounds, 1);
    for (int table = 1; table <= 4; ++table)
        EXPECT_EQ(*first->FindTable(1, table), (tTableRecord{1, table, 9 - table, table, table, false}));
    const auto refused = Run({"new", "--type", "howell", "--tables", "2", "--library", "Club"});
    EXPECT_EQ(refused.exitCode, 1);
    // Two tables are refused with exit code 1 and exactly this message.
    EXPECT_EQ(refused.err, "Number of tables should be 3 to 45\n");
}

TEST_F(GenerateCommand, HowellFromAGivenFirstRoundIsFiledWithItsStanzas)
{
    const std::string file = data.file("stanzas.mvt");
    // Each table's entry reads NS-EW/set. Three stanzas of 5 rounds give the 15 rounds checked
    // below.
    auto result = Run({"generate", "howell", "--tables", "8", "--rounds", "5", "--stanzas", "3", "--round1",
                       "16-1/1 15-2/2 14-3/3 13-4/4 12-5/5 11-6/1 10-7/2 9-8/3", "-o", QString::fromStdString(file)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto movement = TMovementFile::Create(file);
    EXPECT_EQ(movement->GetHeader()->Rounds, 15);
    EXPECT_EQ(movement->GetHeader()->MovementType, mtInterwovenHowell);

    result = Run({"generate", "howell", "--tables", "4", "--round1", "8-1/4 6-2/3 4-3/2 7-5/7", "--name", "Four",
                  "--library", "Club"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    movement = Movement(Index()->Entry(1).FileNo);
    EXPECT_EQ(movement->GetHeader()->MovementType, mtHowell);
    EXPECT_EQ(movement->GetHeader()->Name, "\"Four\"");
    // Later rounds are derived from the given first round: round 2 seats NS pair 1 at table 4, and
    // round 7 puts set 2 at table 2.
    EXPECT_EQ(movement->FindTable(2, 4)->NS, 1);
    EXPECT_EQ(movement->FindTable(7, 2)->BoardSet, 2);
}

TEST_F(GenerateCommand, HowellRefusalsSayWhy)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *reason;
    };
    // A duplicate pair exits with 1. Wrong counts or options exit with 2, as usage errors.
    const Case cases[] = {
        {{"--tables", "4", "--round1", "8-1/4 5-2/3 4-3/2 5-7/7"}, 1, "Duplicate number: 5"},
        {{"--tables", "4", "--round1", "8-1/4 6-2/3"}, 2, "4 tables"},
        {{"--tables", "4", "--lowest-stationary", "10"}, 2, "Lowest stationary pair must be < 9"},
        {{"--tables", "4", "--stanzas", "3"}, 2, "not offered"},
        {{"--tables", "2"}, 2, "Number of tables should be 3 to 45"},
    };
    for (const Case &c : cases) {
        QStringList arguments{"generate", "howell"};
        arguments << c.arguments << "--library" << "Club";
        const auto result = Run(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.reason;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
    EXPECT_EQ(Index()->Count(), 1);
}

TEST_F(GenerateCommand, HowellFindPrintsAFirstRoundOrSaysThereIsNone)
{
    auto result = Run({"generate", "howell", "--find", "--tables", "5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The found first round is printed to stdout; only the pair entry "10-" is checked.
    EXPECT_NE(result.out.find("10-"), std::string::npos) << result.out;
    result = Run({"generate", "howell", "--find", "--tables", "3"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("There is no such round 1 for 3 tables"), std::string::npos) << result.err;

    const std::string file = data.file("stanzas.mvt");
    result = Run({"generate", "howell", "--find", "--tables", "8", "--rounds", "5", "--stanzas", "3", "-o",
                  QString::fromStdString(file)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto movement = TMovementFile::Create(file);
    EXPECT_EQ(movement->GetHeader()->Rounds, 15);
    EXPECT_EQ(movement->GetHeader()->MovementType, mtInterwovenHowell);
    // An empty list from CheckLines means the found movement passes the check.
    EXPECT_EQ(test::CheckLines(*movement, ""), std::vector<std::string>{});
    result = Run({"generate", "howell", "--find", "--tables", "6", "--rounds", "4", "--stanzas", "3"});
    EXPECT_NE(result.err.find("There is no such round 1 for 6 tables"), std::string::npos) << result.err;
    result = Run({"generate", "howell", "--find", "--tables", "6", "--rounds", "4", "--stanzas", "5"});
    EXPECT_NE(result.err.find("5 stanzas are not offered for 6 tables and 4 rounds"), std::string::npos)
        << result.err;
}

TEST_F(GenerateCommand, IndividualsMitchellTakesMovesAndPartnerships)
{
    const std::string file = data.file("imitchell.mvt");
    auto result = Run({"generate", "individuals-mitchell", "--tables", "5", "--moves", "1,-1,2,-2,1",
                       "--partnerships", "2", "--swap", "west-north", "-o", QString::fromStdString(file)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto movement = TMovementFile::Create(file);
    // Five tables give 10 rounds and 20 players.
    EXPECT_EQ(movement->GetHeader()->Rounds, 10);
    EXPECT_EQ(movement->GetHeader()->Players, 20);
    EXPECT_EQ(movement->FindTable(3, 1)->BoardSet, 5);
    EXPECT_EQ(movement->FindTable(2, 1)->NS, 1611); // West 16 sits North, South 11 stays

    result = Run({"generate", "individuals-mitchell", "--tables", "4", "--library", "Club"});
    EXPECT_EQ(result.exitCode, 1);
    // Even table counts are refused, and nothing is filed.
    EXPECT_NE(result.err.find("The number of tables must be odd"), std::string::npos) << result.err;
    EXPECT_EQ(Index()->Count(), 1);
}

TEST_F(GenerateCommand, RoundsWritesOneStepIntoTheFile)
{
    const std::string file = data.file("seven.mvt");
    const QString path = QString::fromStdString(file);
    ASSERT_EQ(Run({"generate", "mitchell", "--tables", "7", "--type", "21", "-o", path}).exitCode, 0);
    const std::string before = test::ReadBytes(file);
    // A negative table in the list is refused, and the file is compared byte for byte to show it
    // was not rewritten.
    auto result = Run({"rounds", QString::fromStdString(file), "--round", "3", "--from", "1", "--tables", "-3"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("incorrect table list"), std::string::npos) << result.err;
    EXPECT_EQ(test::ReadBytes(file), before);

    result = Run({"rounds", QString::fromStdString(file), "--round", "3", "--from", "1", "--pairs", "increment",
                  "--limit", "7", "--directions", "ew", "--tables", "1,7"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto movement = TMovementFile::Create(file);
    EXPECT_EQ(movement->FindTable(3, 7)->NS, 7);
    EXPECT_EQ(movement->FindTable(3, 7)->EW, 1);
    EXPECT_EQ(movement->FindTable(3, 1)->EW, 2);
    EXPECT_EQ(movement->FindTable(3, 1)->BoardSet, 1);
    EXPECT_EQ(movement->FindTable(3, 2)->EW, 7); // not listed: as the Mitchell left it
}

} // namespace
} // namespace tavrin
