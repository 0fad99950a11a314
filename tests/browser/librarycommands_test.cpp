/*
 * Runs the tavrin command-line program against a scratch data folder and checks its libs, list,
 * details and types output. The fixture copies the shipped type and reference files into data/,
 * then writes two libraries as index files. It gives ebu a head.txt description and saves a
 * movement file for Standard file 1 only. Run adds --data with the scratch folder to every call,
 * and Json parses standard output. Exit code 0 means success, 1 a failed lookup and 2 refused
 * arguments, as the cases expect.
 */
#include "cli/command.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace tavrin;
using tavrin::test::ReadBytes;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

const std::string kSourceData = TAVRIN_SOURCE_DATA;

using Result = tavrin::test::CommandResult;

tFileRecord Entry(int fileNo, int tables, int rounds, int type, const std::string &reference)
{
    // Players is twice tables, and board sets equal rounds; the name has a quoted first line
    // carrying the file number and a second line.
    tFileRecord entry;
    entry.FileNo = fileNo;
    entry.Tables = tables;
    entry.Rounds = rounds;
    entry.Players = 2 * tables;
    entry.Winners = 2;
    entry.Balance = 3;
    entry.MovementType = static_cast<std::uint8_t>(type);
    entry.Reference = reference;
    entry.Name = "\"Movement " + std::to_string(fileNo) + "\",\"second line\"";
    entry.BrdSets = rounds;
    return entry;
}

class LibraryCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *file : {"movement.nms", "movement.ref"})
            WriteBytes(m_data.file(std::string("data/") + file), ReadBytes(kSourceData + "/" + file));
        // Standard and ebu both have a file 3, so a listing of all libraries can show the same
        // number twice.
        AddLibrary("Standard", {Entry(1, 7, 7, 21, "Generic"), Entry(2, 5, 5, 19, "EBU Manual"),
                                Entry(3, 7, 6, 21, "EBU Manual")});
        AddLibrary("ebu", {Entry(3, 7, 7, 21, "EBU Manual")});
        // Uses CRLF line ends; libs shows only the first line.
        WriteBytes(m_data.file("libraries/ebu/head.txt"), "Movements from the EBU\r\nsecond line\r\n");
        // This header's name "Demo" differs from the index entry's, so the details test shows its
        // values come from the movement file.
        TMovementRecord header;
        header.Name = "\"Demo\"";
        header.MovementType = 21;
        header.Tables = 7;
        header.Rounds = 7;
        header.Players = 14;
        header.Reference = "Generic";
        header.MII = 1.5;
        TMovementFile::CreateNew(m_data.file("libraries/Standard/" + MovementFileName(1)), header)->Save();
    }

    void AddLibrary(const std::string &library, const std::vector<tFileRecord> &entries)
    {
        // Creates the library folder and its Index.idx holding the given entries; Close follows
        // the last PutEntry.
        fs::create_directories(m_data.file("libraries/" + library));
        auto index = TIndexFile::CreateNew(m_data.file("libraries/" + library + "/Index.idx"));
        for (const tFileRecord &entry : entries)
            index->PutEntry(entry);
        index->Close();
    }

    Result Run(QStringList arguments)
    {
        // The list is taken by value, so --data is appended without changing the caller's list.
        arguments << QStringLiteral("--data") << QString::fromStdString(m_data.path());
        return tavrin::test::RunTavrin(arguments);
    }

    static QJsonDocument Json(const Result &result) { return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)); }

    ScratchFolder m_data;
};

std::vector<int> Numbers(const QJsonArray &rows, const char *field)
{
    std::vector<int> numbers;
    // Collects one integer field from each JSON row, in order; a missing field reads as 0.
    for (const QJsonValue &row : rows)
        numbers.push_back(row[QLatin1String(field)].toInt());
    return numbers;
}

} // namespace

