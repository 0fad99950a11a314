/*
 * A gtest fixture shared by the finder and picker tests. Each test gets a scratch data folder and
 * a scratch config folder, and XDG_CONFIG_HOME points at the config folder so the dialogs'
 * settings land there. Construction starts the one offscreen QApplication. SetUp aims the library
 * data at the scratch folder, resets the shared finder parameters and writes the movement-type and
 * reference lists. TearDown undoes that in reverse. Static helpers look up controls by object name
 * and read a grid's headings, a named column's cells and the file numbers behind its rows.
 */
#pragma once

// What the finder and picker tests share: an application on the offscreen platform, a data
// folder of small libraries, a settings file of their own, and no dialog script left behind.

#include "browser/libraryentry.h"
#include "browser/libraryfunctions.h"
#include "browser/ui/openmvt.h"
#include "browser/ui/picklib.h"
#include "browser/ui/pickmovement.h"
#include "gui/dialogscript.h"
#include "gui/focusstyle.h"
#include "scriptedprompt.h"
#include "store/indexfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::test {

// Creates the QApplication on the first call and hands back the same one after that. argc and argv
// are static because QApplication keeps referring to them for as long as it lives.
inline QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_browser_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        // The last argument is 0, so a platform already set in the environment is kept and not
        // overwritten.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto *started = new QApplication(argc, argv);
        UseFocusStyle(); // as the program and the tools library do
        return started;
    }();
    return *application;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    // Saves the variable's earlier state before overwriting it, so the destructor can put it back.
    ScopedEnvironment(const char *name, const std::string &value)
        : m_name(name)
    {
        if (const char *previous = std::getenv(name))
            m_previous = previous;
        // Kept apart from m_previous so that a variable that was set to an empty string is
        // restored, not removed.
        m_had = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            setenv(m_name, m_previous.c_str(), 1);
        else
            unsetenv(m_name);
    }
    // Copying is deleted so that two destructors never restore the same variable.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    // Only the pointer is kept, not a copy, so the name must outlive the object; every caller here
    // passes a string literal.
    const char *m_name;
    std::string m_previous;
    bool m_had = false;
};

class FinderTest : public ::testing::Test
{
protected:
    // m_config is declared after m_configFolder, so the folder exists before its path is read
    // here; swapping those members would break this. Application() runs before any widget is
    // built.
    FinderTest()
        : m_config("XDG_CONFIG_HOME", m_configFolder.path())
    {
        Application();
    }

    void SetUp() override
    {
        SetLibraryDataFolder(m_data.path());
        // Resets the process-wide parameters so that changes a test makes, such as Class or
        // Library, do not carry into the next test.
        FinderParameters() = TFinderParameters();
        WriteBytes(MovementTypesPath(m_data.path()), ReadBytes(std::string(TAVRIN_SOURCE_DATA) + "/movement.nms"));
        // Two reference names with CRLF line ends; openmvt_test's "Generic" filter and its RefIdx
        // of 2 rely on this order.
        WriteBytes(ReferencesPath(m_data.path()), "EBU Manual\r\nGeneric\r\n");
    }

    void TearDown() override
    {
        // Removes any script a test queued but no dialog used, so it cannot reach a later test's
        // dialog.
        ClearDialogScripts();
        GetMvtClose();
        CloseDisplayIndex();
        SetLibraryDataFolder(std::string());
    }

    // The library is created first, so that head.txt can go into its folder; an empty head writes
    // no file.
    void AddLibrary(const std::string &library, const std::vector<tFileRecord> &entries,
                    const std::string &head = std::string()) const
    {
        test::AddLibrary(m_data.path(), library, entries);
        if (!head.empty())
            WriteBytes(m_data.path() + "/libraries/" + library + "/head.txt", head);
    }

    void AddStandardLibraries() const { test::AddStandardLibraries(m_data.path()); }

    TSettings Settings() const { return TSettings(TSettings::UserSettingsFile()); }

    template <typename T>
    static T *Control(QWidget &window, const char *name)
    {
        // findChild searches all descendants by object name. EXPECT_NE records a failure but lets
        // the test go on, so callers may still get nullptr back.
        T *control = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static QAction *Item(QWidget &window, const char *name) { return Control<QAction>(window, name); }

    static QStringList Headings(QTableWidget &grid)
    {
        QStringList headings;
        // Assumes every column has a header item.
        for (int c = 0; c < grid.columnCount(); ++c)
            headings << grid.horizontalHeaderItem(c)->text();
        return headings;
    }

    static QStringList Column(QTableWidget &grid, const QString &heading)
    {
        QStringList cells;
        // A missing heading gives -1; the loop guard then reads no cells and returns an empty
        // list.
        const int column = Headings(grid).indexOf(heading);
        EXPECT_GE(column, 0) << heading.toStdString();
        for (int r = 0; column >= 0 && r < grid.rowCount(); ++r)
            cells << grid.item(r, column)->text();
        return cells;
    }

    // The movement numbers of the grid's rows, in their order.
    static QStringList FileNumbers(const TfrmOpenMvt &finder)
    {
        QStringList numbers;
        // Uses the finder's row model, not the grid, so the result is file numbers in display
        // order, unlike the grid's "Number" column, which holds row positions.
        for (const TFinderRow &row : finder.Rows())
            numbers << QString::number(row.fileNo);
        return numbers;
    }

    ScratchFolder m_data;
    ScratchFolder m_configFolder;
    ScopedEnvironment m_config;
};

} // namespace tavrin::test
