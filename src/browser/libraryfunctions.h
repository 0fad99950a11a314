#pragma once

// The library functions every deliverable shares: the movement-type list, the library search,
// the movement enumeration, a movement's index entry and header, and export. They keep one
// module state per process and are not re-entrant.
//
// Each returns kSuccess (-1) or kFailure (0), never throws, and leaves its outputs unchanged on
// failure. Numbers are 16-bit (8-bit where the type says so); a number read from a library
// that does not fit its output fails the call. Text results are copied into caller buffers of
// kTextBufferSize characters, cut to fit and always NUL-terminated within them. A null text
// argument reads as empty; a null output fails the call. A library name must be one plain
// folder name (no "/", "\", "..", NUL or control character), or the call fails.
//
// The data folder is the one given to SetLibraryDataFolder, or else the per-user setting
// "Profile"/"AppPath", read at every call. Without either, every call that needs it fails.

#include <cstdint>
#include <string>

namespace tavrin {

constexpr int kSuccess = -1;
constexpr int kFailure = 0;
constexpr int kTextBufferSize = 1024;

// Makes the functions read `folder` instead of the stored "AppPath" (the command's --data, tests
// and benchmarks); an empty folder goes back to the stored setting.
void SetLibraryDataFolder(const std::string &folder);
// The data folder the functions use now; empty when none is set or stored.
std::string LibraryDataFolder();

// Movement-type list

// Loads "data/movement.nms" for class 0 (pairs) or 1 (individuals). Fails for another class,
// leaving the list as it was; fails when the file cannot be read, leaving an empty list.
int LoadMovementText(std::int16_t movementClass);
// Frees the list; succeeds also when none is loaded.
int UnLoadMovementText();
// Restarts the name enumeration and returns the first name of the loaded class.
int GetFirstMvtName(char *name);
// The next name of the loaded class (at most 50 characters). Fails at the end, without a
// list, or at an empty line or one without a class digit (the next call goes on after it).
int GetNextMvtName(char *name);
// 0-based line position of the loaded class's type called `name` (its first 255 characters,
// untrimmed, compared without regard to case). Fails for a blank name or without a list;
// stores -1 and fails when the name is not in the list.
int GetMovementIndex(std::int16_t *index, const char *name);
// The name of type number `index` (1-based, counting both classes). Fails outside the list.
int GetMovementName(std::int16_t index, char *name);
// Unloads, loads for `movementClass`, reads the name of type `index` and unloads again.
int GetMovementTitle(std::int16_t movementClass, std::int16_t index, char *name);

// Library search: the library folders sorted by name without regard to case.

// Starts the search and returns the first library; fails when there is none.
int GetFirstLib(char *name);
// The next library; fails at the end or without a search.
int GetNexttLib(char *name);
// Ends the search; always succeeds.
int GetLibClose();

// Movement enumeration over one library's index.

// Ends an open enumeration, opens the library's index and returns the first entry matching the
// criteria (0 for any count; winners outside 0..2 as 0; balance 4 for any; type 0 for any;
// reference "Any" or empty for any). The enumeration stays open once the index is open, even
// when nothing matches. Fails for a reference holding a control character.
int GetFirstMvt(std::uint8_t movementClass, std::int16_t tables, std::int16_t players, std::int16_t rounds,
                std::int16_t winners, std::uint8_t balance, std::uint8_t movementType, std::int16_t *fileNo,
                const char *reference, const char *libName);
// The next match; fails at the end or without an open enumeration.
int GetNextMvt(std::int16_t *fileNo);
// Closes the enumeration; fails when none is open.
int GetMvtClose();

// The index entry numbered *fileNo, read from the index opened by OpenDisplayIndex when one is
// open, else from the open enumeration's. Fails without an open index or for an unknown number.
int GetDisplay(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *players,
               std::int16_t *balance, std::int16_t *brdSets, std::int16_t *movementType, const std::int16_t *fileNo,
               char *name, char *reference, char *page);
// Opens a library's index for GetDisplay, closing one opened before; fails when it is missing.
int OpenDisplayIndex(const char *libName);
// Closes the index opened by OpenDisplayIndex; fails when none is open.
int CloseDisplayIndex();

// One movement: a blank library name means "Standard".

// The header of movement *fileNo: its fields, its type's name (empty when the type has none),
// and MII with four decimals and the locale's decimal separator. Fails when the file is
// missing or malformed.
int GetDetails(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *brdPerSet,
               std::int16_t *players, std::int16_t *brdSets, std::int16_t *balance, std::int16_t *movementClass,
               const std::int16_t *fileNo, char *name, char *movementType, char *description, char *reference,
               char *page, char *mii, const char *libName);
// Writes movement `fileNo` to `fileName` in export format `format` (a ScorerType code). Fails when
// the movement is missing or the export cannot be written.
int ExportMovement(std::int16_t format, std::int16_t fileNo, const char *libName, const char *fileName);

} // namespace tavrin
