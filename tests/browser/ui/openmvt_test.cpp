/*
 * Tests the movement finder, TfrmOpenMvt, both by driving a shown instance directly and through
 * PickMovement. Pick loads the caller's library into a zeroed text buffer and calls PickMovement
 * with output pointers. It then gathers the result, file number, boards per set and library, so
 * each test can see which outputs were written. Scripts queued with ScriptDialog, as a lambda or a
 * DialogSteps string, act on the dialog that PickMovement opens next. Steps are
 * semicolon-separated "name=value" pairs. "row" counts from 1, "#n" picks a combo entry by index
 * and "action" triggers a named QAction. Several tests reopen the finder to check the profile
 * settings it saved.
 */
#include "finderfixture.h"

#include "gui/dialogscript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include <map>

using namespace tavrin;
using namespace tavrin::test;

namespace {

using Finder = FinderTest;

// Each default stands for "not written": a fileNo still at -7 after a call means PickMovement left
// it alone.
struct Picked {
    int result = 0;
    std::int16_t fileNo = -7;
    std::int16_t brdPerSet = 0;
    std::string library;
};

Picked Pick(std::uint8_t movementClass, std::uint8_t movementType, const std::string &library,
            std::int16_t brdPerSet = 0, std::int16_t players = 0, std::int16_t rounds = 0, std::int16_t winners = 0)
{
    Picked picked;
    // The buffer is zero-filled because std::string::copy adds no terminator. The library name
    // must therefore be shorter than kTextBufferSize.
    char buffer[kTextBufferSize] = {};
    library.copy(buffer, library.size());
    // Boards per set is in-out: a non-zero value is offered in the dialog, and the edited value
    // comes back through the same pointer.
    picked.brdPerSet = brdPerSet;
    picked.result = PickMovement(movementClass, movementType, players, rounds, winners, &picked.fileNo,
                                 &picked.brdPerSet, buffer);
    // PickMovement writes the chosen library's name back into the buffer.
    picked.library = buffer;
    return picked;
}

void ExpectPicked(const Picked &picked, int fileNo, const std::string &library)
{
    EXPECT_EQ(picked.result, kSuccess);
    EXPECT_EQ(picked.fileNo, fileNo);
    EXPECT_EQ(picked.library, library);
}

} // namespace

// Sorting by movement type puts the Howell (file 2) first and then the Mitchells by table count
// (files 1 and 4). The Number column still reads 1, 2, 3.
TEST_F(Finder, WithNothingStoredShowsTheBasicColumnsSortedByMovementType)
{
    AddStandardLibraries();
    TfrmOpenMvt finder;
    finder.show();
    auto *grid = Control<QTableWidget>(finder, "sgMovements");

    EXPECT_EQ(finder.windowTitle(), QStringLiteral("Select movement from library: Standard"));
    EXPECT_EQ(Headings(*grid), (QStringList{"Number", "Winners", "Tables", "Rounds", "Name"}));
    // Howell before Mitchell; the two Mitchells by tables.
    EXPECT_EQ(FileNumbers(finder), (QStringList{"2", "1", "4"}));
    EXPECT_EQ(Column(*grid, "Number"), (QStringList{"1", "2", "3"})) << "the row number, not the file's";
    EXPECT_EQ(Column(*grid, "Name"), (QStringList{"Four table Howell", "Three table Mitchell", "Five table Mitchell"}));
    EXPECT_EQ(Control<QLabel>(finder, "pnlStatus")->text(), QStringLiteral("Double-Click your choice"));
    EXPECT_TRUE(Item(finder, "sortMovement")->isChecked());
    EXPECT_FALSE(Control<QGroupBox>(finder, "gbBrdsPerSet")->isVisible());
    EXPECT_FALSE(Control<QPushButton>(finder, "btnAll")->isVisible());
}

