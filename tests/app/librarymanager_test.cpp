/*
 * Tests TLibraryManager on a started desk: making, copying into, deleting from, exporting,
 * importing and restoring libraries, and how the workbench reacts when the library it holds
 * changes. RawZip builds archives field by field, so a test can state sizes, checksums, file modes
 * and names that no archiver would produce. Snapshot records every path with its bytes, so a
 * refused or failed operation can be shown to have changed nothing. The fixture starts the desk,
 * keeps its workbench and makes a manager over the data folder and the install; MakeLibrary fills
 * a new library with copies of Standard's movements.
 */
#include "app/librarymanager.h"
#include "app/recentmovements.h"
#include "app/workbench.h"
#include "browser/librarylist.h"
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "workbenchfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// A zip entry written byte by byte, so a test can declare what no archiver would write.
struct RawEntry {
    std::string name;
    std::string data;
    std::uint32_t declared = 0xFFFFFFFF; // the size stated once unpacked; the data's own size when left
    // Unix file type and permissions, written into the high half of the central record's external
    // attributes; 0100644 is a plain file and 0120777 a symbolic link.
    std::uint32_t unixMode = 0100644;
    // Flips the lowest bit of the stored CRC, so the header no longer matches the data.
    bool badChecksum = false;
};

// Bitwise CRC-32 over the bytes, as zip entries carry it. The term 0 - (crc & 1) is all ones when
// the low bit is set and zero otherwise, so the polynomial is XORed in without a branch; the
// result is complemented at the end.
std::uint32_t Crc32(const std::string &bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Appends the value low byte first, as zip fields are stored: Put(out, 0x0102, 2) appends 0x02
// then 0x01.
void Put(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes every local header with its data first, then the central directory, then the end record.
// Each entry is stored uncompressed, so the packed size is always the data's length and only the
// unpacked size can be declared otherwise.
std::string RawZip(const std::vector<RawEntry> &entries)
{
    std::string local;
    std::string central;
    for (const RawEntry &entry : entries) {
        const std::uint32_t crc = Crc32(entry.data) ^ (entry.badChecksum ? 1u : 0u);
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        const std::uint32_t declared = entry.declared == 0xFFFFFFFF ? size : entry.declared;
        // Taken before the header is appended, so the central record points at the start of this
        // entry's local header.
        const auto offset = static_cast<std::uint32_t>(local.size());
        const auto nameLength = static_cast<std::uint32_t>(entry.name.size());
        Put(local, 0x04034b50, 4);
        // Version needed, flags, method, time and a fixed date field, in the order the local
        // header lays them out.
        Put(local, 20, 2);
        Put(local, 0, 2);
        Put(local, 0, 2); // stored
        Put(local, 0, 2);
        Put(local, 0x21, 2);
        Put(local, crc, 4);
        Put(local, size, 4);
        Put(local, declared, 4);
        Put(local, nameLength, 2);
        Put(local, 0, 2);
        local += entry.name + entry.data;

        Put(central, 0x02014b50, 4);
        Put(central, (3u << 8) | 20u, 2); // made on Unix
        // After version made by come version needed, flags, method, time, date, checksum, both
        // sizes, the name, extra and comment lengths, starting disk, internal attributes, external
        // attributes and the local offset.
        Put(central, 20, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0x21, 2);
        Put(central, crc, 4);
        Put(central, size, 4);
        Put(central, declared, 4);
        Put(central, nameLength, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, entry.unixMode << 16, 4);
        Put(central, offset, 4);
        central += entry.name;
    }
    std::string end;
    Put(end, 0x06054b50, 4);
    // Two zero disk numbers in one four-byte write, then the entry count for this disk and in
    // total; 10,000 entries still fit the two-byte counts.
    Put(end, 0, 4);
    Put(end, static_cast<std::uint32_t>(entries.size()), 2);
    Put(end, static_cast<std::uint32_t>(entries.size()), 2);
    Put(end, static_cast<std::uint32_t>(central.size()), 4);
    // The central directory begins right after the last local entry, so its offset is the length
    // of the local part.
    Put(end, static_cast<std::uint32_t>(local.size()), 4);
    Put(end, 0, 2);
    return local + central + end;
}

// Every file and folder under `folder` with its bytes, so a test can see that nothing changed.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string &folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        files.emplace_back(name, entry.is_regular_file() ? ReadBytes(entry.path().string()) : std::string("<folder>"));
    }
    // Sorting makes two snapshots compare equal whatever order the walk visits entries in. Folders
    // are recorded as "<folder>", so even an added empty folder shows up.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> EntryNames(const std::string &archive)
{
    std::vector<std::string> names = TZipArchive(archive).EntryNames();
    std::sort(names.begin(), names.end());
    return names;
}

// File numbers in index order; entry 0 is the library's own entry, so a new library gives {0}.
std::vector<int> IndexNumbers(const std::string &path)
{
    std::vector<int> numbers;
    auto index = TIndexFile::Create(path);
    for (int i = 0; i < index->Count(); ++i)
        numbers.push_back(index->Entry(i).FileNo);
    return numbers;
}

class LibraryManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bench = &desk.Start();
        manager = std::make_unique<TLibraryManager>(desk.appPath(), desk.install());
    }

    std::string libraries() const { return JoinPath(desk.appPath(), "libraries"); }

    // A library of one's own holding copies of Standard's movements under 1, 2, ...
    void MakeLibrary(const std::string &name, const std::vector<int> &fromStandard)
    {
        // Copies take the next numbers in the order given, so {1, 2, 3, 4, 1, 2, 3} yields
        // movements 1 to 7 even though Standard's numbers repeat.
        ASSERT_TRUE(manager->NewLibrary(name));
        auto index = OpenLibraryIndex(desk.appPath(), name);
        manager->CopyMovements(kDefaultLibrary, fromStandard, name, *index);
    }

    Desk desk;
    TWorkbench *bench = nullptr;
    std::unique_ptr<TLibraryManager> manager;
};

} // namespace

