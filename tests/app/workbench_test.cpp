/*
 * Exercises TWorkbench against a Desk fixture whose host records questions, messages, busy states
 * and folder requests, and answers them from queued replies. The helpers open and rename a
 * movement the way the editor does, and read the index, movement files and settings back from disk
 * so checks see what was written. Tests follow the workbench's life: first-run unpacking, library
 * selection and bad indexes, saving and numbering, closing with the save question, opening, the
 * recent list, menu item states and what Finish writes. Each test builds its own Desk, so tests
 * share no files.
 */
#include "app/recentmovements.h"
#include "app/workbench.h"
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "workbenchfixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// Returns false instead of reading past the end when the list has fewer entries than position + 1.
bool StartsWith(const std::vector<std::string> &texts, std::size_t position, const std::string &prefix)
{
    return position < texts.size() && texts[position].starts_with(prefix);
}

// Changes the open movement's name the way the editor does.
void Rename(TWorkbench &bench, const std::string &name)
{
    // The header is copied, changed and set back whole; later tests rely on this leaving the
    // movement Modified.
    TMovementRecord header = *bench.Movement()->GetHeader();
    header.Name = name;
    bench.Movement()->SetHeader(header);
}

// Reads the index file fresh from disk, so the check sees what was saved, not the workbench's copy
// in memory.
std::unique_ptr<TIndexFile> IndexOf(const Desk &desk, const std::string &library = kDefaultLibrary)
{
    return TIndexFile::Create(JoinPath(desk.library(library), kIndexFileName));
}

// A started workbench with movement 1 open and changed.
TWorkbench &OpenChanged(Desk &desk, bool automaticSave)
{
    // Throws rather than using ASSERT, because gtest ASSERT macros only work in functions
    // returning void.
    TWorkbench &bench = desk.Start();
    if (!bench.OpenMovement(desk.movement(1)))
        throw std::runtime_error("movement 1 does not open");
    bench.SetAutomaticSave(automaticSave);
    Rename(bench, "Changed");
    return bench;
}

bool ChangeSaved(const Desk &desk)
{
    // True only once the name given by OpenChanged has reached movement 1's file.
    return TMovementFile::Create(desk.movement(1))->GetHeader()->Name == "Changed";
}

std::string Setting(const Desk &desk, const std::string &name)
{
    return TSettings(desk.paths.settingsFile).ReadString(kProfileSection, name, "<none>");
}

} // namespace

// Start-up and first run

TEST(Workbench, FirstStartAsksUnpacksTheShippedArchivesAndSelectsStandard)
{
    Desk desk;
    TWorkbench &bench = desk.Start();

    // On the first start only the question about creating the libraries is asked.
    ASSERT_EQ(desk.host.questions.size(), 1u);
    EXPECT_EQ(desk.host.questions[0], "Your movement libraries do not exist\r\nTavrin will now create these "
                                      "libraries.\r\nThe default location is in folder: \r\n"
                                          + desk.appPath() + "\r\nDo you want to use this folder name?");
    // Busy is switched on for the unpacking and off again, in that order.
    EXPECT_EQ(desk.host.busy, (std::vector<bool>{true, false}));
    for (const char *folder : {"libraries", "reports", "text", "data"})
        EXPECT_TRUE(fs::is_directory(JoinPath(desk.appPath(), folder))) << folder;
    EXPECT_TRUE(fs::is_regular_file(desk.movement(1)));
    EXPECT_TRUE(fs::is_regular_file(JoinPath(desk.appPath(), "data/movement.nms")));
    // The archive's files land straight in data, without the folders they are stored under.
    EXPECT_TRUE(fs::is_regular_file(JoinPath(desk.appPath(), "data/Mitchell.txt"))) << "unpacked without folders";
    EXPECT_EQ(Setting(desk, "AppPath"), desk.appPath());
    // ReadBool falls back to true, so false proves Firsttime was written.
    EXPECT_FALSE(TSettings(desk.paths.settingsFile).ReadBool(kProfileSection, "Firsttime", true));
    EXPECT_EQ(bench.Library(), "Standard");
    EXPECT_FALSE(bench.MovementOpen()) << "nothing remembered yet";
    EXPECT_TRUE(desk.host.messages.empty());
}

