// Generating all Mitchells 3..45 tables (odd and even, type 21) into a fresh library, beside
// writing the same movement files and index with plain file writes.

#include "generators/allmitchells.h"
#include "store/indexfile.h"
#include "store/memory.h"
#include "store/paths.h"
#include "store/textfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;
namespace fs = std::filesystem;

namespace {

const bool kMemoryKept = (KeepFreedMemory(), true);

const std::string &Scratch()
{
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        std::string created = mkdtemp(pattern.data());
        static const std::string removed = created;
        std::atexit([] { fs::remove_all(removed); });
        return created;
    }();
    return folder;
}

// A data folder with one empty library "Bench" and its index.
std::unique_ptr<TIndexFile> FreshLibrary(const std::string &appPath)
{
    fs::remove_all(appPath);
    fs::create_directories(LibraryFolder(appPath, "Bench"));
    auto index = TIndexFile::CreateNew(IndexFilePath(appPath, "Bench"));
    index->Save();
    return index;
}

void GenerateBoth(const std::string &appPath, TIndexFile &index)
{
    TAllMitchellsOptions options;
    options.MovementType = 21;
    options.FromTables = 3;
    options.ToTables = 45;
    ApplyAllMitchellsTypeDefaults(options);
    for (bool even : {false, true}) {
        options.Even = even;
        GenerateAllMitchells(options, TMitchellParameters{}, appPath, "Bench", index);
    }
}

// The files one generation writes, by name, to write again with plain writes.
const std::map<std::string, std::string> &GeneratedFiles()
{
    static const std::map<std::string, std::string> files = [] {
        const std::string appPath = Scratch() + "/source";
        auto index = FreshLibrary(appPath);
        GenerateBoth(appPath, *index);
        std::map<std::string, std::string> contents;
        for (const auto &entry : fs::directory_iterator(LibraryFolder(appPath, "Bench")))
            contents[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        return contents;
    }();
    return files;
}

void BM_GenerateAllMitchells(benchmark::State &state)
{
    const std::string appPath = Scratch() + "/generated";
    for (auto _ : state) {
        state.PauseTiming();
        auto index = FreshLibrary(appPath);
        state.ResumeTiming();
        GenerateBoth(appPath, *index);
    }
    state.counters["movements"] = 43;
}
BENCHMARK(BM_GenerateAllMitchells)->Unit(benchmark::kMillisecond);

void BM_PlainWrites(benchmark::State &state)
{
    const auto &files = GeneratedFiles();
    const std::string appPath = Scratch() + "/plain";
    for (auto _ : state) {
        state.PauseTiming();
        FreshLibrary(appPath);
        const std::string folder = LibraryFolder(appPath, "Bench");
        state.ResumeTiming();
        for (const auto &[name, bytes] : files) {
            std::ofstream out(folder + "/" + name, std::ios::binary);
            out << bytes;
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_PlainWrites)->Unit(benchmark::kMillisecond);

// A file on disk before it takes its name, with plain POSIX calls.
void WriteDurably(const std::string &path, const std::string &bytes)
{
    const std::string temporary = path + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0 || ::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
        || ::fsync(descriptor) != 0 || ::close(descriptor) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        std::abort();
}

// The same safety as the generator, done plainly: each movement and then the index (as it is
// written after every movement) reach the disk before they take their names.
void BM_PlainDurableWrites(benchmark::State &state)
{
    const auto &files = GeneratedFiles();
    const std::string &index = files.at(kIndexFileName);
    const std::string appPath = Scratch() + "/durable";
    for (auto _ : state) {
        state.PauseTiming();
        FreshLibrary(appPath);
        const std::string folder = LibraryFolder(appPath, "Bench");
        state.ResumeTiming();
        for (const auto &[name, bytes] : files) {
            if (SameName(name, kIndexFileName))
                continue;
            WriteDurably(folder + "/" + name, bytes);
            WriteDurably(IndexFilePath(appPath, "Bench"), index);
        }
    }
}
BENCHMARK(BM_PlainDurableWrites)->Unit(benchmark::kMillisecond);

} // namespace
