#pragma once

// The user's default preferences ("Profile" settings): the name on reports, the balancing
// threads, whether the finder remembers the type, and whether reference libraries take saves.

#include <string>

namespace tavrin {

class TSettings;

struct TUserPreferences {
    std::string userName; // UTF-8, as the settings store keeps text
    int threads = 256;
    bool rememberMovement = false;
    bool allowSaves = false;

    bool operator==(const TUserPreferences &) const = default;
};

// The stored preferences, with the defaults the preferences window proposes.
TUserPreferences ReadPreferences(const TSettings &settings);
// Writes "Remembermovement", "UserName", "Threads" and "AllowSaves", in that order. Throws
// EInOutError when the settings cannot be written.
void WritePreferences(TSettings &settings, const TUserPreferences &preferences);

// The save warning before a report designer opens is shown unless "Reshow" is set.
bool SaveWarningWanted(const TSettings &settings);

} // namespace tavrin
