/*
 * Writes a movement, taken from a file or a library, in one of the scorer or printing export
 * formats. The format name maps to a ScorerType through kExportFormats. The export options start
 * from the stored ones for the output path and are then adjusted by the command's flags.
 * WriteExport does the writing and returns the paths it wrote, which are printed one per line.
 */
#include "cli/commands.h"
#include "cli/movementargument.h"

#include "exchange/exportwriter.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <iterator>
#include <string_view>

namespace tavrin::cli {

namespace {

// Links a --format name to the ScorerType handed to WriteExport. Several names may share one code.
struct ExportFormatName {
    const char *name;
    ScorerType code;
};

// "doc" is the HTML page with the word processor's compact cells.
constexpr ExportFormatName kExportFormats[] = {
    {"qor", stQor},         {"scorebridge", stSB}, {"acbl", stACBL},     {"generic", stGeneric},
    {"html", stHTML},       {"doc", stHTML},       {"howell", stHowell}, {"design", stDesign},
    {"ngrid", stNGrid},     {"grid", stGrid},      {"dgrid", stDGrid},
};

const ExportFormatName *FindFormat(const QString &text)
{
    // Lower-casing makes the match case-insensitive, so "HTML" finds html. When no name matches,
    // the result is null.
    const QString name = text.toLower();
    for (const ExportFormatName &format : kExportFormats) {
        if (name == QLatin1String(format.name))
            return &format;
    }
    return nullptr;
}

} // namespace

int RunExport(const QStringList &arguments, Streams streams)
{
    CommandLine command("export", "Write a movement in one of the export formats of scoring programs and for printing.",
                        "FILE.mvt | LIBRARY NUMBER --format qor|scorebridge|acbl|generic|html|doc|howell|design|"
                        "ngrid|grid|dgrid -o OUT [--half-boards | --whole-boards]");
    command.addOption({QStringLiteral("format"), QStringLiteral("The export format."), QStringLiteral("FORMAT")});
    command.addOption({QStringLiteral("o"), QStringLiteral("The file to write."), QStringLiteral("OUT")});
    command.addOption({QStringLiteral("half-boards"),
                       QStringLiteral("generic: play every round as two halves (default: as the settings say).")});
    command.addOption({QStringLiteral("whole-boards"), QStringLiteral("generic: play whole rounds.")});
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;
    const ExportFormatName *format = FindFormat(command.value(QStringLiteral("format")));
    if (!format)
        return command.usageError(streams, "--format must be one of qor, scorebridge, acbl, generic, html, doc, "
                                           "howell, design, ngrid, grid, dgrid");
    const std::string output = command.value(QStringLiteral("o")).toStdString();
    if (output.empty())
        return command.usageError(streams, "give the file to write with -o OUT");
    // With neither flag, the stored halfBoards choice stands; giving both at once is refused.
    if (command.isSet(QStringLiteral("half-boards")) && command.isSet(QStringLiteral("whole-boards")))
        return command.usageError(streams, "give --half-boards or --whole-boards, not both");
    return Guarded(streams, [&] {
        const std::unique_ptr<TMovementFile> movement = OpenMovementArgument(command);
        TExportOptions options = StoredExportOptions(output);
        // doc and html share stHTML, and only wordFile tells them apart.
        if (std::string_view(format->name) == "doc")
            options.wordFile = true;
        if (command.isSet(QStringLiteral("half-boards")))
            options.halfBoards = true;
        if (command.isSet(QStringLiteral("whole-boards")))
            options.halfBoards = false;
        for (const std::string &written : WriteExport(*movement, format->code, output, options))
            streams.out << written << "\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
