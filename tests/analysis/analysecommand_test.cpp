/*
 * Runs the tavrin command line through RunTavrin with the analyse and comparisons commands, and
 * checks its text output, JSON output, exit codes and written files. Movements come from
 * AnalysisFixture, or are built or altered and saved into a ScratchFolder first. The exit codes
 * checked are 0 for success, 3 when the chosen checks find problems, 2 for a malformed argument
 * and 1 for a movement that cannot be found or does not fit. Text is matched by substring, so the
 * column padding in each expected line is part of what is checked.
 */
#include "cli/command.h"
#include "movementbuilder.h"
#include "testsupport.h"

#include "store/paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

using Result = tavrin::test::CommandResult;


QString Fixture(const char *name)
{
    return QString::fromStdString(AnalysisFixture(name));
}

// A parse failure or a non-object document gives an empty object, so the key checks that follow
// fail instead of crashing.
QJsonObject JsonOf(const Result &result)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
}

bool Holds(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Reading the bytes before and after shows that analyse leaves the file as it was. The stored MII
// is read from the file and printed beside the computed one, which differs here; for this Mitchell
// the computed MII equals the Mitchell imbalance.
TEST(AnalyseCommand, ShowsTheFiguresOfTheEditor)
{
    const std::string before = ReadBytes(AnalysisFixture("mitchell7.mvt"));
    const Result result = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("mitchell7.mvt"), QStringLiteral("--check-boards"),
                               QStringLiteral("--check-pairs")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char *line : {"Class               pairs\n", "Av. Comparison      3.2307\n",
                             "Calibre             46.9387\n", "Normalized SD       1.0801\n",
                             "Mitchell imbalance  3.4896\n", "Max board set no.   7\n", "Max board played    7\n",
                             "Max N-S             7\n", "Max E-W             7\n", "MII stored          9.9999\n",
                             "MII computed        3.4896\n", "Balance quality very poor\n", "No errors or warnings\n"})
        EXPECT_TRUE(Holds(result.out, line)) << line << "\n" << result.out;
    EXPECT_EQ(ReadBytes(AnalysisFixture("mitchell7.mvt")), before) << "the file is not changed";
    // Two winners: the figures of each field, whose pairs meet only within it, come as well.
    for (const char *line : {"Two winners: the figures above compare all pairs as one field",
                             "\n  N-S field         Av. Comparison 7.0000  SD 0.0000\n",
                             "\n  E-W field         Av. Comparison 7.0000  SD 0.0000\n"})
        EXPECT_TRUE(Holds(result.out, line)) << line << "\n" << result.out;
}

// For a Howell the Mitchell imbalance and the two-winner fields are left out of both outputs: as
// text lines and as JSON keys. The Mitchell's JSON carries fields.ns.averageComparison 7.0, the
// same figure the text prints.
TEST(AnalyseCommand, MitchellImbalanceOnlyForMitchellsAndFieldsOnlyForTwoWinners)
{
    const Result howell = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("howell4.mvt")});
    EXPECT_EQ(howell.exitCode, 0) << howell.err;
    EXPECT_FALSE(Holds(howell.out, "Mitchell imbalance")) << howell.out;
    EXPECT_FALSE(Holds(howell.out, "Two winners")) << howell.out;
    const Result json = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("howell4.mvt"), QStringLiteral("--json")});
    EXPECT_FALSE(JsonOf(json).contains(QStringLiteral("mitchellImbalance")));
    EXPECT_FALSE(JsonOf(json).contains(QStringLiteral("fields")));
    const Result mitchell = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("mitchell7.mvt"), QStringLiteral("--json")});
    EXPECT_DOUBLE_EQ(JsonOf(mitchell)[QStringLiteral("fields")][QStringLiteral("ns")][QStringLiteral("averageComparison")].toDouble(), 7.0);
}

