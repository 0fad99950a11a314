/*
 * Tests the even-teams and odd-teams draw dialogs. The even dialog is driven straight through
 * RunDialogSteps, and its text output is compared with the lines TTeamDraw produces for the same
 * options. The odd dialog is modal, so its checks are registered with ScriptDialog and run inside
 * exec. TeamsDesk points settings at a scratch folder and copies the shipped pattern file there.
 * The last test shows both windows at natural size and at 1280x800 and checks that no visible text
 * is cut off.
 */
#include "generators/ui/eventeamsdialog.h"
#include "generators/ui/oddteamsdialog.h"

#include "generators/ui/dialogdesk.h"
#include "scriptedprompt.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavrin;

namespace {

using test::Application;
using test::Keep;

// A scratch data folder with the shipped patterns and a settings file of its own.
struct TeamsDesk {
    // The config path is set before any dialog reads settings, so TSettings writes land in the
    // scratch folder.
    TeamsDesk()
    {
        Application();
        setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        test::WriteBytes(PatternFile(), test::ReadBytes(std::string(TAVRIN_SOURCE_DATA) + "/bicyclicteams.txt"));
    }
    // Clears any scripts still queued so they do not carry over into the next test's dialogs.
    ~TeamsDesk() { ClearDialogScripts(); }
    std::string PatternFile() const { return folder.file("data/bicyclicteams.txt"); }

    // Declared before prompt so the folder exists by the time the constructor body copies the
    // pattern file into it.
    test::ScratchFolder folder;
    TScriptedPrompt prompt;
};

// Every visible button, check box and label shows its whole text.
void ExpectNothingClipped(const QWidget &window)
{
    // Hidden widgets are skipped because their sizes are not laid out and would fail the width
    // check.
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

std::vector<std::string> DrawLines(int teams, bool stationary)
{
    TTeamDrawOptions options;
    options.Teams = teams;
    options.StationaryBoards = stationary;
    // Expected output comes from the same draw engine the dialog uses, so the tests check the
    // dialog's wiring rather than the draw itself.
    return TTeamDraw(options).Lines();
}

std::string FileOf(const std::vector<std::string> &lines)
{
    // Every line, the last included, ends in CR LF; an empty list gives an empty string.
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

} // namespace

TEST(EvenTeamsDialog, ShowsTheInputsThatApply)
{
    Application();
    TFrmEvenTeams dialog;
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("Generate mutiple teams draw"));
    auto *teams = dialog.findChild<QSpinBox *>(QStringLiteral("nfTeams"));
    const auto *type = dialog.findChild<QGroupBox *>(QStringLiteral("rgMvtType"));
    const auto *threeWay = dialog.findChild<QCheckBox *>(QStringLiteral("cb3way"));
    const auto *mitchell = dialog.findChild<QCheckBox *>(QStringLiteral("cbMitchell"));
    EXPECT_EQ(teams->value(), 5);
    // The team count runs from 5 to 99 and starts at the minimum.
    EXPECT_EQ(teams->minimum(), 5);
    EXPECT_EQ(teams->maximum(), 99);
    EXPECT_TRUE(type->isHidden());
    EXPECT_TRUE(threeWay->isHidden());
    EXPECT_TRUE(mitchell->isEnabled());
    EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("cbAppend"))->isChecked());

    ASSERT_TRUE(RunDialogSteps(dialog, "nfTeams=10;rgMvtType=1;rgAdder=1;cbStatBoards=1;cb3way=1"));
    EXPECT_FALSE(type->isHidden());
    EXPECT_FALSE(threeWay->isHidden());
    EXPECT_FALSE(mitchell->isEnabled());
    const TTeamDrawOptions options = dialog.Options();
    EXPECT_EQ(options.Teams, 10);
    EXPECT_EQ(options.Schedule, TTeamSchedule::Split);
    EXPECT_TRUE(options.Down && options.StationaryBoards && options.ThreeWay);
    // Unticking stationary boards hides the three-way box, and Options drops ThreeWay even though
    // it was ticked before.
    ASSERT_TRUE(RunDialogSteps(dialog, "cbStatBoards=0"));
    EXPECT_TRUE(threeWay->isHidden());
    EXPECT_FALSE(dialog.Options().ThreeWay) << "three-way counts only with stationary boards";
}

