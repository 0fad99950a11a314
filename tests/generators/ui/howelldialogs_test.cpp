/*
 * Drives the Howell and individuals Mitchell dialogs through scripted runs. Each test makes a
 * fresh movement with CreateNewMovement and registers a script with ScriptDialog that inspects and
 * edits the window while Run is under way. After Run returns, the test checks the movement file or
 * settings. Desk holds the application, a scratch folder with its own settings file and a scripted
 * prompt whose answers and recorded messages the tests read. Desk's destructor clears any
 * registered dialog scripts.
 */
#include "generators/newmovement.h"
#include "generators/ui/howelldialog.h"
#include "generators/ui/imitchelldialog.h"

#include "generators/ui/dialogdesk.h"
#include "scriptedprompt.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavrin;

namespace {

using test::Keep;

struct Desk {
    Desk()
    {
        test::Application();
        settings = std::make_unique<TSettings>(folder.file("settings.conf"));
    }
    ~Desk() { ClearDialogScripts(); }

    test::ScratchFolder folder;
    TScriptedPrompt prompt;
    std::unique_ptr<TSettings> settings;
};

// Players is always 4 * tables and Sets equals the rounds: 4 tables and 7 rounds give 16 players
// and 7 sets.
std::unique_ptr<TMovementFile> NewMovement(std::uint8_t movementClass, TNewMovementKind kind, int tables, int rounds)
{
    TNewMovementOptions fresh;
    fresh.MovementClass = movementClass;
    fresh.Kind = kind;
    fresh.Name = "Club";
    fresh.Tables = tables;
    fresh.Rounds = rounds;
    fresh.Players = 4 * tables;
    fresh.Sets = rounds;
    return CreateNewMovement(fresh);
}

// sendEvent delivers the key to the widget at once and returns only after it is handled, so the
// test can check the current cell on the next line.
void Press(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

TEST(HowellDialog, RefusesADuplicateThenSavesTheCorrectedRoundOne)
{
    Desk desk;
    auto file = NewMovement(mcPairs, TNewMovementKind::Howell, 4, 7);
    TfrmHowellMenu dialog(*desk.settings);
    bool ran = false;
    ScriptDialog<TfrmHowellMenu>([&](TfrmHowellMenu &window) {
        ran = true;
        EXPECT_EQ(window.windowTitle(), QLatin1String("Howell movements"));
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("MovementTable"));
        ASSERT_EQ(grid->rowCount(), 4);
        ASSERT_EQ(grid->columnCount(), 3);
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QLatin1String("Board set"));
        EXPECT_EQ(grid->columnWidth(0), 50);
        EXPECT_EQ(grid->item(1, 0)->data(Qt::DisplayRole).toInt(), 7);
        EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("nfRounds"))->value(), 7);
        EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("nfLowStay"))->value(), 8);
        EXPECT_FALSE(window.findChild<QCheckBox *>(QStringLiteral("cb3qtr"))->isChecked());

        window.show();
        grid->setCurrentCell(1, 0);
        // Left from the first cell of row 1 wraps to the last column of row 0.
        Press(grid, Qt::Key_Left);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 2);
        grid->setCurrentCell(3, 2);
        // Right from the last cell of the grid wraps to the first cell.
        Press(grid, Qt::Key_Right);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 0);
        Keep(window, "howell.png");

        // An edit is written to round 1 of the movement straight away, before any Save.
        grid->item(2, 0)->setData(Qt::EditRole, 5);
        EXPECT_EQ(file->FindTable(1, 3)->NS, 5);
        ASSERT_TRUE(RunDialogSteps(window, "click=btnSave"));
        // Since 5 is already in another cell, Save shows the duplicate message, leaves the dialog
        // open with result 0 and generates no round 2.
        EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QStringLiteral("Duplicate number: 5")});
        EXPECT_EQ(window.result(), 0);
        EXPECT_EQ(file->FindRound(2), nullptr);
        grid->item(2, 0)->setData(Qt::EditRole, 6);
        // Once the number is corrected to 6, the steps close the dialog as accepted. The file then
        // holds the flower Howell with 7 rounds and table 3 on set 7 in round 7.
        ASSERT_TRUE(RunDialogSteps(window, "click=Button1;action=acModifyHowell"));
    });
    EXPECT_EQ(dialog.Run(*file, 7, {}), QDialog::Accepted);
    EXPECT_TRUE(ran);
    EXPECT_EQ(file->GetHeader()->MovementType, mtFlowerHowell);
    EXPECT_EQ(file->GetHeader()->Rounds, 7);
    EXPECT_EQ(file->FindTable(7, 3)->BoardSet, 7);
}

