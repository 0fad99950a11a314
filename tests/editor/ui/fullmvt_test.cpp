/*
 * Drives the full movement editor against a FakeEditorHost that owns a generated movement,
 * checking that grid edits, header widgets, the winners choice, the status line and the guide
 * actions reach the host's file. Each test builds the host, then the editor on it, and calls
 * FormShow before reading widgets. The host records the errors reported, the questions asked (with
 * their queued answers) and the guide calls, so tests can check what the editor said as well as
 * what it stored.
 */
#include "editorfixture.h"

#include "editor/movementgrid.h"
#include "editor/ui/mvttableview.h"
#include "store/settingkeys.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Reads the text of the QLabel with this object name. findChild gives null when nothing matches,
// so a wrong name crashes the test instead of failing a check.
QString Shown(const TfrmFullMvt &editor, const char *objectName)
{
    return editor.findChild<QLabel *>(QLatin1String(objectName))->text();
}

} // namespace

TEST(FullMvt, EditingACellAnalysesAgainAndShowsTheNewFigures)
{
    FakeEditorHost host(Mitchell(5, 5));
    TfrmFullMvt editor(host);
    editor.FormShow();
    editor.show();
    EXPECT_EQ(editor.windowTitle(), QLatin1String(kFullMvtCaption));
    EXPECT_EQ(Shown(editor, "lbTables"), QStringLiteral("5"));
    const QString calibre = Shown(editor, "lbCalibre");
    EXPECT_FALSE(calibre.isEmpty());
    EXPECT_TRUE(Shown(editor, "lbBalance").startsWith(QLatin1String("Balance quality ")));
    EXPECT_TRUE(host.errors.empty());

    // E-W pair 2 meets N-S pair 2 again when round 2 of table 2 seats it there.
    TMovementGridModel &grid = editor.Grid();
    // Cell {2, 6} is round 2's row and, as the FindTable check shows, the E-W column of table 2.
    // setData returns false when the model refuses a value.
    ASSERT_TRUE(grid.setData(grid.IndexOf({2, 6}), 2));
    EXPECT_EQ(host.file->FindTable(2, 2)->EW, 2);
    EXPECT_NE(Shown(editor, "lbCalibre"), calibre);
    ASSERT_EQ(host.errors.size(), 1u) << "the problems go to the errors window";
    EXPECT_NE(std::find(host.errors[0].begin(), host.errors[0].end(), "Warning: NS 2 plays EW 2 2 times"),
              host.errors[0].end());
}

// The setting is written before the editor is built. After that, an edit leaves the calibre label
// alone until btAnalise is clicked.
TEST(FullMvt, WithoutAutomaticAnalysisAnEditOnlyStoresTheCell)
{
    FakeEditorHost host(Mitchell(5, 5));
    host.settings.WriteBool(kProfileSection, keys::kAutoCheck, false);
    TfrmFullMvt editor(host);
    editor.FormShow();
    const QString calibre = Shown(editor, "lbCalibre");
    TMovementGridModel &grid = editor.Grid();
    ASSERT_TRUE(grid.setData(grid.IndexOf({2, 6}), 2));
    EXPECT_EQ(Shown(editor, "lbCalibre"), calibre);
    editor.findChild<QPushButton *>(QStringLiteral("btAnalise"))->click();
    EXPECT_NE(Shown(editor, "lbCalibre"), calibre);
}

TEST(FullMvt, HeaderFieldsFollowTheMovementAndTextsAreWrittenBackOnClosing)
{
    auto movement = Mitchell(3, 3);
    TMovementRecord header = *movement->GetHeader();
    // Quotes round the first part of the stored name are dropped and each comma becomes a line
    // break in moName, so "Three tables",Mitchell shows as two lines.
    header.Name = "\"Three tables\",Mitchell";
    movement->SetHeader(header);
    FakeEditorHost host(std::move(movement));
    TfrmFullMvt editor(host);
    editor.FormShow();
    auto *name = editor.findChild<QPlainTextEdit *>(QStringLiteral("moName"));
    EXPECT_EQ(name->toPlainText(), QStringLiteral("Three tables\nMitchell"));
    EXPECT_EQ(editor.findChild<QComboBox *>(QStringLiteral("cbWinners"))->currentText(), QStringLiteral("2"));
    // isVisibleTo(&editor) tells whether the widget would show once the editor does, which matters
    // because this editor is never shown. Both widgets appear in the individuals test.
    EXPECT_FALSE(editor.findChild<QSpinBox *>(QStringLiteral("nfPlayers"))->isVisibleTo(&editor));
    EXPECT_FALSE(editor.findChild<QPushButton *>(QStringLiteral("btnVerify"))->isVisibleTo(&editor));

    editor.findChild<QSpinBox *>(QStringLiteral("nfBperSet"))->setValue(4);
    EXPECT_EQ(host.file->GetHeader()->BrdPerSet, 4) << "numbers are written at once";
    name->setPlainText(QStringLiteral("Renamed"));
    EXPECT_EQ(host.file->GetHeader()->Name, "\"Three tables\",Mitchell") << "texts wait for the window to close";
    editor.reject();
    EXPECT_EQ(host.file->GetHeader()->Name, "Renamed");
}

