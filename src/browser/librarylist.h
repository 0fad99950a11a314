#pragma once

// The libraries of a data folder: the folders of its "libraries" folder.

#include <string>
#include <vector>

namespace tavrin {

// The library names, sorted without regard to case so every front end lists them alike. Only
// folders whose names are plain names count; a missing or unreadable folder gives none.
std::vector<std::string> ListLibraries(const std::string &appPath);

// The library's description ("head.txt") line by line; empty when it has none. Throws
// EInOutError for a library name that is not a plain name or a description that cannot be read.
std::vector<std::string> ReadLibraryDescription(const std::string &appPath, const std::string &library);

// True for the libraries shipped with the product (compared without regard to case).
bool IsReferenceLibrary(const std::string &library);

} // namespace tavrin
