/*
 * Tests the pairs and individuals round-generator dialogs against a small movement built in
 * memory. Each test registers a script with ScriptDialog before calling the dialog's Run. The
 * script drives named controls through RunDialogSteps and checks what the window shows, and the
 * checks after Run read back the tables that processing wrote into the movement. TScriptedPrompt
 * captures the error messages the dialogs raise, so no real message box opens.
 */
#include "generators/ui/roundgendialog.h"

#include "generators/ui/dialogdesk.h"
#include "scriptedprompt.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Round 1 seats N-S i and E-W i + tables on set i; the later rounds hold zeros.
std::unique_ptr<TMovementFile> Movement(int tables, int rounds, std::uint8_t movementClass)
{
    TMovementRecord header;
    header.Tables = tables;
    header.Rounds = rounds;
    header.MovementClass = movementClass;
    // Individuals seat four players per table and pairs two, so four pair tables give 8 players.
    header.Players = (movementClass == mcIndividuals ? 4 : 2) * tables;
    header.BrdSets = rounds;
    auto file = TMovementFile::CreateNew({}, header);
    for (int round = 1; round <= rounds; ++round) {
        file->PutRound({round, tables});
        for (int table = 1; table <= tables; ++table) {
            const bool first = round == 1;
            // With 4 tables, round 1 table 2 gets N-S 2, E-W 6 and set 2, while every table of
            // rounds 2 onward is written as zeros.
            file->PutTable({round, table, first ? table : 0, first ? table + tables : 0, first ? table : 0, false});
        }
    }
    return file;
}

template <typename Widget>
Widget *Control(QWidget &window, const char *name)
{
    // Looks the widget up by object name; a missing one records a failure naming it and returns
    // nullptr rather than stopping the test.
    auto *widget = window.findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST(RoundgenDialog, ProcessAndStepStaysOnTheLastRound)
{
    test::Application();
    TScriptedPrompt prompt;
    auto file = Movement(4, 5, mcPairs);
    // Gives round 4 a seated table, which makes it the last filled round; the dialog then offers 4
    // as the source round while round 5 is the one being built.
    file->PutTable({4, 2, 3, 7, 2, false});
    TfrmRoundgen dialog;
    int redraws = 0;
    ScriptDialog<TfrmRoundgen>([&](TfrmRoundgen &window) {
        EXPECT_EQ(window.windowTitle(), QLatin1String("Round generator"));
        EXPECT_EQ(Control<QSpinBox>(window, "nfRound")->value(), 5);
        EXPECT_EQ(Control<QSpinBox>(window, "nfFromRound")->value(), 4);
        EXPECT_FALSE(Control<QSpinBox>(window, "nfMaxMin")->isVisibleTo(&window));
        ASSERT_TRUE(RunDialogSteps(window, "rgPairs=1"));
        EXPECT_TRUE(Control<QSpinBox>(window, "nfMaxMin")->isVisibleTo(&window));
        // 8 is the pair count of the four-table pairs movement.
        EXPECT_EQ(Control<QSpinBox>(window, "nfMaxMin")->value(), 8);
        EXPECT_EQ(Control<QSpinBox>(window, "nfBecomes")->value(), 1);

        Control<QRadioButton>(window, "rbOnlyTables")->click();
        // A negative table number is rejected: processing shows one message and the redraw
        // callback is not called.
        Control<QLineEdit>(window, "edTables")->setText(QStringLiteral("-3"));
        ASSERT_TRUE(RunDialogSteps(window, "click=Button3"));
        EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("incorrect table list")});
        EXPECT_EQ(redraws, 0);
        Control<QLineEdit>(window, "edTables")->setText(QStringLiteral("2"));
        window.show();
        test::Keep(window, "roundgen.png");
        // A valid list processes round 5 from round 4, and both round spin boxes keep their values
        // afterwards.
        ASSERT_TRUE(RunDialogSteps(window, "click=Button3"));
        EXPECT_EQ(Control<QSpinBox>(window, "nfRound")->value(), 5);
        EXPECT_EQ(Control<QSpinBox>(window, "nfFromRound")->value(), 4);
        window.accept();
    });
    dialog.Run(*file, 5, [&] { ++redraws; });
    EXPECT_EQ(redraws, 1);
    // Table 2 is built from round 4's 3, 7 and set 2, so each pair number rises by one while the
    // set stays; table 1 is not in the list and stays empty.
    EXPECT_EQ(*file->FindTable(5, 2), (tTableRecord{5, 2, 4, 8, 2, false}));
    EXPECT_EQ(file->FindTable(5, 1)->NS, 0);
}

TEST(RoundgenDialog, IndividualsShowTheSeatsAndDirectionTheirRuleUses)
{
    test::Application();
    TScriptedPrompt prompt;
    // Individual tables pack two players into each of NS and EW as hundreds and units, as the
    // checks after Run read them.
    auto file = Movement(2, 3, mcIndividuals);
    TfrmIRoundgen dialog;
    ScriptDialog<TfrmIRoundgen>([&](TfrmIRoundgen &window) {
        auto *seats = Control<QGroupBox>(window, "gbSeats");
        auto *direction = Control<QGroupBox>(window, "rgDirection");
        auto *unticked = Control<QGroupBox>(window, "rgSame");
        EXPECT_EQ(unticked->title(), QLatin1String("Unticked seats"));
        // The seat boxes stay hidden until the players rule is picked, and rules 1 and 2 swap
        // which of direction and unticked seats is shown.
        EXPECT_TRUE(seats->isHidden());
        ASSERT_TRUE(RunDialogSteps(window, "rgPlayers=1"));
        EXPECT_FALSE(seats->isHidden());
        EXPECT_FALSE(direction->isHidden());
        EXPECT_TRUE(unticked->isHidden());
        ASSERT_TRUE(RunDialogSteps(window, "rgPlayers=2"));
        EXPECT_TRUE(direction->isHidden());
        EXPECT_FALSE(unticked->isHidden());
        ASSERT_TRUE(RunDialogSteps(window, "rgPlayers=1;cbSouth=0;cbEast=0"));
        window.show();
        test::Keep(window, "iroundgen.png");
        // Round 4 is beyond the movement's three rounds, so processing stops with a message.
        ASSERT_TRUE(RunDialogSteps(window, "nfRound=4;click=Button3"));
        EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("Round number > total rounds")});
        ASSERT_TRUE(RunDialogSteps(window, "nfRound=2;nfFromRound=1;click=Button3"));
        window.accept();
    });
    // An empty callback is passed because this test does not count redraws.
    dialog.Run(*file, 1, {});
    // North and West change places; South and East, unticked, keep their players.
    EXPECT_EQ(file->FindTable(2, 1)->NS / 100, file->FindTable(1, 1)->EW % 100);
    EXPECT_EQ(file->FindTable(2, 1)->EW % 100, file->FindTable(1, 1)->NS / 100);
    EXPECT_EQ(file->FindTable(2, 1)->NS % 100, file->FindTable(1, 1)->NS % 100);
}