TEST(Workbench, FirstStartOpensTheRememberedMovementOfStandard)
{
    Desk desk;
    TSettings(desk.paths.settingsFile).WriteString(kProfileSection, "MnuStandard1", "M00003.mvt");
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.MovementOpen());
    EXPECT_EQ(bench.Movement()->GetFileNo(), 3);
    EXPECT_EQ(bench.DisplayName(), (std::vector<std::string>{"4 table Howell", "Howell", "4 tables", "7 rounds"}));
}

TEST(Workbench, AnExistingFolderCanBeKeptOrReplacedByAChosenOne)
{
    // Run twice: once with a folder chosen in the folder dialog, once with the dialog cancelled,
    // which falls back to the existing folder and says so.
    for (const bool cancelDialog : {false, true}) {
        Desk desk;
        fs::create_directories(desk.appPath());
        const std::string chosen = desk.scratch.file("elsewhere");
        TWorkbench &bench = desk.Make();
        ASSERT_TRUE(bench.ReadPaths());
        ASSERT_TRUE(bench.IsFirstRun());
        // No to keeping the existing folder leads to the folder dialog.
        desk.host.replies = {TReply::No};
        if (!cancelDialog)
            desk.host.folders = {chosen};
        ASSERT_TRUE(bench.RunFirstRun());

        EXPECT_TRUE(StartsWith(desk.host.questions, 0, "An existing movement libraries folder has been found: \r\n"));
        EXPECT_EQ(desk.host.folderCaptions, std::vector<std::string>{"Path to a new folder"});
        // The folder dialog starts in the user's home folder.
        EXPECT_EQ(desk.host.folderStarts, std::vector<std::string>{QDir::homePath().toStdString()}) << "the user's home";
        const std::string used = cancelDialog ? desk.appPath() : chosen;
        std::vector<std::string> messages = {"Please enter the path to a new folder"};
        if (cancelDialog)
            messages.push_back("Using folder " + desk.appPath());
        EXPECT_EQ(desk.host.messages, messages);
        EXPECT_EQ(bench.AppPath(), used);
        EXPECT_EQ(Setting(desk, "AppPath"), used);
        EXPECT_TRUE(fs::is_regular_file(JoinPath(used, "libraries/Standard/Index.idx")));
    }
}

TEST(Workbench, ALaterStartAsksNothing)
{
    Desk desk;
    desk.Start();
    // Dropping the workbench and its recorded questions stands for a restart on the same files.
    desk.workbench.reset();
    desk.host.questions.clear();
    TWorkbench &bench = desk.Make();
    ASSERT_TRUE(bench.ReadPaths());
    EXPECT_FALSE(bench.IsFirstRun());
    // With the data folder removed, IsFirstRun is true again.
    fs::remove_all(desk.appPath());
    EXPECT_TRUE(bench.IsFirstRun()) << "a data folder that has gone is set up again";
}

TEST(Workbench, AMissingInstallationStopsTheStart)
{
    Desk desk;
    // Without an install path ReadPaths fails and tells the user.
    desk.paths.installPath.clear();
    EXPECT_FALSE(desk.Make().ReadPaths());
    EXPECT_EQ(desk.host.messages, std::vector<std::string>{"Tavrin movements not installed correctly"});

    Desk noDataFolder;
    // Without a default data folder ReadPaths still succeeds, with a message; the app path is then
    // the folder name alone under the root.
    noDataFolder.paths.defaultAppPath.clear();
    EXPECT_TRUE(noDataFolder.Make().ReadPaths());
    EXPECT_EQ(noDataFolder.host.messages, std::vector<std::string>{"Could not find application data folder location."});
    EXPECT_EQ(noDataFolder.workbench->AppPath(), "/Qor_Movements");
}

