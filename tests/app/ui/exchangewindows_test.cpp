/*
 * Runs the export and import dialogs from the main window with scripted steps and queued file
 * choices. Export writes the open movement to a file chosen through the save prompt and remembers
 * the folder. Import reads four files in turn, each through one Button1 click that takes the next
 * queued open choice, and reports each result as a message.
 */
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
    // The export folder is set first, so the proposed save name starts with it.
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
        // The grid group is hidden for the starting type and shown once type 9 is chosen.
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
    // Each line is five tables of six digits, 30 characters, plus CR LF, and five rounds make 5 ×
    // 32 = 160 bytes.
    EXPECT_EQ(lines.size(), 5u * (30 + 2)) << "five rounds of five six-digit tables";
    EXPECT_EQ(desk.Setting("ExportPath"), folder);
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}

// Files are imported into the selected library with their index entries and a summary; the
// design items import too, and Build SOLS writes its square beside the input.
TEST(ExchangeWindows, ImportMakesMovementsAndSaysWhatItRefused)
{
    MainWindowDesk desk;
    desk.Show();
    const std::string good = desk.scratch.file("howells.txt");
    // The second line holds no valid movement and is listed in the summary as refused.
    WriteBytes(good, "3,Test,1-6,2-5,3-4\r\n3,Bad,x\r\n");
    const std::string square = desk.scratch.file("square.txt");
    WriteBytes(square, "6 3 3 3 0\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    const std::string bicycle = desk.scratch.file("bicycle.txt");
    WriteBytes(bicycle, "3/5,Tiny,5-1,2-6,3-4\r\n3/5,Tiny,R,4-5,6-1,2-3\r\n");
    const std::string small = desk.scratch.file("small.txt");
    WriteBytes(small, "6 2 3\r\n1 2\r\n2 1\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n");
    // Queued in the order the clicks use them: square with type 5, bicycle with type 6, small with
    // type 7, howells with type 0.
    for (const std::string &path : {square, bicycle, small, good})
        desk.prompt.openFiles.push_back(QStringList{QString::fromStdString(path)});
    bool variantsShown = false;
    ScriptDialog<TfrmImport>([&](TfrmImport &dialog) {
        RunDialogSteps(dialog, "rgType=5;click=Button1;rgType=6;rgBiCycle=0");
        variantsShown = dialog.findChild<QGroupBox *>(QStringLiteral("rgBiCycle"))->isVisibleTo(&dialog);
        Keep(dialog, "import.png");
        RunDialogSteps(dialog, "click=Button1;rgType=7;click=Button1;rgType=0;click=Button1;click=Button2");
    });
    desk.Trigger("Importmovement1");
    EXPECT_TRUE(variantsShown);
    // There is one message per import click, in the same order; the third comes from the type 7
    // run, which writes its square beside the input.
    ASSERT_EQ(desk.prompt.messages.size(), 4u);
    EXPECT_TRUE(desk.prompt.messages[0].text.startsWith(QLatin1String("1 movement imported")));
    EXPECT_TRUE(desk.prompt.messages[1].text.startsWith(QLatin1String("1 movement imported")));
    EXPECT_TRUE(desk.prompt.messages[2].text.startsWith(QLatin1String("1 square written")))
        << desk.prompt.messages[2].text.toStdString();
    // The written square's first line is compared as 12 bytes: its ten characters plus CR LF.
    EXPECT_EQ(ReadBytes(desk.scratch.file("6 orthogonal.txt")).substr(0, 12), "12 6 6 6 0\r\n");
    const QString summary = desk.prompt.messages[3].text;
    EXPECT_TRUE(summary.startsWith(QLatin1String("1 movement imported"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QLatin1String("line 2: Not a movement file"))) << summary.toStdString();
    const auto index = TIndexFile::Create(JoinPath(desk.library(), "Index.idx"));
    // The last filed entry is the Howell from the final click, and the one before it is the
    // bicycle movement; rfind at 0 checks only the start of its name.
    const tFileRecord *entry = index->FindEntry(index->LastFileNo());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, "\"Test\"");
    const tFileRecord *bicycleEntry = index->FindEntry(index->LastFileNo() - 1);
    ASSERT_NE(bicycleEntry, nullptr);
    EXPECT_EQ(bicycleEntry->Name.rfind("\"Tiny\"", 0), 0u) << "Standard: no suffix";
    // The folder of the imported files is remembered under "textfiles".
    EXPECT_EQ(desk.Setting("textfiles"), desk.scratch.path());
}
