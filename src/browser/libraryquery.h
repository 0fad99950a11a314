#pragma once

// The C++ face of the movement libraries of one data folder: the libraries, a search of one
// library's index, a movement's details and the movement-type names, all as values. It keeps
// no state between calls; the flat library functions for C callers are an adapter over it.

#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/referencedata.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What a search asks for; 0 (or mbAny, mtAny, "Any") means any.
struct TMovementCriteria {
    std::uint8_t movementClass = mcPairs;
    int tables = 0;
    int players = 0;
    int rounds = 0;
    int winners = 0; // outside 0..2 reads as 0 (1 or 2 winners)
    std::uint8_t balance = mbAny;
    std::uint8_t movementType = mtAny;
    std::string reference = kAnyReference;
};

// A movement's header fields as the details show them.
struct TMovementDetails {
    int tables = 0;
    int rounds = 0;
    int winners = 0;
    int brdPerSet = 0;
    int players = 0;
    int brdSets = 0;
    int balance = 0;
    int movementClass = 0;
    std::string name;
    std::string typeName; // empty when the type has none
    std::string description;
    std::string reference;
    std::string page;
    double mii = 0;
};

// True when the number fits the 16-bit slots of the library functions.
inline bool Fits16(long long value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

// False for a reference holding a control character: no search accepts it.
bool IsSearchableReference(std::string_view reference);

class TLibraryQuery
{
public:
    explicit TLibraryQuery(std::string appPath);

    const std::string &AppPath() const { return m_appPath; }

    // The library names, sorted without regard to case; none without a data folder.
    std::vector<std::string> Libraries() const;

    // The index entries of `library` that match, in index order. Nothing when the name is not a
    // library name, the reference holds a control character or the library has no index.
    // Throws when the index cannot be read.
    std::optional<std::vector<tFileRecord>> Search(const std::string &library,
                                                   const TMovementCriteria &criteria) const;

    // The header of movement `fileNo` of `library` (a blank name means "Standard"); nothing when
    // the name is bad or the file is missing. Throws when the file cannot be read.
    std::optional<TMovementDetails> Details(const std::string &library, int fileNo) const;

    // The movement-type list loaded for a class (pairs or individuals): its names and their
    // numbers. Empty when there is no data folder or the list cannot be read.
    TMovementTypeList TypeList(std::uint8_t movementClass) const;

    // The search template of the library enumeration: the index's library entry with the
    // criteria; nothing when the index holds no entry at all.
    static std::optional<tFileRecord> SearchTemplate(TIndexFile &index, const TMovementCriteria &criteria);

private:
    std::string m_appPath;
};

} // namespace tavrin
