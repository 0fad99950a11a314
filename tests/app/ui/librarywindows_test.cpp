/*
 * Drives the library commands of the main window from end to end. Each test queues answers and
 * inputs on the fixture's scripted prompt and registers ScriptDialog scripts for the picker, the
 * finder or the header editor. It then calls Trigger, which runs the command by object name and
 * settles the event loop. Afterwards it checks the window, the prompt's record and the files in
 * the scratch libraries. The helpers read the picker's list and a library's Index.idx, so tests
 * can compare the names offered and the numbers filed.
 */
#include "app/ui/libheader.h"
#include "browser/ui/picklib.h"
#include "mainwindowfixture.h"
#include "store/indexfile.h"
#include "store/movementfile.h"

#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace fs = std::filesystem;

namespace {

// Reads the picker's names in row order, so a test can compare exactly what was offered and in
// what order.
QStringList PickerLibraries(TfrmPickLib &picker)
{
    QStringList names;
    const auto *list = picker.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// A picker script that highlights `library` and presses its button.
std::function<void(TfrmPickLib &)> Pick(const QString &library, QStringList *offered = nullptr)
{
    // The list is recorded before anything is chosen, so it shows the picker as the command filled
    // it.
    return [library, offered](TfrmPickLib &picker) {
        if (offered)
            *offered = PickerLibraries(picker);
        auto *list = picker.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        // MatchFixedString compares the whole text, case-insensitively unless a case flag is
        // added.
        const QList<QListWidgetItem *> found = list->findItems(library, Qt::MatchFixedString);
        // With no matching item, as with an empty name, the script returns without pressing the
        // button.
        if (found.isEmpty())
            return;
        list->setCurrentItem(found.front());
        picker.findChild<QPushButton *>(QStringLiteral("btnOpen"))->click();
    };
}

// A finder script that chooses the rows (from 1) and presses its button, noting its captions.
std::function<void(TfrmOpenMvt &)> ChooseRows(std::vector<int> rows, QString *caption = nullptr,
                                              QString *button = nullptr)
{
    // Both captions are read before any selection is made, so they show what the command set up.
    return [rows, caption, button](TfrmOpenMvt &finder) {
        auto *grid = finder.findChild<QTableWidget *>(QStringLiteral("sgMovements"));
        auto *open = finder.findChild<QPushButton *>(QStringLiteral("Button3"));
        if (caption)
            *caption = finder.windowTitle();
        if (button)
            *button = open->text();
        // Clearing first ensures only the listed rows end up selected.
        grid->clearSelection();
        // Rows count from 1, so row 1 is model row 0. Select with Rows adds each whole row without
        // replacing the earlier ones, so {1, 2, 3} selects three rows.
        for (int row : rows)
            grid->selectionModel()->setCurrentIndex(grid->model()->index(row - 1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        open->click();
    };
}

// Lists, in ascending order, each file number from 0 to LastFileNo that has an index entry.
// Numbers freed by deletes are skipped. Entry 0 is listed like any other.
std::vector<int> IndexNumbers(const std::string &library)
{
    std::vector<int> numbers;
    auto index = TIndexFile::Create(JoinPath(library, "Index.idx"));
    for (int fileNo = 0; fileNo <= index->LastFileNo(); ++fileNo) {
        if (index->FindEntry(fileNo))
            numbers.push_back(fileNo);
    }
    return numbers;
}

} // namespace

// A new user: makes a library, describes it, files a Standard movement there through Save in
// other (which offers neither Standard nor the current library), exports it, deletes it,
// imports it back and opens the movement again.
TEST(LibraryWindows, ANewUsersLibraryGoesOutAndComesBackWithItsMovement)
{
    MainWindowDesk desk;
    // Show(false) writes AllowSaves=false before the window is made, so the movement is filed
    // through Save in other rather than Save.
    TfrmMovements &window = desk.Show(false);
    // A second library exists before the picker runs, so Save in other has a list to offer.
    fs::create_directories(desk.library("Other"));

    // The queued input answers the name prompt of the New library command.
    desk.prompt.inputs.push_back(QStringLiteral("Club"));
    desk.Trigger("LibraryNew1");
    ASSERT_EQ(desk.prompt.dialogs.back(), QLatin1String("New movements library"));
    EXPECT_EQ(window.workbench().Library(), "Club");
    EXPECT_EQ(desk.Find<QComboBox>("cbLibrary")->currentText(), QLatin1String("Club"));
    EXPECT_TRUE(fs::is_regular_file(JoinPath(desk.library("Club"), "Index.idx")));

    // The header script fills the description and presses Button1; the text lands in head.txt with
    // a CRLF ending.
    ScriptDialog<TfrmLibHeader>([](TfrmLibHeader &header) {
        EXPECT_EQ(header.windowTitle(), QLatin1String("Library header and description"));
        header.findChild<QPlainTextEdit *>(QStringLiteral("moHead"))->setPlainText(QStringLiteral("Our club's own"));
        header.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    desk.Trigger("Librarydescription1");
    EXPECT_EQ(ReadBytes(JoinPath(desk.library("Club"), "head.txt")), "Our club's own\r\n");
    EXPECT_EQ(desk.Find<QPlainTextEdit>("libdesc")->toPlainText(), QLatin1String("Our club's own"));

    // The finder searches every library for 4-table movements and opens the first row. That is
    // Standard's movement 3, as the byte comparison below shows.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=1;nfTables=4;row=1;click=Button3"));
    desk.Trigger("Open1");
    ASSERT_EQ(window.workbench().Library(), "Standard");
    ASSERT_TRUE(window.workbench().MovementOpen());
    QStringList offered;
    // The picker records what it offers and chooses Club.
    ScriptDialog<TfrmPickLib>(Pick(QStringLiteral("Club"), &offered));
    desk.Trigger("Saveinother1");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Club"), QStringLiteral("Other")})) << "never Standard";
    EXPECT_EQ(window.workbench().Library(), "Club");
    ASSERT_TRUE(window.workbench().MovementOpen());
    // Filing in the empty Club takes number 1 there, and the file matches Standard's movement 3
    // byte for byte.
    EXPECT_EQ(ReadBytes(desk.movement(1, "Club")), ReadBytes(desk.movement(3)));
    // An empty name matches no item, so this picker only records its list and is never confirmed.
    ScriptDialog<TfrmPickLib>(Pick(QString(), &offered));
    desk.Trigger("Saveinother1");
    EXPECT_EQ(offered, QStringList{QStringLiteral("Other")}) << "never the current library";

    // The archive path is queued as the answer to the save-file dialog.
    const QString archive = QString::fromStdString(desk.scratch.file("Club.zip"));
    desk.prompt.saveFiles.push_back(archive);
    desk.Trigger("Exportlibrary1");
    ASSERT_TRUE(fs::is_regular_file(archive.toStdString()));
    // Export remembers the archive's folder as the text-files folder.
    EXPECT_EQ(window.workbench().TextFilesFolder(), desk.scratch.path());

    // Yes answers the delete confirmation. Club's folder then goes, Standard becomes current and
    // Club leaves the library box.
    desk.prompt.answers.push_back(TAnswer::Yes);
    desk.Trigger("LibraryDelete1");
    EXPECT_TRUE(desk.prompt.questions.back().startsWith(QLatin1String("This will delete the current library (Club)")));
    EXPECT_FALSE(fs::exists(desk.library("Club")));
    EXPECT_EQ(window.workbench().Library(), "Standard");
    EXPECT_EQ(desk.Find<QComboBox>("cbLibrary")->findText(QStringLiteral("Club")), -1);

    // The same archive is queued for the open-file dialog; importing it puts Club back in the
    // library box.
    desk.prompt.openFiles.push_back({archive});
    desk.Trigger("Importlibrary1");
    EXPECT_NE(desk.Find<QComboBox>("cbLibrary")->findText(QStringLiteral("Club")), -1);
    ScriptDialog<TfrmPickLib>(Pick(QStringLiteral("Club")));
    desk.Trigger("LibraryOpen1");
    EXPECT_EQ(window.workbench().Library(), "Club");
    // cbAllLibs=0 limits the finder to the current library, so row 1 is Club's own movement.
    ScriptDialog<TfrmOpenMvt>(DialogSteps("cbAllLibs=0;row=1;click=Button3"));
    desk.Trigger("Open1");
    EXPECT_EQ(window.workbench().Library(), "Club");
    EXPECT_TRUE(desk.NameShown().startsWith(QLatin1String("4 table Howell"))) << desk.NameShown().toStdString();
    EXPECT_EQ(desk.Find<QPlainTextEdit>("libdesc")->toPlainText(), QLatin1String("Our club's own"));
    EXPECT_TRUE(desk.prompt.messages.empty()) << desk.prompt.MessageTexts().join(QLatin1Char('|')).toStdString();
}

TEST(LibraryWindows, ANameThatCannotBeALibraryIsRefusedWithTheMessageAndNoFolder)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // Each name is paired with the one message New must show; a null message means no message at
    // all, as for an empty name.
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"a/b", kBadLibraryNameMessage},     {"..", kBadLibraryNameMessage},
        {"CON", kBadLibraryNameMessage},     {"Club.", kBadLibraryNameMessage},
        {"standard", kLibraryExistsMessage}, {"", nullptr},
    };
    // Messages are cleared on each pass, so exactly one message per bad name is counted. One input
    // is queued per trigger.
    for (const auto &c : cases) {
        desk.prompt.messages.clear();
        desk.prompt.inputs.push_back(QString::fromUtf8(c.name));
        desk.Trigger("LibraryNew1");
        if (c.message) {
            ASSERT_EQ(desk.prompt.messages.size(), 1u) << c.name;
            EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String(c.message)) << c.name;
        } else {
            EXPECT_TRUE(desk.prompt.messages.empty()) << "an empty name does nothing";
        }
        // No case, refused or empty, changes the current library.
        EXPECT_EQ(window.workbench().Library(), "Standard") << c.name;
    }
    // A 1024-character name is refused for its length.
    desk.prompt.inputs.push_back(QString(1024, QLatin1Char('x')));
    desk.Trigger("LibraryNew1");
    EXPECT_EQ(desk.prompt.messages.back().text, QLatin1String(kNameTooLongMessage));
    // Only Standard is left in the libraries folder, so no refused name created a folder.
    std::vector<std::string> libraries;
    for (const auto &entry : fs::directory_iterator(JoinPath(desk.appPath(), "libraries")))
        libraries.push_back(entry.path().filename().string());
    EXPECT_EQ(libraries, std::vector<std::string>{"Standard"});
}

// Copy movements asks for the source library and the movements; the copies take the next
// numbers, a deleted highest number is taken again, and a copy from the same library is refused.
TEST(LibraryWindows, CopyAndDeleteGoThroughThePickerAndTheFinder)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    desk.prompt.inputs.push_back(QStringLiteral("Club"));
    desk.Trigger("LibraryNew1");
    ASSERT_EQ(window.workbench().Library(), "Club");

