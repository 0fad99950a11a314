/*
 * Reads the library index into one Item per nonblank line. Only the search numbers and the
 * reference are parsed up front; the full tFileRecord is built from a pool the first time one is
 * asked for. m_positionOf maps each movement number to its first position. FindEntry, PutEntry,
 * DeleteEntry and FindNext look entries up through it, and Append and ReindexFrom keep it current.
 * FindEntry, GetLibraryEntry and FindNext set m_currentIndex, and FindNext continues from the
 * entry whose number the template carries. PutEntry and DeleteEntry set Modified, and Save writes
 * each entry's rebuilt line or, when untouched, the line as it was loaded.
 */
#include "store/indexfile.h"

#include "store/errors.h"
#include "store/textfile.h"

#include <algorithm>
#include <cstdio>

namespace tavrin {

namespace {

constexpr const char *kDeleteFailed = "File not found; delete failed";
constexpr std::size_t kEntryFields = 12;

// ParseEntryNumbers and PutEntry check this before a number is used to index m_positionOf, so the
// bound also limits how large that table can grow.
void RequireFileNo(int fileNo)
{
    if (fileNo < 0 || fileNo > MaxFileNo)
        throw ERangeError("Movement number " + std::to_string(fileNo) + " is outside 0 to 99999");
}

// This is the slow path of Load. It splits the whole line and throws EConvertError when too few
// fields come back, before any field is indexed.
FieldList SplitEntry(std::string_view line)
{
    const FieldList fields = SplitFields(line);
    if (fields.size() < kEntryFields)
        throw EConvertError("index line has " + std::to_string(fields.size() - 1) + " fields; it needs "
                            + std::to_string(kEntryFields));
    return fields;
}

// Reads the numbers of an entry and checks the line; the texts are read when first asked for.
tIndexNumbers ParseEntryNumbers(const FieldList &fields)
{
    tIndexNumbers entry;
    entry.FileNo = ParseInteger(fields[0]);
    RequireFileNo(entry.FileNo);
    entry.MovementClass = ParseByte(fields[1]);
    entry.Tables = ParseInteger(fields[2]);
    entry.Rounds = ParseInteger(fields[3]);
    entry.Players = ParseInteger(fields[4]);
    entry.Winners = ParseInteger(fields[5]);
    entry.Balance = ParseByte(fields[6]);
    entry.MovementType = ParseByte(fields[7]);
    // Fields 8 to 10 hold the reference, name and page; the caller takes the reference, and
    // Completed takes all three later.
    entry.BrdSets = ParseInteger(fields[11]);
    return entry;
}

// Entries are nearly all well formed; such a line is read in one pass. Anything else returns
// false and goes to SplitEntry and ParseEntryNumbers, which say what is wrong with it.
bool ReadEntryQuickly(FieldCursor cursor, tIndexNumbers &entry, std::string_view &reference)
{
    // The byte fields are read into int first so that a value above 255 can be refused rather than
    // cut to eight bits.
    int movementClass = 0, balance = 0, movementType = 0;
    std::string_view name, page;
    // Fields are taken in file order; AtEnd refuses a line with extra fields, which then goes
    // through the slow path.
    if (!cursor.TakeNumber(entry.FileNo) || !cursor.TakeNumber(movementClass) || !cursor.TakeNumber(entry.Tables)
        || !cursor.TakeNumber(entry.Rounds) || !cursor.TakeNumber(entry.Players) || !cursor.TakeNumber(entry.Winners)
        || !cursor.TakeNumber(balance) || !cursor.TakeNumber(movementType) || !cursor.TakeText(reference)
        || !cursor.TakeText(name) || !cursor.TakeText(page) || !cursor.TakeNumber(entry.BrdSets) || !cursor.AtEnd())
        return false;
    // A number above MaxFileNo or a byte field above 255 sends the line to the slow path, where
    // RequireFileNo or ParseByte names the error.
    if (entry.FileNo > MaxFileNo || movementClass > 255 || balance > 255 || movementType > 255)
        return false;
    entry.MovementClass = static_cast<std::uint8_t>(movementClass);
    entry.Balance = static_cast<std::uint8_t>(balance);
    entry.MovementType = static_cast<std::uint8_t>(movementType);
    return true;
}

// The braces follow the declaration order of tIndexNumbers, which differs from tFileRecord's:
// BrdSets comes before the three byte fields.
tIndexNumbers NumbersOf(const tFileRecord &entry)
{
    return {entry.FileNo, entry.Tables, entry.Rounds, entry.Players, entry.Winners, entry.BrdSets,
            entry.MovementClass, entry.Balance, entry.MovementType};
}

bool MatchesFields(const tFileRecord &wanted, const tIndexNumbers &entry, std::string_view entryReference)
{
    // A zero count in the template matches any count. Example: a template with Tables 0 and Rounds
    // 7 matches entries with any number of tables and exactly seven rounds.
    auto countMatches = [](int want, int actual) { return want == 0 || want == actual; };
    // The class must match exactly, a Balance of 4 matches any balance and an empty Reference
    // matches any reference. Name, Page, BrdSets and FileNo are not compared.
    return entry.MovementClass == wanted.MovementClass
           && countMatches(wanted.Tables, entry.Tables)
           && countMatches(wanted.Rounds, entry.Rounds)
           && countMatches(wanted.Players, entry.Players)
           && countMatches(wanted.Winners, entry.Winners)
           && countMatches(wanted.MovementType, entry.MovementType)
           && (wanted.Balance == 4 || wanted.Balance == entry.Balance)
           && (wanted.Reference.empty() || wanted.Reference == entryReference);
}

} // namespace

// Goes through MatchesFields, the same rule FindNext applies, with this record as the template.
bool tFileRecord::Matches(const tFileRecord &entry) const
{
    return MatchesFields(*this, NumbersOf(entry), entry.Reference);
}

// Balance 4 lets the library entry, used as a template, match any balance. Its zero counts and
// empty reference also match anything, leaving class 0 as the one field that must match.
tFileRecord tFileRecord::LibraryEntry()
{
    tFileRecord entry;
    entry.Balance = 4;
    return entry;
}

TIndexFile::TIndexFile(const std::string &fileName)
    : m_fileName(fileName)
{
}

TIndexFile::~TIndexFile() = default;

// Load may throw; the half-built index is then freed by the unique_ptr as the exception leaves.
std::unique_ptr<TIndexFile> TIndexFile::Create(const std::string &fileName)
{
    std::unique_ptr<TIndexFile> index(new TIndexFile(fileName));
    index->Load();
    return index;
}

// Nothing is read from fileName here, so the file need not exist yet.
std::unique_ptr<TIndexFile> TIndexFile::CreateNew(const std::string &fileName)
{
    std::unique_ptr<TIndexFile> index(new TIndexFile(fileName));
    index->PutEntry(tFileRecord::LibraryEntry());
    return index;
}

void TIndexFile::Load()
{
    // Every piece of state is reset so Load can also reread a file. The entries that view into
    // m_bytes are cleared before m_bytes is replaced.
    m_entries.clear();
    m_positionOf.clear();
    m_full.Clear();
    m_problems.clear();
    m_bytes = ReadFileBytes(m_fileName);
    const std::vector<std::string_view> texts = SplitLines(m_bytes);
    // The one spare slot is for a library entry that Load may have to assume.
    m_entries.reserve(texts.size() + 1);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        // Blank lines are skipped, but they still count in the line numbers i + 1 that messages
        // carry.
        if (texts[i].empty())
            continue;
        // WithLineContext receives the file name and this line's number for errors raised inside.
        WithLineContext(m_fileName, i + 1, [&] {
            // A line that fails ends the load, and the index with it.
            Item item;
            item.loaded = texts[i];
            // The quick read works on the raw bytes. If it refuses the line, the slow path either
            // reads it or throws an error that says what is wrong.
            if (!ReadEntryQuickly(FieldCursor(texts[i], m_bytes), item.numbers, item.reference)) {
                const FieldList fields = SplitEntry(texts[i]);
                item.numbers = ParseEntryNumbers(fields);
                item.reference = fields[8];
            }
            const int fileNo = item.numbers.FileNo;
            // A hand-edited index stays readable: the library entry is assumed when missing, and a
            // repeated number is kept in its place while look-ups find the first.
            if (m_entries.empty() && fileNo != 0) {
                NoteProblem(i + 1, "the index does not begin with the library entry 00000; it is assumed");
                PutEntry(tFileRecord::LibraryEntry());
            }
            // This check runs before Append, which records only the first position of a number;
            // the later copy is still kept as a line.
            if (PositionOf(fileNo) >= 0)
                NoteProblem(i + 1, "movement number " + std::to_string(fileNo) + " appears more than once; the first is used");
            Append(item);
        });
    }
    // Reached only when the file holds nothing but blank lines, since any other line either throws
    // or adds an entry.
    if (m_entries.empty())
        throw EConvertError("\"" + m_fileName + "\": the index is empty; it must begin with the library entry");
    // Reset after the loop, so a library entry assumed through PutEntry does not by itself make
    // Close write the file.
    m_modified = false;
    // No entry is current after a load until FindEntry, GetLibraryEntry or FindNext sets one.
    m_currentIndex = -1;
}

