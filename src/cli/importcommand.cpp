/*
 * Runs the import command: it checks every option first, then turns each named file into a
 * movement of one library. The --format name is looked up in a table. A format with an importer
 * sends all files to ImportFiles. The "tavrin" entry has no format and sends each file through
 * CopyMovements instead. Both paths give a TImportOutcome, and its summary lines are printed. The
 * library is resolved and its index is opened only after all arguments are accepted, inside
 * Guarded.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "app/librarymanager.h"
#include "exchange/importer.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/paths.h"

namespace tavrin::cli {

namespace {

// Pairs a command-line name with the importer it selects. RunImport branches on the empty format.
struct ImportFormatName {
    const char *name;
    std::optional<TImportFormat> format; // none: the copy of a movement file
};

// FindFormat lowercases its input before comparing, so a name here must be all lowercase or it can
// never match. The usage text and error message in RunImport repeat these names by hand.
const ImportFormatName kImportFormats[] = {
    {"qor", TImportFormat::Qor},
    {"scorebridge", TImportFormat::Scorebridge},
    {"acbl", TImportFormat::Acbl},
    {"tavrin", std::nullopt},
    {"vantrecks", TImportFormat::Vantrecks},
    {"cyclic-json", TImportFormat::CyclicJson},
    {"kelvorn", TImportFormat::Kelvorn},
    {"greco-latin", TImportFormat::GrecoLatin},
    {"bicyclic", TImportFormat::Bicyclic},
};

// Same lookup scheme as kImportFormats: lowercase names, searched linearly by FindVariant.
const struct {
    const char *name;
    TBicycleVariant variant;
} kBicycleVariants[] = {
    {"standard", TBicycleVariant::Standard},
    {"stanza-1", TBicycleVariant::StanzaOne},
    {"stanza-2", TBicycleVariant::StanzaTwo},
    {"interwoven-1", TBicycleVariant::InterwovenOne},
    {"interwoven-2", TBicycleVariant::InterwovenTwo},
};

// Case-insensitive exact match, so "Stanza-1" gives StanzaOne, while "stanza1" or "stanza-1 "
// gives nullopt.
std::optional<TBicycleVariant> FindVariant(const QString &text)
{
    const QString name = text.toLower();
    for (const auto &variant : kBicycleVariants) {
        if (name == QLatin1String(variant.name))
            return variant.variant;
    }
    return std::nullopt;
}

// Returns a pointer into the static table, so it stays valid for the life of the program. nullptr
// means the name matched no entry.
const ImportFormatName *FindFormat(const QString &text)
{
    const QString name = text.toLower();
    for (const ImportFormatName &format : kImportFormats) {
        if (name == QLatin1String(format.name))
            return &format;
    }
    return nullptr;
}

// Copies each file on its own. A throw refuses only that file, recording its message, and the loop
// goes on to the next path. Each copied file records its path, its new number and the first
// comma-text line of its index name. The index is saved once after the loop and only if it
// changed, so copies that worked are kept even when later files were refused.
TImportOutcome CopyMovements(const std::vector<std::string> &paths, const TImportLibrary &target)
{
    TImportOutcome outcome;
    for (const std::string &path : paths) {
        try {
            const int fileNo = ImportMovementCopy(path, target);
            outcome.made.push_back({path, fileNo, FirstCommaTextLine(target.index.FindEntry(fileNo)->Name)});
        } catch (const std::exception &error) {
            outcome.refused.push_back(error.what());
        }
    }
    if (target.index.Modified())
        target.index.Save();
    return outcome;
}

} // namespace

int RunImport(const QStringList &arguments, Streams streams)
{
    CommandLine command("import",
                        "Make movements of a library from files of scoring programs, export files and files of this "
                        "program. A file that cannot be read whole is refused and the next one follows.",
                        "--format qor|scorebridge|acbl|tavrin|vantrecks|cyclic-json|kelvorn|greco-latin|bicyclic "
                        "[--class pairs|individuals] [--convert-to-individuals] [--reference TEXT] "
                        "[--variant standard|stanza-1|stanza-2|interwoven-1|interwoven-2] [--teams] --library LIB "
                        "FILES...");
    command.addOption({QStringLiteral("format"), QStringLiteral("The format of the files."), QStringLiteral("FORMAT")});
    command.addOption({QStringLiteral("class"),
                       QStringLiteral("The event type: pairs or individuals (default pairs)."), QStringLiteral("CLASS")});
    command.addOption({QStringLiteral("convert-to-individuals"),
                       QStringLiteral("qor: read the digit lines of a pairs movement as an individuals movement.")});
    command.addOption({QStringLiteral("reference"),
                       QStringLiteral("cyclic-json: the reference every movement gets."), QStringLiteral("TEXT")});
    command.addOption({QStringLiteral("variant"),
                       QStringLiteral("bicyclic: standard, stanza-1, stanza-2, interwoven-1 (default) or interwoven-2."),
                       QStringLiteral("VARIANT")});
    command.addOption({QStringLiteral("teams"), QStringLiteral("bicyclic: seat the first rounds as team matches.")});
    command.addOption({QStringLiteral("library"), QStringLiteral("The library the movements go to."),
                       QStringLiteral("LIB")});
    command.parser().addPositionalArgument(QStringLiteral("FILES"), QStringLiteral("The files to import."),
                                           QStringLiteral("FILES..."));
    // Needs between 1 and 100000 file arguments.
    if (auto exitCode = command.parse(arguments, streams, 1, 100000))
        return *exitCode;
    const ImportFormatName *format = FindFormat(command.value(QStringLiteral("format")));
    if (!format)
        return command.usageError(streams,
                                  "--format must be one of qor, scorebridge, acbl, tavrin, vantrecks, cyclic-json, kelvorn, "
                                  "greco-latin, bicyclic");
    if (!command.isSet(QStringLiteral("library")))
        return command.usageError(streams, "give the library with --library LIB");
    TImportOptions options;
    // Without --class, options.individuals keeps its default. ParseClass gives 1 only for
    // "individuals" or "1".
    if (command.isSet(QStringLiteral("class"))) {
        const std::optional<int> movementClass = ParseClass(command.value(QStringLiteral("class")));
        if (!movementClass)
            return command.usageError(streams, "--class must be pairs or individuals");
        options.individuals = *movementClass == 1;
    }
    // Both flags are copied whatever the format. The importer decides which ones it reads.
    options.convertToIndividuals = command.isSet(QStringLiteral("convert-to-individuals"));
    options.teams = command.isSet(QStringLiteral("teams"));
    if (command.isSet(QStringLiteral("variant"))) {
        const std::optional<TBicycleVariant> variant = FindVariant(command.value(QStringLiteral("variant")));
        if (!variant)
            return command.usageError(streams,
                                      "--variant must be standard, stanza-1, stanza-2, interwoven-1 or interwoven-2");
        options.bicycle = *variant;
    }
    // Converted to Windows-1252 even when --reference was not given.
    options.reference = ToWindows1252(command.value(QStringLiteral("reference")));
    std::vector<std::string> paths;
    for (const QString &path : command.positional())
        paths.push_back(path.toStdString());

    // All work that touches the library runs inside Guarded, after every usage check above has
    // passed.
    return Guarded(streams, [&] {
        const std::string appPath = command.appPath();
        const std::string library =
            TLibraryManager(appPath, InstallPath()).ExistingLibrary(command.value(QStringLiteral("library")).toStdString());
        // An empty result from ExistingLibrary means no library of that name was found.
        if (library.empty())
            throw ELibraryError("There is no library " + command.value(QStringLiteral("library")).toStdString());
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(appPath, library);
        // target refers to *index, so index must outlive every use of target in this lambda.
        const TImportLibrary target{appPath, library, *index};
        // options.format is only set for real importers. The copy path never reads options.
        if (format->format)
            options.format = *format->format;
        const TImportOutcome outcome = format->format ? ImportFiles(paths, options, target) : CopyMovements(paths, target);
        for (const std::string &line : outcome.Summary())
            streams.out << Shown(line) << "\n";
        // One refused file is enough to make the exit code a failure, even when others were
        // imported.
        return outcome.refused.empty() ? kExitOk : kExitFailure;
    });
}

} // namespace tavrin::cli
