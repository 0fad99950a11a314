/*
 * Tests the library picker, TfrmPickLib. It lists the data folder's libraries in name order, can
 * leave some out by the restricted flag or by an excluded name, and shows the chosen library's
 * head.txt. Open with nothing chosen prompts and stays open, a double click accepts, and the size
 * and position are saved and restored. Listed reads the list box's names in display order.
 */
#include "finderfixture.h"

#include "gui/dialogscript.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

using LibraryPicker = FinderTest;

QStringList Listed(TfrmPickLib &picker)
{
    QStringList names;
    auto *list = picker.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    // A missing list box yields an empty list; Control would already have flagged it.
    for (int row = 0; list && row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

TEST_F(LibraryPicker, RestrictedAndExcludeLibraryLeaveOutTheirLibraries)
{
    // Two names differ only in case, to show how exclusion and sorting treat case.
    for (const char *library : {"Standard", "EBU manual", "MyLibrary", "mylibrary", "Club"})
        AddLibrary(library, {});

    const struct {
        bool restricted;
        const char *exclude;
        QStringList listed;
    } cases[] = {
        {false, "", {"Club", "EBU manual", "MyLibrary", "mylibrary", "Standard"}},
        {true, "", {"Club", "MyLibrary", "mylibrary"}},
        {true, "MyLibrary", {"Club", "mylibrary"}},
        {false, "STANDARD", {"Club", "EBU manual", "MyLibrary", "mylibrary", "Standard"}},
    };
    for (const auto &test : cases) {
        TfrmPickLib picker;
        picker.SetRestricted(test.restricted);
        picker.SetExcludeLibrary(test.exclude);
        picker.show();
        EXPECT_EQ(Listed(picker), test.listed) << test.restricted << " " << test.exclude;
        EXPECT_EQ(picker.SelectedLibrary(), test.listed.first().toStdString()) << "the first is chosen";
    }
}

TEST_F(LibraryPicker, ShowsTheChosenLibrarysDescription)
{
    AddLibrary("Club", {}, "Our club's movements\r\nTuesday and Friday\r\n");
    AddLibrary("Plain", {});
    TfrmPickLib picker;
    picker.show();
    auto *head = Control<QPlainTextEdit>(picker, "moHead");
    // CRLF line ends are shown as plain newlines, and the trailing one is dropped.
    EXPECT_EQ(head->toPlainText(), QStringLiteral("Our club's movements\nTuesday and Friday"));
    // Row 2 is Plain, which has no head.txt, so the description empties.
    ASSERT_TRUE(RunDialogSteps(picker, "row=2"));
    EXPECT_EQ(head->toPlainText(), QString());
}

TEST_F(LibraryPicker, WithoutLibrariesTheButtonAsksForAChoiceAndStaysOpen)
{
    TScriptedPrompt prompt;
    TfrmPickLib picker;
    picker.SetButtonCaption(QStringLiteral("&Select"));
    picker.show();
    EXPECT_TRUE(Listed(picker).isEmpty());
    Control<QPushButton>(picker, "btnOpen")->click();
    EXPECT_EQ(prompt.MessageTexts(), QStringList{"Please click on choice in list"});
    EXPECT_TRUE(picker.isVisible());
    // The prompt does not close the dialog: it stays visible and its result is still Rejected.
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

TEST_F(LibraryPicker, DoubleClickPicksAndThePlacementIsKept)
{
    AddLibrary("Club", {});
    AddLibrary("Other", {});
    {
        TfrmPickLib picker;
        picker.show();
        auto *list = Control<QListWidget>(picker, "ListBox1");
        list->setCurrentRow(1);
        // Emitting the signal stands in for a real double click, which accepts the current row.
        emit list->itemDoubleClicked(list->item(1));
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.SelectedLibrary(), "Other");
        picker.resize(500, 300);
        picker.move(30, 20);
    }
    // Read after the picker's scope ends, which shows that the placement is written by the time
    // the picker is destroyed.
    TSettings settings = Settings();
    EXPECT_EQ(settings.ReadInteger("Profile", "frmPickLibwd", 0), 500);
    EXPECT_EQ(settings.ReadInteger("Profile", "frmPickLibht", 0), 300);
    const QPoint stored(settings.ReadInteger("Profile", "frmPickLiblf", 0),
                        settings.ReadInteger("Profile", "frmPickLibtp", 0));
    EXPECT_GT(stored.x(), 0);
    EXPECT_GT(stored.y(), 0);
    TfrmPickLib picker;
    EXPECT_EQ(picker.size(), QSize(500, 300));
    EXPECT_EQ(picker.pos(), stored);
}
