/*
 * Exercises the browser's library functions against a scratch data folder: the movement type list,
 * the library folder search, the movement enumeration with its display and details reads, and
 * export. The fixture points the module at its own folder, writes a three-line types file and a
 * Test library of four entries, and closes every list, search and index before and after each
 * test, since the functions keep that state between calls. Most tests check both the result code
 * and that failing calls leave the caller's buffers and numbers as they were, which the x-filled
 * Buffer and the kUntouched value make visible.
 */
#include "browser/libraryfunctions.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace tavrin;
using tavrin::test::ScratchFolder;
using tavrin::test::ReadBytes;
using tavrin::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

// Written into output numbers before a call, so a failing call that writes nothing can be told
// apart from one that writes zero.
constexpr std::int16_t kUntouched = 777;

// A text buffer of the caller's size plus a guard tail, every byte preset to 'x'.
struct Buffer {
    Buffer() { std::memset(bytes, 'x', sizeof bytes); }
    operator char *() { return bytes; }
    // strnlen keeps text() inside the array even when a call left no terminating NUL.
    std::string text() const { return std::string(bytes, strnlen(bytes, sizeof bytes)); }
    // Looks only at the first byte and the first guard byte: a failing call that wrote nothing
    // leaves both 'x', and a truncated write that stayed in bounds leaves the guard byte as it
    // was.
    bool untouched() const { return bytes[0] == 'x' && bytes[kTextBufferSize] == 'x'; }
    // Room past the 1,024 characters a caller provides, to catch writes beyond them.
    char bytes[kTextBufferSize + 64];
};

// Unlike the header's Entry, winners and balance come before the type, and the name and page are
// made from the file number, so entry 4 gets "Movement 4" in quotes and page "p4".
tFileRecord Entry(int fileNo, int movementClass, int tables, int rounds, int winners, int balance, int type,
                  const std::string &reference)
{
    tFileRecord entry;
    entry.FileNo = fileNo;
    entry.MovementClass = static_cast<std::uint8_t>(movementClass);
    entry.Tables = tables;
    entry.Rounds = rounds;
    entry.Players = movementClass == mcPairs ? 2 * tables : 4 * tables;
    entry.Winners = winners;
    entry.Balance = static_cast<std::uint8_t>(balance);
    entry.MovementType = static_cast<std::uint8_t>(type);
    entry.Reference = reference;
    entry.Name = "\"Movement " + std::to_string(fileNo) + "\"";
    entry.Page = "p" + std::to_string(fileNo);
    entry.BrdSets = rounds;
    return entry;
}

class LibraryFunctions : public ::testing::Test
{
protected:
    // The types file lines are a class digit then a name, so pairs get A and C and individuals get
    // B. Test library players: entry 1 has 14, entry 2 has 10, entry 3 (class 1, 4 tables) has 16
    // and entry 4 has 14; entry 4 is the only one with balance 0.
    void SetUp() override
    {
        SetLibraryDataFolder(m_data.path());
        ResetModule();
        WriteBytes(MovementTypesPath(m_data.path()), "0A\r\n1B\r\n0C\r\n");
        AddLibrary("Test", {Entry(1, 0, 7, 7, 2, 3, 21, "EBU Manual"), Entry(2, 0, 5, 5, 1, 1, 19, "Generic"),
                            Entry(3, 1, 4, 4, 1, 3, 30, ""), Entry(4, 0, 7, 6, 1, 0, 21, "Generic")});
    }

    // Closes the module state first, while the data folder is still set, then clears the folder so
    // the next test starts with none.
    void TearDown() override
    {
        ResetModule();
        SetLibraryDataFolder(std::string());
    }

    // Each close is called whether or not anything is open and its result is ignored, so a test
    // that ends mid-enumeration or with a list loaded does not leak that state into the next test.
    static void ResetModule()
    {
        GetLibClose();
        GetMvtClose();
        CloseDisplayIndex();
        UnLoadMovementText();
    }

    std::string LibraryPath(const std::string &library) const
    {
        return m_data.path() + "/libraries/" + library;
    }

    // Same layout as the header's AddLibrary, but rooted at the fixture's scratch folder.
    void AddLibrary(const std::string &library, const std::vector<tFileRecord> &entries) const
    {
        fs::create_directories(LibraryPath(library));
        auto index = TIndexFile::CreateNew(LibraryPath(library) + "/Index.idx");
        for (const tFileRecord &entry : entries)
            index->PutEntry(entry);
        index->Close();
    }

