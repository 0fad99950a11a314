// The main window's library commands: they ask with the library picker, the finder and the
// prompt layer, and leave the work to the workbench.

#include "app/ui/libheader.h"
#include "app/ui/movementswindow.h"
#include "browser/librarylist.h"
#include "browser/ui/picklib.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/paths.h"

#include <QFileInfo>
#include <QPushButton>

namespace tavrin {

namespace {

constexpr const char *kOpenLibraryCaption = "Open library";
constexpr const char *kSourceLibraryCaption = "Choose source library";
constexpr const char *kSaveInOtherCaption = "Choose library where to save file";
constexpr const char *kDeleteFinderCaption = "Select movement(s) to delete";
constexpr const char *kCopyFinderCaption = "Select movement(s) from library: ";
constexpr const char *kExportLibraryCaption = "Export library";
constexpr const char *kImportLibraryCaption = "Import library";
constexpr const char *kExportAllCaption = "Export all libraries";
constexpr const char *kNoOwnLibraryMessage =
    "There is no library of your own to save the movement in.\nMake one with Library, New first.";

std::string FolderOf(const QString &file)
{
    return QFileInfo(file).absolutePath().toStdString();
}

// What the library picker closed with: whether OK was pressed, and the highlighted library.
struct TPicked {
    bool chosen = false;
    std::string library;
};

TPicked PickLibrary(QWidget *parent, const char *caption, const char *button, const std::string &exclude = {})
{
    TfrmPickLib picker(parent);
    picker.setWindowTitle(QLatin1String(caption));
    picker.SetButtonCaption(QLatin1String(button));
    if (!exclude.empty()) {
        picker.SetRestricted(true);
        picker.SetExcludeLibrary(exclude);
    }
    const bool chosen = picker.exec() == QDialog::Accepted;
    return {chosen && !picker.SelectedLibrary().empty(), picker.SelectedLibrary()};
}

} // namespace

void TfrmMovements::LibraryOpen1Click()
{
    const TPicked picked = PickLibrary(this, kOpenLibraryCaption, "&Open");
    if (picked.chosen) {
        SelectLibraryInList(picked.library);
        cbLibraryChange();
    }
    btnOpen->setFocus();
}

void TfrmMovements::LibraryNew1Click()
{
    const std::optional<QString> name =
        Prompt().Input(this, QLatin1String(kNewLibraryCaption), QLatin1String(kNewLibraryPrompt), QString());
    if (!name)
        return;
    m_workbench->NewLibrary(name->toStdString());
    PrimeLibrary();
    Refresh();
}

void TfrmMovements::LibraryDelete1Click()
{
    m_workbench->DeleteLibrary();
    PrimeLibrary();
    Refresh();
}

void TfrmMovements::Librarydescription1Click()
{
    TfrmLibHeader header(*m_workbench, this);
    header.exec();
    ShowLibraryDescription();
}

void TfrmMovements::Importlibrary1Click()
{
    TFileDialogOptions options;
    options.caption = QLatin1String(kImportLibraryCaption);
    options.folder = FromUtf8(m_workbench->TextFilesFolder());
    options.defaultExtension = QStringLiteral("zip");
    options.filter = QStringLiteral("Zip files(*.zip)|*.zip|All files(*.*)|*.*");
    const QStringList files = Prompt().OpenFiles(this, options);
    if (files.isEmpty())
        return;
    m_workbench->SetTextFilesFolder(FolderOf(files.front()));
    m_workbench->ImportLibrary(files.front().toStdString());
    PrimeLibrary();
    Refresh();
}

void TfrmMovements::Exportlibrary1Click()
{
    const std::string library = m_workbench->Library();
    TFileDialogOptions options;
    options.caption = QLatin1String(kExportLibraryCaption);
    options.folder = FromUtf8(m_workbench->TextFilesFolder());
    options.fileName = FromUtf8(library + ".zip");
    options.defaultExtension = QStringLiteral("zip");
    options.filter = QStringLiteral("Movement files(*.zip)|*.zip|All files(*.*)|*.*");
    const QString file = Prompt().SaveFile(this, options);
    if (file.isEmpty())
        return;
    m_workbench->SetTextFilesFolder(FolderOf(file));
    m_workbench->ExportLibrary(library, file.toStdString());
}

void TfrmMovements::Restorelibrary1Click()
{
    m_workbench->RestoreLibrary();
    Refresh();
}

void TfrmMovements::Exportalllibraries1Click()
{
    std::string folder = m_workbench->TextFilesFolder();
    // Without a remembered folder the archives would land wherever the program was started.
    if (folder.empty()) {
        folder = Prompt().Folder(this, QLatin1String(kExportAllCaption), QString()).toStdString();
        if (folder.empty())
            return;
        m_workbench->SetTextFilesFolder(folder);
    }
    m_workbench->ExportAllLibraries(folder);
    PrimeLibrary();
    Refresh();
}

std::optional<std::vector<TChosenMovement>> TfrmMovements::ChooseMovements(const std::string &library,
                                                                            const QString &caption,
                                                                            const QString &button)
{
    TFinderParameters &parameters = FinderParameters();
    parameters.Library = library;
    parameters.Class = 2;
    parameters.BrdPerSet = 0;
    TfrmOpenMvt finder(this);
    finder.setWindowTitle(caption);
    finder.SetMultiSelect(true);
    if (auto *open = finder.findChild<QPushButton *>(QStringLiteral("Button3")))
        open->setText(button);
    if (finder.exec() != QDialog::Accepted)
        return std::nullopt;
    return finder.SelectedMovements();
}

void TfrmMovements::Delete1Click()
{
    if (!m_workbench->CloseMovement()) {
        Refresh();
        return;
    }
    Refresh();
    const std::string library = m_workbench->Library();
    const auto chosen = ChooseMovements(library, QLatin1String(kDeleteFinderCaption), QStringLiteral("&Delete"));
    if (!chosen)
        return;
    if (Prompt().Ask(this, QLatin1String(kDeleteMovementsQuestion)) == TAnswer::Yes && !chosen->empty()) {
        std::vector<int> numbers;
        bool elsewhere = false;
        for (const TChosenMovement &movement : *chosen) {
            // A row of another library would name another movement's file here.
            if (!SameName(movement.library, library))
                elsewhere = true;
            numbers.push_back(movement.fileNo);
        }
        if (elsewhere)
            ShowMessage("Only movements of the library " + library + " can be deleted here; nothing was deleted.");
        else
            m_workbench->DeleteMovements(numbers);
    }
    Refresh();
}

void TfrmMovements::Copymovements1Click()
{
    const TPicked source = PickLibrary(this, kSourceLibraryCaption, "&Select");
    if (SameName(source.library, m_workbench->Library())) {
        ShowMessage(kSameLibraryCopyMessage);
        return;
    }
    if (!source.chosen)
        return;
    const auto chosen = ChooseMovements(source.library, QLatin1String(kCopyFinderCaption) + FromUtf8(source.library),
                                        QStringLiteral("Cop&y"));
    if (!chosen || chosen->empty())
        return;
    // The finder may have moved to other libraries: each run of rows comes from its own.
    std::size_t first = 0;
    while (first < chosen->size()) {
        const std::string &from = (*chosen)[first].library;
        std::vector<int> numbers;
        std::size_t next = first;
        for (; next < chosen->size() && (*chosen)[next].library == from; ++next)
            numbers.push_back((*chosen)[next].fileNo);
        if (SameName(from, m_workbench->Library()))
            ShowMessage(kSameLibraryCopyMessage);
        else if (m_workbench->CopyMovementsFrom(from, numbers).empty())
            break;
        first = next;
    }
    Refresh();
}

bool TfrmMovements::SaveInOther()
{
    const std::string current = m_workbench->Library();
    bool offered = false;
    for (const std::string &library : m_workbench->Libraries())
        offered = offered || (!IsReferenceLibrary(library) && library != current);
    if (!offered) {
        ShowMessage(kNoOwnLibraryMessage);
        return false;
    }
    const TPicked picked = PickLibrary(this, kSaveInOtherCaption, "&Select", current);
    return picked.chosen && m_workbench->SaveInLibrary(picked.library);
}

void TfrmMovements::Saveinother1Click()
{
    SaveInOther();
    Refresh();
}

void TfrmMovements::GetSourceCode(const char *package, const char *caption)
{
    const std::string found = m_workbench->SourcePackage(package);
    if (found.empty())
        return;
    const QString folder = Prompt().Folder(this, QLatin1String(caption), FromUtf8(m_workbench->TextFilesFolder()));
    if (folder.isEmpty())
        return;
    m_workbench->ExtractSourcePackage(found, folder.toStdString());
}

void TfrmMovements::Delphipascal1Click()
{
    GetSourceCode("TavrinDelphi.zip", "Enter path to save Delphi source");
}

void TfrmMovements::Visualbasic1Click()
{
    GetSourceCode("TavrinVB.zip", "Enter path to save VB source");
}

} // namespace tavrin
