#pragma once

// Small movements built in memory for the analysis tests, and the fixtures on disk.

#include "store/movementfile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tavrin::test {

inline std::string AnalysisFixture(const std::string &name)
{
    return std::string(TAVRIN_FIXTURES) + "/" + name;
}

inline std::unique_ptr<TMovementFile> LoadFixture(const std::string &name)
{
    return TMovementFile::Create(AnalysisFixture(name));
}

inline TMovementRecord PairsHeader(int tables, int rounds, int winners, int type = 19)
{
    TMovementRecord header;
    header.Name = "Test";
    header.MovementType = static_cast<std::uint8_t>(type);
    header.Tables = tables;
    header.Rounds = rounds;
    header.Winners = static_cast<std::uint8_t>(winners);
    header.BrdPerSet = 2;
    return header;
}

inline TMovementRecord IndividualsHeader(int tables, int rounds, int players, int boardSets)
{
    TMovementRecord header = PairsHeader(tables, rounds, 1, 30);
    header.MovementClass = 1;
    header.Players = players;
    header.BrdSets = boardSets;
    return header;
}

// Every round gets the header's number of tables; the records are put as given.
inline std::unique_ptr<TMovementFile> BuildMovement(const TMovementRecord &header,
                                                    const std::vector<tTableRecord> &records)
{
    auto file = TMovementFile::CreateNew(std::string(), header);
    for (int round = 1; round <= header.Rounds; ++round)
        file->PutRound({round, header.Tables});
    for (const tTableRecord &record : records)
        file->PutTable(record);
    file->SetModified(false);
    return file;
}

// Every line of the movement, sorted: equal when nothing of the movement changed.
inline std::vector<std::string> SortedLines(const TMovementFile &file)
{
    std::vector<std::string> lines;
    for (int position = 0; position < file.Count(); ++position)
        lines.emplace_back(file.Line(position));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The table record, or one of -1s when there is none.
inline tTableRecord RecordAt(TMovementFile &file, int round, int table)
{
    const tTableRecord *record = file.FindTable(round, table);
    return record ? *record : tTableRecord{round, table, -1, -1, -1, false};
}

} // namespace tavrin::test
