/*
 * Tests the main movements window through the shared fixture. The tests cover set-up of a fresh
 * data folder, the menu with its captions, states and shortcuts, the finder and the
 * recent-movements list. They also cover Save and Save as new, the questions on close and on
 * switching class, and the start-up failures. Profile values are written with Set before Show, and
 * commands run either by Trigger or by clicking widgets. Rename changes the open movement's header
 * in memory, and NameOnDisk reads the name back from the file, so a test can tell a change from a
 * save.
 */
#include "app/recentmovements.h"
#include "mainwindowfixture.h"
#include "store/indexfile.h"
#include "store/movementfile.h"

#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// Changes the open movement the way the editor does.
void Rename(TfrmMovements &window, const std::string &name)
{
    // The header is copied, renamed and set back, which marks the open movement as changed.
    TMovementRecord header = *window.workbench().Movement()->GetHeader();
    header.Name = name;
    window.workbench().Movement()->SetHeader(header);
}

std::string NameOnDisk(const std::string &path)
{
    // Reads the name from a fresh TMovementFile on the path, independent of the open window.
    return TMovementFile::Create(path)->GetHeader()->Name;
}

} // namespace

TEST(MainWindow, AFreshDataFolderIsSetUpAndStandardOpensWithItsRememberedMovement)
{
    MainWindowDesk desk;
    // Remembers Standard's movement 2, so it is open when the window starts.
    desk.Set("MnuStandard1", "M00002.mvt");
    TfrmMovements &window = desk.Show();

    // The data folder does not exist yet, so Show queues Yes for the single first-run question,
    // and the libraries are set up from the installation.
    ASSERT_EQ(desk.prompt.questions.size(), 1u);
    EXPECT_TRUE(desk.prompt.questions[0].startsWith(QLatin1String("Your movement libraries do not exist")));
    EXPECT_TRUE(fs::is_regular_file(desk.movement(4)));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QLatin1String("Tavrin - the movement Wizard"));
    EXPECT_EQ(desk.Find<QComboBox>("cbLibrary")->currentText(), QLatin1String("Standard"));
    EXPECT_TRUE(desk.Find<QPlainTextEdit>("libdesc")->toPlainText().startsWith(QLatin1String("Standard movements")));
    // The name memo shows four lines: the name and three further lines.
    EXPECT_EQ(desk.NameShown(), QLatin1String("5 table Mitchell\nMitchell\n5 tables\n5 rounds"));
    EXPECT_TRUE(desk.Find<QPlainTextEdit>("moDesc")->toPlainText().startsWith(QLatin1String("A Mitchell movement")));
    EXPECT_EQ(desk.RecentCaptions(), QStringList{QStringLiteral("&1 5 table Mitchell")});
    EXPECT_EQ(desk.Find<QLabel>("lblMovementPlace")->text(), QLatin1String("Library Standard, movement 2"));
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST(MainWindow, TheUsualKeysReachOpenSaveCloseExitAndHelp)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // Each command's object name and the key sequence its action must carry.
    const std::pair<const char *, const char *> keys[] = {
        {"Open1", "Ctrl+O"}, {"Save1", "Ctrl+S"}, {"Close1", "Ctrl+W"}, {"Exit1", "Ctrl+Q"}, {"Contents1", "F1"}};
    for (const auto &[name, key] : keys)
        EXPECT_EQ(window.command(QLatin1String(name))->shortcut(), QKeySequence(QLatin1String(key))) << name;
}

