/*
 * Implements TEditorHost for the properties editor by passing requests on to the main window,
 * TfrmMovements, and its workbench. The movement, settings and data folder come from the
 * workbench, and the open and save commands call the main window's menu handlers. Each analysis
 * window is built on the stack and run modally over the editor while SetEditor holds one, and over
 * the main window otherwise. The windows that need a movement return at once when none is open.
 * The two round generators are made on first use and kept, and FindGood steps through every file
 * number in the library's index.
 */
#include "app/ui/editorlink.h"
#include "reports/ui/guideeditor.h"

#include "analysis/ui/balancewindow.h"
#include "analysis/ui/compswindow.h"
#include "analysis/ui/errorswindow.h"
#include "analysis/ui/teammateswindow.h"
#include "app/ui/movementswindow.h"
#include "generators/ui/roundgendialog.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"

#include <filesystem>

namespace tavrin {

TEditorLink::TEditorLink(TfrmMovements &window)
    : m_window(window)
{
}

// The round generators belong to the main window, which outlives the editor they serve.
TEditorLink::~TEditorLink() = default;

QWidget *TEditorLink::Parent() const
{
    // The cast gives both branches of the conditional the same pointer type.
    return m_editor ? m_editor : static_cast<QWidget *>(&m_window);
}

TMovementFile *TEditorLink::CurrentMovement()
{
    return m_window.workbench().Movement();
}

TSettings &TEditorLink::EditorSettings()
{
    return m_window.workbench().Settings();
}

std::string TEditorLink::DataFolder()
{
    return m_window.workbench().AppPath();
}

bool TEditorLink::OpenMovement()
{
    // Open1Click returns nothing, so success is read afterwards from MovementOpen.
    m_window.Open1Click();
    return m_window.workbench().MovementOpen();
}

void TEditorLink::SaveMovement()
{
    m_window.Save1Click();
}

void TEditorLink::SaveMovementAsNew()
{
    m_window.Saveasnew1Click();
}

bool TEditorLink::AutoDescription(int movementType, const std::string &name, std::vector<std::string> &lines)
{
    return m_window.workbench().AutoDescription(movementType, name, lines);
}

void TEditorLink::ShowErrors(const std::vector<std::string> &lines)
{
    // The error list needs no open movement; it only shows the lines it is given.
    TfrmErrors errors(Parent(), &EditorSettings());
    errors.SetLines(lines);
    errors.exec();
}

void TEditorLink::ShowComparisons(const TAnalysisOptions &options)
{
    TMovementFile *file = CurrentMovement();
    if (!file)
        return;
    TfrmComps comparisons(*file, options.SwitchHalfBoards, EditorSettings(), Parent());
    comparisons.exec();
}

void TEditorLink::ShowBalance()
{
    TMovementFile *file = CurrentMovement();
    if (!file)
        return;
    TfrmBalance balance(*file, EditorSettings(), Parent());
    balance.exec();
}

void TEditorLink::EditGuide(int table, int kind)
{
    TMovementFile *file = CurrentMovement();
    if (!file)
        return;
    TfrmGuide guide(*file, table, kind, EditorSettings(), Parent());
    guide.exec();
}

void TEditorLink::ShowTeamMates()
{
    TMovementFile *file = CurrentMovement();
    if (!file)
        return;
    TfrmTeamMates teamMates(*file, EditorSettings(), Parent());
    teamMates.exec();
}

void TEditorLink::GenerateRounds(int currentRound, const std::function<void()> &redraw)
{
    TMovementFile *file = CurrentMovement();
    if (!file)
        return;
    // Individuals movements use their own generator. Each generator is parented to the main window
    // rather than the editor.
    if (file->GetHeader()->MovementClass == mcIndividuals) {
        if (!m_iRoundgen)
            m_iRoundgen = std::make_unique<TfrmIRoundgen>(&m_window);
        m_iRoundgen->Run(*file, currentRound, redraw);
        return;
    }
    if (!m_roundgen)
        m_roundgen = std::make_unique<TfrmRoundgen>(&m_window);
    m_roundgen->Run(*file, currentRound, redraw);
}

void TEditorLink::FindGood(const std::function<bool(TMovementFile &file)> &analyse)
{
    TWorkbench &workbench = m_window.workbench();
    TIndexFile *index = workbench.Index();
    if (!index)
        return;
    // File numbers run from 1 to LastFileNo inclusive. If LastFileNo is 0 or less, nothing is
    // visited.
    const int last = index->LastFileNo();
    for (int fileNo = 1; fileNo <= last; ++fileNo) {
        const std::string path = MovementFilePath(workbench.AppPath(), workbench.Library(), fileNo);
        std::error_code error;
        // Passing an error_code keeps is_regular_file from throwing. Missing files and files that
        // fail to open are skipped.
        if (!std::filesystem::is_regular_file(path, error) || !workbench.OpenMovement(path))
            continue;
        // After a successful OpenMovement, the workbench's movement is the file just opened.
        TMovementFile &file = *workbench.Movement();
        // A true result from analyse keeps the analysis by saving the file.
        if (analyse(file))
            workbench.Save();
        else
            // The analysis stored a new MII; a movement that is not saved keeps its old one
            // without a question for each.
            file.SetModified(false);
    }
}

} // namespace tavrin
