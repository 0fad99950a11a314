#pragma once

// The one answer to "where is the data folder (AppPath)?" that the workbench, the library
// functions and the tavrin command share.

#include <optional>
#include <string>

namespace tavrin {

class TSettings;

// The folder the user's data folder holds the libraries in when none is stored.
inline constexpr const char *kAppDataFolderName = "Qor_Movements";

// The user's data folder + "/Qor_Movements", or empty when the user has no data folder.
std::string DefaultAppPath();

// `given` when there is one (a --data folder, or the folder a program set for this process),
// else the stored "AppPath" setting, else `fallback`.
std::string ResolveAppPath(const std::optional<std::string> &given, const TSettings &settings,
                           const std::string &fallback);

} // namespace tavrin