TEST_F(LibraryManager, ANewLibraryIsAFolderWithAnIndexHoldingOnlyTheLibraryEntry)
{
    ASSERT_TRUE(manager->NewLibrary("Club nights"));
    EXPECT_EQ(IndexNumbers(JoinPath(desk.library("Club nights"), "Index.idx")), std::vector<int>{0});
    // An empty name returns false, whereas each bad name below throws.
    EXPECT_FALSE(manager->NewLibrary("")) << "an empty name makes nothing";
}

TEST_F(LibraryManager, ABadLibraryNameGivesTheMessageAndNoFolder)
{
    const auto before = Snapshot(libraries());
    const struct {
        std::string name;
        const char *message;
    } cases[] = {
        {"a/b", kBadLibraryNameMessage},       {"a\\b", kBadLibraryNameMessage},
        {"..", kBadLibraryNameMessage},        {".", kBadLibraryNameMessage},
        {".hidden", kBadLibraryNameMessage},   {"trailing ", kBadLibraryNameMessage},
        {"trailing.", kBadLibraryNameMessage}, {"tab\there", kBadLibraryNameMessage},
        {"CON", kBadLibraryNameMessage},       {"lpt1", kBadLibraryNameMessage},
        {"Nul.txt", kBadLibraryNameMessage},   {"what?", kBadLibraryNameMessage},
        {"a:b", kBadLibraryNameMessage},       {"a*b", kBadLibraryNameMessage},
        {"standard", kLibraryExistsMessage},   {std::string(1024, 'x'), kNameTooLongMessage},
    };
    // Each bad name must throw ELibraryError with its own message; the snapshot after the loop
    // shows that none left a folder behind.
    for (const auto &[name, message] : cases) {
        try {
            manager->NewLibrary(name);
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const ELibraryError &error) {
            EXPECT_STREQ(error.what(), message) << name;
        }
    }
    EXPECT_EQ(Snapshot(libraries()), before);
    EXPECT_TRUE(IsValidLibraryName("Club nights 2026 (Tuesday)"));
    // Reserved device names match only whole or before an extension: "Nul.txt" is refused but
    // "CONTRACT" is allowed.
    EXPECT_TRUE(IsValidLibraryName("CONTRACT"));
}

