/*
 * Drives the report windows offscreen: the print dialog and its recent-file menu, the
 * default-report list, the open-report dialog, the generator window with preview, designer and PDF
 * output, and the guide card editor. Each test builds a Desk, a scratch data folder holding copies
 * of the shipped report files, the default menus and a movement. Messages and save-file choices go
 * through the scripted prompt, and ScriptDialog<T> sets the code run on a dialog of type T.
 * Screenshots are saved only when TAVRIN_SCREENSHOTS is set.
 */
#include "reports/ui/basegen.h"
#include "reports/ui/defmenus.h"
#include "reports/ui/guideeditor.h"
#include "reports/ui/openrpt.h"
#include "reports/ui/printdialog.h"
#include "reports/ui/reportdesigner.h"
#include "reports/ui/reportpreview.h"
#include "scriptedprompt.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The application is created once, on the first call. argc and argv are static because
// QApplication keeps references to them for its whole life.
QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_reports_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        // The offscreen platform lets the widgets run without a display, and the 0 keeps any value
        // already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

std::string SourceData(const std::string &name)
{
    return std::string(TAVRIN_SOURCE_DATA) + "/" + name;
}

// A data folder with the shipped report files and defaults, a settings file and a movement.
class Desk
{
public:
    // scratch is declared before settings, so the folder exists when settings is built on a path
    // inside it. Application() runs before any widget is built.
    Desk() : settings(scratch.file("settings.conf"))
    {
        Application();
        QDir().mkpath(QString::fromStdString(scratch.file("reports")));
        QDir().mkpath(QString::fromStdString(scratch.file("data")));
        for (const auto &entry : std::filesystem::directory_iterator(SourceData("reports")))
            if (entry.path().extension() == ".rpt")
                std::filesystem::copy_file(entry.path(), scratch.file("reports/" + entry.path().filename().string()));
        // Copies the six .mnu files holding each report name's default reports into data/ under
        // their own names.
        for (const char *name :
             {"TableGuide", "PersonGuide", "PairDescription", "IndivGuide", "PlayerGuide", "IndivDescription"})
            std::filesystem::copy_file(SourceData(std::string(name) + ".mnu"), scratch.file(std::string("data/") + name + ".mnu"));
        movement = TMovementFile::Create(SourceData("libraries/Standard/M00003.mvt"));
    }

    // The context holds pointers to settings and movement, which Desk owns, so a Desk must outlive
    // every window made from it.
    TGuideContext context() { return {scratch.path(), &settings, movement.get(), {"Ann", "Standard", ""}}; }

    ScratchFolder scratch;
    TSettings settings;
    TScriptedPrompt prompt;
    std::unique_ptr<TMovementFile> movement;
};

template <typename T>
T *Find(const QWidget &window, const char *objectName)
{
    // Returns the first descendant of type T with that object name, or null if there is none.
    return window.findChild<T *>(QLatin1String(objectName));
}

// Leaves out separators and hidden actions, so the list matches what the menu shows.
QStringList MenuTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        if (!action->isSeparator() && action->isVisible())
            texts << action->text();
    return texts;
}

