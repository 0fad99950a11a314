#pragma once

// Zip archives: the shipped libraries and reference data, library archives and report files.
// Stored paths may separate folders with "\" or "/". Extraction never writes outside its target
// folder: an archive holding an absolute path, a path that climbs out or a path that reaches an
// existing link is refused whole.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace tavrin {

// One stored entry as the archive declares it, before anything is read.
struct TZipEntry {
    std::size_t index = 0;  // place in stored order, from 0
    std::string name;       // as stored
    std::uint64_t size = 0; // the declared size once unpacked
    bool link = false;      // a symbolic link stored by a Unix archiver
};

enum class TZipPaths {
    Keep, // recreate the stored folders under the target folder
    Drop, // put every file directly into the target folder
};

enum class TZipSync {
    EachFile, // every extracted file is on disk before it takes its name
    ByCaller, // written plainly into a staging folder that the caller syncs (SyncFileSystem) and moves
};

class TZipArchive
{
public:
    // Opens an archive for reading. Throws EInOutError naming the file when it is missing or not
    // a zip archive.
    explicit TZipArchive(const std::string &fileName);
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    const std::string &FileName() const { return m_fileName; }
    // The entry names as stored, folders included.
    std::vector<std::string> EntryNames() const;
    // Every entry with its declared size and kind, in stored order.
    std::vector<TZipEntry> Entries() const;
    // The bytes of the entry with this stored name ("\" and "/" alike). Throws EInOutError when
    // there is no such entry or it cannot be read.
    std::string ReadEntry(std::string_view entryName) const;

    // Writes every file entry into `folder`, creating it and (with Keep) the stored folders, and
    // replacing a file of the same name found without regard to case. Each file is written whole
    // or not at all. Throws EInOutError before anything is written when an entry name is
    // absolute, climbs out of the folder or holds a control character, or when a file or folder
    // it would write (matched without regard to case) is a link; and naming the entry when
    // it cannot be read or written, leaving the entries written before it in place.
    void ExtractAll(const std::string &folder, TZipPaths paths) const;
    // Writes the entry (one of Entries()) to `target` through a temporary file renamed into
    // place. Throws EInOutError naming the entry when it cannot be read or written, when
    // `target` is a link, or when it unpacks to more bytes than it declares; `target` is then as
    // it was (with ByCaller, a file of a staging folder may be left half-written).
    void ExtractEntry(const TZipEntry &entry, const std::string &target, TZipSync sync = TZipSync::EachFile) const;

private:
    std::string m_fileName;
    zip *m_archive = nullptr;
};

// Extracts a whole archive; see TZipArchive::ExtractAll.
void ExtractZip(const std::string &archive, const std::string &folder, TZipPaths paths);

// Builds a new archive. Nothing reaches the disk before Commit, which replaces any file of that
// name whole: a failed commit leaves the old file as it was.
class TZipWriter
{
public:
    explicit TZipWriter(const std::string &fileName);
    ~TZipWriter();
    TZipWriter(const TZipWriter &) = delete;
    TZipWriter &operator=(const TZipWriter &) = delete;

    // Adds the file at `sourcePath` under `entryName`, stored as given. Throws EInOutError when
    // the file cannot be read.
    void AddFile(const std::string &entryName, const std::string &sourcePath);
    void AddBytes(const std::string &entryName, std::string bytes);
    // Throws EInOutError naming the archive when it cannot be written.
    void Commit();

private:
    struct Member {
        std::string entryName;
        std::string bytes;
    };
    std::string m_fileName;
    std::deque<Member> m_members;
};

} // namespace tavrin