    // Writes a movement file that holds only the header, named by MovementFileName for the number,
    // so details and export tests have something to read.
    void AddMovement(const std::string &folder, int fileNo, const TMovementRecord &header) const
    {
        fs::create_directories(folder);
        auto file = TMovementFile::CreateNew(folder + "/" + MovementFileName(fileNo), header);
        file->Save();
    }

    // Collects file numbers from GetFirstMvt until GetNextMvt fails, in the index's order. It
    // never calls GetMvtClose, so the enumeration stays open for later calls in the same test;
    // TearDown closes it.
    std::vector<int> Matches(std::uint8_t movementClass, std::int16_t tables, std::int16_t players,
                             std::int16_t rounds, std::int16_t winners, std::uint8_t balance,
                             std::uint8_t movementType, const char *reference, const char *library = "Test")
    {
        std::vector<int> numbers;
        std::int16_t fileNo = 0;
        for (int found = GetFirstMvt(movementClass, tables, players, rounds, winners, balance, movementType,
                                     &fileNo, reference, library);
             found; found = GetNextMvt(&fileNo))
            numbers.push_back(fileNo);
        return numbers;
    }

    // The data folder; libraries live under its libraries subfolder and the types file is at
    // MovementTypesPath of it.
    ScratchFolder m_data;
};

// GetDetails reports these numbers as 3, 2, 2, 4, 6, 2, 1, 0; type 3 reads back as C, the third
// line of the types file, and MII 0.25 as 0.2500.
TMovementRecord DemoHeader()
{
    TMovementRecord header;
    header.Name = "\"Demo\"";
    header.MovementType = 3;
    header.Description = "\"Three tables\",\"two rounds\"";
    header.Tables = 3;
    header.Rounds = 2;
    header.Winners = 2;
    header.BrdPerSet = 4;
    header.Players = 6;
    header.BrdSets = 2;
    header.Reference = "EBU Manual";
    header.Page = "12";
    header.Balance = 1;
    header.MII = 0.25;
    return header;
}

} // namespace

// Numbers count lines over the whole types file: A is 1, B is 2 and C is 3, whatever class is
// loaded. GetMovementIndex gives the zero-based position, so "c" gives 2 and GetMovementName(2 +
// 1) gives C again; the match ignores case.
TEST_F(LibraryFunctions, TypeNamesOfEachClassKeepNumbersCountedOverBothClasses)
{
    Buffer name;
    std::int16_t index = kUntouched;
    ASSERT_EQ(LoadMovementText(mcPairs), kSuccess);
    EXPECT_EQ(GetFirstMvtName(name), kSuccess);
    EXPECT_EQ(name.text(), "A");
    EXPECT_EQ(GetNextMvtName(name), kSuccess);
    EXPECT_EQ(name.text(), "C");
    // The failing step past the end keeps the last name in the buffer.
    EXPECT_EQ(GetNextMvtName(name), kFailure);
    EXPECT_EQ(name.text(), "C");
    EXPECT_EQ(GetMovementIndex(&index, "c"), kSuccess);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(GetMovementName(static_cast<std::int16_t>(index + 1), name), kSuccess);
    EXPECT_EQ(name.text(), "C");
    EXPECT_EQ(GetMovementName(0, name), kFailure);
    EXPECT_EQ(GetMovementName(4, name), kFailure);
    EXPECT_EQ(GetMovementName(2, name), kSuccess) << "numbers do not depend on the class";
    EXPECT_EQ(name.text(), "B");

    ASSERT_EQ(LoadMovementText(mcIndividuals), kSuccess);
    EXPECT_EQ(GetFirstMvtName(name), kSuccess);
    EXPECT_EQ(name.text(), "B");
    EXPECT_EQ(GetNextMvtName(name), kFailure);
    EXPECT_EQ(GetMovementIndex(&index, "c"), kFailure);
    // A failed lookup with a list loaded writes -1, unlike the calls below with no list, which
    // leave the index alone.
    EXPECT_EQ(index, -1);
}

