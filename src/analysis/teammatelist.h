#pragma once

// The team-mates list of a teams movement as the team-mates window edits it: one row of two
// pair numbers per table, calculated from the number of groups, and stored in the header's
// TeamMates as "a1,b1,a2,b2,...".

#include <string>
#include <utility>
#include <vector>

namespace tavrin {

class TMovementFile;

using TMateRows = std::vector<std::pair<int, int>>; // row r - 1 holds table r's two pairs

// The header's list as `tables` rows; a row the list does not reach holds 0 and 0.
TMateRows ReadMateRows(const TMovementFile &file, int tables);
// Rewrites the rows of `rows` that the pattern for `tables` tables in `groups` groups
// (stationary pairs or not) reaches; rows the pattern gives beyond the table count are left
// out, and rows it does not reach keep their numbers. Fewer than one group counts as one.
void CalculateMateRows(TMateRows &rows, int tables, int groups, bool stationary);
// "1,4,2,5,3,6": the numbers as they are, in row order, with no trailing comma.
std::string MateRowsText(const TMateRows &rows);
// Stores the rows as the header's TeamMates (SetHeader).
void SaveMateRows(TMovementFile &file, const TMateRows &rows);

} // namespace tavrin