TEST(FullMvt, WinnersChangeAsksAndYesMovesTheEWNumbers)
{
    struct Case {
        int winnersBefore;
        TAnswer answer;
        int ewBefore; // E-W of round 1, table 1
        int ewAfter;
        const char *question;
    };
    // Worked case: with 4 tables and one winner, the E-W pair at round 1, table 1 is 5. Going to
    // two winners and answering Yes subtracts the 4 tables to give 1, and No leaves 5. Going back
    // with Yes adds 4 again. The winners count changes whatever the answer.
    const Case cases[] = {
        {1, TAnswer::Yes, 5, 1, "Do you want to subtract tables from EW?"},
        {1, TAnswer::No, 5, 5, "Do you want to subtract tables from EW?"},
        {2, TAnswer::Yes, 1, 5, "Do you want to add tables to EW?"},
    };
    for (const Case &c : cases) {
        FakeEditorHost host(Mitchell(4, 4, c.winnersBefore));
        ASSERT_EQ(host.file->FindTable(1, 1)->EW, c.ewBefore);
        TfrmFullMvt editor(host);
        editor.FormShow();
        host.prompt.answers.push_back(c.answer);
        auto *winners = editor.findChild<QComboBox *>(QStringLiteral("cbWinners"));
        // Index 1 stands for two winners and index 0 for one, always the opposite of the starting
        // count, as the header check below expects.
        winners->setCurrentIndex(c.winnersBefore == 1 ? 1 : 0);
        // setCurrentIndex does not raise activated, which Qt emits only for user choices, so the
        // signal is emitted by hand to reach the editor's handler.
        emit winners->activated(winners->currentIndex());
        ASSERT_EQ(host.prompt.questions.size(), 1u);
        EXPECT_EQ(host.prompt.questions[0], QLatin1String(c.question));
        EXPECT_EQ(host.file->GetHeader()->Winners, c.winnersBefore == 1 ? 2 : 1);
        EXPECT_EQ(host.file->FindTable(1, 1)->EW, c.ewAfter);
        EXPECT_EQ(editor.Grid().data(editor.Grid().IndexOf({1, 2})).toInt(), c.ewAfter) << "the grid shows it";
    }
}

TEST(FullMvt, IndividualsShowPlayersAndVerify)
{
    // The first two values are round and table. N-S and E-W pack two player numbers as first * 100
    // + second, so round 1 seats players 1 and 2 against 3 and 4.
    auto movement = BuildMovement(IndividualsHeader(1, 3, 4, 3),
                                  {{1, 1, 102, 304, 1, false}, {2, 1, 103, 204, 2, false}, {3, 1, 104, 203, 3, false}});
    FakeEditorHost host(std::move(movement));
    TfrmFullMvt editor(host);
    editor.FormShow();
    EXPECT_TRUE(editor.findChild<QSpinBox *>(QStringLiteral("nfPlayers"))->isVisibleTo(&editor));
    EXPECT_EQ(editor.Grid().columnCount(), 5);
    EXPECT_EQ(editor.Grid().headerData(1, Qt::Horizontal).toString(), QStringLiteral("S1"));
    editor.findChild<QPushButton *>(QStringLiteral("btnVerify"))->click();
    EXPECT_EQ(host.prompt.MessageTexts(), QStringList{QStringLiteral("Movement appears to be valid")});
}

TEST(FullMvt, StatusLineTellsWhereTheActiveCellIs)
{
    FakeEditorHost host(Mitchell(5, 5));
    TfrmFullMvt editor(host);
    editor.FormShow();
    auto &view = static_cast<TMvtTableView &>(editor.GridView());
    view.SetActiveCell({3, 6});
    const QString status = editor.findChild<QLabel *>(QStringLiteral("StatusBar1"))->text();
    // Cell {3, 6} is row 3 in table 2's columns, so the status text is expected to end with those
    // numbers.
    EXPECT_TRUE(status.endsWith(QLatin1String("Table: 2 Round: 3"))) << status.toStdString();
}

TEST(FullMvt, GuideItemsEditTheActiveTablesSeat)
{
    FakeEditorHost host(Mitchell(5, 5));
    TfrmFullMvt editor(host);
    editor.FormShow();
    static_cast<TMvtTableView &>(editor.GridView()).SetActiveCell({3, 6});
    // Each trigger adds one pair to host.guides in call order, so the E-W entry comes first. Both
    // carry 2, the active cell's table.
    editor.findChild<QAction *>(QStringLiteral("EWGuide1"))->trigger();
    editor.findChild<QAction *>(QStringLiteral("NSGuide1"))->trigger();
    EXPECT_EQ(host.guides, (std::vector<std::pair<int, int>>{{2, 5}, {2, 4}}));
}