TEST(EvenTeamsDialog, EachRunSavesItsOwnLinesUnlessAppending)
{
    TeamsDesk desk;
    TFrmEvenTeams dialog;
    const std::string first = desk.folder.file("first.txt");
    const std::string second = desk.folder.file("second.txt");
    const std::string third = desk.folder.file("third.txt");
    desk.prompt.saveFiles = {QString::fromStdString(first)};
    // Button1 runs the draw and asks for a save file, taking the one queued name.
    ASSERT_TRUE(RunDialogSteps(dialog, "nfTeams=8;click=Button1"));
    EXPECT_EQ(test::ReadBytes(first), FileOf(DrawLines(8, false)));
    ASSERT_EQ(desk.prompt.saveDialogs.size(), 1u);
    EXPECT_EQ(desk.prompt.saveDialogs[0].defaultExtension, QLatin1String("txt"));
    EXPECT_EQ(desk.prompt.saveDialogs[0].filter, QLatin1String("*.txt|*.txt|*.*|*.*"));

    // Cancelled: nothing written, and the next run starts afresh.
    ASSERT_TRUE(RunDialogSteps(dialog, "nfTeams=5;click=Button1"));
    desk.prompt.saveFiles = {QString::fromStdString(second)};
    ASSERT_TRUE(RunDialogSteps(dialog, "nfTeams=6;cbStatBoards=1;click=Button1"));
    EXPECT_EQ(test::ReadBytes(second), FileOf(DrawLines(6, true)));

    desk.prompt.saveFiles = {QString::fromStdString(third)};
    // Appending writes the previous 6-team stationary lines followed by the new 7-team lines into
    // the third file.
    ASSERT_TRUE(RunDialogSteps(dialog, "nfTeams=7;cbStatBoards=0;cbAppend=1;click=Button1"));
    std::vector<std::string> both = DrawLines(6, true);
    for (const std::string &line : DrawLines(7, false))
        both.push_back(line);
    EXPECT_EQ(test::ReadBytes(third), FileOf(both));
    // The output pane holds both appended runs, counted with blank lines left out.
    EXPECT_EQ(dialog.findChild<QPlainTextEdit *>(QStringLiteral("moOutput"))
                  ->toPlainText()
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .size(),
              5 + 6);
}

