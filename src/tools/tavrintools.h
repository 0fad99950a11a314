#ifndef TAVRIN_TOOLS_H
#define TAVRIN_TOOLS_H

/*
 * The movement tools library (libTavrinTools.so): what a scoring program calls to list the
 * movement libraries and their movements, read a movement's index entry and header, read the
 * movement-type names, let its user pick a movement, and write a movement in an export format.
 *
 * Every function returns -1 (all bits set) for success and 0 for failure; test for non-zero.
 * None raises anything to the caller, and a failed call leaves its outputs unchanged.
 * Every integer argument is a 32-bit slot of which only the low 16 bits count (8 where marked);
 * "out" arguments are addresses of 16-bit integers; texts are zero-terminated 8-bit strings, and
 * text results go to caller buffers of 1,024 characters. A library name is one folder name of the
 * libraries folder. The movement libraries are those of the per-user setting "Profile"/"AppPath".
 *
 * The functions share one state per process (the type list, the library search, the movement
 * enumeration) and are not re-entrant: call them from one thread.
 *
 * PickMovement shows the finder on the calling thread, which must be able to run a user-interface
 * loop. When the program has no Qt application, the library makes one for the call; it fails
 * when there is no display to show the finder on (no DISPLAY or WAYLAND_DISPLAY, and no
 * QT_QPA_PLATFORM naming a platform that needs none).
 *
 * For automated checks only: when the environment variable TAVRIN_TOOLS_FINDER_SCRIPT is set,
 * PickMovement runs it on the finder in place of waiting for a person. Its steps, separated by
 * ";", are "<control>=<value>", "row=<n>", "click=<button>" and "action=<menu item>", for example
 * "cbAllLibs=1;row=2;click=Button3" (pick the second row of all libraries) or "click=Button2"
 * (cancel). A step that cannot be done ends the script and the finder counts as cancelled.
 */

#include <stdint.h>

#if defined(TAVRIN_TOOLS_BUILDING)
#define TAVRIN_TOOLS_API __attribute__((visibility("default")))
#else
#define TAVRIN_TOOLS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Movement-type names: "data/movement.nms" of the libraries' data folder. A type's number is its
 * line number, counted from 1 over both classes. */

/* The next name of the loaded class (at most 50 characters); fails at the end of the list. */
TAVRIN_TOOLS_API int32_t GetNextMvtName(char *name);
/* Restarts the names and returns the first of the loaded class. */
TAVRIN_TOOLS_API int32_t GetFirstMvtName(char *name);
/* *index := 0-based line of the loaded class's type `name` (case ignored); -1 and failure when
 * the name is not in the list. Type number = *index + 1. */
TAVRIN_TOOLS_API int32_t GetMovementIndex(int16_t *index, const char *name);
/* Loads the list for `movementClass`, copies the name of type number `index` and unloads it. */
TAVRIN_TOOLS_API int32_t GetMovementTitle(int32_t movementClass, int32_t index, char *name);
/* The name of type number `index` (1-based) of the loaded list. */
TAVRIN_TOOLS_API int32_t GetMovementName(int32_t index, char *name);
/* Frees the list; succeeds also when none is loaded. */
TAVRIN_TOOLS_API int32_t UnLoadMovementText(void);
/* Loads the list for class 0 (pairs) or 1 (individuals); fails for another class. */
TAVRIN_TOOLS_API int32_t LoadMovementText(int32_t movementClass);

/* Libraries, sorted by name: GetFirstLib, GetNexttLib until it fails, then GetLibClose. */

TAVRIN_TOOLS_API int32_t GetLibClose(void);
TAVRIN_TOOLS_API int32_t GetNexttLib(char *name);
TAVRIN_TOOLS_API int32_t GetFirstLib(char *name);

/* Writes movement `fileNo` of library `libName` (blank: "Standard") to `fileName` in export
 * format `format` (0 to 9). */
TAVRIN_TOOLS_API int32_t ExportMovement(int32_t format, int32_t fileNo, const char *libName, const char *fileName);

/* Shows the finder. movementClass: 0 pairs or 1 individuals (fixed), 2 or 3 the user chooses,
 * pairs first, 4 the user chooses, individuals first. movementType: a type number, 0 = any.
 * players, rounds, winners (0 "1 or 2", 1, 2): the first search. *brdPerSet: boards per set to
 * offer (0 hides the box), receives the value as edited. libName: in, the library to start in
 * (empty: the one the finder remembers); out, the chosen movement's library. *fileNo receives the
 * chosen movement's number. Fails when the user cancels. */
TAVRIN_TOOLS_API int32_t PickMovement(int32_t movementClass, int32_t movementType, int32_t players, int32_t rounds,
                                      int32_t winners, int16_t *fileNo, int16_t *brdPerSet, char *libName);

/* The index entry of movement *fileNo in the library of the open enumeration. */
TAVRIN_TOOLS_API int32_t GetDisplay(int16_t *tables, int16_t *rounds, int16_t *winners, int16_t *players,
                                    int16_t *balance, int16_t *brdSets, int16_t *movementType,
                                    const int16_t *fileNo, char *name, char *reference, char *page);

/* The header of movement *fileNo of library `libName` (blank: "Standard"): its numbers, name,
 * type name, description, reference, page, and MII with four decimals. */
TAVRIN_TOOLS_API int32_t GetDetails(int16_t *tables, int16_t *rounds, int16_t *winners, int16_t *brdPerSet,
                                    int16_t *players, int16_t *brdSets, int16_t *balance, int16_t *movementClass,
                                    const int16_t *fileNo, char *name, char *movementType, char *description,
                                    char *reference, char *page, char *mii, const char *libName);

/* Movements of one library that match: GetFirstMvt, then GetDisplay and GetNextMvt until
 * GetNextMvt fails, then GetMvtClose. A count of 0 matches any; balance 4 any balance;
 * movementType 0 any type; reference "Any" any reference. movementClass, balance and
 * movementType are 8-bit. */
TAVRIN_TOOLS_API int32_t GetMvtClose(void);
TAVRIN_TOOLS_API int32_t GetNextMvt(int16_t *fileNo);
TAVRIN_TOOLS_API int32_t GetFirstMvt(int32_t movementClass, int32_t tables, int32_t players, int32_t rounds,
                                     int32_t winners, int32_t balance, int32_t movementType, int16_t *fileNo,
                                     const char *reference, const char *libName);

#ifdef __cplusplus
}
#endif

#endif
