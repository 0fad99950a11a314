#pragma once

// Plain 8-bit text files of the store: line reading, TAB-separated fields, numbers written
// the same way whatever the locale, and saves that never leave a half-written file.

#include <array>
#include <cassert>
#include <bit>
#include <cstring>
#include <cstdint>
#include <span>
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
// The same for bytes given in pieces, written one after another without joining them.
void WriteFileAtomically(const std::string &path, std::span<const std::string_view> pieces);

// Puts every written byte of the file system holding `folder` on disk. Files written without a
// sync of their own (a staging folder filled before it is moved into place) are made durable
// with one call. Throws EInOutError naming the folder.
void SyncFileSystem(const std::string &folder);

// True for the name of a temporary file a save writes before its rename; such files are never
// listed, and stale ones of a file are removed by its next save.
bool IsSaveTemporary(std::string_view fileName);

// Writes the lines, each ended by CR LF, with WriteFileAtomically. Lines that are views into
// `loaded` (a file as read) and that are followed there by CR LF are written from there, a run
// at a time, without copying them.
void WriteTextLines(const std::string &path, const std::vector<std::string_view> &lines, std::string_view loaded = {});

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

// Reads the fields of a line one after another, for loaders that take a well-formed line in
// one pass and leave anything else to SplitFields and the strict conversions, which say what is
// wrong. Each Take returns false, and leaves the cursor where it was, when the next field is not
// what it asks for or is not ended by a TAB.
class FieldCursor
{
public:
    // `bytes` holds the line; what follows the line in it may be read ahead but is never used.
    FieldCursor(std::string_view line, std::string_view bytes)
        : m_position(line.data())
        , m_end(line.data() + line.size())
        , m_readable(bytes.data() + bytes.size())
        , m_window(line.data())
        , m_tabs(TabsIn(m_window, m_end, m_readable))
    {
        assert(bytes.data() <= line.data() && m_end <= m_readable && "the line lies inside the bytes");
    }
    explicit FieldCursor(std::string_view line)
        : FieldCursor(line, line)
    {
    }

    // Numbers are inlined into the loaders' one pass, where they run for nearly every field.
    // A field of 1 to 9 digits and nothing else: no blanks, no sign.
    [[gnu::always_inline]] bool TakeNumber(int &value) { return TakeDigits(value, 1, 9); }
    // A field of exactly `width` digits (1 to 9).
    [[gnu::always_inline]] bool TakeNumber(int &value, std::size_t width)
    {
        assert(width >= 1 && width <= 9 && "a key has 1 to 9 digits");
        return TakeDigits(value, width, width);
    }
    [[gnu::always_inline]] bool TakeText(std::string_view &field)
    {
        const char *const tab = NextTab();
        if (!tab)
            return false;
        field = std::string_view(m_position, static_cast<std::size_t>(tab - m_position));
        PassTab(tab);
        return true;
    }
    // True once the last TAB has been passed and nothing follows it.
    bool AtEnd() const { return m_position == m_end; }

private:
    // A bit for each TAB among the 64 bytes from `from`, up to `end`.
    static std::uint64_t TabsIn(const char *from, const char *end, const char *readable);
    // The TAB that ends the field at the cursor, or nullptr when the line has none.
    [[gnu::always_inline]] const char *NextTab()
    {
        while (m_tabs == 0) {
            if (m_end - m_window <= 64)
                return nullptr;
            m_window += 64;
            m_tabs = TabsIn(m_window, m_end, m_readable);
        }
        return m_window + std::countr_zero(m_tabs);
    }
    void PassTab(const char *tab)
    {
        m_position = tab + 1;
        m_tabs &= m_tabs - 1;
    }
    [[gnu::always_inline]] bool TakeDigits(int &value, std::size_t fewest, std::size_t most);
    bool TakeDigitsOneByOne(int &value, const char *tab);

    const char *m_position;
    const char *m_end;
    const char *m_readable;
    // The TABs ahead of the cursor in the 64 bytes from m_window. Every field's end is found
    // from them without waiting for the field before it to be read, so the fields of a line
    // are read side by side rather than one after another.
    const char *m_window;
    std::uint64_t m_tabs;
};

// Eight bytes at a time: the digits of a stored number are checked and converted without a
// branch per digit, which the varying widths of the fields would mispredict.
inline bool FieldCursor::TakeDigits(int &value, std::size_t fewest, std::size_t most)
{
    const char *const tab = NextTab();
    if (!tab)
        return false;
    const auto digits = static_cast<std::size_t>(tab - m_position);
    // One comparison for fewest <= digits <= most, as fewest is at least 1.
    if (digits - fewest > most - fewest)
        return false;
    if (std::endian::native != std::endian::little || digits > 8 || m_readable - m_position < 8)
        return TakeDigitsOneByOne(value, tab);
    constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
    std::uint64_t word;
    std::memcpy(&word, m_position, sizeof word);
    // Bytes below '0' or above '9'; only the lowest flag is sure, as a borrow or carry may
    // wrongly flag the bytes above it.
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t notDigits = (((word - kEachByte * '0') & ~word) | ((word + kEachByte * (127 - '9')) | word)) & kHighs;
    if (static_cast<std::size_t>(std::countr_zero(notDigits) >> 3) < digits)
        return false;
    // The digits, first one highest, moved to the top with zeros below, then combined in pairs,
    // fours and eights.
    std::uint64_t number = (word - kEachByte * '0') << (8 * (8 - digits));
    number = number * 10 + (number >> 8);
    number = (((number & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
              + (((number >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
             >> 32;
    value = static_cast<int>(number);
    PassTab(tab);
    return true;
}

inline bool FieldCursor::TakeDigitsOneByOne(int &value, const char *tab)
{
    unsigned number = 0;
    for (const char *position = m_position; position != tab; ++position) {
        if (static_cast<unsigned char>(*position - '0') >= 10)
            return false;
        number = number * 10 + static_cast<unsigned>(*position - '0');
    }
    value = static_cast<int>(number);
    PassTab(tab);
    return true;
}

// Appends the field and its TAB. A TAB, CR or LF inside the field is written as a blank, so
// that the line always reads back as the same fields.
void AppendField(std::string &line, std::string_view field);
// Appends the number in decimal and its TAB.
void AppendField(std::string &line, std::int64_t field);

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
