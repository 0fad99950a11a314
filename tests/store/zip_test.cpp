/*
 * Tests the zip store end to end. Each test builds an archive in a fresh ScratchFolder with
 * TZipWriter, through MakeArchive, then reads it back with TZipArchive or unpacks it with
 * ExtractZip and checks the files on disk with FilesUnder and ReadBytes. The tests cover four
 * behaviours. Entry names with either separator are kept or flattened. Unsafe names or links on an
 * entry's way make ExtractZip throw EInOutError before anything is written. Existing files are
 * replaced whatever the case of their names. Commit either replaces an old archive whole or leaves
 * it as it was.
 */
#include "store/errors.h"
#include "store/zip.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tavrin;
using tavrin::test::ReadBytes;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

namespace fs = std::filesystem;

namespace {

// Adds the entries in the given order and returns the archive's path. Because the name has a
// default, a second call with the same folder overwrites the first archive, which the replace test
// relies on.
std::string MakeArchive(const ScratchFolder &folder, const std::vector<std::pair<std::string, std::string>> &entries,
                        const std::string &name = "archive.zip")
{
    TZipWriter writer(folder.file(name));
    for (const auto &[entry, bytes] : entries)
        writer.AddBytes(entry, bytes);
    // The replace test shows that a failed Commit leaves an older archive at the path byte for
    // byte, so the archive here is on disk only once this call returns.
    writer.Commit();
    return folder.file(name);
}

// Lists regular files as paths relative to folder. Folders, such as the one an empty "Empty/"
// entry makes, are not listed.
std::vector<std::string> FilesUnder(const std::string &folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overloads make a missing folder give an empty list instead of throwing, so
    // "nothing was written" can be checked even when the target was never created.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).string());
    }
    // Plain byte order puts upper case before lower case, so "standard/M00009.mvt" sorts ahead of
    // "standard/index.idx" in the case test.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Backslash and slash both count as separators: "Standard\\Index.idx" and "Standard/M00001.mvt"
// share one folder, and the mixed "Standard/sub\\head.txt" makes two levels.
TEST(Zip, StoredPathsWithEitherSeparatorAreKeptOrDropped)
{
    ScratchFolder folder;
    const std::string archive = MakeArchive(folder, {{"Standard\\Index.idx", "index"},
                                                     {"Standard/M00001.mvt", "movement"},
                                                     {"Standard/sub\\head.txt", "head"},
                                                     {"Empty/", ""}});

    ExtractZip(archive, folder.file("keep"), TZipPaths::Keep);
    EXPECT_EQ(FilesUnder(folder.file("keep")),
              (std::vector<std::string>{"Standard/Index.idx", "Standard/M00001.mvt", "Standard/sub/head.txt"}));
    EXPECT_EQ(ReadBytes(folder.file("keep/Standard/sub/head.txt")), "head");
    EXPECT_TRUE(fs::is_directory(folder.file("keep/Empty")));

    // With Drop each entry keeps only its last component, so all three files land directly in
    // "drop" and the folder entry makes nothing.
    ExtractZip(archive, folder.file("drop"), TZipPaths::Drop);
    EXPECT_EQ(FilesUnder(folder.file("drop")), (std::vector<std::string>{"Index.idx", "M00001.mvt", "head.txt"}));
    EXPECT_FALSE(fs::exists(folder.file("drop/Empty")));
}

TEST(Zip, UnsafeEntryNamesRefuseTheWholeArchive)
{
    // The names leave the target in three ways: by going up through "..", by starting at a root
    // with either separator, or by naming a drive, with or without a separator after the colon.
    const std::vector<std::string> unsafe = {
        "../outside.txt", "a/../../outside.txt", "a\\..\\..\\outside.txt", "/etc/outside.txt",
        "\\outside.txt", "C:\\outside.txt", "c:outside.txt",
    };
    for (const std::string &name : unsafe) {
        ScratchFolder folder;
        // "first.txt" comes ahead of the bad entry, so extraction that wrote good entries before
        // meeting a bad one would leave a file and fail the check below.
        const std::string archive = MakeArchive(folder, {{"first.txt", "written?"}, {name, "escaped"}});
        for (TZipPaths paths : {TZipPaths::Keep, TZipPaths::Drop}) {
            // The target is nested, so a one-level escape such as "../outside.txt" would land in
            // "target" and show up in FilesUnder. The outside.txt check after the loop covers
            // deeper escapes.
            EXPECT_THROW(ExtractZip(archive, folder.file("target/inner"), paths), EInOutError) << name;
            EXPECT_TRUE(FilesUnder(folder.file("target")).empty()) << name << ": nothing may be written";
        }
        EXPECT_FALSE(fs::exists(folder.file("outside.txt")));
    }
}

TEST(Zip, DotsThatStayInsideAreHarmless)
{
    ScratchFolder folder;
    // "a/./b/../c.txt" resolves to "a/c.txt", which stays inside the target, so it is extracted
    // there and not refused.
    const std::string archive = MakeArchive(folder, {{"a/./b/../c.txt", "c"}});
    ExtractZip(archive, folder.file("target"), TZipPaths::Keep);
    EXPECT_EQ(FilesUnder(folder.file("target")), std::vector<std::string>{"a/c.txt"});
}

TEST(Zip, AFolderLinkInsideTheTargetCannotLeadOutside)
{
    ScratchFolder folder;
    fs::create_directories(folder.file("target"));
    fs::create_directories(folder.file("elsewhere"));
    // "target/Standard" links to a sibling folder, so writing the entry would leave the target;
    // the whole extraction throws, and the sibling stays empty.
    fs::create_directory_symlink(folder.file("elsewhere"), folder.file("target/Standard"));
    const std::string archive = MakeArchive(folder, {{"Standard/Index.idx", "index"}});
    EXPECT_THROW(ExtractZip(archive, folder.file("target"), TZipPaths::Keep), EInOutError);
    EXPECT_FALSE(fs::exists(folder.file("elsewhere/Index.idx")));
}

// A link where an entry would land, to a file or a folder and whatever the case of its name,
// refuses the archive before anything is written.
TEST(Zip, ALinkOnAnEntrysWayRefusesTheArchive)
{
    // The link path is relative to the target folder. A folder link points at "target/inner",
    // inside the target, while a file link points at "elsewhere/Index.idx".
    struct Case {
        const char *what;
        const char *entry;
        const char *link; // under the target folder
        bool folderLink;
        TZipPaths paths;
    };
    // The second case pairs an upper-case entry with a lower-case link. The third drops the
    // folder, so "data/movement.nms" meets "Movement.NMS". The fourth shows that even a link to a
    // folder inside the target is refused.
    const Case cases[] = {
        {"file link", "Standard/Index.idx", "Standard/Index.idx", false, TZipPaths::Keep},
        {"file link in another case", "Standard/INDEX.IDX", "standard/index.idx", false, TZipPaths::Keep},
        {"file link, paths dropped", "data/movement.nms", "Movement.NMS", false, TZipPaths::Drop},
        {"folder link inside", "Standard/Index.idx", "Standard", true, TZipPaths::Keep},
    };
    for (const Case &c : cases) {
        ScratchFolder folder;
        WriteBytes(folder.file("elsewhere/Index.idx"), "mine");
        WriteBytes(folder.file("target/keep.txt"), "kept");
        // The link's parent folder is made first so that create_symlink can succeed.
        // "target/inner" is created after the link, so a folder link is made before the folder it
        // points to exists.
        fs::create_directories(fs::path(folder.file(std::string("target/") + c.link)).parent_path());
        if (c.folderLink)
            fs::create_directory_symlink(folder.file("target/inner"), folder.file(std::string("target/") + c.link));
        else
            fs::create_symlink(folder.file("elsewhere/Index.idx"), folder.file(std::string("target/") + c.link));
        fs::create_directories(folder.file("target/inner"));
        const std::string archive = MakeArchive(folder, {{"first.txt", "first"}, {c.entry, "shipped"}});
        EXPECT_THROW(ExtractZip(archive, folder.file("target"), c.paths), EInOutError) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("elsewhere/Index.idx")), "mine") << c.what;
        EXPECT_FALSE(fs::exists(folder.file("target/first.txt"))) << c.what << ": nothing is written";
        EXPECT_FALSE(fs::exists(folder.file("target/inner/Index.idx"))) << c.what;

