#pragma once

// What the library commands (libs, list, details, types) share.

#include "cli/command.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrin {
class TMovementFile;
}

namespace tavrin::cli {

// Points the library functions at the command's data folder for the length of one command.
class LibraryDataScope
{
public:
    explicit LibraryDataScope(const CommandLine &command);
    ~LibraryDataScope();
    LibraryDataScope(const LibraryDataScope &) = delete;
    LibraryDataScope &operator=(const LibraryDataScope &) = delete;
};

// The libraries, in the order the library search gives them.
std::vector<std::string> SearchLibraries();

// A whole number from `low` to `high`, or nothing.
std::optional<int> ParseNumber(const QString &text, int low, int high);

// "pairs"/"0" or "individuals"/"1", without regard to case; nothing otherwise.
std::optional<int> ParseClass(const QString &text);

// Files a movement made by a command where its options say: -o FILE.mvt, or --library LIB
// under the library's next free number with its index entry. Returns the number, 0 for a file.
int FileMovementAsAsked(const CommandLine &command, TMovementFile &movement);

// Text of a library function's buffer.
std::string BufferText(const char *buffer);

} // namespace tavrin::cli
