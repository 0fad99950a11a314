#pragma once

// Picking a movement with the finder: the main window's Open and the companion libraries.

#include <cstdint>
#include <functional>
#include <string>

namespace tavrin {

class TfrmOpenMvt;

// Shows the finder modally; -1 when a movement was picked, 0 when cancelled. libName is a
// caller buffer of 1024 chars (in: the library to start in; out: the chosen movement's library).
// movementType is a type number (0 = any) whatever the class. brdPerSet is read as the
// boards-per-set value to offer (0 hides the box) and receives the value as edited. Fails, with
// every output untouched, without a QApplication, on another thread than the application's, or
// for a null output or a library name longer than the buffer.
int PickMovement(std::uint8_t movementClass, std::uint8_t movementType, std::int16_t players, std::int16_t rounds,
                 std::int16_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet, char *libName);

// Scripting the finder without a person (window tests, the tools library's test program). While
// a script is set, every finder that would run modally (PickMovement's or a caller's exec()) is
// shown and handed to the script instead: the script reaches the controls by object name
// (findChild) and may fill them, choose rows and press Button3 ("Open") or Button2 ("Cancel").
// The finder's result is what the script left: a finder still open afterwards counts as
// cancelled. An empty function removes the script.
using TFinderScript = std::function<void(TfrmOpenMvt &finder)>;
void SetFinderScript(TFinderScript script);

// A script from text: steps separated by ";", run in order, each one of
//   <objectName>=<value>  a check box "1"/"0"; a number field a number; a drop-down list an
//                         item's text, or "#" and its position from 0; a radio group (rgClass,
//                         rgBalance) the position of its item from 0
//   row=<n>               makes data row n (1 = the first under the headings) the chosen row
//   click=<objectName>    presses a button (Button3, Button2, btnAll)
//   action=<objectName>   runs a menu item (see TfrmOpenMvt for their names)
// A step naming no such control, or a value the control cannot take, ends the script there, so
// the finder stays open and counts as cancelled.
TFinderScript FinderScriptFromSteps(const std::string &steps);

} // namespace tavrin