        // Reopening the archive and giving the link's own path to ExtractEntry checks that
        // single-entry extraction also refuses to write through a link.
        const TZipArchive opened(archive);
        const TZipEntry entry = opened.Entries().back();
        EXPECT_THROW(opened.ExtractEntry(entry, folder.file(std::string("target/") + c.link)), EInOutError) << c.what;
        EXPECT_EQ(ReadBytes(folder.file("elsewhere/Index.idx")), "mine") << c.what;
    }
}

TEST(Zip, ExtractingReplacesFilesOfTheSameNameWhateverTheirCase)
{
    ScratchFolder folder;
    // The archive's "Standard\\Index.idx" overwrites the lower-case file in place: no second
    // "Standard" folder appears, the old case is kept, and the unrelated file stays.
    WriteBytes(folder.file("target/standard/index.idx"), "old index");
    WriteBytes(folder.file("target/standard/M00009.mvt"), "mine");
    const std::string archive = MakeArchive(folder, {{"Standard\\Index.idx", "shipped index"}});
    ExtractZip(archive, folder.file("target"), TZipPaths::Keep);
    EXPECT_EQ(FilesUnder(folder.file("target")),
              (std::vector<std::string>{"standard/M00009.mvt", "standard/index.idx"}));
    EXPECT_EQ(ReadBytes(folder.file("target/standard/index.idx")), "shipped index");
    EXPECT_EQ(ReadBytes(folder.file("target/standard/M00009.mvt")), "mine") << "other files stay";
}