// With TAVRIN_SCREENSHOTS set, saves the window as the screen shows it: large windows at
// 1280x800, dialogs at their own size.
void Screenshot(QWidget &window, const std::string &name, bool large = true)
{
    // With the variable unset nothing is shown or saved. processEvents lets the shown window paint
    // before grab.
    const QString folder = qEnvironmentVariable("TAVRIN_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    if (large)
        window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    window.grab().save(folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png"));
}

} // namespace

TEST(PrintDialog, RecentReportMenuFollowsTheStoredFiles)
{
    Desk desk;
    TfrmPrintDialog dialog(desk.settings, desk.scratch.path(), 0);
    // With no stored files the menu has the two commands and the checked Standard default, which
    // the status also names.
    EXPECT_EQ(MenuTexts(*dialog.fileMenu()),
              (QStringList{QStringLiteral("&Open report"), QStringLiteral("&Design report"), QStringLiteral("Standard default")}));
    EXPECT_TRUE(Find<QAction>(dialog, "Standarddefault1")->isChecked());
    EXPECT_EQ(dialog.status(), QStringLiteral("Standard default"));

    const std::string kept = desk.scratch.file("reports/Tableguide.rpt");
    // TableGuide1 to TableGuide3 are numbered recent-list keys and TableGuide is the current file.
    // Key 2 points at a file that does not exist.
    desk.settings.WriteString(kProfileSection, "TableGuide1", kept);
    desk.settings.WriteString(kProfileSection, "TableGuide2", desk.scratch.file("gone.rpt"));
    desk.settings.WriteString(kProfileSection, "TableGuide3", kept);
    desk.settings.WriteString(kProfileSection, "TableGuide", kept);
    dialog.rebuildMenu();
    const QStringList texts = MenuTexts(*dialog.fileMenu());
    // There are five texts: the two commands, Standard default, then entries 1 and 3 with their
    // numbers as accelerators. Standard default is unchecked because a current file is set.
    ASSERT_EQ(texts.size(), 5);
    // A file that is gone is left out; the others keep their numbers.
    EXPECT_EQ(texts[3], QStringLiteral("&1 ") + QString::fromStdString(kept));
    EXPECT_EQ(texts[4], QStringLiteral("&3 ") + QString::fromStdString(kept));
    EXPECT_FALSE(Find<QAction>(dialog, "Standarddefault1")->isChecked());
    EXPECT_EQ(dialog.status(), QString::fromStdString(kept));

    // Personal guides of an individuals movement have their own report name and list.
    TfrmPrintDialog individuals(desk.settings, desk.scratch.path(), 1);
    EXPECT_EQ(individuals.reportName(), "IndivGuide");
    EXPECT_EQ(individuals.status(), QStringLiteral("Standard default"));
    Screenshot(dialog, "printdialog", false);
}

TEST(PrintDialog, ButtonsHandTheirModeToTheLauncher)
{
    Desk desk;
    TfrmPrintDialog dialog(desk.settings, desk.scratch.path(), 0);
    std::vector<TPrintRequest> requests;
    // launch receives each request instead of running it, so the test only records the requests in
    // order.
    dialog.launch = [&](const TPrintRequest &request) { requests.push_back(request); };
    Find<QPushButton>(dialog, "btnPreview")->click();
    // The second report-type button switches to PersonGuide, so the later PDF and report-file
    // requests use it.
    Find<QWidget>(dialog, "rgReportType")->findChildren<QAbstractButton *>().at(1)->click();
    Find<QPushButton>(dialog, "btnPdf")->click();
    dialog.standardDefaultClick();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].mode, pmPreview);
    EXPECT_EQ(requests[0].reportName, "TableGuide");
    EXPECT_EQ(requests[1].mode, pmPdf);
    EXPECT_EQ(requests[1].reportName, "PersonGuide");
    EXPECT_EQ(requests[2].mode, pmReportFile);
    // The report-file request carries the shipped Personguide.rpt from the reports folder,
    // prefixed by three spaces.
    EXPECT_EQ(requests[2].reportPath, "   " + desk.scratch.file("reports/Personguide.rpt"));
}

TEST(DefaultReports, ProtectedEntriesCanNeitherBeChosenNorDeleted)
{
    Desk desk;
    TfrmDefMenus dialog({"One", "Two", "Three", "New item"}, 3, true, 2, nullptr);
    auto *list = Find<QListWidget>(dialog, "lbDefaults");
    // Row 1 cannot be chosen, so selecting it moves the selection to row 3, the last entry; row 2
    // is accepted as chosen.
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.selectedIndex(), 3);
    EXPECT_EQ(list->currentRow(), 3);
    list->setCurrentRow(2);
    EXPECT_EQ(dialog.selectedIndex(), 2);
    auto *name = Find<QLineEdit>(dialog, "edName");
    EXPECT_EQ(name->text(), QStringLiteral("Three"));
    // setText does not emit textEdited, so the test emits it by hand as typing would. The comma is
    // refused with a message and the stored name stays Three.
    name->setText(QStringLiteral("Big, print"));
    emit name->textEdited(QStringLiteral("Big, print"));
    EXPECT_EQ(desk.prompt.MessageTexts().back(), QStringLiteral("Character not allowed"));
    EXPECT_EQ(dialog.names()[2], "Three");
    emit name->textEdited(QStringLiteral("Big print"));
    EXPECT_EQ(dialog.names()[2], "Big print");
    Screenshot(dialog, "defaultreports", false);

    // The generator's delete command: a protected choice deletes nothing.
    auto generator = CreateGenerator(0, 0, desk.context(), nullptr);
    const std::size_t before = generator->generator().defaults().size();
    ScriptDialog<TfrmDefMenus>([](TfrmDefMenus &menus) {
        Find<QListWidget>(menus, "lbDefaults")->setCurrentRow(0);
        menus.accept();
    });
    generator->deleteDefault();
    EXPECT_EQ(generator->generator().defaults().size(), before);
    // Clearing the script keeps it from running on later TfrmDefMenus dialogs.
    ScriptDialog<TfrmDefMenus>(nullptr);
}

