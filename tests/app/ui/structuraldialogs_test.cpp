/*
 * Tests the clone, append and change-movements dialogs, each opened from the main window with a
 * ScriptDialog callback that picks an option, keeps a screenshot and presses its buttons. Choose
 * and Click find controls by object name. After each dialog closes, the tests read the movement
 * and index files back from disk and inspect the recorded prompt messages and questions to see
 * what was filed, refused or changed.
 */
#include "mainwindowfixture.h"

#include "generators/ui/movementdialogs.h"
#include "screenshot.h"
#include "store/movementfile.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Radio buttons are taken in findChildren order within the named group box; item is a zero-based
// position in that list.
void Choose(QDialog &dialog, const char *group, int item)
{
    dialog.findChild<QGroupBox *>(QLatin1String(group))->findChildren<QRadioButton *>().at(item)->click();
}

void Click(QDialog &dialog, const char *button)
{
    dialog.findChild<QPushButton *>(QLatin1String(button))->click();
}

} // namespace

TEST(StructuralDialogs, CloneFilesBoardsStationaryAndASecondOKSaysNoMovementOpen)
{
    MainWindowDesk desk;
    desk.Show();
    TWorkbench &workbench = desk.window->workbench();
    ASSERT_TRUE(workbench.OpenPicked("Standard", 2));
    // The number the clone is expected to be filed under: one past the highest number in the
    // index.
    const int next = workbench.Index()->LastFileNo() + 1;
    ScriptDialog<TfrmClone>([&](TfrmClone &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Clone movement"));
        // The third radio button of rgClone selects the option that gives the boarded result
        // checked below.
        Choose(dialog, "rgClone", 2);
        Keep(dialog, "clone-dialog.png");
        // The first OK files the clone without any message. The second OK, pressed while no
        // movement is open, must give the kNoMovementOpen message checked after the dialog closes.
        Click(dialog, "Button1");
        EXPECT_TRUE(desk.prompt.MessageTexts().isEmpty());
        Click(dialog, "Button1");
        dialog.reject();
    });
    desk.window->Clonemovement1Click();
    EXPECT_FALSE(workbench.MovementOpen());
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QLatin1String(kNoMovementOpen)});
    auto clone = TMovementFile::Create(desk.movement(next));
    // The stored name keeps its surrounding double quotes.
    EXPECT_EQ(clone->GetHeader()->Name, "\"5 table Mitchell boards stay\"");
    // For each of the five tables, the entry found by FindTable(3, table) has a BoardSet equal to
    // its table number.
    for (int table = 1; table <= 5; ++table)
        EXPECT_EQ(clone->FindTable(3, table)->BoardSet, table);
    EXPECT_NE(workbench.Index()->FindEntry(next), nullptr);
}

TEST(StructuralDialogs, AppendTakesTheChosenFileOrSaysWhyNot)
{
    MainWindowDesk desk;
    desk.Show();
    TWorkbench &workbench = desk.window->workbench();
    ASSERT_TRUE(workbench.OpenPicked("Standard", 2));
    const std::string good = desk.scratch.file("two.txt");
    // Five well-formed lines; after the append the open movement goes from 5 tables to 6.
    WriteBytes(good, "010201\r\n020102\r\n010203\r\n020104\r\n010205\r\n");
    const std::string bad = desk.scratch.file("bad.txt");
    WriteBytes(bad, "010201\r\n01x201\r\n");
    // The queue answers file dialogs in order: the first OK gets the bad file and the second the
    // good one.
    desk.prompt.openFiles = {QStringList{QString::fromStdString(bad)}, QStringList{QString::fromStdString(good)}};
    ScriptDialog<TfrmAppend>([&](TfrmAppend &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Append movement"));
        Keep(dialog, "append-dialog.png");
        Click(dialog, "Button1");
        ASSERT_EQ(desk.prompt.messages.size(), 1u);
        EXPECT_TRUE(desk.prompt.messages[0].text.contains(QStringLiteral("line 2"))) << desk.prompt.messages[0].text.toStdString();
        // The refused file left the open movement at its 5 tables.
        EXPECT_EQ(workbench.Movement()->GetHeader()->Tables, 5) << "the refused file changed nothing";
        Click(dialog, "Button1");
    });
    desk.window->Appendmovement1Click();
    ASSERT_TRUE(workbench.MovementOpen());
    EXPECT_EQ(workbench.Movement()->GetHeader()->Tables, 6);
    EXPECT_EQ(workbench.Index()->FindEntry(2)->Tables, 6) << "saved, with its index entry";
    // The folder of the chosen text file becomes the workbench's text files folder.
    EXPECT_EQ(workbench.TextFilesFolder(), desk.scratch.path());
}

TEST(StructuralDialogs, ChangeSetsThePageOfTheMovementsChosenInTheFinder)
{
    MainWindowDesk desk;
    desk.Show();
    TWorkbench &workbench = desk.window->workbench();
    // The script sets cbAllLibs to 0, picks row 1 and clicks Button3; the movement chosen there is
    // the one the change applies to.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=0;row=1;click=Button3"));
    // A Yes is queued for the confirmation question the change asks.
    desk.prompt.answers = {TAnswer::Yes};
    ScriptDialog<TfrmChangeMvmts>([&](TfrmChangeMvmts &dialog) {
        // The fifth option of rgChange shows the page field and hides nfBperSet, as the next two
        // checks require.
        Choose(dialog, "rgChange", 4);
        EXPECT_TRUE(dialog.findChild<QLineEdit *>(QStringLiteral("edPage"))->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.findChild<QWidget *>(QStringLiteral("nfBperSet"))->isVisibleTo(&dialog));
        dialog.findChild<QLineEdit *>(QStringLiteral("edPage"))->setText(QStringLiteral("p. 9"));
        Keep(dialog, "change-dialog.png");
        Click(dialog, "btnOK");
        dialog.reject();
    });
    desk.window->Changemovements1Click();
    // The confirmation question is asked once only.
    EXPECT_EQ(std::count(desk.prompt.questions.begin(), desk.prompt.questions.end(), QLatin1String(kChangeQuestion)), 1);
    int changed = 0;
    // Numbers without a file are skipped, since the index numbers can have gaps.
    for (int number = 1; number <= workbench.Index()->LastFileNo(); ++number) {
        if (!std::filesystem::exists(desk.movement(number)))
            continue;
        if (TMovementFile::Create(desk.movement(number))->GetHeader()->Page == "p. 9") {
            ++changed;
            EXPECT_EQ(workbench.Index()->FindEntry(number)->Page, "p. 9");
        }
    }
    // Exactly one movement, the one chosen in the finder, carries the new page, in its file and in
    // its index entry.
    EXPECT_EQ(changed, 1);
}
