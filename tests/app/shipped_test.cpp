/*
 * Uses the built installation folder to check that the shipped archives exist and that unpacking
 * them for a new user gives one Standard library with a description, type titles, references and
 * templates. Every index entry after position 0 is then compared with the entry its own movement
 * file would make, and at least one entry must be of class 1.
 */
#include "app/firstrun.h"
#include "browser/librarylist.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using tavrin::test::ScratchFolder;

namespace fs = std::filesystem;

// The build's own installation folder, as a new user's first start unpacks it.
TEST(ShippedMaterial, UnpacksIntoAWorkingStandardLibrary)
{
    const std::string install = InstallPath();
    ASSERT_FALSE(install.empty()) << "share/tavrin is built beside the programs";
    for (const char *archive : {"libraries/Standard.zip", "data/data.zip", "data/rpts.zip"})
        EXPECT_TRUE(fs::is_regular_file(JoinPath(install, archive))) << archive;

    ScratchFolder appPath;
    // SetUpLibraries must return an empty result for a clean unpack.
    EXPECT_TRUE(SetUpLibraries(install, appPath.path()).empty());
    EXPECT_EQ(ListLibraries(appPath.path()), std::vector<std::string>{"Standard"});
    EXPECT_FALSE(ReadLibraryDescription(appPath.path(), "Standard").empty());
    EXPECT_EQ(MovementTypeTitle(appPath.path(), 0, 21), "Mitchell");
    EXPECT_FALSE(ReadReferenceList(appPath.path()).empty());
    EXPECT_TRUE(fs::is_regular_file(JoinPath(DataFolder(appPath.path()), "Mitchell.txt")));

    const auto index = TIndexFile::Create(IndexFilePath(appPath.path(), "Standard"));
    // At least four entries means at least three are checked, since the loop starts at position 1.
    ASSERT_GE(index->Count(), 4);
    bool individuals = false;
    for (int position = 1; position < index->Count(); ++position) {
        const tFileRecord &entry = index->Entry(position);
        const auto movement = TMovementFile::Create(MovementFilePath(appPath.path(), "Standard", entry.FileNo));
        // Any disagreement between the index and a shipped movement file fails here, naming the
        // file number.
        EXPECT_EQ(movement->MakeIndexEntry(entry.FileNo), entry) << "the index agrees with movement " << entry.FileNo;
        EXPECT_FALSE(MovementTypeTitle(appPath.path(), entry.MovementClass, entry.MovementType).empty());
        individuals = individuals || entry.MovementClass == 1;
    }
    EXPECT_TRUE(individuals);
}