TEST(OpenReport, ListsOnlyTheReportsFilesWhateverTheirNames)
{
    Desk desk;
    // mine.rpt is a TableGuide file under another name, and broken.rpt is not an archive. Only
    // mine.rpt and Tableguide.rpt are expected in the list, so broken.rpt and the other shipped
    // report files are left out.
    std::filesystem::copy_file(desk.scratch.file("reports/Tableguide.rpt"), desk.scratch.file("reports/mine.rpt"));
    WriteBytes(desk.scratch.file("reports/broken.rpt"), "not an archive");
    TfrmOpenRpt dialog(desk.scratch.file("reports/Tableguide.rpt"), "TableGuide");
    auto *files = Find<QListWidget>(dialog, "lbFiles");
    QStringList listed;
    for (int row = 0; row < files->count(); ++row)
        listed << files->item(row)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("mine.rpt"), QStringLiteral("Tableguide.rpt")}));
    // The name box starts with the file the dialog was opened with.
    EXPECT_EQ(Find<QLineEdit>(dialog, "edFileName")->text(), QStringLiteral("Tableguide.rpt"));
    Screenshot(dialog, "openreport", false);

    files->setCurrentRow(0);
    dialog.openClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), desk.scratch.file("reports/mine.rpt"));

    // A folder that does not exist lists nothing, so Open with no choice shows a message and the
    // dialog is not accepted.
    TfrmOpenRpt empty(desk.scratch.file("nowhere/none.rpt"), "TableGuide");
    empty.openClick();
    EXPECT_EQ(desk.prompt.MessageTexts().back(), QStringLiteral("Please select the required file"));
    EXPECT_NE(empty.result(), QDialog::Accepted);
}

TEST(GeneratorWindow, StartsFromTheShippedFileAndPrintsOnlyWithRecords)
{
    Desk desk;
    auto window = CreateGenerator(0, 0, desk.context(), nullptr);
    // First start: default 1, then the shipped report file when shown.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pairs movement table guides  Report: Table cards"));
    window->FormShow();
    // FormShow loads the shipped Tableguide.rpt, and M00003 gives 28 records, so printing is
    // enabled.
    EXPECT_EQ(window->generator().currentFile(), desk.scratch.file("reports/Tableguide.rpt"));
    EXPECT_TRUE(window->printEnabled());
    EXPECT_TRUE(Find<QPushButton>(*window, "Button2")->isEnabled());
    EXPECT_EQ(window->records().size(), 28u);

    // A title with a comma cannot be stored.
    auto *included = Find<QListWidget>(*window, "DataDest");
    included->setCurrentRow(0);
    auto *title = Find<QLineEdit>(*window, "DataTitle");
    // textEdited is emitted directly because setting the text would not send it; the comma is
    // refused.
    emit title->textEdited(QStringLiteral("Round, no"));
    EXPECT_EQ(desk.prompt.MessageTexts().back(), QStringLiteral("Character not allowed"));

    // The group page shows only while the group header is on.
    auto *groupHeader = Find<QCheckBox>(*window, "cbGroupHeader");
    auto *notebook = Find<QTabWidget>(*window, "Notebook");
    EXPECT_TRUE(notebook->isTabVisible(4));
    // Unchecking cbG1 also turns off the group header, which hides tab 4, the group page.
    Find<QCheckBox>(*window, "cbG1")->setChecked(false);
    EXPECT_FALSE(groupHeader->isChecked());
    EXPECT_FALSE(notebook->isTabVisible(4));
    Screenshot(*window, "generator");

    TGuideContext empty = desk.context();
    // A movement made from an empty header gives no records to print, so print stays off and
    // Button1 is disabled.
    auto none = TMovementFile::CreateNew(std::string(), TMovementRecord{});
    empty.movement = none.get();
    auto idle = CreateGenerator(0, 0, empty, nullptr);
    idle->FormShow();
    EXPECT_FALSE(idle->printEnabled());
    EXPECT_FALSE(Find<QPushButton>(*idle, "Button1")->isEnabled());
}

