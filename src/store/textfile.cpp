#include "store/textfile.h"

#include "store/errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemReason()
{
    return std::strerror(errno);
}

std::string TemporaryNameBeside(const std::string &path)
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.%08llx.tmp", static_cast<int>(getpid()),
                  static_cast<unsigned long long>(generator() & 0xffffffffULL));
    return path + suffix;
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t shown = 40;
    std::string result = "'";
    for (char c : text.substr(0, shown))
        result += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (text.size() > shown)
        result += "...";
    return result + "'";
}

template <typename Number>
Number ParseWholeSlowly(std::string_view text, const char *kind)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw EConvertError(Quoted(text) + " is not a valid " + kind + " value");
    return value;
}

// A sign, then digits only; stored fields are short, so a plain loop beats the library.
template <typename Number>
Number ParseWhole(std::string_view text, const char *kind)
{
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative))
        digits.remove_prefix(1);
    constexpr std::size_t kSafeDigits = 18; // fits a 64-bit accumulator
    if (digits.empty() || digits.size() > kSafeDigits)
        return ParseWholeSlowly<Number>(text, kind);
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw EConvertError(Quoted(text) + " is not a valid " + kind + " value");
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<Number>::min() || value > std::numeric_limits<Number>::max())
        throw EConvertError(Quoted(text) + " is not a valid " + kind + " value");
    return static_cast<Number>(value);
}

// Fields are short, so eight bytes at a time beat a library search per field.
const char *FindTab(const char *position, const char *end)
{
    constexpr std::uint64_t kTabs = 0x0909090909090909ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (end - position >= 8) {
        std::uint64_t word;
        std::memcpy(&word, position, sizeof word);
        const std::uint64_t tabsZeroed = word ^ kTabs;
        // The lowest flagged byte is the first TAB; flags above it may be false.
        const std::uint64_t flags = (tabsZeroed - kOnes) & ~tabsZeroed & kHighs;
        if (flags)
            return position + (std::countr_zero(flags) >> 3);
        position += 8;
    }
    while (position != end && *position != '\t')
        ++position;
    return position;
}

} // namespace

std::string ReadFileBytes(const std::string &path)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw EInOutError("Cannot open file \"" + path + "\": " + SystemReason());

    std::string bytes;
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    if (std::ferror(file.get()))
        throw EInOutError("Cannot read file \"" + path + "\": " + SystemReason());
    return bytes;
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    // Two running searches, one per line-end character, each moved on only when passed.
    std::size_t nextReturn = bytes.find('\r');
    std::size_t nextNewLine = bytes.find('\n');
    std::size_t start = 0;
    while (start < bytes.size()) {
        if (nextReturn < start)
            nextReturn = bytes.find('\r', start);
        if (nextNewLine < start)
            nextNewLine = bytes.find('\n', start);
        const std::size_t end = std::min(nextReturn, nextNewLine);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (end == nextReturn && nextNewLine == end + 1 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string &path)
{
    const std::string bytes = ReadFileBytes(path);
    const std::vector<std::string_view> lines = SplitLines(bytes);
    return {lines.begin(), lines.end()};
}

void WriteFileAtomically(const std::string &path, std::string_view bytes)
{
    const std::string temporary = TemporaryNameBeside(path);
    {
        FileHandle file(std::fopen(temporary.c_str(), "wbx"));
        if (!file)
            throw EInOutError("Cannot create file \"" + path + "\": " + SystemReason());
        // The bytes reach the disk before the rename, so a crash leaves the old file or the new
        // one, never an empty one.
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
                             && std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
        const std::string reason = SystemReason();
        if (std::fclose(file.release()) != 0 || !written) {
            std::remove(temporary.c_str());
            throw EInOutError("Cannot write file \"" + path + "\": " + reason);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EInOutError("Cannot write file \"" + path + "\": " + error.message());
    }
}

void WriteTextLines(const std::string &path, const std::vector<std::string_view> &lines)
{
    std::size_t size = 0;
    for (std::string_view line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    WriteFileAtomically(path, bytes);
}

FieldList SplitFields(std::string_view line)
{
    FieldList fields;
    const char *fieldStart = line.data();
    const char *const end = line.data() + line.size();
    for (const char *tab = FindTab(fieldStart, end); tab != end; tab = FindTab(fieldStart, end)) {
        if (static_cast<int>(fields.size()) == MaxFieldsPerLine - 1)
            throw ERangeError("line has more than " + std::to_string(MaxFieldsPerLine) + " fields");
        fields.push_back(std::string_view(fieldStart, static_cast<std::size_t>(tab - fieldStart)));
        fieldStart = tab + 1;
    }
    fields.push_back(std::string_view(fieldStart, static_cast<std::size_t>(end - fieldStart)));
    return fields;
}

int ParseInteger(std::string_view text)
{
    return ParseWhole<int>(text, "integer");
}

std::int64_t ParseInt64(std::string_view text)
{
    return ParseWhole<std::int64_t>(text, "integer");
}

double ParseReal(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()
        || !std::isfinite(value))
        throw EConvertError(Quoted(text) + " is not a valid floating point value");
    return value;
}

std::uint8_t ParseByte(std::string_view text)
{
    const int value = ParseInteger(text);
    if (value < 0 || value > 255)
        throw ERangeError(Quoted(text) + " is outside 0 to 255");
    return static_cast<std::uint8_t>(value);
}

std::uint8_t ParseByteModulo(std::string_view text)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(ParseInteger(text)) & 0xffu);
}

std::string FormatReal(double value)
{
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (error != std::errc())
        throw ERangeError("number too large to write");
    std::string text(buffer, end);
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), ' ');
    return text;
}

std::string LineContext(const std::string &path, int lineNumber)
{
    return "\"" + path + "\", line " + std::to_string(lineNumber) + ": ";
}

} // namespace tavrin
