/*
 * Builds a text sort key for each fixed-width record and orders the records by it. FieldStarts
 * gives each field's 1-based offset. SortKeyPiece cuts one field out of a record and encodes it
 * for its direction. SortKey joins the pieces of the sort levels in level order. OrderRecords
 * uppercases every key, stable-sorts record indices by byte comparison of the keys, and
 * WriteDataFile writes the result out.
 */
#include "reports/recordorder.h"

#include "store/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <numeric>

namespace tavrin {

namespace {

// A zero or negative exponent gives 1. Callers here pass at most 8, so the product stays far
// inside long long.
long long PowerOfTen(int exponent)
{
    long long value = 1;
    for (int step = 0; step < exponent; ++step)
        value *= 10;
    return value;
}

// Strips spaces only, not tabs. An empty or all-space view becomes empty.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A blank or unreadable number counts as 0.
long long IntegerValue(std::string_view piece)
{
    const std::string_view text = Trimmed(piece);
    long long value = 0;
    const char *begin = text.data();
    // from_chars accepts a leading minus but not a plus, so one plus sign is skipped by hand.
    if (!text.empty() && text.front() == '+')
        ++begin;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    // The whole trimmed text must be consumed, so trailing junk such as "12a" also counts as 0.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return value;
}

// The key is always length + 1 digits wide. Ascending adds 10^(d-1) - 1 so that negatives down to
// that offset stay non-negative. With length 3 this adds 99, so 5 becomes 104 and -5 becomes 94,
// padded to "0104" and "0094". Descending subtracts the value from a larger constant, so larger
// values give smaller keys. With length 3, 5 gives 9999 - 99 - 5 = 9895 and 10 gives 9890.
std::string IntegerPiece(std::string_view piece, int length, bool ascending)
{
    const long long value = IntegerValue(piece);
    long long keyed = 0;
    if (ascending) {
        const int digits = std::min(length, 8);
        keyed = value + (PowerOfTen(digits - 1) - 1);
    } else {
        const int digits = std::min(length, 7);
        keyed = (PowerOfTen(digits + 1) - 1) - (PowerOfTen(digits - 1) - 1) - value;
    }
    const std::string padded = std::string(static_cast<std::size_t>(length) + 1, '0') + std::to_string(keyed);
    return padded.substr(padded.size() - (static_cast<std::size_t>(length) + 1));
}

// Reverses the order within digits and within capital letters ('0' swaps with '9', 'A' with 'Z'),
// so a byte-ascending sort of the result runs descending. Any other byte becomes 128 - c, wrapped
// to a byte.
char Mirrored(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<char>(105 - c);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(155 - c);
    return static_cast<char>((128 - c) & 0xFF);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Example: field lengths 5, 3 and 4 give starts 1, 6 and 9.
std::vector<int> FieldStarts(const std::vector<TDataField> &fields)
{
    std::vector<int> starts;
    int start = 1;
    for (const TDataField &field : fields) {
        starts.push_back(start);
        start += field.length;
    }
    return starts;
}

std::string SortKeyPiece(std::string_view record, const TDataField &field, int start, bool ascending)
{
    // A start below 1 is treated as 1. A field that begins past the record's end gives an empty
    // piece, and one that runs past the end is cut short.
    const std::size_t from = static_cast<std::size_t>(std::max(1, start) - 1);
    std::string piece(from < record.size() ? record.substr(from, static_cast<std::size_t>(field.length)) : "");
    if (field.type == ftInteger)
        return IntegerPiece(piece, field.length, ascending);
    if (ascending)
        return piece;
    // Letters are uppercased before mirroring, so descending text ignores letter case just as the
    // final comparison does.
    for (char &c : piece)
        c = Mirrored(static_cast<unsigned char>(Upper(c)));
    return piece;
}

std::string SortKey(std::string_view record, const std::vector<TDataField> &fields,
                    const std::vector<TSortLevel> &levels)
{
    const std::vector<int> starts = FieldStarts(fields);
    std::string key;
    for (const TSortLevel &level : levels) {
        // A level that names a field outside the list is skipped rather than failing.
        if (level.field < 0 || level.field >= static_cast<int>(fields.size()))
            continue;
        key += SortKeyPiece(record, fields[level.field], starts[level.field], level.ascending);
    }
    return key;
}

std::vector<std::string> OrderRecords(std::vector<std::string> records, const std::vector<TDataField> &fields,
                                      const std::vector<TSortLevel> &levels)
{
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const std::string &record : records) {
        std::string key = SortKey(record, fields, levels);
        // Uppercasing after encoding makes the comparison blind to letter case for ascending text
        // pieces.
        std::transform(key.begin(), key.end(), key.begin(), Upper);
        keys.push_back(std::move(key));
    }
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of records so each key stays paired with its record. stable_sort
    // keeps records with equal keys in their input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                            [](char x, char y) {
                                                // Bytes are compared as unsigned, so values above
                                                // 127 sort after ASCII.
                                                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                            });
    });
    std::vector<std::string> ordered;
    ordered.reserve(records.size());
    for (std::size_t index : order)
        ordered.push_back(std::move(records[index]));
    return ordered;
}

void WriteDataFile(const std::string &path, const std::vector<std::string> &records)
{
    // The target folder is created first. The lines are views into the caller's strings, which
    // stay alive for the whole write.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    std::vector<std::string_view> lines(records.begin(), records.end());
    WriteTextLines(path, lines);
}

} // namespace tavrin
