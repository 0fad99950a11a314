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

// Refuses a movement no table record can hold, or one whose numbers no movement reaches.
// `where` prefixes the message.
void CheckParsedMovement(const TParsedMovement &movement, const std::string &where);

// Readers of one format each. Each takes the whole file.
TReadResult ReadQorFile(const TSourceFile &file, const TImportOptions &options);
TReadResult ReadScorebridgeFile(const TSourceFile &file);
TReadResult ReadBinaryFile(const TSourceFile &file);
TReadResult ReadGenericFile(const TSourceFile &file, const TImportOptions &options);
TReadResult ReadCyclicJsonFile(const TSourceFile &file, const TImportOptions &options);

// A new movement header with the defaults every import starts from.
TMovementRecord ImportHeader();

} // namespace tavrin
