#pragma once

// The choices of the export dialog: its items with their file types, the name it proposes, and
// the export of a library movement as stored on disk.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

struct TExportItem {
    const char *caption;
    const char *pairsExtension;       // without the dot; empty: none
    const char *individualsExtension; // without the dot; empty: none
    bool copy = false;                // the movement file itself, not an export format
    int code = 0;                     // the export format; the grid item takes it from the grid choice
};

// "Qor Scorer", "Scorebridge", "ACBLScor", "Tavrin", "Vantreck", "HTML", "Word DOC",
// "Howell definition", "Howell design", "BiCycle grid", in the dialog's order.
const std::vector<TExportItem> &ExportItems();
// The grid item's stationary pairs: 0 "None", 1 "Two", 2 "Four".
int ExportCode(int item, int stationaryPairs);
// The extension of an item for a class; empty when it proposes none.
std::string ExportExtension(int item, std::uint8_t movementClass);
// "movement files(*.txt)|*.txt|All files(*.*)|*.*" for an extension; empty for none.
std::string ExportFilter(const std::string &extension);

// "ExportPath" + tables + "T " + rounds + "R " + the movement's file name cut before its first
// "." + "." + the extension (nothing when it has none).
std::string ProposedExportName(const std::string &exportPath, int tables, int rounds, const std::string &shortName,
                               const std::string &extension);

// Writes the library movement, as stored on disk, in export format `code` to `target`; or,
// for the copy, its lines unchanged. Throws EInOutError when the movement is not stored, and
// whatever the export throws.
void ExportStoredMovement(const std::string &movementPath, bool copy, int code, const std::string &target);

} // namespace tavrin
