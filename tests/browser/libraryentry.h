/*
 * Helpers that write small movement libraries into an app folder for the browser tests. Entry
 * fills an index record from a few numbers, AddLibrary writes records into a library's Index.idx,
 * and AddStandardLibraries builds two libraries, Standard and Beta, that both hold a movement
 * numbered 1.
 */
#pragma once

// The small libraries the browser tests build: index entries, a library holding them, and two
// libraries that both hold a movement 1, one with an individuals movement.

#include "store/indexfile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrin::test {

// Players is derived from the class: class 0 gives two per table and any other class four, so
// Entry(3, 1, 2, ...) gets 8 players. BrdSets copies rounds, and Page stays empty.
inline tFileRecord Entry(int fileNo, int movementClass, int tables, int rounds, int type, const std::string &name,
                         const std::string &reference = std::string(), int winners = 2, int balance = 1)
{
    tFileRecord entry;
    entry.FileNo = fileNo;
    entry.MovementClass = static_cast<std::uint8_t>(movementClass);
    entry.Tables = tables;
    entry.Rounds = rounds;
    entry.Players = movementClass == 0 ? 2 * tables : 4 * tables;
    entry.Winners = winners;
    entry.Balance = static_cast<std::uint8_t>(balance);
    entry.MovementType = static_cast<std::uint8_t>(type);
    entry.Reference = reference;
    entry.Name = name;
    entry.Page = std::string();
    entry.BrdSets = rounds;
    return entry;
}

// The index goes to appPath/libraries/library/Index.idx, with entries put in vector order; the
// folder is created first because CreateNew needs it.
inline void AddLibrary(const std::string &appPath, const std::string &library, const std::vector<tFileRecord> &entries)
{
    const std::string folder = appPath + "/libraries/" + library;
    std::filesystem::create_directories(folder);
    auto index = TIndexFile::CreateNew(folder + "/Index.idx");
    for (const tFileRecord &entry : entries)
        index->PutEntry(entry);
    index->Close();
}

// Standard's entry 3 is class 1 with 8 players; Beta's 12 is a pairs entry with one board set per
// round.
inline void AddStandardLibraries(const std::string &appPath)
{
    AddLibrary(appPath, "Standard",
               {Entry(1, 0, 3, 6, 21, "\"Three table Mitchell\"", "EBU Manual"),
                Entry(2, 0, 4, 7, 19, "\"Four table Howell\"", "Generic", 1),
                Entry(3, 1, 2, 3, 31, "\"Two table individual\"", std::string(), 1),
                Entry(4, 0, 5, 5, 21, "\"Five table Mitchell\"", "Generic")});
    AddLibrary(appPath, "Beta",
               {Entry(1, 0, 7, 7, 21, "\"Seven table Mitchell\"", "Generic"),
                Entry(12, 0, 3, 3, 9, "\"Criss-cross\"", "Generic")});
}

} // namespace tavrin::test
