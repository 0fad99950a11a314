/*
 * Implements the build-sols command. It collects one or more square file paths, passes them all to
 * BuildSolsFiles, prints each summary line converted from stored 8-bit text, and reports failure
 * when any file was refused.
 */
#include "cli/commands.h"

#include "exchange/importer.h"

namespace tavrin::cli {

int RunBuildSols(const QStringList &arguments, Streams streams)
{
    CommandLine command("build-sols",
                        "Build a self-orthogonal square from the squares of a file (product form, or block form when "
                        "the first word is P) and write it beside the file as \"N orthogonal.txt\", ready for "
                        "`tavrin import --format greco-latin`.",
                        "FILES...");
    command.parser().addPositionalArgument(QStringLiteral("FILES"), QStringLiteral("The square files."),
                                           QStringLiteral("FILES..."));
    // Between 1 and 100000 file paths are accepted. With none, the command ends with a usage error
    // before any file is read.
    if (auto exitCode = command.parse(arguments, streams, 1, 100000))
        return *exitCode;
    std::vector<std::string> paths;
    for (const QString &path : command.positional())
        paths.push_back(path.toStdString());
    return Guarded(streams, [&] {
        const TSolsOutcome outcome = BuildSolsFiles(paths);
        for (const std::string &line : outcome.Summary())
            streams.out << Shown(line) << "\n";
        // Returns exit code 1 when the outcome lists any refused file, even if other files were
        // built.
        return outcome.refused.empty() ? kExitOk : kExitFailure;
    });
}

} // namespace tavrin::cli
