// Loading, editing and saving a large movement and a large library index, beside a plain
// copy of the same bytes.

#include "store/indexfile.h"
#include "store/memory.h"
#include "store/movementfile.h"
#include "store/textfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tavrin;

namespace {

// These sizes give a movement of 90 rounds × 45 tables = 4,050 table records and an index of
// 10,000 entries.
constexpr int kTables = 45;
constexpr int kRounds = 90;
constexpr int kIndexEntries = 10000;

// The programs keep freed memory; so does this one, to measure what they do.
const bool kMemoryKept = (KeepFreedMemory(), true);

std::string ScratchPath(const std::string &name)
{
    // The folder is made on the first call. atexit accepts only a captureless lambda, so the path
    // is copied into a second static that the lambda can reach.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        std::string created = mkdtemp(pattern.data());
        static const std::string removed = created;
        std::atexit([] { std::filesystem::remove_all(removed); });
        return created;
    }();
    // Names are fixed, so every iteration overwrites the same scratch file.
    return folder + "/" + name;
}

const std::string &LargeMovement()
{
    static const std::string path = [] {
        TMovementRecord header;
        header.Name = "\"Large movement\"";
        header.MovementType = 21;
        header.Tables = kTables;
        header.Winners = 2;
        header.BrdPerSet = 2;
        header.Players = 2 * kTables;
        header.BrdSets = kRounds;
        // The movement is built in memory, saved as M00001.mvt, and its path is taken from
        // FileName after Save.
        auto file = TMovementFile::CreateNew(ScratchPath("M00001.mvt"), header);
        for (int table = 1; table <= kTables; ++table)
            file->PutTableHeader({table, "\"N-S stay\"", "", "\"E-W go to table 2\"", ""});
        for (int round = 1; round <= kRounds; ++round) {
            file->PutRound({round, 0});
            for (int table = 1; table <= kTables; ++table)
                file->PutTable({round, table, table, kTables + (table + round) % kTables + 1, (table + round) % kRounds + 1, false});
        }
        file->Save();
        return file->FileName();
    }();
    return path;
}

const std::string &LargeIndex()
{
    static const std::string path = [] {
        auto index = TIndexFile::CreateNew(ScratchPath("Index.idx"));
        for (int fileNo = 1; fileNo <= kIndexEntries; ++fileNo) {
            tFileRecord entry;
            entry.FileNo = fileNo;
            // Fields cycle with the file number: 1..45 tables, 1..30 rounds, types 1..47. File 45
            // gets 1 table and 16 rounds.
            entry.Tables = fileNo % 45 + 1;
            entry.Rounds = fileNo % 30 + 1;
            entry.Players = 2 * entry.Tables;
            entry.Winners = fileNo % 2 + 1;
            entry.Balance = fileNo % 4;
            entry.MovementType = fileNo % 47 + 1;
            entry.Reference = "Duplicate bridge schedules";
            entry.Name = "\"Movement " + std::to_string(fileNo) + "\"";
            entry.Page = std::to_string(fileNo % 300);
            entry.BrdSets = entry.Rounds;
            index->PutEntry(entry);
        }
        // The path is taken from FileName once Close has run.
        index->Close();
        return index->FileName();
    }();
    return path;
}

void PlainCopy(const std::string &from, const std::string &to)
{
    std::ifstream input(from, std::ios::binary);
    std::ostringstream bytes;
    // The whole file is read into memory and then written out, with no sync.
    bytes << input.rdbuf();
    std::ofstream output(to, std::ios::binary | std::ios::trunc);
    output << bytes.str();
}

void BM_MovementPlainCopy(benchmark::State &state)
{
    const std::string &source = LargeMovement();
    for (auto _ : state)
        PlainCopy(source, ScratchPath("copy.mvt"));
}
BENCHMARK(BM_MovementPlainCopy);

void BM_MovementLoadEditSave(benchmark::State &state)
{
    const std::string &source = LargeMovement();
    for (auto _ : state) {
        auto file = TMovementFile::Create(source);
        // Redirecting the save keeps the source unchanged, so every iteration loads the same
        // bytes.
        file->SetFileName(ScratchPath("edited.mvt"));
        // Rounds 1, 10, ..., 82 are edited: 10 rounds × 45 tables = 450 records toggled per
        // iteration.
        for (int round = 1; round <= kRounds; round += 9) {
            for (int table = 1; table <= kTables; ++table) {
                // The pointer is used without a check. LargeMovement wrote every round-and-table
                // pair these loops visit.
                tTableRecord *record = file->FindTable(round, table);
                record->Switched = !record->Switched;
                file->PutTable(*record);
            }
        }
        // The header is copied, changed and put back through SetHeader rather than edited through
        // the pointer.
        TMovementRecord header = *file->GetHeader();
        header.MII = 0.1234;
        file->SetHeader(header);
        file->Save();
    }
}
BENCHMARK(BM_MovementLoadEditSave);

void BM_IndexPlainCopy(benchmark::State &state)
{
    const std::string &source = LargeIndex();
    for (auto _ : state)
        PlainCopy(source, ScratchPath("copy.idx"));
}
BENCHMARK(BM_IndexPlainCopy);

void BM_IndexLoadEditSave(benchmark::State &state)
{
    const std::string &source = LargeIndex();
    for (auto _ : state) {
        auto index = TIndexFile::Create(source);
        index->SetFileName(ScratchPath("edited.idx"));
        // File numbers 1, 101, ..., 9901 are edited: 100 entries. Then the last entry is deleted.
        for (int fileNo = 1; fileNo <= kIndexEntries; fileNo += 100) {
            tFileRecord entry = *index->FindEntry(fileNo);
            entry.Balance = 1;
            index->PutEntry(entry);
        }
        index->DeleteEntry(kIndexEntries);
        index->Close();
    }
}
BENCHMARK(BM_IndexLoadEditSave);

// What a load costs alone, and what the save's atomic write costs whatever the parsing: the
// floor under load + edit + save.
void BM_MovementLoad(benchmark::State &state)
{
    const std::string &source = LargeMovement();
    // The file made in each iteration is destroyed at the end of that iteration, so the release is
    // timed along with the load.
    for (auto _ : state)
        benchmark::DoNotOptimize(TMovementFile::Create(source));
}
BENCHMARK(BM_MovementLoad);

void BM_IndexLoad(benchmark::State &state)
{
    const std::string &source = LargeIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(TIndexFile::Create(source));
}
BENCHMARK(BM_IndexLoad);

void AtomicWrite(benchmark::State &state, const std::string &source, const std::string &target)
{
    // The bytes are read once outside the loop, so only WriteFileAtomically is timed.
    const std::string bytes = ReadFileBytes(source);
    for (auto _ : state)
        WriteFileAtomically(target, bytes);
}

void BM_MovementAtomicWrite(benchmark::State &state)
{
    // The target name differs from the source's, so the atomic writes never replace the file the
    // other rows load.
    AtomicWrite(state, LargeMovement(), ScratchPath("written.mvt"));
}
BENCHMARK(BM_MovementAtomicWrite);

void BM_IndexAtomicWrite(benchmark::State &state)
{
    AtomicWrite(state, LargeIndex(), ScratchPath("written.idx"));
}
BENCHMARK(BM_IndexAtomicWrite);

} // namespace
