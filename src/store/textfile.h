#pragma once

// Plain 8-bit text files of the store: line reading, TAB-separated fields, numbers written
// the same way whatever the locale, and saves that never leave a half-written file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A line of a stored file splits into at most this many fields.
constexpr int MaxFieldsPerLine = 31;

// Reads the whole file; CR, LF and CR LF each end a line. Throws EInOutError naming the file.
std::vector<std::string> ReadTextLines(const std::string &path);

// No movement, index or list the store reads comes near this size.
constexpr long long kMaxStoreFileBytes = 16LL * 1024 * 1024;

// The bytes of a whole file. Throws EInOutError naming the file, at once for anything but a
// regular file (a FIFO, a device) and for a file above kMaxStoreFileBytes.
std::string ReadFileBytes(const std::string &path);
// The lines of `bytes` as views into them; CR, LF and CR LF each end a line.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The one writer of every document (movement, index, lists, templates, archives): writes the
// bytes to a temporary file beside `path`, syncs it to disk and renames it into place, so the
// old file stays whole if anything fails; first removes temporaries of `path` whose saving
// process has ended. A link is kept: the file it points to is replaced. The file keeps its
// permissions. Throws EInOutError naming the file, before writing anything for a read-only file
// or a link that leads nowhere.
void WriteFileAtomically(const std::string &path, std::string_view bytes);

// Puts every written byte of the file system holding `folder` on disk. Files written without a
// sync of their own (a staging folder filled before it is moved into place) are made durable
// with one call. Throws EInOutError naming the folder.
void SyncFileSystem(const std::string &folder);

// True for the name of a temporary file a save writes before its rename; such files are never
// listed, and stale ones of a file are removed by its next save.
bool IsSaveTemporary(std::string_view fileName);

// Joins the lines, each ended by CR LF, and writes them with WriteFileAtomically.
void WriteTextLines(const std::string &path, const std::vector<std::string_view> &lines);

// The fields of one line, viewing the line's text.
class FieldList
{
public:
    std::size_t size() const { return m_count; }
    std::string_view operator[](std::size_t position) const { return {m_starts[position], m_lengths[position]}; }
    void push_back(std::string_view field)
    {
        m_starts[m_count] = field.data();
        m_lengths[m_count] = field.size();
        ++m_count;
    }

private:
    // Left uninitialised: only the first m_count places are ever read, and lines are many.
    std::array<const char *, MaxFieldsPerLine> m_starts;
    std::array<std::size_t, MaxFieldsPerLine> m_lengths;
    std::size_t m_count = 0;
};

// Appends the field and its TAB. A TAB, CR or LF inside the field is written as a blank, so
// that the line always reads back as the same fields.
void AppendField(std::string &line, std::string_view field);

// Splits at TAB: the text after the last TAB (empty for a well-formed line) is the last field.
// Throws ERangeError when the line holds more than MaxFieldsPerLine fields.
FieldList SplitFields(std::string_view line);

// Strict conversions of one field, blanks around the number allowed; throw EConvertError
// quoting the text.
int ParseInteger(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
double ParseReal(std::string_view text);
// An integer that must lie in 0..255; outside it throws ERangeError.
std::uint8_t ParseByte(std::string_view text);
// An integer stored modulo 256.
std::uint8_t ParseByteModulo(std::string_view text);

// "%5.4f" with "." as the decimal point whatever the locale.
std::string FormatReal(double value);

// Prefixes "FILE, line N: " to a message about one line of a file.
std::string LineContext(const std::string &path, int lineNumber);

// Runs `parse` and rethrows any store error with the file and line in front of its message.
template <typename Parse>
auto WithLineContext(const std::string &path, int lineNumber, Parse &&parse) -> decltype(parse());

} // namespace tavrin

#include "store/textfile_impl.h"
