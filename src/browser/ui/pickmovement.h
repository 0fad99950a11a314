#pragma once

// Picking a movement with the finder: the main window's Open and the companion libraries.

#include <cstdint>

namespace tavrin {

// Shows the finder modally; -1 when a movement was picked, 0 when cancelled. libName is a
// caller buffer of 1024 chars (in: the library to start in; out: the chosen movement's library).
// movementType is a type number (0 = any) whatever the class. brdPerSet is read as the
// boards-per-set value to offer (0 hides the box) and receives the value as edited. Fails, with
// every output untouched, without a QApplication, on another thread than the application's, or
// for a null output or a library name longer than the buffer.
int PickMovement(std::uint8_t movementClass, std::uint8_t movementType, std::int16_t players, std::int16_t rounds,
                 std::int16_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet, char *libName);

} // namespace tavrin