TEST(OddTeamsDialog, ShowsSevenTeamsThenAnyCountAndEmptiesOutOfRange)
{
    TeamsDesk desk;
    // The dialog reads the pattern file from the scratch data folder passed here.
    TfrmOddTeams dialog(desk.folder.path());
    std::vector<std::string> shown;
    ScriptDialog<TfrmOddTeams>([&](TfrmOddTeams &window) {
        const auto *grid = window.findChild<QTableWidget *>(QStringLiteral("RRTable"));
        const auto *exportButton = window.findChild<QPushButton *>(QStringLiteral("Button3"));
        EXPECT_EQ(window.findChild<QSpinBox *>(QStringLiteral("nfTeams"))->value(), 7);
        // Seven teams give a 6-row, 4-column grid with fixed widths for the first columns.
        EXPECT_EQ(grid->rowCount(), 6);
        EXPECT_EQ(grid->columnCount(), 4);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QLatin1String("Rnd/mtch:"));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QLatin1String("3 way"));
        EXPECT_EQ(grid->columnWidth(1), 75);
        EXPECT_EQ(grid->columnWidth(2), 50);
        ASSERT_TRUE(RunDialogSteps(window, "nfTeams=13"));
        EXPECT_EQ(grid->rowCount(), 12);
        EXPECT_EQ(grid->item(10, 1)->text(), QLatin1String("13v11v12"));
        EXPECT_EQ(grid->item(11, 6)->text(), QLatin1String("10v1"));
        ASSERT_TRUE(RunDialogSteps(window, "nfTeams=45"));
        EXPECT_EQ(grid->rowCount(), 42);
        EXPECT_EQ(grid->columnCount(), 23);
        EXPECT_EQ(grid->item(20, 1)->text().left(3), QLatin1String("30v"));
        // An even count has no odd-teams draw, so the grid shrinks to one cell and export is
        // disabled.
        ASSERT_TRUE(RunDialogSteps(window, "nfTeams=8"));
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->columnCount(), 1);
        EXPECT_FALSE(exportButton->isEnabled());
        shown.push_back("done");
        window.accept();
    });
    dialog.exec();
    // Confirms the script ran exactly once and no message was raised on any count.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST(OddTeamsDialog, SaysWhenTheDrawIsFaultyAndStillExportsIt)
{
    TeamsDesk desk;
    // Replaces the pattern file with two 7-team lines that the dialog reports as faulty.
    test::WriteBytes(desk.PatternFile(), "7A,1  4,2  5,3  6\r\n7B,1  4,6  2,3  5\r\n");
    TfrmOddTeams dialog(desk.folder.path());
    // The export path setting sets the folder of the save dialog's default file name.
    TSettings().WriteString(kProfileSection, "ExportPath", desk.folder.file("out"));
    const std::string path = desk.folder.file("draw.htm");
    desk.prompt.saveFiles = {QString::fromStdString(path)};
    // Picks type 1, exports with Button3, then closes with Button2.
    ScriptDialog<TfrmOddTeams>(DialogSteps("rgType=1;click=Button3;click=Button2"));
    dialog.exec();
    ASSERT_EQ(desk.prompt.messages.size(), 1u);
    EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String("Draw is faulty"));
    ASSERT_EQ(desk.prompt.saveDialogs.size(), 1u);
    const TFileDialogOptions &save = desk.prompt.saveDialogs[0];
    EXPECT_EQ(save.fileName.toStdString(), desk.folder.file("out") + "/7Teams draw.htm");
    EXPECT_EQ(save.filter, QLatin1String("HTML files(*.htm)|*.htm|All files(*.*)|*.*"));
    // rfind at position 0 checks that the file begins with the HTML header.
    EXPECT_EQ(test::ReadBytes(path).rfind("<HTML>\r\n", 0), 0u);

    // A count with no pattern line stops with the list-index error and leaves the grid empty.
    ScriptDialog<TfrmOddTeams>(DialogSteps("nfTeams=9;click=Button2"));
    dialog.exec();
    // Three messages in all: the earlier faulty-draw message plus the two raised in this second
    // run, the last carrying the index error.
    ASSERT_EQ(desk.prompt.messages.size(), 3u);
    EXPECT_TRUE(desk.prompt.messages[2].text.contains(QLatin1String("List index out of bounds")))
        << desk.prompt.messages[2].text.toStdString();
    EXPECT_TRUE(dialog.Schedule().IsEmpty());
}

TEST(TeamDialogs, ScreensShowEverything)
{
    TeamsDesk desk;
    TFrmEvenTeams even;
    ASSERT_TRUE(RunDialogSteps(even, "nfTeams=12;cbStatBoards=1;cb3way=1;click=Button1"));
    TfrmOddTeams odd(desk.folder.path());
    // An invalid QSize(0, 0) skips the resize, so the first pass checks natural size and the
    // second 1280x800.
    for (const QSize size : {QSize(0, 0), QSize(1280, 800)}) {
        for (QWidget *window : {static_cast<QWidget *>(&even), static_cast<QWidget *>(&odd)}) {
            if (size.isValid())
                window->resize(size);
            window->show();
            // Lets pending layout and resize events run before widths are measured.
            QApplication::processEvents();
            ExpectNothingClipped(*window);
        }
        // Forty-five teams fill the widest grid before the screenshots are taken.
        ASSERT_TRUE(RunDialogSteps(odd, "nfTeams=45"));
        const char *suffix = size.isValid() ? "-1280x800.png" : ".png";
        Keep(even, (std::string("even-teams") + suffix).c_str());
        Keep(odd, (std::string("odd-teams") + suffix).c_str());
    }
    const auto *grid = odd.findChild<QTableWidget *>(QStringLiteral("RRTable"));
    // Every grid column must be wider than the text of each of its cells.
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            EXPECT_GT(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(grid->item(row, column)->text()))
                << row << "/" << column;
    }
    even.hide();
    odd.hide();
}