TEST(GeneratorWindow, MissingShippedFileIsReportedOnceAndForgotten)
{
    Desk desk;
    // Removing the shipped PersonGuide file makes the first show report it and store an empty
    // current file. The "unset" default tells an empty value apart from a missing key.
    std::filesystem::remove(desk.scratch.file("reports/Personguide.rpt"));
    {
        auto window = CreateGenerator(1, 0, desk.context(), nullptr);
        window->FormShow();
        EXPECT_EQ(desk.prompt.MessageTexts().back(), QStringLiteral("Not a valid PersonGuide report file"));
        EXPECT_EQ(desk.settings.ReadString(kProfileSection, "PersonGuide", "unset"), "");
    }
    // The inner block has already destroyed the first window. Clearing messages lets the second
    // show prove that it reports nothing and can still print.
    desk.prompt.messages.clear();
    auto again = CreateGenerator(1, 0, desk.context(), nullptr);
    again->FormShow();
    EXPECT_TRUE(desk.prompt.messages.empty());
    EXPECT_TRUE(again->printEnabled());
}

TEST(GeneratorWindow, SaveThenOpenKeepsTheLayout)
{
    Desk desk;
    auto window = CreateGenerator(0, 0, desk.context(), nullptr);
    window->FormShow();
    window->BitBtn8Click();
    // The layout taken here is compared after saving, clearing with New1Click and reopening the
    // saved file.
    const TReportLayout layout = window->generator().layout();
    // saveFiles supplies the file chosen by Save As.
    desk.prompt.saveFiles.push_back(QString::fromStdString(desk.scratch.file("mine.rpt")));
    window->SaveAs1Click();
    EXPECT_EQ(window->generator().currentFile(), desk.scratch.file("mine.rpt"));
    // Saving stores the layout as it is, so autoGenerate is off afterwards.
    EXPECT_FALSE(window->generator().settings().autoGenerate);
    window->New1Click();
    EXPECT_TRUE(window->OpenReport(desk.scratch.file("mine.rpt")));
    EXPECT_EQ(window->generator().layout(), layout);
    EXPECT_EQ(RecentReportFiles(desk.settings, "TableGuide").front(), desk.scratch.file("mine.rpt"));
}

TEST(GeneratorWindow, PreviewDesignerAndPdfWork)
{
    Desk desk;
    auto window = CreateGenerator(0, 0, desk.context(), nullptr);
    window->FormShow();
    int pages = 0;
    ScriptDialog<TfrmPreview>([&](TfrmPreview &preview) {
        EXPECT_EQ(preview.zoomPercent(), 100);
        // Asking for page 99 ends on the last page, so page()+1 counts the pages: 2.
        preview.showPage(99);
        pages = preview.page() + 1;
        Screenshot(preview, "preview");
        preview.accept();
    });
    window->Button2Click();
    EXPECT_EQ(pages, 2);
    ScriptDialog<TfrmPreview>(nullptr);

    desk.settings.WriteBool(kProfileSection, keys::kReshow, true);
    ScriptDialog<TfrmDesigner>([&](TfrmDesigner &designer) {
        ASSERT_TRUE(designer.select("deta1", 0));
        // Moving the first detail element to x 30 and accepting keeps the designed layout:
        // autoGenerate goes off and the element stays at 30.
        designer.moveSelected(30, 2);
        designer.addLine();
        Screenshot(designer, "designer");
        designer.accept();
    });
    window->Button5Click();
    ScriptDialog<TfrmDesigner>(nullptr);
    EXPECT_FALSE(window->generator().settings().autoGenerate);
    EXPECT_EQ(window->generator().layout().detail.elements.front().x, 30);

    // The PDF goes to the folder in kReportPath and is named after the report.
    desk.settings.WriteString(kProfileSection, keys::kReportPath, desk.scratch.path() + "/");
    window->Printtofile();
    EXPECT_EQ(ReadBytes(desk.scratch.file("TableGuide.pdf")).substr(0, 4), "%PDF");
}

