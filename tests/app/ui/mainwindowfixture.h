#pragma once

// What the main-window tests share: an application on the offscreen platform, a scratch
// installation, data folder and per-user settings, the scripted prompt, and the main window.

#include "app/ui/movementswindow.h"
#include "app/workbenchfixture.h"
#include "browser/ui/openmvt.h"
#include "gui/dialogscript.h"
#include "gui/focusstyle.h"
#include "scriptedprompt.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <memory>
#include <optional>

namespace tavrin::test {

inline QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_app_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto *started = new QApplication(argc, argv);
        UseFocusStyle(); // as the program does
        return started;
    }();
    return *application;
}

// Points the per-user folders at the scratch folder for the life of the object, so the window
// and the finder share one settings file.
class UserFolders
{
public:
    explicit UserFolders(const std::string &root)
    {
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char *previous = std::getenv(name);
            m_previous.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    ~UserFolders()
    {
        for (const auto &[name, value] : m_previous) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    UserFolders(const UserFolders &) = delete;
    UserFolders &operator=(const UserFolders &) = delete;

private:
    std::vector<std::pair<const char *, std::optional<std::string>>> m_previous;
};

class MainWindowDesk : public ScratchInstallation
{
public:
    MainWindowDesk()
        : ScratchInstallation("data/Qor_Movements")
        , folders(scratch.path())
    {
        Application();
        paths.settingsFile = TSettings::UserSettingsFile();
    }
    ~MainWindowDesk()
    {
        ClearDialogScripts();
        window.reset();
    }

    void Set(const std::string &name, const std::string &value) const
    {
        TSettings(paths.settingsFile).WriteString(kProfileSection, name, value);
    }
    std::string Setting(const std::string &name) const
    {
        return TSettings(paths.settingsFile).ReadString(kProfileSection, name, "<none>");
    }

    // Creates and shows the main window, answering Yes to a first-run question.
    TfrmMovements &Show(bool allowSaves = true)
    {
        Set("AllowSaves", allowSaves ? "true" : "false");
        if (!std::filesystem::exists(appPath()))
            prompt.answers.push_back(TAnswer::Yes);
        window = std::make_unique<TfrmMovements>(paths);
        window->show();
        Settle();
        return *window;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    template <typename T>
    T *Find(const char *objectName) const
    {
        return window->findChild<T *>(QLatin1String(objectName));
    }
    QString NameShown() const { return Find<QPlainTextEdit>("moName")->toPlainText(); }
    QStringList RecentCaptions() const
    {
        QStringList captions;
        for (QAction *action : FileMenu()->actions()) {
            if (action->objectName().startsWith(QLatin1String("Recent")))
                captions << action->text();
        }
        return captions;
    }
    // The recent-movements item at this place of the File menu, or nullptr.
    QAction *RecentAction(int position) const
    {
        for (QAction *action : FileMenu()->actions()) {
            if (action->objectName() == QStringLiteral("Recent%1").arg(position))
                return action;
        }
        return nullptr;
    }
    QMenu *FileMenu() const { return window->findChild<QMenu *>(QStringLiteral("File1")); }
    void Trigger(const char *command) const
    {
        window->command(QLatin1String(command))->trigger();
        Settle();
    }

    UserFolders folders;
    TScriptedPrompt prompt;
    std::unique_ptr<TfrmMovements> window;
};

} // namespace tavrin::test