// "Yes" to an existing data folder: a library the user has (here with a changed index and a
// movement of their own) is left as it is; only libraries that do not exist yet are unpacked.
TEST(Workbench, FirstRunNeverOverwritesALibraryThatExists)
{
    Desk desk;
    const std::string index = JoinPath(desk.appPath(), "libraries/standard/index.idx");
    // The library folder is spelled in lower case and holds an index that differs from the shipped
    // one.
    WriteBytes(index, "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n");
    WriteBytes(JoinPath(desk.appPath(), "libraries/standard/M00009.mvt"), "mine");
    const std::string before = ReadBytes(index);
    TWorkbench &bench = desk.Make();
    ASSERT_TRUE(bench.ReadPaths());
    desk.host.replies = {TReply::Yes};
    ASSERT_TRUE(bench.RunFirstRun());
    EXPECT_EQ(ReadBytes(index), before);
    EXPECT_EQ(ReadBytes(JoinPath(desk.appPath(), "libraries/standard/M00009.mvt")), "mine");
    EXPECT_FALSE(fs::exists(JoinPath(desk.appPath(), "libraries/standard/M00001.mvt")));
    // The shipped Standard was not unpacked beside the user's standard, so library names are
    // matched without regard to case.
    EXPECT_FALSE(fs::exists(JoinPath(desk.appPath(), "libraries/Standard"))) << "no second Standard";
    // No staging folder is left behind after unpacking.
    EXPECT_FALSE(fs::exists(JoinPath(desk.appPath(), ".unpacking")));
    EXPECT_TRUE(fs::is_regular_file(JoinPath(desk.appPath(), "data/movement.nms")));
}

TEST(Workbench, AnArchiveThatFailsIsReportedAndTheOthersAreUnpacked)
{
    Desk desk;
    // The broken archive must be reported by its full path; the archive whose name starts with a
    // dot must not appear in the report.
    WriteBytes(JoinPath(desk.install(), "libraries/Broken.zip"), "not an archive");
    WriteBytes(JoinPath(desk.install(), "libraries/.hidden.zip"), "not looked at");
    TWorkbench &bench = desk.Start();
    ASSERT_EQ(desk.host.messages.size(), 1u);
    EXPECT_EQ(desk.host.messages[0], "These archives could not be unpacked:\n" + JoinPath(desk.install(), "libraries/Broken.zip"));
    EXPECT_EQ(bench.Libraries(), std::vector<std::string>{"Standard"});
}

TEST(Workbench, TheStartLibraryIsTheRememberedOneElseStandard)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // "my LIB" matches "My Lib" whatever the case and the listed spelling is returned. Without a
    // match the fallback is Standard in any case, and without that nothing is returned.
    bench.Settings().WriteString(kProfileSection, "library", "my LIB");
    EXPECT_EQ(bench.StartLibrary({"My Lib", "Standard"}), "My Lib");
    EXPECT_EQ(bench.StartLibrary({"Other", "standard"}), "standard");
    EXPECT_EQ(bench.StartLibrary({"Other"}), std::nullopt) << "Libraries are missing";
}

// Libraries

TEST(Workbench, ALibraryWithoutAnIndexGetsOneWrittenWhenItIsLeft)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    fs::create_directories(desk.library("Mine"));
    // A library folder without an index gets one in memory. It is written only when the library is
    // left, so the file does not exist until the switch back to Standard.
    ASSERT_TRUE(bench.ChangeLibrary("Mine"));
    EXPECT_EQ(bench.Library(), "Mine");
    ASSERT_NE(bench.Index(), nullptr);
    // Count() is 1: the lone header record that is later written out.
    EXPECT_EQ(bench.Index()->Count(), 1);
    EXPECT_FALSE(fs::exists(JoinPath(desk.library("Mine"), "Index.idx")));
    ASSERT_TRUE(bench.ChangeLibrary("Standard"));
    EXPECT_EQ(ReadBytes(JoinPath(desk.library("Mine"), "Index.idx")), "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n");
}

TEST(Workbench, SelectingALibraryResetsTheRememberedTypesAndOpensItsLastMovement)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    bench.Settings().WriteInteger(kProfileSection, "Pmtype", 21);
    bench.Settings().WriteString(kProfileSection, "MnuStandard1", "m00002.MVT");
    // The name is matched without regard to case and reported in the spelling on disk. The
    // remembered "m00002.MVT" still opens movement 2, and both remembered type settings are reset
    // to 0.
    ASSERT_TRUE(bench.ChangeLibrary("standard"));
    EXPECT_EQ(bench.Library(), "Standard") << "the spelling on disk";
    EXPECT_EQ(bench.Settings().ReadInteger(kProfileSection, "Pmtype", -1), 0);
    EXPECT_EQ(bench.Settings().ReadInteger(kProfileSection, "Imtype", -1), 0);
    ASSERT_TRUE(bench.MovementOpen());
    EXPECT_EQ(bench.Movement()->GetFileNo(), 2);
    EXPECT_EQ(bench.CurrentFileNo(), 4);
    EXPECT_EQ(bench.LibraryDescription().front(), "Standard movements, ready to use:");

    // A name that is not a library folder falls back to Standard and still returns true.
    ASSERT_TRUE(bench.ChangeLibrary("../Standard"));
    EXPECT_EQ(bench.Library(), "Standard") << "a name that is not a library folder falls back";
}

