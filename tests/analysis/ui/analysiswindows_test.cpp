/*
 * Widget tests for the comparisons, team mates, balance and errors windows, run on the offscreen
 * platform under one QApplication for the whole process. Most tests build a Desk, which gives a
 * scratch folder, a settings file inside it and a scripted prompt that answers file dialogs and
 * records message texts. Balance searches run in the background, so the tests pump the event loop
 * until Searching() turns false before they read results or let the window go. One test runs the
 * same search from the window and from the command line and checks that the saved files match byte
 * for byte.
 */
#include "analysis/heatmap.h"
#include "analysis/ui/balancewindow.h"
#include "analysis/ui/compswindow.h"
#include "analysis/ui/errorswindow.h"
#include "analysis/ui/teammateswindow.h"

#include "../movementbuilder.h"
#include "screenshot.h"
#include "scriptedprompt.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Fixtures are read from the tests root under analysis/fixtures.
std::string Fixture(const std::string &name)
{
    return std::string(TAVRIN_TESTS_ROOT) + "/analysis/fixtures/" + name;
}

std::unique_ptr<TMovementFile> Load(const std::string &name)
{
    return TMovementFile::Create(Fixture(name));
}

// The QApplication is created once on first use and kept for the process; argc and argv are static
// because QApplication keeps referring to them for its whole life.
QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_analysis_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        // The last argument 0 keeps a platform already set in the environment, so offscreen is
        // only a default.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

class Desk
{
public:
    // Members are built in declaration order, so the scratch folder exists before the settings
    // file is opened inside it; the body makes sure the application exists before any window is
    // created.
    Desk()
        : settings(scratch.file("settings.conf"))
    {
        Application();
    }
    // A copy of an analysis fixture in the scratch folder.
    std::string Copy(const std::string &fixture, const std::string &name) const
    {
        // copy_file with default options fails when the target exists, so each name can be copied
        // only once per Desk.
        std::filesystem::copy_file(Fixture(fixture), scratch.file(name));
        return scratch.file(name);
    }

    ScratchFolder scratch;
    TSettings settings;
    TScriptedPrompt prompt;
};

template <typename T>
T *Find(const QWidget &window, const char *objectName)
{
    // findChild searches all descendants by object name and returns null when none matches; the
    // tests dereference the result without checking.
    return window.findChild<T *>(QLatin1String(objectName));
}

// Lets queued signals arrive until the search has ended.
bool WaitForSearch(const TfrmBalance &balance, int milliseconds = 60000)
{
    // Processing events in slices of 20 ms lets the search's queued signals arrive; the result is
    // false if the search is still running when the time runs out.
    QElapsedTimer timer;
    timer.start();
    while (balance.Searching() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !balance.Searching();
}

} // namespace

TEST(CompsWindow, PairsHaveSeedAndScoreRowsIndividualsDoNot)
{
    Desk desk;
    auto pairs = Load("mitchell7.mvt");
    TfrmComps comps(*pairs, false, desk.settings);
    EXPECT_EQ(comps.windowTitle(), QLatin1String(kCompsCaption));
    auto *matrix = Find<QTableWidget>(comps, "grComps");
    // The fixture has 14 pairs, giving 14 columns and 16 rows: one per pair plus the Seed and BScr
    // rows.
    EXPECT_EQ(matrix->rowCount(), 16);
    EXPECT_EQ(matrix->columnCount(), 14);
    EXPECT_EQ(matrix->verticalHeaderItem(14)->text(), QStringLiteral("Seed:"));
    EXPECT_EQ(matrix->verticalHeaderItem(15)->text(), QStringLiteral("BScr:"));
    EXPECT_TRUE(matrix->item(2, 2)->text().isEmpty()) << "no score of a pair with itself";
    EXPECT_EQ(matrix->item(0, 1)->text().toInt(), *comps.Table().Scores[0][1]);
    for (const char *field : {"edAverage", "edMaximum", "edMinimum", "edStdDev", "edKurtosis", "edCalibre",
                              "edNormalizedSD", "edBaseQuality"})
        EXPECT_FALSE(Find<QLineEdit>(comps, field)->text().isEmpty()) << field;
    EXPECT_GT(Find<QTableWidget>(comps, "grAbsent")->rowCount(), 14) << "every pair absent in turn";

    auto individuals = Load("individual8.mvt");
    TfrmComps players(*individuals, false, desk.settings);
    auto *playerMatrix = Find<QTableWidget>(players, "grComps");
    EXPECT_EQ(playerMatrix->rowCount(), playerMatrix->columnCount());
    // isVisibleTo checks visibility relative to the window, which has not been shown.
    EXPECT_FALSE(Find<QWidget>(players, "gbAbsent")->isVisibleTo(&players));
}

