/*
 * Reads a movement's header and every table record into memory once, so the export writers index
 * round and table directly and never search the file again. It refuses counts beyond what the
 * writers' loops accept. It also supplies the shared formatting helpers: printf into a string,
 * board-set letters and lines joined with CR LF.
 */
#include "exchange/exportmovement.h"

#include "store/commatext.h"
#include "store/errors.h"

#include <cstdarg>
#include <cstdio>

namespace tavrin {

namespace {

// Players and board sets drive loops of the pages; no movement comes near this.
constexpr int kMaxCount = 999;

// Accepts 0 to high, both ends included.
void RequireCount(int value, int high, const char *what)
{
    if (value < 0 || value > high)
        throw ERangeError(std::string("Cannot export a movement of ") + std::to_string(value) + " " + what
                          + ": 0 to " + std::to_string(high) + " can be written");
}

} // namespace

TExportMovement::TExportMovement(const TMovementFile &movement)
    : m_file(movement)
{
    const TMovementRecord *header = movement.GetHeader();
    // A file without a header cannot be exported.
    if (!header)
        throw EControlException("Header not found");
    m_header = *header;
    RequireCount(m_header.Tables, MaxKeyNumber, "tables");
    RequireCount(m_header.Rounds, MaxKeyNumber, "rounds");
    RequireCount(m_header.Players, kMaxCount, "players");
    RequireCount(m_header.BrdSets, kMaxCount, "board sets");
    // Finding a table only moves the file's current line, which the export does not use.
    auto &file = const_cast<TMovementFile &>(movement);
    // The records are stored round by round: with 4 tables, round 2 table 3 sits at index 6.
    m_tables.resize(static_cast<std::size_t>(m_header.Rounds) * m_header.Tables);
    for (int round = 1; round <= m_header.Rounds; ++round) {
        for (int table = 1; table <= m_header.Tables; ++table) {
            tTableRecord &slot = m_tables[(round - 1) * m_header.Tables + (table - 1)];
            // A table the file lacks keeps a default record; Round and Table are set either way,
            // so every slot carries its place.
            if (const tTableRecord *record = file.FindTable(round, table))
                slot = *record;
            slot.Round = round;
            slot.Table = table;
        }
    }
}

const tTableRecord &TExportMovement::table(int round, int table) const
{
    // One shared default record is returned for every out-of-range request.
    static const tTableRecord empty;
    if (round < 1 || round > m_header.Rounds || table < 1 || table > m_header.Tables)
        return empty;
    return m_tables[static_cast<std::size_t>(round - 1) * m_header.Tables + (table - 1)];
}

std::string TExportMovement::firstNameLine() const
{
    return FirstCommaTextLine(m_header.Name);
}

std::string Formatted(const char *format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // An output of 256 bytes or more, or a format error, throws instead of being cut short.
    if (length < 0 || length >= static_cast<int>(sizeof buffer))
        throw ERangeError("A field of the export is too long");
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string SetLetter(int boardSet)
{
    // Set 1 gives 65, which is "A"; sets from -64 to 191 pass the check.
    const int code = 64 + boardSet;
    if (code < 0 || code > 255)
        throw ERangeError("Board set " + std::to_string(boardSet) + " has no letter");
    return std::string(1, static_cast<char>(code));
}

std::string JoinLines(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (const std::string &line : lines) {
        bytes += line;
        // Every line, the last one included, ends with CR LF.
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace tavrin
