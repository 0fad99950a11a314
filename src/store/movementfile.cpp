/*
 * Holds a movement file as lines keyed by a four-digit number. 0000 is the header, keys below 100
 * are table headers, rr00 is round rr and rrtt is table tt of round rr. Load reads the file's
 * bytes, sorts the lines by text and parses each into an Item taken from a pool. m_byKey gives
 * direct access by key, m_lines keeps the order lines are saved in, and loaded items keep views
 * into m_bytes. Finders set m_current, which CurrentIndex reports. The Put and Delete methods keep
 * counts in step: a round needs the header and a table needs its round. Adding or deleting raises
 * or lowers the header's Rounds or a round's Tables and renumbers later keys.
 */
#include "store/movementfile.h"

#include "exchange/exportwriter.h"
#include "store/errors.h"
#include "store/textfile.h"

#include <algorithm>
#include <cstdio>

namespace tavrin {

namespace {

constexpr const char *kHeaderNotFound = "Header not found";
constexpr const char *kTableNotFound = "Table not found";
constexpr const char *kRoundTooHigh = "Round no too high";
constexpr const char *kRoundDeleteFailed = "Round not found; delete failed";
constexpr const char *kTableAboveRound = "Table number > number of Tables in the Round";
constexpr const char *kTableDeleteFailed = "Table not found; delete failed";
constexpr const char *kTableHeaderTooHigh = "Table no too high in add header";
constexpr const char *kTableTooHigh = "Table no too high in add Table";
constexpr const char *kRoundMissingForTable = "Round not found; put the round before its tables";
constexpr const char *kRoundOutOfRange = "Round no out of range: rounds run from 1 to 99";
constexpr const char *kTableOutOfRange = "Table no out of range: tables run from 1 to 99";

// The header's key; its line begins with 0000.
constexpr int kHeaderKey = 0;

bool IsKeyNumber(int number)
{
    return number >= 1 && number <= MaxKeyNumber;
}

// Round 3 gives key 0300; TableKey gives 0305 for table 5 of that round.
int RoundKey(int round)
{
    return round * 100;
}

int TableKey(int round, int table)
{
    return round * 100 + table;
}

void RequireRoundNumber(int round)
{
    if (!IsKeyNumber(round))
        throw EControlException(kRoundOutOfRange);
}

void RequireTableNumber(int table)
{
    if (!IsKeyNumber(table))
        throw EControlException(kTableOutOfRange);
}

// Four digits with leading zeros, as "%04d" writes them.
std::string KeyText(int key)
{
    // Keys outside 0 to 9999 go to snprintf, which gives for example -005 or 12345.
    if (key < 0 || key > 9999) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d", key);
        return text;
    }
    std::string text(4, '0');
    // Digits are written from the right into the zeros, so 305 gives 0305.
    for (int position = 3; key > 0; --position, key /= 10)
        text[position] = static_cast<char>('0' + key % 10);
    return text;
}

int ParseKey(std::string_view field)
{
    // Anything but exactly four ASCII digits is refused before ParseInteger sees the field.
    const bool fourDigits = field.size() == 4
                            && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!fourDigits)
        throw EConvertError("the line does not begin with a four-digit key");
    return ParseInteger(field);
}

// Example: a header needs 13 fields, so its line must split into at least 14 with the key
// included.
void RequireFields(const FieldList &fields, std::size_t needed, const char *record)
{
    // The key and the trailing empty field of a well-formed line are not counted.
    if (fields.size() < needed + 1)
        throw EConvertError(std::string(record) + " line has " + std::to_string(fields.size() - 1)
                            + " fields; it needs " + std::to_string(needed));
}

// Callers pass -1 when the numbers of the line are out of range, so that every key fails the
// check.
void RequireKeyMatches(int key, int expected)
{
    if (key != expected)
        throw EConvertError("key " + KeyText(key) + " does not match the numbers of its line");
}

