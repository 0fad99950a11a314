/*
 * Builds the fixtures for workbench tests: a scratch folder holding an installation packed from
 * the source data, the app path for the data folder, a settings file, and a host whose answers the
 * test queues. ScratchInstallation writes the installation archives in its constructor and then
 * fills the paths. Desk adds the settings file and builds a TWorkbench over those paths and its
 * ScriptedHost. Start stores the save setting, reads the paths, runs the first-run step with a
 * queued Yes, prepares, and selects the start library. It throws at the first step that fails, so
 * a broken test stops there.
 */
#pragma once

// A scratch installation (the shipped archives built from the source data folder), a scratch
// data folder and settings file, and a host that answers from a script.

#include "app/workbench.h"
#include "store/paths.h"
#include "store/zip.h"
#include "testsupport.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrin::test {

// Records every prompt the workbench makes and answers from queues the test fills, so a test can
// both script replies and check, in order, what was asked.
class ScriptedHost : public TWorkbenchHost
{
public:
    std::deque<TReply> replies; // an empty queue answers Cancel
    std::deque<std::string> folders;
    std::vector<std::string> questions;
    std::vector<std::string> folderCaptions;
    std::vector<std::string> folderStarts;
    std::vector<std::string> messages;
    int saveInOtherCalls = 0;
    bool saveInOtherResult = false;
    std::vector<bool> busy;

    TReply Ask(const std::string &text, bool) override
    {
        // The question is recorded before the queue is checked, so questions also holds prompts
        // that fell through to Cancel.
        questions.push_back(text);
        if (replies.empty())
            return TReply::Cancel;
        const TReply reply = replies.front();
        replies.pop_front();
        return reply;
    }
    std::string ChooseFolder(const std::string &caption, const std::string &start) override
    {
        // Caption and start folder are recorded even when the folders queue is empty and an empty
        // string is returned.
        folderCaptions.push_back(caption);
        folderStarts.push_back(start);
        if (folders.empty())
            return {};
        std::string folder = folders.front();
        folders.pop_front();
        return folder;
    }
    void ShowMessage(const std::string &text) override { messages.push_back(text); }
    bool SaveInOther() override
    {
        // Counts the calls so a test can check that the offer was made, and returns the fixed
        // result the test set.
        ++saveInOtherCalls;
        return saveInOtherResult;
    }
    // Keeps every busy-state change in call order.
    void SettingUpLibraries(bool isBusy) override { busy.push_back(isBusy); }
};

inline std::string SourceData(const std::string &relative)
{
    // For example "movement.nms" gives that file inside TAVRIN_SOURCE_DATA.
    return JoinPath(TAVRIN_SOURCE_DATA, relative);
}

// install/libraries/Standard.zip and install/data/data.zip, as the build ships them.
inline void MakeInstallation(const std::string &installPath)
{
    namespace fs = std::filesystem;
    fs::create_directories(JoinPath(installPath, "libraries"));
    fs::create_directories(JoinPath(installPath, "data"));
    // Entries in the library archive take a backslash after "Standard", while the template entries
    // below take a forward slash; each archive gets Commit after its last AddFile.
    TZipWriter library(JoinPath(installPath, "libraries/Standard.zip"));
    for (const auto &entry : fs::directory_iterator(SourceData("libraries/Standard")))
        library.AddFile("Standard\\" + entry.path().filename().string(), entry.path().string());
    library.Commit();
    TZipWriter data(JoinPath(installPath, "data/data.zip"));
    data.AddFile("movement.nms", SourceData("movement.nms"));
    data.AddFile("movement.ref", SourceData("movement.ref"));
    data.AddFile("bicyclicteams.txt", SourceData("bicyclicteams.txt"));
    // Only .txt files from the templates folder are packed; anything else there is skipped.
    for (const auto &entry : fs::directory_iterator(SourceData("templates"))) {
        if (entry.path().extension() == ".txt")
            data.AddFile("templates/" + entry.path().filename().string(), entry.path().string());
    }
    data.Commit();
}

// A scratch folder holding an installation and the place of the data folder.
class ScratchInstallation
{
public:
    explicit ScratchInstallation(const std::string &appPathInScratch)
        : m_appPath(scratch.file(appPathInScratch))
    {
        // The archives are built before the paths are filled, so they already exist when a
        // workbench reads installPath.
        MakeInstallation(install());
        paths.installPath = install();
        paths.defaultAppPath = appPath();
    }

    std::string install() const { return scratch.file("install"); }
    const std::string &appPath() const { return m_appPath; }
    std::string library(const std::string &name = kDefaultLibrary) const
    {
        // Libraries live under appPath/libraries; movement() appends the file name that
        // MovementFileName gives for a number.
        return JoinPath(JoinPath(appPath(), "libraries"), name);
    }
    std::string movement(int fileNo, const std::string &name = kDefaultLibrary) const
    {
        return JoinPath(library(name), MovementFileName(fileNo));
    }

    // Declared before m_appPath, so scratch is constructed first and the initializer list can call
    // scratch.file.
    ScratchFolder scratch;
    TWorkbenchPaths paths;

private:
    std::string m_appPath;
};

// One installation, data folder and settings file; `Start` runs the start-up as the main window
// does, answering Yes to the first-run question.
class Desk : public ScratchInstallation
{
public:
    Desk()
        : ScratchInstallation("Qor_Movements")
    {
        // The settings file is in the scratch folder, apart from the app path, so each Desk has
        // its own.
        paths.settingsFile = scratch.file("settings/Qor_Movements.conf");
    }

    TWorkbench &Make()
    {
        // Assigning here destroys any earlier workbench; the same host, with its queues and
        // records, serves every Make.
        workbench = std::make_unique<TWorkbench>(paths, host);
        return *workbench;
    }

    // A started workbench with "Standard" selected; `allowSaves` is stored first.
    TWorkbench &Start(bool allowSaves = true)
    {
        {
            // The braces end this TSettings before Make runs, so it is destroyed before the
            // workbench opens the same file.
            TSettings settings(paths.settingsFile);
            settings.WriteBool(kProfileSection, "AllowSaves", allowSaves);
        }
        TWorkbench &bench = Make();
        if (!bench.ReadPaths())
            throw std::runtime_error("paths not read");
        if (bench.IsFirstRun()) {
            // Yes is queued only when a first run is due, just before RunFirstRun asks its
            // question.
            host.replies.push_back(TReply::Yes);
            if (!bench.RunFirstRun())
                throw std::runtime_error("first run failed");
        }
        bench.Prepare();
        // StartLibrary picks from the list Libraries returns; an empty result ends the start-up
        // with an exception.
        const auto library = bench.StartLibrary(bench.Libraries());
        if (!library)
            throw std::runtime_error("no start library");
        bench.ChangeLibrary(*library);
        return bench;
    }

    // Declared before workbench, so the workbench is destroyed first, while the host it was given
    // still exists.
    ScriptedHost host;
    std::unique_ptr<TWorkbench> workbench;
};

} // namespace tavrin::test
