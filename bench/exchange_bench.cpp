// Exporting a library of 2,000 movements in the digit-line format and importing the files
// again, beside reading and writing the same bytes plainly: the reference rows read every
// source file and write every output file's bytes with the same sync to disk (a second pair
// without the sync shows what the sync costs).

#include "exchange/exportwriter.h"
#include "exchange/importer.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/textfile.h"

#include "benchlibrary.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tavrin;

namespace fs = std::filesystem;

namespace {

// Both constants come from the shared bench library settings, so every loop here walks file
// numbers 1 to kMovements of the same library that the library benchmark uses.
constexpr int kMovements = bench::kLibraryMovements;
constexpr const char *kLibrary = bench::kBenchLibrary;

const std::string &Scratch()
{
    return bench::ScratchFolder("tavrin-exchange-bench");
}

// The library "Club" of kMovements movements.
const std::string &SourceAppPath()
{
    return bench::ClubAppPath("tavrin-exchange-bench");
}

// For file number 12 this gives <scratch>/export/12.txt. The reference rows append ".plain", so
// they never overwrite these exported files.
std::string ExportPath(int fileNo)
{
    return Scratch() + "/export/" + std::to_string(fileNo) + ".txt";
}

// The digit files of every movement, written once.
const std::vector<std::string> &ExportedFiles()
{
    // The function-local static makes the export run only on the first call. The folder is created
    // before any WriteExport call so the outputs have a directory, and paths are pushed in
    // file-number order, so files[fileNo - 1] belongs to fileNo.
    static const std::vector<std::string> files = [] {
        fs::create_directories(Scratch() + "/export");
        std::vector<std::string> paths;
        for (int fileNo = 1; fileNo <= kMovements; ++fileNo) {
            // Each movement is opened afresh from the source library with TMovementFile::Create
            // and exported in the stQor format, with a brace-initialized last argument.
            WriteExport(*TMovementFile::Create(MovementFilePath(SourceAppPath(), kLibrary, fileNo)), stQor,
                        ExportPath(fileNo), {});
            paths.push_back(ExportPath(fileNo));
        }
        return paths;
    }();
    return files;
}

void WritePlainly(const std::string &path, const std::string &bytes, bool sync)
{
    // O_TRUNC makes every iteration overwrite the previous file instead of appending to it, and
    // mode 0644 matters only when the file is created. A failed open or a short write aborts the
    // run, so a row can never time less work than it claims.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        std::abort();
    if (::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    // The result of fsync is ignored. The synced and unsynced captures differ only in this call,
    // so the gap between their times is the sync cost.
    if (sync)
        ::fsync(descriptor);
    ::close(descriptor);
}

void ExportDigitLines(benchmark::State &state)
{
    // Called for its side effect: the export folder exists and the one-time export is done before
    // timing starts.
    ExportedFiles();
    for (auto _ : state) {
        for (int fileNo = 1; fileNo <= kMovements; ++fileNo)
            WriteExport(*TMovementFile::Create(MovementFilePath(SourceAppPath(), kLibrary, fileNo)), stQor,
                        ExportPath(fileNo), {});
    }
    // The item count is movements, so the reported rate is movements per second. For example, 3
    // iterations give 3 × kMovements items.
    state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(ExportDigitLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads every movement file and writes its digit file's bytes.
void ExportReference(benchmark::State &state, bool sync)
{
    // The expected output bytes are read before the loop, so the timed part holds only one source
    // read and one plain write per movement.
    std::vector<std::string> outputs;
    for (const std::string &path : ExportedFiles())
        outputs.push_back(ReadFileBytes(path));
    for (auto _ : state) {
        for (int fileNo = 1; fileNo <= kMovements; ++fileNo) {
            // DoNotOptimize keeps the source read from being dropped, since its bytes are never
            // used.
            benchmark::DoNotOptimize(ReadFileBytes(MovementFilePath(SourceAppPath(), kLibrary, fileNo)));
            WritePlainly(ExportPath(fileNo) + ".plain", outputs[fileNo - 1], sync);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMovements);
}
// BENCHMARK_CAPTURE registers ExportReference twice, as rows suffixed synced and unsynced, and
// passes the bool through to WritePlainly.
BENCHMARK_CAPTURE(ExportReference, synced, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExportReference, unsynced, false)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string ImportAppPath()
{
    return Scratch() + "/import";
}

// The whole import data folder is deleted and the empty library folder made again, so each
// iteration imports into a library with no files from the last one.
void FreshLibrary()
{
    fs::remove_all(ImportAppPath());
    fs::create_directories(LibraryFolder(ImportAppPath(), kLibrary));
}

void ImportDigitLines(benchmark::State &state)
{
    const std::vector<std::string> &files = ExportedFiles();
    TImportOptions options;
    for (auto _ : state) {
        // Only the reset is paused. Creating the index below is timed as part of the import.
        state.PauseTiming();
        FreshLibrary();
        state.ResumeTiming();
        auto index = TIndexFile::CreateNew(IndexFilePath(ImportAppPath(), kLibrary));
        // ImportFiles gets every exported file together with the app path, the library name and
        // the freshly created index.
        const TImportOutcome outcome = ImportFiles(files, options, {ImportAppPath(), kLibrary, *index});
        // If fewer movements were made than files were given, the row is marked as failed.
        if (outcome.made.size() != files.size())
            state.SkipWithError("a file was refused");
    }
    state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(ImportDigitLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads every digit file and writes the bytes of the movement file it makes, and the index.
void ImportReference(benchmark::State &state, bool sync)
{
    const std::vector<std::string> &files = ExportedFiles();
    std::vector<std::string> outputs;
    // Outputs are the source library's movement files in file-number order, read once, and the
    // index bytes are read once beside them.
    for (int fileNo = 1; fileNo <= kMovements; ++fileNo)
        outputs.push_back(ReadFileBytes(MovementFilePath(SourceAppPath(), kLibrary, fileNo)));
    const std::string index = ReadFileBytes(IndexFilePath(SourceAppPath(), kLibrary));
    for (auto _ : state) {
        state.PauseTiming();
        FreshLibrary();
        state.ResumeTiming();
        for (int fileNo = 1; fileNo <= kMovements; ++fileNo) {
            benchmark::DoNotOptimize(ReadFileBytes(files[fileNo - 1]));
            // Each iteration writes into the fresh import library under the same file numbers as
            // the source, and then writes the index once after all the movements.
            WritePlainly(MovementFilePath(ImportAppPath(), kLibrary, fileNo), outputs[fileNo - 1], sync);
        }
        WritePlainly(IndexFilePath(ImportAppPath(), kLibrary), index, sync);
    }
    state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK_CAPTURE(ImportReference, synced, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ImportReference, unsynced, false)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