// Covers a bad class keeping the old list, unloading twice, calls with nothing loaded, and a load
// that fails after the types file is removed.
TEST_F(LibraryFunctions, TypeListFailuresLeaveTheListAsTheyDescribe)
{
    Buffer name;
    std::int16_t index = kUntouched;
    ASSERT_EQ(LoadMovementText(mcPairs), kSuccess);
    EXPECT_EQ(LoadMovementText(2), kFailure);
    EXPECT_EQ(LoadMovementText(-1), kFailure);
    EXPECT_EQ(GetFirstMvtName(name), kSuccess) << "a bad class loads nothing and keeps the list";
    EXPECT_EQ(name.text(), "A");

    EXPECT_EQ(UnLoadMovementText(), kSuccess);
    EXPECT_EQ(UnLoadMovementText(), kSuccess);
    Buffer untouched;
    EXPECT_EQ(GetFirstMvtName(untouched), kFailure);
    EXPECT_EQ(GetNextMvtName(untouched), kFailure);
    EXPECT_EQ(GetMovementName(1, untouched), kFailure);
    EXPECT_EQ(GetMovementIndex(&index, "A"), kFailure);
    EXPECT_TRUE(untouched.untouched());
    EXPECT_EQ(index, kUntouched);

    // The list was unloaded above, so the failed load leaves nothing to read.
    fs::remove(MovementTypesPath(m_data.path()));
    EXPECT_EQ(LoadMovementText(mcPairs), kFailure);
    EXPECT_EQ(GetFirstMvtName(untouched), kFailure);
    EXPECT_EQ(GetMovementName(1, untouched), kFailure);
    EXPECT_TRUE(untouched.untouched());
}

