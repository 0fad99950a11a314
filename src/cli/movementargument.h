#pragma once

// Commands that work on one movement take it as FILE.mvt or as LIBRARY NUMBER.

#include "cli/command.h"

#include <memory>
#include <optional>
#include <string>

namespace tavrin {
class TMovementFile;
}

namespace tavrin::cli {

// Declares the positional arguments FILE.mvt | LIBRARY NUMBER and parses the command line; an
// exit code when the command must end here (after --help, or a usage error on standard error).
std::optional<int> ParseMovementCommand(CommandLine &command, const QStringList &arguments, Streams streams);

// --half-boards of the analysis commands: the editor's "Switch half boards".
QCommandLineOption HalfBoardsOption();

// The file the arguments name: FILE.mvt as given, or the library's movement file under the
// data folder. Throws EInOutError for a library name that is not one plain folder name.
std::string MovementArgumentPath(const CommandLine &command);

// Loads that movement; throws as TMovementFile::Create does.
std::unique_ptr<TMovementFile> OpenMovementArgument(const CommandLine &command);

} // namespace tavrin::cli
