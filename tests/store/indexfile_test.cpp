/*
 * Tests the movement index: creating, reading and saving it, numbering, replacing and deleting
 * entries, the template search FindNext, and how malformed or odd files are refused or reported.
 * Most tests start from SampleIndex, held in memory with an empty file name. Others write bytes
 * into a ScratchFolder and read them with Create, comparing exact file bytes where the format
 * matters.
 */
#include "store/errors.h"
#include "store/indexfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using tavrin::test::ReadBytes;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

namespace {

// Players is twice the tables and BrdSets equals the rounds; e.g. Entry(3, 7, 9) gives Name "M3",
// Players 14 and BrdSets 9.
tFileRecord Entry(int fileNo, int tables, int rounds, std::string reference = "Book", std::uint8_t balance = 1,
                  std::uint8_t movementClass = 0)
{
    tFileRecord entry;
    entry.FileNo = fileNo;
    entry.MovementClass = movementClass;
    entry.Tables = tables;
    entry.Rounds = rounds;
    entry.Players = 2 * tables;
    entry.Winners = 2;
    entry.Balance = balance;
    entry.MovementType = 21;
    entry.Reference = std::move(reference);
    entry.Name = "M" + std::to_string(fileNo);
    entry.BrdSets = rounds;
    return entry;
}

// The numbers of every entry that matches the template, in enumeration order.
std::vector<int> Matches(TIndexFile &index, tFileRecord searchTemplate)
{
    std::vector<int> numbers;
    // Number 0 makes FindNext start after the library entry. Each match's number is fed back so
    // the next call continues after it, and the loop ends when FindNext returns null.
    searchTemplate.FileNo = 0;
    while (const tFileRecord *match = index.FindNext(searchTemplate)) {
        numbers.push_back(match->FileNo);
        searchTemplate.FileNo = match->FileNo;
    }
    return numbers;
}

std::unique_ptr<TIndexFile> SampleIndex()
{
    // Five entries plus the library entry make Count() six. Entries 1 and 2 differ in size and in
    // the case of "Book". Entry 3 has balance 3, entry 4 has class 1, and entry 5 has an empty
    // reference.
    auto index = TIndexFile::CreateNew("");
    index->PutEntry(Entry(1, 7, 7, "Book"));
    index->PutEntry(Entry(2, 8, 8, "book"));
    index->PutEntry(Entry(3, 7, 9, "Book", 3));
    index->PutEntry(Entry(4, 7, 7, "Other", 1, 1));
    index->PutEntry(Entry(5, 7, 7, ""));
    return index;
}

} // namespace

TEST(IndexFile, NewIndexClosedIsTheSingleLibraryEntryLine)
{
    ScratchFolder folder;
    auto index = TIndexFile::CreateNew(folder.file("Index.idx"));
    EXPECT_TRUE(index->Modified());
    index->Close();
    EXPECT_EQ(ReadBytes(folder.file("Index.idx")), "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n");
}

TEST(IndexFile, ExampleEntryRoundTripsByteForByte)
{
    ScratchFolder folder;
    std::filesystem::copy_file(std::string(TAVRIN_FIXTURES) + "/Index.idx", folder.file("Index.idx"));
    auto index = TIndexFile::Create(folder.file("Index.idx"));
    ASSERT_NE(index->FindEntry(1), nullptr);
    EXPECT_EQ(index->FindEntry(1)->Name, "Demo");
    // The library entry sits at position 0, so the entry FindEntry just found is at position 1.
    EXPECT_EQ(index->CurrentIndex(), 1);
    index->PutEntry(*index->FindEntry(1));
    index->Save();
    EXPECT_EQ(ReadBytes(folder.file("Index.idx")), ReadBytes(std::string(TAVRIN_FIXTURES) + "/Index.idx"));
}

TEST(IndexFile, NumbersFollowTheLastEntryAndAreReusedAfterDeletingIt)
{
    auto index = TIndexFile::CreateNew("");
    // LastFileNo + 1 is the next free number. After deleting 2 the last is 1, so 2 is offered
    // again; with only the library entry left it is 0.
    EXPECT_EQ(index->LastFileNo() + 1, 1);
    index->PutEntry(Entry(1, 3, 3));
    index->PutEntry(Entry(2, 3, 3));
    index->DeleteEntry(2);
    EXPECT_EQ(index->LastFileNo() + 1, 2);
    index->DeleteEntry(1);
    EXPECT_EQ(index->LastFileNo(), 0);
}

