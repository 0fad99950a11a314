/*
 * Tests movement files: building one in memory and saving it byte for byte like the stored
 * example, and reading files with odd line ends, short headers, blanks and values at their edges.
 * Other tests cover the rules for adding and deleting rounds, tables and table headers, and how
 * bad files, odd paths and failed saves are refused. Grid builds an in-memory movement, Lines
 * snapshots its text so a test can show a refused change left it alone, and MessageOf captures the
 * text of an expected exception.
 */
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <locale>

using namespace tavrin;
using tavrin::test::ReadBytes;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

namespace {

const std::string kDemoFile = std::string(TAVRIN_FIXTURES) + "/M00001.mvt";

// The header of the stored example. Tests compare a loaded header with it or change single fields
// of it.
TMovementRecord DemoHeader()
{
    TMovementRecord header;
    header.Name = "Demo";
    header.MovementType = 21;
    header.Description = "Example";
    header.Tables = 2;
    header.Rounds = 1;
    header.Winners = 2;
    header.BrdPerSet = 3;
    header.Players = 4;
    header.BrdSets = 2;
    header.Balance = 3;
    return header;
}

// A pairs movement in memory with `rounds` rounds of `tables` tables.
std::unique_ptr<TMovementFile> Grid(int rounds, int tables)
{
    TMovementRecord header = DemoHeader();
    header.Tables = tables;
    // Rounds start at 0 because PutRound accepts only the next round above the current count,
    // raising the count each time. Table t of round r seats pair t against t + tables with board
    // set r*10 + t; e.g. round 3, table 2 of a two-table grid holds 2, 4, 32.
    header.Rounds = 0;
    auto file = TMovementFile::CreateNew("", header);
    for (int round = 1; round <= rounds; ++round) {
        file->PutRound({round, 0});
        for (int table = 1; table <= tables; ++table)
            file->PutTable({round, table, table, table + tables, round * 10 + table, false});
    }
    return file;
}

std::vector<std::string> Lines(const TMovementFile &file)
{
    std::vector<std::string> lines;
    // Line(i) for every i below Count gives each stored line, header first, in the order the file
    // keeps them.
    for (int i = 0; i < file.Count(); ++i)
        lines.emplace_back(file.Line(i));
    return lines;
}

template <typename Exception, typename Action>
std::string MessageOf(Action &&action)
{
    // Returns the text of an exception of the given type, or a marker when none is raised, so a
    // missing throw fails the comparison. Exceptions of other types pass through.
    try {
        action();
    } catch (const Exception &error) {
        return error.what();
    }
    return "<nothing raised>";
}

} // namespace

TEST(MovementFile, BuiltInMemoryAndSavedMatchesTheStoredExampleByteForByte)
{
    ScratchFolder folder;
    TMovementRecord header = DemoHeader();
    header.Rounds = 0;
    // Rounds 0 lets PutRound add round 1 as the next one.
    auto file = TMovementFile::CreateNew(folder.file("M00001.mvt"), header);
    EXPECT_TRUE(file->Modified()) << "as SetHeader left it";
    // The saved bytes must equal the example, so both table headers go in before the round,
    // matching the lines the example holds.
    file->PutTableHeader({1, "", "", "", ""});
    file->PutTableHeader({2, "", "", "", ""});
    file->PutRound({1, 0});
    file->PutTable({1, 1, 1, 1, 1, false});
    file->PutTable({1, 2, 2, 2, 2, false});
    EXPECT_TRUE(file->Modified());
    file->Save();
    EXPECT_FALSE(file->Modified());
    EXPECT_EQ(ReadBytes(folder.file("M00001.mvt")), ReadBytes(kDemoFile));
}

