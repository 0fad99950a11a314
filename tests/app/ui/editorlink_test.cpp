/*
 * Opens a five-table movement through a scripted open dialog, then checks that both the Properties
 * item and the details button show the full editor on it. It also checks that a guide card edit
 * started from the editor's menu lands in the open movement's table header.
 */
#include "mainwindowfixture.h"

#include "editor/movementgrid.h"
#include "editor/ui/fullmvt.h"
#include "editor/ui/mvttableview.h"
#include "reports/ui/guideeditor.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

TEST(MainWindowEditor, PropertiesAndTheButtonOpenTheEditorOnTheOpenMovement)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // The steps set five tables, select row 1 and press Button3, which opens the movement when
    // Open1 runs.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_TRUE(window.workbench().MovementOpen());
    auto *details = desk.Find<QPushButton>("btDetails");
    EXPECT_TRUE(details->isEnabled());
    EXPECT_TRUE(details->isDefault());

    int shown = 0;
    // One script serves both showings, so shown reaches 2 after the menu item and the button.
    ScriptDialog<TfrmFullMvt>([&](TfrmFullMvt &editor) {
        ++shown;
        EXPECT_EQ(editor.Grid().Layout().tables, 5);
        EXPECT_FALSE(editor.findChild<QLabel *>(QStringLiteral("lbCalibre"))->text().isEmpty());
        editor.accept();
    });
    desk.Trigger("Properties1");
    details->click();
    EXPECT_EQ(shown, 2);
}

TEST(MainWindowEditor, AGuideItemEditsTheActiveTablesInstructionsInTheOpenMovement)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_TRUE(window.workbench().MovementOpen());

    QString caption;
    ScriptDialog<TfrmGuide>([&](TfrmGuide &guide) {
        caption = guide.windowTitle();
        guide.setLines({QStringLiteral("Stay here")});
        guide.OkClick();
    });
    ScriptDialog<TfrmFullMvt>([](TfrmFullMvt &editor) {
        // The active cell chooses the table whose instructions the guide edits; the caption and
        // FindTableHeader both expect table 2.
        static_cast<TMvtTableView &>(editor.GridView()).SetActiveCell({3, 6});
        editor.findChild<QAction *>(QStringLiteral("NSGuide1"))->trigger();
        editor.accept();
    });
    desk.Trigger("Properties1");
    EXPECT_EQ(caption, QStringLiteral("North-SouthTable: 2 guide card instructions"));
    // The line typed into the guide is stored in quotes.
    EXPECT_EQ(window.workbench().Movement()->FindTableHeader(2)->North, "\"Stay here\"");
}