TEST_F(LibraryManager, CopyingThreeIntoALibraryWhoseLastIsSevenGivesEightNineAndTen)
{
    MakeLibrary("Mine", {1, 2, 3, 4, 1, 2, 3});
    auto index = OpenLibraryIndex(desk.appPath(), "Mine");
    ASSERT_EQ(index->LastFileNo(), 7);

    // New numbers continue from the index's last, 7, so 2, 3 and 4 become 8, 9 and 10. The index
    // entry takes its name from the copied movement's header.
    EXPECT_EQ(manager->CopyMovements(kDefaultLibrary, {2, 3, 4}, "Mine", *index), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(IndexNumbers(JoinPath(desk.library("Mine"), "Index.idx")),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ReadBytes(desk.movement(8, "Mine")), ReadBytes(desk.movement(2)));
    EXPECT_EQ(ReadBytes(desk.movement(10, "Mine")), ReadBytes(desk.movement(4)));
    EXPECT_EQ(index->FindEntry(9)->Name, TMovementFile::Create(desk.movement(3))->GetHeader()->Name);

    EXPECT_EQ(manager->DeleteMovements("Mine", *index, {10}), std::vector<int>{});
    EXPECT_FALSE(fs::exists(desk.movement(10, "Mine")));
    // Numbers follow the index's last entry, so once 10 is deleted the next copy takes 10 again.
    EXPECT_EQ(manager->CopyMovements(kDefaultLibrary, {1}, "Mine", *index), std::vector<int>{10})
        << "deleting the last and copying one reuses its number";
}

TEST_F(LibraryManager, CopyingFromTheSameLibraryIsRefused)
{
    auto index = OpenLibraryIndex(desk.appPath(), kDefaultLibrary);
    try {
        // Lower-case "standard" still names the default library, so the copy is refused as a copy
        // into itself.
        manager->CopyMovements("standard", {1}, kDefaultLibrary, *index);
        FAIL();
    } catch (const ELibraryError &error) {
        EXPECT_STREQ(error.what(), kSameLibraryCopyMessage);
    }
}

TEST_F(LibraryManager, DeletingANumberNotInTheIndexDeletesNothing)
{
    MakeLibrary("Mine", {1, 2});
    const auto before = Snapshot(desk.library("Mine"));
    auto index = OpenLibraryIndex(desk.appPath(), "Mine");
    try {
        // Number 5 is missing, so the call throws, and number 1, though present, is kept: all
        // numbers are checked before any file goes.
        manager->DeleteMovements("Mine", *index, {1, 5});
        FAIL();
    } catch (const EControlException &error) {
        EXPECT_STREQ(error.what(), "File not found; delete failed");
    }
    EXPECT_EQ(Snapshot(desk.library("Mine")), before);
}

TEST_F(LibraryManager, DeletingNeverFollowsALinkOutOfTheLibrary)
{
    MakeLibrary("Mine", {1, 2});
    const std::string outside = desk.scratch.file("precious.mvt");
    WriteBytes(outside, "keep me");
    fs::create_directory(desk.scratch.file("elsewhere"));
    WriteBytes(desk.scratch.file("elsewhere/kept.txt"), "keep me too");
    // Movement 2 is replaced by a link to a file outside; a link to a folder sits beside it.
    fs::remove(desk.movement(2, "Mine"));
    fs::create_symlink(outside, desk.movement(2, "Mine"));
    fs::create_directory_symlink(desk.scratch.file("elsewhere"), JoinPath(desk.library("Mine"), "linked"));

    auto index = OpenLibraryIndex(desk.appPath(), "Mine");
    // Deleting removes the link itself; the file it points at keeps its bytes.
    EXPECT_EQ(manager->DeleteMovements("Mine", *index, {2}), std::vector<int>{});
    EXPECT_FALSE(fs::exists(fs::symlink_status(desk.movement(2, "Mine"))));
    EXPECT_EQ(ReadBytes(outside), "keep me");

    TSettings settings(desk.paths.settingsFile);
    RememberMovement(settings, "Mine", "M00001.mvt");
    // Removing the library must not descend through the folder link inside it, and must drop the
    // MnuMine keys that RememberMovement wrote.
    manager->DeleteLibrary("Mine", settings);
    EXPECT_FALSE(fs::exists(desk.library("Mine")));
    EXPECT_EQ(ReadBytes(desk.scratch.file("elsewhere/kept.txt")), "keep me too");
    EXPECT_FALSE(settings.ValueExists(kProfileSection, "MnuMine"));
    EXPECT_FALSE(settings.ValueExists(kProfileSection, "MnuMine1"));

    // A library folder that is itself a link loses only the link.
    fs::create_directory_symlink(desk.scratch.file("elsewhere"), desk.library("Linked"));
    manager->DeleteLibrary("Linked", settings);
    EXPECT_FALSE(fs::exists(fs::symlink_status(desk.library("Linked"))));
    EXPECT_EQ(ReadBytes(desk.scratch.file("elsewhere/kept.txt")), "keep me too");

    // Standard cannot be deleted, even when named in lower case.
    EXPECT_THROW(manager->DeleteLibrary("standard", settings), ELibraryError) << "the program needs it to start";
}

TEST_F(LibraryManager, ExportingToAnExistingArchiveReplacesItsWholeContent)
{
    MakeLibrary("Mine", {1, 2});
    manager->WriteDescription("Mine", {"My club", "Tuesdays"});
    const std::string archive = desk.scratch.file("Mine.zip");
    {
        TZipWriter old(archive);
        old.AddBytes("Other\\M00009.mvt", "old");
        old.Commit();
    }
    // The old Other entry is gone rather than kept beside the new ones. Entries are named with
    // backslashes, yet ReadEntry finds one by its forward-slash name.
    manager->ExportLibrary("Mine", archive);
    EXPECT_EQ(EntryNames(archive),
              (std::vector<std::string>{"Mine\\Index.idx", "Mine\\M00001.mvt", "Mine\\M00002.mvt", "Mine\\head.txt"}));
    EXPECT_EQ(TZipArchive(archive).ReadEntry("Mine/head.txt"), "My club\r\nTuesdays\r\n");

    WriteBytes(archive, "not an archive at all");
    // A file at the target that is not an archive is overwritten too.
    manager->ExportLibrary("Mine", archive);
    EXPECT_EQ(EntryNames(archive).size(), 4u);

    try {
        manager->ExportLibrary("Mine", desk.scratch.file("no such folder/Mine.zip"));
        FAIL();
    } catch (const ELibraryError &error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Export failed")) << error.what();
    }
}

TEST_F(LibraryManager, AnExportedLibraryImportsBackWhole)
{
    MakeLibrary("Mine", {1, 2, 3});
    const auto exported = Snapshot(desk.library("Mine"));
    const std::string archive = desk.scratch.file("Mine.zip");
    manager->ExportLibrary("Mine", archive);
    TSettings settings(desk.paths.settingsFile);
    manager->DeleteLibrary("Mine", settings);

    // With Mine deleted, the plan takes the library name from the archive and reports no existing
    // library to replace.
    const TImportPlan plan = manager->CheckImport(archive);
    EXPECT_EQ(plan.library, "Mine");
    EXPECT_EQ(plan.existing, "");
    manager->Import(plan);
    EXPECT_EQ(Snapshot(desk.library("Mine")), exported);
    EXPECT_EQ(ListLibraries(desk.appPath()), (std::vector<std::string>{"Mine", "Standard"}));
    // No entry whose name begins with .import may remain in the data folder after a successful
    // import.
    for (const auto &entry : fs::directory_iterator(desk.appPath()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".import")) << "no scratch folder left";
}

TEST_F(LibraryManager, TwoSpellingsOfTheTopFolderAreTwoLibraries)
{
    const std::string archive = desk.scratch.file("Mine.zip");
    // The two top folders differ only in case, so they count as two libraries, and an archive
    // holding more than one is refused.
    WriteBytes(archive, RawZip({{"Mine\\M00002.mvt", "x"}, {"mine/head.txt", "From the archive"}}));
    EXPECT_THROW(manager->CheckImport(archive), ELibraryError);
}

TEST_F(LibraryManager, ImportingOverALibraryReplacesItsFilesAndKeepsOthers)
{
    MakeLibrary("Mine", {1, 2});
    const std::string archive = desk.scratch.file("Mine.zip");
    // The archive holds no index, so the library's own index stays {0, 1, 2}, while M00002 and
    // head.txt are replaced and M00001 is left alone.
    WriteBytes(archive,
               RawZip({{"Mine\\M00002.mvt", ReadBytes(desk.movement(4))}, {"Mine/head.txt", "From the archive"}}));
    const TImportPlan plan = manager->CheckImport(archive);
    EXPECT_EQ(plan.existing, "Mine");
    manager->Import(plan);
    EXPECT_EQ(ReadBytes(desk.movement(1, "Mine")), ReadBytes(desk.movement(1)));
    EXPECT_EQ(ReadBytes(desk.movement(2, "Mine")), ReadBytes(desk.movement(4)));
    EXPECT_EQ(ReadBytes(JoinPath(desk.library("Mine"), "head.txt")), "From the archive");
    EXPECT_EQ(IndexNumbers(JoinPath(desk.library("Mine"), "Index.idx")), (std::vector<int>{0, 1, 2}));
}

TEST_F(LibraryManager, AnImportThatFailsHalfwayLeavesTheLibraryAsItWas)
{
    MakeLibrary("Mine", {1, 2});
    const auto before = Snapshot(libraries());
    const std::string archive = desk.scratch.file("Mine.zip");
    WriteBytes(archive,
               RawZip({{"Mine\\head.txt", "first"}, {"Mine\\M00001.mvt", "damaged", 0xFFFFFFFF, 0100644, true}}));
    const TImportPlan plan = manager->CheckImport(archive);
    EXPECT_THROW(manager->Import(plan), ELibraryError);
    EXPECT_EQ(Snapshot(libraries()), before);
}

TEST_F(LibraryManager, AHostileArchiveIsRefusedNamingTheEntryWithNothingWritten)
{
    const std::string movement = ReadBytes(desk.movement(1));
    std::vector<RawEntry> many;
    // Names run from M10000.mvt to M19999.mvt, all distinct and well formed, so only their count
    // can get the archive refused.
    for (int i = 0; i < 10000; ++i)
        many.push_back({"Many/M" + std::to_string(10000 + i) + ".mvt", "x"});
    const struct {
        const char *what;
        std::vector<RawEntry> entries;
        std::string named; // the entry the message names; empty when the archive as a whole is refused
    } cases[] = {
        {"climbs out", {{"Evil/M00001.mvt", movement}, {"Evil/../../escaped.txt", "x"}}, "Evil/../../escaped.txt"},
        {"climbs out with backslashes", {{"..\\escaped.txt", "x"}}, "..\\escaped.txt"},
        {"climbs inside", {{"Evil/sub/../M00001.mvt", movement}}, "Evil/sub/../M00001.mvt"},
        {"absolute", {{"/tmp/escaped.txt", "x"}}, "/tmp/escaped.txt"},
        {"absolute with backslash", {{"\\escaped.txt", "x"}}, "\\escaped.txt"},
        {"drive letter", {{"C:\\escaped.txt", "x"}}, "C:\\escaped.txt"},
        {"named ..", {{"..", "x"}}, ".."},
        {"a link", {{"Evil/M00001.mvt", "/etc/passwd", 0xFFFFFFFF, 0120777}}, "Evil/M00001.mvt"},
        {"two top folders", {{"One/M00001.mvt", movement}, {"Two/M00001.mvt", movement}}, "Two/M00001.mvt"},
        {"a file outside any library", {{"loose.txt", "x"}}, "loose.txt"},
        {"a folder inside the library", {{"Evil/sub/M00001.mvt", movement}}, "Evil/sub/M00001.mvt"},
        {"a control character", {{"Evil/M0\n.mvt", "x"}}, "Evil/M0\n.mvt"},
        {"a reserved top folder", {{"CON/M00001.mvt", "x"}}, "CON/M00001.mvt"},
        {"the same file twice", {{"Evil/M00001.mvt", movement}, {"Evil\\m00001.MVT", movement}}, "Evil\\m00001.MVT"},
        {"2 GB declared", {{"Big/M00001.mvt", "x", 0x80000000u}}, "Big/M00001.mvt"},
        {"10,000 entries", many, ""},
        {"no library at all", {}, ""},
    };
    const auto before = Snapshot(desk.appPath());
    // The refusal may come from CheckImport or from Import. Either way the message starts with the
    // archive path, quotes the offending entry where there is one, and nothing under the data
    // folder changes.
    for (const auto &[what, entries, named] : cases) {
        const std::string archive = desk.scratch.file("hostile.zip");
        WriteBytes(archive, RawZip(entries));
        try {
            manager->Import(manager->CheckImport(archive));
            ADD_FAILURE() << what << ": imported";
        } catch (const ELibraryError &error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("The archive " + archive + " cannot be imported"))
                << what << ": " << message;
            if (!named.empty()) {
                EXPECT_NE(message.find("\"" + named + "\""), std::string::npos) << what << ": " << message;
            }
        }
        EXPECT_EQ(Snapshot(desk.appPath()), before) << what;
    }
    // No climbing entry produced escaped.txt in the scratch folder either.
    EXPECT_FALSE(fs::exists(desk.scratch.file("escaped.txt")));
}