TEST(MovementFile, LoadedExampleSavesBackUnchangedAndFillsItsRecords)
{
    ScratchFolder folder;
    std::filesystem::copy_file(kDemoFile, folder.file("M00001.mvt"));
    auto file = TMovementFile::Create(folder.file("M00001.mvt"));
    EXPECT_FALSE(file->Modified());
    EXPECT_EQ(*file->GetHeader(), DemoHeader());
    ASSERT_NE(file->FindTable(1, 2), nullptr);
    EXPECT_EQ(*file->FindTable(1, 2), (tTableRecord{1, 2, 2, 2, 2, false}));
    // FindTable records where it found the record: table (1, 2) is the sixth and last line of the
    // example, index 5.
    EXPECT_EQ(file->CurrentIndex(), 5);
    file->Save();
    EXPECT_EQ(ReadBytes(folder.file("M00001.mvt")), ReadBytes(kDemoFile));
    EXPECT_EQ(TMovementFile::BuildLine(*file->GetHeader()), file->Line(0));
}

TEST(MovementFile, LoadSortsLinesAndAcceptsAnyLineEnd)
{
    ScratchFolder folder;
    std::string shuffled = "0102\t1\t2\t2\t2\t2\tF\t\n"
                           "0000\tDemo\t21\tExample\t2\t1\t2\t3\t0\t4\t2\t\t\t3\t9.9999\t36\t0\t0\t\t\r"
                           "0101\t1\t1\t1\t1\t1\tT\t\r\n"
                           "0100\t1\t2\t";
    WriteBytes(folder.file("M00002.mvt"), shuffled);
    auto file = TMovementFile::Create(folder.file("M00002.mvt"));
    ASSERT_EQ(file->Count(), 4);
    EXPECT_EQ(file->Line(1), "0100\t1\t2\t");
    EXPECT_TRUE(file->FindTable(1, 1)->Switched);
    // The number 2 comes from the name M00002.mvt, not from the contents.
    EXPECT_EQ(file->GetFileNo(), 2);
}

TEST(MovementFile, ShortHeaderReadsLaterFieldsWithTheirDefaults)
{
    ScratchFolder folder;
    // The line ends after the balance field, so every later field takes the default asserted
    // below. The class field holds "10" and reads as 1.
    WriteBytes(folder.file("M00003.mvt"), "0000\tOld\t19\tText\t3\t5\t1\t2\t10\t6\t5\tBook\t12\t1\t\r\n");
    auto file = TMovementFile::Create(folder.file("M00003.mvt"));
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_DOUBLE_EQ(header.MII, 9.9999);
    EXPECT_EQ(header.MaxBoard, 36);
    EXPECT_EQ(header.BalanceType, 0);
    EXPECT_EQ(header.BestSequence, 0);
    EXPECT_EQ(header.TeamMates, "");
    EXPECT_EQ(header.MovementClass, 1) << "only the first character of the class field counts";
    EXPECT_EQ(header.Reference, "Book");
    EXPECT_EQ(header.Page, "12");
}

TEST(MovementFile, StoredValuesWrapOrFailAsTheirFieldsSay)
{
    ScratchFolder folder;
    // Type 277 and balance 259 read as 21 and 3, i.e. 256 less. BestSequence holds a value beyond
    // 32 bits, and BuildLine writes MII as 0.5000 with four places.
    WriteBytes(folder.file("M00004.mvt"),
               "0000\tX\t277\t\t1\t0\t1\t2\t0\t2\t0\t\t\t259\t0.5\t24\t13\t-1234567890123\t1,2\t\r\n");
    auto file = TMovementFile::Create(folder.file("M00004.mvt"));
    EXPECT_EQ(file->GetHeader()->MovementType, 21) << "type is stored modulo 256";
    EXPECT_EQ(file->GetHeader()->Balance, 3) << "balance is stored modulo 256";
    EXPECT_EQ(file->GetHeader()->BestSequence, -1234567890123);
    EXPECT_EQ(file->GetHeader()->BalanceType, 13);
    EXPECT_EQ(TMovementFile::BuildLine(*file->GetHeader()),
              "0000\tX\t21\t\t1\t0\t1\t2\t0\t2\t0\t\t\t3\t0.5000\t24\t13\t-1234567890123\t1,2\t");
}

TEST(MovementFile, DescriptionTabBecomesBlankInLineAndRecord)
{
    auto file = TMovementFile::CreateNew("", DemoHeader());
    TMovementRecord header = *file->GetHeader();
    // A TAB would split the text into another field, so SetHeader turns it into a blank in both
    // the record and the line.
    header.Description = "two\tparts";
    file->SetHeader(header);
    EXPECT_EQ(file->GetHeader()->Description, "two parts");
    EXPECT_NE(file->Line(0).find("\ttwo parts\t"), std::string::npos);
}