TEST(Workbench, AMalformedIndexIsReportedAndNeverOverwritten)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // The second field of the index is not a number, so the index cannot be read.
    WriteBytes(JoinPath(desk.library("Bad"), "Index.idx"), "00000\tnot a number\r\n");
    WriteBytes(JoinPath(desk.library("Bad"), "M00001.mvt"), ReadBytes(desk.movement(1)));
    desk.host.messages.clear();
    ASSERT_TRUE(bench.ChangeLibrary("Bad"));
    ASSERT_EQ(desk.host.messages.size(), 1u);
    EXPECT_TRUE(desk.host.messages[0].starts_with("The index of library Bad cannot be read")) << desk.host.messages[0];
    // No index is used for an unreadable one, so nothing can overwrite it.
    EXPECT_EQ(bench.Index(), nullptr);

    ASSERT_TRUE(bench.OpenMovement(JoinPath(desk.library("Bad"), "M00001.mvt")));
    Rename(bench, "Changed");
    // Without an index the save is refused and the movement stays changed.
    EXPECT_FALSE(bench.Save());
    EXPECT_TRUE(bench.Movement()->Modified());
    // No window geometry is given here.
    bench.Finish(std::nullopt);
    EXPECT_EQ(ReadBytes(JoinPath(desk.library("Bad"), "Index.idx")), "00000\tnot a number\r\n");
}

TEST(Workbench, AnIndexWithARepeatedNumberIsUsedAndReportedOnce)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    const std::string entry = "00001\t0\t2\t1\t4\t2\t3\t21\t\tOne\t\t2\t\r\n";
    WriteBytes(JoinPath(desk.library("Twice"), "Index.idx"), "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n" + entry + entry);
    WriteBytes(JoinPath(desk.library("Twice"), "M00001.mvt"), ReadBytes(desk.movement(1)));
    desk.host.messages.clear();
    ASSERT_TRUE(bench.ChangeLibrary("Twice"));
    ASSERT_EQ(desk.host.messages.size(), 1u);
    EXPECT_NE(desk.host.messages[0].find("Index.idx\" line 3: movement number 1 appears more than once"),
              std::string::npos) << desk.host.messages[0];
    // Despite the report, the index is still used and entry 1 is found.
    ASSERT_NE(bench.Index(), nullptr);
    EXPECT_NE(bench.Index()->FindEntry(1), nullptr);
}

// Saving

TEST(Workbench, SaveWritesTheMovementAndRefreshesItsIndexEntry)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    TMovementRecord header = *bench.Movement()->GetHeader();
    header.Name = "\"Three tables\"";
    header.Reference = "EBU Manual";
    header.Page = "12";
    bench.Movement()->SetHeader(header);
    ASSERT_TRUE(bench.Save());

    EXPECT_FALSE(bench.Movement()->Modified());
    EXPECT_EQ(TMovementFile::Create(desk.movement(1))->GetHeader()->Name, "\"Three tables\"");
    const auto index = IndexOf(desk);
    // The stored entry equals one made again from the saved file.
    EXPECT_EQ(*index->FindEntry(1), TMovementFile::Create(desk.movement(1))->MakeIndexEntry(1));
    // The count of 5 is the header record plus the four shipped movements, so no entry was added.
    EXPECT_EQ(index->Count(), 5) << "no entry added";
}

TEST(Workbench, SaveAsNewFilesANewNumberAndKeepsTheOldFile)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(2)));
    const std::string before = ReadBytes(desk.movement(2));
    Rename(bench, "Copy");
    // Standard holds movements 1 to 4, so the copy is filed as number 5 and becomes the newest
    // recent entry.
    ASSERT_TRUE(bench.SaveAsNew());

    EXPECT_EQ(bench.Movement()->FileName(), desk.movement(5));
    EXPECT_EQ(bench.CurrentFileNo(), 5);
    EXPECT_EQ(ReadBytes(desk.movement(2)), before);
    EXPECT_EQ(TMovementFile::Create(desk.movement(5))->GetHeader()->Name, "Copy");
    const auto index = IndexOf(desk);
    ASSERT_NE(index->FindEntry(5), nullptr);
    EXPECT_EQ(index->FindEntry(5)->Name, "Copy");
    EXPECT_EQ(index->FindEntry(2)->Name, "\"5 table Mitchell\"");
    EXPECT_EQ(RecentEntries(bench.Settings(), "Standard").front(), "M00005.mvt");
}

