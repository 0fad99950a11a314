#pragma once

// The export writer: a movement in one of the scoring programs' text formats.

#include <cstdint>
#include <string>

namespace tavrin {

class TMovementFile;

// Writes `movement` in export format `format` (a ScorerType code) to `fileName`, replacing any
// file there. Throws EInOutError when the format cannot be written or the file cannot be
// created; no file is left behind then.
void WriteExport(const TMovementFile &movement, std::uint8_t format, const std::string &fileName);

} // namespace tavrin
