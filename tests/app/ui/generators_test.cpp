/*
 * Drives the New movement dialog and the Mitchell, Howell and Generate Mitchells dialogs from the
 * main window, then checks what is filed in the index and shown. Scripts registered with
 * ScriptDialog run when their dialog type appears, so a test registers a script for every dialog
 * it expects before triggering the menu item. Refusals are checked through the desk's message list
 * and through the dialog staying visible.
 */
#include "mainwindowfixture.h"

#include "analysis/ui/errorswindow.h"
#include "editor/movementgrid.h"
#include "editor/ui/fullmvt.h"
#include "generators/ui/genmitchellsdialog.h"
#include "generators/ui/howelldialog.h"
#include "generators/ui/mitchelldialog.h"
#include "generators/ui/newdialog.h"
#include "screenshot.h"
#include "store/commatext.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

template <typename T>
T *Control(QWidget &dialog, const char *objectName)
{
    // A missing child is recorded as a failure, and null is returned to the caller.
    T *control = dialog.findChild<T *>(QLatin1String(objectName));
    EXPECT_NE(control, nullptr) << objectName;
    return control;
}

// The New movement dialog's fields for a pairs movement, then Next.
void ChooseNew(TfrmNew &dialog, int kind, const char *name, int tables, int rounds)
{
    // kind is the radio index for rgType. The tables exit handler is called directly after the
    // spin box is set, and rounds 0 leaves the dialog's own rounds in place.
    ASSERT_TRUE(RunDialogSteps(dialog, "rgType=" + std::to_string(kind)));
    Control<QLineEdit>(dialog, "edName")->setText(QString::fromLatin1(name));
    Control<QSpinBox>(dialog, "nfTables")->setValue(tables);
    dialog.nfTablesAfterExit();
    if (rounds > 0)
        Control<QSpinBox>(dialog, "nfRounds")->setValue(rounds);
    Keep(dialog, "new-movement.png");
    Control<QPushButton>(dialog, "Button1")->click();
}

TEST(Generators, NewMitchellIsGeneratedFiledAndShown)
{
    MainWindowDesk desk;
    desk.Show();
    // Kind 1 leads to the Mitchell dialog, which takes the name and a rounds count equal to the 7
    // tables.
    ScriptDialog<TfrmNew>([](TfrmNew &dialog) { ChooseNew(dialog, 1, "Club seven", 7, 0); });
    ScriptDialog<TfrmMitchellMenu>([](TfrmMitchellMenu &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(kMitchellDialogCaption));
        EXPECT_EQ(Control<QLineEdit>(dialog, "edName")->text(), QStringLiteral("Club seven"));
        EXPECT_EQ(Control<QSpinBox>(dialog, "nfRounds")->value(), 7);
        ASSERT_TRUE(RunDialogSteps(dialog, "cbScramble=1"));
        Keep(dialog, "mitchell-dialog.png");
        Control<QPushButton>(dialog, "Button1")->click();
    });
    int edited = 0;
    ScriptDialog<TfrmFullMvt>([&](TfrmFullMvt &editor) {
        ++edited;
        // The editor is scripted once and must show exactly once, on the new movement.
        EXPECT_EQ(editor.Grid().Layout().tables, 7) << "the editor opens on the new movement";
        editor.accept();
    });
    desk.Trigger("New1");
    EXPECT_EQ(edited, 1);
    TWorkbench &workbench = desk.window->workbench();
    ASSERT_TRUE(workbench.MovementOpen());
    const TMovementRecord &header = *workbench.Movement()->GetHeader();
    EXPECT_EQ(header.Name, "\"Club seven\"");
    EXPECT_EQ(header.MovementType, mtMitchell);
    EXPECT_EQ(header.Winners, 1);
    EXPECT_FALSE(workbench.Movement()->FileName().empty()) << "the new movement is filed";
    EXPECT_NE(workbench.Index()->FindEntry(workbench.Movement()->GetFileNo()), nullptr);
    // The main window's summary lists name, type, tables and rounds on separate lines.
    EXPECT_TRUE(desk.NameShown().startsWith(QStringLiteral("Club seven\nMitchell\n7 tables\n7 rounds")))
        << desk.NameShown().toStdString();
    EXPECT_FALSE(SplitCommaText(header.Description).empty()) << "described from the shipped template";
}

