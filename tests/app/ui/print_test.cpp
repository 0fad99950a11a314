/*
 * Checks that Print stays disabled until a movement is open, then runs the print dialog twice on
 * that movement. The first run previews the table guide and counts its pages. The second asks to
 * design the personal guide and inspects the generator window that opens. Every dialog is answered
 * by a ScriptDialog callback or a DialogSteps script set up before Trigger, and report files are
 * copied into the data folder before printing.
 */
#include "mainwindowfixture.h"

#include "reports/ui/basegen.h"
#include "reports/ui/printdialog.h"
#include "reports/ui/reportpreview.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The shipped report files and default reports where the first run puts them.
void PlaceShippedReports(const std::string &appPath)
{
    namespace fs = std::filesystem;
    // Only the reports folder is created here. The data folder must already exist, or copy_file
    // throws for the .mnu files.
    fs::create_directories(JoinPath(appPath, "reports"));
    // overwrite_existing lets a copy land on a file already there; without it copy_file reports an
    // error.
    for (const auto &entry : fs::directory_iterator(SourceData("reports")))
        fs::copy_file(entry.path(), JoinPath(JoinPath(appPath, "reports"), entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
    // Only files with the .mnu extension are taken from the top of the source data folder.
    for (const auto &entry : fs::directory_iterator(SourceData(".")))
        if (entry.path().extension() == ".mnu")
            fs::copy_file(entry.path(), JoinPath(JoinPath(appPath, "data"), entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
}

} // namespace

TEST(MainWindowPrint, PrintRunsTheChosenGeneratorOnTheOpenMovement)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // With no movement open, Print is disabled.
    EXPECT_FALSE(window.command(QStringLiteral("Print1"))->isEnabled());
    // The script sets nfTables to 5, picks row 1 and clicks Button3, which opens the movement
    // checked on the next lines.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("nfTables=5;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_TRUE(window.workbench().MovementOpen());
    EXPECT_TRUE(window.command(QStringLiteral("Print1"))->isEnabled());
    // The report files are placed after the movement is open and before either print run.
    PlaceShippedReports(desk.appPath());

    // Preview of the table guide: the dialog's button, then the generator's preview.
    ScriptDialog<TfrmPrintDialog>(DialogSteps("click=btnPreview"));
    int pages = 0;
    ScriptDialog<TfrmPreview>([&](TfrmPreview &preview) {
        // Asks for a page far past the end, so page() then gives the page the preview actually
        // shows. It counts from zero, hence the + 1.
        preview.showPage(999);
        pages = preview.page() + 1;
        preview.accept();
    });
    desk.Trigger("Print1");
    EXPECT_GT(pages, 0);

    // Design of the personal guide opens the pairs' personal generator itself.
    ScriptDialog<TfrmPrintDialog>(DialogSteps("rgReportType=1;action=Designreport1"));
    QString title;
    int included = 0;
    ScriptDialog<TfrmGenPersonGuide>([&](TfrmGenPersonGuide &generator) {
        title = generator.windowTitle();
        // DataDest is the generator's list of included items; the test expects at least one.
        included = generator.findChild<QListWidget *>(QStringLiteral("DataDest"))->count();
        generator.reject();
    });
    desk.Trigger("Print1");
    EXPECT_TRUE(title.startsWith(QLatin1String("Personal guide cards"))) << title.toStdString();
    EXPECT_GT(included, 0);
    // No message may appear in either run. The joined message texts are printed if one does.
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}