std::string_view OptionalField(const FieldList &fields, std::size_t position)
{
    // Missing trailing fields read as empty, which ParseHeader treats as absent.
    return position < fields.size() ? fields[position] : std::string_view();
}

TMovementRecord ParseHeader(const FieldList &fields)
{
    RequireFields(fields, 13, "Header");
    TMovementRecord header;
    header.Name = fields[1];
    header.MovementType = ParseByteModulo(fields[2]);
    header.Description = fields[3];
    header.Tables = ParseInteger(fields[4]);
    header.Rounds = ParseInteger(fields[5]);
    header.Winners = ParseByte(fields[6]);
    header.BrdPerSet = ParseByte(fields[7]);
    // Only the first character of the class field is read as the class.
    header.MovementClass = static_cast<std::uint8_t>(ParseInteger(fields[8].substr(0, 1)));
    header.Players = ParseInteger(fields[9]);
    header.BrdSets = ParseInteger(fields[10]);
    header.Reference = fields[11];
    header.Page = fields[12];
    header.Balance = ParseByteModulo(fields[13]);
    // Fields after the thirteenth came later; older files end before them.
    if (const auto mii = OptionalField(fields, 14); !mii.empty())
        header.MII = ParseReal(mii);
    if (const auto maxBoard = OptionalField(fields, 15); !maxBoard.empty())
        header.MaxBoard = ParseInteger(maxBoard);
    if (const auto balanceType = OptionalField(fields, 16); !balanceType.empty())
        header.BalanceType = ParseByte(balanceType);
    if (const auto bestSequence = OptionalField(fields, 17); !bestSequence.empty())
        header.BestSequence = ParseInt64(bestSequence);
    header.TeamMates = OptionalField(fields, 18);
    return header;
}

tTableHeader ParseTableHeader(const FieldList &fields, int key)
{
    RequireFields(fields, 5, "Table header");
    tTableHeader header;
    header.Table = ParseInteger(fields[1]);
    RequireKeyMatches(key, IsKeyNumber(header.Table) ? header.Table : -1);
    header.North = fields[2];
    header.South = fields[3];
    header.East = fields[4];
    header.West = fields[5];
    return header;
}

tRoundRecord ParseRound(const FieldList &fields, int key)
{
    RequireFields(fields, 2, "Round");
    tRoundRecord round;
    round.Round = ParseInteger(fields[1]);
    round.Tables = ParseInteger(fields[2]);
    // Round 3 must sit on key 0300; a round outside the key range matches no key.
    RequireKeyMatches(key, IsKeyNumber(round.Round) ? RoundKey(round.Round) : -1);
    return round;
}

tTableRecord ParseTable(const FieldList &fields, int key)
{
    RequireFields(fields, 6, "Table");
    tTableRecord table;
    table.Round = ParseInteger(fields[1]);
    table.Table = ParseInteger(fields[2]);
    table.NS = ParseInteger(fields[3]);
    table.EW = ParseInteger(fields[4]);
    table.BoardSet = ParseInteger(fields[5]);
    // Only a leading T counts as switched; any other text, or none, gives false.
    table.Switched = !fields[6].empty() && fields[6].front() == 'T';
    const bool numbered = IsKeyNumber(table.Round) && IsKeyNumber(table.Table);
    // Round 2 table 4 must sit on key 0204.
    RequireKeyMatches(key, numbered ? TableKey(table.Round, table.Table) : -1);
    return table;
}

// Round and table lines are nearly all of a movement; a well-formed one is read in one pass.
// Anything else returns false and goes to the full parse, which says what is wrong with it.
bool ReadRoundQuickly(FieldCursor &cursor, int key, tRoundRecord &round)
{
    return cursor.TakeNumber(round.Round) && cursor.TakeNumber(round.Tables) && cursor.AtEnd()
           && IsKeyNumber(round.Round) && key == RoundKey(round.Round);
}

