/*
 * Holds the table of top-level commands that RunTavrin searches and PrintOverview lists. Each
 * entry gives the name typed after "tavrin", the one-line summary shown in the overview, and the
 * function that runs the command.
 */
#include "cli/command.h"
#include "cli/commands.h"

namespace tavrin::cli {

const std::vector<CommandInfo> &Commands()
{
    // Built once, on the first call, as a function-local static, so the returned reference stays
    // valid for the rest of the program. The order matters for display. Lookups compare names
    // exactly and stop at the first match, so a second entry with the same name would never run.
    // The overview pads names to 14 characters: "round-robin" has 11 and fits, but a longer name
    // would be cut.
    static const std::vector<CommandInfo> commands = {
        {"setup", "Set the data folder up with the shipped libraries, as the first start does.", RunSetup},
        {"show", "Show a movement: its header and every round.", RunShow},
        {"index", "Show the entries of a library index.", RunIndex},
        {"libs", "List the libraries with their descriptions.", RunLibs},
        {"list", "List the movements of a library that match search criteria.", RunList},
        {"details", "Show the header of a library movement as scoring programs read it.", RunDetails},
        {"types", "List the movement types with their numbers.", RunTypes},
        {"analyse", "Analyse a movement: comparison figures, balance quality, MII and checks.", RunAnalyse},
        {"comparisons", "Show the comparison scores of every two pairs of a movement.", RunComparisons},
        {"balance", "Balance a pairs movement by switching arrows; --save writes the best pattern.", RunBalance},
        {"library", "Manage whole libraries: new, delete, describe, export, import, restore, export-all.", RunLibrary},
        {"copy", "Copy movements from one library into another under its next numbers.", RunCopy},
        {"delete", "Delete movements of a library.", RunDeleteMovements},
        {"save-in", "File a movement in a library of your own under its next number.", RunSaveIn},
        {"teams", "Compute a multiple teams draw: opponents and board sets of every round.", RunTeams},
        {"round-robin", "Compute the odd teams round robin with its three-way matches; text, HTML or Word.",
         RunRoundRobin},
        {"generate", "Generate movements: Mitchells, Howells and individuals Mitchells.", RunGenerate},
        {"new", "Start a new movement: a Howell's first round, a plain Mitchell or an Undefined movement.",
         RunNewMovement},
        {"export", "Write a movement in an export format: digit lines, Scorebridge, ACBLScor, generic text, HTML, "
                   "Howell definition or grids.",
         RunExport},
        {"import", "Make library movements from files of scoring programs, export files or movement files.", RunImport},
        {"build-sols", "Build a self-orthogonal square from small squares as a file for the square import.",
         RunBuildSols},
        {"guide", "Write table or personal guide cards of a movement to a PDF or HTML file, or their data file.",
         RunGuide},
        {"edit", "Change a movement's shape as the editor's Tools menu does: rounds, tables, rover boards, matches.",
         RunEdit},
        {"clone", "Clone a movement with the N-S pairs, E-W pairs or board sets staying at fixed tables.", RunClone},
        {"append", "Append the tables or rounds of a movement text file to a movement.", RunAppend},
        {"change", "Set one header property on many movements of a library at once.", RunChange},
        {"rounds", "Generate one round of a movement from another by rule.", RunRounds},
    };
    return commands;
}

} // namespace tavrin::cli
