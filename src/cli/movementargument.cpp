/*
 * Handles the two ways a command can name its movement: one argument taken as a file path, or a
 * library plus a number from 1 to 99999 that maps to a file under the data folder.
 * ParseMovementCommand must run first, because MovementArgumentPath relies on the argument count
 * and number check it performs.
 */
#include "cli/movementargument.h"
#include "cli/librarydata.h"

#include "store/movementfile.h"
#include "store/paths.h"

namespace tavrin::cli {

namespace {

constexpr int kHighestMovementNumber = 99999;

} // namespace

std::optional<int> ParseMovementCommand(CommandLine &command, const QStringList &arguments, Streams streams)
{
    command.parser().addPositionalArgument(QStringLiteral("FILE.mvt"),
                                           QStringLiteral("A movement file; or LIBRARY NUMBER, a library and the "
                                                          "number of a movement in it."),
                                           QStringLiteral("FILE.mvt | LIBRARY NUMBER"));
    if (auto exitCode = command.parse(arguments, streams, 1, 2))
        return exitCode;
    // Only the number is checked here; the library name is checked when the path is built.
    if (command.positional().size() == 2 && !ParseNumber(command.positional().at(1), 1, kHighestMovementNumber))
        return command.usageError(streams, "NUMBER must be a movement number from 1 to 99999");
    return std::nullopt;
}

QCommandLineOption HalfBoardsOption()
{
    return {QStringLiteral("half-boards"),
            QStringLiteral("Count a switched arrow as switched for half the boards of its round only.")};
}

std::string MovementArgumentPath(const CommandLine &command)
{
    const QStringList positional = command.positional();
    if (positional.size() == 1)
        return positional.at(0).toStdString();
    // ParseMovementCommand has already accepted the number, so the 0 fallback is not reached.
    const int number = ParseNumber(positional.at(1), 1, kHighestMovementNumber).value_or(0);
    return MovementFilePath(command.appPath(), positional.at(0).toStdString(), number);
}

std::unique_ptr<TMovementFile> OpenMovementArgument(const CommandLine &command)
{
    return TMovementFile::Create(MovementArgumentPath(command));
}

} // namespace tavrin::cli