TEST(MovementFile, RealsAreWrittenWithAPointAndTruncatedToFourPlacesByFormat)
{
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The global C++ locale uses a comma as decimal point, and so does the C locale where de_DE is
    // installed. The line must still show 1.23456 as 1.2346. Both locales are restored before the
    // check, so a failing expectation cannot leave them changed.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    // setlocale returns null when de_DE is not installed; the flag only labels a failure message.
    const bool cLocaleWithComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    TMovementRecord header = DemoHeader();
    header.MII = 1.23456;
    const std::string line = TMovementFile::BuildLine(header);
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(previous);
    EXPECT_NE(line.find("\t1.2346\t"), std::string::npos) << line << (cLocaleWithComma ? " (de_DE)" : "");
}

TEST(MovementFile, PutRoundMayRaiseRoundsByOneOnly)
{
    auto file = Grid(2, 2);
    // With 2 rounds, round 3 is accepted and raises the header to 3. Round 5 would skip round 4,
    // so it is refused without changing the header.
    file->PutRound({3, 0});
    EXPECT_EQ(file->GetHeader()->Rounds, 3);
    EXPECT_EQ(MessageOf<EControlException>([&] { file->PutRound({5, 0}); }), "Round no too high");
    EXPECT_EQ(file->GetHeader()->Rounds, 3);
    EXPECT_EQ(file->FindRound(5), nullptr);
}

TEST(MovementFile, PutTableMayRaiseTheRoundsTablesByOneOnly)
{
    auto file = Grid(1, 2);
    // Round 1 has 2 tables, so table 3 raises the round's count to 3. Table 5 would skip 4 and is
    // refused.
    file->PutTable({1, 3, 5, 6, 3, false});
    EXPECT_EQ(file->FindRound(1)->Tables, 3);
    EXPECT_EQ(file->GetHeader()->Tables, 2) << "tables of a round never raise the header's";
    EXPECT_EQ(MessageOf<EControlException>([&] { file->PutTable({1, 5, 7, 8, 5, false}); }),
              "Table no too high in add Table");
    EXPECT_EQ(file->FindRound(1)->Tables, 3);
}

TEST(MovementFile, PutTableHeaderAboveTheMovementsTablesFails)
{
    auto file = Grid(1, 2);
    // The movement has 2 tables, so a header for table 3 is refused while table 2 is accepted.
    // Unlike PutTable, PutTableHeader never adds one above the count.
    EXPECT_EQ(MessageOf<EControlException>([&] { file->PutTableHeader({3, "\"N-S stay\"", "", "", ""}); }),
              "Table no too high in add header");
    file->PutTableHeader({2, "\"N-S go to N-S table 1\"", "", "", ""});
    EXPECT_EQ(file->FindTableHeader(2)->North, "\"N-S go to N-S table 1\"");
    EXPECT_EQ(file->FindTableHeader(3), nullptr);
}

TEST(MovementFile, NumbersOutsideTwoDigitsAreRefusedBeforeAnythingChanges)
{
    auto file = Grid(2, 2);
    // Modified is cleared first so the last check shows that no refused call marked the file
    // changed.
    file->SetModified(false);
    const std::vector<std::string> before = Lines(*file);
    // Rounds 100, 0 and -1 and tables 100 and 0 all lie outside 1 to 99. Each is refused with the
    // same text whether it comes through PutRound, PutTable or PutTableHeader.
    const std::vector<std::pair<std::string, std::function<void()>>> refusals = {
        {"Round no out of range: rounds run from 1 to 99", [&] { file->PutRound({100, 1}); }},
        {"Round no out of range: rounds run from 1 to 99", [&] { file->PutRound({0, 1}); }},
        {"Round no out of range: rounds run from 1 to 99", [&] { file->PutTable({-1, 1, 1, 1, 1, false}); }},
        {"Table no out of range: tables run from 1 to 99", [&] { file->PutTable({1, 100, 1, 1, 1, false}); }},
        {"Table no out of range: tables run from 1 to 99", [&] { file->PutTableHeader({0, "", "", "", ""}); }},
    };
    for (const auto &[message, action] : refusals)
        EXPECT_EQ(MessageOf<EControlException>(action), message);
    EXPECT_EQ(Lines(*file), before);
    EXPECT_FALSE(file->Modified());
}

