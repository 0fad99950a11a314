#include "store/textfile.h"

#include "store/errors.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <fcntl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tavrin {

namespace {

// Closes a file descriptor at the end of its scope.
class ClosedAtExit
{
public:
    explicit ClosedAtExit(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~ClosedAtExit() { ::close(m_descriptor); }
    ClosedAtExit(const ClosedAtExit &) = delete;
    ClosedAtExit &operator=(const ClosedAtExit &) = delete;

private:
    int m_descriptor;
};

std::string SystemReason()
{
    return std::strerror(errno);
}

EInOutError TooLarge(const std::string &path)
{
    return EInOutError("Cannot read file \"" + path + "\": it is larger than "
                       + std::to_string(kMaxStoreFileBytes / (1024 * 1024)) + " MB, more than any movement or index holds");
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

// Hand-edited files may hold blanks around a number.
std::string_view WithoutBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

template <typename Number>
Number ParseWholeSlowly(std::string_view text, const char *kind)
{
    std::string_view digits = WithoutBlanks(text);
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
    std::string_view digits = WithoutBlanks(text);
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

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// High bit set in each byte of `word` equal to `byte`; only the lowest flag is sure, since a
// match may wrongly flag the bytes above it.
constexpr std::uint64_t MatchFlags(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t zeroed = word ^ (kOnes * byte);
    return (zeroed - kOnes) & ~zeroed & kHighs;
}

// The first byte at or after `position` that is one of `bytes`, or `end`. Fields and lines are
// short, so a few bytes at a time beat a library search per field or line.
template <unsigned char... bytes>
const char *FindFirst(const char *position, const char *end)
{
#if defined(__SSE2__)
    while (end - position >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(position));
        const auto found = static_cast<unsigned>(
            (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(bytes)))) | ...));
        if (found)
            return position + std::countr_zero(found);
        position += 16;
    }
#endif
    while (end - position >= 8) {
        std::uint64_t word;
        std::memcpy(&word, position, sizeof word);
        if (const std::uint64_t flags = (MatchFlags(word, bytes) | ...))
            return position + (std::countr_zero(flags) >> 3);
        position += 8;
    }
    while (position != end && ((*position != static_cast<char>(bytes)) && ...))
        ++position;
    return position;
}

const char *FindTab(const char *position, const char *end)
{
    return FindFirst<'\t'>(position, end);
}

} // namespace

std::string ReadFileBytes(const std::string &path)
{
    // Not blocking, so that opening a FIFO returns at once and is refused below.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EInOutError("Cannot open file \"" + path + "\": " + SystemReason());
    const ClosedAtExit closer(descriptor);
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw EInOutError("Cannot read file \"" + path + "\": " + SystemReason());
    if (!S_ISREG(status.st_mode))
        throw EInOutError("Cannot read file \"" + path + "\": it is not a regular file");
    if (status.st_size > kMaxStoreFileBytes)
        throw TooLarge(path);

    // Read straight into the result; one byte more than the size, so that a file that grew
    // since fstat is seen to have grown and read on.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // A file that grows while it is read is held to the same bound.
            if (bytes.size() > static_cast<std::size_t>(kMaxStoreFileBytes))
                throw TooLarge(path);
            bytes.resize(std::min(2 * bytes.size(), static_cast<std::size_t>(kMaxStoreFileBytes) + 1));
        }
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw EInOutError("Cannot read file \"" + path + "\": " + SystemReason());
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

namespace {

// A bit for each byte equal to `wanted` among the 64 bytes from `from`, up to `end`.
std::uint64_t BytesIn(const char *from, const char *end, char wanted)
{
    std::uint64_t found = 0;
#if defined(__SSE2__)
    if (end - from >= 64) {
        const __m128i pattern = _mm_set1_epi8(wanted);
        for (int part = 0; part < 4; ++part) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 16 * part));
            found |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern)))) << (16 * part);
        }
        return found;
    }
#endif
    const char *const last = end - from > 64 ? from + 64 : end;
    for (const char *position = from; position != last; ++position)
        found |= static_cast<std::uint64_t>(*position == wanted) << (position - from);
    return found;
}

} // namespace