TEST_F(LibraryManager, RestoringPutsBackTheShippedFilesAndKeepsTheOthers)
{
    const std::string shipped = ReadBytes(desk.movement(1));
    WriteBytes(desk.movement(1), "changed");
    WriteBytes(desk.movement(77), "my own");
    // Only files shipped with the install are written back: the edited movement 1 returns to its
    // shipped bytes and the added 77 stays.
    manager->RestoreLibrary("standard");
    EXPECT_EQ(ReadBytes(desk.movement(1)), shipped);
    EXPECT_EQ(ReadBytes(desk.movement(77)), "my own");

    MakeLibrary("Mine", {1});
    try {
        // A library absent from the install cannot be restored.
        manager->RestoreLibrary("Mine");
        FAIL();
    } catch (const ELibraryError &error) {
        EXPECT_STREQ(error.what(), "Library Mine not found in original installation");
    }
}

TEST_F(LibraryManager, SaveInOtherFilesTheMovementInTheChosenLibraryAndOpensItThere)
{
    MakeLibrary("Mine", {1, 2});
    ASSERT_TRUE(bench->OpenMovement(desk.movement(3)));
    // Mine holds 1 and 2, so the saved copy becomes number 3 there, and the workbench switches to
    // Mine with that file open.
    ASSERT_TRUE(bench->SaveInLibrary("Mine"));
    EXPECT_EQ(bench->Library(), "Mine");
    ASSERT_TRUE(bench->MovementOpen());
    EXPECT_EQ(bench->Movement()->FileName(), desk.movement(3, "Mine"));
    EXPECT_EQ(ReadBytes(desk.movement(3, "Mine")), ReadBytes(desk.movement(3)));
    EXPECT_EQ(IndexNumbers(JoinPath(desk.library("Mine"), "Index.idx")), (std::vector<int>{0, 1, 2, 3}));

    // A reference library never takes it: the previous library stays selected.
    EXPECT_FALSE(bench->SaveInLibrary("Standard"));
    EXPECT_EQ(bench->Library(), "Mine");
    EXPECT_NE(desk.host.messages.back().find("reference library"), std::string::npos);
}

