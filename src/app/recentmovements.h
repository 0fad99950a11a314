#pragma once

// The recent movements of each library, newest first: "Profile"/"Mnu" + library + "1" to "5"
// hold short file names ("M00012.mvt"); "Mnu" + library holds the movement last opened or saved.

#include <string>
#include <vector>

namespace tavrin {

class TSettings;

constexpr int kRecentMovementCount = 5;

// One entry of the recent-movements menu.
struct TRecentMovement {
    int Position = 0;      // 1 to 5: the entry's place in the list
    int FileNo = 0;        // from the file name: the digits after "M"
    std::string ShortName; // as stored
    std::string Title;     // the first line of the movement's name (Windows-1252)
};

// The five entries of the library as stored, empty texts where none is stored.
std::vector<std::string> RecentEntries(const TSettings &settings, const std::string &library);

// Writes `shortName` as the library's last movement and puts it at the top of its list: an equal
// entry further down is removed, the rest move down one place and the sixth is dropped.
void RememberMovement(TSettings &settings, const std::string &library, const std::string &shortName);

// Removes every entry naming `shortName` (without regard to case); later entries move up.
void ForgetMovement(TSettings &settings, const std::string &library, const std::string &shortName);

// The entries that name a movement file present in the library folder, with their titles. An
// entry that is not a plain movement file name, or whose file cannot be read, is left out.
std::vector<TRecentMovement> RecentMovements(const TSettings &settings, const std::string &appPath,
                                             const std::string &library);

// The number in a movement's short name: the characters after the first up to the ".";
// 0 when they are not a number.
int FileNoOfShortName(const std::string &shortName);

} // namespace tavrin
