/*
 * Runs the tavrin command through RunTavrin with argument lists and checks its exit code, standard
 * output and standard error. The show and index commands are checked on stored fixtures, both as
 * aligned text and as JSON. Failures exit with 1 and misuse with 2, in both cases with stdout
 * empty. Every command listed by cli::Commands must answer --help. The last test points
 * XDG_CONFIG_HOME at a scratch folder, so the settings written by setup stay out of the user's
 * own, and it restores the variable at the end.
 */
#include "cli/command.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>


using namespace tavrin;

namespace {

// TAVRIN_TESTS_ROOT is set at build time, so the fixtures are found wherever the test runs from.
const std::string kStoreFixtures = std::string(TAVRIN_TESTS_ROOT) + "/store/fixtures";

using Result = tavrin::test::CommandResult;


// Gives the full path of a fixture file, as a QString ready to go into an argument list.
QString Fixture(const char *name)
{
    return QString::fromStdString(kStoreFixtures + "/" + name);
}

} // namespace

TEST(Command, ShowPrintsTheHeaderThenOneLinePerRound)
{
    const Result result = tavrin::test::RunTavrin({QStringLiteral("show"), Fixture("M00001.mvt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Field names are padded to 16 characters. "Name" plus 12 spaces, and "MII" plus 13, put each
    // value at column 17.
    EXPECT_NE(result.out.find("Name            Demo\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("MII             9.9999\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Round 1:  T1 1-1 b1  T2 2-2 b2\n"), std::string::npos) << result.out;
}

TEST(Command, ShowAndIndexSpeakJson)
{
    const Result show = tavrin::test::RunTavrin({QStringLiteral("show"), Fixture("M00001.mvt"), QStringLiteral("--json")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const QJsonObject movement = QJsonDocument::fromJson(QByteArray::fromStdString(show.out)).object();
    EXPECT_EQ(movement[QStringLiteral("header")][QStringLiteral("MovementType")].toInt(), 21);
    // Table 2 of round 1 plays board set 2, the same fact the text form prints as "T2 2-2 b2".
    EXPECT_EQ(movement[QStringLiteral("rounds")][0][QStringLiteral("Tables")][1][QStringLiteral("BoardSet")].toInt(), 2);

    const Result index = tavrin::test::RunTavrin({QStringLiteral("index"), Fixture("Index.idx"), QStringLiteral("--json")});
    ASSERT_EQ(index.exitCode, 0) << index.err;
    const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(index.out)).array();
    // Both entries of Index.idx come back in file order; "Demo" is the second one.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1][QStringLiteral("Name")].toString(), QStringLiteral("Demo"));
    EXPECT_EQ(entries[0][QStringLiteral("Balance")].toInt(), 4);
}

TEST(Command, IndexListsEntriesOnePerLine)
{
    const Result result = tavrin::test::RunTavrin({QStringLiteral("index"), Fixture("Index.idx")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("00001  "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Demo"), std::string::npos) << result.out;
}

TEST(Command, ExitCodesSeparateFailuresFromMisuse)
{
    // Each case pairs an argument list with the exit code it must give and a piece of the error
    // text.
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *errorText;
    };
    tavrin::test::ScratchFolder scratch;
    const std::string endless = scratch.file("M00002.mvt");
    // The header line claims 2147483647 rounds, which is the largest 32-bit int. Show must refuse
    // it with the range error rather than try to read that many rounds, and it must do so with
    // --json as well.
    tavrin::test::WriteBytes(endless, "0000\tH\t1\t\t1\t2147483647\t1\t1\t0\t2\t1\t\t\t3\t9.9999\t36\t0\t0\t\t\r\n");
    const std::vector<Case> cases = {
        {{QStringLiteral("show"), QStringLiteral("/nonexistent/M00001.mvt")}, 1, "Cannot open file"},
        {{QStringLiteral("show"), QString::fromStdString(endless)}, 1, "Rounds 2147483647 is outside 0 to 99"},
        {{QStringLiteral("show"), QString::fromStdString(endless), QStringLiteral("--json")}, 1, "Rounds 2147483647"},
        {{QStringLiteral("show")}, 2, "missing argument"},
        {{QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2, "too many arguments"},
        {{QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("b")}, 2, "NUMBER must be a movement number"},
        {{QStringLiteral("show"), QStringLiteral("--bogus"), Fixture("M00001.mvt")}, 2, "bogus"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{}, 2, "Usage: tavrin COMMAND"},
        {{QStringLiteral("index"), Fixture("M00001.mvt")}, 1, "M00001.mvt\", line 1: "},
    };
    for (const Case &c : cases) {
        const Result result = tavrin::test::RunTavrin(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(result.err.find(c.errorText), std::string::npos) << result.err;
        // Every failing run leaves stdout empty, so a script reading the output never gets partial
        // results mixed with an error.
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST(Command, EveryCommandAnswersHelp)
{
    // The loop walks the command table itself, so a command added there without a help text fails
    // here. Each help text must mention the --data option.
    for (const cli::CommandInfo &command : cli::Commands()) {
        const Result result = tavrin::test::RunTavrin({QString::fromUtf8(command.name), QStringLiteral("--help")});
        EXPECT_EQ(result.exitCode, 0) << command.name;
        EXPECT_NE(result.out.find(std::string("Usage: tavrin ") + command.name), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("--data"), std::string::npos) << command.name;
    }
    EXPECT_EQ(tavrin::test::RunTavrin({QStringLiteral("--help")}).exitCode, 0);
}

// A new user without a display: every command says where it looked for the data folder until
// tavrin setup has made it; then the shipped movements show and analyse by library and number.
TEST(Command, SetupMakesTheDataFolderTheOtherCommandsAskFor)
{
    tavrin::test::ScratchFolder home;
    const char *previous = std::getenv("XDG_CONFIG_HOME");
    // The old value is saved before the scratch config folder replaces it. Only EXPECT checks come
    // before the restore at the end, so the test always reaches it and puts the variable back.
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    const QString data = QString::fromStdString(home.file("movements"));

    const Result missing = tavrin::test::RunTavrin({QStringLiteral("list"), QStringLiteral("--data"), data});
    // With no data folder yet, list exits with 1. The message names the folder and says it came
    // from --data.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("There is no data folder at " + home.file("movements")
                               + " (the folder given with --data); tavrin setup creates it"),
              std::string::npos) << missing.err;

    const Result setup = tavrin::test::RunTavrin({QStringLiteral("setup"), QStringLiteral("--data"), data});
    EXPECT_EQ(setup.exitCode, 0) << setup.err;
    EXPECT_NE(setup.out.find("is set up"), std::string::npos) << setup.out;
    EXPECT_NE(setup.out.find("Standard"), std::string::npos) << setup.out;

    // The folder set up is the data folder from now on.
    const Result list = tavrin::test::RunTavrin({QStringLiteral("list")});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // A library name and a movement number take the place of a file path once setup has run.
    // Movement 1 of the shipped Standard library is type 21.
    const Result show = tavrin::test::RunTavrin({QStringLiteral("show"), QStringLiteral("Standard"), QStringLiteral("1")});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("Type            21 (Mitchell)\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("Balance         2 (Best available with no switching)\n"), std::string::npos) << show.out;
    const Result json = tavrin::test::RunTavrin(
        {QStringLiteral("show"), QStringLiteral("Standard"), QStringLiteral("1"), QStringLiteral("--json")});
    // The JSON header carries the type and balance names beside their numbers.
    const QJsonObject header = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()[QStringLiteral("header")].toObject();
    EXPECT_EQ(header[QStringLiteral("MovementType")].toInt(), 21);
    EXPECT_EQ(header[QStringLiteral("MovementTypeName")].toString(), QStringLiteral("Mitchell"));
    EXPECT_FALSE(header[QStringLiteral("BalanceName")].toString().isEmpty());

    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
