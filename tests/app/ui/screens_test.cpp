/*
 * Layout checks that show the main window and each dialog and compare widget widths with their
 * size hints, so no text is cut off. ExpectVisibleFocus checks focus, and Keep stores a screenshot
 * of each window. The main window is checked at two sizes. The dialogs go one by one through a
 * lambda that shows, checks, keeps and rejects each in turn, so every dialog is measured alone.
 */
#include "app/appinfo.h"
#include "app/ui/about.h"
#include "app/ui/descriptioneditor.h"
#include "app/ui/itemeditor.h"
#include "app/ui/libheader.h"
#include "app/ui/parameters.h"
#include "app/ui/useroptions.h"
#include "browser/ui/picklib.h"
#include "focuscheck.h"
#include "gui/saveneeded.h"
#include "mainwindowfixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every button and label shows its whole text, and the menu bar its every menu.
void ExpectNothingClipped(const QMainWindow &window)
{
    // Hidden buttons are skipped because their geometry is not laid out.
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Word-wrapped labels may be narrower than their size hint and still show all their text,
        // so they are skipped.
        if (!label->isVisible() || label->wordWrap())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    // A menu bar whose hint fits the window shows every menu without overflow.
    EXPECT_LE(window.menuBar()->sizeHint().width(), window.width());
    const QComboBox *libraries = window.findChild<QComboBox *>(QStringLiteral("cbLibrary"));
    // The library list is held only to its minimum size hint: it may be narrower than its longest
    // entry.
    EXPECT_GE(libraries->width(), libraries->minimumSizeHint().width());
}

// The same for a dialog: every visible button, check box and one-line label shows its text.
void ExpectWholeText(const QWidget &window)
{
    // isVisibleTo asks about visibility inside the dialog, so the check covers any control the
    // dialog itself does not hide.
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(&window)) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << window.objectName().toStdString() << ": " << button->text().toStdString();
        }
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Labels with a pixmap are skipped because their size hint comes from the image, not from
        // text.
        if (label->isVisibleTo(&window) && !label->wordWrap() && label->pixmap().isNull()) {
            EXPECT_GE(label->width(), label->sizeHint().width())
                << window.objectName().toStdString() << ": " << label->text().toStdString();
        }
    }
}

} // namespace

TEST(Screens, TheMainWindowShowsEverythingAtItsDesignedAndAtFullSize)
{
    MainWindowDesk desk;
    // A remembered movement for Standard makes the window open with movement 3 loaded, so the name
    // and description boxes have text.
    desk.Set("MnuStandard1", "M00003.mvt");
    TfrmMovements &window = desk.Show();
    const QPlainTextEdit *name = desk.Find<QPlainTextEdit>("moName");
    // The designed size first, then a full 1280 by 800 window.
    for (const QSize size : {QSize(626, 615), QSize(1280, 800)}) {
        window.resize(size);
        // Settling lets the resize reach the layout before anything is measured.
        desk.Settle();
        ExpectNothingClipped(window);
        ExpectVisibleFocus(window);
        // A zero scroll range means all four name lines fit without scrolling.
        EXPECT_EQ(name->verticalScrollBar()->maximum(), 0) << "the four lines of the movement fit";
        EXPECT_GE(desk.Find<QPlainTextEdit>("moDesc")->height(), 120);
        Keep(window, size.width() == 1280 ? "main-window-1280x800.png" : "main-window.png");
    }
}

// Each window of the library commands, the editors, the preferences and about, shown as the main
// window shows it: nothing clipped, and a picture kept to look at.
TEST(Screens, TheLibraryEditorAndPreferenceWindowsShowTheirWholeText)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show();
    TWorkbench &bench = window.workbench();
    // Rejecting and settling after each dialog closes it before the next is shown, so each
    // screenshot and measurement sees one dialog.
    const auto look = [&](QDialog &dialog, const char *name) {
        dialog.show();
        desk.Settle();
        ExpectWholeText(dialog);
        ExpectVisibleFocus(dialog);
        Keep(dialog, name);
        dialog.reject();
        desk.Settle();
    };
    TfrmLibHeader header(bench, &window);
    look(header, "library-description.png");
    TfrmPickLib picker(&window);
    // The picker gets the title and button caption it carries when used for saving in another
    // library.
    picker.setWindowTitle(QStringLiteral("Choose library where to save file"));
    picker.SetButtonCaption(QStringLiteral("&Select"));
    look(picker, "save-in-other.png");
    TfrmUserOptions options(bench.Settings(), &window);
    look(options, "preferences.png");
    TfrmParameters parameters(bench.Settings(), &window);
    look(parameters, "parameters.png");
    TfrmDescription description(bench, &window);
    look(description, "description-editor.png");
    TfrmItemEditor types(bench, TItemMode::MovementTypes, &window);
    look(types, "movement-type-editor.png");
    TfrmItemEditor references(bench, TItemMode::References, &window);
    look(references, "reference-editor.png");
    TAboutVersion about(AppInfo(), &window);
    look(about, "about.png");
    TfrmSaveNeeded warning(bench.Settings(), &window);
    look(warning, "save-warning.png");

    // The splash box goes through neither the focus check nor a reject; only its text and
    // screenshot are checked.
    TAboutBox splash;
    splash.show();
    desk.Settle();
    ExpectWholeText(splash);
    Keep(splash, "splash.png");
}