// The line ends of 64 bytes are found at once, so that a file of short lines costs no
// mispredicted branch a line.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    lines.reserve(bytes.size() / 16);
    const char *start = bytes.data();
    const char *const end = bytes.data() + bytes.size();
    std::uint64_t pairedBefore = 0; // bit 0: an LF here ends a CR LF begun in the block before
    for (const char *block = bytes.data(); block < end; block += std::min<std::ptrdiff_t>(64, end - block)) {
        const std::uint64_t returns = BytesIn(block, end, '\r');
        const std::uint64_t feeds = BytesIn(block, end, '\n');
        const bool feedAfter = end - block > 64 && block[64] == '\n';
        // CRs followed by an LF: the pair ends one line.
        const std::uint64_t paired = returns & ((feeds >> 1) | (static_cast<std::uint64_t>(feedAfter) << 63));
        std::uint64_t ends = returns | (feeds & ~(paired << 1) & ~pairedBefore);
        pairedBefore = paired >> 63;
        while (ends) {
            const int at = std::countr_zero(ends);
            lines.emplace_back(start, static_cast<std::size_t>(block + at - start));
            start = block + at + 1 + ((paired >> at) & 1);
            ends &= ends - 1;
        }
    }
    if (start < end)
        lines.emplace_back(start, static_cast<std::size_t>(end - start));
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string &path)
{
    const std::string bytes = ReadFileBytes(path);
    const std::vector<std::string_view> lines = SplitLines(bytes);
    return {lines.begin(), lines.end()};
}

namespace {

// The process that wrote a save temporary "<name>.<pid>.<8 hex digits>.tmp" of `name`.
std::optional<long> TemporaryOwner(std::string_view fileName, std::string_view name)
{
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kHexDigits = 8;
    if (!fileName.starts_with(name) || !fileName.ends_with(kEnd))
        return std::nullopt;
    std::string_view middle = fileName.substr(name.size(), fileName.size() - name.size() - kEnd.size());
    if (middle.size() < kHexDigits + 3 || middle.front() != '.' || middle[middle.size() - kHexDigits - 1] != '.')
        return std::nullopt;
    const std::string_view hex = middle.substr(middle.size() - kHexDigits);
    const std::string_view pid = middle.substr(1, middle.size() - kHexDigits - 2);
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (pid.empty() || pid.size() > 9 || !std::all_of(hex.begin(), hex.end(), isHex)
        || !std::all_of(pid.begin(), pid.end(), isDigit))
        return std::nullopt;
    return std::stol(std::string(pid));
}

bool ProcessAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Temporaries of `path` left by saves that were killed before their rename.
void RemoveStaleTemporaries(const std::string &path)
{
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<long> owner = TemporaryOwner(it->path().filename().string(), name);
        std::error_code statusError;
        if (!owner || ProcessAlive(*owner) || !std::filesystem::is_regular_file(it->symlink_status(statusError)))
            continue;
        std::filesystem::remove(it->path(), statusError);
    }
}

} // namespace

bool IsSaveTemporary(std::string_view fileName)
{
    constexpr std::size_t kTail = std::string_view(".01234567.tmp").size();
    if (fileName.size() <= kTail + 2)
        return false;
    const std::size_t pidDot = fileName.rfind('.', fileName.size() - kTail - 1);
    return pidDot != std::string_view::npos && pidDot > 0 && TemporaryOwner(fileName, fileName.substr(0, pidDot));
}

