/*
 * Fills a library with the standard Mitchells and the shipped Howells, skipping any movement whose
 * name the index already lists. Mitchells are built for each table count and type and run through
 * the pairs checks. A Mitchell with a problem is still saved, and the problem is returned as text.
 * Howells come already checked from ShippedHowells. Each new movement takes the next free file
 * number, is saved, and gets an index entry; each generator saves the index once at its end.
 */
#include "generators/standardlibrary.h"

#include "analysis/checks.h"
#include "app/librarymanager.h"
#include "generators/mitchell.h"
#include "generators/newmovement.h"
#include "generators/shippedhowells.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"

#include <algorithm>

namespace tavrin {

namespace {

// The half table each type is shipped with: the types of the half-table lists once.
std::vector<std::pair<int, int>> ShippedTypes(int tables)
{
    // All full-table types come first. From the two half-table lists only 1/2 A Mitchell, NS
    // rover, and pivot with EW missing are taken.
    std::vector<std::pair<int, int>> types;
    for (int type : MitchellTypes(htNone, tables))
        types.emplace_back(htNone, type);
    for (int half : {htNSMissing, htEWMissing}) {
        for (int type : MitchellTypes(half, tables)) {
            const bool onlyHalf = type == mt1HalfAMitchell || type == mtNSRover
                                  || (type == mtPivotMitchell && half == htEWMissing);
            if (onlyHalf)
                types.emplace_back(half, type);
        }
    }
    return types;
}

int HighestSet(TMovementFile &file)
{
    int highest = 0;
    const TMovementRecord &header = *file.GetHeader();
    for (int round = 1; round <= header.Rounds; ++round) {
        const tRoundRecord *roundRecord = file.FindRound(round);
        // A round without a record adds nothing; the result is passed to the pairs checks in place
        // of a header set count.
        for (int table = 1; roundRecord && table <= roundRecord->Tables; ++table)
            highest = std::max(highest, file.FindTable(round, table)->BoardSet);
    }
    return highest;
}

// The first error or repeated meeting the pairs checks list; empty when there is none.
std::string FirstProblem(TMovementFile &file)
{
    for (const std::string &line : PairsChecks(file, TAnalysisOptions{}, HighestSet(file))) {
        // A line counts when it starts with "Error:" or reports a pair meeting through " plays EW
        // " or " plays NS "; other lines are passed over.
        const bool error = line.rfind("Error:", 0) == 0;
        const bool meeting = line.find(" plays EW ") != std::string::npos || line.find(" plays NS ") != std::string::npos;
        if (error || meeting)
            return line;
    }
    return {};
}

void FileInLibrary(const std::string &appPath, const std::string &library, TIndexFile &index, TMovementFile &file)
{
    // The file is saved under its new number before its index entry is written.
    const int fileNo = NextFreeFileNo(appPath, library, index);
    file.SetFileName(MovementFilePath(appPath, library, fileNo));
    file.Save();
    index.PutEntry(file.MakeIndexEntry(fileNo));
}

std::vector<std::string> IndexNames(const TIndexFile &index)
{
    std::vector<std::string> names;
    // Position 0 of the index is not read.
    for (int position = 1; position < index.Count(); ++position)
        names.push_back(index.Entry(position).Name);
    return names;
}

} // namespace

std::vector<std::string> GenerateStandardMitchells(const std::string &appPath, const std::string &library,
                                                   TIndexFile &index, int fromTables, int toTables, int &made)
{
    made = 0;
    std::vector<std::string> problems;
    const std::vector<std::string> names = IndexNames(index);
    const TMitchellParameters parameters;
    // Fewer than three tables are never generated, and the top is capped at kMaxMitchellTables.
    for (int tables = std::max(fromTables, 3); tables <= std::min(toTables, kMaxMitchellTables); ++tables) {
        for (const auto &[half, type] : ShippedTypes(tables)) {
            TMitchellOptions options;
            options.Tables = tables;
            options.MovementType = type;
            options.HalfTable = half;
            // A half table sits at the last table.
            options.HalfTableAt = half == htNone ? 0 : tables;
            // Rounds and sets start at the table count before the type's defaults are applied.
            options.Rounds = tables;
            options.Sets = tables;
            ApplyMitchellTypeDefaults(options, false, false);
            // Fewer than three rounds is no session: the small appendix forms are left out.
            if (!MitchellPromisesCleanChecks(options) || options.Rounds < 3)
                continue;
            // Example: 7 tables of NS rover show as "6 table … with rover"; a full-table pivot
            // keeps 7 and takes no suffix.
            const int shownTables = type == mtNSRover || (type == mtPivotMitchell && half != htNone) ? tables - 1 : tables;
            options.Name = std::to_string(shownTables) + " table " + MitchellTypeName(type)
                           + (half == htNone ? "" : (type == mtNSRover || type == mtPivotMitchell) ? " with rover" : "");

            // Movements of the same name already in the library are kept as they are.
            if (std::find(names.begin(), names.end(), "\"" + options.Name + "\"") != names.end())
                continue;
            TNewMovementOptions fresh;
            fresh.Kind = TNewMovementKind::Mitchell;
            fresh.Tables = tables;
            fresh.Rounds = options.Rounds;
            fresh.Name = options.Name;
            std::unique_ptr<TMovementFile> file = CreateNewMovement(fresh);
            MakeMitchell(*file, options, parameters, appPath);
            // A problem is reported, but the movement is still filed and counted.
            if (const std::string problem = FirstProblem(*file); !problem.empty())
                problems.push_back(options.Name + ": " + problem);
            FileInLibrary(appPath, library, index, *file);
            ++made;
        }
    }
    index.Save();
    return problems;
}

int GenerateStandardHowells(const std::string &appPath, const std::string &library, TIndexFile &index)
{
    const std::vector<std::string> names = IndexNames(index);
    int made = 0;
    // ShippedHowells builds and checks every movement before any is filed, so a failed check files
    // none of them.
    for (const std::unique_ptr<TMovementFile> &file : ShippedHowells(appPath)) {
        // Howell names are compared as the header holds them, without the quotes the Mitchell
        // names are matched with.
        if (std::find(names.begin(), names.end(), file->GetHeader()->Name) != names.end())
            continue;
        FileInLibrary(appPath, library, index, *file);
        ++made;
    }
    index.Save();
    return made;
}

} // namespace tavrin