TEST(Workbench, ANewMovementIsFiledUnderTheNextFreeNumber)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // A stray file and an entry out of order both hold numbers that must not be reused.
    WriteBytes(desk.movement(5), "someone's file");
    bench.Index()->PutEntry(TMovementFile::Create(desk.movement(1))->MakeIndexEntry(6));
    bench.Index()->PutEntry(TMovementFile::Create(desk.movement(1))->MakeIndexEntry(4));

    TMovementRecord header;
    header.Name = "\"Fresh\"";
    header.Tables = 1;
    // An empty file name means the save must pick a number.
    bench.AdoptMovement(TMovementFile::CreateNew(std::string(), header));
    ASSERT_TRUE(bench.Save());
    EXPECT_EQ(bench.Movement()->FileName(), desk.movement(7));
    EXPECT_EQ(ReadBytes(desk.movement(5)), "someone's file");
    EXPECT_EQ(IndexOf(desk)->FindEntry(7)->Name, "\"Fresh\"");
}

TEST(Workbench, AFullLibraryRefusesANewNumber)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // An entry at MaxFileNo leaves no higher number, so NextFileNo throws ERangeError. SaveAsNew
    // reports this once and leaves the movement on its own file.
    bench.Index()->PutEntry(TMovementFile::Create(desk.movement(1))->MakeIndexEntry(MaxFileNo));
    EXPECT_THROW(bench.NextFileNo(), ERangeError);
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    desk.host.messages.clear();
    EXPECT_FALSE(bench.SaveAsNew());
    EXPECT_EQ(desk.host.messages.size(), 1u);
    EXPECT_EQ(bench.Movement()->FileName(), desk.movement(1)) << "the movement keeps its file";
}

TEST(Workbench, AFailedSaveLeavesNoEntryAndKeepsTheMovementOpenAndChanged)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    // A folder where the new file would go makes the write fail.
    fs::create_directories(desk.movement(5));
    Rename(bench, "Lost?");
    desk.host.replies = {TReply::Yes};
    desk.host.messages.clear();
    // With its file name cleared, the movement is saved under the next number, 5, when the Yes to
    // the save question is taken.
    bench.Movement()->SetFileName(std::string());
    EXPECT_FALSE(bench.CloseMovement());
    EXPECT_EQ(desk.host.messages.size(), 1u);
    ASSERT_TRUE(bench.MovementOpen());
    EXPECT_TRUE(bench.Movement()->Modified());
    EXPECT_EQ(bench.Movement()->FileName(), "");
    // The failed save adds no index entry and leaves the index unmodified.
    EXPECT_EQ(bench.Index()->FindEntry(5), nullptr);
    EXPECT_FALSE(bench.Index()->Modified());
}

TEST(Workbench, WithoutAllowSavesSavingGoesToAnotherLibrary)
{
    Desk desk;
    // Starting without allowing saves sends Save to the host's save-in-other call and leaves the
    // original file untouched.
    TWorkbench &bench = desk.Start(false);
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    const std::string before = ReadBytes(desk.movement(1));
    Rename(bench, "Changed");
    desk.host.saveInOtherResult = true;
    EXPECT_TRUE(bench.Save());
    EXPECT_EQ(desk.host.saveInOtherCalls, 1);
    EXPECT_EQ(ReadBytes(desk.movement(1)), before);

    // When the save in another library does not happen, the close is refused and the movement
    // stays open.
    desk.host.saveInOtherResult = false;
    desk.host.replies = {TReply::Yes};
    EXPECT_FALSE(bench.CloseMovement()) << "a save that did not happen keeps the movement";
    EXPECT_TRUE(bench.MovementOpen());
}

// Closing

