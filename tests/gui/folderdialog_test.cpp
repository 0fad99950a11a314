/*
 * Tests that the folder-picking dialog returns the chosen path, whether that folder exists yet or
 * not, and returns an empty string when cancelled.
 */
#include "gui/folderdialog.h"
#include "testsupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavrin;
using tavrin::test::ScratchFolder;

namespace {

QApplication &Application()
{
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "test_gui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        // The last argument 0 keeps a platform already set in the environment and only falls back
        // to offscreen.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

} // namespace

// The first-run choice of a data folder may name one that is not there yet.
TEST(FolderDialog, TakesANewFolderAndAnExistingOne)
{
    Application();
    ScratchFolder scratch;
    const QString start = QString::fromStdString(scratch.path());
    {
        TFolderDialog dialog(nullptr, QStringLiteral("Path to a new folder"), start);
        dialog.selectFile(start + QStringLiteral("/Movements"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Folder(), start + QStringLiteral("/Movements"));
    }
    {
        TFolderDialog dialog(nullptr, QStringLiteral("Path to a new folder"), start);
        dialog.selectFile(start);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Folder(), start);
    }
    {
        TFolderDialog dialog(nullptr, QStringLiteral("Path to a new folder"), start);
        dialog.reject();
        EXPECT_EQ(dialog.Folder(), QString()) << "cancelled";
    }
}
