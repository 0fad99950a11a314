#pragma once

#include "store/errors.h"
#include "store/movementfile.h"

namespace tavrin {

// The header of a movement file; a file without one cannot be analysed.
inline const TMovementRecord &HeaderOf(const TMovementFile &file)
{
    const TMovementRecord *header = file.GetHeader();
    if (!header)
        throw EControlException("Header not found");
    return *header;
}

} // namespace tavrin
