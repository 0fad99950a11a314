/*
 * Drives the command-line program end to end through RunTavrin. One scratch folder serves as the
 * data root and another holds loose input and output files. The first test saves a movement,
 * exports it, and tries an unknown format. It then imports a good file and a bad file into the
 * library "Mine" and reads the index back. The second test builds a square with build-sols and
 * imports it along with a bicyclic file. Exit code 0 marks full success and 1 a batch with a
 * refused file or a missing library. An unknown export format or variant gives 2, while an unknown
 * import format gives 1.
 */
#include "exchangemovements.h"
#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::RunTavrin;

// Paths from the scratch folders are std::string, but the command takes a QStringList, so each
// path is converted here.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

TEST(ExchangeCommand, ExportThenImportIntoALibrary)
{
    test::ScratchFolder data;
    test::ScratchFolder files;
    // The library folder has to exist before an import; the run against "None" below has no such
    // folder and fails.
    fs::create_directories(LibraryFolder(data.path(), "Mine"));
    auto movement = test::MovementOf(test::HeaderOf(mcPairs, mtMitchell, 4, 2), {{{1, 3, 1}, {2, 4, 2}},
                                                                                 {{1, 4, 2}, {2, 3, 1}}});
    movement->SetFileName(files.file("M00001.mvt"));
    // Save puts the movement on disk so the export command can read it from its file name.
    movement->Save();

    const test::CommandResult exported =
        RunTavrin({QStringLiteral("export"), Q(movement->FileName()), QStringLiteral("--format"), QStringLiteral("qor"),
                   QStringLiteral("-o"), Q(files.file("two.txt"))});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Each table writes two digits each for N-S pair, E-W pair and set, so round 1 gives 01 03 01
    // then 02 04 02.
    EXPECT_EQ(test::ReadBytes(files.file("two.txt")), "010301020402\r\n010402020301\r\n");

    const test::CommandResult unknown =
        RunTavrin({QStringLiteral("export"), Q(movement->FileName()), QStringLiteral("--format"), QStringLiteral("pdf"),
                   QStringLiteral("-o"), Q(files.file("x"))});
    EXPECT_EQ(unknown.exitCode, 2);

    test::WriteBytes(files.file("bad.txt"), "01A203\r\n");
    const test::CommandResult imported =
        RunTavrin({QStringLiteral("import"), QStringLiteral("--data"), Q(data.path()), QStringLiteral("--format"),
                   QStringLiteral("qor"), QStringLiteral("--library"), QStringLiteral("Mine"), Q(files.file("two.txt")),
                   Q(files.file("bad.txt"))});
    // A batch where one file went in and another was refused ends with 1, not 0.
    EXPECT_EQ(imported.exitCode, 1) << "one file was refused";
    EXPECT_NE(imported.out.find("1 movement imported"), std::string::npos) << imported.out;
    EXPECT_NE(imported.out.find("bad.txt\", line 1: Not a movement file"), std::string::npos) << imported.out;
    // The index is reopened from disk to see what the command stored; the entry's name is the
    // input file's stem in quotes.
    const auto index = TIndexFile::Create(IndexFilePath(data.path(), "Mine"));
    ASSERT_NE(index->FindEntry(1), nullptr);
    EXPECT_EQ(index->FindEntry(1)->Name, "\"two\"");

    const test::CommandResult missing =
        RunTavrin({QStringLiteral("import"), QStringLiteral("--data"), Q(data.path()), QStringLiteral("--format"),
                   QStringLiteral("qor"), QStringLiteral("--library"), QStringLiteral("None"), Q(files.file("two.txt"))});
    EXPECT_EQ(missing.exitCode, 1);
}

// The square builder writes beside its input; the design formats import it and a bicycle with
// its variant, and a bad variant is a usage error.
TEST(ExchangeCommand, BuildSolsThenImportTheDesigns)
{
    test::ScratchFolder data;
    test::ScratchFolder files;
    fs::create_directories(LibraryFolder(data.path(), "Mine"));
    test::WriteBytes(files.file("small.txt"), "6 2 3\r\n1 2\r\n2 1\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    test::WriteBytes(files.file("bad.txt"), "6 2 2\r\n");
    const test::CommandResult built =
        RunTavrin({QStringLiteral("build-sols"), Q(files.file("small.txt")), Q(files.file("bad.txt"))});
    EXPECT_EQ(built.exitCode, 1) << "one file was refused";
    EXPECT_NE(built.out.find("1 square written"), std::string::npos) << built.out;
    EXPECT_NE(built.out.find("bad.txt\", line 1"), std::string::npos) << built.out;
    // The builder writes its square beside its input under this name.
    ASSERT_TRUE(fs::exists(files.file("6 orthogonal.txt")));

    test::WriteBytes(files.file("bicycle.txt"), "3/5,Tiny,5-1,2-6,3-4\r\n3/5,Tiny,R,4-5,6-1,2-3\r\n");
    // Every import here shares the data root, format flag and library, and extra options go before
    // the file path.
    const auto import = [&](const char *format, const std::string &file, QStringList extra) {
        QStringList arguments{QStringLiteral("import"), QStringLiteral("--data"), Q(data.path()),
                              QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--library"),
                              QStringLiteral("Mine")};
        return RunTavrin(arguments + extra + QStringList{Q(files.file(file))});
    };
    EXPECT_EQ(import("greco-latin", "6 orthogonal.txt", {}).exitCode, 0);
    const test::CommandResult bicycle = import("bicyclic", "bicycle.txt", {QStringLiteral("--variant"), QStringLiteral("stanza-2")});
    EXPECT_EQ(bicycle.exitCode, 0) << bicycle.out;
    EXPECT_NE(bicycle.out.find("Tiny stanza 2"), std::string::npos) << bicycle.out;
    // An unknown variant counts as a usage error and gives 2, while the unknown format on the next
    // line gives 1.
    EXPECT_EQ(import("bicyclic", "bicycle.txt", {QStringLiteral("--variant"), QStringLiteral("bent")}).exitCode, 2);
    EXPECT_EQ(import("kelvorn", "bicycle.txt", {}).exitCode, 1);
    const auto index = TIndexFile::Create(IndexFilePath(data.path(), "Mine"));
    // Only the square and the stanza-2 bicycle were imported, so the library's last file number is
    // 2.
    EXPECT_EQ(index->LastFileNo(), 2) << "a square and a bicycle";
}

} // namespace
} // namespace tavrin