TEST_F(LibraryManager, CopyingIntoTheSelectedLibraryAsksAboutTheOpenMovementAndOpensItAgain)
{
    MakeLibrary("Mine", {1, 2});
    ASSERT_TRUE(bench->ChangeLibrary("Mine"));
    ASSERT_TRUE(bench->OpenMovement(desk.movement(2, "Mine")));
    TMovementRecord header = *bench->Movement()->GetHeader();
    header.Name = "Changed";
    bench->Movement()->SetHeader(header);
    // Queues the answer to the save question the copy asks, so the in-memory name change is saved
    // before the movement is opened again.
    desk.host.replies.push_back(TReply::Yes);

    EXPECT_EQ(bench->CopyMovementsFrom(kDefaultLibrary, {3, 4}), (std::vector<int>{3, 4}));
    EXPECT_EQ(desk.host.questions.back(), kSaveQuestion);
    ASSERT_TRUE(bench->MovementOpen());
    EXPECT_EQ(bench->Movement()->GetHeader()->Name, "Changed");
    EXPECT_EQ(bench->Movement()->GetShortName(), "M00002.mvt");
    // The workbench's own index sees the copies, so its last number is 4.
    EXPECT_EQ(bench->Index()->LastFileNo(), 4);
}

TEST_F(LibraryManager, AnImportIntoTheSelectedLibraryIsNotOverwrittenByTheIndexHeldBefore)
{
    MakeLibrary("Mine", {1, 2});
    ASSERT_TRUE(bench->ChangeLibrary("Mine"));
    const std::string archive = desk.scratch.file("Mine.zip");
    // The archive's index has Standard's four entries.
    WriteBytes(archive, RawZip({{"Mine\\Index.idx", ReadBytes(JoinPath(desk.library(), "Index.idx"))}}));

    // The workbench gives up the library before the import and reloads it afterwards. The copy
    // therefore continues from the imported index's last number, 4, and gets 5, and Finish writes
    // nothing older over it, as the final index shows.
    ASSERT_TRUE(bench->ReleaseLibrary());
    manager->Import(manager->CheckImport(archive));
    bench->ReloadLibrary();
    EXPECT_EQ(bench->CopyMovementsFrom(kDefaultLibrary, {1}), std::vector<int>{5});
    bench->Finish(std::nullopt);
    EXPECT_EQ(IndexNumbers(JoinPath(desk.library("Mine"), "Index.idx")), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}
