#pragma once

// What the properties editor asks of the main window: the workbench's movement and settings,
// its open and save commands, and the analysis windows, which only the main window opens.

#include "editor/ui/fullmvt.h"

#include <memory>

namespace tavrin {

class TfrmMovements;
class TfrmRoundgen;
class TfrmIRoundgen;

class TEditorLink : public TEditorHost
{
public:
    explicit TEditorLink(TfrmMovements &window);
    ~TEditorLink() override;

    TMovementFile *CurrentMovement() override;
    TSettings &EditorSettings() override;
    std::string DataFolder() override;
    bool OpenMovement() override;
    void SaveMovement() override;
    void SaveMovementAsNew() override;
    bool AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines) override;
    void ShowErrors(const std::vector<std::string> &lines) override;
    void ShowComparisons(const TAnalysisOptions &options) override;
    void ShowBalance() override;
    void ShowTeamMates() override;
    void GenerateRounds(int currentRound, const std::function<void()> &redraw) override;
    void EditGuide(int table, int kind) override;
    void FindGood(const std::function<bool(TMovementFile &file)> &analyse) override;

    // The editor while it is shown, so its windows sit on top of it.
    void SetEditor(QWidget *editor) { m_editor = editor; }

private:
    QWidget *Parent() const;

    TfrmMovements &m_window;
    QWidget *m_editor = nullptr;
    // Made once; they keep their fields between openings.
    std::unique_ptr<TfrmRoundgen> m_roundgen;
    std::unique_ptr<TfrmIRoundgen> m_iRoundgen;
};

} // namespace tavrin
