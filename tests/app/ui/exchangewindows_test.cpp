#include "exchange/ui/exportdialog.h"
#include "exchange/ui/importdialog.h"
#include "mainwindowfixture.h"
#include "screenshot.h"
#include "store/indexfile.h"

#include <QGroupBox>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

// The open movement, as stored, is written in the chosen format under the proposed name, and the
// export folder is remembered; the grid choice shows for the grids only.
TEST(ExchangeWindows, ExportWritesTheStoredMovementUnderTheProposedName)
{
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00002.mvt");
    desk.Show();
    const std::string folder = desk.scratch.file("out");
    std::filesystem::create_directories(folder);
    desk.Set("ExportPath", folder);
    const std::string target = folder + "/mitchell.txt";
    desk.prompt.saveFiles = {QString::fromStdString(target)};
    bool gridShownFirst = true;
    bool gridShownForGrids = false;
    ScriptDialog<TfrmExport>([&](TfrmExport &dialog) {
        Keep(dialog, "export.png");
        const auto *grid = dialog.findChild<QGroupBox *>(QStringLiteral("rgGrid"));
        gridShownFirst = grid->isVisibleTo(&dialog);
        RunDialogSteps(dialog, "rgType=9");
        gridShownForGrids = grid->isVisibleTo(&dialog);
        RunDialogSteps(dialog, "rgType=0;click=Button1");
    });
    desk.Trigger("Exportmovement1");
    EXPECT_FALSE(gridShownFirst);
    EXPECT_TRUE(gridShownForGrids);
    ASSERT_EQ(desk.prompt.saveDialogs.size(), 1u);
    EXPECT_EQ(desk.prompt.saveDialogs[0].fileName.toStdString(), folder + "/5T 5R M00002.txt");
    EXPECT_EQ(desk.prompt.saveDialogs[0].defaultExtension, QLatin1String("txt"));
    const std::string lines = ReadBytes(target);
    EXPECT_EQ(lines.size(), 5u * (30 + 2)) << "five rounds of five six-digit tables";
    EXPECT_EQ(desk.Setting("ExportPath"), folder);
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}

// Files are imported into the selected library with their index entries and a summary; the
// design readers say they are not available.
TEST(ExchangeWindows, ImportMakesMovementsAndSaysWhatItRefused)
{
    MainWindowDesk desk;
    desk.Show();
    const std::string good = desk.scratch.file("howells.txt");
    WriteBytes(good, "3,Test,1-6,2-5,3-4\r\n3,Bad,x\r\n");
    desk.prompt.openFiles = {QStringList{QString::fromStdString(good)}};
    ScriptDialog<TfrmImport>([&](TfrmImport &dialog) {
        Keep(dialog, "import.png");
        RunDialogSteps(dialog, "rgType=5;click=Button1;rgType=0;click=Button1;click=Button2");
    });
    desk.Trigger("Importmovement1");
    ASSERT_EQ(desk.prompt.messages.size(), 2u);
    EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String("Greco-latin cannot be imported yet"));
    const QString summary = desk.prompt.messages[1].text;
    EXPECT_TRUE(summary.startsWith(QLatin1String("1 movement imported"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QLatin1String("line 2: Not a movement file"))) << summary.toStdString();
    const auto index = TIndexFile::Create(JoinPath(desk.library(), "Index.idx"));
    const tFileRecord *entry = index->FindEntry(index->LastFileNo());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, "\"Test\"");
    EXPECT_EQ(desk.Setting("textfiles"), desk.scratch.path());
}