TEST(GuideEditor, CaptionGenerateAllTablesAndOk)
{
    Desk desk;
    auto movement = TMovementFile::Create(SourceData("libraries/Standard/M00001.mvt"));
    {
        // Opens the North-South editor for table 2. All Tables writes the lines to every table at
        // once, so the later reject does not undo them.
        TfrmGuide guide(*movement, 2, gkNorthSouth, desk.settings);
        EXPECT_EQ(guide.windowTitle(), QStringLiteral("North-SouthTable: 2 guide card instructions"));
        EXPECT_EQ(guide.lines(), QStringList{QStringLiteral("N-S remain stationary")});
        guide.setLines({QStringLiteral("Stay here"), QStringLiteral("all evening")});
        guide.AllTablesClick();
        guide.reject();
    }
    // "All Tables" writes at once; Cancel keeps it.
    for (int table = 1; table <= 3; ++table)
        EXPECT_EQ(movement->FindTableHeader(table)->North, "\"Stay here\",\"all evening\"") << table;
    {
        TfrmGuide guide(*movement, 3, gkEastWest, desk.settings);
        // Generate replaces the lines with the computed East-West instruction for table 3. OkClick
        // then stores the edited line.
        guide.GenerateClick();
        EXPECT_EQ(guide.lines(), QStringList{QStringLiteral("E-W go to E-W table 1")});
        guide.setLines({QStringLiteral("Go to table 1")});
        guide.OkClick();
    }
    EXPECT_EQ(movement->FindTableHeader(3)->East, "\"Go to table 1\"");
    EXPECT_EQ(movement->FindTableHeader(2)->East, "\"E-W go to E-W table 3\"");

    // M00004 is an individuals movement, so the editor can take a single seat such as West.
    auto individuals = TMovementFile::Create(SourceData("libraries/Standard/M00004.mvt"));
    TfrmGuide west(*individuals, 1, gkWest, desk.settings);
    EXPECT_EQ(west.windowTitle(), QStringLiteral("WestTable: 1 guide card instructions"));
    Screenshot(west, "guideeditor", false);
}

// Runs all six pairs of report type and movement class, using M00004 for the individuals ones.
// Each must start from its shipped report with records and printing enabled, and the final check
// requires that none showed a message.
TEST(GeneratorWindow, EachVariantStartsFromItsShippedReportWithRecords)
{
    Desk desk;
    auto individuals = TMovementFile::Create(SourceData("libraries/Standard/M00004.mvt"));
    struct Case {
        int reportType;
        int movementClass;
        const char *caption;
        const char *screenshot;
    };
    const Case cases[] = {
        {0, 0, "Pairs movement table guides", "generator-pairs-table"},
        {1, 0, "Personal guide cards", "generator-pairs-personal"},
        {2, 0, "Pairs movement table guides", "generator-pairs-director"},
        {0, 1, "Individuals movement table guides", "generator-individuals-table"},
        {1, 1, "Personal guide cards", "generator-individuals-personal"},
        {2, 1, "Individuals movement table guides", "generator-individuals-director"},
    };
    for (const Case &c : cases) {
        TGuideContext context = desk.context();
        if (c.movementClass == 1)
            context.movement = individuals.get();
        auto window = CreateGenerator(c.reportType, c.movementClass, context, nullptr);
        window->FormShow();
        EXPECT_TRUE(window->windowTitle().startsWith(QLatin1String(c.caption))) << c.screenshot;
        EXPECT_TRUE(window->printEnabled()) << c.screenshot;
        EXPECT_FALSE(window->records().empty()) << c.screenshot;
        Screenshot(*window, c.screenshot);
    }
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}