TEST_F(Finder, AllLibrariesShowEqualNumbersAsTwoRowsAndReturnTheChosenRowsLibrary)
{
    AddStandardLibraries();
    ScriptDialog<TfrmOpenMvt>([](TfrmOpenMvt &finder) {
        Control<QCheckBox>(finder, "cbAllLibs")->click();
        auto *grid = Control<QTableWidget>(finder, "sgMovements");
        EXPECT_EQ(finder.windowTitle(), QStringLiteral("Select movement from all libraries"));
        EXPECT_EQ(Headings(*grid).mid(0, 2), (QStringList{"Number", "Library"}));
        Item(finder, "sortTables")->trigger();
        // Sorted by tables across both libraries, Beta's file 12 comes first and Beta's file 1
        // last. That last entry sits at row index 4.
        EXPECT_EQ(Column(*grid, "Library"), (QStringList{"Beta", "Standard", "Standard", "Standard", "Beta"}));
        EXPECT_EQ(FileNumbers(finder), (QStringList{"12", "1", "2", "4", "1"}));
        grid->setCurrentCell(4, 0);
        Control<QPushButton>(finder, "Button3")->click();
    });

    // The caller passed "Standard", but the chosen row belongs to Beta, so Beta is returned.
    ExpectPicked(Pick(3, 0, "Standard"), 1, "Beta");

    // The same row in the one-library view of Standard is Standard's own movement 1.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=0;action=sortTables;row=1;click=Button3"));
    // The caller passes the name in lower case, and the stored spelling "Standard" comes back.
    ExpectPicked(Pick(3, 0, "standard"), 1, "Standard");
}

TEST_F(Finder, MovementNumbersAboveNineThousandNineHundredAndNinetyNineKeepTheirLibrary)
{
    // Sorted by tables, Alpha's movement is row 1 and Beta's is row 2.
    AddLibrary("Alpha", {Entry(1, 0, 3, 6, 21, "\"Small\"")});
    AddLibrary("Beta", {Entry(12345, 0, 4, 7, 21, "\"Large\"")});
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=1;action=sortTables;row=2;click=Button3"));

    ExpectPicked(Pick(0, 0, "Alpha"), 12345, "Beta");
}

TEST_F(Finder, AnEntryBeyondSixteenBitsIsNamedOnTheStatusLine)
{
    // 40000 is above the int16 maximum of 32767. The entry after it is still listed, so one bad
    // entry does not end the library.
    AddLibrary("Standard", {Entry(1, 0, 3, 6, 21, "\"Small\""), Entry(40000, 0, 4, 7, 21, "\"High\""),
                            Entry(2, 0, 4, 7, 21, "\"After\"")});
    TfrmOpenMvt finder;
    finder.show();

    EXPECT_EQ(FileNumbers(finder), (QStringList{"1", "2"}));
    const QString warning = QStringLiteral("Movement 40000 of library Standard is left out: its numbers do not fit 16 bits");
    // The status text adds the warning in parentheses, while the tooltip holds the warning alone.
    EXPECT_EQ(Control<QLabel>(finder, "pnlStatus")->text(), "Double-Click your choice (" + warning + ")");
    EXPECT_EQ(Control<QLabel>(finder, "pnlStatus")->toolTip(), warning);
}

TEST_F(Finder, CancelLeavesEveryOutputAlone)
{
    AddStandardLibraries();
    // Three ways to end with no choice: Cancel (Button2), a script that selects a row but never
    // clicks Open, and a script whose first step fails so its click never runs.
    for (const char *steps : {"click=Button2", "row=1", "no-such-control=1;click=Button3"}) {
        ScriptDialog<TfrmOpenMvt>(DialogSteps(steps));
        // The 6 for boards per set and "Beta" are set so that any write to them would show.
        const Picked picked = Pick(0, 0, "Beta", 6);
        EXPECT_EQ(picked.result, kFailure) << steps;
        EXPECT_EQ(picked.fileNo, -7) << steps;
        EXPECT_EQ(picked.brdPerSet, 6) << steps;
        EXPECT_EQ(picked.library, "Beta") << steps;
    }
}