bool ReadTableQuickly(FieldCursor &cursor, int key, tTableRecord &table)
{
    std::string_view switched;
    if (!cursor.TakeNumber(table.Round) || !cursor.TakeNumber(table.Table) || !cursor.TakeNumber(table.NS)
        || !cursor.TakeNumber(table.EW) || !cursor.TakeNumber(table.BoardSet) || !cursor.TakeText(switched)
        || !cursor.AtEnd())
        return false;
    table.Switched = !switched.empty() && switched.front() == 'T';
    return IsKeyNumber(table.Round) && IsKeyNumber(table.Table) && key == TableKey(table.Round, table.Table);
}

} // namespace

template <typename RecordType>
RecordType *TMovementFile::RecordOf(LineRecord &record)
{
    // Rounds and tables sit in the variant by value, headers and table headers behind unique_ptr.
    // Asking for a record of another kind than the line holds gives nullptr.
    if constexpr (std::is_same_v<RecordType, tRoundRecord> || std::is_same_v<RecordType, tTableRecord>) {
        return std::get_if<RecordType>(&record);
    } else {
        auto *held = std::get_if<std::unique_ptr<RecordType>>(&record);
        return held ? held->get() : nullptr;
    }
}

namespace {

template <typename RecordType>
auto LineRecordOf(RecordType record)
{
    // Wraps a record the same way RecordOf unwraps it.
    if constexpr (std::is_same_v<RecordType, tRoundRecord> || std::is_same_v<RecordType, tTableRecord>)
        return record;
    else
        return std::make_unique<RecordType>(std::move(record));
}

template <typename LineRecord>
LineRecord ParseRecord(std::string_view line)
{
    // The key decides the kind of line: 0000 is the header, 0001 to 0099 a table header, a
    // multiple of 100 a round, and any other key a table. Example: 0305 is table 5 of round 3.
    const FieldList fields = SplitFields(line);
    const int key = ParseKey(fields[0]);
    if (key == kHeaderKey)
        return LineRecordOf(ParseHeader(fields));
    if (key < 100)
        return LineRecordOf(ParseTableHeader(fields, key));
    if (key % 100 == 0)
        return LineRecordOf(ParseRound(fields, key));
    return LineRecordOf(ParseTable(fields, key));
}

} // namespace

// The key is derived from the record's numbers, so the old m_byKey slot has to be cleared before
// those numbers change, as Rekey does.
int TMovementFile::KeyOf(const LineRecord &record)
{
    struct KeyVisitor {
        int operator()(const std::unique_ptr<TMovementRecord> &) const { return kHeaderKey; }
        int operator()(const std::unique_ptr<tTableHeader> &header) const { return header->Table; }
        int operator()(const tRoundRecord &round) const { return RoundKey(round.Round); }
        int operator()(const tTableRecord &table) const { return TableKey(table.Round, table.Table); }
    };
    return std::visit(KeyVisitor{}, record);
}

TMovementFile::TMovementFile(const std::string &fileName)
    : m_fileName(fileName)
{
}

TMovementFile::~TMovementFile() = default;

std::unique_ptr<TMovementFile> TMovementFile::Create(const std::string &fileName)
{
    std::unique_ptr<TMovementFile> file(new TMovementFile(fileName));
    file->Load();
    // Load itself leaves Modified alone; clearing it here makes a freshly loaded file count as
    // unmodified.
    file->m_modified = false;
    return file;
}

// The header is set first so that PutRound finds it, and the round is put before the table so that
// PutTable finds its round. Modified stays set from these calls.
std::unique_ptr<TMovementFile> TMovementFile::CreateNew(const std::string &fileName, const TMovementRecord &header,
                                                        const tRoundRecord *round, const tTableRecord *table)
{
    std::unique_ptr<TMovementFile> file(new TMovementFile(fileName));
    file->SetHeader(header);
    if (round)
        file->PutRound(*round);
    if (table)
        file->PutTable(*table);
    return file;
}