TEST(IndexFile, PutEntryReplacesInPlace)
{
    auto index = SampleIndex();
    tFileRecord changed = *index->FindEntry(2);
    changed.Name = "Renamed";
    index->PutEntry(changed);
    EXPECT_EQ(index->Count(), 6);
    EXPECT_EQ(index->Entry(2).Name, "Renamed");
    EXPECT_EQ(index->LastFileNo(), 5);
}

TEST(IndexFile, FindNextAppliesTheMatchingRuleBeforeAndAfterSaving)
{
    ScratchFolder folder;
    auto saved = SampleIndex();
    // The same sample is searched both in memory and after a save and reload, so matching must not
    // depend on how the entries got there.
    saved->SetFileName(folder.file("Index.idx"));
    saved->Save();
    std::vector<std::unique_ptr<TIndexFile>> indexes;
    indexes.push_back(SampleIndex());
    indexes.push_back(TIndexFile::Create(folder.file("Index.idx")));
    for (const auto &index : indexes) {
        tFileRecord any = tFileRecord::LibraryEntry();
        // The library entry as template matches every entry except 4, whose class 1 differs from
        // the template's.
        EXPECT_EQ(Matches(*index, any), (std::vector<int>{1, 2, 3, 5}));

        struct Case {
            const char *what;
            std::function<void(tFileRecord &)> set;
            std::vector<int> expected;
        };
        // Each case sets one template field. Tables 7 picks 1, 3 and 5 but not 2, which has 8.
        // Reference "book" picks only 2, so the reference compare is case-sensitive. Every entry
        // has type 21, so 19 matches none.
        const std::vector<Case> cases = {
            {"class always compared", [](tFileRecord &t) { t.MovementClass = 1; }, {4}},
            {"tables", [](tFileRecord &t) { t.Tables = 7; }, {1, 3, 5}},
            {"rounds", [](tFileRecord &t) { t.Rounds = 9; }, {3}},
            {"players", [](tFileRecord &t) { t.Players = 16; }, {2}},
            {"balance", [](tFileRecord &t) { t.Balance = 3; }, {3}},
            {"reference with case", [](tFileRecord &t) { t.Reference = "book"; }, {2}},
            {"type", [](tFileRecord &t) { t.MovementType = 19; }, {}},
            {"winners", [](tFileRecord &t) { t.Winners = 2; }, {1, 2, 3, 5}},
        };
        for (const Case &c : cases) {
            tFileRecord searchTemplate = any;
            c.set(searchTemplate);
            EXPECT_EQ(Matches(*index, searchTemplate), c.expected) << c.what;
        }
        EXPECT_EQ(index->Entry(2).Reference, "book");
        EXPECT_EQ(index->Entry(2).Name, "M2");
    }
}

TEST(IndexFile, FindNextFromTheLastOrAnUnknownEntryIsNil)
{
    auto index = SampleIndex();
    tFileRecord searchTemplate = tFileRecord::LibraryEntry();
    // Nothing follows the last entry, 5. A start number such as 77 that is not in the index also
    // gives null rather than continuing from a nearby entry.
    searchTemplate.FileNo = 5;
    EXPECT_EQ(index->FindNext(searchTemplate), nullptr);
    searchTemplate.FileNo = 77;
    EXPECT_EQ(index->FindNext(searchTemplate), nullptr);
    EXPECT_EQ(index->FindEntry(77), nullptr);
    EXPECT_EQ(index->CurrentIndex(), -1);
}

TEST(IndexFile, DeleteEntryOfAnUnknownNumberOrTheLibraryEntryFails)
{
    auto index = SampleIndex();
    // 0 is the library entry, 6 is one past the last and -1 is negative. Each throws the same
    // EControlException and leaves all six entries.
    for (int fileNo : {0, 6, -1}) {
        try {
            index->DeleteEntry(fileNo);
            ADD_FAILURE() << fileNo;
        } catch (const EControlException &error) {
            EXPECT_STREQ(error.what(), "File not found; delete failed");
        }
    }
    EXPECT_EQ(index->Count(), 6);
    index->DeleteEntry(3);
    EXPECT_EQ(Matches(*index, tFileRecord::LibraryEntry()), (std::vector<int>{1, 2, 5}));
    // After deleting 3 the later entries close up, so entry 5 moves from position 5 to position 4.
    EXPECT_EQ(index->FindEntry(5), &index->Entry(4));
}

TEST(IndexFile, NumbersBeyondFiveDigitsAreRefused)
{
    auto index = TIndexFile::CreateNew("");
    // 100000 needs six digits. The refused entry is not added, so only the library entry remains.
    EXPECT_THROW(index->PutEntry(Entry(100000, 1, 1)), ERangeError);
    EXPECT_EQ(index->Count(), 1);
}

