#include "exchange/exportwriter.h"

#include "store/errors.h"

namespace tavrin {

// No export format is written yet: every format fails before any file is created.
void WriteExport(const TMovementFile &, std::uint8_t format, const std::string &)
{
    throw EInOutError("Export format " + std::to_string(format) + " is not available yet");
}

} // namespace tavrin
