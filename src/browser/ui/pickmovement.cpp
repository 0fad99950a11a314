/*
 * Lets a caller pick a movement through the finder dialog. The movement class, type, players,
 * rounds, winners, board count and starting library are written into the shared finder parameters,
 * and then TfrmOpenMvt runs modally. Only after acceptance are the chosen file number, boards per
 * set and library copied back into the caller's pointers. Guarded turns the lambda's bool into the
 * int that is returned.
 */
#include "browser/ui/pickmovement.h"

#include "browser/functionboundary.h"
#include "browser/libraryfunctions.h"
#include "browser/ui/openmvt.h"

#include <QApplication>
#include <QThread>

#include <memory>
#include <optional>

namespace tavrin {

using namespace boundary;

int PickMovement(std::uint8_t movementClass, std::uint8_t movementType, std::int16_t players, std::int16_t rounds,
                 std::int16_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet, char *libName)
{
    return Guarded([&] {
        auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
        // All refusals happen before any parameter or output is touched, so a refused call changes
        // nothing. The dialog is only created on the thread that owns the QApplication.
        if (!application || QThread::currentThread() != application->thread() || !AllPresent(fileNo, brdPerSet, libName))
            return false;
        // A library argument that TextArgument rejects ends the call before the shared finder
        // parameters change.
        const std::optional<std::string> library = TextArgument(libName);
        if (!library)
            return false;

        // These are the parameters the finder dialog works on; the values set here are what it
        // starts with, and the same object holds the choice afterwards.
        TFinderParameters &parameters = FinderParameters();
        parameters.Library = *library;
        parameters.Class = movementClass;
        // Scoring programs number individuals types from 30.
        parameters.MovementType = movementClass == mcIndividuals && movementType >= 30 ? movementType - 29 : movementType;
        parameters.Players = players;
        parameters.Rounds = rounds;
        parameters.Winners = winners;
        parameters.BrdPerSet = *brdPerSet;

        // The unique_ptr deletes the dialog on every way out of the lambda, the cancel return
        // included. The dialog takes the active window as its parent.
        const auto finder = std::make_unique<TfrmOpenMvt>(QApplication::activeWindow());
        if (finder->exec() != QDialog::Accepted)
            return false;
        *fileNo = static_cast<std::int16_t>(parameters.FileNo);
        *brdPerSet = static_cast<std::int16_t>(parameters.BrdPerSet);
        // The library written back is the one the chosen movement belongs to, which can differ
        // from the library the finder started in.
        CopyText(libName, parameters.Library);
        return true;
    });
}

} // namespace tavrin
