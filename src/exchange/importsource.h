#pragma once

// What the import readers share: the file as numbered lines, refusals that name the file and
// the line or byte, numbers read strictly, and the names taken from a file's own name.

#include "exchange/importer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TSourceLine {
    int number = 0; // 1-based line of the file
    std::string_view text;
};

class TSourceFile
{
public:
    // Reads the file; refuses a file that cannot be read, is no regular file or is too large.
    explicit TSourceFile(const std::string &path);
    // A file already read.
    TSourceFile(const std::string &path, std::string bytes);

    const std::string &path() const { return m_path; }
    const std::string &bytes() const { return m_bytes; }
    // Every line, empty ones too.
    const std::vector<TSourceLine> &lines() const { return m_lines; }
    // The lines that are not empty after trimming.
    std::vector<TSourceLine> nonEmptyLines() const;

    [[noreturn]] void failFile(const std::string &message) const;
    [[noreturn]] void failLine(int line, const std::string &message) const;
    [[noreturn]] void failByte(std::size_t offset, const std::string &message) const;
    std::string lineMessage(int line, const std::string &message) const;
    // "\"FILE\": ", the start of a message about the whole file.
    std::string where() const;

private:
    void splitLines();

    std::string m_path;
    std::string m_bytes;
    std::vector<TSourceLine> m_lines;
};

std::string_view TrimmedText(std::string_view text);
// The whole text as a number (blanks around it allowed), or nothing.
std::optional<int> NumberOf(std::string_view text);
// The file name without its folder.
std::string FileNameOf(const std::string &path);
// The file name without its folder, cut before its first ".", trimmed.
std::string FileStem(const std::string &path);
// One line enclosed in double quotes, inner ones doubled: a one-line comma text.
std::string Quoted(std::string_view line);
// Lines joined as a comma text that keeps each one whole.
std::string CommaTextOf(const std::vector<std::string> &lines);

// The remainder of value / size taken into 0 .. size - 1, negative values too.
int PositiveRemainder(int value, int size);

// The two-digit number at 1-based character `position` of a line; refuses the line when it is
// shorter or the two characters are not digits.
int TwoDigits(const TSourceFile &file, const TSourceLine &line, std::size_t position);

// Word `index` (0-based) of a line's words as a number from `low` to `high`; refuses the line
// when the word is missing, is no number or lies outside.
int WordNumber(const TSourceFile &file, const TSourceLine &line, const std::vector<std::string> &words,
               std::size_t index, int low, int high);

// Refuses a movement no table record can hold, or one whose numbers no movement reaches.
// `where` prefixes the message.
void CheckParsedMovement(const TParsedMovement &movement, const std::string &where);

// Reads a file already read, in `options.format`; what ReadImportFile does after reading it.
TReadResult ReadImportSource(const TSourceFile &file, const TImportOptions &options);

// Readers of one format each. Each takes the whole file.
TReadResult ReadQorFile(const TSourceFile &file, const TImportOptions &options);
TReadResult ReadScorebridgeFile(const TSourceFile &file);
TReadResult ReadBinaryFile(const TSourceFile &file);
TReadResult ReadGenericFile(const TSourceFile &file, const TImportOptions &options);
TReadResult ReadCyclicJsonFile(const TSourceFile &file, const TImportOptions &options);

TReadResult ReadKelvornFile(const TSourceFile &file);
TReadResult ReadGrecoLatinFile(const TSourceFile &file, const TImportOptions &options);
TReadResult ReadBicyclicFile(const TSourceFile &file, const TImportOptions &options);

// The square file the squares of `file` make, as lines, and its order.
struct TSolsText {
    int order = 0;
    std::vector<std::string> lines;
};
TSolsText BuildSolsText(const TSourceFile &file);

// Round 1 of a one-line Howell definition, from item `first` of `items`: "a-b" tables, "x/y"
// items holding two tables on one set, "R" and "nR" skipping sets. Throws EImportError (prefixed
// by `where`) when the items seat fewer than `tables` tables or a pair outside 1 to `highestPair`.
std::vector<tTableRecord> ReadHowellRoundOne(const std::vector<std::string> &items, std::size_t first, int tables,
                                             int highestPair, const std::string &where);
// "R" skips one set, "nR" n sets; nothing when the item is no skip.
std::optional<int> SkipOf(std::string_view item);
// A table's pairs: "a-b", or one number for both.
bool ReadSeats(std::string_view text, tTableRecord &table);

// A new movement header with the defaults every import starts from.
TMovementRecord ImportHeader();

} // namespace tavrin