TEST(MainWindow, TheWholeMenuIsThereWithLaterCommandsDisabled)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("O&ptions"), QStringLiteral("&Library"),
                                  QStringLiteral("E&ditors"), QStringLiteral("&Help")}));
    struct Command {
        const char *name;
        const char *caption;
        // Each row gives a command's object name, its menu caption and whether its action is
        // enabled.
        bool enabled; // with no movement open and saves allowed
    };
    const Command commands[] = {
        {"Open1", "&Open", true}, {"New1", "&New", true}, {"Save1", "&Save", false},
        {"Saveasnew1", "Save &as new", false}, {"Saveinother1", "Save &in other", false},
        {"Delete1", "&Delete", true}, {"Print1", "&Print", false}, {"Properties1", "P&roperties", false},
        {"Close1", "&Close", false}, {"Exit1", "E&xit", true},
        {"Importmovement1", "&Import movement", true}, {"Exportmovement1", "&Export movement", false},
        {"GenerateMitchells1", "&Generate Mitchells", true}, {"Copymovements1", "&Copy movements", true},
        {"Changemovements1", "Change &movements", true}, {"Automaticsave1", "&Automatic save", true},
        {"Clonemovement1", "Cl&one movement", false}, {"Appendmovement1", "A&ppend movement", false},
        {"Oddteamsdraw1", "Odd teams draw", true}, {"Multipleteamsdraw1", "Multiple teams draw", true},
        {"LibraryOpen1", "&Open", true}, {"LibraryNew1", "&New", true}, {"LibraryDelete1", "&Delete", true},
        {"Librarydescription1", "&Library description", true}, {"Importlibrary1", "&Import library", true},
        {"Exportlibrary1", "&Export library", true}, {"Restorelibrary1", "&Restore library", true},
        {"Exportalllibraries1", "Export &all libraries", true},
        {"MovementParameters1", "Movement &Parameters", true}, {"Descriptioneditor1", "De&scription editor", true},
        {"Movementtypeeditor1", "&Movement type editor", true}, {"Referenceeditor1", "&Reference editor", true},
        {"Defaultpreferences1", "&Default preferences", true},
        {"Contents1", "&Contents", true}, {"Index1", "&Index", true}, {"About1", "&About", true},
        {"Delphipascal1", "&Delphi pascal", true}, {"Visualbasic1", "&Visual basic", true},
    };
    // Every listed command must exist with its caption and state; commands that need an open
    // movement, such as Save and Close, start disabled.
    for (const Command &c : commands) {
        const QAction *action = window.command(QLatin1String(c.name));
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QLatin1String(c.caption)) << c.name;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.name;
    }
    const QMenu *source = window.findChild<QMenu *>(QStringLiteral("Getsourcecode1"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->title(), QLatin1String("&Get source code"));
    EXPECT_EQ(desk.FileMenu()->actions().size(), 11) << "ten items and the separator before the recent list";
    // With nothing open, the Open button is the default button.
    EXPECT_TRUE(desk.Find<QPushButton>("btnOpen")->isDefault());

    // Contents shows the frmHelp dialog; an empty message list means the installed help was found.
    desk.Trigger("Contents1");
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
    const auto *help = window.findChild<QDialog *>(QStringLiteral("frmHelp"));
    ASSERT_NE(help, nullptr) << "the contents page of the installed help";
    EXPECT_TRUE(help->isVisible());
}

// Menus, buttons and tests read one command table: each row's item sits in the menu it names,
// and a button follows the enabled state of the command it runs, before and after an open.
TEST(MainWindow, EveryCommandSitsInItsMenuAndItsButtonFollowsIt)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // The same assertions run before and after an open. A row with no handler must stay disabled,
    // a ticked row must be checkable, and a row's button must match its action's enabled state.
    const auto check = [&](const char *when) {
        for (const TMainCommand &row : TfrmMovements::Commands()) {
            QAction *action = window.command(QLatin1String(row.objectName));
            ASSERT_NE(action, nullptr) << row.objectName;
            const QMenu *menu = desk.Find<QMenu>(row.menu);
            ASSERT_NE(menu, nullptr) << row.menu;
            EXPECT_TRUE(menu->actions().contains(action)) << row.objectName << " in " << row.menu;
            EXPECT_EQ(action->isCheckable(), row.tick) << row.objectName;
            if (!row.handler) {
                EXPECT_FALSE(action->isEnabled()) << row.objectName << " has no window yet, " << when;
            }
            if (row.button) {
                EXPECT_EQ(desk.Find<QPushButton>(row.button)->isEnabled(), action->isEnabled())
                    << row.button << " and " << row.objectName << ", " << when;
            }
        }
    };
    check("with no movement open");
    // Opens the first 5-table movement, so the second pass sees the states with a movement open.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_TRUE(window.workbench().MovementOpen());
    check("with a movement open");
}

