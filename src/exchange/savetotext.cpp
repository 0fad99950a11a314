#include "store/movementfile.h"

#include "store/errors.h"

namespace tavrin {

// No export format is written yet: every format fails before any file is created.
void TMovementFile::SaveToText(std::uint8_t format, const std::string &) const
{
    throw EInOutError("Export format " + std::to_string(format) + " is not available yet");
}

} // namespace tavrin
