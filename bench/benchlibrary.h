#pragma once

// A scratch folder for one benchmark program, and a library of 2,000 Mitchells to work on.

#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavrin::bench {

constexpr int kLibraryMovements = 2000;
constexpr const char *kBenchLibrary = "Club";

// A fresh folder under the system's temporary folder, removed when the program ends.
inline const std::string &ScratchFolder(const char *name)
{
    static const std::string folder = [name] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        std::string created = mkdtemp(pattern.data());
        static const std::string removed = created;
        std::atexit([] { std::filesystem::remove_all(removed); });
        return created;
    }();
    return folder;
}

// Makes the library "Club" of `appPath`: kLibraryMovements Mitchells of 4 to 16 tables.
inline void MakeClubLibrary(const std::string &appPath)
{
    std::filesystem::create_directories(LibraryFolder(appPath, kBenchLibrary));
    auto index = TIndexFile::CreateNew(IndexFilePath(appPath, kBenchLibrary));
    for (int fileNo = 1; fileNo <= kLibraryMovements; ++fileNo) {
        const int tables = 4 + fileNo % 13;
        TMovementRecord header;
        header.Name = "\"Club movement " + std::to_string(fileNo) + "\"";
        header.MovementType = mtMitchell;
        header.Tables = tables;
        header.Winners = 2;
        header.BrdPerSet = 2 + fileNo % 3;
        header.Players = 2 * tables;
        header.BrdSets = tables;
        auto file = TMovementFile::CreateNew(MovementFilePath(appPath, kBenchLibrary, fileNo), header);
        for (int table = 1; table <= tables; ++table)
            file->PutTableHeader({table, "\"N-S stay\"", "", "\"E-W move up\"", ""});
        for (int round = 1; round <= tables; ++round) {
            file->PutRound({round, 0});
            for (int table = 1; table <= tables; ++table)
                file->PutTable({round, table, table, tables + (table + round - 2) % tables + 1,
                                (table + round + fileNo) % tables + 1, false});
        }
        file->Save();
        index->PutEntry(file->MakeIndexEntry(fileNo));
    }
    index->Save();
}

// The data folder "source" of the scratch folder `name`, with the library made on first use.
inline const std::string &ClubAppPath(const char *name)
{
    static const std::string appPath = [name] {
        const std::string path = ScratchFolder(name) + "/source";
        MakeClubLibrary(path);
        return path;
    }();
    return appPath;
}

} // namespace tavrin::bench