TEST(MainWindow, OpenPicksWithTheFinderAndRemembersTheType)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    // Clicking the button takes the same path through the finder as the menu item.
    QTest::mouseClick(desk.Find<QPushButton>("btnOpen"), Qt::LeftButton);
    desk.Settle();

    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("5 table Mitchell"))) << desk.NameShown().toStdString();
    // The finder's chosen movement type is written to the profile as Pmtype.
    EXPECT_EQ(desk.Setting("Pmtype"), "21");
    EXPECT_EQ(desk.RecentCaptions(), QStringList{QStringLiteral("&1 5 table Mitchell")});
    EXPECT_TRUE(window.command(QStringLiteral("Save1"))->isEnabled());
    EXPECT_TRUE(window.command(QStringLiteral("Close1"))->isEnabled());
    // Once a movement is open, Open is no longer the default button.
    EXPECT_FALSE(desk.Find<QPushButton>("btnOpen")->isDefault());

    // Button2 closes the finder without a choice.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("click=Button2"));
    desk.Trigger("Open1");
    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("5 table Mitchell"))) << "a cancelled finder changes nothing";
}

TEST(MainWindow, TheSixthMovementOpenedDropsTheOldestRecentEntry)
{
    MainWindowDesk desk;
    desk.Set("Remembermovement", "false");
    TfrmMovements &window = desk.Show();
    // Six pairs movements: the shipped three and a copy of each.
    auto index = TIndexFile::Create(JoinPath(desk.library(), "Index.idx"));
    // Copies files 1, 2 and 3 to 5, 6 and 7 and adds an index entry for each copy.
    for (int fileNo : {1, 2, 3}) {
        fs::copy_file(desk.movement(fileNo), desk.movement(fileNo + 4));
        index->PutEntry(TMovementFile::Create(desk.movement(fileNo + 4))->MakeIndexEntry(fileNo + 4));
    }
    // The index is closed before the window's finder reads it.
    index->Close();

    std::vector<int> opened;
    for (int row = 1; row <= 6; ++row) {
        // cbMovementType=#0 picks the first entry of the type box; each pass opens the next row.
        ScriptDialog<TfrmOpenMvt>(DialogSteps("cbMovementType=#0;row=" + std::to_string(row) + ";click=Button3"));
        desk.Trigger("Open1");
        ASSERT_TRUE(window.workbench().MovementOpen()) << "row " << row;
        opened.push_back(window.workbench().Movement()->GetFileNo());
    }
    // Six distinct file numbers prove that each row opened a different movement.
    ASSERT_EQ(std::set<int>(opened.begin(), opened.end()).size(), 6u) << "six different movements";
    std::vector<std::string> expected;
    // The recent list keeps five entries, newest first. With opened a to f, expected is f, e, d,
    // c, b, and a is dropped.
    for (auto it = opened.rbegin(); it != opened.rbegin() + 5; ++it)
        expected.push_back(MovementFileName(*it));
    EXPECT_EQ(RecentEntries(window.workbench().Settings(), "Standard"), expected);
    EXPECT_EQ(desk.RecentCaptions().size(), 5);
}

TEST(MainWindow, TheFinderReturnsTheLibraryOfTheChosenMovement)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // Club's movement 1 is a Howell; Standard's movement 1 is a Mitchell. Only Club's entry has 6
    // tables, so the finder can tell them apart.
    fs::create_directories(desk.library("Club"));
    // Club's movement 1 is a copy of Standard's movement 3.
    fs::copy_file(desk.movement(3), desk.movement(1, "Club"));
    // The index is written by hand, one tab-separated entry per CRLF line.
    WriteBytes(JoinPath(desk.library("Club"), "Index.idx"),
               "00000\t0\t0\t0\t0\t0\t4\t0\t\t\t\t0\t\r\n00001\t0\t6\t7\t8\t1\t3\t19\t\tClub\t\t7\t\r\n");

    // Searching all libraries for 6 tables leaves only Club's entry. Opening it switches the
    // library box and the workbench to Club.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=1;nfTables=6;row=1;click=Button3"));
    desk.Trigger("Open1");
    EXPECT_EQ(desk.Find<QComboBox>("cbLibrary")->currentText(), QLatin1String("Club"));
    EXPECT_EQ(window.workbench().Library(), "Club");
    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("4 table Howell"))) << desk.NameShown().toStdString();
}

