#include "store/indexfile.h"

#include "store/errors.h"
#include "store/textfile.h"

#include <cstdio>

namespace tavrin {

namespace {

constexpr const char *kDeleteFailed = "File not found; delete failed";
constexpr std::size_t kEntryFields = 12;

void RequireFileNo(int fileNo)
{
    if (fileNo < 0 || fileNo > MaxFileNo)
        throw ERangeError("Movement number " + std::to_string(fileNo) + " is outside 0 to 99999");
}

tFileRecord ParseEntry(std::string_view line)
{
    const FieldList fields = SplitFields(line);
    if (fields.size() < kEntryFields)
        throw EConvertError("index line has " + std::to_string(fields.size() - 1) + " fields; it needs "
                            + std::to_string(kEntryFields));
    tFileRecord entry;
    entry.FileNo = ParseInteger(fields[0]);
    RequireFileNo(entry.FileNo);
    entry.MovementClass = ParseByte(fields[1]);
    entry.Tables = ParseInteger(fields[2]);
    entry.Rounds = ParseInteger(fields[3]);
    entry.Players = ParseInteger(fields[4]);
    entry.Winners = ParseInteger(fields[5]);
    entry.Balance = ParseByte(fields[6]);
    entry.MovementType = ParseByte(fields[7]);
    entry.Reference = fields[8];
    entry.Name = fields[9];
    entry.Page = fields[10];
    entry.BrdSets = ParseInteger(fields[11]);
    return entry;
}

void AppendField(std::string &line, std::string_view field)
{
    line += field;
    line += '\t';
}

void AppendField(std::string &line, int field)
{
    AppendField(line, std::to_string(field));
}

} // namespace

bool tFileRecord::Matches(const tFileRecord &entry) const
{
    auto countMatches = [](int wanted, int actual) { return wanted == 0 || wanted == actual; };
    return entry.MovementClass == MovementClass
           && countMatches(Tables, entry.Tables)
           && countMatches(Rounds, entry.Rounds)
           && countMatches(Players, entry.Players)
           && countMatches(Winners, entry.Winners)
           && countMatches(MovementType, entry.MovementType)
           && (Balance == 4 || Balance == entry.Balance)
           && (Reference.empty() || Reference == entry.Reference);
}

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

std::unique_ptr<TIndexFile> TIndexFile::Create(const std::string &fileName)
{
    std::unique_ptr<TIndexFile> index(new TIndexFile(fileName));
    index->Load();
    return index;
}

std::unique_ptr<TIndexFile> TIndexFile::CreateNew(const std::string &fileName)
{
    std::unique_ptr<TIndexFile> index(new TIndexFile(fileName));
    index->PutEntry(tFileRecord::LibraryEntry());
    return index;
}

void TIndexFile::Load()
{
    const TextFileContents contents = ReadTextFile(m_fileName);
    const std::vector<std::string_view> &texts = contents.lines;
    m_entries.clear();
    m_positionOf.clear();
    m_entries.reserve(texts.size());
    m_positionOf.reserve(texts.size());
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        if (texts[i].empty())
            continue;
        WithLineContext(m_fileName, i + 1, [&] {
            tFileRecord entry = ParseEntry(texts[i]);
            if (m_entries.empty() && entry.FileNo != 0)
                throw EConvertError("the index does not begin with the library entry 00000");
            if (m_positionOf.contains(entry.FileNo))
                throw EConvertError("movement number " + std::to_string(entry.FileNo) + " appears more than once");
            Append(std::make_unique<Item>(Item{std::string(texts[i]), std::move(entry)}));
        });
    }
    if (m_entries.empty())
        throw EConvertError("\"" + m_fileName + "\": the index is empty; it must begin with the library entry");
    m_modified = false;
}

void TIndexFile::Close()
{
    if (m_modified)
        Save();
}

void TIndexFile::Save()
{
    if (!m_fileName.empty()) {
        std::vector<std::string_view> texts;
        texts.reserve(m_entries.size());
        for (const auto &item : m_entries)
            texts.push_back(item->text);
        WriteTextLines(m_fileName, texts);
    }
    m_modified = false;
}

const std::string &TIndexFile::Line(int position) const
{
    if (position < 0 || position >= Count())
        throw ERangeError("Index line out of bounds (" + std::to_string(position) + ")");
    return m_entries[position]->text;
}

const tFileRecord &TIndexFile::Entry(int position) const
{
    Line(position);
    return m_entries[position]->record;
}

tFileRecord *TIndexFile::GetLibraryEntry()
{
    if (m_entries.empty())
        return nullptr;
    m_currentIndex = 0;
    return &m_entries.front()->record;
}

int TIndexFile::LastFileNo() const
{
    return m_entries.empty() ? 0 : m_entries.back()->record.FileNo;
}

tFileRecord *TIndexFile::FindEntry(int fileNo)
{
    const auto found = m_positionOf.find(fileNo);
    if (found == m_positionOf.end()) {
        m_currentIndex = -1;
        return nullptr;
    }
    m_currentIndex = found->second;
    return &m_entries[m_currentIndex]->record;
}

tFileRecord *TIndexFile::FindNext(const tFileRecord &searchTemplate)
{
    const tFileRecord wanted = searchTemplate;
    if (!FindEntry(wanted.FileNo))
        return nullptr;
    for (int position = m_currentIndex + 1; position < Count(); ++position) {
        if (wanted.Matches(m_entries[position]->record)) {
            m_currentIndex = position;
            return &m_entries[position]->record;
        }
    }
    m_currentIndex = -1;
    return nullptr;
}

void TIndexFile::PutEntry(const tFileRecord &entry)
{
    RequireFileNo(entry.FileNo);
    m_modified = true;
    Item item{BuildLine(entry), entry};
    if (const auto found = m_positionOf.find(entry.FileNo); found != m_positionOf.end()) {
        m_currentIndex = found->second;
        *m_entries[m_currentIndex] = std::move(item);
        return;
    }
    Append(std::make_unique<Item>(std::move(item)));
    m_currentIndex = Count() - 1;
}

void TIndexFile::DeleteEntry(int fileNo)
{
    const auto found = m_positionOf.find(fileNo);
    if (fileNo == 0 || found == m_positionOf.end() || found->second == 0)
        throw EControlException(kDeleteFailed);
    const int position = found->second;
    m_entries.erase(m_entries.begin() + position);
    m_positionOf.erase(found);
    ReindexFrom(position);
    m_currentIndex = -1;
    m_modified = true;
}

void TIndexFile::Append(std::unique_ptr<Item> item)
{
    m_positionOf[item->record.FileNo] = Count();
    m_entries.push_back(std::move(item));
}

void TIndexFile::ReindexFrom(int position)
{
    for (int i = position; i < Count(); ++i)
        m_positionOf[m_entries[i]->record.FileNo] = i;
}

std::string TIndexFile::BuildLine(const tFileRecord &entry)
{
    char number[16];
    std::snprintf(number, sizeof number, "%5.5d", entry.FileNo);
    std::string line;
    line.reserve(48 + entry.Reference.size() + entry.Name.size() + entry.Page.size());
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
