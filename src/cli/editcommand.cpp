/*
 * Applies one structural editing tool to a movement file and saves the result, either in place or
 * under a new name. RunEdit parses the file and the action, and CheckArguments rejects bad numbers
 * and options before the file is opened. RunTool runs the chosen tool on the opened file and
 * returns an EditResult. A non-empty message in that result stops the command without saving.
 * Otherwise the file is saved and its new table and round counts are reported, with the calibre
 * before and after for balance-two-session.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "analysis/figures.h"
#include "editor/structural.h"
#include "store/movementfile.h"

#include <QJsonObject>

#include <memory>

namespace tavrin::cli {

namespace {

struct EditResult {
    std::string message; // why nothing changed; empty when the command was carried out
    // Both calibres stay -1 unless balance-two-session measured them. The output prints them only
    // when calibreBefore is 0 or more.
    double calibreBefore = -1;
    double calibreAfter = -1;
};

// Reads the third positional argument as a round or table number from 1 to MaxKeyNumber. A missing
// or out-of-range value gives 0, which CheckArguments treats as not given.
int TablesArgument(const CommandLine &command, int index)
{
    const QStringList positional = command.positional();
    if (positional.size() <= index)
        return 0;
    return ParseNumber(positional[index], 1, MaxKeyNumber).value_or(0);
}

// Runs the named tool on `file`; nothing when the name is unknown.
std::optional<EditResult> RunTool(const CommandLine &command, const QString &action, TMovementFile &file)
{
    EditResult result;
    // CheckArguments has already held --count, --at and --rounds to 1 through MaxKeyNumber, so
    // toInt sees a valid number whenever the option is set.
    const int count = command.isSet(QStringLiteral("count")) ? command.value(QStringLiteral("count")).toInt() : 1;
    if (action == QLatin1String("add-round")) {
        AddRound(file);
    } else if (action == QLatin1String("delete-round")) {
        DeleteRounds(file, TablesArgument(command, 2), count);
    } else if (action == QLatin1String("add-table")) {
        AddTable(file);
    } else if (action == QLatin1String("delete-table")) {
        DeleteTable(file, TablesArgument(command, 2));
    } else if (action == QLatin1String("append-table")) {
        const int at = command.isSet(QStringLiteral("at")) ? command.value(QStringLiteral("at")).toInt() : 0;
        // With two winners, the search either appends a table or fails. With any other number of
        // winners, AppendTableOneWinner works on table --at (0 when not given) and returns its own
        // reason for not acting.
        if (file.GetHeader()->Winners == 2 && !AppendTableTwoWinners(file))
            result.message = "No table can be appended: every choice repeats a pair or a board set";
        else if (file.GetHeader()->Winners != 2)
            result.message = AppendTableOneWinner(file, at);
    } else if (action == QLatin1String("add-rover-boards")) {
        result.message = AddRoverBoards(file);
    } else if (action == QLatin1String("add-last-two-matches")) {
        result.message = AddLastTwoMatches(file);
    } else if (action == QLatin1String("balance-two-session")) {
        const bool halfBoards = command.isSet(QStringLiteral("half-boards"));
        // The calibre is measured first so BalanceTwoSession can be given the starting figure, and
        // both figures are then reported.
        result.calibreBefore = MovementCalibre(file, halfBoards);
        result.calibreAfter = BalanceTwoSession(file, command.value(QStringLiteral("rounds")).toInt(), halfBoards,
                                                result.calibreBefore);
    } else {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> CheckArguments(const CommandLine &command, const QString &action)
{
    // delete-round and delete-table need a number as the third argument. Every other action takes
    // none, so "add-table 3" is refused.
    const bool numbered = action == QLatin1String("delete-round") || action == QLatin1String("delete-table");
    if (numbered && TablesArgument(command, 2) == 0)
        return "give the round or table number after " + action.toStdString();
    if (!numbered && command.positional().size() > 2)
        return "unexpected argument after " + action.toStdString();
    for (const char *option : {"count", "at", "rounds"}) {
        const QString name = QString::fromLatin1(option);
        if (command.isSet(name) && !ParseNumber(command.value(name), 1, MaxKeyNumber))
            return std::string("--") + option + " must be a whole number from 1 to 99";
    }
    // Only balance-two-session needs --rounds, and it has no default.
    if (action == QLatin1String("balance-two-session") && !command.isSet(QStringLiteral("rounds")))
        return "balance-two-session needs --rounds N, the rounds of one session";
    return std::nullopt;
}

} // namespace

int RunEdit(const QStringList &arguments, Streams streams)
{
    CommandLine command(
        "edit",
        "Change the shape of a movement as the properties editor's Tools menu does, and save it (in place, or "
        "to -o FILE.mvt). append-table uses the search with two winners and --at T with one winner.",
        "FILE.mvt add-round | delete-round R [--count N] | add-table | delete-table T | append-table [--at T] | "
        "add-rover-boards | add-last-two-matches | balance-two-session --rounds N [--half-boards] [-o OUT.mvt] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("count"), QStringLiteral("delete-round: how many times (default 1)."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("at"), QStringLiteral("append-table with one winner: the table to append to."),
                       QStringLiteral("T")});
    command.addOption({QStringLiteral("rounds"), QStringLiteral("balance-two-session: the rounds of one session."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("half-boards"), QStringLiteral("balance-two-session: switch half boards.")});
    command.addOption({QStringLiteral("o"), QStringLiteral("Write the changed movement here instead."),
                       QStringLiteral("OUT.mvt")});
    // Two or three positionals: the file, the action, and the number that some actions take.
    if (auto exitCode = command.parse(arguments, streams, 2, 3))
        return *exitCode;
    const QString action = command.positional()[1];
    if (const auto problem = CheckArguments(command, action))
        return command.usageError(streams, *problem);
    return Guarded(streams, [&] {
        auto file = TMovementFile::Create(command.positional()[0].toStdString());
        const std::optional<EditResult> result = RunTool(command, action, *file);
        // An unknown action is only found here, after the file has been opened.
        if (!result)
            return command.usageError(streams, "unknown edit " + action.toStdString());
        // A tool that declined leaves the file unsaved, and the command exits with failure.
        if (!result->message.empty()) {
            streams.err << result->message << "\n";
            return kExitFailure;
        }
        // The name is switched before Save, so with -o the changed movement is saved as OUT.mvt.
        if (command.isSet(QStringLiteral("o")))
            file->SetFileName(command.value(QStringLiteral("o")).toStdString());
        file->Save();
        // The header is read after saving, so the report shows the counts the tool left.
        const TMovementRecord &header = *file->GetHeader();
        if (command.json()) {
            QJsonObject json{{QStringLiteral("file"), QString::fromStdString(file->FileName())},
                             {QStringLiteral("tables"), header.Tables},
                             {QStringLiteral("rounds"), header.Rounds}};
            if (result->calibreBefore >= 0) {
                json.insert(QStringLiteral("calibreBefore"), result->calibreBefore);
                json.insert(QStringLiteral("calibreAfter"), result->calibreAfter);
            }
            PrintJson(streams.out, QJsonDocument(json));
            return kExitOk;
        }
        streams.out << "Saved " << file->FileName() << ": " << header.Tables << " tables, " << header.Rounds
                    << " rounds\n";
        if (result->calibreBefore >= 0)
            streams.out << "Calibre " << FormatFigure(result->calibreBefore) << " before, "
                        << FormatFigure(result->calibreAfter) << " after\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