    QString caption;
    QString button;
    // The picker chooses the source library. The finder then lists that library's movements under
    // a caption naming it, and its open button reads Cop&y.
    ScriptDialog<TfrmPickLib>(Pick(QStringLiteral("Standard")));
    ScriptDialog<TfrmOpenMvt>(ChooseRows({1, 2, 3}, &caption, &button));
    desk.Trigger("Copymovements1");
    EXPECT_EQ(caption, QLatin1String("Select movement(s) from library: Standard"));
    EXPECT_EQ(button, QLatin1String("Cop&y"));
    // Entry 0 is there from the library's creation; the three copies take 1, 2 and 3.
    EXPECT_EQ(IndexNumbers(desk.library("Club")), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(fs::is_regular_file(desk.movement(3, "Club")));

    // The finder alone serves Delete, with Delete's own caption and button.
    ScriptDialog<TfrmOpenMvt>(ChooseRows({3}, &caption, &button));
    // No to the confirmation leaves all four entries in place.
    desk.prompt.answers.push_back(TAnswer::No);
    desk.Trigger("Delete1");
    EXPECT_EQ(caption, QLatin1String("Select movement(s) to delete"));
    EXPECT_EQ(button, QLatin1String("&Delete"));
    EXPECT_EQ(desk.prompt.questions.back(), QLatin1String(kDeleteMovementsQuestion));
    EXPECT_EQ(IndexNumbers(desk.library("Club")).size(), 4u) << "No deletes nothing";

    // Yes with rows 1 to 3 leaves only entry 0 and removes the movement files.
    desk.prompt.answers.push_back(TAnswer::Yes);
    ScriptDialog<TfrmOpenMvt>(ChooseRows({1, 2, 3}));
    desk.Trigger("Delete1");
    EXPECT_EQ(IndexNumbers(desk.library("Club")), std::vector<int>{0});
    EXPECT_FALSE(fs::exists(desk.movement(3, "Club")));

    // With 1, 2 and 3 gone, the next copy reuses number 1.
    ScriptDialog<TfrmOpenMvt>(ChooseRows({1}));
    desk.Trigger("Copymovements1");
    EXPECT_EQ(IndexNumbers(desk.library("Club")), (std::vector<int>{0, 1}))
        << "the numbers of deleted movements are taken again";

    desk.prompt.messages.clear();
    // Choosing the current library as the source ends in exactly one message.
    ScriptDialog<TfrmPickLib>(Pick(QStringLiteral("Club")));
    desk.Trigger("Copymovements1");
    ASSERT_EQ(desk.prompt.messages.size(), 1u);
    EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String(kSameLibraryCopyMessage));
}