namespace {

// The file a save replaces: the file a link points to, so that the link stays a link.
std::string SaveTarget(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        throw EInOutError("Cannot write file \"" + path + "\": it is a link to a file that does not exist");
    return target.string();
}

// Writes the pieces one after another, as many as the system takes a call.
bool WriteAll(int descriptor, std::span<const std::string_view> pieces)
{
    std::vector<iovec> vectors;
    vectors.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
    // Pieces before `first` are written, and `written` bytes of that one.
    std::size_t first = 0;
    std::size_t written = 0;
    while (first < pieces.size()) {
        vectors.clear();
        for (std::size_t i = first; i < pieces.size() && vectors.size() < IOV_MAX; ++i) {
            const std::string_view piece = i == first ? pieces[i].substr(written) : pieces[i];
            vectors.push_back({const_cast<char *>(piece.data()), piece.size()});
        }
        const ssize_t count = ::writev(descriptor, vectors.data(), static_cast<int>(vectors.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || (count == 0 && vectors.front().iov_len > 0))
            return false;
        written += static_cast<std::size_t>(count);
        while (first < pieces.size() && written >= pieces[first].size()) {
            written -= pieces[first].size();
            ++first;
        }
    }
    return true;
}

} // namespace

void WriteFileAtomically(const std::string &path, std::string_view bytes)
{
    WriteFileAtomically(path, std::span(&bytes, 1));
}

void WriteFileAtomically(const std::string &path, std::span<const std::string_view> pieces)
{
    const std::string target = SaveTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Write bits, not access(): a user with every right must still not rewrite a file marked read-only.
    if (exists && ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw EInOutError("Cannot write file \"" + path + "\": it is read-only");
    RemoveStaleTemporaries(target);
    const std::string temporary = TemporaryNameBeside(target);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        throw EInOutError("Cannot create file \"" + path + "\": " + SystemReason());
    // The file keeps its permissions, and its bytes are on disk before the rename makes it the file.
    bool written = (!exists || ::fchmod(descriptor, existing.st_mode & 07777) == 0) && WriteAll(descriptor, pieces)
                   && ::fsync(descriptor) == 0;
    std::string reason = written ? std::string() : SystemReason();
    if (::close(descriptor) != 0 && written) {
        written = false;
        reason = SystemReason();
    }
    if (!written) {
        std::remove(temporary.c_str());
        throw EInOutError("Cannot write file \"" + path + "\": " + reason);
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EInOutError("Cannot write file \"" + path + "\": " + error.message());
    }
}

void SyncFileSystem(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        throw EInOutError("Cannot open the folder \"" + folder + "\": " + SystemReason());
    const bool synced = ::syncfs(descriptor) == 0;
    const std::string reason = synced ? std::string() : SystemReason();
    ::close(descriptor);
    if (!synced)
        throw EInOutError("Cannot write the folder \"" + folder + "\" to disk: " + reason);
}

void WriteTextLines(const std::string &path, const std::vector<std::string_view> &lines, std::string_view loaded)
{
    constexpr std::string_view kLineEnd = "\r\n";
    // A line of `loaded` that is followed there by its CR LF is written from there with it;
    // every other line and its CR LF are copied, once, into `joined`.
    const auto endedInLoaded = [&](std::string_view line) {
        const char *const lineEnd = line.data() + line.size();
        return std::less_equal<>()(loaded.data(), line.data()) && std::less_equal<>()(lineEnd, loaded.data() + loaded.size())
               && loaded.substr(static_cast<std::size_t>(lineEnd - loaded.data())).starts_with(kLineEnd);
    };
    std::size_t joinedSize = 0;
    for (std::string_view line : lines) {
        if (!endedInLoaded(line))
            joinedSize += line.size() + kLineEnd.size();
    }
    std::string joined(joinedSize, '\0');
    char *position = joined.data();
    // Each piece is a run of lines that follow one another in `loaded` or in `joined`.
    std::vector<std::string_view> pieces;
    const auto add = [&](const char *start, std::size_t size) {
        if (!pieces.empty() && pieces.back().data() + pieces.back().size() == start)
            pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + size);
        else
            pieces.emplace_back(start, size);
    };
    for (std::string_view line : lines) {
        if (endedInLoaded(line)) {
            add(line.data(), line.size() + kLineEnd.size());
        } else {
            char *const start = position;
            position = std::copy(line.begin(), line.end(), position);
            position = std::copy(kLineEnd.begin(), kLineEnd.end(), position);
            add(start, static_cast<std::size_t>(position - start));
        }
    }
    WriteFileAtomically(path, pieces);
}

void AppendField(std::string &line, std::string_view field)
{
    const char *const end = field.data() + field.size();
    if (FindFirst<'\t', '\r', '\n'>(field.data(), end) == end) {
        line += field;
    } else {
        for (char c : field)
            line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    line += '\t';
}

void AppendField(std::string &line, std::int64_t field)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, field);
    assert(error == std::errc() && "24 places hold any 64-bit number");
    line.append(digits, end);
    line += '\t';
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

std::uint64_t FieldCursor::TabsIn(const char *from, const char *end, const char *readable)
{
    // Reading on past the line to the end of the bytes is cheaper than stopping at the line's end.
    const std::uint64_t tabs = BytesIn(from, readable, '\t');
    return end - from >= 64 ? tabs : tabs & ((std::uint64_t{1} << (end - from)) - 1);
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
    std::string_view digits = WithoutBlanks(text);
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
