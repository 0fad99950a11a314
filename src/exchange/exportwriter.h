#pragma once

// The export writer: a movement in one of the scoring programs' text formats, an HTML page or
// grid, or the binary movement file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

struct TExportOptions {
    // "Switchhalfboards": the generic text plays every round as two halves.
    bool halfBoards = false;
    // The HTML page is for a word processor: compact cells.
    bool wordFile = false;
};

// The bytes of one export. A teams movement in the digit-line format also has its team map.
struct TExportFiles {
    std::string main;
    std::optional<std::string> teamMap;
};

// Builds the export of `movement` in format `format` (a ScorerType code). A table the movement
// has no record for is written as an empty table (pairs 0, set 0). Throws ERangeError for an
// unknown format, a value that does not fit its field (a byte of the binary file, a board-set
// letter), and for a header whose counts no movement reaches (tables or rounds above 99,
// players or board sets above 999).
TExportFiles BuildExport(const TMovementFile &movement, std::uint8_t format, const TExportOptions &options);

// Where the team map of `fileName` goes: the same folder, the file name cut before its first
// "." followed by ".tma".
std::string TeamMapPath(const std::string &fileName);

// True when the extension of `fileName` is exactly ".doc".
bool IsWordFileName(const std::string &fileName);

// The options an export to `fileName` takes from the stored settings: half boards as
// "Switchhalfboards" says, a word-processor page for a ".doc" name.
TExportOptions StoredExportOptions(const std::string &fileName);

// Writes `movement` in export format `format` to `fileName` (and the team map beside it),
// replacing any file there. Throws as BuildExport does, and EInOutError when a file cannot be
// written; nothing is written when the export cannot be built. Returns the files written.
std::vector<std::string> WriteExport(const TMovementFile &movement, std::uint8_t format, const std::string &fileName,
                                     const TExportOptions &options);
// The same with the stored options.
std::vector<std::string> WriteExport(const TMovementFile &movement, std::uint8_t format, const std::string &fileName);

} // namespace tavrin