// The second type name is 255 characters long; a 300-character query in capitals still matches it
// at zero-based index 1, so only the first 255 characters are compared, ignoring case.
TEST_F(LibraryFunctions, MovementIndexRefusesBlankNamesAndLooksAtTheFirst255Characters)
{
    WriteBytes(MovementTypesPath(m_data.path()), "0A\r\n0" + std::string(255, 'x') + "\r\n");
    ASSERT_EQ(LoadMovementText(mcPairs), kSuccess);
    std::int16_t index = kUntouched;
    // Empty, all-whitespace and null names fail without writing the index.
    for (const char *blank : {"", "   ", "\t", static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(GetMovementIndex(&index, blank), kFailure);
        EXPECT_EQ(index, kUntouched);
    }
    EXPECT_EQ(GetMovementIndex(&index, std::string(300, 'X').c_str()), kSuccess);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(GetMovementIndex(&index, " A"), kFailure) << "the name is not trimmed";
    EXPECT_EQ(GetMovementIndex(nullptr, "A"), kFailure);
}

// GetMovementTitle loads the list for the class, reads the number and unloads. Asking class
// individuals for number 3 still gives C, a pairs name, because numbers run over the whole file;
// the list loaded before the call is gone afterwards.
TEST_F(LibraryFunctions, MovementTitleLoadsReadsAndUnloads)
{
    Buffer name;
    ASSERT_EQ(LoadMovementText(mcPairs), kSuccess);
    EXPECT_EQ(GetMovementTitle(mcIndividuals, 3, name), kSuccess);
    EXPECT_EQ(name.text(), "C");
    Buffer untouched;
    EXPECT_EQ(GetFirstMvtName(untouched), kFailure) << "the title leaves no list loaded";
    EXPECT_EQ(GetMovementTitle(2, 1, untouched), kFailure);
    EXPECT_EQ(GetMovementTitle(mcPairs, 4, untouched), kFailure);
    EXPECT_TRUE(untouched.untouched());
}

// Each slot sets bits above the low 16, so slot(3) is 0x5A5A0003; the calls must read only the low
// bits to give the same results as the plain values.
TEST_F(LibraryFunctions, SixteenBitArgumentsUseOnlyTheirLowBits)
{
    // A caller's 32-bit slot with garbage above the value it means.
    volatile std::uint32_t garbage = 0x5A5A0000u;
    auto slot = [&](int value) { return static_cast<std::int32_t>(garbage | (value & 0xffff)); };
    Buffer name;
    ASSERT_EQ(LoadMovementText(slot(mcIndividuals)), kSuccess);
    EXPECT_EQ(GetFirstMvtName(name), kSuccess);
    EXPECT_EQ(name.text(), "B");
    EXPECT_EQ(GetMovementName(slot(3), name), kSuccess);
    EXPECT_EQ(name.text(), "C");
    EXPECT_EQ(GetMovementTitle(slot(mcPairs), slot(1), name), kSuccess);
    EXPECT_EQ(name.text(), "A");
    // Tables 7, rounds 6 and winners 1 pick out Test entry 4 alone; players slot(0) means any.
    EXPECT_EQ(Matches(mcPairs, slot(7), slot(0), slot(6), slot(1), mbAny, mtAny, "Any"), std::vector<int>{4});
}

// Two plain files sit beside the library folders and must be skipped; sorting ignores case, so
// blackpools comes before standard and Test before Zeta.
TEST_F(LibraryFunctions, LibrarySearchListsOnlyFoldersSortedWithoutRegardToCase)
{
    for (const char *library : {"standard", "ACBL", "blackpools", "Zeta"})
        fs::create_directories(LibraryPath(library));
    WriteBytes(LibraryPath("stray.txt"), "not a library");
    WriteBytes(LibraryPath("Alpha.idx"), "not a library either");

    std::vector<std::string> libraries;
    Buffer name;
    for (int found = GetFirstLib(name); found; found = GetNexttLib(name))
        libraries.push_back(name.text());
    EXPECT_EQ(libraries, (std::vector<std::string>{"ACBL", "blackpools", "standard", "Test", "Zeta"}));
    EXPECT_EQ(name.text(), "Zeta") << "the failing call leaves the buffer as it was";
    // Closing succeeds even with nothing open, and a search must be started again after a close.
    EXPECT_EQ(GetLibClose(), kSuccess);
    EXPECT_EQ(GetNexttLib(name), kFailure);
    EXPECT_EQ(GetLibClose(), kSuccess);
}

// The library search fails with no libraries folder, with an empty one, and with a null buffer,
// and none of these writes into the buffer.
TEST_F(LibraryFunctions, LibrarySearchFailsWithoutLibraries)
{
    Buffer name;
    EXPECT_EQ(GetNexttLib(name), kFailure) << "before any search";
    fs::remove_all(LibraryPath(""));
    EXPECT_EQ(GetFirstLib(name), kFailure);
    fs::create_directories(LibraryPath(""));
    EXPECT_EQ(GetFirstLib(name), kFailure);
    EXPECT_EQ(GetNexttLib(name), kFailure);
    EXPECT_EQ(GetFirstLib(nullptr), kFailure);
    EXPECT_TRUE(name.untouched());
}

// Each case lists the Test entries expected in index order. Zero means any for tables, players,
// rounds and winners; winners outside 1 and 2, such as 5 or -1, is also any. A reference of Any,
// empty or null is any, otherwise it must match exactly, case included. Balance 0 is a real value,
// so only entry 4 matches it.
TEST_F(LibraryFunctions, EnumerationFindsTheEntriesMatchingEachCriterion)
{
    const struct {
        const char *what;
        std::uint8_t movementClass;
        std::int16_t tables, players, rounds, winners;
        std::uint8_t balance, type;
        const char *reference;
        std::vector<int> expected;
    } cases[] = {
        {"everything of the class", 0, 0, 0, 0, 0, mbAny, 0, "Any", {1, 2, 4}},
        {"winners 5 searches as any", 0, 0, 0, 0, 5, mbAny, 0, "Any", {1, 2, 4}},
        {"negative winners search as any", 0, 0, 0, 0, -1, mbAny, 0, "Any", {1, 2, 4}},
        {"one winner", 0, 0, 0, 0, 1, mbAny, 0, "Any", {2, 4}},
        {"tables", 0, 7, 0, 0, 0, mbAny, 0, "Any", {1, 4}},
        {"players", 0, 0, 10, 0, 0, mbAny, 0, "Any", {2}},
        {"rounds", 0, 0, 0, 6, 0, mbAny, 0, "Any", {4}},
        {"balance", 0, 0, 0, 0, 0, mbBalanced, 0, "Any", {2}},
        {"balance 0 is a balance, not any", 0, 0, 0, 0, 0, mbRoundSwitched, 0, "Any", {4}},
        {"type", 0, 0, 0, 0, 0, mbAny, mtMitchell, "Any", {1, 4}},
        {"reference", 0, 0, 0, 0, 0, mbAny, 0, "Generic", {2, 4}},
        {"empty reference is any", 0, 0, 0, 0, 0, mbAny, 0, "", {1, 2, 4}},
        {"no reference is any", 0, 0, 0, 0, 0, mbAny, 0, nullptr, {1, 2, 4}},
        {"references match exactly", 0, 0, 0, 0, 0, mbAny, 0, "generic", {}},
        {"individuals", 1, 0, 0, 0, 0, mbAny, 0, "Any", {3}},
        {"individuals by type", 1, 0, 0, 0, 0, mbAny, mtiHowelltype, "Any", {3}},
        {"several criteria", 0, 7, 14, 7, 2, 3, mtMitchell, "EBU Manual", {1}},
        {"no class 2", 2, 0, 0, 0, 0, mbAny, 0, "Any", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Matches(c.movementClass, c.tables, c.players, c.rounds, c.winners, c.balance, c.type, c.reference),
                  c.expected)
            << c.what;
    }
}

// Checks call order: next and close before any start, a start with no match, restarting, and a
// start that fails for a missing library.
TEST_F(LibraryFunctions, EnumerationMisuseFails)
{
    std::int16_t fileNo = kUntouched;
    EXPECT_EQ(GetNextMvt(&fileNo), kFailure) << "before any GetFirstMvt";
    EXPECT_EQ(GetMvtClose(), kFailure);

    // No Test entry has 99 tables, so the start fails and fileNo is not written, yet the
    // enumeration counts as open until one close.
    EXPECT_EQ(GetFirstMvt(0, 99, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Test"), kFailure);
    EXPECT_EQ(fileNo, kUntouched);
    EXPECT_EQ(GetNextMvt(&fileNo), kFailure);
    EXPECT_EQ(GetMvtClose(), kSuccess) << "the enumeration stays open when nothing matches";
    EXPECT_EQ(GetMvtClose(), kFailure);

    ASSERT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Test"), kSuccess);
    ASSERT_EQ(GetNextMvt(&fileNo), kSuccess);
    EXPECT_EQ(fileNo, 2);
    ASSERT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Test"), kSuccess);
    EXPECT_EQ(fileNo, 1) << "a second GetFirstMvt starts again";

    EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Missing"), kFailure);
    EXPECT_EQ(GetNextMvt(&fileNo), kFailure) << "the failed start ended the open enumeration";
    EXPECT_EQ(GetMvtClose(), kFailure);
    EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, nullptr, "Any", "Test"), kFailure);
}

// Big holds file number 40000 and an entry 6 whose 40000 tables do not fit 16 bits. The step onto
// 40000 fails and leaves fileNo at 1 but still moves on, so the next step gives 5.
TEST_F(LibraryFunctions, NumbersBeyondSixteenBitsFailWithoutStallingTheEnumeration)
{
    tFileRecord wide = Entry(6, 0, 3, 3, 1, 3, 21, "");
    wide.Tables = 40000;
    AddLibrary("Big", {Entry(1, 0, 3, 3, 1, 3, 21, ""), Entry(40000, 0, 3, 3, 1, 3, 21, ""),
                       Entry(5, 0, 3, 3, 1, 3, 21, ""), wide});
    std::int16_t fileNo = 0;
    ASSERT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Big"), kSuccess);
    EXPECT_EQ(fileNo, 1);
    EXPECT_EQ(GetNextMvt(&fileNo), kFailure);
    EXPECT_EQ(fileNo, 1);
    EXPECT_EQ(GetNextMvt(&fileNo), kSuccess);
    EXPECT_EQ(fileNo, 5);

    std::int16_t tables = kUntouched, rounds, winners, players, balance, brdSets, type;
    Buffer name, reference, page;
    const std::int16_t six = 6;
    // GetDisplay reads the open enumeration's Big index; entry 6's tables cannot be returned, so
    // the call fails before writing any output.
    EXPECT_EQ(GetDisplay(&tables, &rounds, &winners, &players, &balance, &brdSets, &type, &six, name, reference, page),
              kFailure);
    EXPECT_EQ(tables, kUntouched);
    EXPECT_TRUE(name.untouched());
}

// Every bad name must fail in each function that takes a library, with no outputs written and no
// export file created.
TEST_F(LibraryFunctions, LibraryNamesAreNamesNeverPaths)
{
    // A library and a movement just outside the libraries folder, which no name may reach.
    AddLibrary("../outside", {Entry(1, 0, 7, 7, 2, 3, 21, "")});
    // LibraryPath("../outside") resolves beside the libraries folder, so a library name that
    // reached it would find a real index and movement.
    AddMovement(LibraryPath("../outside"), 1, DemoHeader());
    AddMovement(LibraryPath("Test"), 1, DemoHeader());
    const std::string absolute = LibraryPath("Test");
    // Passed through c_str, this name ends after "Te".
    const std::string withNul("Te\0st", 5);

    for (const std::string &bad : {std::string(".."), std::string("."), std::string("../outside"),
                                   std::string("Test/../Test"), std::string("Te\\st"), std::string("Test\n"),
                                   std::string("\x01Test"), absolute}) {
        SCOPED_TRACE(bad);
        std::int16_t fileNo = kUntouched;
        EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", bad.c_str()), kFailure);
        EXPECT_EQ(fileNo, kUntouched);
        EXPECT_EQ(GetMvtClose(), kFailure) << "nothing was opened";
        EXPECT_EQ(OpenDisplayIndex(bad.c_str()), kFailure);
        // Only number[0] starts as kUntouched; the rest are zero and only number[0] is checked.
        std::int16_t number[8] = {kUntouched};
        Buffer texts[6];
        const std::int16_t one = 1;
        EXPECT_EQ(GetDetails(&number[0], &number[1], &number[2], &number[3], &number[4], &number[5], &number[6],
                             &number[7], &one, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], bad.c_str()),
                  kFailure);
        EXPECT_EQ(number[0], kUntouched);
        const std::string target = m_data.file("export.txt");
        EXPECT_EQ(ExportMovement(stQor, 1, bad.c_str(), target.c_str()), kFailure);
        EXPECT_FALSE(fs::exists(target));
    }
    std::int16_t fileNo = 0;
    EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", withNul.c_str()), kFailure)
        << "a name ends at its NUL, and \"Te\" is no library";
    EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Gen\neric", "Test"), kFailure)
        << "a reference with a control character";
    // A 2000-character name is longer than any caller's 1,024-byte buffer.
    EXPECT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", std::string(2000, 'T').c_str()), kFailure);
}