// Changing BoardSet to 4 in the record FindTable(2, 2) gives makes two tables disagree. Each
// mismatch is reported from both sides, for example "NS 1 EW 5 BD 3 Mismatch EW 2 NS 6 BD 4" and
// its mirror. The team check alone finds 2 problems; adding --check-boards brings the total to 4.
TEST(AnalyseCommand, ProblemsExitWithThree)
{
    ScratchFolder scratch;
    auto file = LoadFixture("teams4.mvt");
    tTableRecord record = *file->FindTable(2, 2);
    record.BoardSet = 4;
    file->PutTable(record);
    file->SetFileName(scratch.file("teams.mvt"));
    file->Save();

    const QString path = QString::fromStdString(scratch.file("teams.mvt"));
    const Result result = tavrin::test::RunTavrin({QStringLiteral("analyse"), path, QStringLiteral("--check-teams"),
                               QStringLiteral("--check-boards")});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_TRUE(Holds(result.out, "4 problems:\nError: NS 1 EW 5 BD 3 Mismatch EW 2 NS 6 BD 4\n")) << result.out;

    const Result json = tavrin::test::RunTavrin({QStringLiteral("analyse"), path, QStringLiteral("--check-teams"), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 3);
    const QJsonArray problems = JsonOf(json)[QStringLiteral("problems")].toArray();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[1].toString(), QStringLiteral("Error: NS 6 EW 2 BD 4 Mismatch EW 5 NS 1 BD 3"));

    // Problems are only looked for when a check is chosen, so the same file exits with 0.
    EXPECT_EQ(tavrin::test::RunTavrin({QStringLiteral("analyse"), path}).exitCode, 0) << "no checks chosen, nothing to list";
}

// An individual movement reports under its own keys and labels, such as maxNorth and "Max North".
// With no problems found, the message "Movement appears to be valid" also appears when no check
// flags are given.
TEST(AnalyseCommand, IndividualsInJson)
{
    const Result result = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("individual8.mvt"), QStringLiteral("--check-pairs"),
                               QStringLiteral("--check-boards"), QStringLiteral("--json")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QJsonObject json = JsonOf(result);
    EXPECT_EQ(json[QStringLiteral("class")].toString(), QStringLiteral("individuals"));
    EXPECT_DOUBLE_EQ(json[QStringLiteral("computedMII")].toDouble(), 0.9428);
    EXPECT_DOUBLE_EQ(json[QStringLiteral("calibre")].toDouble(), 100.0);
    EXPECT_EQ(json[QStringLiteral("maxNorth")].toInt(), 8);
    EXPECT_EQ(json[QStringLiteral("balanceLabel")].toString(), QStringLiteral("Balance quality excellent"));
    EXPECT_TRUE(json[QStringLiteral("problems")].toArray().isEmpty());
    EXPECT_EQ(json[QStringLiteral("message")].toString(), QStringLiteral("Movement appears to be valid"));

    const Result text = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("individual8.mvt")});
    EXPECT_TRUE(Holds(text.out, "Balance quality excellent\nMovement appears to be valid\n")) << text.out;
    EXPECT_TRUE(Holds(text.out, "Max North           8\n")) << text.out;
}

TEST(AnalyseCommand, WritesTheAnalysisFile)
{
    ScratchFolder scratch;
    const QString imb = QString::fromStdString(scratch.file("howell.imb"));
    const Result result = tavrin::test::RunTavrin({QStringLiteral("analyse"), Fixture("howell4.mvt"), QStringLiteral("--imb"), imb});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string bytes = ReadBytes(scratch.file("howell.imb"));
    // Calling rfind with position 0 only matches at the start, so this is a starts-with test. The
    // file uses CRLF line endings throughout.
    EXPECT_EQ(bytes.rfind("P1, P2, Same, Diff, Opps, Comp\r\n", 0), 0u);
    EXPECT_TRUE(Holds(bytes, "\r\nSeeds\r\n01 02 03 04 06 05 07 08 \r\n")) << bytes;
}