void TIndexFile::NoteProblem(int line, const std::string &text)
{
    m_problems.push_back("\"" + m_fileName + "\" line " + std::to_string(line) + ": " + text);
}

void TIndexFile::Close()
{
    if (m_modified)
        Save();
}

void TIndexFile::Save()
{
    // With no file name nothing is written, yet Modified is still cleared.
    if (!m_fileName.empty()) {
        std::vector<std::string_view> texts;
        texts.reserve(m_entries.size());
        // Text gives the rebuilt line of an entry that was put, and the line as it was read
        // otherwise.
        for (const Item &item : m_entries)
            texts.push_back(item.Text());
        WriteTextLines(m_fileName, texts, m_bytes);
    }
    m_modified = false;
}

std::string_view TIndexFile::Line(int position) const
{
    if (position < 0 || position >= Count())
        throw ERangeError("Index line out of bounds (" + std::to_string(position) + ")");
    return m_entries[position].Text();
}

const tFileRecord &TIndexFile::Entry(int position) const
{
    // Called only for its bounds check, which throws ERangeError before m_entries is indexed.
    Line(position);
    return Completed(m_entries[position]);
}

tFileRecord *TIndexFile::GetLibraryEntry()
{
    if (m_entries.empty())
        return nullptr;
    // The library entry becomes current, just as FindEntry(0) makes it current when it is the
    // first line.
    m_currentIndex = 0;
    return &Completed(m_entries.front());
}