// GetDisplay reads the index opened by OpenDisplayIndex while one is open, otherwise the
// enumeration's index; closing the display index falls back to the enumeration's, and closing the
// enumeration leaves none.
TEST_F(LibraryFunctions, DisplayReadsTheEntryFromTheOpenIndex)
{
    AddLibrary("Other", {Entry(4, 0, 9, 8, 2, 1, 19, "ACBL")});
    std::int16_t tables = kUntouched, rounds = 0, winners = 0, players = 0, balance = 0, brdSets = 0, type = 0;
    Buffer name, reference, page;
    auto display = [&](std::int16_t fileNo) {
        return GetDisplay(&tables, &rounds, &winners, &players, &balance, &brdSets, &type, &fileNo, name, reference,
                          page);
    };
    EXPECT_EQ(display(4), kFailure) << "without an open index";

    std::int16_t fileNo = 0;
    ASSERT_EQ(GetFirstMvt(0, 0, 0, 0, 0, mbAny, 0, &fileNo, "Any", "Test"), kSuccess);
    ASSERT_EQ(display(4), kSuccess);
    // Test entry 4: 7 tables, 6 rounds, 1 winner, 14 players, balance 0, 6 board sets, type 21.
    EXPECT_EQ((std::vector<int>{tables, rounds, winners, players, balance, brdSets, type}),
              (std::vector<int>{7, 6, 1, 14, 0, 6, 21}));
    EXPECT_EQ(name.text(), "\"Movement 4\"");
    EXPECT_EQ(reference.text(), "Generic");
    EXPECT_EQ(page.text(), "p4");
    // A file number not in the index fails and leaves the last results in place, so tables is
    // still 7.
    EXPECT_EQ(display(99), kFailure);
    EXPECT_EQ(tables, 7);

    ASSERT_EQ(OpenDisplayIndex("Other"), kSuccess);
    ASSERT_EQ(display(4), kSuccess);
    EXPECT_EQ(tables, 9);
    EXPECT_EQ(reference.text(), "ACBL");
    EXPECT_EQ(CloseDisplayIndex(), kSuccess);
    EXPECT_EQ(CloseDisplayIndex(), kFailure);
    ASSERT_EQ(display(4), kSuccess) << "back to the enumeration's index";
    EXPECT_EQ(tables, 7);
    EXPECT_EQ(GetMvtClose(), kSuccess);
    EXPECT_EQ(display(4), kFailure);
    EXPECT_EQ(OpenDisplayIndex("Missing"), kFailure);
}