TEST(MovementFile, PutTableWithoutItsRoundFails)
{
    auto file = Grid(1, 2);
    // Round 2 has no round line, so its table is refused. Count stays 4: the header, round 1 and
    // its two tables.
    EXPECT_EQ(MessageOf<EControlException>([&] { file->PutTable({2, 1, 1, 1, 1, false}); }),
              "Round not found; put the round before its tables");
    EXPECT_EQ(file->Count(), 4);
}

TEST(MovementFile, DeleteRoundRenumbersLaterRoundsInPlace)
{
    auto file = Grid(4, 2);
    // Rounds 3 and 4 become 2 and 3, with their keys and round fields rewritten. Their tables keep
    // pairs and board sets; e.g. the old round 3, table 1 keeps 31.
    file->DeleteRound(2);
    EXPECT_EQ(file->GetHeader()->Rounds, 3);
    const std::vector<std::string> expected = {
        TMovementFile::BuildLine(*file->GetHeader()),
        "0100\t1\t2\t", "0101\t1\t1\t1\t3\t11\tF\t", "0102\t1\t2\t2\t4\t12\tF\t",
        "0200\t2\t2\t", "0201\t2\t1\t1\t3\t31\tF\t", "0202\t2\t2\t2\t4\t32\tF\t",
        "0300\t3\t2\t", "0301\t3\t1\t1\t3\t41\tF\t", "0302\t3\t2\t2\t4\t42\tF\t",
    };
    EXPECT_EQ(Lines(*file), expected);
    EXPECT_EQ(file->FindTable(3, 2)->BoardSet, 42);
    EXPECT_EQ(file->FindRound(4), nullptr);
}

TEST(MovementFile, DeleteRoundAboveTheLastDoesNothing)
{
    auto file = Grid(2, 1);
    file->SetModified(false);
    const std::vector<std::string> before = Lines(*file);
    // A two-grid movement has no round 3. The call throws nothing and leaves both the lines and
    // Modified untouched.
    EXPECT_NO_THROW(file->DeleteRound(3));
    EXPECT_EQ(Lines(*file), before);
    EXPECT_FALSE(file->Modified());
}

TEST(MovementFile, DeleteTableRenumbersLaterTablesOfThatRoundOnly)
{
    auto file = Grid(2, 3);
    file->PutTableHeader({3, "keep", "", "", ""});
    // Table 3 of round 1 becomes table 2 and keeps pairs 3 and 6 and board set 13. Round 2 still
    // has 3 tables, and the table header for 3 stays.
    file->DeleteTable(1, 2);
    EXPECT_EQ(file->FindRound(1)->Tables, 2);
    EXPECT_EQ(*file->FindTable(1, 2), (tTableRecord{1, 2, 3, 6, 13, false}));
    EXPECT_EQ(file->FindTable(1, 3), nullptr);
    EXPECT_EQ(file->FindRound(2)->Tables, 3);
    EXPECT_EQ(file->FindTableHeader(3)->North, "keep");
    // The header added last is still the last line, written under key 0003.
    EXPECT_EQ(file->Line(file->Count() - 1), "0003\t3\tkeep\t\t\t\t");
}

TEST(MovementFile, DeleteTableFailuresLeaveTheMovementAlone)
{
    auto file = Grid(1, 2);
    // Deleting from a round that does not exist throws nothing. A table above the round's count,
    // and a counted table with no line, fail with different messages.
    EXPECT_NO_THROW(file->DeleteTable(5, 1));
    EXPECT_EQ(MessageOf<EControlException>([&] { file->DeleteTable(1, 3); }),
              "Table number > number of Tables in the Round");
    file->PutRound({1, 3}); // a round that claims a table it has no line for
    EXPECT_EQ(MessageOf<EControlException>([&] { file->DeleteTable(1, 3); }), "Table not found; delete failed");
    EXPECT_EQ(file->FindRound(1)->Tables, 3);
}

