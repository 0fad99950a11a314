#pragma once

// Setting the data folder up on first run: its folders, and the shipped archives of the
// installation unpacked into them.

#include <string>
#include <vector>

namespace tavrin {

// Creates AppPath with its "libraries", "reports", "text" and "data" folders, then unpacks every
// archive of InstallPath's "libraries" folder (names not starting with ".") into "libraries"
// with their stored folders, but only the libraries that do not exist there yet, so that no
// library a user changed is replaced; "data/data.zip" goes into "data" and "data/rpts.zip" into
// "reports" without stored folders, replacing files of the same name. Returns the archives
// that could not be unpacked (the others are unpacked all the same). Throws EInOutError when a
// folder cannot be created.
std::vector<std::string> SetUpLibraries(const std::string &installPath, const std::string &appPath);

} // namespace tavrin