// A 2000-character name comes back as 1,023 characters and a NUL, filling exactly the caller's
// kTextBufferSize bytes; the first guard byte past them stays 'x'.
TEST_F(LibraryFunctions, TextResultsAreCutToTheCallersBuffer)
{
    tFileRecord entry = Entry(1, 0, 3, 3, 1, 3, 21, "");
    entry.Name = std::string(2000, 'n');
    AddLibrary("Long", {entry});
    ASSERT_EQ(OpenDisplayIndex("Long"), kSuccess);
    std::int16_t tables, rounds, winners, players, balance, brdSets, type;
    Buffer name, reference, page;
    const std::int16_t one = 1;
    ASSERT_EQ(GetDisplay(&tables, &rounds, &winners, &players, &balance, &brdSets, &type, &one, name, reference, page),
              kSuccess);
    EXPECT_EQ(name.text(), std::string(kTextBufferSize - 1, 'n'));
    EXPECT_EQ(name.bytes[kTextBufferSize - 1], '\0');
    EXPECT_EQ(name.bytes[kTextBufferSize], 'x');
    EXPECT_EQ(reference.text(), "");
}

// The movement is stored in a folder named standard in lower case; Standard, an empty name,
// whitespace and null all find it there.
TEST_F(LibraryFunctions, DetailsReadTheHeaderFromStandardWhenNoLibraryIsNamed)
{
    AddMovement(LibraryPath("standard"), 7, DemoHeader());
    for (const char *library : {"Standard", "standard", "", "   ", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(library ? library : "null");
        std::int16_t number[8] = {};
        Buffer name, type, description, reference, page, mii;
        const std::int16_t seven = 7;
        ASSERT_EQ(GetDetails(&number[0], &number[1], &number[2], &number[3], &number[4], &number[5], &number[6],
                             &number[7], &seven, name, type, description, reference, page, mii, library),
                  kSuccess);
        // Against DemoHeader: tables 3, rounds 2, winners 2, boards per set 4, players 6, board
        // sets 2, balance 1, then 0.
        EXPECT_EQ(std::vector<int>(number, number + 8), (std::vector<int>{3, 2, 2, 4, 6, 2, 1, 0}));
        EXPECT_EQ(name.text(), "\"Demo\"");
        EXPECT_EQ(type.text(), "C");
        EXPECT_EQ(description.text(), "\"Three tables\",\"two rounds\"");
        EXPECT_EQ(reference.text(), "EBU Manual");
        EXPECT_EQ(page.text(), "12");
        EXPECT_EQ(mii.text(), "0.2500");
    }
}

TEST_F(LibraryFunctions, DetailsWriteMiiWithTheLocalesDecimalSeparator)
{
    AddMovement(LibraryPath("Standard"), 7, DemoHeader());
    // The default locale is put back before any assertion, so a failing ASSERT cannot leave the
    // German default set for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::int16_t number[8] = {};
    Buffer texts[6];
    const std::int16_t seven = 7;
    const int result = GetDetails(&number[0], &number[1], &number[2], &number[3], &number[4], &number[5], &number[6],
                                  &number[7], &seven, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], "");
    QLocale::setDefault(previous);
    ASSERT_EQ(result, kSuccess);
    EXPECT_EQ(texts[5].text(), "0,2500");
}

