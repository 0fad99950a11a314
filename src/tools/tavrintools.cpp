// The C exports of the movement tools library: each takes its integers from the low bits of
// their 32-bit slots, calls the library function of the same name and lets nothing escape.

#include "tools/tavrintools.h"

#include "browser/functionboundary.h"
#include "browser/libraryfunctions.h"
#include "tools/companion.h"

using tavrin::companion::Low16;
using tavrin::companion::Low8;

using tavrin::boundary::Guarded;

extern "C" {

// Each export runs its call inside Guarded, so that, as the header states, no exception reaches
// the C caller.
std::int32_t GetNextMvtName(char *name)
{
    return Guarded([&] { return tavrin::GetNextMvtName(name); });
}

std::int32_t GetFirstMvtName(char *name)
{
    return Guarded([&] { return tavrin::GetFirstMvtName(name); });
}

// Pointers pass through unchanged; only integer slots are narrowed.
std::int32_t GetMovementIndex(std::int16_t *index, const char *name)
{
    return Guarded([&] { return tavrin::GetMovementIndex(index, name); });
}

std::int32_t GetMovementTitle(std::int32_t movementClass, std::int32_t index, char *name)
{
    // Both slots are narrowed with Low16, so a movementClass slot of 0x10001 becomes class 1.
    return Guarded([&] { return tavrin::GetMovementTitle(Low16(movementClass), Low16(index), name); });
}

std::int32_t GetMovementName(std::int32_t index, char *name)
{
    return Guarded([&] { return tavrin::GetMovementName(Low16(index), name); });
}

std::int32_t UnLoadMovementText(void)
{
    return Guarded([&] { return tavrin::UnLoadMovementText(); });
}

std::int32_t LoadMovementText(std::int32_t movementClass)
{
    // Only the low 16 bits reach the library function; per the header, only classes 0 and 1 load.
    return Guarded([&] { return tavrin::LoadMovementText(Low16(movementClass)); });
}

std::int32_t GetLibClose(void)
{
    return Guarded([&] { return tavrin::GetLibClose(); });
}

std::int32_t GetNexttLib(char *name)
{
    return Guarded([&] { return tavrin::GetNexttLib(name); });
}

std::int32_t GetFirstLib(char *name)
{
    return Guarded([&] { return tavrin::GetFirstLib(name); });
}

std::int32_t ExportMovement(std::int32_t format, std::int32_t fileNo, const char *libName, const char *fileName)
{
    // A format slot of 65537 becomes format 1 after Low16.
    return Guarded([&] { return tavrin::ExportMovement(Low16(format), Low16(fileNo), libName, fileName); });
}

std::int32_t PickMovement(std::int32_t movementClass, std::int32_t movementType, std::int32_t players,
                          std::int32_t rounds, std::int32_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet,
                          char *libName)
{
    // Slots pass through whole here because PickForCaller narrows them itself, clamps the class
    // and type, and makes a Qt application when the program has none.
    return Guarded([&] {
        return tavrin::companion::PickForCaller(movementClass, movementType, players, rounds, winners, fileNo,
                                                brdPerSet, libName);
    });
}

std::int32_t GetDisplay(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *players,
                        std::int16_t *balance, std::int16_t *brdSets, std::int16_t *movementType,
                        const std::int16_t *fileNo, char *name, char *reference, char *page)
{
    return Guarded([&] {
        // There are no integer slots to narrow; every argument is a pointer passed straight
        // through.
        return tavrin::GetDisplay(tables, rounds, winners, players, balance, brdSets, movementType, fileNo, name,
                                  reference, page);
    });
}

std::int32_t GetDetails(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *brdPerSet,
                        std::int16_t *players, std::int16_t *brdSets, std::int16_t *balance,
                        std::int16_t *movementClass, const std::int16_t *fileNo, char *name, char *movementType,
                        char *description, char *reference, char *page, char *mii, const char *libName)
{
    return Guarded([&] {
        return tavrin::GetDetails(tables, rounds, winners, brdPerSet, players, brdSets, balance, movementClass, fileNo,
                                  name, movementType, description, reference, page, mii, libName);
    });
}

std::int32_t GetMvtClose(void)
{
    return Guarded([&] { return tavrin::GetMvtClose(); });
}

std::int32_t GetNextMvt(std::int16_t *fileNo)
{
    return Guarded([&] { return tavrin::GetNextMvt(fileNo); });
}

std::int32_t GetFirstMvt(std::int32_t movementClass, std::int32_t tables, std::int32_t players, std::int32_t rounds,
                         std::int32_t winners, std::int32_t balance, std::int32_t movementType, std::int16_t *fileNo,
                         const char *reference, const char *libName)
{
    return Guarded([&] {
        // Class, balance and movement type keep 8 bits and the counts keep 16; a balance slot of
        // 260 becomes 4, which the header gives as any balance.
        return tavrin::GetFirstMvt(Low8(movementClass), Low16(tables), Low16(players), Low16(rounds), Low16(winners),
                                   Low8(balance), Low8(movementType), fileNo, reference, libName);
    });
}

} // extern "C"