void TMovementFile::Clear()
{
    // Loaded items view into m_bytes, so the lines and the pool are emptied before the bytes.
    m_lines.clear();
    m_pool.Clear();
    m_bytes.clear();
    m_byKey.fill(nullptr);
    m_current = nullptr;
}

void TMovementFile::Load()
{
    Clear();
    m_bytes = ReadFileBytes(m_fileName);
    const std::vector<std::string_view> lines = SplitLines(m_bytes);
    std::vector<int> order;
    order.reserve(lines.size());
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (!lines[i].empty())
            order.push_back(i);
    }
    // Keys are four fixed digits at the start of each line, so text order is key order: the
    // header, the table headers, then each round followed by its tables. The stable sort keeps
    // lines with equal text in file order.
    const auto byText = [&](int a, int b) { return lines[a] < lines[b]; };
    // Files this program writes are already in order.
    if (!std::is_sorted(order.begin(), order.end(), byText))
        std::stable_sort(order.begin(), order.end(), byText);

    m_lines.reserve(order.size());
    for (int i : order) {
        // The quick read handles well-formed round and table lines. Every other line is parsed
        // fully, with the line's place in the file, not its sorted position, passed along for
        // errors.
        if (!TakeLineQuickly(lines[i]))
            WithLineContext(m_fileName, i + 1, [&] { ParseLine(lines[i]); });
    }
    // Checked after all lines, so a file without 0000 fails even when every line parsed.
    if (!m_byKey[kHeaderKey])
        throw EConvertError("\"" + m_fileName + "\": the movement header line 0000 is missing");
}

bool TMovementFile::TakeLineQuickly(std::string_view text)
{
    FieldCursor cursor(text, m_bytes);
    int key = 0;
    // The header and table headers (keys below 100) go to ParseLine, as does a key already taken,
    // which ParseLine reports as a duplicate.
    if (!cursor.TakeNumber(key, 4) || key < 100 || m_byKey[key])
        return false;
    // Read straight into its place: a record built aside and copied in is read back before
    // its fields have all been written, which stalls.
    Item *item = m_pool.Allocate();
    const bool read = key % 100 == 0 ? ReadRoundQuickly(cursor, key, item->record.emplace<tRoundRecord>())
                                     : ReadTableQuickly(cursor, key, item->record.emplace<tTableRecord>());
    // The item goes back to the pool, and the slow path starts afresh on the same text.
    if (!read) {
        m_pool.Release(item);
        return false;
    }
    AddLoaded(key, text, item);
    return true;
}

void TMovementFile::ParseLine(std::string_view text)
{
    LineRecord record = ParseRecord<LineRecord>(text);
    const int key = KeyOf(record);
    // A second line with the same key is an error here, unlike a repeated number in the index.
    if (m_byKey[key])
        throw EConvertError("key " + KeyText(key) + " appears more than once");
    Item *item = m_pool.Allocate();
    item->record = std::move(record);
    AddLoaded(key, text, item);
}

// A loaded item's text is its view into m_bytes. Lines are appended in sorted order.
void TMovementFile::AddLoaded(int key, std::string_view text, Item *item)
{
    item->loaded = text;
    m_byKey[key] = item;
    m_lines.push_back(item);
}

// Items made by edits get their text through SetText and are appended at the end of m_lines.
TMovementFile::Item *TMovementFile::NewItem(std::string text, LineRecord record)
{
    Item *item = m_pool.Allocate();
    item->SetText(std::move(text));
    item->record = std::move(record);
    m_lines.push_back(item);
    return item;
}

void TMovementFile::Save()
{
    if (!m_fileName.empty()) {
        std::vector<std::string_view> texts;
        texts.reserve(m_lines.size());
        for (const Item *item : m_lines)
            texts.push_back(item->Text());
        WriteTextLines(m_fileName, texts, m_bytes);
    }
    m_modified = false;
}