// Missing and negative file numbers fail without writing; a movement with type 0 gives an empty
// type name. Reading details must not disturb a type list the caller loaded, so GetNextMvtName
// still goes from A to C.
TEST_F(LibraryFunctions, DetailsLeaveTheCallersTypeListAndFailForMissingMovements)
{
    TMovementRecord untyped = DemoHeader();
    untyped.MovementType = 0;
    AddMovement(LibraryPath("Standard"), 7, DemoHeader());
    AddMovement(LibraryPath("Standard"), 8, untyped);
    Buffer name;
    ASSERT_EQ(LoadMovementText(mcPairs), kSuccess);
    ASSERT_EQ(GetFirstMvtName(name), kSuccess);

    std::int16_t number[8] = {kUntouched};
    Buffer texts[6];
    auto details = [&](std::int16_t fileNo) {
        return GetDetails(&number[0], &number[1], &number[2], &number[3], &number[4], &number[5], &number[6],
                          &number[7], &fileNo, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], "Standard");
    };
    EXPECT_EQ(details(9), kFailure);
    EXPECT_EQ(details(-7), kFailure);
    EXPECT_EQ(number[0], kUntouched);
    EXPECT_TRUE(texts[0].untouched());
    ASSERT_EQ(details(8), kSuccess);
    EXPECT_EQ(texts[1].text(), "") << "type 0 has no name";
    ASSERT_EQ(details(7), kSuccess);

    EXPECT_EQ(GetNextMvtName(name), kSuccess) << "the caller's enumeration goes on";
    EXPECT_EQ(name.text(), "C");
    // Null pointers for the seventh number and for the file number fail the call.
    EXPECT_EQ(GetDetails(&number[0], &number[1], &number[2], &number[3], &number[4], &number[5], &number[6], nullptr,
                         nullptr, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], "Standard"),
              kFailure);
}

