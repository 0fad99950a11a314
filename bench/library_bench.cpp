// Exporting and importing a library of 2,000 movements, beside `zip -r` and `unzip` on the same
// folder. zip and unzip are needed only here; without them their rows are skipped.

#include "app/librarymanager.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"

#include "benchlibrary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tavrin;

namespace fs = std::filesystem;

namespace {

// The library size and name come from the shared bench settings, the same ones the exchange
// benchmark uses.
constexpr int kMovements = bench::kLibraryMovements;
constexpr const char *kLibrary = bench::kBenchLibrary;

const std::string &Scratch()
{
    return bench::ScratchFolder("tavrin-library-bench");
}

// The library "Club" of kMovements movements.
const std::string &SourceAppPath()
{
    return bench::ClubAppPath("tavrin-library-bench");
}

bool HaveProgram(const char *name)
{
    // The shell's `command -v` exits with status 0 only when the program is found. All its output
    // is discarded.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::uintmax_t FolderBytes(const std::string &folder)
{
    std::uintmax_t bytes = 0;
    // directory_iterator does not recurse, so only the entries directly inside the library folder
    // are summed.
    for (const auto &entry : fs::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

void Report(benchmark::State &state)
{
    // Every row reports the source library's size per iteration, so the export, zip, import and
    // unzip rates compare over the same amount of data.
    state.SetBytesProcessed(state.iterations() * FolderBytes(LibraryFolder(SourceAppPath(), kLibrary)));
}

void ExportLibrary(benchmark::State &state)
{
    const TLibraryManager manager(SourceAppPath(), {});
    const std::string archive = Scratch() + "/export.zip";
    for (auto _ : state)
        manager.ExportLibrary(kLibrary, archive);
    Report(state);
    // The archive size is taken from the last iteration's archive.
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(ExportLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void ZipR(benchmark::State &state)
{
    if (!HaveProgram("zip")) {
        state.SkipWithError("zip is not installed");
        return;
    }
    const std::string archive = Scratch() + "/zip-r.zip";
    // The cd makes zip store paths that begin with the library folder's name. rm -f first makes
    // zip build a new archive each time instead of updating the old one. Paths are single-quoted,
    // but kLibrary is not.
    const std::string command =
        "cd '" + LibrariesFolder(SourceAppPath()) + "' && rm -f '" + archive + "' && zip -qr '" + archive + "' " + kLibrary;
    for (auto _ : state) {
        // A nonzero exit status from the shell marks the row as failed.
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("zip failed");
    }
    Report(state);
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(archive));
}
BENCHMARK(ZipR)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string &Archive()
{
    // The archive is made once, on the first call, by the library manager's export. ImportLibrary
    // and Unzip therefore read the same bytes.
    static const std::string archive = [] {
        const std::string path = Scratch() + "/import.zip";
        TLibraryManager(SourceAppPath(), {}).ExportLibrary(kLibrary, path);
        return path;
    }();
    return archive;
}

void ImportLibrary(benchmark::State &state)
{
    const std::string appPath = Scratch() + "/import";
    const TLibraryManager manager(appPath, {});
    const std::string archive = Archive();
    for (auto _ : state) {
        // The paused reset deletes the previous import, so each Import starts from an empty
        // libraries folder.
        state.PauseTiming();
        fs::remove_all(appPath);
        fs::create_directories(LibrariesFolder(appPath));
        state.ResumeTiming();
        // The result of CheckImport goes straight to Import, so both the check and the import are
        // timed.
        manager.Import(manager.CheckImport(archive));
    }
    Report(state);
}
BENCHMARK(ImportLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void Unzip(benchmark::State &state)
{
    if (!HaveProgram("unzip")) {
        state.SkipWithError("unzip is not installed");
        return;
    }
    const std::string folder = Scratch() + "/unzip";
    // -q silences the listing and -o overwrites without prompting. The folder is emptied before
    // each run anyway.
    const std::string command = "unzip -qo '" + Archive() + "' -d '" + folder + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unzip failed");
    }
    Report(state);
}
BENCHMARK(Unzip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
