/*
 * Drives the tavrin command line's library subcommands end to end against a started data folder,
 * checking exit codes, standard output, JSON answers and files on disk. For each test the fixture
 * points XDG_CONFIG_HOME at a scratch folder and restores the previous value afterwards. Run adds
 * --data so each command works on the test's folder. Json also adds --json, requires exit code 0
 * and parses standard output as one object.
 */
#include "app/librarymanager.h"
#include "store/indexfile.h"
#include "workbenchfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// A started data folder, the user's settings in a scratch folder, and the tavrin command on it.
class LibraryCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records whether the variable was set at all, so TearDown can either restore it or unset
        // it instead of leaving an empty value behind.
        if (const char *previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousConfig = previous;
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        desk.Start();
    }
    void TearDown() override
    {
        if (m_previousConfig)
            setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    CommandResult Run(QStringList arguments)
    {
        arguments << QStringLiteral("--data") << QString::fromStdString(desk.appPath());
        return RunTavrin(arguments);
    }
    QJsonObject Json(QStringList arguments)
    {
        arguments << QStringLiteral("--json");
        const CommandResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Output that is not a JSON object yields an empty object, so later field checks fail
        // rather than crash.
        return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    }

    ScratchFolder config;
    Desk desk;

private:
    std::optional<std::string> m_previousConfig;
};

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

TEST_F(LibraryCommand, ADirectorsFirstLibraryGoesOutAndComesBack)
{
    EXPECT_EQ(Run({QStringLiteral("library"), QStringLiteral("new"), QStringLiteral("Club nights")}).exitCode, 0);
    // The argument holds a backslash followed by n, which describe turns into a line break; the
    // printed text ends each line with LF.
    EXPECT_EQ(Run({QStringLiteral("library"), QStringLiteral("describe"), QStringLiteral("Club nights"),
                   QStringLiteral("--set"), QStringLiteral("Tuesday club\\nPairs only – 2026")})
                  .out,
              "Tuesday club\nPairs only – 2026\n");
    // On disk the same text ends each line with CRLF, and the en dash becomes the single byte
    // shown rather than its UTF-8 form.
    EXPECT_EQ(ReadBytes(JoinPath(desk.library("Club nights"), "head.txt")), "Tuesday club\r\nPairs only \x96 2026\r\n");

    const QJsonObject saved = Json({QStringLiteral("save-in"), QStringLiteral("Club nights"), Q(desk.movement(2))});
    // Saving into the new library takes number 1. Copying Standard's 3 and 4 then takes 2 and 3,
    // so the second copy reports 3.
    EXPECT_EQ(saved[QStringLiteral("number")].toInt(), 1);
    const QJsonObject copied =
        Json({QStringLiteral("copy"), QStringLiteral("--from"), QStringLiteral("Standard"), QStringLiteral("3"),
              QStringLiteral("4"), QStringLiteral("--to"), QStringLiteral("Club nights")});
    EXPECT_EQ(copied[QStringLiteral("copied")][1][QStringLiteral("to")].toInt(), 3);

    const std::string archive = desk.scratch.file("club.zip");
    EXPECT_EQ(
        Run({QStringLiteral("library"), QStringLiteral("export"), QStringLiteral("Club nights"), Q(archive)}).exitCode,
        0);
    EXPECT_EQ(Run({QStringLiteral("library"), QStringLiteral("delete"), QStringLiteral("Club nights")}).exitCode, 0);
    EXPECT_FALSE(fs::exists(desk.library("Club nights")));

    const QJsonObject imported = Json({QStringLiteral("library"), QStringLiteral("import"), Q(archive)});
    // The library name comes from the archive, and its movement 1 matches Standard's 2 byte for
    // byte.
    EXPECT_EQ(imported[QStringLiteral("library")].toString(), QStringLiteral("Club nights"));
    EXPECT_EQ(ReadBytes(desk.movement(1, "Club nights")), ReadBytes(desk.movement(2)));
    const CommandResult again = Run({QStringLiteral("library"), QStringLiteral("import"), Q(archive)});
    // Importing over an existing library exits 1 and names --replace until that flag is given.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("--replace"), std::string::npos) << again.err;
    EXPECT_EQ(
        Run({QStringLiteral("library"), QStringLiteral("import"), Q(archive), QStringLiteral("--replace")}).exitCode,
        0);

    const QJsonObject deleted = Json({QStringLiteral("delete"), QStringLiteral("Club nights"), QStringLiteral("3")});
    EXPECT_EQ(deleted[QStringLiteral("failed")].toArray().size(), 0);
    EXPECT_FALSE(fs::exists(desk.movement(3, "Club nights")));
    // After number 3 is deleted, the index's last number drops back to 2.
    EXPECT_EQ(TIndexFile::Create(JoinPath(desk.library("Club nights"), "Index.idx"))->LastFileNo(), 2);
}

// Exit code 1 marks a refused action and 2 a malformed command line. "standard" clashing with
// "Standard" shows that library names compare without regard to case, and the final check shows
// that no refusal deleted anything.
TEST_F(LibraryCommand, RefusalsExitWithTheReason)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char *errorText;
    } cases[] = {
        {{QStringLiteral("library"), QStringLiteral("new"), QStringLiteral("a/b")},
         1,
         "must conform to windows folder name rules"},
        {{QStringLiteral("library"), QStringLiteral("new"), QStringLiteral("standard")}, 1, kLibraryExistsMessage},
        {{QStringLiteral("library"), QStringLiteral("restore"), QStringLiteral("Nowhere")},
         1,
         "Library Nowhere not found in original installation"},
        {{QStringLiteral("library"), QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{QStringLiteral("save-in"), QStringLiteral("Standard"), Q(desk.movement(1))}, 1, "reference library"},
        {{QStringLiteral("copy"), QStringLiteral("--from"), QStringLiteral("Standard"), QStringLiteral("1"),
          QStringLiteral("--to"), QStringLiteral("standard")},
         1,
         kSameLibraryCopyMessage},
        {{QStringLiteral("copy"), QStringLiteral("1")}, 2, "both --from and --to"},
        {{QStringLiteral("delete"), QStringLiteral("Standard"), QStringLiteral("x")}, 2, "not a movement number"},
        {{QStringLiteral("delete"), QStringLiteral("Standard"), QStringLiteral("9")},
         1,
         "File not found; delete failed"},
        {{QStringLiteral("delete"), QStringLiteral("../Standard"), QStringLiteral("1")}, 1, "There is no library"},
    };
    for (const auto &[arguments, exitCode, errorText] : cases) {
        const CommandResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, exitCode) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(result.err.find(errorText), std::string::npos) << result.err;
    }
    EXPECT_TRUE(fs::exists(desk.movement(1))) << "nothing deleted by a refused command";
}

TEST_F(LibraryCommand, EveryLibraryCommandAnswersHelp)
{
    for (const char *name : {"new", "delete", "describe", "export", "import", "restore", "export-all"}) {
        // Calls RunTavrin directly, without --data, so help is shown without any data folder being
        // given.
        const CommandResult result =
            RunTavrin({QStringLiteral("library"), QLatin1String(name), QStringLiteral("--help")});
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_NE(result.out.find(std::string("Usage: tavrin library ") + name), std::string::npos) << result.out;
    }
}