TEST(CompsWindow, TheHeatMapColoursCellsAndSavesAPicture)
{
    Desk desk;
    auto file = Load("mitchell7.mvt");
    TfrmComps comps(*file, false, desk.settings);
    auto *matrix = Find<QTableWidget>(comps, "grComps");
    const TComparisonsTable &table = comps.Table();
    const double spread = HeatSpread(table);
    // The expected colour comes from the same heat functions over the window's own table, so the
    // test checks the mapping into the cell, not the colours themselves.
    const TRgb expected = HeatColour(*table.Scores[0][1], table.AverageComparison, spread);
    EXPECT_EQ(matrix->item(0, 1)->background().color(), QColor(expected.red, expected.green, expected.blue));
    comps.SetHeatMap(false);
    EXPECT_EQ(matrix->item(0, 1)->background().style(), Qt::NoBrush);

    // The scripted prompt returns this path when the save dialog is asked for, so clicking the
    // button writes there without any user.
    desk.prompt.saveFiles.push_back(QString::fromStdString(desk.scratch.file("comparisons.png")));
    Find<QPushButton>(comps, "btnSavePicture")->click();
    const QImage picture(QString::fromStdString(desk.scratch.file("comparisons.png")));
    ASSERT_FALSE(picture.isNull()) << "a PNG any viewer reads";
    EXPECT_EQ(picture.width(), DrawHeatMap(table).width);
}

TEST(TeamMatesWindow, CalculateFillsTheGridAndSaveStoresTheList)
{
    Desk desk;
    // An empty type 43 movement with 8 tables; before Calculate, every cell of the grid shows 0.
    auto file = BuildMovement(PairsHeader(8, 7, 1, 43), {});
    TfrmTeamMates mates(*file, desk.settings);
    auto *grid = Find<QTableWidget>(mates, "grMates");
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("0"));
    // Without stationary pairs, one group of 8 tables gives rows (k, k + 8), so row 8 ends with
    // 16.
    Find<QCheckBox>(mates, "cbStationary")->setChecked(false);
    Find<QPushButton>(mates, "btnCalculate")->click();
    EXPECT_EQ(grid->item(7, 1)->text(), QStringLiteral("16"));
    EXPECT_EQ(file->GetHeader()->TeamMates, "") << "nothing is stored before Save";
    // Save stores what the grid holds, so the edited 99 replaces the calculated 9 in the saved
    // list.
    grid->item(0, 1)->setText(QStringLiteral("99"));
    Find<QPushButton>(mates, "btnSave")->click();
    EXPECT_EQ(file->GetHeader()->TeamMates, "1,99,2,10,3,11,4,12,5,13,6,14,7,15,8,16");
}

TEST(BalanceWindow, ASearchFromTheWindowWritesWhatTheCommandWrites)
{
    Desk desk;
    // The window reads its thread count from settings; 3 matches the --threads argument passed to
    // the command, so both searches run the same way.
    desk.settings.WriteInteger(kProfileSection, keys::kThreads, 3);
    const std::string fromWindow = desk.Copy("mitchell7.mvt", "window.mvt");
    const std::string fromCommand = desk.Copy("mitchell7.mvt", "command.mvt");

    auto file = TMovementFile::Create(fromWindow);
    bool improves = false;
    {
        // The window lives in its own scope, so it is destroyed after the search ends and before
        // the file is saved.
        TfrmBalance balance(*file, desk.settings);
        balance.show();
        EXPECT_EQ(balance.windowTitle(), QLatin1String(kBalanceCaption));
        balance.SelectType(btTables);
        Find<QSpinBox>(balance, "nfSwitches")->setValue(2);
        Find<QPushButton>(balance, "btnGo")->click();
        ASSERT_TRUE(WaitForSearch(balance));
        ASSERT_TRUE(balance.LastResult().has_value());
        EXPECT_TRUE(balance.LastResult()->HasPattern);
        improves = balance.LastResult()->Improves();
        EXPECT_EQ(Find<QPushButton>(balance, "btnGo")->text(), QStringLiteral("&Go"));
    }
    file->Save();

    const CommandResult command = RunTavrin({QStringLiteral("balance"), QString::fromStdString(fromCommand),
                                             QStringLiteral("--type"), QStringLiteral("tables"), QStringLiteral("--switches"),
                                             QStringLiteral("2"), QStringLiteral("--threads"), QStringLiteral("3"),
                                             QStringLiteral("--save")});
    // Both keep the movement as it was when the best pattern does not lower its bias.
    ASSERT_EQ(command.exitCode, improves ? 0 : 3) << command.err;
    EXPECT_EQ(ReadBytes(fromWindow), ReadBytes(fromCommand));
}

