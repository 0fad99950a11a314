/*
 * Builds small movements in memory for the report tests and edits the band lists of report
 * settings. GuideHeader fills a TMovementRecord. GuideMovement turns that header and the given
 * rows into a movement file. IncludeItem moves one item of a TReportSettings band from its source
 * list to its included list.
 */
#pragma once

// Small movements for the guide tests, built in memory.

#include "reports/reportsettings.h"
#include "store/movementfile.h"

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace tavrin::test {

// Creates the file with an empty path. It puts round entries 1 through header.Rounds, each with 0
// as the second value, then the table records, then the table headers. A header with Rounds of 0
// gets no round entries.
inline std::unique_ptr<TMovementFile> GuideMovement(TMovementRecord header, const std::vector<tTableRecord> &records,
                                                    const std::vector<tTableHeader> &tableHeaders = {})
{
    auto file = TMovementFile::CreateNew(std::string(), header);
    for (int round = 1; round <= header.Rounds; ++round)
        file->PutRound({round, 0});
    for (const tTableRecord &record : records)
        file->PutTable(record);
    for (const tTableHeader &tableHeader : tableHeaders)
        file->PutTableHeader(tableHeader);
    return file;
}

// BrdPerSet is fixed at 3 and MaxBoard at 36. Winners and movementClass are cast to uint8_t, so
// values over 255 wrap.
inline TMovementRecord GuideHeader(const std::string &name, int tables, int rounds, int winners, int movementClass = 0)
{
    TMovementRecord header;
    header.Name = name;
    header.Tables = tables;
    header.Rounds = rounds;
    header.Winners = static_cast<std::uint8_t>(winners);
    header.BrdPerSet = 3;
    header.MovementClass = static_cast<std::uint8_t>(movementClass);
    header.MaxBoard = 36;
    return header;
}

// Moves the source item with this caption to the band's included list, as ">" does.
inline TFieldItem &IncludeItem(TReportSettings &settings, int band, const std::string &caption)
{
    auto &source = settings.bands[band].source;
    const auto found = std::find_if(source.begin(), source.end(),
                                    [&](const TFieldItem &item) { return item.caption() == caption; });
    if (found == source.end())
        throw std::invalid_argument("no source item " + caption);
    // The item is copied into included before erase, because erase invalidates found. The returned
    // reference points at that copy and stays valid only until included grows or is cleared.
    settings.bands[band].included.push_back(*found);
    source.erase(found);
    return settings.bands[band].included.back();
}

} // namespace tavrin::test