TEST(MovementFile, FindTableAboveTheRoundsTablesIsNil)
{
    auto file = Grid(1, 2);
    // A table above the round's count gives null and sets CurrentIndex to -1.
    EXPECT_EQ(file->FindTable(1, 3), nullptr);
    EXPECT_EQ(file->CurrentIndex(), -1);
    EXPECT_EQ(file->FindTable(2, 1), nullptr);
    EXPECT_EQ(file->FindRound(0), nullptr);
}

TEST(MovementFile, FileNumberComesFromTheShortName)
{
    // Only a short name of M plus five digits gives a number. Letters, a shorter number, an empty
    // name or a bare M give 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"/lib/M00012.mvt", 12}, {"M99999.mvt", 99999}, {"/a/b/Mabcde.mvt", 0}, {"M1.mvt", 0}, {"", 0}, {"M", 0},
    };
    for (const auto &[name, number] : cases) {
        auto file = TMovementFile::CreateNew(name, DemoHeader());
        EXPECT_EQ(file->GetFileNo(), number) << name;
    }
    EXPECT_EQ(TMovementFile::CreateNew("/lib/M00012.mvt", DemoHeader())->GetShortName(), "M00012.mvt");
}

TEST(MovementFile, TeamMatesArePairsOfTheCommaList)
{
    TMovementRecord header = DemoHeader();
    // The list is read in pairs: pair 1 is 1,5; pair 2 is 2,x and fails on x; pair 3 has only 3.
    // Pair 4 lies past the end and pair 0 before the start. The outputs keep their last good
    // values after a failure.
    header.TeamMates = "1,5,2,x,3";
    auto file = TMovementFile::CreateNew("", header);
    int a = -1, b = -1;
    EXPECT_TRUE(file->GetTeamMates(1, a, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(file->GetTeamMates(2, a, b)) << "a number that does not convert";
    EXPECT_FALSE(file->GetTeamMates(3, a, b)) << "the pair's second number is missing";
    EXPECT_FALSE(file->GetTeamMates(4, a, b));
    EXPECT_FALSE(file->GetTeamMates(0, a, b));
    EXPECT_EQ(a, 1);
}

TEST(MovementFile, IndexEntryCopiesTheHeader)
{
    auto file = TMovementFile::Create(kDemoFile);
    // The index line takes its number from the argument, and its tables, rounds, players, winners,
    // balance, type, name and board sets from the header.
    EXPECT_EQ(TIndexFile::BuildLine(file->MakeIndexEntry(1)), "00001\t0\t2\t1\t4\t2\t3\t21\t\tDemo\t\t2\t");
}

TEST(MovementFile, MalformedFilesFailNamingFileAndLineAndStayUntouched)
{
    // A well-formed header that later cases extend with bad lines, so each fails at the line it
    // names.
    const std::string header = "0000\tH\t1\t\t1\t1\t1\t1\t0\t2\t1\t\t\t3\t9.9999\t36\t0\t0\t\t";
    struct Case {
        const char *what;
        std::string bytes;
        std::string message; // a part of the expected message
    };
    // Cases cover field counts, numbers that do not parse or exceed their range, keys that are
    // missing, repeated or disagree with their line, and nan where a real belongs.
    const std::vector<Case> cases = {
        {"short header", "0000\tH\t1\t\t1\t", "line 1: Header line has 5 fields; it needs 13"},
        {"short table line", header + "\r\n0100\t1\t1\t\r\n0101\t1\t1\t1\t", "line 3: Table line has 4 fields"},
        {"letters in a number", header + "\r\n0100\t1\tx1\t", "line 2: 'x1' is not a valid integer value"},
        {"number beyond 32 bits", header + "\r\n0100\t1\t99999999999\t", "'99999999999' is not a valid integer"},
        {"winners beyond a byte", "0000\tH\t1\t\t1\t1\t256\t1\t0\t2\t1\t\t\t3\t", "'256' is outside 0 to 255"},
        {"too many fields", header + std::string(40, '\t'), "line 1: line has more than 31 fields"},
        {"binary garbage", std::string("\x01\xff\x00\x7f garbage", 12), "does not begin with a four-digit key"},
        {"no header", "0100\t1\t1\t\r\n", "the movement header line 0000 is missing"},
        {"duplicate key", header + "\r\n0100\t1\t0\t\r\n0100\t1\t0\t", "line 3: key 0100 appears more than once"},
        {"key and numbers differ", header + "\r\n0100\t1\t1\t\r\n0101\t1\t2\t1\t1\t1\tF\t",
         "key 0101 does not match the numbers of its line"},
        {"round beyond the keys", header + "\r\n0100\t999999999\t1\t", "key 0100 does not match the numbers of its line"},
        {"second header", header + "\r\n0000\tH2\t1\t\t1\t1\t1\t1\t0\t2\t1\t\t\t3\t", "key 0000 appears more than once"},
        {"not a real", "0000\tH\t1\t\t1\t1\t1\t1\t0\t2\t1\t\t\t3\tnan\t", "'nan' is not a valid floating point"},
    };
    ScratchFolder folder;
    const std::string path = folder.file("M00007.mvt");
    for (const Case &c : cases) {
        WriteBytes(path, c.bytes);
        std::string message;
        try {
            TMovementFile::Create(path);
        } catch (const std::exception &error) {
            message = error.what();
        }
        // Each message must also name the file, and a failed read must not change it.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("M00007.mvt"), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
    }
}

TEST(MovementFile, BlanksAroundNumbersAreRead)
{
    ScratchFolder folder;
    const std::string path = folder.file("M00001.mvt");
    // Blanks before or after numbers, the real included, are skipped when reading.
    WriteBytes(path, "0000\tDemo\t 21\tExample\t2 \t 1 \t2\t3\t0\t4\t2\t\t\t3\t 9.9999 \t36\t0\t0\t\t\r\n"
                     "0100\t1\t 2\t\r\n0101\t1\t1 \t 1\t1\t1\tF\t\r\n");
    auto file = TMovementFile::Create(path);
    EXPECT_EQ(file->GetHeader()->MovementType, 21);
    EXPECT_EQ(file->GetHeader()->Tables, 2);
    EXPECT_EQ(file->GetHeader()->Rounds, 1);
    ASSERT_NE(file->FindTable(1, 1), nullptr);
    EXPECT_EQ(file->FindTable(1, 1)->NS, 1);
}

// Well-formed table lines take a quicker road than the rest; both must read the same records.
TEST(MovementFile, TableLinesReadTheSameRecordsHoweverTheirNumbersAreWritten)
{
    ScratchFolder folder;
    const std::string path = folder.file("M00005.mvt");
    WriteBytes(path, "0000\tH\t1\t\t1\t1\t1\t1\t0\t2\t1\t\t\t3\t9.9999\t36\t0\t0\t\t\r\n"
                     "0100\t1\t5\textra\t\r\n"
                     "0101\t1\t1\t123456789\t2147483647\t0\tT\t\r\n"
                     "0102\t01\t2\t-3\t 4\t+5\tF\t\r\n"
                     "0103\t1\t3\t12345678\t00000007\t99\tFalse\t\r\n"
                     "0104\t1\t4\t1\t2\t3\tT");
    auto file = TMovementFile::Create(path);
    EXPECT_EQ(file->FindRound(1)->Tables, 5);
    const std::vector<tTableRecord> expected = {
        {1, 1, 123456789, 2147483647, 0, true},
        {1, 2, -3, 4, 5, false},
        {1, 3, 12345678, 7, 99, false},
        {1, 4, 1, 2, 3, true},
    };
    for (const tTableRecord &table : expected) {
        ASSERT_NE(file->FindTable(1, table.Table), nullptr) << table.Table;
        EXPECT_EQ(*file->FindTable(1, table.Table), table);
    }
}

// Whatever sits at a movement's name, reading it ends at once with a message.
TEST(MovementFile, WhatIsNoMovementFileIsRefusedAtOnce)
{
    ScratchFolder folder;
    const std::string fifo = folder.file("M00002.mvt");
    // Opening a FIFO for reading blocks until a writer appears, so the one-second bound checks
    // that it is refused before any read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder.file("M00003.mvt");
    // The file starts with "0000" and is then grown to 17 MB, just over the 16 MB the message
    // names.
    std::filesystem::resize_file((WriteBytes(large, "0000"), large), 17 * 1024 * 1024);
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {folder.path(), "it is not a regular file"},
        {large, "it is larger than 16 MB"},
    };
    for (const auto &[path, expected] : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        try {
            TMovementFile::Create(path);
        } catch (const EInOutError &error) {
            message = error.what();
        }
        EXPECT_NE(message.find(expected), std::string::npos) << path << ": " << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << path;
    }
}

// Whatever a user types into the texts, the movement and its index entry load again.
TEST(MovementFile, LineBreaksAndTabsInTextsAreWrittenAsBlanks)
{
    ScratchFolder folder;
    TMovementRecord header = DemoHeader();
    header.Name = "Two\tline\r\nname";
    header.Reference = "Ref\terence";
    header.Page = "12\n";
    header.Description = "One\rtwo\tthree";
    // Each TAB, CR and LF becomes one blank, so the CR LF in the name gives two: "Two line  name".
    auto file = TMovementFile::CreateNew(folder.file("M00001.mvt"), header);
    file->PutRound({1, 2});
    file->Save();
    const TMovementRecord read = *TMovementFile::Create(folder.file("M00001.mvt"))->GetHeader();
    EXPECT_EQ(read.Name, "Two line  name");
    EXPECT_EQ(read.Reference, "Ref erence");
    EXPECT_EQ(read.Page, "12 ");
    EXPECT_EQ(read.Description, "One two three");
    EXPECT_EQ(*file->GetHeader(), read) << "the record in memory is what the file reads back as";

    auto index = TIndexFile::CreateNew(folder.file("Index.idx"));
    tFileRecord entry = file->MakeIndexEntry(1);
    // The index entry gets its own line break, checking that the index also writes it as blanks.
    entry.Name = "Typed\r\nname";
    index->PutEntry(entry);
    index->Save();
    auto reread = TIndexFile::Create(folder.file("Index.idx"));
    ASSERT_EQ(reread->Count(), 2);
    EXPECT_EQ(reread->FindEntry(1)->Name, "Typed  name");
    EXPECT_EQ(reread->FindEntry(1)->Reference, "Ref erence");
}

TEST(MovementFile, MissingFileFailsWithItsName)
{
    EXPECT_THROW(
        {
            try {
                TMovementFile::Create("/nonexistent/M00001.mvt");
            } catch (const EInOutError &error) {
                EXPECT_NE(std::string(error.what()).find("/nonexistent/M00001.mvt"), std::string::npos);
                throw;
            }
        },
        EInOutError);
}

TEST(MovementFile, FailedSaveKeepsTheOldFileAndLeavesNoTemporary)
{
    ScratchFolder folder;
    const std::string target = folder.file("M00001.mvt");
    // A folder at the target makes the save fail. The test then checks that the folder's file is
    // untouched and that the scratch folder still holds one entry, so no temporary was left.
    std::filesystem::create_directory(target); // a folder where the file should go
    WriteBytes(target + "/keep", "x");
    auto file = Grid(1, 1);
    file->SetFileName(target);
    EXPECT_THROW(file->Save(), EInOutError);
    EXPECT_EQ(ReadBytes(target + "/keep"), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// A save killed before its rename leaves its temporary; the next save of that file clears the
// ones whose process has ended, and leaves another file's and a running save's alone.
TEST(MovementFile, StaleTemporariesOfTheFileAreRemovedByTheNextSave)
{
    ScratchFolder folder;
    constexpr long kEnded = 4194305; // above any process number Linux gives
    // The name is the target, a process number, eight hex digits and ".tmp". This process's own
    // number marks a save still running, which must be left alone.
    const std::string own = "M00001.mvt." + std::to_string(getpid()) + ".0123abcd.tmp";
    const std::string stale = "M00001.mvt." + std::to_string(kEnded) + ".89abcdef.tmp";
    const std::string other = "M00002.mvt." + std::to_string(kEnded) + ".89abcdef.tmp";
    const std::string notOne = "M00001.mvt.notes.tmp";
    for (const std::string &name : {own, stale, other, notOne})
        WriteBytes(folder.file(name), "partial");
    auto file = Grid(1, 1);
    file->SetFileName(folder.file("M00001.mvt"));
    file->Save();
    EXPECT_FALSE(std::filesystem::exists(folder.file(stale)));
    for (const std::string &name : {own, other, notOne})
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    // The names rejected below lack a process number, use a non-hex digit, have an empty base or
    // do not end in ".tmp".
    EXPECT_TRUE(IsSaveTemporary(stale));
    EXPECT_TRUE(IsSaveTemporary(own));
    for (const char *name : {"M00001.mvt", "M00001.mvt.notes.tmp", ".1.0123abcd.tmp", "a.x1.0123abcd.tmp",
                             "a.1.0123abcg.tmp", "a.1.0123abcd.tm"})
        EXPECT_FALSE(IsSaveTemporary(name)) << name;
}

// A movement or index kept as a link is saved into the file the link points to; a read-only
// file or a link to nothing is refused and left as it was; permissions are kept.
TEST(MovementFile, SavesKeepLinksAndPermissionsAndRefuseReadOnlyFiles)
{
    namespace fs = std::filesystem;
    ScratchFolder folder;
    WriteBytes(folder.file("real/M00001.mvt"), "old");
    // The save must reach the link's target while the link itself stays a link.
    fs::create_symlink(folder.file("real/M00001.mvt"), folder.file("M00001.mvt"));
    auto file = Grid(1, 1);
    file->SetFileName(folder.file("M00001.mvt"));
    file->Save();
    EXPECT_TRUE(fs::is_symlink(folder.file("M00001.mvt")));
    EXPECT_EQ(ReadBytes(folder.file("real/M00001.mvt")), ReadBytes(folder.file("M00001.mvt")));
    EXPECT_NE(ReadBytes(folder.file("real/M00001.mvt")), "old");

    WriteBytes(folder.file("M00002.mvt"), "shared");
    // The replaced file's 0640 permissions must carry over to the saved one.
    fs::permissions(folder.file("M00002.mvt"), fs::perms(0640));
    file->SetFileName(folder.file("M00002.mvt"));
    file->Save();
    EXPECT_EQ(fs::status(folder.file("M00002.mvt")).permissions() & fs::perms::all, fs::perms(0640));

    struct Case {
        const char *what;
        std::string path;
        const char *message;
    };
    WriteBytes(folder.file("M00003.mvt"), "read-only");
    fs::permissions(folder.file("M00003.mvt"), fs::perms(0444));
    fs::create_symlink(folder.file("real/gone.mvt"), folder.file("M00004.mvt"));
    const Case refused[] = {
        {"read-only", folder.file("M00003.mvt"), "it is read-only"},
        {"dangling link", folder.file("M00004.mvt"), "it is a link to a file that does not exist"},
    };
    for (const Case &c : refused) {
        file->SetFileName(c.path);
        std::string message;
        try {
            file->Save();
        } catch (const EInOutError &error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << c.what << ": " << message;
    }
    // Both refused saves leave the read-only file's content as it was and the dangling link as a
    // link, without creating its target.
    EXPECT_EQ(ReadBytes(folder.file("M00003.mvt")), "read-only");
    EXPECT_TRUE(fs::is_symlink(folder.file("M00004.mvt")));
    EXPECT_FALSE(fs::exists(folder.file("real/gone.mvt")));

    auto index = TIndexFile::CreateNew(folder.file("Index.idx"));
    WriteBytes(folder.file("real/Index.idx"), "");
    // The index is saved through a link too. Reading the real file back gives one entry, the
    // library entry.
    fs::create_symlink(folder.file("real/Index.idx"), folder.file("Index.idx"));
    index->Save();
    EXPECT_TRUE(fs::is_symlink(folder.file("Index.idx")));
    EXPECT_EQ(TIndexFile::Create(folder.file("real/Index.idx"))->Count(), 1);
}

TEST(MovementFile, SaveWithoutFileNameOnlyClearsModified)
{
    auto file = Grid(1, 1);
    file->SetModified(true);
    // With no file name, Save writes nothing and only clears the modified flag.
    file->Save();
    EXPECT_FALSE(file->Modified());
}
