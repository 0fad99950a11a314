/*
 * Holds the "library" subcommands, dispatched through a name table, and the top-level copy, delete
 * and save-in commands. Each command builds a CommandLine, registers its options, and registers
 * --json and its positionals through Parse. On a usage error it returns at once. Its library work
 * then runs inside Guarded, using a TLibraryManager built from the app path and the install path.
 * Movement numbers are checked before anything is opened. Results go through Done, so each command
 * prints either one JSON document or one plain line.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "app/librarymanager.h"
#include "browser/librarylist.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QJsonArray>
#include <QJsonObject>

#include <filesystem>

namespace tavrin::cli {

namespace {

// Treats the bytes as UTF-8.
QString Text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Movement numbers as given on the command line; nothing after a usage error.
std::optional<std::vector<int>> Numbers(const CommandLine &command, const QStringList &texts, Streams streams,
                                        int &exitCode)
{
    // Stops at the first bad text: for "3 x 5" it reports "x" and returns nothing. exitCode is
    // written only on failure, so callers set it beforehand.
    std::vector<int> numbers;
    for (const QString &text : texts) {
        const std::optional<int> number = ParseNumber(text, 1, MaxFileNo);
        if (!number) {
            exitCode = command.usageError(streams, "not a movement number: " + text.toStdString());
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// Prints `json` with --json, else the plain line.
int Done(const CommandLine &command, Streams streams, const QJsonObject &json, const std::string &line)
{
    if (command.json())
        PrintJson(streams.out, QJsonDocument(json));
    else
        streams.out << line << "\n";
    // Always kExitOk, so callers can return it directly. RunDeleteMovements ignores it and picks
    // its own code.
    return kExitOk;
}

QJsonArray JsonNumbers(const std::vector<int> &numbers)
{
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

// Space-separated: {3, 7, 12} gives "3 7 12", and an empty list gives "".
std::string JoinedNumbers(const std::vector<int> &numbers)
{
    std::string text;
    for (int number : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

// Rejects names that fail IsPlainName before touching the file system. It then needs the
// case-resolved library folder to be a directory. The error_code overload makes a file-system
// error count as a missing library instead of throwing.
void RequireLibrary(const CommandLine &command, const std::string &library)
{
    std::error_code error;
    if (!IsPlainName(library) ||
        !std::filesystem::is_directory(ResolveCase(LibraryFolder(command.appPath(), library)), error))
        throw ELibraryError("There is no library " + library);
}

// Adds --json and the positional arguments, then parses; an exit code when the command ends here.
std::optional<int> Parse(CommandLine &command, const QStringList &arguments, Streams streams,
                         std::initializer_list<std::pair<QString, QString>> positionals, int minPositional,
                         int maxPositional)
{
    command.addJsonOption();
    // Positionals are registered in the order given, so callers list them in command-line order.
    for (const auto &[name, description] : positionals)
        command.parser().addPositionalArgument(name, description);
    return command.parse(arguments, streams, minPositional, maxPositional);
}

// Every command gets its manager from the same app path and install path.
TLibraryManager Manager(const CommandLine &command)
{
    return TLibraryManager(command.appPath(), InstallPath());
}

// The name must be exactly one positional.
int RunNew(const QStringList &arguments, Streams streams)
{
    CommandLine command("library new", "Make a new, empty library: a folder with its index.", "NAME [--json]");
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("NAME"), QStringLiteral("One plain folder name.")}}, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string name = command.positional().at(0).toStdString();
        // A false result from NewLibrary is reported as a usage error about an empty name. It is
        // returned from inside Guarded.
        if (!Manager(command).NewLibrary(name))
            return command.usageError(streams, "the library name is empty");
        return Done(command, streams, {{QStringLiteral("library"), Text(name)}}, "Made the library " + name);
    });
}

int RunDelete(const QStringList &arguments, Streams streams)
{
    CommandLine command("library delete",
                        "Delete a library with all its movements and forget its recent movements. Links inside "
                        "it are removed, never followed.",
                        "NAME [--json]");
    if (auto exitCode =
            Parse(command, arguments, streams, {{QStringLiteral("NAME"), QStringLiteral("The library.")}}, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string name = command.positional().at(0).toStdString();
        TSettings settings;
        // settings is passed so the deletion can also forget the library's recent movements.
        Manager(command).DeleteLibrary(name, settings);
        return Done(command, streams, {{QStringLiteral("library"), Text(name)}}, "Deleted the library " + name);
    });
}

int RunDescribe(const QStringList &arguments, Streams streams)
{
    CommandLine command("library describe",
                        "Show a library's description, or replace it with --set (lines separated by \"\\n\").",
                        "NAME [--set TEXT] [--json]");
    command.addOption(
        {QStringLiteral("set"), QStringLiteral("Write TEXT as the description."), QStringLiteral("TEXT")});
    if (auto exitCode =
            Parse(command, arguments, streams, {{QStringLiteral("NAME"), QStringLiteral("The library.")}}, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string name = command.positional().at(0).toStdString();
        // Writes first, then reads the description back from disk, so the output shows what was
        // stored.
        if (command.isSet(QStringLiteral("set"))) {
            std::vector<std::string> lines;
            QString text = command.value(QStringLiteral("set"));
            // A literal backslash-n in TEXT becomes a line break: "a\nb" gives the two lines "a"
            // and "b". Each line is then converted to Windows-1252.
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            for (const QString &line : text.split(QLatin1Char('\n')))
                lines.push_back(ToWindows1252(line));
            Manager(command).WriteDescription(name, lines);
        }
        const std::vector<std::string> description = ReadLibraryDescription(command.appPath(), name);
        if (command.json()) {
            QJsonArray lines;
            for (const std::string &line : description)
                lines.append(ShownQ(line));
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("library"), Text(name)},
                                                             {QStringLiteral("description"), lines}}));
            return kExitOk;
        }
        for (const std::string &line : description)
            streams.out << Shown(line) << "\n";
        return kExitOk;
    });
}

int RunExport(const QStringList &arguments, Streams streams)
{
    CommandLine command("library export",
                        "Write a library to a zip archive (entries \"library\\file\"), replacing the archive whole.",
                        "NAME ARCHIVE.zip [--json]");
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("NAME"), QStringLiteral("The library.")},
                               {QStringLiteral("ARCHIVE.zip"), QStringLiteral("The archive to write.")}},
                              2, 2))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string name = command.positional().at(0).toStdString();
        const std::string archive = command.positional().at(1).toStdString();
        Manager(command).ExportLibrary(name, archive);
        return Done(command, streams,
                    {{QStringLiteral("library"), Text(name)}, {QStringLiteral("archive"), Text(archive)}},
                    "Exported the library " + name + " to " + archive);
    });
}

int RunImport(const QStringList &arguments, Streams streams)
{
    CommandLine command("library import",
                        "Import a library archive. The whole archive is checked first; an archive that would "
                        "overwrite an existing library needs --replace.",
                        "ARCHIVE.zip [--replace] [--json]");
    command.addOption(
        {QStringLiteral("replace"), QStringLiteral("Replace the files of an existing library of that name.")});
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("ARCHIVE.zip"), QStringLiteral("The archive to import.")}}, 1, 1))
        return *exitCode;
    // Nothing is written until Import. CheckImport inspects the whole archive first and returns
    // the plan.
    return Guarded(streams, [&] {
        const TLibraryManager manager = Manager(command);
        const TImportPlan plan = manager.CheckImport(command.positional().at(0).toStdString());
        // A non-empty existing name means an archive would overwrite that library. Without
        // --replace it fails on stderr, with no usage text and no JSON.
        if (!plan.existing.empty() && !command.isSet(QStringLiteral("replace"))) {
            streams.err << "tavrin: the library " << plan.existing
                        << " exists already; give --replace to replace its movements with those of the archive\n";
            return kExitFailure;
        }
        manager.Import(plan);
        return Done(command, streams,
                    {{QStringLiteral("library"), Text(plan.library)},
                     {QStringLiteral("archive"), Text(plan.archive)},
                     {QStringLiteral("files"), static_cast<int>(plan.files.size())},
                     {QStringLiteral("replaced"), !plan.existing.empty()}},
                    "Imported the library " + plan.library + " (" + std::to_string(plan.files.size()) + " files)");
    });
}

int RunRestore(const QStringList &arguments, Streams streams)
{
    CommandLine command("library restore",
                        "Put back the shipped files of a reference library; files of your own in it stay.",
                        "NAME [--json]");
    if (auto exitCode =
            Parse(command, arguments, streams, {{QStringLiteral("NAME"), QStringLiteral("The library.")}}, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string name = command.positional().at(0).toStdString();
        const TLibraryManager manager = Manager(command);
        // The archive name is fetched before restoring so it can be reported afterwards.
        const std::string archive = manager.RestoreArchive(name);
        manager.RestoreLibrary(name);
        return Done(command, streams,
                    {{QStringLiteral("library"), Text(name)}, {QStringLiteral("archive"), Text(archive)}},
                    "Restored the library " + name + " from " + archive);
    });
}

int RunExportAll(const QStringList &arguments, Streams streams)
{
    CommandLine command("library export-all", "Write every library to FOLDER/<library>.zip.", "FOLDER [--json]");
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("FOLDER"), QStringLiteral("Where the archives go.")}}, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string folder = command.positional().at(0).toStdString();
        const TLibraryManager manager = Manager(command);
        // The target folder is created before the loop, along with any missing parents.
        std::filesystem::create_directories(folder);
        QJsonArray results;
        int failures = 0;
        // Each library is exported on its own. A failure adds an "error" field to that library's
        // result, writes a line to stderr, and the loop goes on. In plain mode each archive path
        // is printed as it is written. The JSON array is printed once, after the loop.
        for (const std::string &library : ListLibraries(command.appPath())) {
            const std::string archive = TLibraryManager::ExportAllArchive(folder, library);
            QJsonObject result{{QStringLiteral("library"), Text(library)}, {QStringLiteral("archive"), Text(archive)}};
            try {
                manager.ExportLibrary(library, archive);
                if (!command.json())
                    streams.out << archive << "\n";
            } catch (const std::exception &error) {
                ++failures;
                result.insert(QStringLiteral("error"), Text(error.what()));
                streams.err << "tavrin: " << library << ": " << error.what() << "\n";
            }
            results.append(result);
        }
        if (command.json())
            PrintJson(streams.out, QJsonDocument(results));
        // One failed library is enough to make the whole run a failure.
        return failures == 0 ? kExitOk : kExitFailure;
    });
}

const SubcommandInfo kSubcommands[] = {
    {"new", "Make a new, empty library.", RunNew},
    {"delete", "Delete a library with all its movements.", RunDelete},
    {"describe", "Show or replace a library's description.", RunDescribe},
    {"export", "Write a library to a zip archive.", RunExport},
    {"import", "Import a library archive, checked whole first.", RunImport},
    {"restore", "Put back the shipped files of a reference library.", RunRestore},
    {"export-all", "Write every library to a folder of archives.", RunExportAll},
};

} // namespace

int RunLibrary(const QStringList &arguments, Streams streams)
{
    // Dispatches to one entry of kSubcommands by the first argument.
    return RunSubcommand("library", "Manage whole libraries.", kSubcommands, arguments, streams);
}

int RunCopy(const QStringList &arguments, Streams streams)
{
    CommandLine command("copy",
                        "Copy movements from one library into another under its next free numbers, with their "
                        "index entries.",
                        "--from LIB NUMBERS... --to LIB [--json]");
    command.addOption({QStringLiteral("from"), QStringLiteral("The library to copy from."), QStringLiteral("LIB")});
    command.addOption({QStringLiteral("to"), QStringLiteral("The library to copy into."), QStringLiteral("LIB")});
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("NUMBERS"), QStringLiteral("Movement numbers, in order.")}}, 1, -1))
        return *exitCode;
    // Both options are needed. This check comes before the numbers are parsed, so a missing option
    // is reported first.
    if (!command.isSet(QStringLiteral("from")) || !command.isSet(QStringLiteral("to")))
        return command.usageError(streams, "both --from and --to are needed");
    int exitCode = kExitOk;
    // Every positional is a movement number in the source library.
    const std::optional<std::vector<int>> numbers = Numbers(command, command.positional(), streams, exitCode);
    if (!numbers)
        return exitCode;
    return Guarded(streams, [&] {
        const std::string from = command.value(QStringLiteral("from")).toStdString();
        const std::string to = command.value(QStringLiteral("to")).toStdString();
        const TLibraryManager manager = Manager(command);
        // Only the target index is opened here. The source library is passed by name.
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), to);
        const std::vector<int> copied = manager.CopyMovements(from, *numbers, to, *index);
        QJsonArray pairs;
        // Pairs source and new numbers by position, up to copied.size(): (*numbers)[i] with
        // copied[i].
        for (std::size_t i = 0; i < copied.size(); ++i)
            pairs.append(QJsonObject{{QStringLiteral("from"), (*numbers)[i]}, {QStringLiteral("to"), copied[i]}});
        return Done(
            command, streams,
            {{QStringLiteral("from"), Text(from)}, {QStringLiteral("to"), Text(to)}, {QStringLiteral("copied"), pairs}},
            "Copied into " + to + " as " + JoinedNumbers(copied));
    });
}

int RunDeleteMovements(const QStringList &arguments, Streams streams)
{
    CommandLine command("delete", "Delete movements of a library: their index entries and files.",
                        "LIB NUMBERS... [--json]");
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("LIB"), QStringLiteral("The library.")},
                               {QStringLiteral("NUMBERS"), QStringLiteral("Movement numbers.")}},
                              2, -1))
        return *exitCode;
    int exitCode = kExitOk;
    // The first positional is the library. Every later one is a movement number.
    const std::optional<std::vector<int>> numbers = Numbers(command, command.positional().mid(1), streams, exitCode);
    if (!numbers)
        return exitCode;
    return Guarded(streams, [&] {
        const std::string library = command.positional().at(0).toStdString();
        // Checked before the index path is built, so a name that is not plain never reaches
        // IndexFilePath.
        RequireLibrary(command, library);
        const std::unique_ptr<TIndexFile> index =
            TIndexFile::Create(ResolveCase(IndexFilePath(command.appPath(), library)));
        // Returns the numbers whose files could not be deleted. Each one is reported on stderr by
        // its movement file name.
        const std::vector<int> failed = Manager(command).DeleteMovements(library, *index, *numbers);
        for (int number : failed)
            streams.err << "tavrin: " << kUnableToDeleteFileMessage << ": " << MovementFileName(number) << "\n";
        // "deleted" lists every requested number, including the ones that also appear in "failed".
        Done(command, streams,
             {{QStringLiteral("library"), Text(library)},
              {QStringLiteral("deleted"), JsonNumbers(*numbers)},
              {QStringLiteral("failed"), JsonNumbers(failed)}},
             "Deleted " + JoinedNumbers(*numbers) + " from " + library);
        // Done's result is dropped so that any failed deletion gives a failure exit code.
        return failed.empty() ? kExitOk : kExitFailure;
    });
}

int RunSaveIn(const QStringList &arguments, Streams streams)
{
    CommandLine command("save-in",
                        "File a movement in a library of your own under its next free number, with its index "
                        "entry. Reference libraries are refused.",
                        "LIB FILE.mvt [--json]");
    if (auto exitCode = Parse(command, arguments, streams,
                              {{QStringLiteral("LIB"), QStringLiteral("The library.")},
                               {QStringLiteral("FILE.mvt"), QStringLiteral("The movement file.")}},
                              2, 2))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string library = command.positional().at(0).toStdString();
        // The movement file is read before the library is checked, so an unreadable file is
        // reported first.
        std::unique_ptr<TMovementFile> movement = TMovementFile::Create(command.positional().at(1).toStdString());
        RequireLibrary(command, library);
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
        const int number = Manager(command).SaveMovementIn(library, *index, *movement);
        return Done(command, streams,
                    {{QStringLiteral("library"), Text(library)},
                     {QStringLiteral("number"), number},
                     {QStringLiteral("file"), Text(movement->FileName())}},
                    "Saved as " + movement->FileName());
    });
}

} // namespace tavrin::cli
