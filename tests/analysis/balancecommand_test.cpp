/*
 * Runs the `balance` command through RunTavrin and checks its text and JSON output, its exit codes
 * and what it leaves in the movement file. Small helpers save built movements into a scratch
 * folder, put the command name and path in front of the options, and parse standard output as
 * JSON. ScratchSettings points XDG_CONFIG_HOME at a scratch folder so that settings a test writes
 * do not reach the user's own. The saved bytes are compared with a file written directly through
 * TBalanceSearch and WriteBalanceResult, and with runs at other thread counts. Bad requests are
 * expected to exit with 2 for malformed or conflicting options, 1 for requests the movement or
 * settings cannot meet, and 3 when nothing is kept.
 */
#include "analysis/balance.h"
#include "analysis/balancesearch.h"
#include "balancemovements.h"
#include "testsupport.h"

#include "store/settingkeys.h"
#include "store/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

bool Holds(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

QJsonObject JsonOf(const CommandResult &result)
{
    // A reply that is not a JSON object parses to an empty object, so the field checks that follow
    // fail instead of throwing.
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
}

std::string Saved(const ScratchFolder &scratch, TMovementFile &file, const std::string &name)
{
    // The file name is changed before saving, so the in-memory movement is written into the
    // scratch folder and that path is what the command receives.
    const std::string path = scratch.file(name);
    file.SetFileName(path);
    file.Save();
    return path;
}

CommandResult Balance(const std::string &path, QStringList options)
{
    // The path is put in front first and the command name in front of it, which gives `balance
    // <path> <options...>`.
    options.prepend(Q(path));
    options.prepend(QStringLiteral("balance"));
    return RunTavrin(options);
}

// Points the user's settings at a scratch folder for one test.
class ScratchSettings
{
public:
    // Keeps any existing XDG_CONFIG_HOME before replacing it, so the destructor can restore either
    // the old value or its absence.
    ScratchSettings()
    {
        if (const char *previous = std::getenv("XDG_CONFIG_HOME"))
            m_previous = previous;
        setenv("XDG_CONFIG_HOME", m_folder.path().c_str(), 1);
    }
    ~ScratchSettings()
    {
        if (m_previous)
            setenv("XDG_CONFIG_HOME", m_previous->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    // Declared before m_previous, so it outlives the destructor body that restores the
    // environment.
    ScratchFolder m_folder;
    // Empty when XDG_CONFIG_HOME was unset on entry; the destructor then unsets it again.
    std::optional<std::string> m_previous;
};

} // namespace

TEST(BalanceCommand, ShowsTheBiasesAndTheBestPattern)
{
    // Read before the run so the last check can show that a run without --save leaves the fixture
    // byte for byte as it was.
    const std::string before = ReadBytes(AnalysisFixture("mitchell7.mvt"));
    const CommandResult result =
        Balance(AnalysisFixture("mitchell7.mvt"), {"--type", "rounds", "--switches", "2", "--threads", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Each expected line includes its label padding and its newline, so any change to the column
    // layout fails here.
    for (const char *line : {"Balance type            0 Rounds for all tables\n", "Number of switches      2\n",
                             "Movement bias           3.4896\n", "Original movement bias  3.4896\n",
                             "Best bias               1.0490\n", "Best sequence           2\n",
                             "Switched arrows         7\n", "Switched rounds: 2\n",
                             "Round  2   S  S  S  S  S  S  S\n", "Not saved"})
        EXPECT_TRUE(Holds(result.out, line)) << line << "\n" << result.out;
    EXPECT_EQ(ReadBytes(AnalysisFixture("mitchell7.mvt")), before);
}

TEST(BalanceCommand, SaveWritesWhatTheEngineWrites)
{
    ScratchFolder scratch;
    auto movement = TurningHowell(6, 9, 9);
    // Saved under a normal movement name, and the command overwrites this file in place when
    // --save is given.
    const std::string path = Saved(scratch, *movement, "M00001.mvt");
    const CommandResult result = Balance(path, {"--type", "tables", "--switches", "2", "--threads", "1", "--save"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Holds(result.out, "Saved: BalanceType 21, BestSequence ")) << result.out;

    // A second, identical movement is built because the first one's file has already been
    // rewritten by the command.
    auto unbalanced = TurningHowell(6, 9, 9);
    auto expected = TMovementFile::Create(Saved(scratch, *unbalanced, "expected.mvt"));
    TBalanceOptions options;
    options.Type = btTables;
    options.Switches = 2;
    // This flag is never set, so the in-process search ends in the same way the command's search
    // did.
    const std::atomic<bool> never{false};
    TBalanceSearch search(*expected, options);
    // Uses the same type and switch count as the command line above, so the two saved files must
    // be byte-identical.
    ASSERT_TRUE(WriteBalanceResult(*expected, search.Run({}, never)));
    expected->Save();
    EXPECT_EQ(ReadBytes(path), ReadBytes(expected->FileName()));

    // Continuing from the stored best finds the same best again.
    const CommandResult again = Balance(path, {"--type", "tables", "--start-at-last-best", "--threads", "1", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const QJsonObject json = JsonOf(again);
    EXPECT_EQ(json.value("switches").toInt(), 2);
    // Sequences arrive as JSON strings and are converted to 64-bit integers. A run that starts at
    // the stored best and finds nothing better reports its best as one past the start.
    EXPECT_EQ(json.value("startSequence").toString().toLongLong() + 1, json.value("bestSequence").toString().toLongLong());
    // The walk ran to its end instead of hitting a limit or a stop.
    EXPECT_EQ(json.value("outcome").toString(), "exhausted");
}

TEST(BalanceCommand, OneTwoAndEightThreadsWriteTheSameFile)
{
    ScratchFolder scratch;
    // Uses one exhaustive type and the random type. The random type is capped by --steps because
    // it does not end on its own.
    for (const QStringList &options :
         {QStringList{"--type", "rounds", "--switches", "3"}, QStringList{"--type", "random", "--steps", "4000"}}) {
        std::string first;
        for (const char *threads : {"1", "2", "8"}) {
            // A fresh movement is saved under a name for each thread count, so every run starts
            // from the same bytes.
            auto movement = TurningHowell(7, 11, 11);
            const std::string path = Saved(scratch, *movement, std::string("M") + threads + ".mvt");
            const CommandResult result = Balance(path, options + QStringList{"--threads", threads, "--save"});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // The first thread count's file becomes the reference for the other two.
            if (first.empty())
                first = ReadBytes(path);
            EXPECT_EQ(ReadBytes(path), first) << options.join(' ').toStdString() << " with " << threads << " threads";
        }
    }
}

TEST(BalanceCommand, JsonHoldsTheResultAndThePattern)
{
    const CommandResult result = Balance(AnalysisFixture("howell4.mvt"),
                                         {"--type", "random", "--seed", "5", "--steps", "300", "--threads", "0", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QJsonObject json = JsonOf(result);
    EXPECT_EQ(json.value("type").toInt(), 3);
    EXPECT_EQ(json.value("seed").toInt(), 5);
    EXPECT_EQ(json.value("workers").toInt(), 1);
    // The run ended at the 300-step cap, which is also the reported sequence.
    EXPECT_EQ(json.value("outcome").toString(), "limit");
    EXPECT_EQ(json.value("sequence").toString(), "300");
    EXPECT_EQ(json.value("balanceType").toInt(), 3);
    EXPECT_FALSE(json.value("saved").toBool());
    EXPECT_LE(json.value("bestBias").toDouble(), json.value("originalBias").toDouble());
    // Counts the switched entries of every round in "pattern". Their total must equal the reported
    // switchedArrows.
    int switched = 0;
    for (const QJsonValue &round : json.value("pattern").toArray())
        switched += static_cast<int>(round.toObject().value("switched").toArray().size());
    EXPECT_EQ(switched, json.value("switchedArrows").toInt());
}

TEST(BalanceCommand, BadRequestsAreRefused)
{
    struct Case {
        QStringList options;
        int exitCode;
        const char *message;
    };
    const std::string howell = AnalysisFixture("howell4.mvt");
    // Each case pairs options with an exit code and a piece of stderr. Exit 2 covers malformed or
    // conflicting options and a missing stored best. Exit 1 covers switch counts that the howell4
    // movement cannot take.
    const Case cases[] = {
        {{}, 2, "--type is required"},
        {{"--type", "diagonal"}, 2, "--type must be rounds, tables, barometer or random"},
        {{"--type", "rounds", "--seed", "3"}, 2, "only the random type takes --seed"},
        {{"--type", "random", "--switches", "3"}, 2, "the random type takes --seed, not --switches"},
        {{"--type", "rounds", "--quality", "90"}, 2, "only the barometer type takes --quality"},
        {{"--type", "barometer", "--quality", "high"}, 2, kInvalidQuality},
        {{"--type", "rounds", "--switches", "two"}, 2, "--switches must be a whole number from 0"},
        {{"--type", "rounds", "--steps", "0"}, 2, "--steps must be a whole number from 1"},
        {{"--type", "rounds", "--start-at-last-best"}, 2, "the movement holds no best sequence of this balance type"},
        {{"--type", "random", "--start-at-last-best"}, 2, "the random type has no last best sequence to start at"},
        {{"--type", "rounds", "--switches", "8"}, 1, kTooManySwitches},
        {{"--type", "barometer", "--switches", "1", "--quality", "90"}, 1, kTooManySwitches},
    };
    for (const Case &c : cases) {
        const CommandResult result = Balance(howell, c.options);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.options.join(' ').toStdString() << "\n" << result.err;
        EXPECT_TRUE(Holds(result.err, c.message)) << c.options.join(' ').toStdString() << "\n" << result.err;
    }
    // A movement of individuals, not pairs, is refused with exit 1 whatever the type.
    const CommandResult individuals = Balance(AnalysisFixture("individual8.mvt"), {"--type", "tables"});
    EXPECT_EQ(individuals.exitCode, 1);
    EXPECT_TRUE(Holds(individuals.err, kPairsOnly)) << individuals.err;
}

TEST(BalanceCommand, WarnsThatOnlySixtyThreeRoundsTakePart)
{
    ScratchFolder scratch;
    // Two tables over 64 rounds is too large for the rounds walk. The command still succeeds, but
    // warns on stderr.
    auto movement = TurningHowell(2, 64, 64);
    const CommandResult result = Balance(Saved(scratch, *movement, "M00005.mvt"), {"--type", "rounds", "--threads", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Holds(result.err, "Movement too large to do complete search\nThe search will proceed as far as possible\n"))
        << result.err;
}

TEST(BalanceCommand, StartAtLastBestNeedsTheStoredSwitches)
{
    ScratchFolder scratch;
    auto movement = TurningHowell(5, 7, 7);
    TMovementRecord header = *movement->GetHeader();
    // BalanceType 20 is expected to read back as the rounds type with two switches. BestSequence 4
    // is expected to read back as a start at candidate 3, as the messages below require.
    header.BalanceType = 20;
    header.BestSequence = 4;
    movement->SetHeader(header);
    const std::string path = Saved(scratch, *movement, "M00002.mvt");
    // Asking for 3 switches conflicts with the 2 stored with the last best, so this is an option
    // error.
    const CommandResult other = Balance(path, {"--type", "rounds", "--switches", "3", "--start-at-last-best"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_TRUE(Holds(other.err, "the last best sequence was found with 2 switches")) << other.err;
    // Without --switches, the stored count of two is used.
    const CommandResult stored = Balance(path, {"--type", "rounds", "--start-at-last-best", "--threads", "1"});
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_TRUE(Holds(stored.out, "Number of switches      2\n")) << stored.out;
    EXPECT_TRUE(Holds(stored.out, "Start sequence          3\n")) << stored.out;
}

// Table 12 of the file is exchanged against a perfect barometer start; two switches reach no
// perfect start.
TEST(BalanceCommand, BarometerSavesOnlyAStartThatWasFound)
{
    ScratchFolder scratch;
    auto movement = BarometerRound({{1, 22}, {17, 11}, {23, 20}, {10, 9}, {8, 6}, {24, 13},
                                    {4, 7}, {19, 14}, {21, 15}, {18, 3}, {16, 12}, {2, 5}});
    const std::string path = Saved(scratch, *movement, "M00003.mvt");
    const std::string before = ReadBytes(path);
    // With two switches no candidate reaches quality 100. The command exits 3 and --save writes
    // nothing.
    const CommandResult none = Balance(path, {"--type", "barometer", "--switches", "2", "--quality", "100", "--save"});
    EXPECT_EQ(none.exitCode, 3) << none.err;
    EXPECT_TRUE(Holds(none.out, kNoBalanceFound)) << none.out;
    EXPECT_EQ(ReadBytes(path), before);
    // Stopped after one step, the walk has not shown that no start exists. It must report the best
    // quality so far and not claim kNoBalanceFound.
    const CommandResult cut = Balance(path, {"--type", "barometer", "--switches", "2", "--quality", "100", "--steps", "1"});
    EXPECT_EQ(cut.exitCode, 3) << cut.err;
    EXPECT_FALSE(Holds(cut.out, kNoBalanceFound)) << cut.out;
    EXPECT_TRUE(Holds(cut.out, "before a start reached the quality asked for; the best quality so far is 9")) << cut.out;

    // One switch reaches a perfect start by exchanging table 12, and this time --save writes it.
    const CommandResult found = Balance(path, {"--type", "barometer", "--switches", "1", "--quality", "100", "--save"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_TRUE(Holds(found.out, "Quality                 100.00\n")) << found.out;
    EXPECT_TRUE(Holds(found.out, "Switched tables: 12\n")) << found.out;
    auto written = TMovementFile::Create(path);
    EXPECT_TRUE(written->FindTable(1, 12)->Switched);
    EXPECT_EQ(written->GetHeader()->BalanceType, btBarometer);
    // The header sequence is one past the candidate number 2 at which the search test finds this
    // start.
    EXPECT_EQ(written->GetHeader()->BestSequence, 3);
}

// The tables type never tries the movement as it stands: its best may be worse than the
// movement, which is then kept as it was.
TEST(BalanceCommand, SaveNeverLeavesTheMovementWorse)
{
    ScratchFolder scratch;
    auto movement = TwoWinnerMitchell(5);
    const std::string path = Saved(scratch, *movement, "M00005.mvt");
    const std::string before = ReadBytes(path);
    const CommandResult result = Balance(path, {"--type", "tables", "--save"});
    // The best of the tables walk does not beat the movement as it stands. The command exits 3 and
    // the file keeps its bytes.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_TRUE(Holds(result.out, kNoBetterPattern)) << result.out;
    EXPECT_EQ(ReadBytes(path), before);

    const CommandResult json = Balance(path, {"--type", "tables", "--save", "--json"});
    EXPECT_FALSE(JsonOf(json).value("saved").toBool());
    EXPECT_EQ(JsonOf(json).value("message").toString(), QLatin1String(kNoBetterPattern));
    // The JSON reply shows the reason nothing was saved: the best bias is no lower than the
    // movement's own.
    EXPECT_GE(JsonOf(json).value("bestBias").toDouble(), JsonOf(json).value("movementBias").toDouble());
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(BalanceCommand, ThreadsAndQualityComeFromTheSettings)
{
    // Declared before the store so that the environment is redirected before UserSettingsFile()
    // gives a path.
    ScratchSettings settings;
    TSettings store(TSettings::UserSettingsFile());
    // A threads setting of 0 is expected to give one worker, as in the JSON test.
    store.WriteInteger(kProfileSection, keys::kThreads, 0);
    store.WriteString(kProfileSection, keys::kQuality, "99.9");
    const CommandResult result = Balance(AnalysisFixture("mitchell7.mvt"), {"--type", "tables", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(JsonOf(result).value("workers").toInt(), 1);

    // An unreadable quality in the settings fails a barometer run with exit 1. The same mistake on
    // the command line gives exit 2.
    store.WriteString(kProfileSection, keys::kQuality, "fine");
    auto movement = BarometerRound({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16},
                                    {17, 18}, {19, 20}});
    ScratchFolder scratch;
    const CommandResult invalid = Balance(Saved(scratch, *movement, "M00004.mvt"), {"--type", "barometer"});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_TRUE(Holds(invalid.err, kInvalidQuality)) << invalid.err;
}

// Ctrl-C stops the search and the best so far is shown. The step limit only ends the search
// should the interrupt never arrive.
TEST(BalanceCommand, InterruptStopsTheSearchAndShowsTheBestSoFar)
{
    CommandResult result{};
    // The command runs on its own thread so this thread can watch for the command to install its
    // SIGINT handler.
    std::thread run([&] {
        result = Balance(AnalysisFixture("howell4.mvt"),
                         {"--type", "random", "--threads", "1", "--steps", "20000000", "--json"});
    });
    struct sigaction current = {};
    // Polls for at most 6000 × 10 ms = 60 s until SIGINT's handler is no longer the default, which
    // is the sign the command has taken Ctrl-C over.
    for (int wait = 0; wait < 6000; ++wait) {
        sigaction(SIGINT, nullptr, &current);
        if (current.sa_handler != SIG_DFL)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(current.sa_handler, SIG_DFL) << "the command did not take Ctrl-C over";
    // Raised only after the takeover; with the default handler still in place, SIGINT would end
    // the test process itself.
    if (current.sa_handler != SIG_DFL)
        std::raise(SIGINT);
    run.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const QJsonObject json = JsonOf(result);
    EXPECT_EQ(json.value("outcome").toString(), "stopped");
    // "found" is expected to be true: the search had a best to show when it was stopped.
    EXPECT_TRUE(json.value("found").toBool());
    struct sigaction after = {};
    sigaction(SIGINT, nullptr, &after);
    // Once the command returns, it must have put the default SIGINT handler back.
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}