TEST(Workbench, ClosingAChangedMovementSavesAutomaticallyOrAsTheUserAnswers)
{
    struct Case {
        bool automatic;
        std::vector<TReply> replies;
        bool asked;
        bool saved;
    };
    // Automatic save saves without asking, Yes saves, No drops the change. Cancel also closes
    // without saving: this close does not offer a way to stay open.
    const Case cases[] = {
        {true, {}, false, true},
        {false, {TReply::Yes}, true, true},
        {false, {TReply::No}, true, false},
        {false, {TReply::Cancel}, true, false},
    };
    for (const Case &c : cases) {
        Desk desk;
        TWorkbench &bench = OpenChanged(desk, c.automatic);
        desk.host.replies.assign(c.replies.begin(), c.replies.end());
        desk.host.questions.clear();
        EXPECT_TRUE(bench.CloseMovement());
        EXPECT_FALSE(bench.MovementOpen());
        // The save question is asked only when automatic save is off.
        EXPECT_EQ(desk.host.questions, c.asked ? std::vector<std::string>{kSaveQuestion} : std::vector<std::string>{});
        EXPECT_EQ(ChangeSaved(desk), c.saved);
        EXPECT_EQ(bench.DisplayName(), std::vector<std::string>{"No movement open"});
    }
}

TEST(Workbench, ClosingTheProgramOffersCancel)
{
    struct Case {
        bool automatic;
        TReply reply;
        bool closes;
        bool saved;
    };
    // With automatic save the reply is never used and the change is saved. Without it, only Cancel
    // keeps the program and the movement open.
    const Case cases[] = {
        {true, TReply::Cancel, true, true},
        {false, TReply::Yes, true, true},
        {false, TReply::No, true, false},
        {false, TReply::Cancel, false, false},
    };
    for (const Case &c : cases) {
        Desk desk;
        TWorkbench &bench = OpenChanged(desk, c.automatic);
        desk.host.replies = {c.reply};
        EXPECT_EQ(bench.QueryClose(), c.closes);
        EXPECT_EQ(bench.MovementOpen(), !c.closes);
        EXPECT_EQ(ChangeSaved(desk), c.saved);
    }
}

TEST(Workbench, AnExportWaitsForTheSaveQuestion)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    EXPECT_TRUE(bench.SaveBeforeExport()) << "nothing changed, nothing asked";
    EXPECT_TRUE(desk.host.questions.size() == 1u) << "only the first-run question";
    Rename(bench, "Changed");
    // The first export gets Cancel and is refused. The second gets No and goes ahead with the
    // change unsaved and the movement still open.
    desk.host.replies = {TReply::Cancel, TReply::No};
    EXPECT_FALSE(bench.SaveBeforeExport());
    EXPECT_TRUE(bench.SaveBeforeExport());
    EXPECT_TRUE(bench.Movement()->Modified());
    EXPECT_TRUE(bench.MovementOpen());
}

TEST(Workbench, SwitchingTheClassClosesTheMovementAfterAskingAboutChanges)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    // Switching to the class already chosen returns true and keeps the movement open.
    EXPECT_TRUE(bench.SwitchClass(mcPairs));
    EXPECT_TRUE(bench.MovementOpen()) << "the class already selected changes nothing";
    Rename(bench, "Changed");
    desk.host.replies = {TReply::No};
    desk.host.questions.clear();
    // A real switch asks the save question; with No the movement is closed unsaved.
    EXPECT_TRUE(bench.SwitchClass(mcIndividuals));
    EXPECT_EQ(desk.host.questions, std::vector<std::string>{kSaveQuestion});
    EXPECT_FALSE(bench.MovementOpen());
    EXPECT_EQ(bench.MovementClass(), mcIndividuals);
}

// Opening

TEST(Workbench, OpeningSetsTheClassFromTheMovement)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // Movement 4 is an individuals movement, so opening it sets that class. Its folder and short
    // file name are stored as the settings checked at the end.
    ASSERT_TRUE(bench.OpenMovement(desk.movement(4)));
    EXPECT_EQ(bench.MovementClass(), mcIndividuals);
    EXPECT_EQ(bench.DisplayName(),
              (std::vector<std::string>{"2 table individual", "Howell type", "2 tables", "7 rounds"}));
    EXPECT_EQ(bench.DescriptionLines().front(), "An individuals movement for 8 players at 2 tables, 7 rounds.");
    EXPECT_EQ(Setting(desk, "filepath"), desk.library());
    EXPECT_EQ(Setting(desk, "MnuStandard"), "M00004.mvt");
}