TEST(LibraryWindows, TheDescriptionAsksBeforeChangesAreLost)
{
    MainWindowDesk desk;
    desk.Show();
    // The current library's head.txt, read first to show that No leaves it unchanged.
    const std::string head = JoinPath(desk.library(), "head.txt");
    const std::string before = ReadBytes(head);
    // Changes the text and presses Button2, which asks about saving because the text has changed.
    const auto edit = [](TfrmLibHeader &header) {
        header.findChild<QPlainTextEdit *>(QStringLiteral("moHead"))->setPlainText(QStringLiteral("Changed"));
        header.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    };
    bool stillOpen = false;
    // stillOpen is read after Button2 returns, so it tells whether the Cancel answer kept the
    // dialog shown.
    ScriptDialog<TfrmLibHeader>([&](TfrmLibHeader &header) {
        edit(header);
        stillOpen = header.isVisible();
    });
    desk.prompt.answers.push_back(TAnswer::Cancel);
    desk.Trigger("Librarydescription1");
    EXPECT_TRUE(stillOpen) << "Cancel keeps the window open";
    EXPECT_EQ(desk.prompt.questions.back(), QLatin1String("Do you wish to save the changes?"));

    // No discards the edit: head.txt keeps its earlier bytes.
    desk.prompt.answers.push_back(TAnswer::No);
    ScriptDialog<TfrmLibHeader>(edit);
    desk.Trigger("Librarydescription1");
    EXPECT_EQ(ReadBytes(head), before);

    // Yes saves the edited text, written with a CRLF ending.
    desk.prompt.answers.push_back(TAnswer::Yes);
    desk.Trigger("Librarydescription1");
    EXPECT_EQ(ReadBytes(head), "Changed\r\n");
}