TEST(BalanceWindow, ClosingDuringASearchIsRefusedAndStopEndsIt)
{
    Desk desk;
    auto file = Load("mitchell7.mvt");
    TfrmBalance balance(*file, desk.settings);
    balance.show();
    balance.SelectType(btRandom);
    // Choosing the random type proposes 7 in the spin box, the rounds of this movement.
    EXPECT_EQ(Find<QSpinBox>(balance, "nfSwitches")->value(), 7) << "the seed proposed is the rounds";
    Find<QPushButton>(balance, "btnGo")->click();
    ASSERT_TRUE(balance.Searching());
    EXPECT_EQ(Find<QPushButton>(balance, "btnGo")->text(), QStringLiteral("&Stop"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Closing while the search runs is refused: the window stays open and the prompt records the
    // press-stop message.
    balance.reject();
    EXPECT_TRUE(balance.isVisible());
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QLatin1String(kPressStop)});
    // While searching, the Go button reads Stop, so this click ends the search and the next close
    // is accepted.
    Find<QPushButton>(balance, "btnGo")->click();
    ASSERT_TRUE(WaitForSearch(balance));
    balance.reject();
    EXPECT_FALSE(balance.isVisible());
}

TEST(BalanceWindow, TooManySwitchesIsRefusedBeforeAnythingChanges)
{
    Desk desk;
    auto file = Load("mitchell7.mvt");
    TfrmBalance balance(*file, desk.settings);
    // Asking for 8 switches with the rounds type is refused before a search starts, and the
    // movement is left unmodified.
    balance.SelectType(btRounds);
    Find<QSpinBox>(balance, "nfSwitches")->setValue(8);
    Find<QPushButton>(balance, "btnGo")->click();
    EXPECT_FALSE(balance.Searching());
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QLatin1String(kTooManySwitches)});
    EXPECT_FALSE(file->Modified());
}

TEST(ErrorsWindow, ShowsEveryLine)
{
    Application();
    // The errors window needs only the application, not a Desk.
    TfrmErrors errors;
    errors.SetLines({"Error: NS no high 9", "Warning: Board set 4 played less than set 1"});
    EXPECT_EQ(errors.windowTitle(), QLatin1String(kErrorsCaption));
    EXPECT_EQ(errors.Lines().size(), 2);
}

TEST(AnalysisScreens, TheHeatMapAndABalanceRunShowEverything)
{
    Desk desk;
    auto file = Load("mitchell7.mvt");
    {
        TfrmComps comps(*file, false, desk.settings);
        // A fixed 1280 by 800 size makes the check repeatable: each visible label must be at least
        // its minimum width hint, so no text is cut off.
        comps.resize(1280, 800);
        comps.show();
        QApplication::processEvents();
        for (const QLabel *label : comps.findChildren<QLabel *>()) {
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
            }
        }
        Keep(comps, "comparisons.png");
    }
    TfrmBalance balance(*file, desk.settings);
    balance.show();
    balance.SelectType(btRandom);
    Find<QPushButton>(balance, "btnGo")->click();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (const QLabel *label : balance.findChildren<QLabel *>()) {
        // Word-wrapped labels are skipped, since their width hint can be larger than the width
        // they need once wrapped.
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
        }
    }
    EXPECT_TRUE(Find<QWidget>(balance, "ProgressBar1")->isVisible());
    Keep(balance, "balance-searching.png");
    // Stopping the search and waiting for it to end keeps the search from running on while the
    // window is destroyed.
    Find<QPushButton>(balance, "btnGo")->click();
    ASSERT_TRUE(WaitForSearch(balance));
}
