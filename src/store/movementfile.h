#pragma once

// One movement as stored in a library: the text lines are the stored truth, each paired with
// the record parsed from it. A changed record reaches the file only through SetHeader,
// PutRound, PutTableHeader or PutTable, which rebuild its line.

#include "store/indexfile.h"
#include "store/stablepool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrin {

// Round and table numbers are two digits of a line's key.
constexpr int MaxKeyNumber = 99;

// The header line "0000".
struct TMovementRecord {
    std::string Name; // comma text; its first line is the display name
    std::uint8_t MovementType = 0;
    std::string Description; // comma text
    int Tables = 0;
    int Rounds = 0;
    std::uint8_t Winners = 0;
    std::uint8_t BrdPerSet = 0;
    std::uint8_t MovementClass = 0;
    int Players = 0;
    int BrdSets = 0;
    std::string Reference;
    std::string Page;
    std::uint8_t Balance = 0;
    double MII = 9.9999; // 9.9999: not yet computed
    int MaxBoard = 36;
    std::uint8_t BalanceType = 0;
    std::int64_t BestSequence = 0;
    std::string TeamMates;

    bool operator==(const TMovementRecord &) const = default;
};

// The line "00tt": where each seat of a table goes after round 1.
struct tTableHeader {
    int Table = 0;
    std::string North;
    std::string South;
    std::string East;
    std::string West;

    bool operator==(const tTableHeader &) const = default;
};

// The line "rr00".
struct tRoundRecord {
    int Round = 0;
    int Tables = 0;

    bool operator==(const tRoundRecord &) const = default;
};

// The line "rrtt". Individuals: NS = North x 100 + South, EW = East x 100 + West.
struct tTableRecord {
    int Round = 0;
    int Table = 0;
    int NS = 0;
    int EW = 0;
    int BoardSet = 0;
    bool Switched = false;

    bool operator==(const tTableRecord &) const = default;
};

class TMovementFile
{
public:
    // Loads the file. Throws EInOutError when it cannot be read, and EConvertError, ERangeError
    // or EControlException naming the file and line when a line is malformed.
    static std::unique_ptr<TMovementFile> Create(const std::string &fileName);
    // A movement in memory only; round and table are put when given.
    static std::unique_ptr<TMovementFile> CreateNew(const std::string &fileName, const TMovementRecord &header,
                                                    const tRoundRecord *round = nullptr,
                                                    const tTableRecord *table = nullptr);

    TMovementFile(const TMovementFile &) = delete;
    TMovementFile &operator=(const TMovementFile &) = delete;
    virtual ~TMovementFile();

    virtual void Load();
    // Writes every line when FileName is set; clears Modified either way.
    virtual void Save();

    const std::string &FileName() const { return m_fileName; }
    void SetFileName(const std::string &fileName) { m_fileName = fileName; }
    // File name without its folder.
    std::string GetShortName() const;
    // Characters 2 to 6 of the short name as a number (12 for M00012.mvt), 0 if not a number.
    int GetFileNo() const;

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // List position of the line found by the last find; -1 when it found nothing.
    int CurrentIndex() const;

    int Count() const { return static_cast<int>(m_lines.size()); }
    // The text of the line at a list position; throws ERangeError outside the list.
    std::string_view Line(int position) const;

    TMovementRecord *GetHeader();
    const TMovementRecord *GetHeader() const;
    tRoundRecord *FindRound(int round);
    // Throws EControlException "Header not found" when the search fails.
    tTableHeader *FindTableHeader(int table);
    // Throws EControlException "Table not found" when the search fails.
    tTableRecord *FindTable(int round, int table);

    void SetHeader(const TMovementRecord &header);
    void PutRound(const tRoundRecord &round);
    void PutTableHeader(const tTableHeader &header);
    void PutTable(const tTableRecord &table);
    void DeleteRound(int round);
    void DeleteTable(int round, int table);

    tFileRecord MakeIndexEntry(int fileNo) const;
    // Team mates of table n: items 2n-1 and 2n of the header's TeamMates.
    bool GetTeamMates(int n, int &a, int &b) const;
    // Writes the movement in one of the export formats (a ScorerType code), replacing any file
    // there. Throws when the format cannot be written or the file cannot be created.
    void SaveToText(std::uint8_t format, const std::string &fileName) const;

    static std::string BuildLine(const TMovementRecord &header);
    static std::string BuildLine(const tTableHeader &header);
    static std::string BuildLine(const tRoundRecord &round);
    static std::string BuildLine(const tTableRecord &table);

protected:
    explicit TMovementFile(const std::string &fileName);

private:
    // The header and table headers are few and large, so they live out of line; that keeps
    // the thousands of round and table lines small.
    using LineRecord = std::variant<std::unique_ptr<TMovementRecord>, std::unique_ptr<tTableHeader>, tRoundRecord,
                                    tTableRecord>;
    struct Item {
        std::string_view loaded; // the line as read, inside m_bytes
        std::string built;       // the line once a write operation has rebuilt it
        bool rebuilt = false;
        LineRecord record;

        std::string_view Text() const { return rebuilt ? std::string_view(built) : loaded; }
        void SetText(std::string text)
        {
            built = std::move(text);
            rebuilt = true;
        }
    };
    static constexpr int KeyCount = 10000;

    template <typename RecordType>
    static RecordType *RecordOf(LineRecord &record);
    template <typename RecordType>
    RecordType *FindByKey(int key);
    template <typename RecordType>
    void ReplaceOrAppend(int key, const RecordType &record);
    static int KeyOf(const LineRecord &record);
    bool TakeLineQuickly(std::string_view text);
    void ParseLine(std::string_view text);
    void AddLoaded(int key, std::string_view text, Item *item);
    Item *NewItem(std::string text, LineRecord record);
    void RemoveItem(Item *item);
    void Rekey(Item *item, int newKey);
    void Clear();

    std::string m_fileName;
    bool m_modified = false;
    Item *m_current = nullptr;
    std::string m_bytes; // the file as loaded; unchanged lines are views into it
    StablePool<Item> m_pool;
    std::vector<Item *> m_lines;
    // Every line is found by its key; 10000 keys cover "0000" to "9999".
    std::array<Item *, KeyCount> m_byKey{};
};

} // namespace tavrin