TEST(Workbench, AMovementThatCannotBeReadIsReportedAndNothingIsOpen)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
    // A file that cannot be read as a movement.
    WriteBytes(desk.movement(8), "0000\tbroken\r\n");
    desk.host.messages.clear();
    EXPECT_FALSE(bench.OpenMovement(desk.movement(8)));
    ASSERT_EQ(desk.host.messages.size(), 1u);
    EXPECT_TRUE(desk.host.messages[0].starts_with("Open failed\n")) << desk.host.messages[0];
    EXPECT_NE(desk.host.messages[0].find("M00008.mvt"), std::string::npos) << "the reason names the file";
    // The failed open leaves no movement open, not even movement 1 that was open before.
    EXPECT_FALSE(bench.MovementOpen());
}

TEST(Workbench, APickedMovementOfAnotherLibraryOpensFromThatLibrary)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    fs::create_directories(desk.library("Club"));
    // The Club library gets a copy of movement 3 as its movement 1, and Standard's index.
    fs::copy_file(desk.movement(3), desk.movement(1, "Club"));
    WriteBytes(JoinPath(desk.library("Club"), "Index.idx"), ReadBytes(JoinPath(desk.library(), "Index.idx")));

    ASSERT_TRUE(bench.OpenPicked("Club", 1));
    EXPECT_EQ(bench.Library(), "Club");
    EXPECT_EQ(bench.Movement()->FileName(), desk.movement(1, "Club"));
    EXPECT_EQ(bench.DisplayName().front(), "4 table Howell");
    // Picking stores the movement type 19 as Pmtype. The finder uses it only while
    // Remembermovement is on and gives 0 once it is switched off.
    EXPECT_EQ(bench.Settings().ReadInteger(kProfileSection, "Pmtype", 0), 19);
    EXPECT_EQ(bench.FinderMovementType(), 19);
    bench.Settings().WriteBool(kProfileSection, "Remembermovement", false);
    EXPECT_EQ(bench.FinderMovementType(), 0);

    ASSERT_TRUE(bench.OpenPicked("Standard", 1));
    EXPECT_EQ(bench.Library(), "Standard");
    EXPECT_EQ(bench.DisplayName().front(), "3 table Mitchell");
    // A library name that is not a library folder fails and leaves the open movement in place.
    EXPECT_FALSE(bench.OpenPicked("../Standard", 1));
    EXPECT_TRUE(bench.MovementOpen()) << "a bad library name changes nothing";
}

// Recent movements

TEST(Workbench, TheSixthOpenedMovementDropsTheOldestAndReopeningMovesToTheTop)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // Copies give six movements, one more than the five recent slots.
    fs::copy_file(desk.movement(1), desk.movement(5));
    fs::copy_file(desk.movement(2), desk.movement(6));
    for (int fileNo = 1; fileNo <= 6; ++fileNo)
        ASSERT_TRUE(bench.OpenMovement(desk.movement(fileNo)));
    // Opening six drops movement 1, the oldest; the newest comes first.
    EXPECT_EQ(RecentEntries(bench.Settings(), "Standard"),
              (std::vector<std::string>{"M00006.mvt", "M00005.mvt", "M00004.mvt", "M00003.mvt", "M00002.mvt"}));
    // Reopening a listed movement moves it to the top and does not add a second entry.
    ASSERT_TRUE(bench.OpenMovement(desk.movement(4)));
    EXPECT_EQ(RecentEntries(bench.Settings(), "Standard"),
              (std::vector<std::string>{"M00004.mvt", "M00006.mvt", "M00005.mvt", "M00003.mvt", "M00002.mvt"}));

    const std::vector<TRecentMovement> recent = bench.RecentMovements();
    ASSERT_EQ(recent.size(), 5u);
    // Positions count from 1, the menu position.
    EXPECT_EQ(recent[0].Position, 1);
    EXPECT_EQ(recent[0].FileNo, 4);
    EXPECT_EQ(recent[0].Title, "2 table individual");
    EXPECT_EQ(recent[1].Title, "5 table Mitchell") << "movement 6 is a copy of 2";
}

