#include "mainwindowfixture.h"

#include "generators/ui/eventeamsdialog.h"
#include "generators/ui/oddteamsdialog.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

// Both team draws open from the Options menu with or without a movement, and the multiple
// teams draw keeps its window (and so its output list) between openings.
TEST(MainWindow, TheTeamDrawsOpenFromTheOptionsMenu)
{
    MainWindowDesk desk;
    desk.Show();
    int oddRows = 0;
    ScriptDialog<TfrmOddTeams>([&](TfrmOddTeams &window) {
        oddRows = window.findChild<QTableWidget *>(QStringLiteral("RRTable"))->rowCount();
        window.accept();
    });
    desk.Trigger("Oddteamsdraw1");
    EXPECT_EQ(oddRows, 6) << "seven teams from the shipped patterns";
    EXPECT_TRUE(desk.prompt.messages.empty());

    const std::string saved = desk.scratch.file("draw.txt");
    desk.prompt.saveFiles = {QString::fromStdString(saved)};
    TFrmEvenTeams *first = nullptr;
    ScriptDialog<TFrmEvenTeams>([&](TFrmEvenTeams &window) {
        first = &window;
        RunDialogSteps(window, "nfTeams=8;click=Button1;click=Button3");
    });
    desk.Trigger("Multipleteamsdraw1");
    EXPECT_EQ(ReadBytes(saved).substr(0, 7), "1-7(8)\t");
    TFrmEvenTeams *second = nullptr;
    ScriptDialog<TFrmEvenTeams>([&](TFrmEvenTeams &window) {
        second = &window;
        window.accept();
    });
    desk.Trigger("Multipleteamsdraw1");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Output().Lines().size(), 7u);
}