TEST(MainWindow, SaveRefreshesTheIndexAndSaveAsNewFilesANewNumber)
{
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00001.mvt");
    TfrmMovements &window = desk.Show();
    // The quotes are part of the stored name; the shown name begins without them.
    Rename(window, "\"Club Mitchell\"");
    desk.Trigger("Save1");
    EXPECT_EQ(NameOnDisk(desk.movement(1)), "\"Club Mitchell\"");
    // Save also rewrites the library's index entry for the movement.
    EXPECT_EQ(TIndexFile::Create(JoinPath(desk.library(), "Index.idx"))->FindEntry(1)->Name, "\"Club Mitchell\"");
    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("Club Mitchell")));

    Rename(window, "\"Second copy\"");
    // Save as new files the movement under the next free number, 5 here, and leaves file 1 as it
    // was. Both appear in the recent list, newest first.
    desk.Trigger("Saveasnew1");
    EXPECT_EQ(NameOnDisk(desk.movement(5)), "\"Second copy\"");
    EXPECT_EQ(NameOnDisk(desk.movement(1)), "\"Club Mitchell\"") << "the old file stays";
    EXPECT_EQ(desk.RecentCaptions(),
              (QStringList{QStringLiteral("&1 Second copy"), QStringLiteral("&2 Club Mitchell")}));
}

TEST(MainWindow, WithoutAllowSavesSaveIsDisabledAndNothingIsOverwritten)
{
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00001.mvt");
    TfrmMovements &window = desk.Show(false);
    EXPECT_FALSE(window.command(QStringLiteral("Save1"))->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("New1"))->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("Delete1"))->isEnabled());
    const std::string before = ReadBytes(desk.movement(1));
    Rename(window, "\"Changed\"");
    // The handler is called directly because its menu item is disabled.
    window.Save1Click();
    EXPECT_EQ(desk.prompt.messages.size(), 1u) << "the save goes elsewhere, and there is no library of one's own yet";
    EXPECT_EQ(ReadBytes(desk.movement(1)), before);
}

TEST(MainWindow, ClosingWithAChangedMovementAsksOrSavesAutomatically)
{
    struct Case {
        bool automatic;
        TAnswer answer;
        bool closes;
        bool saved;
    };
    // Each case gives whether Automatic save is on, the answer queued, whether close succeeds and
    // whether the change reaches the file. With automatic save on, no question is asked, so the
    // queued Cancel is never read.
    const Case cases[] = {
        {false, TAnswer::Cancel, false, false},
        {false, TAnswer::No, true, false},
        {false, TAnswer::Yes, true, true},
        {true, TAnswer::Cancel, true, true},
    };
    for (const Case &c : cases) {
        // A new desk per case, so each case starts from a fresh installation and profile.
        MainWindowDesk desk;
        desk.Set("MnuStandard1", "M00001.mvt");
        TfrmMovements &window = desk.Show();
        if (c.automatic)
            desk.Trigger("Automaticsave1");
        Rename(window, "\"Changed\"");
        desk.prompt.questions.clear();
        // Replaces the queue, so only this case's answer can be given.
        desk.prompt.answers = {c.answer};
        EXPECT_EQ(window.close(), c.closes);
        EXPECT_EQ(desk.prompt.questions.size(), c.automatic ? 0u : 1u);
        EXPECT_EQ(NameOnDisk(desk.movement(1)) == "\"Changed\"", c.saved);
        // The setting is read after the window is destroyed. The default is the opposite of the
        // expected value, so a missing key fails the check.
        desk.window.reset();
        EXPECT_EQ(TSettings(desk.paths.settingsFile).ReadBool(kProfileSection, "Automaticsave", !c.automatic),
                  c.automatic);
    }
}

