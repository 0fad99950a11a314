#pragma once

// The library index "Index.idx": one line per movement, a copy of its header's search fields.
// Line 0 is the library entry (number 0), which stands for no movement and serves as the
// search template of the library enumeration.

#include "store/stablepool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Movement numbers are five digits.
constexpr int MaxFileNo = 99999;

struct tFileRecord {
    int FileNo = 0;
    std::uint8_t MovementClass = 0;
    int Tables = 0;
    int Rounds = 0;
    int Players = 0;
    int Winners = 0;
    std::uint8_t Balance = 0; // 4 in a search template: any balance
    std::uint8_t MovementType = 0;
    std::string Reference;
    std::string Name;
    std::string Page;
    int BrdSets = 0;

    bool operator==(const tFileRecord &) const = default;
    // The matching rule of the library search, with this record as the template.
    bool Matches(const tFileRecord &entry) const;
    // The library entry every index begins with.
    static tFileRecord LibraryEntry();
};

// What the library search compares of an entry, read for every entry when the index loads.
struct tIndexNumbers {
    int FileNo = 0;
    int Tables = 0;
    int Rounds = 0;
    int Players = 0;
    int Winners = 0;
    int BrdSets = 0;
    std::uint8_t MovementClass = 0;
    std::uint8_t Balance = 0;
    std::uint8_t MovementType = 0;
};

class TIndexFile
{
public:
    // Loads the index. Throws EInOutError when it cannot be read, and EConvertError,
    // ERangeError or EControlException naming the file and line when a line is malformed.
    // A missing library entry or a repeated number is no error: see Problems.
    static std::unique_ptr<TIndexFile> Create(const std::string &fileName);
    // An index holding only the library entry, Modified so that Close writes it.
    static std::unique_ptr<TIndexFile> CreateNew(const std::string &fileName);

    TIndexFile(const TIndexFile &) = delete;
    TIndexFile &operator=(const TIndexFile &) = delete;
    ~TIndexFile();

    // Saves when Modified. The destructor does not save: call Close to keep changes.
    void Close();
    void Save();

    const std::string &FileName() const { return m_fileName; }
    void SetFileName(const std::string &fileName) { m_fileName = fileName; }
    bool Modified() const { return m_modified; }
    // What Create found amiss but read anyway, one text per line naming the file and line.
    const std::vector<std::string> &Problems() const { return m_problems; }
    int CurrentIndex() const { return m_currentIndex; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    std::string_view Line(int position) const;
    const tFileRecord &Entry(int position) const;

    tFileRecord *GetLibraryEntry();
    int LastFileNo() const;
    // Returns nullptr when the number is not in the index.
    tFileRecord *FindEntry(int fileNo);
    // The next entry after the one numbered template.FileNo that matches the template.
    tFileRecord *FindNext(const tFileRecord &searchTemplate);
    // Replaces the entry with the same number in place, or appends it.
    // Throws ERangeError for a number outside 0 to 99999.
    void PutEntry(const tFileRecord &entry);
    // Throws EControlException "File not found; delete failed" for an unknown number or 0.
    void DeleteEntry(int fileNo);

    static std::string BuildLine(const tFileRecord &entry);

private:
    // An entry asked for or put: its record, handed out by address, and its line once rebuilt.
    struct Full {
        tFileRecord record;
        std::string built;
        bool rebuilt = false;
    };
    // Entries are read in two steps: the numbers when the index loads, the whole record of the
    // few that a caller asks for when it asks, which keeps opening a large index cheap and its
    // entries small.
    struct Item {
        std::string_view loaded;    // the line as read, inside m_bytes
        std::string_view reference; // inside the loaded line, for matching before full
        tIndexNumbers numbers;
        mutable Full *full = nullptr; // filled in on the first ask, which may come through const

        std::string_view Text() const { return full && full->rebuilt ? std::string_view(full->built) : loaded; }
        int FileNo() const { return full ? full->record.FileNo : numbers.FileNo; }
    };
    tFileRecord &Completed(const Item &item) const;

    explicit TIndexFile(const std::string &fileName);
    void Load();
    void Append(const Item &item);
    void ReindexFrom(int position);
    int PositionOf(int fileNo) const;
    void NoteProblem(int line, const std::string &text);

    std::string m_fileName;
    bool m_modified = false;
    int m_currentIndex = -1;
    std::string m_bytes; // the file as loaded; unchanged lines are views into it
    std::vector<Item> m_entries;
    mutable StablePool<Full> m_full;
    std::vector<int> m_positionOf; // by movement number, the first position; -1 when absent
    std::vector<std::string> m_problems;
};

} // namespace tavrin
