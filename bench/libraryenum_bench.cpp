// Enumerating the movements of every library through the library functions, beside reading the
// same index files alone: 16 libraries of 625 entries, a criterion that matches every tenth entry.

#include "browser/libraryfunctions.h"
#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace tavrin;

namespace {

// There are 16 × 625 = 10,000 entries. Only entries whose file number is a multiple of 10 get 7
// tables; the rest get 3 + fileNo % 4, which is 3 to 6. That makes 62 matches per library, 992 in
// all.
constexpr int kLibraries = 16;
constexpr int kEntriesPerLibrary = 625;
constexpr std::int16_t kMatchingTables = 7;

std::string LibraryName(int library)
{
    return "Library " + std::to_string(library);
}

// A data folder with the libraries, made once.
const std::string &DataFolder()
{
    static const std::string folder = [] {
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer from
        // pattern.data(). The folder it returns becomes the data folder's root.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-bench-XXXXXX").string();
        const std::string root = mkdtemp(pattern.data());
        for (int library = 1; library <= kLibraries; ++library) {
            const std::string libraryFolder = root + "/libraries/" + LibraryName(library);
            std::filesystem::create_directories(libraryFolder);
            auto index = TIndexFile::CreateNew(libraryFolder + "/" + kIndexFileName);
            for (int fileNo = 1; fileNo <= kEntriesPerLibrary; ++fileNo) {
                tFileRecord entry;
                entry.FileNo = fileNo;
                // The other fields cycle with the file number so the entries vary. For file 15: 6
                // tables, 6 rounds, 2 winners, balance 3, type 16.
                entry.Tables = fileNo % 10 == 0 ? kMatchingTables : 3 + fileNo % 4;
                entry.Rounds = 6 + fileNo % 5;
                entry.Players = 2 * entry.Tables;
                entry.Winners = 1 + fileNo % 2;
                entry.Balance = static_cast<std::uint8_t>(fileNo % 4);
                entry.MovementType = static_cast<std::uint8_t>(1 + fileNo % 29);
                entry.Reference = "Duplicate bridge movements";
                entry.Name = "\"Movement " + std::to_string(fileNo) + "\",\"second line\"";
                entry.Page = std::to_string(fileNo % 300);
                entry.BrdSets = entry.Rounds;
                index->PutEntry(entry);
            }
            // Each index is closed before the next library's index is made.
            index->Close();
        }
        return root;
    }();
    return folder;
}

void ReadIndexFilesAlone(benchmark::State &state)
{
    const std::string &folder = DataFolder();
    for (auto _ : state) {
        int entries = 0;
        for (int library = 1; library <= kLibraries; ++library)
            entries += TIndexFile::Create(IndexFilePath(folder, LibraryName(library)))->Count();
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(ReadIndexFilesAlone)->Unit(benchmark::kMillisecond);

void EnumerateEveryLibrary(benchmark::State &state)
{
    // The library functions are pointed at the temporary data folder here, and reset to an empty
    // string after the loop.
    SetLibraryDataFolder(DataFolder());
    // Every text result needs a buffer of kTextBufferSize.
    char library[kTextBufferSize], name[kTextBufferSize], reference[kTextBufferSize], page[kTextBufferSize];
    for (auto _ : state) {
        int matches = 0;
        // GetFirstLib and then GetNexttLib fill library with the next name until they return 0.
        for (int found = GetFirstLib(library); found; found = GetNexttLib(library)) {
            std::int16_t fileNo = 0;
            // The criterion is pairs, kMatchingTables tables, zeros in the next three arguments,
            // mbAny and mtAny. Each match's fileNo is then handed to GetDisplay.
            for (int more = GetFirstMvt(mcPairs, kMatchingTables, 0, 0, 0, mbAny, mtAny, &fileNo, "Any", library); more;
                 more = GetNextMvt(&fileNo)) {
                std::int16_t tables, rounds, winners, players, balance, brdSets, type;
                matches += GetDisplay(&tables, &rounds, &winners, &players, &balance, &brdSets, &type, &fileNo, name,
                                      reference, page)
                           != kFailure;
            }
            // The movement enumeration is closed after each library, and the library enumeration
            // once after all of them.
            GetMvtClose();
        }
        GetLibClose();
        // 625 / 10 is 62 in integer division, so the row expects 16 × 62 = 992 matches. Any other
        // count fails the row and leaves the loop.
        if (matches != kLibraries * (kEntriesPerLibrary / 10)) {
            state.SkipWithError("the enumeration missed matches");
            break;
        }
    }
    SetLibraryDataFolder(std::string());
}
BENCHMARK(EnumerateEveryLibrary)->Unit(benchmark::kMillisecond);

} // namespace
