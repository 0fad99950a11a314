/*
 * Reads and writes the user preferences in "Profile", with each missing value taking the matching
 * field of a default-built TUserPreferences, and tells whether the save warning is wanted.
 */
#include "app/preferences.h"

#include "store/settingkeys.h"
#include "store/settings.h"

namespace tavrin {

TUserPreferences ReadPreferences(const TSettings &settings)
{
    // The defaults come from the struct's member initializers, so they are stated in one place
    // only.
    const TUserPreferences defaults;
    TUserPreferences preferences;
    preferences.userName = settings.ReadString(kProfileSection, keys::kUserName, defaults.userName);
    preferences.threads = settings.ReadInteger(kProfileSection, keys::kThreads, defaults.threads);
    preferences.rememberMovement =
        settings.ReadBool(kProfileSection, keys::kRememberMovement, defaults.rememberMovement);
    preferences.allowSaves = settings.ReadBool(kProfileSection, keys::kAllowSaves, defaults.allowSaves);
    return preferences;
}

void WritePreferences(TSettings &settings, const TUserPreferences &preferences)
{
    settings.WriteBool(kProfileSection, keys::kRememberMovement, preferences.rememberMovement);
    settings.WriteString(kProfileSection, keys::kUserName, preferences.userName);
    settings.WriteInteger(kProfileSection, keys::kThreads, preferences.threads);
    settings.WriteBool(kProfileSection, keys::kAllowSaves, preferences.allowSaves);
}

bool SaveWarningWanted(const TSettings &settings)
{
    // An unset "Reshow" reads as false, so the warning shows until it is set.
    return !settings.ReadBool(kProfileSection, keys::kReshow, false);
}

} // namespace tavrin