TEST(Workbench, ARecentMovementWhoseFileIsGoneIsDroppedWhenChosen)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    fs::copy_file(desk.movement(1), desk.movement(5));
    // Opened in this order, the list reads 3, 5, 2.
    for (int fileNo : {2, 5, 3})
        ASSERT_TRUE(bench.OpenMovement(desk.movement(fileNo)));
    fs::remove(desk.movement(5));
    const std::vector<TRecentMovement> listed = bench.RecentMovements();
    ASSERT_EQ(listed.size(), 2u);
    // The entry after the removed file keeps its menu position 3 and is not moved up.
    EXPECT_EQ(listed[1].Position, 3) << "entries keep their places in the menu";

    desk.host.messages.clear();
    EXPECT_FALSE(bench.OpenRecent(5));
    EXPECT_EQ(desk.host.messages, std::vector<std::string>{"Movement file not found"});
    // The gone entry is removed from the stored list and the later entries move up, with empty
    // slots at the end.
    EXPECT_EQ(RecentEntries(bench.Settings(), "Standard"),
              (std::vector<std::string>{"M00003.mvt", "M00002.mvt", "", "", ""}));
    EXPECT_TRUE(bench.OpenRecent(2));
    EXPECT_EQ(bench.Movement()->GetFileNo(), 2);
}

TEST(Workbench, RecentEntriesThatAreNotMovementFilesAreNeverOpened)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    // A relative path, the index file and a name with no number are never listed; only M00001.mvt
    // is.
    const std::pair<const char *, const char *> entries[] = {
        {"MnuStandard1", "../../settings/Qor_Movements.conf"}, {"MnuStandard2", "Index.idx"},
        {"MnuStandard3", "Mabc.mvt"}, {"MnuStandard4", "M00001.mvt"}};
    for (const auto &[key, value] : entries)
        bench.Settings().WriteString(kProfileSection, key, value);
    const std::vector<TRecentMovement> recent = bench.RecentMovements();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].FileNo, 1);
    EXPECT_EQ(FileNoOfShortName("M00012.mvt"), 12);
    EXPECT_EQ(FileNoOfShortName("Mabc.mvt"), 0);
    // A short name that does not match the movement pattern gives file number 0.
    EXPECT_EQ(FileNoOfShortName("M"), 0);
}

// Item states

TEST(Workbench, ItemStatesFollowTheMovementTheClassAndAllowSaves)
{
    for (const bool allowSaves : {true, false}) {
        Desk desk;
        TWorkbench &bench = desk.Start(allowSaves);
        // With nothing open, library delete is on and file delete and new follow allowSaves.
        TItemStates none;
        none.libraryDelete = true;
        none.fileDelete = allowSaves;
        none.fileNew = allowSaves;
        EXPECT_EQ(bench.ItemStates(), none) << allowSaves;

        ASSERT_TRUE(bench.OpenMovement(desk.movement(1)));
        TItemStates pairs = none;
        pairs.details = true;
        pairs.openIsDefault = false;
        // An open pairs movement enables details, printing, export and clone; save and save as new
        // follow allowSaves.
        pairs.save = pairs.saveAsNew = allowSaves;
        pairs.saveInOther = pairs.exportMovement = pairs.print = pairs.close = true;
        pairs.cloneMovement = true;
        EXPECT_EQ(bench.ItemStates(), pairs) << allowSaves;

        ASSERT_TRUE(bench.OpenMovement(desk.movement(4)));
        TItemStates individuals = pairs;
        // An individuals movement differs only in that it cannot be cloned.
        individuals.cloneMovement = false;
        EXPECT_EQ(bench.ItemStates(), individuals) << allowSaves;
    }
}

// Closing the program

TEST(Workbench, FinishWritesTheWindowAndMenuSettingsAndSavesTheIndex)
{
    Desk desk;
    TWorkbench &bench = desk.Start();
    bench.SetAutomaticSave(true);
    // An entry added in memory only; finding it afterwards proves Finish saved the index.
    bench.Index()->PutEntry(TMovementFile::Create(desk.movement(1))->MakeIndexEntry(9));
    bench.Finish(QRect(300, 50, 640, 600));
    const TSettings settings(desk.paths.settingsFile);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "Left", 0), 300);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "Top", 0), 50);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "Width", 0), 640);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "Height", 0), 600);
    EXPECT_TRUE(settings.ReadBool(kProfileSection, "Automaticsave", false));
    // The fallback is true, so false proves Switchhalfboards was written as false.
    EXPECT_FALSE(settings.ReadBool(kProfileSection, "Switchhalfboards", true));
    EXPECT_NE(IndexOf(desk)->FindEntry(9), nullptr);
    // On a 1280 by 800 screen, the stored geometry is given back as it was.
    EXPECT_EQ(bench.MainWindowGeometry(QSize(1280, 800)), QRect(300, 50, 640, 600));
}