int TIndexFile::LastFileNo() const
{
    // This is the number on the last line, which need not be the highest number in the index.
    return m_entries.empty() ? 0 : m_entries.back().FileNo();
}

tFileRecord *TIndexFile::FindEntry(int fileNo)
{
    m_currentIndex = PositionOf(fileNo);
    return m_currentIndex < 0 ? nullptr : &Completed(m_entries[m_currentIndex]);
}

tFileRecord *TIndexFile::FindNext(const tFileRecord &searchTemplate)
{
    const tFileRecord wanted = searchTemplate;
    // Starts from the entry carrying the template's own number; if that number is absent there is
    // nothing to continue from. Example: with entries 0, 12 and 40, a template numbered 12 checks
    // only 40.
    if (!FindEntry(wanted.FileNo))
        return nullptr;
    for (int position = m_currentIndex + 1; position < Count(); ++position) {
        const Item &item = m_entries[position];
        // A repeated number is listed once, where look-ups find it; else enumeration would loop.
        if (PositionOf(item.FileNo()) != position)
            continue;
        // An entry that was put or asked for is matched on its full record, which PutEntry may
        // have changed; the others are matched on the numbers read at load.
        const bool matches = item.full ? MatchesFields(wanted, NumbersOf(item.full->record), item.full->record.Reference)
                                       : MatchesFields(wanted, item.numbers, item.reference);
        if (matches) {
            m_currentIndex = position;
            return &Completed(item);
        }
    }
    // When nothing matches, no entry is left current.
    m_currentIndex = -1;
    return nullptr;
}

void TIndexFile::PutEntry(const tFileRecord &entry)
{
    RequireFileNo(entry.FileNo);
    m_modified = true;
    // An unknown number is appended with its numbers and then completed below like any entry. A
    // known number, including the first copy of a repeated one, is overwritten in place.
    int position = PositionOf(entry.FileNo);
    if (position < 0) {
        Item item;
        item.numbers = NumbersOf(entry);
        Append(item);
        position = Count() - 1;
    }
    Item &item = m_entries[position];
    // The Full of an entry that is already completed is reused, so an address handed out earlier
    // keeps pointing at this entry's record.
    if (!item.full)
        item.full = m_full.Allocate();
    item.full->record = entry;
    item.full->built = BuildLine(entry);
    // The line will now be written from built text rather than from the loaded view.
    item.full->rebuilt = true;
    m_currentIndex = position;
}

