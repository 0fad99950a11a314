/*
 * Answers queries about the libraries of one data folder, returning every result by value: library
 * names, index searches, a movement's header details and the movement-type list. Each call builds
 * its paths from m_appPath. Each call returns nothing when the folder is empty, the library name
 * fails IsPlainName or the needed file is not a regular file. Search copies the index's library
 * entry into a template and calls FindNext repeatedly. After each match it sets the template's
 * FileNo to the match's FileNo before asking again.
 */
#include "browser/libraryquery.h"

#include "browser/librarylist.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/paths.h"

#include <algorithm>
#include <filesystem>

namespace tavrin {

namespace {

// Errors are swallowed, so a path whose status cannot be read counts as not a file.
bool IsFile(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// Rejects bytes below 0x20 and DEL. Bytes of 0x80 and above pass, because the cast to unsigned
// char keeps them from reading as negative.
bool IsSearchableReference(std::string_view reference)
{
    return std::none_of(reference.begin(), reference.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

TLibraryQuery::TLibraryQuery(std::string appPath)
    : m_appPath(std::move(appPath))
{
}

std::vector<std::string> TLibraryQuery::Libraries() const
{
    return m_appPath.empty() ? std::vector<std::string>() : ListLibraries(m_appPath);
}

std::optional<tFileRecord> TLibraryQuery::SearchTemplate(TIndexFile &index, const TMovementCriteria &criteria)
{
    const tFileRecord *libraryEntry = index.GetLibraryEntry();
    if (!libraryEntry)
        return std::nullopt;
    tFileRecord searchTemplate = *libraryEntry;
    searchTemplate.MovementClass = criteria.movementClass;
    searchTemplate.Tables = criteria.tables;
    searchTemplate.Players = criteria.players;
    searchTemplate.Rounds = criteria.rounds;
    // Winners outside 0..2 search as 0; for example, criteria.winners = 5 puts 0 into the
    // template.
    searchTemplate.Winners = criteria.winners >= 0 && criteria.winners <= 2 ? criteria.winners : 0;
    searchTemplate.Balance = criteria.balance;
    searchTemplate.MovementType = criteria.movementType;
    // The kAnyReference text becomes an empty reference in the template.
    searchTemplate.Reference = criteria.reference == kAnyReference ? std::string() : criteria.reference;
    return searchTemplate;
}

std::optional<std::vector<tFileRecord>> TLibraryQuery::Search(const std::string &library,
                                                              const TMovementCriteria &criteria) const
{
    if (m_appPath.empty() || !IsPlainName(library) || !IsSearchableReference(criteria.reference))
        return std::nullopt;
    const std::string path = IndexFilePath(m_appPath, library);
    if (!IsFile(path))
        return std::nullopt;
    // The index is opened once for each call and released when the function returns.
    const std::unique_ptr<TIndexFile> index = TIndexFile::Create(path);
    // With no library entry the template is empty and the loop below never runs, so the result is
    // an empty list rather than nothing.
    std::optional<tFileRecord> searchTemplate = SearchTemplate(*index, criteria);
    std::vector<tFileRecord> matches;
    // The loop ends when FindNext returns null. Each match's FileNo is copied into the template
    // before the next call.
    while (const tFileRecord *match = searchTemplate ? index->FindNext(*searchTemplate) : nullptr) {
        searchTemplate->FileNo = match->FileNo;
        matches.push_back(*match);
    }
    return matches;
}

std::optional<TMovementDetails> TLibraryQuery::Details(const std::string &library, int fileNo) const
{
    // An empty name, or one made only of spaces, stands for kDefaultLibrary.
    const bool blank = library.find_first_not_of(' ') == std::string::npos;
    const std::string name = blank ? std::string(kDefaultLibrary) : library;
    // A negative file number is refused before any path is built.
    if (m_appPath.empty() || !IsPlainName(name) || fileNo < 0)
        return std::nullopt;
    const std::string path = MovementFilePath(m_appPath, name, fileNo);
    if (!IsFile(path))
        return std::nullopt;
    const std::unique_ptr<TMovementFile> file = TMovementFile::Create(path);
    const TMovementRecord &header = *file->GetHeader();
    TMovementDetails details;
    details.tables = header.Tables;
    details.rounds = header.Rounds;
    details.winners = header.Winners;
    details.brdPerSet = header.BrdPerSet;
    details.players = header.Players;
    details.brdSets = header.BrdSets;
    details.balance = header.Balance;
    details.movementClass = header.MovementClass;
    details.name = header.Name;
    // The type name is looked up from the data folder's type list by class and type, because it is
    // not in the header.
    details.typeName = MovementTypeTitle(m_appPath, header.MovementClass, header.MovementType);
    details.description = header.Description;
    details.reference = header.Reference;
    details.page = header.Page;
    details.mii = header.MII;
    return details;
}

TMovementTypeList TLibraryQuery::TypeList(std::uint8_t movementClass) const
{
    TMovementTypeList list(movementClass);
    // A type list that cannot be read leaves the list as it was built for the class.
    try {
        if (!m_appPath.empty())
            list.Load(MovementTypesPath(m_appPath));
    } catch (const EInOutError &) {
        // Without a type list every type reads as having no name.
    }
    return list;
}

} // namespace tavrin