std::string TMovementFile::GetShortName() const
{
    // Both slash kinds count as separators.
    const std::size_t slash = m_fileName.find_last_of("/\\");
    return slash == std::string::npos ? m_fileName : m_fileName.substr(slash + 1);
}

int TMovementFile::GetFileNo() const
{
    const std::string shortName = GetShortName();
    // The number is read from characters 1 to 5 of the short name, so M00042.mov gives 42. A name
    // shorter than two characters, or one whose parse throws EConvertError, gives 0.
    if (shortName.size() < 2)
        return 0;
    try {
        return ParseInteger(std::string_view(shortName).substr(1, 5));
    } catch (const EConvertError &) {
        return 0;
    }
}

int TMovementFile::CurrentIndex() const
{
    // This is a linear search, because m_current holds an item pointer rather than a position; it
    // gives -1 when nothing is current.
    for (int i = 0; i < Count(); ++i) {
        if (m_lines[i] == m_current)
            return i;
    }
    return -1;
}

std::string_view TMovementFile::Line(int position) const
{
    if (position < 0 || position >= Count())
        throw ERangeError("Line index out of bounds (" + std::to_string(position) + ")");
    return m_lines[position]->Text();
}

template <typename RecordType>
RecordType *TMovementFile::FindByKey(int key)
{
    // A key out of range is treated like an absent one. m_current follows the result, nullptr
    // included. A record of another kind than asked for gives nullptr, with its item still
    // current.
    Item *item = (key >= 0 && key < KeyCount) ? m_byKey[key] : nullptr;
    m_current = item;
    return item ? RecordOf<RecordType>(item->record) : nullptr;
}

template <typename RecordType>
void TMovementFile::ReplaceOrAppend(int key, const RecordType &record)
{
    std::string text = BuildLine(record);
    if (Item *item = m_byKey[key]) {
        // Assigned in place, so pointers to the record stay valid.
        item->SetText(std::move(text));
        *RecordOf<RecordType>(item->record) = record;
        m_current = item;
        return;
    }
    // A new key gets a new item at the end of the line list, and that item becomes current.
    m_current = m_byKey[key] = NewItem(std::move(text), LineRecordOf(record));
}

TMovementRecord *TMovementFile::GetHeader()
{
    // The header is the first line: Load sorts 0000 first, and SetHeader creates it first in a new
    // file.
    return m_lines.empty() ? nullptr : RecordOf<TMovementRecord>(m_lines.front()->record);
}

const TMovementRecord *TMovementFile::GetHeader() const
{
    // Uses the non-const lookup; nothing is changed through it.
    return const_cast<TMovementFile *>(this)->GetHeader();
}

tRoundRecord *TMovementFile::FindRound(int round)
{
    const TMovementRecord *header = GetHeader();
    // A round above the header's Rounds is treated as absent even when its line exists, and
    // m_current is cleared on every failure.
    if (!header || round > header->Rounds || !IsKeyNumber(round)) {
        m_current = nullptr;
        return nullptr;
    }
    return FindByKey<tRoundRecord>(RoundKey(round));
}

// Unlike FindRound, this throws when there is no header.
tTableHeader *TMovementFile::FindTableHeader(int table)
{
    const TMovementRecord *header = GetHeader();
    if (!header)
        throw EControlException(kHeaderNotFound);
    if (table > header->Tables || !IsKeyNumber(table)) {
        m_current = nullptr;
        return nullptr;
    }
    return FindByKey<tTableHeader>(table);
}

tTableRecord *TMovementFile::FindTable(int round, int table)
{
    // A missing header throws with the table message. A round that FindRound refuses, or a table
    // above that round's Tables count, returns nullptr.
    if (!GetHeader())
        throw EControlException(kTableNotFound);
    const tRoundRecord *roundRecord = FindRound(round);
    if (!roundRecord || table > roundRecord->Tables || !IsKeyNumber(table)) {
        m_current = nullptr;
        return nullptr;
    }
    return FindByKey<tTableRecord>(TableKey(round, table));
}