TEST(IndexFile, MalformedIndexesFailNamingFileAndLine)
{
    const std::string libraryLine = "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {libraryLine + "00001\t0\t2\t", "line 2: index line has 3 fields; it needs 12"},
        {libraryLine + "00001\t0\t2\t1\t4\t2\t3\t21\t\tDemo\t\tzz\t", "line 2: 'zz' is not a valid integer"},
        {libraryLine + "00001\t0\t2\t1\t4\t2\t300\t21\t\tDemo\t\t2\t", "'300' is outside 0 to 255"},
        {libraryLine + "123456\t0\t2\t1\t4\t2\t3\t21\t\tDemo\t\t2\t", "outside 0 to 99999"},
        {"", "the index is empty"},
        {std::string("\0\xff\x01", 3), "line 1:"},
    };
    ScratchFolder folder;
    const std::string path = folder.file("Index.idx");
    for (const auto &[bytes, expected] : cases) {
        WriteBytes(path, bytes);
        std::string message;
        try {
            TIndexFile::Create(path);
        } catch (const std::exception &error) {
            message = error.what();
        }
        // Every error must also name the file, and a failed read must leave its bytes unchanged.
        EXPECT_NE(message.find(expected), std::string::npos) << message;
        EXPECT_NE(message.find("Index.idx"), std::string::npos) << message;
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(IndexFile, EntriesAtTheEdgesOfTheirRangesAreRead)
{
    ScratchFolder folder;
    const std::string path = folder.file("Index.idx");
    // The second line holds the largest five-digit number, 255 in class, balance and type, the
    // largest int as rounds and a negative player count. The third has an unpadded number and no
    // TAB after its last field.
    WriteBytes(path, "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n"
                     "99999\t255\t123456789\t2147483647\t-1\t0\t255\t255\tRef\tName\tPage\t12345678\t\r\n"
                     "1\t1\t2\t3\t4\t5\t0\t7\t\t\t\t8");
    auto index = TIndexFile::Create(path);
    tFileRecord last = Entry(99999, 123456789, 2147483647, "Ref", 255, 255);
    last.Players = -1;
    last.Winners = 0;
    last.MovementType = 255;
    last.Name = "Name";
    last.Page = "Page";
    last.BrdSets = 12345678;
    ASSERT_NE(index->FindEntry(99999), nullptr);
    EXPECT_EQ(*index->FindEntry(99999), last);
    ASSERT_NE(index->FindEntry(1), nullptr);
    EXPECT_EQ(index->FindEntry(1)->BrdSets, 8) << "a last field without its TAB";
    EXPECT_EQ(index->FindEntry(1)->Winners, 5);
}

TEST(IndexFile, RepeatedNumbersAndAMissingLibraryEntryAreReadAndReportedOnce)
{
    ScratchFolder folder;
    const std::string path = folder.file("Index.idx");
    // The file has no library line first, and number 1 appears twice. Create still reads it,
    // collecting two problems instead of throwing, and does not mark the index modified.
    const std::string bytes = "00001\t0\t2\t1\t4\t2\t3\t21\t\tA\t\t2\t\r\n"
                              "00002\t0\t3\t1\t4\t2\t3\t21\t\tC\t\t2\t\r\n"
                              "00001\t0\t2\t1\t4\t2\t3\t21\t\tB\t\t2\t\r\n";
    WriteBytes(path, bytes);
    auto index = TIndexFile::Create(path);
    ASSERT_EQ(index->Problems().size(), 2u);
    EXPECT_NE(index->Problems()[0].find("Index.idx\" line 1: the index does not begin with the library entry"),
              std::string::npos) << index->Problems()[0];
    EXPECT_NE(index->Problems()[1].find("Index.idx\" line 3: movement number 1 appears more than once"),
              std::string::npos) << index->Problems()[1];
    EXPECT_FALSE(index->Modified());
    // A library entry is supplied in memory when the file lacks one.
    EXPECT_EQ(*index->GetLibraryEntry(), tFileRecord::LibraryEntry());
    EXPECT_EQ(index->FindEntry(1)->Name, "A");
    EXPECT_EQ(Matches(*index, tFileRecord::LibraryEntry()), (std::vector<int>{1, 2})) << "each number once, and ending";
    EXPECT_EQ(ReadBytes(path), bytes);

    // Deleting 1 removes the first entry with that number, so FindEntry(1) then finds the later
    // repeat, named B.
    index->DeleteEntry(1);
    EXPECT_EQ(index->FindEntry(1)->Name, "B") << "the repeat comes forward";
    EXPECT_EQ(index->FindEntry(2)->Name, "C");
}