void TIndexFile::DeleteEntry(int fileNo)
{
    const int position = PositionOf(fileNo);
    // position is -1 for an unknown number and 0 only for the first line, so the check refuses
    // both unknown numbers and the library entry's place.
    if (fileNo == 0 || position <= 0)
        throw EControlException(kDeleteFailed);
    // The Full goes back to the pool before its Item is erased.
    if (Full *full = m_entries[position].full)
        m_full.Release(full);
    m_entries.erase(m_entries.begin() + position);
    // Erasing moved every later entry down by one, so their recorded positions are rebuilt.
    ReindexFrom(position);
    m_currentIndex = -1;
    m_modified = true;
}

void TIndexFile::Append(const Item &item)
{
    const auto fileNo = static_cast<std::size_t>(item.FileNo());
    // The table grows to at least fileNo + 1, or to double its size when that is larger, and new
    // slots start at -1. Example: size 10 and number 42 give 43; size 40 and number 42 give 80.
    if (fileNo >= m_positionOf.size())
        m_positionOf.resize(std::max(fileNo + 1, 2 * m_positionOf.size()), -1);
    // Only the first position of a number is recorded. Count() taken before push_back is the new
    // entry's position.
    if (m_positionOf[fileNo] < 0)
        m_positionOf[fileNo] = Count();
    m_entries.push_back(item);
}

// The numbers come from the load-time parse; only the text fields need the line split again, and
// that line has already passed Load's checks.
tFileRecord &TIndexFile::Completed(const Item &item) const
{
    if (item.full)
        return item.full->record;
    const tIndexNumbers &numbers = item.numbers;
    const FieldList fields = SplitFields(item.loaded);
    item.full = m_full.Allocate();
    tFileRecord &record = item.full->record;
    record.FileNo = numbers.FileNo;
    record.MovementClass = numbers.MovementClass;
    record.Tables = numbers.Tables;
    record.Rounds = numbers.Rounds;
    record.Players = numbers.Players;
    record.Winners = numbers.Winners;
    record.Balance = numbers.Balance;
    record.MovementType = numbers.MovementType;
    record.Reference = fields[8];
    record.Name = fields[9];
    record.Page = fields[10];
    record.BrdSets = numbers.BrdSets;
    return record;
}

int TIndexFile::PositionOf(int fileNo) const
{
    // Negative numbers and numbers past the end of the table count as absent.
    if (fileNo < 0 || static_cast<std::size_t>(fileNo) >= m_positionOf.size())
        return -1;
    return m_positionOf[fileNo];
}

// Positions from `position` on moved; a number keeps its first position.
void TIndexFile::ReindexFrom(int position)
{
    // Example: with entries 0, 5, 7, 5, removing position 1 leaves 0, 7, 5. The slots of 7 and 5
    // are cleared and refilled as 1 and 2, so the second 5 becomes the one look-ups find.
    for (int &known : m_positionOf) {
        if (known >= position)
            known = -1;
    }
    for (int i = position; i < Count(); ++i) {
        int &known = m_positionOf[m_entries[i].FileNo()];
        if (known < 0)
            known = i;
    }
}

std::string TIndexFile::BuildLine(const tFileRecord &entry)
{
    char number[16];
    // Five digits with leading zeros, so 42 gives 00042.
    std::snprintf(number, sizeof number, "%5.5d", entry.FileNo);
    std::string line;
    line.reserve(48 + entry.Reference.size() + entry.Name.size() + entry.Page.size());
    // Fields are written in the order ParseEntryNumbers and ReadEntryQuickly read them.
    AppendField(line, number);
    AppendField(line, entry.MovementClass);
    AppendField(line, entry.Tables);
    AppendField(line, entry.Rounds);
    AppendField(line, entry.Players);
    AppendField(line, entry.Winners);
    AppendField(line, entry.Balance);
    AppendField(line, entry.MovementType);
    AppendField(line, entry.Reference);
    AppendField(line, entry.Name);
    AppendField(line, entry.Page);
    AppendField(line, entry.BrdSets);
    return line;
}

} // namespace tavrin
