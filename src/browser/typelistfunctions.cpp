// The movement-type list functions and their module state: one list per process, loaded for one
// class, with the position of the name enumeration.

#include "browser/functionboundary.h"
#include "browser/libraryfunctions.h"

#include "store/referencedata.h"

#include <cstring>
#include <optional>

namespace tavrin {

using namespace boundary;

namespace {

// The longest name a caller may look up; longer names are cut to it.
constexpr std::size_t kMaxLookupName = 255;

// One list for the whole process, shared by every function below. It is empty until
// LoadMovementText runs, and empty again after UnLoadMovementText.
std::optional<TMovementTypeList> &TypeList()
{
    static std::optional<TMovementTypeList> typeList;
    return typeList;
}

} // namespace

// Accepts only class 0 or 1. The list is replaced by an empty one for the class before the data
// folder is checked, so a call without a data folder returns false but still leaves an empty list
// loaded.
int LoadMovementText(std::int16_t movementClass)
{
    return Guarded([&] {
        if (movementClass != 0 && movementClass != 1)
            return false;
        std::optional<TMovementTypeList> &typeList = TypeList();
        typeList.emplace(static_cast<std::uint8_t>(movementClass));
        const std::string appPath = LibraryDataFolder();
        if (appPath.empty())
            return false;
        typeList->Load(MovementTypesPath(appPath));
        return true;
    });
}

int UnLoadMovementText()
{
    TypeList().reset();
    return kSuccess;
}

// Rewinds the name enumeration before delegating, so names restart from the first one. Without a
// loaded list it fails through GetNextMvtName.
int GetFirstMvtName(char *name)
{
    if (TypeList())
        TypeList()->Rewind();
    return GetNextMvtName(name);
}

int GetNextMvtName(char *name)
{
    return Guarded([&] {
        if (!name || !TypeList())
            return false;
        const std::optional<std::string> next = TypeList()->NextName();
        if (!next)
            return false;
        CopyText(name, *next);
        return true;
    });
}

int GetMovementIndex(std::int16_t *index, const char *name)
{
    return Guarded([&] {
        if (!index || !name || !TypeList())
            return false;
        // Reads at most kMaxLookupName bytes of the name, so the copy stays bounded even without a
        // terminator in that span.
        const std::string wanted(name, strnlen(name, kMaxLookupName));
        if (IsBlank(wanted))
            return false;
        const int position = TypeList()->IndexOf(wanted);
        // A position outside the int16 range fails without writing to *index.
        if (!Fits16(position))
            return false;
        *index = static_cast<std::int16_t>(position);
        // A negative position is still written to *index, but the call reports failure.
        return position >= 0;
    });
}

int GetMovementName(std::int16_t index, char *name)
{
    return Guarded([&] {
        // Names are numbered from 1 to Count(); 0 or anything above Count() fails.
        if (!name || !TypeList() || index < 1 || index > TypeList()->Count())
            return false;
        CopyText(name, TypeList()->Name(index));
        return true;
    });
}

// Loads its own list for the class and unloads before and after. Any list a caller had loaded is
// therefore gone afterwards, and a failure in either step gives kFailure.
int GetMovementTitle(std::int16_t movementClass, std::int16_t index, char *name)
{
    UnLoadMovementText();
    const bool found = LoadMovementText(movementClass) && GetMovementName(index, name);
    UnLoadMovementText();
    return found ? kSuccess : kFailure;
}

} // namespace tavrin
