/*
 * Reads and writes zip archives through libzip. TZipArchive opens an archive read-only and holds
 * its handle until destruction; Entries gathers names, declared sizes and Unix link flags.
 * ExtractAll parses and checks every entry name, then checks every target for links, and only
 * after both passes creates folders and hands each file to ExtractEntry, which streams it in
 * chunks bounded by its declared size. TZipWriter keeps its members in memory until Commit, which
 * builds the archive into a memory buffer and passes the finished bytes to WriteFileAtomically.
 */
#include "store/zip.h"

#include "store/errors.h"
#include "store/paths.h"
#include "store/textfile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace tavrin {

namespace fs = std::filesystem;

namespace {

// Each read asks for at most this many bytes, so ExtractEntry streams a large entry instead of
// holding it whole.
constexpr zip_uint64_t kChunkSize = 64 * 1024;

// The folders and file name of a stored path, with "." and ".." resolved; nothing when the path
// is absolute, climbs above its root or holds a control character. A name ending in a separator
// is a folder entry.
struct StoredPath {
    std::vector<std::string> components;
    // Set when the stored name ends in a separator; the components then name the folder itself.
    bool folder = false;
};

// Names such as "C:x" or "c:" count as absolute even without a leading separator.
bool IsDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
           && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Example: "a/./b/../c.txt" gives {a, c.txt}; "a//b" gives {a, b}, as empty components are
// skipped; "a/../../x" fails at the second "..", since the list is already empty then.
std::optional<StoredPath> ParseStoredPath(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || IsDriveLetter(name))
        return std::nullopt;
    StoredPath path;
    path.folder = name.back() == '/' || name.back() == '\\';
    std::string component;
    // Closes the component gathered so far; returns false only for a ".." with nothing left to
    // climb out of.
    auto finish = [&]() -> bool {
        if (component == "..") {
            if (path.components.empty())
                return false;
            path.components.pop_back();
        } else if (!component.empty() && component != ".") {
            path.components.push_back(component);
        }
        component.clear();
        return true;
    };
    for (char c : name) {
        // A control character rejects the whole name, not just this component.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
        if (c == '/' || c == '\\') {
            if (!finish())
                return std::nullopt;
            continue;
        }
        component += c;
    }
    // The text after the last separator is a component too; for a folder name it is empty and
    // skipped.
    if (!finish())
        return std::nullopt;
    return path;
}

// Makes "\" and "/" compare equal; case, "." and ".." are left alone, so "a/./b" does not match
// "a/b".
std::string SameEntryName(std::string_view name)
{
    std::string normal(name);
    for (char &c : normal) {
        if (c == '\\')
            c = '/';
    }
    return normal;
}

// Compares by path elements, not text, so "/data/lib" is not inside "/data/li"; the root itself
// counts as inside. Callers pass canonical paths.
bool IsInside(const fs::path &root, const fs::path &path)
{
    auto rootPart = root.begin();
    auto part = path.begin();
    for (; rootPart != root.end(); ++rootPart, ++part) {
        if (part == path.end() || *part != *rootPart)
            return false;
    }
    return true;
}

// The folder, created when missing, after checking that no folder link inside the target leads
// elsewhere.
std::string PrepareFolder(const fs::path &root, const std::vector<std::string> &components)
{
    std::string folder = root.string();
    for (const std::string &component : components) {
        // Each level is joined to the folder as ResolveCase returned it, so deeper levels build on
        // that name.
        folder = ResolveCase(JoinPath(folder, component));
        std::error_code error;
        // The error is ignored because the folder may already exist; is_directory below is the
        // test that counts.
        fs::create_directory(folder, error);
        if (!fs::is_directory(folder, error))
            throw EInOutError("Cannot create the folder " + folder);
    }
    std::error_code error;
    // Resolving the links of the finished folder catches a folder link that leads away from root.
    const fs::path real = fs::canonical(folder, error);
    if (error || !IsInside(root, real))
        throw EInOutError("The folder " + folder + " lies outside " + root.string());
    return folder;
}

