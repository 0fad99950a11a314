#pragma once

// The order of a data file's records: up to three sort levels, each a data field and a
// direction, turned into one text key per record.

#include "reports/guidedata.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct TSortLevel {
    int field = 0; // index into the data fields in declaration order
    bool ascending = true;
    bool operator==(const TSortLevel &) const = default;
};

// The key piece of one level for one record: the field's characters, integers offset so that
// their text sorts as their value (negative values too), descending strings mirrored.
std::string SortKeyPiece(std::string_view record, const TDataField &field, int start, bool ascending);

// The record's whole key over the levels; a level outside the fields adds nothing.
std::string SortKey(std::string_view record, const std::vector<TDataField> &fields,
                    const std::vector<TSortLevel> &levels);

// The records by key, compared without regard to letter case; equal keys keep their order.
std::vector<std::string> OrderRecords(std::vector<std::string> records, const std::vector<TDataField> &fields,
                                      const std::vector<TSortLevel> &levels);

// 1-based start of each field in a record.
std::vector<int> FieldStarts(const std::vector<TDataField> &fields);

// Writes the records, each ended by CR LF, replacing the file (its folder is created).
void WriteDataFile(const std::string &path, const std::vector<std::string> &records);

} // namespace tavrin