TEST(HowellDialog, AsksForStanzasAndShowsTheRoundsTheyMake)
{
    Desk desk;
    // The single Yes answers the stanza question, which 8 tables and 5 rounds raise. Three stanzas
    // of 5 rounds give the 15 rounds checked later.
    desk.prompt.answers = {TAnswer::Yes};
    auto file = NewMovement(mcPairs, TNewMovementKind::Howell, 8, 5);
    TfrmHowellMenu dialog(*desk.settings);
    ScriptDialog<TfrmHowellMenu>([&](TfrmHowellMenu &window) {
        EXPECT_TRUE(window.findChild<QCheckBox *>(QStringLiteral("cbInterwoven"))->isChecked());
        EXPECT_TRUE(window.findChild<QSpinBox *>(QStringLiteral("nfLowStay"))->isHidden());
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("MovementTable"));
        // Board sets 1 to 3 are entered for tables 6 to 8 before saving.
        for (int row = 5; row < 8; ++row)
            grid->item(row, 2)->setData(Qt::EditRole, row - 4);
        ASSERT_TRUE(RunDialogSteps(window, "click=btnSave"));
        EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("nfRounds"))->value(), 15);
    });
    EXPECT_EQ(dialog.Run(*file, 5, {}), QDialog::Accepted);
    EXPECT_EQ(desk.prompt.questions, std::vector<QString>{QStringLiteral("Do you want to make 3 stanzas?")});
    EXPECT_EQ(file->GetHeader()->Rounds, 15);
}

TEST(HowellDialog, IndividualsEditOneSeatOfTheCombinedNumber)
{
    Desk desk;
    auto file = NewMovement(mcIndividuals, TNewMovementKind::Howell, 2, 7);
    TfrmHowellMenu dialog(*desk.settings);
    ScriptDialog<TfrmHowellMenu>([&](TfrmHowellMenu &window) {
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("MovementTable"));
        ASSERT_EQ(grid->columnCount(), 5);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QLatin1String("North"));
        // Column 1 changes only the low seat of NS and column 3 only the low seat of EW. Table 2
        // thus becomes 604 and 405, and the high seats 6 and 4 keep their values.
        grid->item(1, 1)->setData(Qt::EditRole, 4);
        grid->item(1, 3)->setData(Qt::EditRole, 5);
        EXPECT_EQ(file->FindTable(1, 2)->NS, 604);
        EXPECT_EQ(file->FindTable(1, 2)->EW, 405);
        window.reject();
    });
    EXPECT_EQ(dialog.Run(*file, 7, {}), QDialog::Rejected);
}

TEST(IMitchellDialog, RefusesEvenTablesAndStoresTheMovesOnClose)
{
    Desk desk;
    auto even = NewMovement(mcIndividuals, TNewMovementKind::Mitchell, 4, 4);
    TfrmIMitchell dialog(*desk.settings);
    ScriptDialog<TfrmIMitchell>([&](TfrmIMitchell &window) {
        EXPECT_EQ(window.windowTitle(), QLatin1String("Individuals Mitchell type movement"));
        EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("nfEast"))->value(), 2);
        // The even table count is refused with a message and the dialog stays open. The board
        // value of 1 set here is still stored in settings after the rejected run.
        ASSERT_TRUE(RunDialogSteps(window, "nfBoard=1;click=Button1"));
        EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QStringLiteral("The number of tables must be odd")});
        EXPECT_EQ(window.result(), 0);
        window.reject();
    });
    EXPECT_EQ(dialog.Run(*even, 4, {}), QDialog::Rejected);
    EXPECT_EQ(even->FindRound(1), nullptr);
    EXPECT_EQ(TIMitchellMoves::Read(*desk.settings).Board, 1);

    auto odd = NewMovement(mcIndividuals, TNewMovementKind::Mitchell, 5, 5);
    ScriptDialog<TfrmIMitchell>([&](TfrmIMitchell &window) {
        auto *swap = window.findChild<QGroupBox *>(QStringLiteral("rg2Partner"));
        auto *adds = window.findChild<QGroupBox *>(QStringLiteral("gbAdd"));
        EXPECT_TRUE(swap->isHidden());
        EXPECT_FALSE(adds->isHidden());
        // Choosing partner option 1 shows the swap box and hides the additions box.
        ASSERT_TRUE(RunDialogSteps(window, "rgPartners=1"));
        EXPECT_FALSE(swap->isHidden());
        EXPECT_TRUE(adds->isHidden());
        EXPECT_TRUE(window.findChild<QCheckBox *>(QStringLiteral("cbUnique"))->isChecked());
        window.show();
        Keep(window, "imitchell.png");
        ASSERT_TRUE(RunDialogSteps(window, "click=Button1"));
    });
    EXPECT_EQ(dialog.Run(*odd, 5, {}), QDialog::Accepted);
    // Closing with Button1 on 5 tables writes 10 rounds and the reference "None" to the header.
    EXPECT_EQ(odd->GetHeader()->Rounds, 10);
    EXPECT_EQ(odd->GetHeader()->Reference, "None");
}
