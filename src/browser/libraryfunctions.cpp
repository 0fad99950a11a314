// The library search, the movement enumeration, index entries, headers and export, with their
// module state: one search, one enumeration and one display index per process.

#include "browser/libraryfunctions.h"

#include "browser/functionboundary.h"
#include "browser/librarylist.h"
#include "browser/libraryquery.h"
#include "store/datafolder.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <QLocale>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

using namespace boundary;
namespace fs = std::filesystem;

namespace {

// Kept between GetFirstLib and GetNexttLib: the names listed when the search started, and the
// position of the next name to hand out.
struct LibrarySearch {
    std::vector<std::string> names;
    std::size_t next = 0;
};

// Kept between GetFirstMvt and GetNextMvt. The index owns the open file, and searchTemplate holds
// the criteria plus the FileNo of the last match, which the next FindNext searches after.
struct MovementEnumeration {
    std::unique_ptr<TIndexFile> index;
    tFileRecord searchTemplate;
};

// The three parts are independent, so a library search, an enumeration and a display index can all
// be open at once.
struct ModuleState {
    std::string dataFolder;
    std::optional<LibrarySearch> librarySearch;
    std::optional<MovementEnumeration> enumeration;
    std::unique_ptr<TIndexFile> displayIndex;
};

// Built on first use and shared by every call, with no locking.
ModuleState &State()
{
    static ModuleState state;
    return state;
}

bool AllFit16(std::initializer_list<long long> values)
{
    return std::all_of(values.begin(), values.end(), Fits16);
}

bool IsFile(const std::string &path)
{
    // The error_code overload makes a missing or unreadable path read as "not a file" instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The library's index, or nothing when the name is not a library name or it has no index.
// Throws when the index cannot be read.
std::unique_ptr<TIndexFile> OpenLibraryIndex(const char *libName)
{
    // A blank name is not turned into the standard library here, unlike in OpenLibraryMovement.
    const std::optional<std::string> library = LibraryArgument(libName, false);
    const std::string appPath = LibraryDataFolder();
    if (!library || appPath.empty())
        return nullptr;
    const std::string path = IndexFilePath(appPath, *library);
    // Checking for the file first keeps a missing index an ordinary failure, while an index that
    // exists but cannot be read throws into Guarded.
    return IsFile(path) ? TIndexFile::Create(path) : nullptr;
}

// The movement file, or nothing when the library name is bad or the file is missing. Throws
// when the file cannot be read.
std::unique_ptr<TMovementFile> OpenLibraryMovement(const std::string &appPath, const char *libName, int fileNo)
{
    const std::optional<std::string> library = LibraryArgument(libName, true);
    // A negative number is refused before any path is built.
    if (!library || appPath.empty() || fileNo < 0)
        return nullptr;
    const std::string path = MovementFilePath(appPath, *library, fileNo);
    return IsFile(path) ? TMovementFile::Create(path) : nullptr;
}

// The next match after the template's number. The template moves on even past a number that
// does not fit 16 bits, so the enumeration does not stall on it.
bool NextMatch(MovementEnumeration &enumeration, std::int16_t *fileNo)
{
    const tFileRecord *match = enumeration.index->FindNext(enumeration.searchTemplate);
    if (!match)
        return false;
    // The template advances before the 16-bit check. For a match numbered 70000, this call fails,
    // yet the next GetNextMvt searches after 70000.
    enumeration.searchTemplate.FileNo = match->FileNo;
    if (!Fits16(match->FileNo))
        return false;
    *fileNo = static_cast<std::int16_t>(match->FileNo);
    return true;
}

// The index GetDisplay reads: the one opened for display, else the enumeration's.
TIndexFile *DisplaySource()
{
    // The display index wins even while an enumeration is open.
    ModuleState &state = State();
    if (state.displayIndex)
        return state.displayIndex.get();
    return state.enumeration ? state.enumeration->index.get() : nullptr;
}

bool NextLibrary(char *name)
{
    std::optional<LibrarySearch> &search = State().librarySearch;
    // Fails without writing anything; next advances only when a name is copied.
    if (!name || !search || search->next >= search->names.size())
        return false;
    CopyText(name, search->names[search->next++]);
    return true;
}

std::string LocaleDecimal(double value)
{
    // When the text has a '.', only that first point is replaced, by the locale's decimal point in
    // Windows-1252. Example: 1.2345 under a comma locale gives "1,2345".
    const std::string text = FormatReal(value);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    return text.substr(0, point) + ToWindows1252(QLocale().decimalPoint()) + text.substr(point + 1);
}

} // namespace

void SetLibraryDataFolder(const std::string &folder)
{
    State().dataFolder = folder;
}

std::string LibraryDataFolder()
{
    const std::string &given = State().dataFolder;
    // Resolved at every call, so a changed stored setting takes effect at the next call; an empty
    // given folder is passed as no override.
    return ResolveAppPath(given.empty() ? std::nullopt : std::optional(given), TSettings(), std::string());
}

int GetFirstLib(char *name)
{
    return Guarded([&] {
        // The old search is dropped first, so a failed start leaves nothing for GetNexttLib to
        // continue.
        State().librarySearch.reset();
        const std::string appPath = LibraryDataFolder();
        if (!name || appPath.empty())
            return false;
        // The list is read once here; libraries added later are seen only after the next
        // GetFirstLib.
        State().librarySearch = LibrarySearch{ListLibraries(appPath), 0};
        return NextLibrary(name);
    });
}

int GetNexttLib(char *name)
{
    return Guarded([&] { return NextLibrary(name); });
}

int GetLibClose()
{
    State().librarySearch.reset();
    return kSuccess;
}

int GetFirstMvt(std::uint8_t movementClass, std::int16_t tables, std::int16_t players, std::int16_t rounds,
                std::int16_t winners, std::uint8_t balance, std::uint8_t movementType, std::int16_t *fileNo,
                const char *reference, const char *libName)
{
    return Guarded([&] {
        std::optional<MovementEnumeration> &enumeration = State().enumeration;
        // Reset before any check, so even a failed call closes the previous enumeration and frees
        // its index.
        enumeration.reset();
        const std::optional<std::string> wantedReference = TextArgument(reference);
        // A reference too long for TextArgument fails here, the same as one that
        // IsSearchableReference refuses.
        if (!fileNo || !wantedReference || !IsSearchableReference(*wantedReference))
            return false;
        std::unique_ptr<TIndexFile> index = OpenLibraryIndex(libName);
        if (!index)
            return false;
        const TMovementCriteria criteria{movementClass, tables, players, rounds, winners, balance, movementType,
                                         *wantedReference};
        // Without a template, the index is freed on return and no enumeration is left open.
        std::optional<tFileRecord> searchTemplate = TLibraryQuery::SearchTemplate(*index, criteria);
        if (!searchTemplate)
            return false;
        // The index moves into the module state before the first search, so a search that finds
        // nothing still leaves it open.
        enumeration = MovementEnumeration{std::move(index), std::move(*searchTemplate)};
        return NextMatch(*enumeration, fileNo);
    });
}

int GetNextMvt(std::int16_t *fileNo)
{
    return Guarded([&] {
        std::optional<MovementEnumeration> &enumeration = State().enumeration;
        // Short-circuit order keeps NextMatch from running on a null output or with no
        // enumeration.
        return fileNo && enumeration && NextMatch(*enumeration, fileNo);
    });
}

int GetMvtClose()
{
    std::optional<MovementEnumeration> &enumeration = State().enumeration;
    if (!enumeration)
        return kFailure;
    enumeration.reset();
    return kSuccess;
}

int GetDisplay(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *players,
               std::int16_t *balance, std::int16_t *brdSets, std::int16_t *movementType, const std::int16_t *fileNo,
               char *name, char *reference, char *page)
{
    return Guarded([&] {
        TIndexFile *index = DisplaySource();
        // All eleven pointers are checked before anything is written, so a failure leaves every
        // output untouched.
        if (!index || !AllPresent(tables, rounds, winners, players, balance, brdSets, movementType, fileNo, name,
                                  reference, page))
            return false;
        const tFileRecord *entry = index->FindEntry(*fileNo);
        // The counts are checked before the first write, so an entry with an oversized count
        // writes nothing.
        if (!entry || !AllFit16({entry->Tables, entry->Rounds, entry->Winners, entry->Players, entry->BrdSets}))
            return false;
        *tables = static_cast<std::int16_t>(entry->Tables);
        *rounds = static_cast<std::int16_t>(entry->Rounds);
        *winners = static_cast<std::int16_t>(entry->Winners);
        *players = static_cast<std::int16_t>(entry->Players);
        *balance = entry->Balance;
        *brdSets = static_cast<std::int16_t>(entry->BrdSets);
        *movementType = entry->MovementType;
        // Texts longer than 1023 characters are cut by CopyText.
        CopyText(name, entry->Name);
        CopyText(reference, entry->Reference);
        CopyText(page, entry->Page);
        return true;
    });
}

int OpenDisplayIndex(const char *libName)
{
    return Guarded([&] {
        // The old index is freed before the new one opens, so a failed open leaves none and
        // GetDisplay falls back to the enumeration's index.
        State().displayIndex.reset();
        State().displayIndex = OpenLibraryIndex(libName);
        return State().displayIndex != nullptr;
    });
}

int CloseDisplayIndex()
{
    if (!State().displayIndex)
        return kFailure;
    State().displayIndex.reset();
    return kSuccess;
}

int GetDetails(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *brdPerSet,
               std::int16_t *players, std::int16_t *brdSets, std::int16_t *balance, std::int16_t *movementClass,
               const std::int16_t *fileNo, char *name, char *movementType, char *description, char *reference,
               char *page, char *mii, const char *libName)
{
    return Guarded([&] {
        if (!AllPresent(tables, rounds, winners, brdPerSet, players, brdSets, balance, movementClass, fileNo, name,
                        movementType, description, reference, page, mii))
            return false;
        // A blank name means "Standard" here. A fresh TLibraryQuery is built on the current data
        // folder at each call.
        const std::optional<std::string> library = LibraryArgument(libName, true);
        // The type's name is looked up on its own, so a list the caller has loaded stays as it is.
        const std::optional<TMovementDetails> details =
            library ? TLibraryQuery(LibraryDataFolder()).Details(*library, *fileNo) : std::nullopt;
        // Only these four counts are checked for 16 bits; the other fields are cast directly.
        if (!details || !AllFit16({details->tables, details->rounds, details->players, details->brdSets}))
            return false;
        *tables = static_cast<std::int16_t>(details->tables);
        *rounds = static_cast<std::int16_t>(details->rounds);
        *winners = static_cast<std::int16_t>(details->winners);
        *brdPerSet = static_cast<std::int16_t>(details->brdPerSet);
        *players = static_cast<std::int16_t>(details->players);
        *brdSets = static_cast<std::int16_t>(details->brdSets);
        *balance = static_cast<std::int16_t>(details->balance);
        *movementClass = static_cast<std::int16_t>(details->movementClass);
        CopyText(name, details->name);
        CopyText(movementType, details->typeName);
        CopyText(description, details->description);
        CopyText(reference, details->reference);
        CopyText(page, details->page);
        // MII goes through LocaleDecimal, so the separator follows the current QLocale.
        CopyText(mii, LocaleDecimal(details->mii));
        return true;
    });
}

int ExportMovement(std::int16_t format, std::int16_t fileNo, const char *libName, const char *fileName)
{
    return Guarded([&] {
        const std::optional<std::string> target = TextArgument(fileName);
        // format must fit the uint8 it is narrowed to. An empty or overlong target fails before
        // the movement file is opened.
        if (format < 0 || format > 255 || !target || target->empty())
            return false;
        const std::unique_ptr<TMovementFile> file = OpenLibraryMovement(LibraryDataFolder(), libName, fileNo);
        if (!file)
            return false;
        // The call returns true right after SaveToText, so a failed write can only surface as an
        // exception, which Guarded turns into kFailure.
        file->SaveToText(static_cast<std::uint8_t>(format), *target);
        return true;
    });
}

} // namespace tavrin