TEST(MainWindow, SwitchingTheClassAsksAboutAChangedMovementAndClosesIt)
{
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00001.mvt");
    TfrmMovements &window = desk.Show();
    Rename(window, "\"Changed\"");
    desk.prompt.questions.clear();
    desk.prompt.answers = {TAnswer::No};
    // Switching to Individuals with a changed movement asks once. No closes the movement without
    // saving, so the file keeps its shipped name.
    QTest::mouseClick(desk.Find<QRadioButton>("rbIndividuals"), Qt::LeftButton);
    desk.Settle();
    EXPECT_EQ(desk.prompt.questions, std::vector<QString>{QStringLiteral("Do you want to save the current movement?")});
    EXPECT_EQ(desk.NameShown(), QLatin1String("No movement open"));
    EXPECT_TRUE(desk.Find<QRadioButton>("rbIndividuals")->isChecked());
    EXPECT_FALSE(window.command(QStringLiteral("Close1"))->isEnabled());
    EXPECT_EQ(NameOnDisk(desk.movement(1)), "\"3 table Mitchell\"");
}

TEST(MainWindow, TheRecentMenuOpensItsMovementsAndDropsOnesThatAreGone)
{
    // Three remembered entries give the captions &1 to &3 in that order.
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00003.mvt");
    desk.Set("MnuStandard2", "M00002.mvt");
    desk.Set("MnuStandard3", "M00001.mvt");
    desk.Show();
    EXPECT_EQ(desk.RecentCaptions(), (QStringList{QStringLiteral("&1 4 table Howell"), QStringLiteral("&2 5 table Mitchell"),
                                                  QStringLiteral("&3 3 table Mitchell")}));
    // Opening the third entry moves it to the top of the list.
    desk.RecentAction(3)->trigger();
    desk.Settle();
    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("3 table Mitchell")));
    EXPECT_EQ(desk.RecentCaptions().front(), QLatin1String("&1 3 table Mitchell"));

    // After that move, the Howell entry (movement 3) sits at place 2.
    QAction *howell = desk.RecentAction(2);
    ASSERT_NE(howell, nullptr);
    // With its file removed, the item reports a message and drops out of the list, leaving two
    // entries.
    fs::remove(desk.movement(3));
    howell->trigger();
    desk.Settle();
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QStringLiteral("Movement file not found")});
    EXPECT_EQ(desk.RecentCaptions(), (QStringList{QStringLiteral("&1 3 table Mitchell"), QStringLiteral("&2 5 table Mitchell")}));
}

TEST(MainWindow, AnIncompleteInstallationSaysSoAndCloses)
{
    MainWindowDesk desk;
    // An empty install path is reported at start-up, and the window does not stay shown.
    desk.paths.installPath.clear();
    TfrmMovements &window = desk.Show();
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QStringLiteral("Tavrin movements not installed correctly")});
    EXPECT_FALSE(window.isVisible());
    desk.window.reset();
    // The profile gets no Firsttime value, so the failed start wrote nothing.
    EXPECT_EQ(desk.Setting("Firsttime"), "<none>") << "nothing written";
}

TEST(MainWindow, MissingLibrariesAreReportedAndTheWindowCloses)
{
    MainWindowDesk desk;
    // A first run sets up the libraries, and then the window is destroyed.
    desk.Show();
    desk.window.reset();
    // Standard is renamed away and the remembered library is one that does not exist, so the
    // second start finds nothing to open.
    fs::rename(desk.library(), desk.library("Other"));
    desk.Set("library", "Gone");
    TfrmMovements &window = desk.Show();
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QStringLiteral("Libraries are missing")});
    EXPECT_FALSE(window.isVisible());
}

TEST(MainWindow, TheMemosPassTheFocusOnToTheButton)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    window.activateWindow();
    // Focus placed on the description memo passes to the Open button once events settle.
    desk.Find<QPlainTextEdit>("moDesc")->setFocus();
    desk.Settle();
    EXPECT_EQ(QApplication::focusWidget(), desk.Find<QPushButton>("btnOpen"));
}