TEST(Zip, EntriesReadBackAsWritten)
{
    ScratchFolder folder;
    // Each char holds i * 7 cut to its low 8 bits. Since 7 and 256 share no factor, every 256
    // bytes pass through every byte value including zero; for example, i = 37 gives 259, stored as
    // 3.
    std::string binary(200000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    WriteBytes(folder.file("big.bin"), binary);
    TZipWriter writer(folder.file("a.zip"));
    writer.AddFile("dir\\big.bin", folder.file("big.bin"));
    writer.AddBytes("settings.txt", "&1,2");
    writer.Commit();

    TZipArchive archive(folder.file("a.zip"));
    // Names come back as stored, backslash included, while ReadEntry below finds "dir/big.bin"
    // with the other separator.
    EXPECT_EQ(archive.EntryNames(), (std::vector<std::string>{"dir\\big.bin", "settings.txt"}));
    EXPECT_EQ(archive.ReadEntry("dir/big.bin"), binary) << "either separator finds the entry";
    EXPECT_EQ(archive.ReadEntry("settings.txt"), "&1,2");
    // A name with no entry throws instead of returning empty bytes.
    EXPECT_THROW(archive.ReadEntry("missing.txt"), EInOutError);
}

TEST(Zip, CommitReplacesAnOldArchiveWholeOrLeavesIt)
{
    ScratchFolder folder;
    MakeArchive(folder, {{"old.txt", "old"}, {"both.txt", "old"}});
    // The second archive goes to the same path, and the listing shows that "old.txt" is gone, so
    // the file was replaced and not added to.
    MakeArchive(folder, {{"both.txt", "new"}});
    TZipArchive replaced(folder.file("archive.zip"));
    EXPECT_EQ(replaced.EntryNames(), std::vector<std::string>{"both.txt"}) << "old entries are gone";

    TZipWriter unreadable(folder.file("archive.zip"));
    // A source file that cannot be read fails at AddFile itself, and this writer is never
    // committed.
    EXPECT_THROW(unreadable.AddFile("x", folder.file("no such file")), EInOutError);

    const std::string before = ReadBytes(folder.file("archive.zip"));
    // "no folder" does not exist, so Commit must fail, and the byte comparison shows that the
    // archive already at "archive.zip" is left unchanged.
    TZipWriter nowhere(folder.file("no folder/archive.zip"));
    nowhere.AddBytes("a.txt", "a");
    EXPECT_THROW(nowhere.Commit(), EInOutError);
    EXPECT_EQ(ReadBytes(folder.file("archive.zip")), before);
}

TEST(Zip, AnEmptyArchiveIsStillAnArchive)
{
    ScratchFolder folder;
    MakeArchive(folder, {});
    EXPECT_TRUE(TZipArchive(folder.file("archive.zip")).EntryNames().empty());
    // Extracting an archive with no entries still creates the target folder.
    ExtractZip(folder.file("archive.zip"), folder.file("target"), TZipPaths::Keep);
    EXPECT_TRUE(fs::is_directory(folder.file("target")));
}

TEST(Zip, ANonArchiveIsAClearError)
{
    ScratchFolder folder;
    WriteBytes(folder.file("library.zip"), "this is not a zip archive");
    try {
        ExtractZip(folder.file("library.zip"), folder.file("target"), TZipPaths::Keep);
        FAIL() << "no error";
    } catch (const EInOutError &error) {
        // The error message must name the archive's file so that the user can tell which file is
        // at fault.
        EXPECT_NE(std::string(error.what()).find("library.zip"), std::string::npos) << error.what();
    }
    // A missing file fails when the TZipArchive is constructed, before any entry is read.
    EXPECT_THROW(TZipArchive(folder.file("missing.zip")), EInOutError);
}