void TMovementFile::SetHeader(const TMovementRecord &header)
{
    m_modified = true;
    TMovementRecord record = header;
    // Typed text may hold line breaks; the record keeps what the line will read back as.
    for (std::string *text : {&record.Name, &record.Description, &record.Reference, &record.Page, &record.TeamMates})
        std::replace_if(text->begin(), text->end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    std::string text = BuildLine(record);
    // With no lines yet, the header becomes the first line and takes key 0000. Otherwise the first
    // line, which is the header, is rewritten.
    if (m_lines.empty()) {
        m_byKey[kHeaderKey] = NewItem(std::move(text), LineRecordOf(std::move(record)));
        return;
    }
    // The text and then the record are replaced in place, so pointers from GetHeader stay valid.
    m_lines.front()->SetText(std::move(text));
    *GetHeader() = std::move(record);
}

void TMovementFile::PutRound(const tRoundRecord &round)
{
    RequireRoundNumber(round.Round);
    TMovementRecord *header = GetHeader();
    if (!header)
        throw EControlException(kHeaderNotFound);
    m_modified = true;
    // A round may extend the movement by one only: with Rounds 4, round 5 is accepted and raises
    // Rounds to 5, while round 6 throws. The long long cast keeps Rounds + 1 from overflowing.
    if (round.Round > static_cast<long long>(header->Rounds) + 1)
        throw EControlException(kRoundTooHigh);
    // The round is copied because callers such as PutTable and DeleteTable pass the file's own
    // round record, which ReplaceOrAppend assigns into.
    const tRoundRecord record = round;
    if (record.Round > header->Rounds) {
        header->Rounds = record.Round;
        // The header line is rewritten with the new count before the round's own line is put.
        SetHeader(*header);
    }
    ReplaceOrAppend(RoundKey(record.Round), record);
}

void TMovementFile::PutTableHeader(const tTableHeader &header)
{
    RequireTableNumber(header.Table);
    const TMovementRecord *movement = GetHeader();
    if (!movement)
        throw EControlException(kHeaderNotFound);
    m_modified = true;
    // Table headers are bounded by the header's Tables count, which PutTableHeader never raises.
    if (header.Table > movement->Tables)
        throw EControlException(kTableHeaderTooHigh);
    ReplaceOrAppend(header.Table, header);
}

void TMovementFile::PutTable(const tTableRecord &table)
{
    RequireRoundNumber(table.Round);
    RequireTableNumber(table.Table);
    m_modified = true;
    const tTableRecord record = table;
    tRoundRecord *round = FindRound(record.Round);
    // The round must already exist, and FindRound also refuses a round above the header's Rounds.
    if (!round)
        throw EControlException(kRoundMissingForTable);
    // As with rounds, one past the count is accepted. With 3 tables, table 4 is put and table 5
    // throws.
    if (record.Table > static_cast<long long>(round->Tables) + 1)
        throw EControlException(kTableTooHigh);
    if (round->Tables < record.Table) {
        // round points at the stored record, so this raises its count in the file; PutRound then
        // rebuilds the round's line.
        ++round->Tables;
        PutRound(*round);
    }
    ReplaceOrAppend(TableKey(record.Round, record.Table), record);
}

void TMovementFile::RemoveItem(Item *item)
{
    // The slot is cleared through the record's key before the item returns to the pool.
    m_byKey[KeyOf(item->record)] = nullptr;
    if (m_current == item)
        m_current = nullptr;
    std::erase(m_lines, item);
    m_pool.Release(item);
}

void TMovementFile::Rekey(Item *item, int newKey)
{
    // The old slot is cleared first. The new slot is free because callers clear the deleted keys
    // and then move items down in ascending order.
    m_byKey[KeyOf(item->record)] = nullptr;
    // A round takes the round part of the new key, and a table takes both parts; 0301 renumbered
    // to 0201 becomes round 2 table 1. The item keeps its place in m_lines, and only its text
    // changes.
    if (auto *round = RecordOf<tRoundRecord>(item->record)) {
        round->Round = newKey / 100;
        item->SetText(BuildLine(*round));
    } else if (auto *table = RecordOf<tTableRecord>(item->record)) {
        table->Round = newKey / 100;
        table->Table = newKey % 100;
        item->SetText(BuildLine(*table));
    }
    m_byKey[newKey] = item;
}

void TMovementFile::DeleteRound(int round)
{
    TMovementRecord *header = GetHeader();
    // A round above the header's count is ignored silently; one in range that has no line throws.
    if (!header || round > header->Rounds)
        return;
    Item *roundItem = IsKeyNumber(round) ? m_byKey[RoundKey(round)] : nullptr;
    if (!roundItem)
        throw EControlException(kRoundDeleteFailed);
    m_modified = true;

    // The round and all its tables are gathered first. They are then removed from m_byKey, from
    // m_lines in a single scan, and from the pool.
    std::vector<Item *> doomed{roundItem};
    for (int table = 1; table <= MaxKeyNumber; ++table) {
        if (Item *item = m_byKey[TableKey(round, table)])
            doomed.push_back(item);
    }
    for (Item *item : doomed)
        m_byKey[KeyOf(item->record)] = nullptr;
    std::erase_if(m_lines, [&](const Item *line) { return std::find(doomed.begin(), doomed.end(), line) != doomed.end(); });
    for (Item *item : doomed)
        m_pool.Release(item);
    m_current = nullptr;

    // Later rounds move down one, keeping their places in the list.
    for (int later = round + 1; later <= MaxKeyNumber; ++later) {
        // Table 0 is the round's own key, so the round line moves with its tables. Example:
        // deleting round 2 of 4 turns 0300 into 0200, 0301 into 0201 and 0400 into 0300. Ascending
        // order means each target slot is already empty.
        for (int table = 0; table <= MaxKeyNumber; ++table) {
            if (Item *item = m_byKey[TableKey(later, table)])
                Rekey(item, TableKey(later - 1, table));
        }
    }
    // The count is lowered in the stored header, and SetHeader rewrites its line.
    --header->Rounds;
    SetHeader(*header);
}

void TMovementFile::DeleteTable(int round, int table)
{
    tRoundRecord *roundRecord = FindRound(round);
    // A round that FindRound does not find is ignored silently; a table above the round's count,
    // or one without a line, throws.
    if (!roundRecord)
        return;
    if (table > roundRecord->Tables)
        throw EControlException(kTableAboveRound);
    Item *tableItem = IsKeyNumber(table) ? m_byKey[TableKey(round, table)] : nullptr;
    if (!tableItem)
        throw EControlException(kTableDeleteFailed);
    m_modified = true;
    RemoveItem(tableItem);

    // Later tables of the same round move down by one: deleting table 2 of 3 turns 0103 into 0102.
    for (int later = table + 1; later <= MaxKeyNumber; ++later) {
        if (Item *item = m_byKey[TableKey(round, later)])
            Rekey(item, TableKey(round, later - 1));
    }
    // roundRecord still points at the stored round, since only table items were removed or
    // renumbered. PutRound rewrites its line with the lower count.
    --roundRecord->Tables;
    PutRound(*roundRecord);
}

void TMovementFile::SaveToText(std::uint8_t format, const std::string &fileName) const
{
    // Writing is handed to WriteExport, with the format code passed on as given.
    WriteExport(*this, format, fileName);
}

tFileRecord TMovementFile::MakeIndexEntry(int fileNo) const
{
    const TMovementRecord *header = GetHeader();
    if (!header)
        throw EControlException(kHeaderNotFound);
    // Only the index's search fields and texts are copied. Description, MII and the later header
    // fields stay out of the entry.
    tFileRecord entry;
    entry.FileNo = fileNo;
    entry.MovementClass = header->MovementClass;
    entry.Tables = header->Tables;
    entry.Rounds = header->Rounds;
    entry.Players = header->Players;
    entry.Winners = header->Winners;
    entry.Balance = header->Balance;
    entry.MovementType = header->MovementType;
    entry.Reference = header->Reference;
    entry.Name = header->Name;
    entry.Page = header->Page;
    entry.BrdSets = header->BrdSets;
    return entry;
}

bool TMovementFile::GetTeamMates(int n, int &a, int &b) const
{
    const TMovementRecord *header = GetHeader();
    if (!header || n < 1)
        return false;
    std::vector<std::string_view> items;
    std::string_view rest = header->TeamMates;
    // The list splits at each comma. An empty item between commas is kept, and a trailing comma
    // adds no item.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        items.push_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // Pair n is items 2n-2 and 2n-1: for 3,4,7,8 and n 2, a is 7 and b is 8.
    const std::size_t first = 2 * static_cast<std::size_t>(n) - 2;
    if (first >= items.size())
        return false;
    try {
        const int mateA = ParseInteger(items[first]);
        // A missing partner is parsed from empty text. a and b change only when both parses
        // succeed.
        const int mateB = ParseInteger(first + 1 < items.size() ? items[first + 1] : std::string_view());
        a = mateA;
        b = mateB;
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

std::string TMovementFile::BuildLine(const TMovementRecord &header)
{
    std::string line;
    line.reserve(96 + header.Name.size() + header.Description.size() + header.TeamMates.size());
    // Fields are written in the order ParseHeader reads them, with MII passed through FormatReal.
    AppendField(line, KeyText(kHeaderKey));
    AppendField(line, header.Name);
    AppendField(line, header.MovementType);
    AppendField(line, header.Description);
    AppendField(line, header.Tables);
    AppendField(line, header.Rounds);
    AppendField(line, header.Winners);
    AppendField(line, header.BrdPerSet);
    AppendField(line, header.MovementClass);
    AppendField(line, header.Players);
    AppendField(line, header.BrdSets);
    AppendField(line, header.Reference);
    AppendField(line, header.Page);
    AppendField(line, header.Balance);
    AppendField(line, FormatReal(header.MII));
    AppendField(line, header.MaxBoard);
    AppendField(line, header.BalanceType);
    AppendField(line, header.BestSequence);
    AppendField(line, header.TeamMates);
    return line;
}

std::string TMovementFile::BuildLine(const tTableHeader &header)
{
    std::string line;
    // A table header's table number is written twice: as the key and as field 1, which
    // ParseTableHeader compares.
    AppendField(line, KeyText(header.Table));
    AppendField(line, header.Table);
    AppendField(line, header.North);
    AppendField(line, header.South);
    AppendField(line, header.East);
    AppendField(line, header.West);
    return line;
}

std::string TMovementFile::BuildLine(const tRoundRecord &round)
{
    std::string line;
    AppendField(line, KeyText(RoundKey(round.Round)));
    AppendField(line, round.Round);
    AppendField(line, round.Tables);
    return line;
}

std::string TMovementFile::BuildLine(const tTableRecord &table)
{
    std::string line;
    line.reserve(32);
    AppendField(line, KeyText(TableKey(table.Round, table.Table)));
    AppendField(line, table.Round);
    AppendField(line, table.Table);
    AppendField(line, table.NS);
    AppendField(line, table.EW);
    AppendField(line, table.BoardSet);
    // Switched is written as T or F, and ParseTable reads only a leading T.
    AppendField(line, table.Switched ? "T" : "F");
    return line;
}

} // namespace tavrin
