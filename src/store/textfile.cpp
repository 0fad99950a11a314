#include "store/textfile.h"

#include "store/errors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
Number ParseWhole(std::string_view text, const char *kind)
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

} // namespace

TextFileContents ReadTextFile(const std::string &path)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw EInOutError("Cannot open file \"" + path + "\": " + SystemReason());

    TextFileContents contents;
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && status.st_size > 0)
        contents.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        contents.bytes.append(buffer, count);
    if (std::ferror(file.get()))
        throw EInOutError("Cannot read file \"" + path + "\": " + SystemReason());

    // Two running searches, one per line-end character, each moved on only when passed.
    const std::string_view bytes = contents.bytes;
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
            contents.lines.push_back(bytes.substr(start));
            break;
        }
        contents.lines.push_back(bytes.substr(start, end - start));
        start = end + (end == nextReturn && nextNewLine == end + 1 ? 2 : 1);
    }
    return contents;
}

std::vector<std::string> ReadTextLines(const std::string &path)
{
    const TextFileContents contents = ReadTextFile(path);
    return {contents.lines.begin(), contents.lines.end()};
}

void WriteFileAtomically(const std::string &path, std::string_view bytes)
{
    const std::string temporary = TemporaryNameBeside(path);
    {
        FileHandle file(std::fopen(temporary.c_str(), "wbx"));
        if (!file)
            throw EInOutError("Cannot create file \"" + path + "\": " + SystemReason());
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
                             && std::fflush(file.get()) == 0;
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
    std::size_t start = 0;
    for (;;) {
        if (static_cast<int>(fields.size()) == MaxFieldsPerLine)
            throw ERangeError("line has more than " + std::to_string(MaxFieldsPerLine) + " fields");
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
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