TEST_F(LibraryCommands, LibsListsTheLibrariesWithTheFirstLineOfTheirDescription)
{
    const Result text = Run({QStringLiteral("libs")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // Names fill a ten-character column ("ebu" plus seven spaces); a library without a description
    // ends after its name. ebu comes before Standard although 'S' precedes 'e' in byte order.
    EXPECT_EQ(text.out, "ebu       Movements from the EBU\nStandard\n");

    const QJsonArray libraries = Json(Run({QStringLiteral("libs"), QStringLiteral("--json")})).array();
    ASSERT_EQ(libraries.size(), 2);
    EXPECT_EQ(libraries[0][QLatin1String("description")].toString(), QStringLiteral("Movements from the EBU"));
    EXPECT_EQ(libraries[1][QLatin1String("name")].toString(), QStringLiteral("Standard"));
}

TEST_F(LibraryCommands, ListShowsTheMatchingMovementsOfALibrary)
{
    // With no library named, list reads Standard here, since file 2 exists only there. A text row
    // shows the name's first line and the reference in brackets.
    const Result all = Run({QStringLiteral("list")});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.out.find("00001         2       7       14       7     7        3  Mitchell  Movement 1  (Generic)\n"),
              std::string::npos)
        << all.out;
    EXPECT_NE(all.out.find("00002"), std::string::npos) << all.out;

    // --type accepts a number or a lower-case type name for the same file. No entry has balance 1
    // or an individuals type, so those cases give empty arrays.
    const struct {
        QStringList arguments;
        std::vector<int> expected;
    } cases[] = {
        {{QStringLiteral("Standard")}, {1, 2, 3}},
        {{QStringLiteral("--tables"), QStringLiteral("7")}, {1, 3}},
        {{QStringLiteral("--rounds"), QStringLiteral("6")}, {3}},
        {{QStringLiteral("--type"), QStringLiteral("19")}, {2}},
        {{QStringLiteral("--type"), QStringLiteral("howell")}, {2}},
        {{QStringLiteral("--reference"), QStringLiteral("EBU Manual")}, {2, 3}},
        {{QStringLiteral("--balance"), QStringLiteral("1")}, {}},
        {{QStringLiteral("--class"), QStringLiteral("individuals")}, {}},
    };
    for (const auto &c : cases) {
        const Result result = Run(QStringList{QStringLiteral("list"), QStringLiteral("--json")} + c.arguments);
        ASSERT_EQ(result.exitCode, 0) << c.arguments.join(QLatin1Char(' ')).toStdString() << result.err;
        EXPECT_EQ(Numbers(Json(result).array(), "FileNo"), c.expected) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }

    // A search that matches nothing still exits 0 and says so in the text output.
    const Result none = Run({QStringLiteral("list"), QStringLiteral("--tables"), QStringLiteral("3")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_NE(none.out.find("No movement found in search"), std::string::npos);
}

TEST_F(LibraryCommands, ListOfAllLibrariesNamesTheLibraryOfEachRow)
{
    // Seven tables and seven rounds match ebu file 3 and Standard file 1; Standard file 3 has 6
    // rounds. ebu's row comes first.
    const Result result = Run({QStringLiteral("list"), QStringLiteral("--all"), QStringLiteral("--tables"),
                               QStringLiteral("7"), QStringLiteral("--rounds"), QStringLiteral("7"),
                               QStringLiteral("--json")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QJsonArray rows = Json(result).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][QLatin1String("Library")].toString(), QStringLiteral("ebu"));
    EXPECT_EQ(rows[0][QLatin1String("FileNo")].toInt(), 3);
    EXPECT_EQ(rows[1][QLatin1String("Library")].toString(), QStringLiteral("Standard"));
    EXPECT_EQ(rows[1][QLatin1String("MovementTypeName")].toString(), QStringLiteral("Mitchell"));
    // JSON keeps the whole stored name, quotes and second line included.
    EXPECT_EQ(rows[1][QLatin1String("Name")].toString(), QStringLiteral("\"Movement 1\",\"second line\""));
}

TEST_F(LibraryCommands, ListRefusesBadCriteriaAndUnknownLibraries)
{
    // Each of these is refused with exit code 2, including a library name given together with
    // --all.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--winners"), QStringLiteral("3")},
          QStringList{QStringLiteral("--balance"), QStringLiteral("5")},
          QStringList{QStringLiteral("--tables"), QStringLiteral("-1")},
          QStringList{QStringLiteral("--class"), QStringLiteral("teams")},
          QStringList{QStringLiteral("Standard"), QStringLiteral("--all")}}) {
        const Result result = Run(QStringList{QStringLiteral("list")} + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
    // A type name from the individuals list, given to a pairs search, is a failed lookup (exit 1),
    // not bad usage.
    const Result unknownType = Run({QStringLiteral("list"), QStringLiteral("--type"), QStringLiteral("Howell type")});
    EXPECT_EQ(unknownType.exitCode, 1) << "an individuals type is not a pairs type";
    const Result missing = Run({QStringLiteral("list"), QStringLiteral("Missing")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Missing"), std::string::npos) << missing.err;
    // A name that climbs out of the libraries folder fails like an unknown one.
    EXPECT_EQ(Run({QStringLiteral("list"), QStringLiteral("../Standard")}).exitCode, 1);
}

TEST_F(LibraryCommands, DetailsShowWhatGetDetailsReturns)
{
    // The library is named here in lower case. Field names line up in a column, and MII prints
    // with four decimals.
    const Result text = Run({QStringLiteral("details"), QStringLiteral("standard"), QStringLiteral("1")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Tables         7\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("MovementType   Mitchell\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("MII            1.5000\n"), std::string::npos) << text.out;

    const QJsonObject details =
        Json(Run({QStringLiteral("details"), QStringLiteral("Standard"), QStringLiteral("1"), QStringLiteral("--json")}))
            .object();
    EXPECT_EQ(details[QLatin1String("Name")].toString(), QStringLiteral("\"Demo\""));
    EXPECT_EQ(details[QLatin1String("Players")].toInt(), 14);
    EXPECT_EQ(details[QLatin1String("Reference")].toString(), QStringLiteral("Generic"));

    // File 2 has an index entry but no movement file, so it exits with 1; 40000 is refused as an
    // argument with 2.
    EXPECT_EQ(Run({QStringLiteral("details"), QStringLiteral("Standard"), QStringLiteral("2")}).exitCode, 1);
    EXPECT_EQ(Run({QStringLiteral("details"), QStringLiteral("Standard"), QStringLiteral("40000")}).exitCode, 2);
}

TEST_F(LibraryCommands, TypesListTheTypesWithTheirNumbers)
{
    const Result individuals = Run({QStringLiteral("types"), QStringLiteral("individuals")});
    ASSERT_EQ(individuals.exitCode, 0) << individuals.err;
    // Type numbers are right-aligned with a leading space and followed by two spaces.
    EXPECT_EQ(individuals.out.substr(0, 23), " 30  Howell type\n 31  M");
    EXPECT_EQ(individuals.out.find("Mitchell\n"), std::string::npos) << "no pairs type";

    const Result all = Run({QStringLiteral("types")});
    // Listing every type puts the class, then a tab, between the number and the name.
    EXPECT_NE(all.out.find(" 1  pairs\t\xC2\xBE Howell\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find(" 34  individuals\tUndefined\n"), std::string::npos) << all.out;

    // The JSON array has one element per type in the shipped list.
    EXPECT_EQ(Json(Run({QStringLiteral("types"), QStringLiteral("--json")})).array().size(), 47);
    // Without the type list file, types fails with exit 1.
    fs::remove(m_data.file("data/movement.nms"));
    EXPECT_EQ(Run({QStringLiteral("types")}).exitCode, 1);
}