TEST(Generators, NewRefusesBadSizesAndStaysOpenWhenTheMitchellIsCancelled)
{
    MainWindowDesk desk;
    desk.Show();
    int mitchellShown = 0;
    ScriptDialog<TfrmNew>([&](TfrmNew &dialog) {
        // Two tables for kind 2 are refused with one message, leaving the dialog open for the next
        // choice.
        ChooseNew(dialog, 2, "Too small", 2, 2);
        EXPECT_TRUE(dialog.isVisible());
        ChooseNew(dialog, 1, "Cancelled", 5, 0);
        EXPECT_EQ(mitchellShown, 1);
        EXPECT_TRUE(dialog.isVisible()) << "a cancelled Mitchell leaves the New dialog open";
    });
    ScriptDialog<TfrmMitchellMenu>([&](TfrmMitchellMenu &dialog) {
        ++mitchellShown;
        // Button2 cancels the Mitchell, so nothing is filed and no movement opens.
        Control<QPushButton>(dialog, "Button2")->click();
    });
    // The index count is read before the trigger to show that no entry was added.
    const int entries = desk.window->workbench().Index()->Count();
    desk.Trigger("New1");
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QLatin1String(kPairsTablesMessage)});
    EXPECT_FALSE(desk.window->workbench().MovementOpen());
    EXPECT_EQ(desk.window->workbench().Index()->Count(), entries);
}

TEST(Generators, NewHowellIsRotatedByTheHowellDialogAndFiled)
{
    MainWindowDesk desk;
    desk.Show();
    ScriptDialog<TfrmNew>([](TfrmNew &dialog) { ChooseNew(dialog, 0, "Four table start", 4, 0); });
    ScriptDialog<TfrmFullMvt>([](TfrmFullMvt &editor) { editor.accept(); });
    // The default first round replays board sets: the editor's analysis lists them on opening.
    int errorsShown = 0;
    ScriptDialog<TfrmErrors>([&](TfrmErrors &errors) {
        ++errorsShown;
        errors.accept();
    });
    ScriptDialog<TfrmHowellMenu>([](TfrmHowellMenu &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(kHowellDialogCaption));
        // Four tables give a default of 7 rounds, which the saved header keeps.
        EXPECT_EQ(Control<QSpinBox>(dialog, "nfRounds")->value(), 7);
        EXPECT_EQ(Control<QLineEdit>(dialog, "edName")->text(), QStringLiteral("Four table start"));
        Keep(dialog, "howell-dialog.png");
        Control<QPushButton>(dialog, "btnSave")->click();
    });
    desk.Trigger("New1");
    TWorkbench &workbench = desk.window->workbench();
    ASSERT_TRUE(workbench.MovementOpen());
    const TMovementRecord &header = *workbench.Movement()->GetHeader();
    EXPECT_EQ(header.Rounds, 7);
    EXPECT_EQ(header.MovementType, mtHowell);
    // After rotation, the first-round records at tables 1 and 2 must equal these exactly.
    EXPECT_EQ(*workbench.Movement()->FindTable(1, 1), (tTableRecord{1, 1, 8, 1, 1, false}));
    EXPECT_EQ(*workbench.Movement()->FindTable(2, 1), (tTableRecord{2, 1, 8, 2, 2, false}));
    EXPECT_NE(workbench.Index()->FindEntry(workbench.Movement()->GetFileNo()), nullptr);
    EXPECT_EQ(errorsShown, 1);
}

