// The library index: the input is read as an index, searched with templates made from its own
// first bytes, edited (an entry added, one changed, one deleted), saved and read back. A crash,
// a sanitizer finding, an exception other than a refusal, a search that does not end, or a
// reloaded index that differs from the one saved is a finding.

#include "fuzzfolder.h"

#include "store/errors.h"
#include "store/indexfile.h"

using namespace tavrin;

namespace {

std::uint8_t Byte(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    return at < size ? data[at] : 0;
}

void Search(TIndexFile &index, const tFileRecord &searchTemplate)
{
    tFileRecord wanted = searchTemplate;
    wanted.FileNo = 0;
    int found = 0;
    while (const tFileRecord *entry = index.FindNext(wanted)) {
        fuzz::Require(++found < index.Count(), "a search lists more entries than the index holds");
        wanted.FileNo = entry->FileNo;
    }
}

void SearchAll(TIndexFile &index, const std::uint8_t *data, std::size_t size)
{
    tFileRecord searchTemplate = tFileRecord::LibraryEntry();
    Search(index, searchTemplate);
    searchTemplate.Tables = Byte(data, size, 1) % 16;
    searchTemplate.Balance = Byte(data, size, 2) % 5;
    searchTemplate.MovementType = Byte(data, size, 3) % 40;
    Search(index, searchTemplate);
    searchTemplate.Rounds = Byte(data, size, 4) % 16;
    searchTemplate.Reference = "Any";
    Search(index, searchTemplate);
}

void Edit(TIndexFile &index, const std::uint8_t *data, std::size_t size)
{
    tFileRecord added;
    added.FileNo = index.LastFileNo() + 1 + Byte(data, size, 5) % 3;
    added.Name = "Added";
    added.Tables = Byte(data, size, 6);
    try {
        index.PutEntry(added);
    } catch (const ERangeError &) {
    }
    if (index.Count() > 1) {
        tFileRecord changed = index.Entry(1 + Byte(data, size, 7) % (index.Count() - 1));
        changed.Name += ",changed";
        changed.Rounds = Byte(data, size, 8);
        index.PutEntry(changed);
    }
    const int deleted = index.Count() > 2 ? index.Entry(2).FileNo : Byte(data, size, 9);
    try {
        index.DeleteEntry(deleted);
    } catch (const EControlException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = (fuzz::ScratchFolder() / "Index.idx").string();
    fuzz::WriteBytes(path, data, size);
    const std::unique_ptr<TIndexFile> index = fuzz::LoadOrNothing([&] { return TIndexFile::Create(path); });
    if (!index)
        return 0;
    SearchAll(*index, data, size);
    Edit(*index, data, size);
    SearchAll(*index, data, size);
    index->Save();
    const auto reloaded = TIndexFile::Create(path);
    fuzz::RequireSameLines(*index, *reloaded, "index");
    return 0;
}
