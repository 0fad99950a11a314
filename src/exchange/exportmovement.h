#pragma once

// The movement as the export formats read it: its header and a table record for every round
// and table the header counts, an empty one where the file has none.

#include "store/movementfile.h"

#include <string>
#include <vector>

namespace tavrin {

class TExportMovement
{
public:
    // Throws ERangeError for counts no movement reaches (see BuildExport).
    explicit TExportMovement(const TMovementFile &movement);

    const TMovementRecord &header() const { return m_header; }
    int tables() const { return m_header.Tables; }
    int rounds() const { return m_header.Rounds; }
    bool individuals() const { return m_header.MovementClass == 1; }
    const TMovementFile &file() const { return m_file; }
    // Round 1..rounds(), table 1..tables(); an empty table outside them.
    const tTableRecord &table(int round, int table) const;
    // The first line of the stored name.
    std::string firstNameLine() const;

private:
    const TMovementFile &m_file;
    TMovementRecord m_header;
    std::vector<tTableRecord> m_tables;
};

// Seats of an individuals table: North, South, East and West.
inline int North(const tTableRecord &table) { return table.NS / 100; }
inline int South(const tTableRecord &table) { return table.NS % 100; }
inline int East(const tTableRecord &table) { return table.EW / 100; }
inline int West(const tTableRecord &table) { return table.EW % 100; }

// The pair seated N-S for play, and E-W: a switched table plays in each other's direction.
inline int PlayingNS(const tTableRecord &table) { return table.Switched ? table.EW : table.NS; }
inline int PlayingEW(const tTableRecord &table) { return table.Switched ? table.NS : table.EW; }

// printf into a string.
std::string Formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Set 1 is "A", set 2 "B" ... Throws ERangeError for a set whose letter is no 8-bit character.
std::string SetLetter(int boardSet);

// Lines each ended by CR LF.
std::string JoinLines(const std::vector<std::string> &lines);

std::string ExportDigitLines(const TExportMovement &movement);
std::string ExportTeamMap(const TExportMovement &movement);
std::string ExportScorebridge(const TExportMovement &movement);
std::string ExportBinary(const TExportMovement &movement);
std::string ExportGeneric(const TExportMovement &movement, bool halfBoards);
std::string ExportHowellDefinition(const TExportMovement &movement);
// RoundNotation of one round of a Howell definition.
std::string RoundNotation(const TExportMovement &movement, int round);
std::string ExportHtmlPage(const TExportMovement &movement, bool wordFile);
std::string ExportDesignGrid(const TExportMovement &movement);
// Codes 7, 8 and 9.
std::string ExportBicycleGrid(const TExportMovement &movement, int code);
// PairLabel of pair `pair` in the bicycle grid of code 7, 8 or 9.
std::string PairLabel(int code, int tables, int pair);

} // namespace tavrin
