/*
 * Holds the Options-menu commands that change movements: cloning, appending another movement, and
 * changing several movements at once. Each command opens a dialog and hands it a callback that
 * does the work through the workbench. Every command and callback ends with Refresh, so the window
 * redraws from the workbench's state. Changing movements needs a set order: close the open
 * movement, pick rows in the finder, confirm, switch library if needed, then run ChangeMovements
 * with progress.
 */
#include "app/ui/movementswindow.h"

#include "app/changemovements.h"
#include "generators/ui/movementdialogs.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/paths.h"
#include "store/referencedata.h"

namespace tavrin {

namespace {

// The current library's name is appended to this caption, so it ends with a space.
constexpr const char *kChangeFinderCaption = "Select movement(s) from library: ";

} // namespace

void TfrmMovements::Clonemovement1Click()
{
    TfrmClone dialog(this);
    dialog.onClone = [this](TCloneKeep keep) {
        // The clone closes the movement it was made from, so a second OK has nothing to read.
        if (!m_workbench->MovementOpen()) {
            ShowMessage(kNoMovementOpen);
            return;
        }
        // The clone is built before CloseMovement because closing drops the movement it reads
        // from. If the close is refused, the clone is discarded unused. The adopted clone is
        // closed only after its save succeeds.
        std::unique_ptr<TMovementFile> clone = CloneMovement(*m_workbench->Movement(), keep);
        if (m_workbench->CloseMovement()) {
            m_workbench->AdoptMovement(std::move(clone));
            if (m_workbench->Save())
                m_workbench->CloseMovement();
        }
        Refresh();
    };
    dialog.exec();
    Refresh();
}

void TfrmMovements::Appendmovement1Click()
{
    if (!m_workbench->MovementOpen())
        return;
    std::string folder = m_workbench->TextFilesFolder();
    // After the dialog, whatever is in folder becomes the remembered text-files folder for later
    // file dialogs.
    TfrmAppend dialog(folder, this);
    // FormShow gets true for every class except mcPairs.
    dialog.FormShow(m_workbench->Movement()->GetHeader()->MovementClass != mcPairs);
    dialog.onAppend = [this](const std::string &path, const TAppendOptions &options) {
        // An EAppendError is shown and the callback returns false without saving. Any other
        // exception is not caught here. On success the changed movement is saved and true is
        // returned.
        try {
            AppendMovement(*m_workbench->Movement(), path, options);
        } catch (const EAppendError &error) {
            ShowMessage(error.what());
            return false;
        }
        m_workbench->Save();
        return true;
    };
    dialog.exec();
    m_workbench->SetTextFilesFolder(folder);
    Refresh();
}

void TfrmMovements::Changemovements1Click()
{
    TfrmChangeMvmts dialog(this);
    std::vector<std::string> references;
    // If the reference list cannot be read, references stays empty and the dialog opens anyway.
    try {
        references = ReadReferenceList(m_workbench->AppPath());
    } catch (const std::exception &) {
        // Without the list only the other changes can be made.
    }
    dialog.FormShow(references,
                    m_workbench->MovementOpen() ? m_workbench->Movement()->GetHeader()->Reference : std::string());
    dialog.onChange = [this](const TChangeRequest &request, const std::function<void(int, int)> &progress) {
        ChangeSelectedMovements(request, progress);
    };
    dialog.exec();
    Refresh();
}

void TfrmMovements::ChangeSelectedMovements(const TChangeRequest &request,
                                            const std::function<void(int done, int count)> &progress)
{
    // If the workbench refuses to close the open movement, the batch stops before the finder
    // opens.
    if (!m_workbench->CloseMovement()) {
        Refresh();
        return;
    }
    Refresh();
    const std::string library = m_workbench->Library();
    const auto chosen =
        ChooseMovements(library, QLatin1String(kChangeFinderCaption) + FromUtf8(library), QStringLiteral("&Update"));
    if (!chosen || chosen->empty() || Prompt().Ask(this, QLatin1String(kChangeQuestion)) != TAnswer::Yes)
        return;
    // The first row decides the library. The workbench switches to it when it differs, so Index()
    // and Library() below refer to it.
    const std::string target = chosen->front().library;
    if (!SameName(target, library)) {
        m_workbench->ChangeLibrary(target);
        Refresh();
    }
    std::vector<int> numbers;
    for (const TChosenMovement &movement : *chosen) {
        // Rows of another library than the first would name other files here.
        if (SameName(movement.library, target))
            numbers.push_back(movement.fileNo);
    }
    // count is fixed before the run, so progress reports done out of count. For example, 3 rows
    // from the target library plus 1 from another gives count 3.
    const int count = static_cast<int>(numbers.size());
    // With no index loaded for the library, nothing is changed and no final refresh is made.
    if (!m_workbench->Index())
        return;
    ChangeMovements(m_workbench->AppPath(), m_workbench->Library(), *m_workbench->Index(), numbers, request,
                    [&](int done) { progress(done, count); });
    Refresh();
}

} // namespace tavrin
