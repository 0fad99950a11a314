/*
 * Tests how paths are built under a data folder: existing folders and files match without regard
 * to case, missing parts keep the system's spelling, movement file names carry a five-digit
 * number, and a library name must be one plain folder name.
 */
#include "store/errors.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

TEST(Paths, ExistingFilesAreFoundWithoutRegardToCase)
{
    ScratchFolder folder;
    WriteBytes(folder.file("Libraries/My Lib/index.idx"), "x");
    EXPECT_EQ(IndexFilePath(folder.path(), "my lib"), folder.file("Libraries/My Lib/index.idx"));
    // Only the library folder exists, so it takes the disk's spelling while the movement file name
    // is built from the number.
    EXPECT_EQ(MovementFilePath(folder.path(), "MY LIB", 12), folder.file("Libraries/My Lib/M00012.mvt"));
    EXPECT_EQ(IndexFilePath(folder.path(), "New"), folder.file("Libraries/New/Index.idx"))
        << "missing parts keep the system's spelling";
    EXPECT_EQ(LibraryDescriptionPath(folder.path(), "My Lib"), folder.file("Libraries/My Lib/head.txt"));
}

TEST(Paths, MovementFileNamesHaveFiveDigits)
{
    EXPECT_EQ(MovementFileName(12), "M00012.mvt");
    EXPECT_EQ(MovementFileName(99999), "M99999.mvt");
}

TEST(Paths, LibraryNamesAreOneFolderName)
{
    // "..." counts as plain though "." and ".." do not; the NUL case needs its explicit length to
    // keep the third byte.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Standard", true}, {"Mitchells - 2 winners", true}, {"Howells - barometers", true},
        {"", false}, {".", false}, {"..", false}, {"../etc", false}, {"a/b", false},
        {"a\\b", false}, {std::string("a\0b", 3), false}, {"tab\there", false}, {"...", true},
    };
    for (const auto &[name, plain] : cases)
        EXPECT_EQ(IsPlainName(name), plain) << name;
    EXPECT_THROW(LibraryFolder("/data", "../../etc"), EInOutError);
}