// Every format from stQor to stDGrid must write a non-empty file; the bad-argument calls after
// that must each fail and write nothing.
TEST_F(LibraryFunctions, ExportWritesEveryFormatAndNothingForBadArguments)
{
    AddMovement(LibraryPath("Standard"), 7, DemoHeader());
    const std::string target = m_data.file("export.txt");
    for (int format = stQor; format <= stDGrid; ++format) {
        EXPECT_EQ(ExportMovement(static_cast<std::int16_t>(format), 7, "", target.c_str()), kSuccess) << format;
        EXPECT_GT(fs::file_size(target), 0u) << format;
        fs::remove(target);
    }
    // The stored movement has no table records: its three tables are written empty.
    ASSERT_EQ(ExportMovement(stQor, 7, "Standard", target.c_str()), kSuccess);
    EXPECT_EQ(ReadBytes(target), "000000000000000000\r\n000000000000000000\r\n");
    fs::remove(target);

    EXPECT_EQ(ExportMovement(stDGrid + 1, 7, "", target.c_str()), kFailure) << "no such format";
    EXPECT_EQ(ExportMovement(-1, 7, "", target.c_str()), kFailure);
    // This fails, so the format's bits above the low byte are not dropped.
    EXPECT_EQ(ExportMovement(256 + stQor, 7, "", target.c_str()), kFailure);
    EXPECT_EQ(ExportMovement(stQor, 9, "", target.c_str()), kFailure);
    EXPECT_EQ(ExportMovement(stQor, 7, "", ""), kFailure);
    EXPECT_EQ(ExportMovement(stQor, 7, "", nullptr), kFailure);
    // The file name is read as far as every text argument, never past the caller's 1,024 bytes.
    const auto unended = std::make_unique<char[]>(kTextBufferSize);
    std::memset(unended.get(), 'a', kTextBufferSize);
    // The buffer has no NUL within kTextBufferSize bytes, so the call must fail rather than read
    // past it.
    EXPECT_EQ(ExportMovement(stQor, 7, "", unended.get()), kFailure);
    EXPECT_FALSE(fs::exists(target));
}

// XDG_CONFIG_HOME points the user settings at a scratch folder, so the AppPath written here stays
// out of the real settings. With no folder set and none stored the search fails rather than
// falling back to the current folder; a stored AppPath is used, and a folder set explicitly takes
// over from it.
TEST_F(LibraryFunctions, DataFolderIsTheStoredAppPathUnlessOneIsSet)
{
    ScratchFolder config;
    const char *previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    SetLibraryDataFolder(std::string());

    Buffer name;
    EXPECT_EQ(LibraryDataFolder(), "");
    EXPECT_EQ(GetFirstLib(name), kFailure) << "no data folder: not the current folder";
    EXPECT_EQ(LoadMovementText(mcPairs), kFailure);

    TSettings(TSettings::UserSettingsFile()).WriteString(kProfileSection, "AppPath", m_data.path());
    EXPECT_EQ(LibraryDataFolder(), m_data.path());
    EXPECT_EQ(GetFirstLib(name), kSuccess);
    EXPECT_EQ(name.text(), "Test");

    ScratchFolder other;
    SetLibraryDataFolder(other.path());
    EXPECT_EQ(LibraryDataFolder(), other.path());
    // The other folder has no libraries subfolder, so the search fails.
    EXPECT_EQ(GetFirstLib(name), kFailure);

    // The variable is put back as it was, or removed if it had not been set.
    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
