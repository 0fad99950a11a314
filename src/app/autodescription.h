#pragma once

// The automatic description of a movement: a template file in the data folder, named after the
// movement type, whose lines are filled in from the movement's header.
//
// Template lines: a line without "<" is text; "<if oddtables>", "<if eventables>",
// "<if mod4tables>", "<if notmod4tables>", "<if 1winner>", "<if 2winner>", "<if barometer>" and
// "<if notbarometer>" start a condition and "<endif>" ends it (conditions do not nest: each
// replaces the one before); any other line has its placeholders filled: <halftables>,
// <halftables+1>, <tables>, <tables-3> .. <tables+2>, <rounds>, <halfrounds>, <winners>,
// <players-1>, <players>, <boardsperset>, <movement> (the type name) and <name>. A line with "<"
// but no ">" is always output as it stands.

#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// The template's path: the data folder's "<type name>.txt", found without regard to case; empty
// when the type has no name or its name cannot be a file name.
std::string DescriptionTemplatePath(const std::string &appPath, int movementType);
// The same for a type name (Windows-1252).
std::string DescriptionTemplatePathForName(const std::string &appPath, const std::string &typeName);

// Fills `lines` (Windows-1252 text) from the template of `movementType` for `movement` with the
// name `name`. Returns false, leaving `lines` untouched, when there is no template. Throws
// EInOutError when the template exists but cannot be read.
bool AutoDescription(const std::string &appPath, int movementType, const std::string &name,
                     TMovementFile &movement, std::vector<std::string> &lines);

// Every table of round 1 plays the same board set (false without round 1 or its tables).
bool IsBarometer(TMovementFile &movement);

} // namespace tavrin
