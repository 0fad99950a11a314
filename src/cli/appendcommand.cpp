/*
 * Runs the append command: exactly one of --tables or --rounds names a movement text file, whose
 * tables or rounds AppendMovement adds to the movement before it is saved. When the movement was
 * named by library and number, the library index entry is then given the new tables, rounds,
 * players and balance, so the index matches the saved file. The result is reported as a text line
 * or as JSON with the new size.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"
#include "cli/movementargument.h"

#include "app/librarymanager.h"
#include "generators/appendmovement.h"
#include "store/indexfile.h"
#include "store/movementfile.h"

#include <QJsonObject>

namespace tavrin::cli {

namespace {

// A library movement's index entry takes the appended shape.
void UpdateIndexEntry(const CommandLine &command, const TMovementFile &file)
{
    // Two positional arguments mean the LIBRARY NUMBER form; a FILE.mvt argument has no index
    // entry to update.
    const QStringList positional = command.positional();
    if (positional.size() != 2)
        return;
    const std::string library = positional.at(0).toStdString();
    const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
    tFileRecord *found = index->FindEntry(positional.at(1).toInt());
    // A number not found in the index leaves the index unchanged.
    if (!found)
        return;
    // The entry is copied and only these four fields change, so PutEntry writes back the other
    // fields as they were.
    tFileRecord entry = *found;
    const TMovementRecord &header = *file.GetHeader();
    entry.Tables = header.Tables;
    entry.Rounds = header.Rounds;
    entry.Players = header.Players;
    entry.Balance = header.Balance;
    index->PutEntry(entry);
    // The index is saved after the movement file, so it records the shape that file was saved
    // with.
    index->Save();
}

} // namespace

int RunAppend(const QStringList &arguments, Streams streams)
{
    CommandLine command("append",
                        "Append the tables or the rounds of a movement text file (digit lines, or Howell definition "
                        "lines) to a movement, as Append movement does, and save it. Nothing changes when the file "
                        "does not fit.",
                        "FILE.mvt | LIBRARY NUMBER (--tables FILE.txt | --rounds FILE.txt) [--add-tables] "
                        "[--add-sets] [--resequence] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("tables"), QStringLiteral("Append the tables of this file."),
                       QStringLiteral("FILE.txt")});
    command.addOption({QStringLiteral("rounds"), QStringLiteral("Append the rounds of this file."),
                       QStringLiteral("FILE.txt")});
    command.addOption({QStringLiteral("add-tables"), QStringLiteral("Add the tables to the pair numbers.")});
    command.addOption({QStringLiteral("add-sets"), QStringLiteral("Appending rounds: add the sets to the board numbers.")});
    command.addOption({QStringLiteral("resequence"), QStringLiteral("Number the E-W pairs of every round again.")});
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;
    // Equal values reject both cases at once: both options given, or neither.
    if (command.isSet(QStringLiteral("tables")) == command.isSet(QStringLiteral("rounds")))
        return command.usageError(streams, "give either --tables FILE or --rounds FILE");
    TAppendOptions options;
    options.AppendRounds = command.isSet(QStringLiteral("rounds"));
    options.AddTables = command.isSet(QStringLiteral("add-tables"));
    options.AddSets = command.isSet(QStringLiteral("add-sets"));
    options.Resequence = command.isSet(QStringLiteral("resequence"));
    const std::string textFile =
        command.value(QLatin1String(options.AppendRounds ? "rounds" : "tables")).toStdString();
    return Guarded(streams, [&] {
        auto file = OpenMovementArgument(command);
        // The movement is saved and the index updated only when AppendMovement returns normally.
        AppendMovement(*file, textFile, options);
        file->Save();
        UpdateIndexEntry(command, *file);
        const TMovementRecord &header = *file->GetHeader();
        if (command.json()) {
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("file"), QString::fromStdString(file->FileName())},
                                                             {QStringLiteral("tables"), header.Tables},
                                                             {QStringLiteral("rounds"), header.Rounds},
                                                             {QStringLiteral("players"), header.Players}}));
        } else {
            streams.out << "Saved " << file->FileName() << ": " << header.Tables << " tables, " << header.Rounds
                        << " rounds, " << header.Players << (header.MovementClass == 0 ? " pairs\n" : " players\n");
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