// MovementFilePath gives the place where a library and number lookup looks, so copying howell4
// there lets "Club 7" find it; the MII matches that file.
TEST(AnalyseCommand, LibraryAndNumber)
{
    ScratchFolder data;
    const std::string target = MovementFilePath(data.path(), "Club", 7);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    WriteBytes(target, ReadBytes(AnalysisFixture("howell4.mvt")));
    const QString dataFolder = QString::fromStdString(data.path());

    const Result found = tavrin::test::RunTavrin({QStringLiteral("analyse"), QStringLiteral("--data"), dataFolder, QStringLiteral("Club"),
                              QStringLiteral("7")});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_TRUE(Holds(found.out, "MII computed        2.8284\n")) << found.out;

    const Result comparisons = tavrin::test::RunTavrin({QStringLiteral("comparisons"), QStringLiteral("--data"), dataFolder,
                                    QStringLiteral("Club"), QStringLiteral("7")});
    EXPECT_EQ(comparisons.exitCode, 0) << comparisons.err;

    const Result badNumber = tavrin::test::RunTavrin({QStringLiteral("analyse"), QStringLiteral("--data"), dataFolder,
                                  QStringLiteral("Club"), QStringLiteral("seven")});
    EXPECT_EQ(badNumber.exitCode, 2);
    EXPECT_TRUE(Holds(badNumber.err, "NUMBER must be a movement number from 1 to 99999")) << badNumber.err;

    // A library name that climbs out of the data folder with ".." fails with exit 1.
    const Result outside = tavrin::test::RunTavrin({QStringLiteral("analyse"), QStringLiteral("--data"), dataFolder,
                                QStringLiteral("../Club"), QStringLiteral("7")});
    EXPECT_EQ(outside.exitCode, 1);

    // Number 8 has no file; the error names the file it looked for, with the number padded to five
    // digits.
    const Result missing = tavrin::test::RunTavrin({QStringLiteral("analyse"), QStringLiteral("--data"), dataFolder, QStringLiteral("Club"),
                                QStringLiteral("8")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Holds(missing.err, "M00008.mvt")) << missing.err;
}

// The one record's NS number is above what the header allows. Analyse refuses the movement with
// exit 1, and the error names the file, round and table.
TEST(AnalyseCommand, AMovementThatDoesNotFitIsAnError)
{
    ScratchFolder scratch;
    auto file = BuildMovement(PairsHeader(2, 1, 1), {{1, 1, 9, 2, 1, false}});
    file->SetFileName(scratch.file("bad.mvt"));
    file->Save();
    const Result result = tavrin::test::RunTavrin({QStringLiteral("analyse"), QString::fromStdString(scratch.file("bad.mvt"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tavrin: \"" + scratch.file("bad.mvt") + "\", round 1, table 1: NS no. too high\n");
}

// In the text the matrix leaves the diagonal blank, and the JSON gives it as null. The Seed and
// BScr rows follow the pairs matrix, one value per pair.
TEST(ComparisonsCommand, MatrixWithSeedRows)
{
    const Result result = tavrin::test::RunTavrin({QStringLiteral("comparisons"), Fixture("teams4.mvt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Holds(result.out, "Pair:    1   2   3   4   5   6   7   8\n")) << result.out;
    EXPECT_TRUE(Holds(result.out, "\n1           -3   1   1   1   1   1   1\n")) << result.out;
    EXPECT_TRUE(Holds(result.out, "\nSeed:    2   1   4   3   6   5   8   7\n")) << result.out;
    EXPECT_TRUE(Holds(result.out, "\nBScr:    6   6   4   4   2   2   0   0\n")) << result.out;
    EXPECT_TRUE(Holds(result.out, "Calibre             20.0000\n")) << result.out;
    EXPECT_TRUE(Holds(result.out, "Base quality        8.5714\n")) << result.out;

    const Result json = tavrin::test::RunTavrin({QStringLiteral("comparisons"), Fixture("teams4.mvt"), QStringLiteral("--json")});
    const QJsonObject table = JsonOf(json);
    const QJsonArray matrix = table[QStringLiteral("matrix")].toArray();
    ASSERT_EQ(matrix.size(), 8);
    EXPECT_TRUE(matrix[0].toArray()[0].isNull());
    EXPECT_EQ(matrix[0].toArray()[1].toInt(), -3);
    EXPECT_EQ(table[QStringLiteral("seed")].toArray()[0].toInt(), 2);
    EXPECT_DOUBLE_EQ(table[QStringLiteral("statistics")][QStringLiteral("Kurtosis")].toDouble(), 5.1666);
}

// Individuals get no Seed or BScr rows. The row for player 8 has seven ones, with its own column
// blank at the end.
TEST(ComparisonsCommand, IndividualsHaveNoSeedRows)
{
    const Result result = tavrin::test::RunTavrin({QStringLiteral("comparisons"), Fixture("individual8.mvt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(Holds(result.out, "Seed:"));
    EXPECT_FALSE(Holds(result.out, "BScr:"));
    EXPECT_TRUE(Holds(result.out, "\n8        1   1   1   1   1   1   1\n")) << result.out;
}
