#pragma once

// The Howells and individuals Mitchells of the shipped Standard library: complete, stanza and
// reduced Howells whose first round the search found, and individuals Mitchells with the factory moves,
// each named, described and checked before it is shipped.

#include <memory>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// Complete Howells for 4 to 15 tables (3 tables has none), the stanza forms that make a complete
// Howell, reduced ones where a round 1 exists for about three quarters of the rounds, and
// individuals Mitchells for 5, 7 and 11 tables.
// Descriptions come from the templates in `appPath` when it is given. Throws EMovementException
// naming the movement when one fails the board or pair checks.
std::vector<std::unique_ptr<TMovementFile>> ShippedHowells(const std::string &appPath);

} // namespace tavrin
