#pragma once

// What the editor's window tests share: an application on the offscreen platform, a host that
// holds the movement and records what the editor asked of it, and small movements.

#include "../../analysis/movementbuilder.h"
#include "editor/ui/fullmvt.h"
#include "gui/dialogscript.h"
#include "scriptedprompt.h"
#include "store/settings.h"
#include "testsupport.h"

#include <QApplication>

#include <cstdlib>

namespace tavrin::test {

inline QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_editor_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

class FakeEditorHost : public TEditorHost
{
public:
    explicit FakeEditorHost(std::unique_ptr<TMovementFile> movement)
        : file(std::move(movement))
        , settings(scratch.file("settings.conf"))
    {
        Application();
    }

    TMovementFile *CurrentMovement() override { return file.get(); }
    TSettings &EditorSettings() override { return settings; }
    // The source tree is laid out like a data folder: the type and reference lists in data/.
    std::string DataFolder() override { return std::string(TAVRIN_SOURCE_DATA) + "/.."; }
    bool OpenMovement() override { return file != nullptr; }
    void SaveMovement() override { ++saves; }
    void SaveMovementAsNew() override { ++saves; }
    bool AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines) override
    {
        lines = {"Type " + std::to_string(movementType), name};
        return true;
    }
    void ShowErrors(const std::vector<std::string> &lines) override { errors.push_back(lines); }
    void ShowComparisons(const TAnalysisOptions &) override { ++comparisons; }
    void ShowBalance() override { ++balances; }
    void ShowTeamMates() override { ++teamMates; }
    void GenerateRounds(int currentRound, const std::function<void()> &redraw) override
    {
        generateRounds.push_back(currentRound);
        redraw();
    }
    void EditGuide(int table, int kind) override { guides.push_back({table, kind}); }
    void FindGood(const std::function<bool(TMovementFile &file)> &analyse) override
    {
        findGoodResults.push_back(analyse(*file));
    }

    ScratchFolder scratch;
    std::unique_ptr<TMovementFile> file;
    TSettings settings;
    TScriptedPrompt prompt;
    std::vector<std::vector<std::string>> errors;
    int saves = 0;
    int comparisons = 0;
    int balances = 0;
    int teamMates = 0;
    std::vector<int> generateRounds;
    std::vector<std::pair<int, int>> guides;
    std::vector<bool> findGoodResults;
};

// A two-winner Mitchell: N-S pair t stays, E-W pair and board set move up each round.
inline std::unique_ptr<TMovementFile> Mitchell(int tables, int rounds, int winners = 2)
{
    TMovementRecord header = PairsHeader(tables, rounds, winners, 21);
    header.BrdSets = tables;
    std::vector<tTableRecord> records;
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const int ew = (table - round + 2 * tables) % tables + 1;
            const int set = (table + round - 2) % tables + 1;
            records.push_back({round, table, table, winners == 2 ? ew : ew + tables, set, false});
        }
    }
    return BuildMovement(header, records);
}

} // namespace tavrin::test
