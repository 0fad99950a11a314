#pragma once

// Append movement: the tables or the rounds of a movement text file (digit lines, or Howell
// definition lines) added to the open movement. The file comes from outside, so it is read and
// checked whole before the movement is touched.

#include <stdexcept>
#include <string>

namespace tavrin {

class TMovementFile;

inline constexpr const char *kAppendFileLabel = "Please select an Qor format file";
inline constexpr const char *kNotAMovementFile = "Not a movement file";
inline constexpr const char *kTablesNotEqual = "Tables not equal";
inline constexpr const char *kIncorrectRounds = "Incorrect number of rounds in movement file";

struct TAppendOptions {
    bool AppendRounds = false; // "Append rounds", else "Append tables"
    bool AddTables = false;    // "Add tables to pair nos"
    bool AddSets = false;      // "Add sets to board nos"
    bool Resequence = false;   // "Resequence pairs"
};

// Why an append was refused; the movement is as it was.
class EAppendError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Appends the file's tables or rounds to `file` in memory (the caller saves it and updates its
// index entry). A file whose name ends ".idv" holds individuals (twelve characters a table),
// any other pairs (six). Throws EAppendError, with the movement unchanged, when the file does not
// fit: the messages of the dialog, or the file name and line of a field that is not a number, a
// line too short for its tables, or a number beyond what a movement holds. EInOutError when the
// file cannot be read.
void AppendMovement(TMovementFile &file, const std::string &textFile, const TAppendOptions &options);

// In every round the E-W pairs are numbered 1, 2, .. from the table that seats E-W pair 1 (table
// 1 when none does), going round to the table before it.
void ResequencePairs(TMovementFile &file);

} // namespace tavrin
