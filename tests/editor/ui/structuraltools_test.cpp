/*
 * Checks the Tools menu of the full movement editor: which structural items show for a given
 * movement type and shape, and how their captions follow the movement. It also checks what adding
 * and deleting rounds and tables, appending a table, adding rover boards and balancing two
 * sessions do to the file, the grid and the labels. OpenToolsMenu emits aboutToShow by hand
 * because the menu is never popped up, and tests call it before reading visibility or captions.
 */
#include "editorfixture.h"

#include "editor/movementgrid.h"
#include "editor/structural.h"
#include "editor/ui/mvttableview.h"
#include "store/settingkeys.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QAction *Item(const TfrmFullMvt &editor, const char *objectName)
{
    return editor.findChild<QAction *>(QLatin1String(objectName));
}

QString Shown(const TfrmFullMvt &editor, const char *objectName)
{
    return editor.findChild<QLabel *>(QLatin1String(objectName))->text();
}

void OpenToolsMenu(TfrmFullMvt &editor)
{
    emit editor.findChild<QMenu *>(QStringLiteral("Tools1"))->aboutToShow();
}

// Overwrites the header's MovementType, then, when rounds is not negative, deletes the last round
// until no more than rounds remain. The default of -1 keeps every round. Example: an 8-round
// Mitchell with rounds 7 loses round 8 only.
std::unique_ptr<TMovementFile> WithType(std::unique_ptr<TMovementFile> file, int type, int rounds = -1)
{
    TMovementRecord header = *file->GetHeader();
    header.MovementType = static_cast<std::uint8_t>(type);
    file->SetHeader(header);
    while (rounds >= 0 && file->GetHeader()->Rounds > rounds)
        file->DeleteRound(file->GetHeader()->Rounds);
    return file;
}

} // namespace

