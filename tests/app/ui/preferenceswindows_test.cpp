/*
 * Three tests drive windows of the preferences area through ScriptDialog callbacks, each set up
 * before the command or call that opens the dialog and run against that dialog. Read and Fill
 * reach the user options controls by object name, so a renamed widget breaks them. The first test
 * checks what the options dialog proposes, that Cancel writes no setting and that OK writes to the
 * settings file and re-enables library commands. The second checks that the save warning's check
 * box is stored in the settings file and read back by a fresh TSettings. The third checks the
 * about window's labels, including the "<<not found>>" text for absent or empty values.
 */
#include "app/appinfo.h"
#include "app/preferences.h"
#include "app/ui/about.h"
#include "app/ui/useroptions.h"
#include "gui/saveneeded.h"
#include "mainwindowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Snapshot of the four options controls. The defaults are the opposite of what the first test
// expects, so a callback that never ran fails the checks instead of passing by accident.
struct Shown {
    QString name;
    int threads = -1;
    bool remember = true;
    bool allowSaves = true;
};

// The braced values follow the field order of Shown: name, threads, remember, allowSaves.
Shown Read(TfrmUserOptions &options)
{
    return {options.findChild<QLineEdit *>(QStringLiteral("edName"))->text(),
            options.findChild<QSpinBox *>(QStringLiteral("nfThreads"))->value(),
            options.findChild<QCheckBox *>(QStringLiteral("cbRemember"))->isChecked(),
            options.findChild<QCheckBox *>(QStringLiteral("cbAllowSaves"))->isChecked()};
}

// Every value differs from the proposed defaults (empty name, 256 threads, both boxes clear), so
// any value that reaches the settings file can only have come from this fill. The non-ASCII name
// checks that the text survives being written and read back.
void Fill(TfrmUserOptions &options)
{
    options.findChild<QLineEdit *>(QStringLiteral("edName"))->setText(QStringLiteral("Zoë Director"));
    options.findChild<QSpinBox *>(QStringLiteral("nfThreads"))->setValue(8);
    options.findChild<QCheckBox *>(QStringLiteral("cbRemember"))->setChecked(true);
    options.findChild<QCheckBox *>(QStringLiteral("cbAllowSaves"))->setChecked(true);
}

} // namespace

TEST(PreferencesWindow, ProposesTheDefaultsCancelWritesNothingAndOkTakesEffectAtOnce)
{
    MainWindowDesk desk;
    TfrmMovements &window = desk.Show(false);
    // With the key gone, the loop after the Cancel run can require AllowSaves to be absent, which
    // proves Cancel wrote nothing back.
    TSettings settings(desk.paths.settingsFile);
    settings.DeleteKey(kProfileSection, "AllowSaves");

    Shown proposed;
    ScriptDialog<TfrmUserOptions>([&](TfrmUserOptions &options) {
        EXPECT_EQ(options.windowTitle(), QLatin1String("System defaults"));
        // Read before Fill, so proposed holds what the dialog offered, not what the test typed.
        proposed = Read(options);
        Fill(options);
        options.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    // Opens the dialog through its menu action; the callback registered above runs inside this
    // call.
    desk.Trigger("Defaultpreferences1");
    EXPECT_EQ(proposed.name, QString());
    EXPECT_EQ(proposed.threads, 256);
    EXPECT_FALSE(proposed.remember);
    EXPECT_FALSE(proposed.allowSaves);
    for (const char *name : {"UserName", "Threads", "Remembermovement", "AllowSaves"})
        EXPECT_EQ(desk.Setting(name), "<none>") << name << ": Cancel writes nothing";

    // A precondition for the check after OK: before it, the library delete command is disabled.
    ASSERT_FALSE(window.command(QStringLiteral("Delete1"))->isEnabled());
    ScriptDialog<TfrmUserOptions>([](TfrmUserOptions &options) {
        Fill(options);
        options.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    desk.Trigger("Defaultpreferences1");
    // A fresh TSettings reads the file from disk, so this proves OK wrote the values at once. The
    // expected name is the Fill name as UTF-8 bytes.
    EXPECT_EQ(ReadPreferences(TSettings(desk.paths.settingsFile)),
              (TUserPreferences{"Zo\xc3\xab Director", 8, true, true}));
    EXPECT_TRUE(window.command(QStringLiteral("Delete1"))->isEnabled()) << "the library is selected again";

    // This callback only reads, so the third opening shows what the dialog proposes once OK has
    // stored the filled values.
    ScriptDialog<TfrmUserOptions>([&](TfrmUserOptions &options) { proposed = Read(options); });
    desk.Trigger("Defaultpreferences1");
    EXPECT_EQ(proposed.name, QStringLiteral("Zoë Director"));
    EXPECT_EQ(proposed.threads, 8);
}

TEST(SaveWarning, DoNotShowAgainSurvivesARestart)
{
    MainWindowDesk desk;
    Application();
    int shown = 0;
    // The callback counts how often the warning appears. It clicks cbReshow once, then closes the
    // dialog with Button1.
    ScriptDialog<TfrmSaveNeeded>([&](TfrmSaveNeeded &warning) {
        ++shown;
        EXPECT_EQ(warning.windowTitle(), QLatin1String("Warning"));
        warning.findChild<QCheckBox *>(QStringLiteral("cbReshow"))->click();
        warning.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    {
        TSettings settings(desk.paths.settingsFile);
        ShowSaveWarning(nullptr, settings);
        // Showing the warning a second time through the same settings must not open it again.
        ShowSaveWarning(nullptr, settings);
    }
    EXPECT_EQ(shown, 1);
    TSettings afterRestart(desk.paths.settingsFile);
    // A new TSettings stands for a restart: the stored flag alone must keep the warning hidden.
    ShowSaveWarning(nullptr, afterRestart);
    EXPECT_EQ(shown, 1);
    // The clicked check box leaves Reshow stored as true.
    EXPECT_TRUE(afterRestart.ReadBool(kProfileSection, "Reshow", false));
}

TEST(AboutWindow, ShowsTheCompiledInVersionOrSaysItIsNotFound)
{
    Application();
    const TAppInfo &info = AppInfo();
    // A '<' in the version would mean the label would carry the "<<not found>>" style text rather
    // than a real version.
    EXPECT_EQ(info.FileVersion().find('<'), std::string::npos) << info.FileVersion();
    EXPECT_FALSE(info.LegalCopyright().empty());
    EXPECT_FALSE(info.ModulePath().empty());

    const auto labels = [](const TAppInfo &shown) {
        TAboutVersion about(shown);
        QStringList texts;
        for (const char *name : {"lbVersion", "lbDescription", "lbCopyright"})
            texts << about.findChild<QLabel *>(QLatin1String(name))->text();
        return texts;
    };
    EXPECT_EQ(labels(TAppInfo(std::map<std::string, std::string>{{"FileVersion", "2.5"}, {"LegalCopyright", ""}})),
              (QStringList{QStringLiteral("Version 2.5"), QStringLiteral("<<not found>>"),
                           QStringLiteral("<<not found>>")}));
    EXPECT_EQ(labels(info).at(0), QStringLiteral("Version ") + QString::fromStdString(info.FileVersion()));
}
