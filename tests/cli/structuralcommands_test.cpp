/*
 * Runs the commands that reshape movements (edit, clone, append and change) against scratch files
 * and reads the results back through TMovementFile and TIndexFile. One test builds a movement file
 * in memory. The other works on a scratch copy of the shipped Standard library, reached by library
 * name and number through --data. Each test also checks refusals: a refused command exits with 1
 * and leaves the file's bytes as they were, and misuse exits with 2.
 */
#include "../analysis/movementbuilder.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Short form used to turn scratch paths into command arguments.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A scratch data folder holding a library of one's own, a copy of the shipped Standard library.
struct ScratchData {
    // Copies the shipped Standard library into the scratch folder as "Mine", so the commands can
    // write to it without touching the source data.
    ScratchData()
    {
        std::filesystem::create_directories(scratch.file("libraries"));
        std::filesystem::copy(std::string(TAVRIN_SOURCE_DATA) + "/libraries/Standard", scratch.file("libraries/Mine"),
                              std::filesystem::copy_options::recursive);
    }
    std::string Movement(int number) const
    {
        char name[16];
        // Movement numbers are padded to five digits, so 5 gives "M00005.mvt"; the 16-byte buffer
        // holds that with room to spare.
        std::snprintf(name, sizeof name, "M%05d.mvt", number);
        return scratch.file("libraries/Mine/") + name;
    }
    ScratchFolder scratch;
};

} // namespace

TEST(StructuralCommands, EditAddsTheLastTwoMatchesAndSaysWhyWhenNothingChanges)
{
    ScratchFolder scratch;
    std::vector<tTableRecord> records;
    // Seven rounds at nine tables: at each table the pairs are the table number and 9 more than
    // it, and the board set is the round.
    for (int round = 1; round <= 7; ++round) {
        for (int table = 1; table <= 9; ++table)
            records.push_back({round, table, table, 9 + table, round, false});
    }
    auto teams = BuildMovement(PairsHeader(9, 7, 1, 43), records);
    teams->SetFileName(scratch.file("teams.mvt"));
    teams->Save();
    const CommandResult added =
        RunTavrin({QStringLiteral("edit"), Q(scratch.file("teams.mvt")), QStringLiteral("add-last-two-matches"),
                   QStringLiteral("-o"), Q(scratch.file("out.mvt"))});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    auto out = TMovementFile::Create(scratch.file("out.mvt"));
    // Round 8 at table 9 now has pairs 18 and 9, where the first seven rounds had 9 and 18, and it
    // plays board set 8.
    EXPECT_EQ(*out->FindTable(8, 9), (tTableRecord{8, 9, 18, 9, 8, false}));

    // The bytes are kept so the refusal can be shown to leave the file exactly as it was.
    const std::string before = ReadBytes(scratch.file("teams.mvt"));
    const CommandResult refused =
        RunTavrin({QStringLiteral("edit"), Q(scratch.file("teams.mvt")), QStringLiteral("add-rover-boards")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.empty());
    EXPECT_EQ(ReadBytes(scratch.file("teams.mvt")), before);

    // Delete-round given this way is misuse rather than a failure, so the exit code is 2.
    const CommandResult usage = RunTavrin({QStringLiteral("edit"), Q(scratch.file("teams.mvt")), QStringLiteral("delete-round")});
    EXPECT_EQ(usage.exitCode, 2);
}

TEST(StructuralCommands, CloneAppendAndChangeWorkOnALibrary)
{
    ScratchData data;
    // The data folder is given in the --data=PATH form, so the commands resolve library "Mine"
    // inside the scratch copy.
    const QString dataOption = QStringLiteral("--data=") + Q(data.scratch.path());
    const CommandResult cloned = RunTavrin({QStringLiteral("clone"), QStringLiteral("Mine"), QStringLiteral("2"),
                                            QStringLiteral("--keep"), QStringLiteral("boards"),
                                            QStringLiteral("--library"), QStringLiteral("Mine"), dataOption});
    ASSERT_EQ(cloned.exitCode, 0) << cloned.err;
    // The clone of movement 2 is read back as movement 5, with its own name and the board sets
    // kept.
    auto clone = TMovementFile::Create(data.Movement(5));
    EXPECT_EQ(clone->GetHeader()->Name, "\"5 table Mitchell boards stay\"");
    EXPECT_EQ(clone->FindTable(3, 4)->BoardSet, 4);

    const std::string appendix = data.scratch.file("two.txt");
    WriteBytes(appendix, "010201\r\n020102\r\n010203\r\n020104\r\n010205\r\n");
    const CommandResult appended = RunTavrin({QStringLiteral("append"), QStringLiteral("Mine"), QStringLiteral("5"),
                                              QStringLiteral("--tables"), Q(appendix), dataOption});
    ASSERT_EQ(appended.exitCode, 0) << appended.err;
    auto index = TIndexFile::Create(data.scratch.file("libraries/Mine/Index.idx"));
    // The append adds a table to the clone, which is named as a five-table movement, and the index
    // entry is rewritten to 6 tables in the same step.
    EXPECT_EQ(index->FindEntry(5)->Tables, 6) << "the index entry follows the append";
    EXPECT_EQ(TMovementFile::Create(data.Movement(5))->FindTable(1, 6)->NS, 6);

    const std::string hostile = data.scratch.file("bad.txt");
    WriteBytes(hostile, "010201\r\n01x201\r\n");
    const std::string before = ReadBytes(data.Movement(5));
    const CommandResult refused = RunTavrin({QStringLiteral("append"), Q(data.Movement(5)), QStringLiteral("--tables"),
                                             Q(hostile)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("line 2"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadBytes(data.Movement(5)), before);

    const CommandResult changed = RunTavrin({QStringLiteral("change"), QStringLiteral("Mine"), QStringLiteral("1"),
                                             QStringLiteral("2"), QStringLiteral("--page"), QStringLiteral("p. 12"),
                                             dataOption});
    // Movements 1 and 2 are changed in one call. The new page reaches both the movement file and
    // the index entry.
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(TMovementFile::Create(data.Movement(2))->GetHeader()->Page, "p. 12");
    EXPECT_EQ(TIndexFile::Create(data.scratch.file("libraries/Mine/Index.idx"))->FindEntry(1)->Page, "p. 12");
    const CommandResult boards = RunTavrin({QStringLiteral("change"), QStringLiteral("Mine"), QStringLiteral("1"),
                                            QStringLiteral("--boards-per-set"), QStringLiteral("0"), dataOption});
    // A board count of 0 is rejected as misuse, with exit code 2.
    EXPECT_EQ(boards.exitCode, 2);
}
