/*
 * Maps an export-dialog item index to its format code, file extension, save filter and proposed
 * file name, and runs the export of a stored movement. The index addresses ExportItems, so the
 * list's order must be the dialog's. ExportStoredMovement either copies the movement file's lines
 * or loads the movement through TMovementFile::Create and passes it to WriteExport with the chosen
 * code.
 */
#include "exchange/exportchoice.h"

#include "exchange/exportwriter.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/textfile.h"

namespace tavrin {

const std::vector<TExportItem> &ExportItems()
{
    // Built once, on the first call; the `at` calls below throw std::out_of_range for an index
    // outside these ten items.
    static const std::vector<TExportItem> items = {
        {"Qor Scorer", "txt", "idv", false, stQor},
        {"Scorebridge", "", "", false, stSB},
        {"ACBLScor", "mov", "ind", false, stACBL},
        {"Tavrin", "mvt", "mvt", true, 0},
        {"Vantreck", "txt", "txt", false, stGeneric},
        {"HTML", "htm", "htm", false, stHTML},
        {"Word DOC", "doc", "doc", false, stHTML},
        {"Howell definition", "txt", "txt", false, stHowell},
        {"Howell design", "doc", "doc", false, stDesign},
        {"BiCycle grid", "doc", "doc", false, stGrid},
    };
    return items;
}

int ExportCode(int item, int stationaryPairs)
{
    const TExportItem &chosen = ExportItems().at(static_cast<std::size_t>(item));
    if (chosen.code != stGrid)
        return chosen.code;
    // The grid item becomes a code by its stationary pairs: 0 gives stNGrid, 2 gives stDGrid and
    // any other value gives stGrid.
    return stationaryPairs == 0 ? stNGrid : stationaryPairs == 2 ? stDGrid : stGrid;
}

std::string ExportExtension(int item, std::uint8_t movementClass)
{
    const TExportItem &chosen = ExportItems().at(static_cast<std::size_t>(item));
    return movementClass == mcIndividuals ? chosen.individualsExtension : chosen.pairsExtension;
}

std::string ExportFilter(const std::string &extension)
{
    if (extension.empty())
        return {};
    return "movement files(*." + extension + ")|*." + extension + "|All files(*.*)|*.*";
}

std::string ProposedExportName(const std::string &exportPath, int tables, int rounds, const std::string &shortName,
                               const std::string &extension)
{
    // With 7 tables, 9 rounds, "howell.mvt" and "txt", the name is "7T 9R howell.txt"; a name with
    // no dot is kept whole.
    std::string name = std::to_string(tables) + "T " + std::to_string(rounds) + "R " + shortName.substr(0, shortName.find('.'));
    if (!extension.empty())
        name += "." + extension;
    return exportPath.empty() ? name : JoinPath(exportPath, name);
}

void ExportStoredMovement(const std::string &movementPath, bool copy, int code, const std::string &target)
{
    if (movementPath.empty())
        throw EInOutError("The movement has not been saved; save it before exporting");
    // The copy ignores code and reads the movement through no export format.
    if (copy) {
        const std::vector<std::string> lines = ReadTextLines(movementPath);
        WriteTextLines(target, std::vector<std::string_view>(lines.begin(), lines.end()));
        return;
    }
    const std::unique_ptr<TMovementFile> stored = TMovementFile::Create(movementPath);
    WriteExport(*stored, static_cast<std::uint8_t>(code), target);
}

} // namespace tavrin