TEST(StructuralMenu, ItemsAppearExactlyWhenTheMovementAllowsThem)
{
    struct Case {
        const char *what;
        int type;
        int tables;
        int rounds;
        bool rover, matches, session;
    };
    // Each case starts from an 8-round Mitchell of the given tables, takes the type and is cut to
    // the given rounds. The flags give the expected visibility of the rover, last-two-matches and
    // two-session items. The two teams cases differ only in 4 against 5 rounds.
    const Case cases[] = {
        {"Mitchell", 21, 5, 5, false, false, false},
        {"Howell", 19, 4, 7, true, false, false},
        {"Howell with too many rounds", 19, 3, 7, false, false, false},
        {"extra board Howell", 14, 4, 8, true, false, false},
        {"teams, T = R + 2", 43, 6, 4, false, true, false},
        {"teams, other shape", 43, 6, 5, false, false, false},
        {"two session", 45, 5, 5, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeEditorHost host(WithType(Mitchell(c.tables, 8), c.type, c.rounds));
        TfrmFullMvt editor(host);
        editor.FormShow();
        OpenToolsMenu(editor);
        EXPECT_EQ(Item(editor, "Addroverboards1")->isVisible(), c.rover);
        EXPECT_EQ(Item(editor, "Addlast2matches1")->isVisible(), c.matches);
        EXPECT_EQ(Item(editor, "Balancetwosession1")->isVisible(), c.session);
        for (const char *always : {"Createnewround1", "Deleteround1", "Add1table1", "Deletetable1", "Appendtable1"}) {
            EXPECT_TRUE(Item(editor, always)->isVisible()) << always;
            EXPECT_TRUE(Item(editor, always)->isEnabled()) << always;
        }
    }
    // The shortcut is read from an editor that was never shown, so it has to be in place from
    // construction.
    FakeEditorHost host(Mitchell(3, 3));
    TfrmFullMvt editor(host);
    EXPECT_EQ(Item(editor, "Balancetwosession1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
}

TEST(StructuralMenu, AddAndDeleteRebuildTheGridAndAnalyseAgain)
{
    FakeEditorHost host(Mitchell(5, 5));
    TfrmFullMvt editor(host);
    editor.FormShow();
    auto &view = static_cast<TMvtTableView &>(editor.GridView());
    OpenToolsMenu(editor);
    // Captions name the number the new round or table would take, one past the 5 of each, with &
    // marking the mnemonic.
    EXPECT_EQ(Item(editor, "Createnewround1")->text(), QStringLiteral("Add round &6"));
    EXPECT_EQ(Item(editor, "Add1table1")->text(), QStringLiteral("Add table &6"));
    EXPECT_EQ(Item(editor, "Appendtable1")->text(), QStringLiteral("&Append table")) << "two winners";

    Item(editor, "Add1table1")->trigger();
    EXPECT_EQ(editor.Grid().Layout().tables, 6);
    EXPECT_EQ(editor.Grid().columnCount(), 24);
    EXPECT_EQ(Shown(editor, "lbTables"), QStringLiteral("6")) << "the analysis ran again";

    Item(editor, "Createnewround1")->trigger();
    EXPECT_EQ(editor.Grid().rowCount(), 6);

    // Table 6, picked by its column, is deleted after the question.
    view.SetActiveCell({2, editor.Grid().Layout().FirstColumnOf(6)});
    host.prompt.answers = {TAnswer::No, TAnswer::Yes};
    Item(editor, "Deletetable1")->trigger();
    EXPECT_EQ(host.file->GetHeader()->Tables, 6) << "No keeps the table";
    Item(editor, "Deletetable1")->trigger();
    EXPECT_EQ(host.file->GetHeader()->Tables, 5);
    EXPECT_EQ(host.prompt.questions.back(), QStringLiteral("Do you wish to delete table: 6"));

    // Round 6 twice with "Check for delete" on asks once; off it asks nothing.
    view.SetActiveCell({4, 1});
    // With nfSwitches at 2, one trigger takes the rounds from 6 to 4 behind a single question. The
    // question's text runs the active row's round number straight into "for 2 times".
    editor.findChild<QSpinBox *>(QStringLiteral("nfSwitches"))->setValue(2);
    host.prompt.answers = {TAnswer::Yes};
    Item(editor, "Deleteround1")->trigger();
    EXPECT_EQ(host.file->GetHeader()->Rounds, 4);
    EXPECT_EQ(host.prompt.questions.back(), QStringLiteral("Do you wish to delete round: 4for 2 times"));
    // Unchecking Checkfordelete1 drops the question; the next trigger removes one round, 4 to 3,
    // and the grid and lbRounds follow.
    Item(editor, "Checkfordelete1")->setChecked(false);
    const std::size_t asked = host.prompt.questions.size();
    Item(editor, "Deleteround1")->trigger();
    EXPECT_EQ(host.file->GetHeader()->Rounds, 3);
    EXPECT_EQ(host.prompt.questions.size(), asked);
    EXPECT_EQ(editor.Grid().rowCount(), 3);
    EXPECT_EQ(Shown(editor, "lbRounds"), QStringLiteral("3"));
}

// With one winner the caption names the active cell's table, 3 here. Triggering it only shows
// kStationaryAppendMessage, and the table count stays 5.
TEST(StructuralMenu, AppendTableWithOneWinnerGoesRightOfTheActiveTableOrSaysWhy)
{
    FakeEditorHost host(Mitchell(5, 5, 1));
    TfrmFullMvt editor(host);
    editor.FormShow();
    auto &view = static_cast<TMvtTableView &>(editor.GridView());
    view.SetActiveCell({1, editor.Grid().Layout().FirstColumnOf(3)});
    OpenToolsMenu(editor);
    EXPECT_EQ(Item(editor, "Appendtable1")->text(), QStringLiteral("&Append table to 3"));
    Item(editor, "Appendtable1")->trigger();
    ASSERT_EQ(host.prompt.MessageTexts(), QStringList{QLatin1String(kStationaryAppendMessage)})
        << "the N-S pairs of a Mitchell stay at their tables";
    EXPECT_EQ(host.file->GetHeader()->Tables, 5);
}

TEST(StructuralMenu, RoverBoardsShowTheNewSetsAndType)
{
    // After the rover item runs, this library movement has 8 board sets and 8 grid rows, and its
    // type is 14, the value the extra board Howell case above uses.
    auto howell = TMovementFile::Create(std::string(TAVRIN_SOURCE_DATA) + "/libraries/Standard/M00003.mvt");
    FakeEditorHost host(std::move(howell));
    TfrmFullMvt editor(host);
    editor.FormShow();
    Item(editor, "Addroverboards1")->trigger();
    EXPECT_EQ(editor.findChild<QSpinBox *>(QStringLiteral("nfSets"))->value(), 8);
    EXPECT_EQ(host.file->GetHeader()->MovementType, 14);
    EXPECT_EQ(editor.Grid().rowCount(), 8);
}

TEST(StructuralMenu, BalanceTwoSessionKeepsOnlyWhatRaisesTheCalibreShown)
{
    FakeEditorHost host(WithType(Mitchell(5, 10), 45));
    TfrmFullMvt editor(host);
    editor.FormShow();
    // The balance may change the movement, but the calibre shown afterwards must not fall below
    // the one before. It must also equal a fresh MovementCalibre of the stored file, so the report
    // matches what was kept.
    const double before = editor.LastReport().Statistics.Caliber;
    editor.findChild<QSpinBox *>(QStringLiteral("nfSwitches"))->setValue(5);
    Item(editor, "Balancetwosession1")->trigger();
    EXPECT_GE(editor.LastReport().Statistics.Caliber, before);
    EXPECT_DOUBLE_EQ(editor.LastReport().Statistics.Caliber, MovementCalibre(*host.file, false));
}
