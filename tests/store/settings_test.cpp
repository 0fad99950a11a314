/*
 * Tests the settings file store: unset or unreadable values read as the given default, section and
 * key names match without regard to case while the file keeps the first spelling written, and a
 * deleted key reads as its default again.
 */
#include "store/settings.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::ReadBytes;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

TEST(Settings, UnsetValuesReadAsTheirDefaults)
{
    ScratchFolder folder;
    TSettings settings(folder.file("Qor_Movements.conf"));
    EXPECT_EQ(settings.ReadString("Profile", "library", "Standard"), "Standard");
    EXPECT_EQ(settings.ReadInteger("Profile", "Threads", 1023), 1023);
    EXPECT_TRUE(settings.ReadBool("Profile", "Firsttime", true));
    // Reading a value with a default does not store it.
    EXPECT_FALSE(settings.ValueExists("Profile", "library"));
}

TEST(Settings, SectionsAndNamesMatchWithoutRegardToCase)
{
    ScratchFolder folder;
    {
        TSettings settings(folder.file("Qor_Movements.conf"));
        settings.WriteString("Profile", "AppPath", "/data/one");
        // The same key in another case replaces the first value instead of adding a key, and the
        // comma is kept.
        settings.WriteString("profile", "apppath", "/data/two, with comma");
        settings.WriteInteger("PROFILE", "Threads", 3);
        settings.WriteBool("Profile", "Automaticsave", true);
    }
    TSettings settings(folder.file("Qor_Movements.conf"));
    EXPECT_EQ(settings.ReadString("PROFILE", "APPPATH", ""), "/data/two, with comma");
    EXPECT_EQ(settings.ReadInteger("profile", "threads", 0), 3);
    EXPECT_TRUE(settings.ReadBool("profile", "automaticSave", false));
    const std::string stored = ReadBytes(folder.file("Qor_Movements.conf"));
    // Neither the later key spelling nor the lower-case section name appears in the file.
    EXPECT_EQ(stored.find("apppath"), std::string::npos) << "the first spelling is kept:\n" << stored;
    EXPECT_EQ(stored.find("[profile]"), std::string::npos) << stored;
}

TEST(Settings, UnreadableValuesFallBackToTheDefault)
{
    ScratchFolder folder;
    // Non-numeric and unknown words fall back to the default, while TRUE reads as true and 0 as
    // false.
    WriteBytes(folder.file("Qor_Movements.conf"), "[Profile]\nThreads=many\nFirsttime=perhaps\nAllowSaves=TRUE\nReshow=0\n");
    TSettings settings(folder.file("Qor_Movements.conf"));
    EXPECT_EQ(settings.ReadInteger("Profile", "Threads", 1023), 1023);
    EXPECT_TRUE(settings.ReadBool("Profile", "Firsttime", true));
    EXPECT_TRUE(settings.ReadBool("Profile", "AllowSaves", false));
    EXPECT_FALSE(settings.ReadBool("Profile", "Reshow", true));
}

TEST(Settings, DeletedKeyReadsAsDefaultAgain)
{
    ScratchFolder folder;
    TSettings settings(folder.file("Qor_Movements.conf"));
    settings.WriteString("Profile", "MnuStandard", "M00001.mvt");
    // Deleting also matches section and key names without regard to case.
    settings.DeleteKey("profile", "mnustandard");
    EXPECT_EQ(settings.ReadString("Profile", "MnuStandard", "none"), "none");
}