TEST(LibraryWindows, RestoreAndExportAllAskFirst)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    // The shipped bytes of Standard's movement 1, kept to check that Restore puts them back after
    // the overwrite.
    const std::string shipped = ReadBytes(desk.movement(1));
    WriteBytes(desk.movement(1), "changed");
    desk.prompt.answers.push_back(TAnswer::Yes);
    desk.Trigger("Restorelibrary1");
    EXPECT_TRUE(desk.prompt.questions.back().startsWith(QLatin1String("This will overwrite all movements")));
    EXPECT_EQ(ReadBytes(desk.movement(1)), shipped);

    // A library the user made has no copy in the installation, so Restore reports that instead of
    // asking.
    desk.prompt.inputs.push_back(QStringLiteral("Club"));
    desk.Trigger("LibraryNew1");
    desk.prompt.messages.clear();
    desk.Trigger("Restorelibrary1");
    ASSERT_EQ(desk.prompt.messages.size(), 1u);
    EXPECT_EQ(desk.prompt.messages[0].text, QLatin1String("Library Club not found in original installation"));

    const std::string folder = desk.scratch.file("archives");
    fs::create_directories(folder);
    // Export all asks with the text-files folder in the question, then writes one zip per library
    // there.
    window.workbench().SetTextFilesFolder(folder);
    desk.prompt.answers.push_back(TAnswer::Yes);
    desk.Trigger("Exportalllibraries1");
    EXPECT_EQ(desk.prompt.questions.back(), QString::fromStdString("Do you wish to export all libraries to:" + folder));
    EXPECT_TRUE(fs::is_regular_file(JoinPath(folder, "Club.zip")));
    EXPECT_TRUE(fs::is_regular_file(JoinPath(folder, "Standard.zip")));
}
