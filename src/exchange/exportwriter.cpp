/*
 * Turns a movement file into the bytes of a chosen export format and writes them to disk.
 * BuildExport wraps the file in a TExportMovement and picks the text, binary, HTML or grid writer
 * by format code; only a bicyclic movement in the digit-line format also yields a team map.
 * WriteExport builds the whole export before it writes anything, then writes the main file and
 * then the team map beside it under the name TeamMapPath gives. The options come from the caller
 * or, in the shorter overload, from the stored setting and the file name.
 */
#include "exchange/exportwriter.h"

#include "exchange/exportmovement.h"
#include "store/errors.h"
#include "store/mvtfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/textfile.h"

namespace tavrin {

TExportFiles BuildExport(const TMovementFile &file, std::uint8_t format, const TExportOptions &options)
{
    // Codes above stDGrid are refused here; any code the switch does not name goes to the bicycle
    // grid writer, with the code passed on.
    if (format > stDGrid)
        throw ERangeError("Export format " + std::to_string(format) + " does not exist");
    const TExportMovement movement(file);
    TExportFiles files;
    switch (format) {
    case stQor:
        files.main = ExportDigitLines(movement);
        if (movement.header().MovementType == mtBicyclic)
            files.teamMap = ExportTeamMap(movement);
        break;
    case stSB:
        files.main = ExportScorebridge(movement);
        break;
    case stACBL:
        files.main = ExportBinary(movement);
        break;
    case stGeneric:
        files.main = ExportGeneric(movement, options.halfBoards);
        break;
    case stHTML:
        files.main = ExportHtmlPage(movement, options.wordFile);
        break;
    case stHowell:
        files.main = ExportHowellDefinition(movement);
        break;
    case stDesign:
        files.main = ExportDesignGrid(movement);
        break;
    default:
        files.main = ExportBicycleGrid(movement, format);
        break;
    }
    return files;
}

std::string TeamMapPath(const std::string &fileName)
{
    // Only the file's own name is cut, so a folder with a "." in its name keeps its place.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The first dot of the name is used, not the last: "c:/my.files/mv.v2.txt" gives
    // "c:/my.files/mv.tma", and a name with no dot keeps all of it before ".tma".
    const std::size_t dot = fileName.find('.', nameStart);
    return fileName.substr(0, dot) + ".tma";
}

bool IsWordFileName(const std::string &fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.find_last_of('.');
    // A last dot that lies in a folder name, as in "notes.d/plan", means there is no extension.
    // The comparison is case-sensitive, so ".DOC" and ".docx" give false.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return fileName.compare(dot, std::string::npos, ".doc") == 0;
}

TExportOptions StoredExportOptions(const std::string &fileName)
{
    TExportOptions options;
    options.wordFile = IsWordFileName(fileName);
    // The setting is read again on each call, so a change takes effect at the next export.
    options.halfBoards = TSettings().ReadBool(kProfileSection, keys::kSwitchHalfBoards, false);
    return options;
}

std::vector<std::string> WriteExport(const TMovementFile &movement, std::uint8_t format, const std::string &fileName,
                                     const TExportOptions &options)
{
    // The export is built first, so a format or range error leaves no file written.
    const TExportFiles files = BuildExport(movement, format, options);
    WriteFileAtomically(fileName, files.main);
    if (!files.teamMap)
        return {fileName};
    WriteFileAtomically(TeamMapPath(fileName), *files.teamMap);
    return {fileName, TeamMapPath(fileName)};
}

std::vector<std::string> WriteExport(const TMovementFile &movement, std::uint8_t format, const std::string &fileName)
{
    return WriteExport(movement, format, fileName, StoredExportOptions(fileName));
}

} // namespace tavrin
