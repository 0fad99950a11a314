/*
 * Applies one change request to a list of movements of a library. ChangeMovements first checks the
 * number range. For each movement number it then opens the file, lets ChangeHeader edit a copy of
 * the header and write it back, saves the file, and lets ChangeEntry mirror a reference or page
 * into the index entry. The index is saved once after the loop, and also when a movement fails
 * partway, so entries changed for earlier movements are kept before the error goes on to the
 * caller.
 */
#include "app/changemovements.h"

#include "app/autodescription.h"
#include "store/commatext.h"
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"

namespace tavrin {

namespace {

void ChangeHeader(const std::string &appPath, TMovementFile &file, const TChangeRequest &request)
{
    // The header is copied, edited and set back whole, so the file only ever receives the finished
    // record.
    TMovementRecord header = *file.GetHeader();
    switch (request.Kind) {
    case TChangeKind::BoardsPerSet:
        // No byte overflow here: ChangeMovements refuses numbers outside 1 to 99 before any file
        // is opened.
        header.BrdPerSet = static_cast<std::uint8_t>(request.Number);
        break;
    case TChangeKind::MaxBoard:
        header.MaxBoard = request.Number;
        break;
    case TChangeKind::Reference:
        header.Reference = request.Text;
        break;
    case TChangeKind::Page:
        header.Page = request.Text;
        break;
    case TChangeKind::ReloadDescriptions: {
        // The name field is comma text. Only its first item is passed as the template's name, or
        // an empty string when there are no items.
        const std::vector<std::string> names = SplitCommaText(header.Name);
        std::vector<std::string> lines;
        // When no template exists, AutoDescription returns false and the old description stays.
        if (AutoDescription(appPath, header.MovementType, names.empty() ? std::string() : names.front(), file, lines))
            header.Description = JoinCommaText(lines);
        break;
    }
    }
    file.SetHeader(header);
}

void ChangeEntry(TIndexFile &index, int number, const TChangeRequest &request)
{
    // Only a reference or a page is kept in the index; the other kinds change the movement file
    // alone.
    if (request.Kind != TChangeKind::Reference && request.Kind != TChangeKind::Page)
        return;
    tFileRecord *found = index.FindEntry(number);
    // A movement without an index entry is changed in its file only.
    if (!found)
        return;
    tFileRecord entry = *found;
    (request.Kind == TChangeKind::Reference ? entry.Reference : entry.Page) = request.Text;
    index.PutEntry(entry);
}

} // namespace

void ChangeMovements(const std::string &appPath, const std::string &library, TIndexFile &index,
                     const std::vector<int> &numbers, const TChangeRequest &request,
                     const std::function<void(int done)> &progress)
{
    // Only the two numeric kinds read Number, so a Reference request with Number 0 passes this
    // check.
    const bool numbered = request.Kind == TChangeKind::BoardsPerSet || request.Kind == TChangeKind::MaxBoard;
    if (numbered && (request.Number < 1 || request.Number > 99))
        throw ERangeError("The number must be from 1 to 99");
    int done = 0;
    try {
        for (int number : numbers) {
            auto file = TMovementFile::Create(MovementFilePath(appPath, library, number));
            ChangeHeader(appPath, *file, request);
            file->Save();
            ChangeEntry(index, number, request);
            if (progress)
                progress(++done);
        }
    } catch (...) {
        // Saving here keeps index entries already changed for earlier movements; the original
        // exception is then rethrown unchanged.
        index.Save();
        throw;
    }
    index.Save();
}

} // namespace tavrin