// symlink_status looks at the path itself, not at its target; a missing path gives false.
bool IsLink(const std::string &path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Refuses to write through a link: the existing file or folder a stored path reaches (found
// without regard to case, as the writing finds it) must not be one.
void RequireNoLinkOnTheWay(const std::string &archive, const fs::path &root, const std::vector<std::string> &components)
{
    std::string path = root.string();
    for (const std::string &component : components) {
        // A component that does not exist yet is no link, and checking goes on with the joined
        // name for deeper levels.
        path = ResolveCase(JoinPath(path, component));
        if (IsLink(path))
            throw EInOutError("The archive " + archive + " would write through the link " + path);
    }
}

// Owns one opened entry for the length of a read and closes it on destruction; callers test it
// before reading, since a failed open leaves it false.
class ZipFile
{
public:
    ZipFile(zip_t *archive, zip_uint64_t index)
        : m_file(zip_fopen_index(archive, index, 0))
    {
    }
    ~ZipFile()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    ZipFile(const ZipFile &) = delete;
    ZipFile &operator=(const ZipFile &) = delete;

    explicit operator bool() const { return m_file != nullptr; }
    // Appends up to one chunk; 0 at the end, -1 on error.
    zip_int64_t ReadChunk(std::string &into)
    {
        const std::size_t start = into.size();
        // Grows by a full chunk, reads into the new tail, then shrinks to the bytes read, so an
        // end or error appends nothing.
        into.resize(start + kChunkSize);
        const zip_int64_t count = zip_fread(m_file, into.data() + start, kChunkSize);
        into.resize(start + (count > 0 ? static_cast<std::size_t>(count) : 0));
        return count;
    }

private:
    zip_file_t *m_file;
};

// zip_strerror reports the handle's last error, so this is built right after the failing call.
std::string ArchiveError(const std::string &archive, const std::string &entry, zip_t *handle)
{
    return "Cannot read " + entry + " from " + archive + ": " + zip_strerror(handle);
}

} // namespace

TZipArchive::TZipArchive(const std::string &fileName)
    : m_fileName(fileName)
{
    int code = 0;
    m_archive = zip_open(fileName.c_str(), ZIP_RDONLY, &code);
    if (m_archive)
        return;
    // zip_open gives only a code; an error structure is built from it to get the text, then
    // released before the throw.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw EInOutError("Cannot open the archive " + fileName + ": " + reason);
}

TZipArchive::~TZipArchive()
{
    // Discarding writes nothing back, which suits an archive opened read-only.
    zip_discard(m_archive);
}

std::vector<std::string> TZipArchive::EntryNames() const
{
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        // With ZIP_FL_ENC_GUESS libzip returns the name in UTF-8, converting it when it guesses
        // another encoding.
        const char *name = zip_get_name(m_archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        if (!name)
            throw EInOutError(ArchiveError(m_fileName, "entry " + std::to_string(index + 1), m_archive));
        names.emplace_back(name);
    }
    return names;
}

std::vector<TZipEntry> TZipArchive::Entries() const
{
    const std::vector<std::string> names = EntryNames();
    std::vector<TZipEntry> entries;
    entries.reserve(names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        TZipEntry entry;
        entry.index = index;
        entry.name = names[index];
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry without a known size is refused, as ExtractEntry uses it to bound what it
        // writes.
        if (zip_stat_index(m_archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw EInOutError(ArchiveError(m_fileName, names[index], m_archive));
        entry.size = stat.size;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix archivers keep the file mode in the high 16 bits of the external attributes; for
        // other systems link stays false.
        if (zip_file_get_external_attributes(m_archive, index, 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
            entry.link = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void TZipArchive::ExtractEntry(const TZipEntry &entry, const std::string &target, TZipSync sync) const
{
    // Checked before opening, so a link target is refused with nothing written.
    if (IsLink(target))
        throw EInOutError("Cannot extract " + entry.name + " from " + m_fileName + " through the link " + target);
    ZipFile file(m_archive, entry.index);
    const QString name = QString::fromStdString(target);
    std::unique_ptr<QFileDevice> out;
    // QSaveFile writes a temporary that takes the target's name only on commit; with ByCaller the
    // target is written directly and may be left partial.
    if (sync == TZipSync::EachFile)
        out = std::make_unique<QSaveFile>(name);
    else
        out = std::make_unique<QFile>(name);
    if (!file || !out->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(ArchiveError(m_fileName, entry.name, m_archive));
    std::string chunk;
    std::uint64_t written = 0;
    // Starts at 1 to enter the loop; afterwards 0 means the entry ended and -1 a read or write
    // failure.
    zip_int64_t count = 1;
    while (count > 0) {
        chunk.clear();
        count = file.ReadChunk(chunk);
        written += count > 0 ? static_cast<std::uint64_t>(count) : 0;
        // Checked before the chunk is written: with 100 bytes declared, a first chunk of 150
        // throws with nothing written.
        if (written > entry.size)
            throw EInOutError("The entry " + entry.name + " of " + m_fileName + " holds more than it declares");
        // A short write becomes -1, which ends the loop and blocks the commit below.
        if (count > 0 && out->write(chunk.data(), static_cast<qint64>(chunk.size())) != count)
            count = -1;
    }
    // A failed read never commits: the target stays as it was.
    const bool saved =
        count == 0 && (sync == TZipSync::EachFile ? static_cast<QSaveFile &>(*out).commit() : out->flush());
    if (!saved)
        throw EInOutError("Cannot extract " + entry.name + " from " + m_fileName + " to " + target);
}

std::string TZipArchive::ReadEntry(std::string_view entryName) const
{
    const std::vector<std::string> names = EntryNames();
    const std::string wanted = SameEntryName(entryName);
    // The first name that matches is read; a later entry of the same name is never reached.
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (SameEntryName(names[index]) != wanted)
            continue;
        ZipFile file(m_archive, index);
        std::string bytes;
        // -1 when the entry cannot be opened, so the loop is skipped and the error thrown.
        zip_int64_t count = file ? 1 : -1;
        while (count > 0)
            count = file.ReadChunk(bytes);
        if (count < 0)
            throw EInOutError(ArchiveError(m_fileName, names[index], m_archive));
        return bytes;
    }
    throw EInOutError("The archive " + m_fileName + " holds no " + std::string(entryName));
}

void TZipArchive::ExtractAll(const std::string &folder, TZipPaths paths) const
{
    const std::vector<TZipEntry> entries = Entries();
    std::vector<StoredPath> stored;
    stored.reserve(entries.size());
    // Every name is checked before anything is created, so one bad name refuses the whole archive.
    for (const TZipEntry &entry : entries) {
        std::optional<StoredPath> path = ParseStoredPath(entry.name);
        if (!path)
            throw EInOutError("The archive " + m_fileName + " holds the unsafe entry name \"" + entry.name + "\"");
        stored.push_back(std::move(*path));
    }

    std::error_code error;
    fs::create_directories(folder, error);
    // The root is made canonical once, so PrepareFolder's IsInside compares against the real
    // folder; a failed create shows up here as a canonical error.
    const fs::path root = fs::canonical(folder, error);
    if (error)
        throw EInOutError("Cannot create the folder " + folder);

    // Checks every target for links before the first write. With Drop it also rewrites stored in
    // place for the loop below: {a, b, c.txt} becomes {c.txt}.
    for (StoredPath &path : stored) {
        if (paths == TZipPaths::Drop && path.folder)
            continue;
        if (paths == TZipPaths::Drop && !path.components.empty())
            path.components.erase(path.components.begin(), path.components.end() - 1);
        RequireNoLinkOnTheWay(m_fileName, root, path.components);
    }

    for (std::size_t index = 0; index < entries.size(); ++index) {
        StoredPath &path = stored[index];
        // A name such as "a/.." resolves to nothing and is skipped.
        if (path.components.empty())
            continue;
        if (path.folder) {
            if (paths == TZipPaths::Keep)
                PrepareFolder(root, path.components);
            continue;
        }
        // The file name is taken off so only folders go to PrepareFolder; with Drop they were
        // already reduced to none.
        const std::string fileName = path.components.back();
        path.components.pop_back();
        if (paths == TZipPaths::Drop)
            path.components.clear();
        const std::string target = ResolveCase(JoinPath(PrepareFolder(root, path.components), fileName));
        // Checked again on the final name, which ResolveCase may match to an existing file.
        if (IsLink(target))
            throw EInOutError("The archive " + m_fileName + " would write through the link " + target);

        // The default EachFile is used, so each file lands whole under its name.
        ExtractEntry(entries[index], target);
    }
}

void ExtractZip(const std::string &archive, const std::string &folder, TZipPaths paths)
{
    // The temporary archive closes when the statement ends, after extraction or a throw.
    TZipArchive(archive).ExtractAll(folder, paths);
}

TZipWriter::TZipWriter(const std::string &fileName)
    : m_fileName(fileName)
{
}

TZipWriter::~TZipWriter() = default;

void TZipWriter::AddFile(const std::string &entryName, const std::string &sourcePath)
{
    // The file is read now, under ReadFileBytes' limits; later changes to it are not seen.
    AddBytes(entryName, ReadFileBytes(sourcePath));
}

void TZipWriter::AddBytes(const std::string &entryName, std::string bytes)
{
    m_members.push_back({entryName, std::move(bytes)});
}

namespace {

// The bytes the buffer source holds after the archive on it was closed.
std::string SourceBytes(zip_source_t *buffer)
{
    zip_stat_t status;
    zip_stat_init(&status);
    // Opening the source after the archive closed reads back what zip_close wrote; any failure
    // gives empty, which Commit treats as an error.
    if (zip_source_stat(buffer, &status) != 0 || !(status.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) != 0)
        return {};
    std::string bytes(static_cast<std::size_t>(status.size), '\0');
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    // A short read shrinks the result and a failed one empties it.
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

} // namespace

// The archive is built in memory and written by the store's one writer, so it is synced and
// renamed into place like every other document.
void TZipWriter::Commit()
{
    zip_error_t error;
    zip_error_init(&error);
    // A buffer source with no data serves as an in-memory file the archive is written into.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        throw EInOutError("Cannot create the archive " + m_fileName);
    }
    // The buffer outlives the archive, which releases its hold on close.
    zip_source_keep(buffer);
    // Frees the buffer on every exit from here on, including the throws below.
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> kept(buffer, zip_source_free);
    for (const Member &member : m_members) {
        // Freeflag 0 leaves member.bytes with the member, so it must stay unchanged until
        // zip_close reads it.
        zip_source_t *source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        // ZIP_FL_OVERWRITE lets a later member replace an earlier one of the same name.
        if (!source || zip_file_add(archive, member.entryName.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) < 0) {
            const std::string reason = zip_strerror(archive);
            // A source not yet added to the archive is still owned here.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw EInOutError("Cannot add " + member.entryName + " to the archive " + m_fileName + ": " + reason);
        }
    }
    // An archive without entries is not written by the zip library; an empty one is still an
    // archive the caller asked for.
    if (m_members.empty()) {
        // Discarding keeps libzip from writing anything; the bytes are written below instead.
        zip_discard(archive);
        static const char kEmptyArchive[22] = {'P', 'K', 5, 6};
        WriteFileAtomically(m_fileName, std::string_view(kEmptyArchive, sizeof kEmptyArchive));
        return;
    }
    // zip_close writes the finished archive into the buffer.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw EInOutError("Cannot write the archive " + m_fileName + ": " + reason);
    }
    const std::string bytes = SourceBytes(buffer);
    // An archive with members is never empty, so empty bytes mean the buffer could not be read
    // back.
    if (bytes.empty())
        throw EInOutError("Cannot write the archive " + m_fileName);
    // Only now does anything reach the disk; every failure above leaves the old file as it was.
    WriteFileAtomically(m_fileName, bytes);
}

} // namespace tavrin
