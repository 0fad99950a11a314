#include "mainwindowfixture.h"

#include "editor/movementgrid.h"
#include "editor/ui/fullmvt.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

TEST(MainWindowEditor, PropertiesAndTheButtonOpenTheEditorOnTheOpenMovement)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_TRUE(window.workbench().MovementOpen());
    auto *details = desk.Find<QPushButton>("btDetails");
    EXPECT_TRUE(details->isEnabled());
    EXPECT_TRUE(details->isDefault());

    int shown = 0;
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