TEST(Generators, MitchellDialogKeepsRoundsTheDirectorTyped)
{
    MainWindowDesk desk;
    TSettings settings(desk.paths.settingsFile);
    TNewMovementOptions fresh;
    fresh.Kind = TNewMovementKind::Mitchell;
    fresh.Tables = 8;
    fresh.Rounds = 8;
    auto movement = CreateNewMovement(fresh);
    // The dialog is built before its script is registered; the script runs when Run shows it.
    TfrmMitchellMenu dialog(settings);
    ScriptDialog<TfrmMitchellMenu>([](TfrmMitchellMenu &shown) {
        auto *rounds = Control<QSpinBox>(shown, "nfRounds");
        auto *sets = Control<QSpinBox>(shown, "nfSets");
        ASSERT_TRUE(RunDialogSteps(shown, "cbMovementType=Skip Mitchell"));
        // The change handler is called after each type is set, so values are checked after it has
        // run. For 8 tables, Skip Mitchell gives 7 rounds, 8 sets and skip round 4.
        shown.cbMovementTypeChange();
        EXPECT_EQ(rounds->value(), 7);
        EXPECT_EQ(sets->value(), 8);
        EXPECT_EQ(Control<QSpinBox>(shown, "nfSkipRound")->value(), 4);
        rounds->setValue(5);
        ASSERT_TRUE(RunDialogSteps(shown, "cbMovementType=Web Mitchell"));
        shown.cbMovementTypeChange();
        // Once rounds are typed, a later type change keeps them, while sets still change, here to
        // 4 for Web.
        EXPECT_EQ(rounds->value(), 5) << "typed rounds stay";
        EXPECT_EQ(sets->value(), 4) << "sets still follow the type";
        ASSERT_TRUE(RunDialogSteps(shown, "rgHalfTable=2"));
        shown.rgHalfTableClick();
        EXPECT_EQ(Control<QSpinBox>(shown, "nfHalfTable")->value(), 8);
        ASSERT_TRUE(RunDialogSteps(shown, "cbMovementType=N-S Rover Mitchell"));
        shown.cbMovementTypeChange();
        EXPECT_TRUE(Control<QWidget>(shown, "gbRover")->isVisibleTo(&shown));
        Control<QPushButton>(shown, "Button1")->click();
    });
    ASSERT_EQ(dialog.Run(*movement, desk.appPath()), QDialog::Accepted);
    EXPECT_EQ(movement->GetHeader()->MovementType, mtNSRover);
    // The accepted Rover movement has 7 tables from the 8 given, with the typed 5 rounds.
    EXPECT_EQ(movement->GetHeader()->Tables, 7);
    EXPECT_EQ(movement->GetHeader()->Rounds, 5);
}

TEST(Generators, GenerateMitchellsFillsTheLibraryFromTheMainWindow)
{
    MainWindowDesk desk;
    desk.Show();
    ScriptDialog<TfrmGenMitchells>([](TfrmGenMitchells &dialog) {
        EXPECT_TRUE(Control<QLineEdit>(dialog, "edPrefix")->text().startsWith(QStringLiteral("Gen")));
        Control<QLineEdit>(dialog, "edPrefix")->clear();
        Control<QSpinBox>(dialog, "nfTables")->setValue(9);
        // From 9 to 7 is refused with kToTablesMessage and the dialog stays open; 3 to 9 is then
        // accepted.
        Control<QSpinBox>(dialog, "nfToTables")->setValue(7);
        Keep(dialog, "generate-all-mitchells.png");
        Control<QPushButton>(dialog, "Button1")->click();
        EXPECT_TRUE(dialog.isVisible());
        Control<QSpinBox>(dialog, "nfTables")->setValue(3);
        Control<QSpinBox>(dialog, "nfToTables")->setValue(9);
        Control<QPushButton>(dialog, "Button1")->click();
    });
    TWorkbench &workbench = desk.window->workbench();
    const int last = workbench.Index()->LastFileNo();
    desk.Trigger("GenerateMitchells1");
    EXPECT_EQ(desk.prompt.MessageTexts(), QStringList{QLatin1String(kToTablesMessage)});
    TIndexFile &index = *workbench.Index();
    // That run files four movements after the previous last number; the third new one is the
    // 7-table Mitchell.
    ASSERT_EQ(index.LastFileNo(), last + 4);
    const tFileRecord *seven = index.FindEntry(last + 3);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->Name, "\"Gen Mitchell 7T 7R 7S\"");
    EXPECT_EQ(seven->Tables, 7);
}

} // namespace
