/*
 * Keeps each library's five recent-movement entries in "Profile" and builds the menu from them.
 * RememberMovement and ForgetMovement read the stored entries and drop blanks and entries matching
 * the short name. They then pass the new order to WriteEntries, which pads the list to five and
 * writes only the slots that changed. RecentMovements keeps the entries that carry a positive
 * number and whose file exists and opens, and takes each title from the movement header.
 */
#include "app/recentmovements.h"

#include "store/commatext.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace tavrin {

namespace {

void WriteEntries(TSettings &settings, const std::string &library, std::vector<std::string> entries)
{
    // Padding with empty texts clears slots left free. A sixth entry, after a new name is put on
    // top of five, is cut off.
    entries.resize(kRecentMovementCount);
    const std::vector<std::string> stored = RecentEntries(settings, library);
    // Only slots whose text differs are written, so unchanged keys are left alone.
    for (int position = 1; position <= kRecentMovementCount; ++position) {
        if (stored[position - 1] != entries[position - 1])
            settings.WriteString(kProfileSection, keys::RecentEntryKey(library, position), entries[position - 1]);
    }
}

std::vector<std::string> Without(std::vector<std::string> entries, const std::string &shortName)
{
    // Blank entries go as well, so gaps close up and later entries move up.
    std::erase_if(entries, [&](const std::string &entry) { return entry.empty() || SameName(entry, shortName); });
    return entries;
}

} // namespace

std::vector<std::string> RecentEntries(const TSettings &settings, const std::string &library)
{
    std::vector<std::string> entries;
    for (int position = 1; position <= kRecentMovementCount; ++position)
        entries.push_back(settings.ReadString(kProfileSection, keys::RecentEntryKey(library, position), std::string()));
    return entries;
}

void RememberMovement(TSettings &settings, const std::string &library, const std::string &shortName)
{
    // The last-movement key is written even when empty, which clears it; the list is left
    // untouched then.
    settings.WriteString(kProfileSection, keys::RecentLastKey(library), shortName);
    if (shortName.empty())
        return;
    std::vector<std::string> entries = Without(RecentEntries(settings, library), shortName);
    entries.insert(entries.begin(), shortName);
    WriteEntries(settings, library, std::move(entries));
}

void ForgetMovement(TSettings &settings, const std::string &library, const std::string &shortName)
{
    WriteEntries(settings, library, Without(RecentEntries(settings, library), shortName));
}

int FileNoOfShortName(const std::string &shortName)
{
    const std::size_t dot = shortName.find('.');
    // dot < 2 refuses a name with nothing between its first character and the dot, such as
    // "M.mvt".
    if (shortName.size() < 2 || dot == std::string::npos || dot < 2)
        return 0;
    // The first character is not checked. Example: "M00012.mvt" gives "00012", which is 12.
    const std::string digits = shortName.substr(1, dot - 1);
    // At most nine digits are accepted, so std::stoi cannot overflow an int.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 9)
        return 0;
    return std::stoi(digits);
}

std::vector<TRecentMovement> RecentMovements(const TSettings &settings, const std::string &appPath,
                                             const std::string &library)
{
    std::vector<TRecentMovement> movements;
    // An empty application path or a library that is not a plain name gives an empty menu.
    if (appPath.empty() || !IsPlainName(library))
        return movements;
    const std::vector<std::string> entries = RecentEntries(settings, library);
    for (int position = 1; position <= kRecentMovementCount; ++position) {
        const std::string &entry = entries[position - 1];
        const int fileNo = FileNoOfShortName(entry);
        // A number of 0, as in "M00000.mvt", is skipped.
        if (!IsPlainName(entry) || fileNo <= 0)
            continue;
        const std::string path = ResolveCase(JoinPath(LibraryFolder(appPath, library), entry));
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        try {
            const std::unique_ptr<TMovementFile> file = TMovementFile::Create(path);
            // Position is the stored slot, not the place in the result, so skipped entries leave
            // gaps.
            movements.push_back({position, fileNo, entry, FirstCommaTextLine(file->GetHeader()->Name)});
        } catch (const std::exception &) {
            // A movement that no longer reads is not offered; opening it would only fail.
        }
    }
    return movements;
}

} // namespace tavrin