TEST_F(Finder, IndividualsSearchWithOneWinnerAndAnyBalance)
{
    AddStandardLibraries();
    // A balance chosen for pairs must not hide individuals movements once the box is disabled.
    Settings().WriteInteger(kProfileSection, "BalIdx", 3);
    ScriptDialog<TfrmOpenMvt>([](TfrmOpenMvt &finder) {
        EXPECT_EQ(Control<QComboBox>(finder, "cbWinners")->currentText(), QStringLiteral("1"));
        EXPECT_FALSE(Control<QComboBox>(finder, "cbWinners")->isEnabled());
        EXPECT_FALSE(Control<QGroupBox>(finder, "rgBalance")->isEnabled());
        EXPECT_FALSE(Control<QGroupBox>(finder, "rgClass")->isEnabled()) << "class 1 is fixed";
        EXPECT_EQ(Control<QRadioButton>(finder, "rbPlayers")->text(), QStringLiteral("Player&s"));
        EXPECT_TRUE(Control<QRadioButton>(finder, "rbPlayers")->isChecked());
        EXPECT_FALSE(Item(finder, "displayBalance")->isVisible());
        EXPECT_EQ(Column(*Control<QTableWidget>(finder, "sgMovements"), "Players"), QStringList{"8"});
        RunDialogSteps(finder, "row=1;click=Button3");
    });
    // The caller asks for 2 winners, yet the dialog shows 1 and the pick still succeeds with file
    // 3.
    ExpectPicked(Pick(1, 0, "Standard", 0, 0, 0, 2), 3, "Standard");
}

// Scoring programs pass individuals types counted from 30; below 30, and for other classes,
// the number is a type number as it stands.
TEST_F(Finder, IndividualsTypesFromThirtyAreCountedFromOne)
{
    AddStandardLibraries();
    struct Case {
        std::uint8_t movementClass;
        std::uint8_t movementType;
        int expected;
    };
    // For class 1, types from 30 up give type minus 29 (31 gives 2, 30 gives 1); 29 stays 29.
    // Classes 0 and 4 keep 31 unchanged.
    for (const Case &c : {Case{1, 31, 2}, Case{1, 30, 1}, Case{1, 29, 29}, Case{4, 31, 31}, Case{0, 31, 31}}) {
        int seen = -1;
        ScriptDialog<TfrmOpenMvt>([&seen](TfrmOpenMvt &finder) {
            seen = FinderParameters().MovementType;
            // Rejecting closes the dialog without a choice; only the parameters the finder set up
            // are checked.
            finder.reject();
        });
        Pick(c.movementClass, c.movementType, "Standard");
        EXPECT_EQ(seen, c.expected) << int(c.movementClass) << " " << int(c.movementType);
    }
}

TEST_F(Finder, ClassSwitchReloadsTypesAndCaptions)
{
    AddStandardLibraries();
    // Class 2 leaves the class group enabled so that the script can switch it.
    FinderParameters().Class = 2;
    TfrmOpenMvt finder;
    finder.show();
    auto *grid = Control<QTableWidget>(finder, "sgMovements");
    EXPECT_TRUE(Control<QGroupBox>(finder, "rgClass")->isEnabled());
    EXPECT_EQ(grid->rowCount(), 3);

    // Switching to individuals reloads the list to file 3 alone, renames "Tables" to "Players" in
    // the headings and the sort item, and writes the class back to the shared parameters.
    ASSERT_TRUE(RunDialogSteps(finder, "rgClass=1"));
    EXPECT_EQ(FileNumbers(finder), QStringList{"3"});
    EXPECT_EQ(Headings(*grid), (QStringList{"Number", "Winners", "Players", "Rounds", "Name"}));
    EXPECT_EQ(Item(finder, "sortTables")->text(), QStringLiteral("Players"));
    EXPECT_EQ(Control<QComboBox>(finder, "cbMovementType")->itemText(1), QStringLiteral("Howell type"));
    EXPECT_EQ(FinderParameters().Class, 1);

    // Back in pairs with Players ticked, the count is read as pairs and the balance column becomes
    // available.
    ASSERT_TRUE(RunDialogSteps(finder, "rgClass=0;rbPlayers=1"));
    EXPECT_EQ(Item(finder, "displayTables")->text(), QStringLiteral("Pairs"));
    EXPECT_TRUE(Item(finder, "displayBalance")->isVisible());
}

TEST_F(Finder, TheCountFieldSearchesTablesOrPlayersAsTicked)
{
    AddStandardLibraries();
    TfrmOpenMvt finder;
    finder.show();
    auto *grid = Control<QTableWidget>(finder, "sgMovements");

    // The steps add up: each case runs on the filters the earlier ones left behind. With Players
    // ticked, 10 finds the five-table Mitchell, because the count is taken as pairs. A count of 0
    // lifts that filter, which lets the rounds filter alone find file 1.
    const struct {
        const char *steps;
        QStringList numbers;
    } cases[] = {
        {"rbTables=1;nfTables=4", {"2"}},
        {"rbPlayers=1", {}}, // the 4 now counts pairs: no movement has 4
        {"nfTables=10", {"4"}},
        {"rbTables=1;nfTables=0;nfRounds=6", {"1"}},
        {"nfRounds=0;cbWinners=1", {"2"}},
        {"cbWinners=#0;cbReference=Generic", {"2", "4"}},
        {"cbReference=Any;rgBalance=0", {}},
        {"rgBalance=4;cbMovementType=Howell", {"2"}},
    };
    for (const auto &step : cases) {
        ASSERT_TRUE(RunDialogSteps(finder, step.steps)) << step.steps;
        EXPECT_EQ(FileNumbers(finder), step.numbers) << step.steps;
    }
    // A type no movement has empties the grid, disables Open and replaces the status prompt.
    ASSERT_TRUE(RunDialogSteps(finder, "cbMovementType=Bowman"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(Control<QPushButton>(finder, "Button3")->isEnabled());
    EXPECT_EQ(Control<QLabel>(finder, "pnlStatus")->text(), QStringLiteral("No movement found in search"));
}

TEST_F(Finder, NextAndPriorLibraryWrapRound)
{
    AddStandardLibraries();
    // An empty library is still listed and reachable.
    AddLibrary("Gamma", {});
    TfrmOpenMvt finder;
    finder.show();
    const std::vector<std::string> libraries = finder.Libraries();
    ASSERT_EQ(libraries, (std::vector<std::string>{"Beta", "Gamma", "Standard"}));

    const struct {
        const char *item;
        const char *library;
    } steps[] = {{"optionNextLibrary", "Beta"},
                 {"optionPriorLibrary", "Standard"},
                 {"optionPriorLibrary", "Gamma"},
                 {"optionNextLibrary", "Standard"}};
    for (const auto &step : steps) {
        Item(finder, step.item)->trigger();
        EXPECT_EQ(finder.SelectedLibrary(), step.library) << step.item;
        EXPECT_EQ(finder.windowTitle(), QStringLiteral("Select movement from library: ") + QLatin1String(step.library));
    }
    EXPECT_EQ(Item(finder, "optionNextLibrary")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST_F(Finder, BoardsPerSetIsOfferedOnlyWhenGivenAndReturnedAsEdited)
{
    AddStandardLibraries();
    ScriptDialog<TfrmOpenMvt>([](TfrmOpenMvt &finder) {
        EXPECT_TRUE(Control<QGroupBox>(finder, "gbBrdsPerSet")->isVisible());
        // Passing 3 boards per set shows the group with 3 in it; Pick's default of 0 keeps it
        // hidden.
        EXPECT_EQ(Control<QSpinBox>(finder, "nfBrdsPerSet")->value(), 3);
        RunDialogSteps(finder, "nfBrdsPerSet=4;row=1;click=Button3");
    });
    const Picked picked = Pick(0, 0, "Standard", 3);
    EXPECT_EQ(picked.result, kSuccess);
    EXPECT_EQ(picked.brdPerSet, 4);
}

TEST_F(Finder, OpenWithoutAChosenRowAsksForOne)
{
    AddStandardLibraries();
    // Captures message boxes instead of showing them, so their texts can be checked.
    TScriptedPrompt prompt;
    TfrmOpenMvt finder;
    finder.show();
    Control<QTableWidget>(finder, "sgMovements")->clearSelection();
    Control<QPushButton>(finder, "Button3")->click();
    EXPECT_EQ(prompt.MessageTexts(), QStringList{"Please select movement file"});
    EXPECT_TRUE(finder.isVisible());
}

TEST_F(Finder, MultiRowSelectionReturnsEveryChosenMovement)
{
    AddStandardLibraries();
    TfrmOpenMvt finder;
    finder.setWindowTitle(QStringLiteral("Select movement(s) to delete"));
    Control<QPushButton>(finder, "Button3")->setText(QStringLiteral("&Delete"));
    // Set before show(), which keeps the caller's caption and hides the all-libraries box.
    finder.SetMultiSelect(true);
    finder.show();
    EXPECT_EQ(finder.windowTitle(), QStringLiteral("Select movement(s) to delete")) << "the caller's caption stays";
    EXPECT_FALSE(Control<QCheckBox>(finder, "cbAllLibs")->isVisible());
    ASSERT_TRUE(Control<QPushButton>(finder, "btnAll")->isVisible());
    Control<QPushButton>(finder, "btnAll")->click();
    // All rows come back in grid order, which is movement-type order: 2, 1, 4.
    EXPECT_EQ(finder.SelectedMovements(),
              (std::vector<TChosenMovement>{{"Standard", 2}, {"Standard", 1}, {"Standard", 4}}));
}

TEST_F(Finder, MissingReferenceAndTypeListsLeaveOnlyAny)
{
    AddStandardLibraries();
    // With both lists gone, each combo holds only "Any", so nothing is filtered out and all three
    // movements show.
    std::filesystem::remove(ReferencesPath(m_data.path()));
    std::filesystem::remove(MovementTypesPath(m_data.path()));
    TfrmOpenMvt finder;
    finder.show();
    auto *references = Control<QComboBox>(finder, "cbReference");
    auto *types = Control<QComboBox>(finder, "cbMovementType");
    EXPECT_EQ(references->count(), 1);
    EXPECT_EQ(references->currentText(), QStringLiteral("Any"));
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(Control<QTableWidget>(finder, "sgMovements")->rowCount(), 3);
}

TEST_F(Finder, SelectLibraryUsesThePicker)
{
    AddStandardLibraries();
    ScriptDialog<TfrmPickLib>([](TfrmPickLib &picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Open library"));
        EXPECT_EQ(Control<QPushButton>(picker, "btnOpen")->text(), QStringLiteral("Open"));
        RunDialogSteps(picker, "row=1;click=btnOpen");
    });
    TfrmOpenMvt finder;
    finder.show();
    Item(finder, "optionSelectLibrary")->trigger();
    EXPECT_EQ(finder.SelectedLibrary(), "Beta");
    EXPECT_EQ(FileNumbers(finder), (QStringList{"12", "1"}));
}

TEST_F(Finder, HelpSaysWhereItLookedWhenNoPagesAreInstalled)
{
    ScratchFolder install;
    ScratchFolder machine;
    // A machine-wide settings file found through XDG_CONFIG_DIRS gives the install folder that
    // help is looked up in.
    WriteBytes(machine.file("Brellwick/Qor_Movements.conf"), "[General]\nPath=" + install.path() + "\n");
    ScopedEnvironment machineConfig("XDG_CONFIG_DIRS", machine.path());
    AddStandardLibraries();
    TScriptedPrompt prompt;
    TfrmOpenMvt finder;
    finder.show();

    Item(finder, "helpFinder")->trigger();
    ASSERT_EQ(prompt.messages.size(), 1u);
    // With no page installed, the message names the folder it looked in.
    EXPECT_TRUE(prompt.messages[0].text.contains(QString::fromStdString(install.path()))) << prompt.messages[0].text.toStdString();

    WriteBytes(install.file("help/1090.html"), "<html><body>Finding a movement</body></html>");
    Item(finder, "helpFinder")->trigger();
    // Once the page exists, no further message appears and the help dialog opens instead.
    EXPECT_EQ(prompt.messages.size(), 1u);
    auto *help = finder.findChild<QDialog *>(QStringLiteral("frmHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(Finder, RemembersChoicesColumnsOrderAndPlacementBetweenUses)
{
    AddStandardLibraries();
    FinderParameters().Class = 2;
    {
        TfrmOpenMvt finder;
        finder.show();
        // One session that changes the library, reference, balance, count mode, counts, a shown
        // column, the sort order and the remember-winners tick, then cancels. The choices are
        // saved even though the dialog is rejected.
        ASSERT_TRUE(RunDialogSteps(finder, "action=optionPriorLibrary;"
                                           "cbReference=Generic;rgBalance=1;rbPlayers=1;nfTables=8;nfRounds=7;"
                                           "action=displayReference;action=sortNames;action=rememberWinners"));
        EXPECT_EQ(finder.SelectedLibrary(), "Beta");
        finder.resize(720, 560);
        finder.move(40, 50);
        finder.reject();
    }
    TSettings settings = Settings();
    // RefIdx 2 is "Generic", counting "Any" as entry 0 before the two names written in SetUp.
    const std::pair<const char *, int> integers[] = {{"RefIdx", 2},         {"BalIdx", 1},        {"SelIdx", 1},
                                                     {"nfTables", 8},       {"nfRounds", 7},      {"frmOpenMvtwd", 720},
                                                     {"frmOpenMvtht", 560}};
    for (const auto &[name, value] : integers)
        EXPECT_EQ(settings.ReadInteger("profile", name, -1), value) << name;
    const std::pair<const char *, bool> ticks[] = {{"PickRef", true},  {"PickBal", false},   {"SortNme", true},
                                                   {"SortMve", false}, {"RemWinners", false}, {"RemLib", true}};
    for (const auto &[name, value] : ticks)
        EXPECT_EQ(settings.ReadBool("profile", name, !value), value) << name;
    EXPECT_EQ(settings.ReadString("profile", "LibName", ""), "Beta");
    EXPECT_GT(settings.ReadInteger("Profile", "WOpenMvt", 0), 0);
    const QPoint stored(settings.ReadInteger("Profile", "frmOpenMvtlf", 0),
                        settings.ReadInteger("Profile", "frmOpenMvttp", 0));
    EXPECT_GT(stored.x(), 0);

    // Cleared so that the remembered LibName, not the caller, picks the library.
    FinderParameters().Library.clear();
    TfrmOpenMvt finder;
    // Size and position are restored when the finder is constructed, before show().
    EXPECT_EQ(finder.size(), QSize(720, 560));
    EXPECT_EQ(finder.pos(), stored);
    finder.show();
    EXPECT_EQ(finder.SelectedLibrary(), "Beta");
    EXPECT_EQ(Control<QComboBox>(finder, "cbReference")->currentText(), QStringLiteral("Generic"));
    EXPECT_TRUE(Control<QGroupBox>(finder, "rgBalance")->findChildren<QRadioButton *>().at(1)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(finder, "rbPlayers")->isChecked());
    EXPECT_EQ(Control<QSpinBox>(finder, "nfTables")->value(), 8);
    EXPECT_EQ(Control<QSpinBox>(finder, "nfRounds")->value(), 7);
    EXPECT_TRUE(Item(finder, "sortNames")->isChecked());
    EXPECT_FALSE(Item(finder, "rememberWinners")->isChecked());
    EXPECT_TRUE(Headings(*Control<QTableWidget>(finder, "sgMovements")).contains(QStringLiteral("Reference")));
}

TEST_F(Finder, RememberedSelectionAppliesWhateverTheCallerPassed)
{
    AddStandardLibraries();
    TSettings settings = Settings();
    settings.WriteInteger("profile", "SelIdx", 1);
    settings.WriteInteger("profile", "nfTables", 8);
    settings.WriteInteger("profile", "nfRounds", 7);
    struct Case {
        bool remembered;
        bool players;
        int tables;
        int rounds;
    };
    // With RemSelect ticked, the stored Players mode, 8 and 7 override the caller's 3 players and
    // 2 rounds. Unticked, the caller's values are used.
    for (const Case &c : {Case{true, true, 8, 7}, Case{false, false, 3, 2}}) {
        settings.WriteBool("profile", "RemSelect", c.remembered);
        FinderParameters().Players = 3;
        FinderParameters().Rounds = 2;
        TfrmOpenMvt finder;
        finder.show();
        EXPECT_EQ(Control<QRadioButton>(finder, "rbPlayers")->isChecked(), c.players) << c.remembered;
        EXPECT_EQ(Control<QSpinBox>(finder, "nfTables")->value(), c.tables) << c.remembered;
        EXPECT_EQ(Control<QSpinBox>(finder, "nfRounds")->value(), c.rounds) << c.remembered;
        finder.reject();
    }
}

TEST_F(Finder, ScriptStepsReachItsControlsAndStopAtTheFirstThatCannotBeDone)
{
    AddStandardLibraries();
    FinderParameters().Class = mcPairs;
    TfrmOpenMvt finder;
    finder.show();
    auto *grid = Control<QTableWidget>(finder, "sgMovements");
    // Blanks around steps and empty steps are ignored. row=3 is the third row, so currentRow is 2.
    ASSERT_TRUE(RunDialogSteps(finder, " row=3 ; cbWinners=#2;; "));
    EXPECT_EQ(Control<QComboBox>(finder, "cbWinners")->currentIndex(), 2);
    ASSERT_TRUE(RunDialogSteps(finder, "cbWinners=#0;row=3"));
    EXPECT_EQ(grid->currentRow(), 2);

    // Each fails on its own: a row out of 1..3, an unknown reference, a count out of the spin
    // box's range, a balance index past the group, a tick value other than 0 or 1, btnAll (hidden
    // outside multi-select), an unknown action, a step without "=", and a class the caller fixed.
    for (const char *steps : {"row=4", "row=0", "cbReference=Nope", "nfTables=1000", "rgBalance=5", "cbAllLibs=2",
                              "click=btnAll", "action=noSuchItem", "garbage",
                              "rgClass=1" /* the caller fixed the class */}) {
        EXPECT_FALSE(RunDialogSteps(finder, steps)) << steps;
    }
    // nfRounds cannot take "nine", so the nfTables step after it is skipped and the count stays 0.
    EXPECT_FALSE(RunDialogSteps(finder, "nfRounds=nine;nfTables=4"));
    EXPECT_EQ(Control<QSpinBox>(finder, "nfTables")->value(), 0) << "steps after a failed one do not run";
}

TEST_F(Finder, OnlyChoicesTheUserCouldMakeAreRemembered)
{
    AddStandardLibraries();
    const auto useFinder = [](int movementClass, const char *button, const char *steps) {
        FinderParameters().Class = movementClass;
        TfrmOpenMvt finder;
        Control<QPushButton>(finder, "Button3")->setText(QLatin1String(button));
        finder.show();
        EXPECT_TRUE(RunDialogSteps(finder, steps)) << steps;
        finder.reject();
    };

    // Individuals fix the class, so the class is never stored; the all-libraries tick is offered
    // and stored.
    useFinder(mcIndividuals, "Open", "cbAllLibs=1");
    EXPECT_FALSE(Settings().ValueExists("profile", "ClassIdx")) << "the caller fixed the class";
    EXPECT_TRUE(Settings().ReadBool("profile", "AllIdx", false));

    // With a "&Delete" caption the all-libraries box is not offered. AllIdx keeps the true written
    // by the first use, and the class choice is stored.
    useFinder(2, "&Delete", "rgClass=1");
    EXPECT_EQ(Settings().ReadInteger("profile", "ClassIdx", -1), 1);
    EXPECT_TRUE(Settings().ReadBool("profile", "AllIdx", false)) << "the box was not offered";
}

// A heading's arrow shows the order the rows are in: a heading the finder cannot sort by, or a
// second click on the sorted one, leaves the arrow where the order is.
TEST_F(Finder, ClickingAHeadingSortsByItOrLeavesTheArrowWhereTheOrderIs)
{
    AddStandardLibraries();
    TfrmOpenMvt finder;
    finder.show();
    auto *grid = Control<QTableWidget>(finder, "sgMovements");
    QHeaderView *header = grid->horizontalHeader();
    // Clicks the middle of the named heading's section in viewport coordinates, as a user would.
    const auto click = [&](const char *heading) {
        const int column = Headings(*grid).indexOf(QLatin1String(heading));
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };
    const auto arrow = [&] {
        // An empty string means no arrow is shown.
        return header->isSortIndicatorShown() ? Headings(*grid).at(header->sortIndicatorSection()) : QString();
    };
    const auto ascending = [&] { return header->sortIndicatorOrder() == Qt::AscendingOrder; };

    click("Tables");
    EXPECT_TRUE(Item(finder, "sortTables")->isChecked());
    EXPECT_EQ(arrow(), QStringLiteral("Tables"));
    EXPECT_TRUE(ascending());
    // A second click on the sorted heading does not reverse the order.
    click("Tables");
    EXPECT_EQ(arrow(), QStringLiteral("Tables"));
    EXPECT_TRUE(ascending()) << "the rows stay in ascending order";
    // Number cannot be sorted by, so both the arrow and the sort item stay on Tables.
    click("Number");
    EXPECT_EQ(arrow(), QStringLiteral("Tables"));
    EXPECT_TRUE(Item(finder, "sortTables")->isChecked());
}

// Every search field can be reached with Alt and a letter, and no two share a letter.
TEST_F(Finder, EveryFieldHasItsOwnAltKey)
{
    AddStandardLibraries();
    TfrmOpenMvt finder;
    finder.show();
    std::map<QChar, QString> taken;
    // Takes the letter after the first '&', lower-cased so that upper and lower case count as one
    // key. An ASSERT inside the lambda only returns from the lambda, so the loops go on.
    const auto take = [&](const QString &text) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString() << " has no Alt key";
        const QChar key = text.at(amp + 1).toLower();
        EXPECT_TRUE(taken.emplace(key, text).second)
            << text.toStdString() << " and " << taken[key].toStdString() << " share Alt+" << QString(key).toStdString();
    };
    for (const QAbstractButton *button : finder.findChildren<QAbstractButton *>()) {
        // The balance choices are reached through their group's key and the arrows; the
        // default and cancel buttons through Enter and Esc.
        const bool answered = button->parentWidget()->objectName() == QLatin1String("rgBalance") ||
                              button->objectName() == QLatin1String("Button2") ||
                              button->objectName() == QLatin1String("Button3");
        if (button->isVisible() && !button->text().isEmpty() && !answered)
            take(button->text());
    }
    for (const QLabel *label : finder.findChildren<QLabel *>()) {
        if (label->buddy() && label->isVisible())
            take(label->text());
    }
    for (const QGroupBox *group : finder.findChildren<QGroupBox *>()) {
        // Groups whose items have keys of their own need none.
        const bool holdsKeys = group->objectName() == QLatin1String("GroupBox1") ||
                               group->objectName() == QLatin1String("gbSelect") ||
                               group->objectName() == QLatin1String("rgClass");
        if (group->isVisible() && !holdsKeys)
            take(group->title());
    }
    // A floor on how many keys were found, so the test cannot pass with nothing checked.
    EXPECT_GE(taken.size(), 10u);
}

// The grid keeps the width it was shown with, use after use. (The first use may be cut down to
// the offscreen platform's small screen.)
TEST_F(Finder, TheGridKeepsItsWidthFromOneUseToTheNext)
{
    AddStandardLibraries();
    std::vector<int> widths;
    // Four separate uses. The first is left out of the checks, as the comment above notes, and the
    // stored WOpenMvt must match the width the later uses show.
    for (int use = 0; use < 4; ++use) {
        TfrmOpenMvt finder;
        finder.show();
        QApplication::processEvents();
        widths.push_back(Control<QTableWidget>(finder, "sgMovements")->width());
        finder.reject();
    }
    EXPECT_EQ(widths[2], widths[1]);
    EXPECT_EQ(widths[3], widths[1]);
    EXPECT_EQ(Settings().ReadInteger("Profile", "WOpenMvt", 0), widths[1]);
}
