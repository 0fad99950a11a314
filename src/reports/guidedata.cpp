/*
 * Turns a movement file into fixed-width text records for four kinds of guide card, and describes
 * each kind's field layout. GuideRecords visits every round and table and copies each table record
 * it finds. It passes the copy, with the table's instruction header, to the writer chosen for the
 * variant. Each writer appends one or more records built from zero-padded numbers, board ranges
 * and space-padded text. GuideVariantInfo holds a table of layouts and names built once, indexed
 * by the variant's value. The helpers at the end map a report type and movement class to a
 * variant, a report name or a shipped report file.
 */
#include "reports/guidedata.h"

#include "store/commatext.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/paths.h"

#include <cstdio>

namespace tavrin {

namespace {

constexpr int kTitleWidth = 60;
constexpr int kInstructionWidth = 30;
constexpr int kInstructionLines = 4;

// Formats into a 128-byte buffer. Output longer than 127 characters is cut, and a negative
// snprintf result gives an empty string.
std::string Format(const char *format, auto... values)
{
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, static_cast<std::size_t>(std::max(0, std::min<int>(length, sizeof buffer - 1))));
}

// Numbers are zero-padded to their field; a wider number widens the record.
std::string Number(int value, int width)
{
    // The width is taken from the argument. Number(7, 2) gives "07", Number(123, 2) gives "123",
    // and Number(-5, 3) gives "-05".
    return Format("%0*d", width, value);
}

std::string Title(const TMovementRecord &header)
{
    // Keeps only the first comma-text line of the name, cuts it to 60 characters and right-aligns
    // it with leading spaces, so the title is always exactly 60 characters.
    std::string first = FirstCommaTextLine(header.Name);
    if (first.size() > kTitleWidth)
        first.resize(kTitleWidth);
    return std::string(kTitleWidth - first.size(), ' ') + first;
}

struct BoardRange {
    int first = 0;
    int last = 0;
};

int Wrapped(int board, int maxBoard)
{
    if (maxBoard <= 0)
        return board;
    // Subtracts maxBoard until the board is in range. With MaxBoard 24, board 27 becomes 3 and
    // board 48 becomes 24. A MaxBoard of 0 or less disables wrapping.
    while (board > maxBoard)
        board -= maxBoard;
    return board;
}

BoardRange Boards(const TMovementRecord &header, const tTableRecord &table, bool wrap)
{
    // Set s covers boards (s-1)*BrdPerSet+1 to s*BrdPerSet; set 3 with 4 boards per set gives 9 to
    // 12. Each end wraps on its own, so with MaxBoard 24, set 5 of 5 boards gives 21 to 25, which
    // becomes 21 to 1.
    BoardRange range{(table.BoardSet - 1) * header.BrdPerSet + 1, table.BoardSet * header.BrdPerSet};
    if (!wrap)
        return range;
    return {Wrapped(range.first, header.MaxBoard), Wrapped(range.last, header.MaxBoard)};
}

std::string BoardFields(const tTableRecord &table, const BoardRange &range)
{
    // Writes the first and last board in two digits each, the set in three, then a five-wide text
    // with the first board right-aligned and the last left-aligned. Boards 9 to 12 of set 3 give
    // "0912003 9-12".
    return Number(range.first, 2) + Number(range.last, 2) + Number(table.BoardSet, 3)
           + Format("%2d-%-2d", range.first, range.last);
}

// The first four lines of a seat's instruction text, each right-aligned and cut to 30.
std::string Instructions(const tTableHeader *header, std::string tTableHeader::*seat)
{
    std::vector<std::string> lines;
    // Without a table header all four lines are blank. Missing or short lines are padded with
    // leading spaces, so the result is always 120 characters.
    if (header)
        lines = SplitCommaText(header->*seat);
    std::string text;
    for (int line = 0; line < kInstructionLines; ++line) {
        std::string piece = line < static_cast<int>(lines.size()) ? lines[line] : std::string();
        if (piece.size() > kInstructionWidth)
            piece.resize(kInstructionWidth);
        text += std::string(kInstructionWidth - piece.size(), ' ') + piece;
    }
    return text;
}

std::string PersonKey(const TMovementRecord &header, int pair, bool seatedNS)
{
    // With Winners equal to 1 the key is three spaces and the pair number. Otherwise it starts
    // with 1NS or 2EW; pair 7 seated E-W gives "2EW07". Pairs below 100 always give five
    // characters, matching the Key field.
    if (header.Winners == 1)
        return "   " + Number(pair, 2);
    return (seatedNS ? "1NS" : "2EW") + Number(pair, 2);
}

// Refers to the caller's copy of the table record and to the table's header, which may be null; it
// is used only for one writer call.
struct Cell {
    const tTableRecord &table;
    const tTableHeader *header;
};

using RecordWriter = void (*)(const TMovementRecord &, const std::string &title, const Cell &,
                              std::vector<std::string> &);

void PairsTableRecord(const TMovementRecord &movement, const std::string &title, const Cell &cell,
                      std::vector<std::string> &records)
{
    const tTableRecord &table = cell.table;
    // On a switched table the two pairs trade the N-S and E-W columns, and the record ends in "X"
    // instead of a space.
    const int northSouth = table.Switched ? table.EW : table.NS;
    const int eastWest = table.Switched ? table.NS : table.EW;
    records.push_back(title + Number(movement.Tables, 3) + Number(table.Round, 2) + Number(table.Table, 2)
                      + Number(northSouth, 2) + Number(eastWest, 2)
                      + BoardFields(table, Boards(movement, table, true))
                      + Instructions(cell.header, &tTableHeader::North)
                      + Instructions(cell.header, &tTableHeader::East) + (table.Switched ? "X" : " "));
}

void IndividualsTableRecord(const TMovementRecord &movement, const std::string &title, const Cell &cell,
                            std::vector<std::string> &records)
{
    // NS and EW each pack two players as hundreds and units, and the expression below splits them
    // into North, South, East and West.
    const tTableRecord &table = cell.table;
    // The individuals card shows the board numbers as they are, without wrapping.
    records.push_back(title + Number(movement.Tables, 3) + Number(table.Round, 2) + Number(table.Table, 2)
                      + Number(table.NS / 100, 2) + Number(table.NS % 100, 2) + Number(table.EW / 100, 2)
                      + Number(table.EW % 100, 2) + BoardFields(table, Boards(movement, table, false))
                      + Instructions(cell.header, &tTableHeader::North)
                      + Instructions(cell.header, &tTableHeader::South)
                      + Instructions(cell.header, &tTableHeader::East)
                      + Instructions(cell.header, &tTableHeader::West));
}

void PairsPersonalRecords(const TMovementRecord &movement, const std::string &title, const Cell &cell,
                          std::vector<std::string> &records)
{
    const tTableRecord &table = cell.table;
    // A table with either pair number at 0 produces no cards.
    if (table.NS == 0 || table.EW == 0)
        return;
    const int northSouth = table.Switched ? table.EW : table.NS;
    const int eastWest = table.Switched ? table.NS : table.EW;
    const std::string boards = BoardFields(table, Boards(movement, table, true));
    const std::string switched = table.Switched ? "X" : " ";
    // Builds one pair's card. Each table yields two cards, one for the N-S pair and one for the
    // E-W pair, each naming the other pair as opponent and sharing the board and switch fields.
    const auto record = [&](int pair, bool seatedNS, int opponent) {
        return PersonKey(movement, pair, seatedNS) + title + Number(movement.Tables, 3) + Number(pair, 2)
               + Number(table.Round, 2) + Number(table.Table, 2) + (seatedNS ? "N-S" : "E-W")
               + Number(opponent, 2) + boards + switched;
    };
    records.push_back(record(northSouth, true, eastWest));
    records.push_back(record(eastWest, false, northSouth));
}

void PlayersPersonalRecords(const TMovementRecord &movement, const std::string &title, const Cell &cell,
                            std::vector<std::string> &records)
{
    const tTableRecord &table = cell.table;
    // NS 1203 and EW 507 give North 12, South 3, East 5 and West 7. An empty seat (0) skips the
    // whole table.
    const int north = table.NS / 100, south = table.NS % 100, east = table.EW / 100, west = table.EW % 100;
    if (north == 0 || south == 0 || east == 0 || west == 0)
        return;
    const std::string boards = BoardFields(table, Boards(movement, table, true));
    struct Seat {
        int player;
        char letter;
        int opponent1, opponent2, partner;
    };
    const Seat seats[] = {
        {north, 'N', east, west, south},
        {south, 'S', east, west, north},
        {east, 'E', north, south, west},
        {west, 'W', north, south, east},
    };
    // The player number and seat letter are written twice: first as the three-character Key, then
    // as Player and Seat.
    for (const Seat &seat : seats)
        records.push_back(title + Number(movement.Tables, 3) + Number(seat.player, 2) + seat.letter
                          + Number(seat.player, 2) + seat.letter + Number(table.Round, 2) + Number(table.Table, 2)
                          + Number(seat.opponent1, 2) + Number(seat.opponent2, 2) + boards
                          + Number(seat.partner, 2));
}

RecordWriter WriterOf(GuideVariant variant)
{
    switch (variant) {
    case GuideVariant::PairsTable:
        return PairsTableRecord;
    case GuideVariant::IndividualsTable:
        return IndividualsTableRecord;
    case GuideVariant::PairsPersonal:
        return PairsPersonalRecords;
    case GuideVariant::PlayersPersonal:
        return PlayersPersonalRecords;
    }
    // Reached only for a value outside the four enumerators, since each named variant returns
    // above.
    throw ERangeError("Unknown guide variant");
}

// Makes four 30-wide fields per seat, so "NS" gives NSMove1 to NSMove4, one for each line that
// Instructions writes.
std::vector<TDataField> MoveFields(std::initializer_list<const char *> seats)
{
    std::vector<TDataField> fields;
    for (const char *seat : seats)
        for (int line = 1; line <= kInstructionLines; ++line)
            fields.push_back({std::string(seat) + "Move" + std::to_string(line), kInstructionWidth, ftString});
    return fields;
}

std::vector<TDataField> Joined(std::vector<TDataField> first, const std::vector<TDataField> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The four fields BoardFields writes, in its order and widths; the last is the five-character
// range text.
const std::vector<TDataField> kBoardFields = {
    {"FromBoard", 2, ftInteger}, {"ToBoard", 2, ftInteger}, {"BoardSet", 3, ftInteger}, {"Boards", 5, ftString}};

TGuideVariantInfo MakePairsTable()
{
    // The order and widths follow PairsTableRecord: title, tables, round, table, both pairs, the
    // board fields, eight move lines and the switch mark.
    std::vector<TDataField> fields = {{"Title", 60, ftString}, {"Tables", 3, ftInteger}, {"Round", 2, ftInteger},
                                      {"Table", 2, ftInteger}, {"N-S", 2, ftInteger},    {"E-W", 2, ftInteger}};
    fields = Joined(Joined(fields, kBoardFields), MoveFields({"NS", "EW"}));
    fields.push_back({"XSwitched", 1, ftString});
    return {GuideVariant::PairsTable,
            "TableGuide",
            "PairDescription",
            "Userwork.txt",
            "Pairs movement table guides ",
            2,
            fields,
            {{"Title", "Title", 60, ftString},
             {"Tables", "Tables", 3, ftInteger},
             {"Table", "Table", 2, ftInteger},
             {"NS1", "NSMove1", 5, ftString},
             {"NS2", "NSMove2", 5, ftString},
             {"NS3", "NSMove3", 5, ftString},
             {"NS4", "NSMove4", 5, ftString},
             {"EW1", "EWMove1", 5, ftString},
             {"EW2", "EWMove2", 5, ftString},
             {"EW3", "EWMove3", 5, ftString},
             {"EW4", "EWMove4", 5, ftString}}};
}

TGuideVariantInfo MakeIndividualsTable()
{
    std::vector<TDataField> fields = {{"Title", 60, ftString}, {"Tables", 3, ftInteger}, {"Round", 2, ftInteger},
                                      {"Table", 2, ftInteger}, {"N", 2, ftInteger},      {"S", 2, ftInteger},
                                      {"E", 2, ftInteger},     {"W", 2, ftInteger}};
    // Sixteen move fields in N, S, E, W order, as IndividualsTableRecord writes them; this layout
    // has no switch mark.
    fields = Joined(Joined(fields, kBoardFields), MoveFields({"N", "S", "E", "W"}));
    return {GuideVariant::IndividualsTable,
            "IndivGuide",
            "IndivDescription",
            "Indivwork.txt",
            "Individuals movement table guides ",
            2,
            fields,
            {{"Title", "Title", 60, ftString}, {"Tables", "Tables", 3, ftInteger}, {"Table", "Table", 2, ftInteger}}};
}

TGuideVariantInfo MakePairsPersonal()
{
    // Key comes first because PairsPersonalRecords writes PersonKey before the title; Seats holds
    // "N-S" or "E-W".
    std::vector<TDataField> fields = {{"Key", 5, ftString},   {"Title", 60, ftString}, {"Tables", 3, ftInteger},
                                      {"Pair", 2, ftInteger}, {"Round", 2, ftInteger}, {"Table", 2, ftInteger},
                                      {"Seats", 3, ftString}, {"Opponent", 2, ftInteger}};
    fields = Joined(fields, kBoardFields);
    fields.push_back({"XSwitched", 1, ftString});
    return {GuideVariant::PairsPersonal,
            "PersonGuide",
            "",
            "Personwork.txt",
            "Personal guide cards ",
            4,
            fields,
            {{"Title", "Title", 60, ftString},
             {"Seats", "Seats", 3, ftString},
             {"Tables", "Tables", 3, ftInteger},
             {"Table", "Table", 2, ftInteger},
             {"Pair", "Pair", 2, ftInteger}}};
}

TGuideVariantInfo MakePlayersPersonal()
{
    // Key is the player's two digits and seat letter, and Partner closes the record after the
    // board fields, as PlayersPersonalRecords writes them.
    std::vector<TDataField> fields = {{"Title", 60, ftString},    {"Tables", 3, ftInteger},   {"Key", 3, ftString},
                                      {"Player", 2, ftInteger},   {"Seat", 1, ftString},      {"Round", 2, ftInteger},
                                      {"Table", 2, ftInteger},    {"Opponent1", 2, ftInteger}, {"Opponent2", 2, ftInteger}};
    fields = Joined(fields, kBoardFields);
    fields.push_back({"Partner", 2, ftInteger});
    return {GuideVariant::PlayersPersonal,
            "PlayerGuide",
            "",
            "Playerwork.txt",
            "Personal guide cards ",
            4,
            fields,
            {{"Title", "Title", 60, ftString},
             {"Tables", "Tables", 3, ftInteger},
             {"Table", "Table", 2, ftInteger},
             {"Player", "Player", 2, ftInteger},
             {"Seat", "Seat", 1, ftString}}};
}

} // namespace

const TGuideVariantInfo &GuideVariantInfo(GuideVariant variant)
{
    // Built once on first use. The array order must follow the enumerators' values, because the
    // variant's value is used as the index.
    static const TGuideVariantInfo variants[] = {MakePairsTable(), MakeIndividualsTable(), MakePairsPersonal(),
                                                 MakePlayersPersonal()};
    return variants[static_cast<int>(variant)];
}

GuideVariant VariantFor(int reportType, int movementClass)
{
    // Movement class 0 means pairs and any other class means individuals. Report type 1 picks the
    // personal cards; every other type picks the table guides.
    const bool pairs = movementClass == 0;
    if (reportType == 1)
        return pairs ? GuideVariant::PairsPersonal : GuideVariant::PlayersPersonal;
    return pairs ? GuideVariant::PairsTable : GuideVariant::IndividualsTable;
}

std::string ReportNameFor(int reportType, int movementClass)
{
    const TGuideVariantInfo &info = GuideVariantInfo(VariantFor(reportType, movementClass));
    // Type 2 uses the same table variant as type 0 but takes its director report name.
    return reportType == 2 ? info.directorReportName : info.reportName;
}

std::string ShippedReportFileName(int reportType, int movementClass)
{
    static const char *const names[3][2] = {{"Tableguide.rpt", "Indivguide.rpt"},
                                            {"Personguide.rpt", "Playerguide.rpt"},
                                            {"PairDescription.rpt", "IndivDescription.rpt"}};
    // Only the report type is range-checked; any movement class other than 0 takes the individuals
    // column.
    if (reportType < 0 || reportType > 2)
        throw ERangeError("Report type out of range: " + std::to_string(reportType));
    return names[reportType][movementClass == 0 ? 0 : 1];
}

std::vector<std::string> GuideRecords(GuideVariant variant, TMovementFile &movement)
{
    const TMovementRecord header = *movement.GetHeader();
    const std::string title = Title(header);
    const RecordWriter write = WriterOf(variant);
    std::vector<std::string> records;
    // Records come out round by round, with tables in order within each round; a round and table
    // pair with no table record is skipped.
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            const tTableRecord *record = movement.FindTable(round, table);
            if (!record)
                continue;
            const tTableRecord copy = *record;
            const tTableHeader *tableHeader = movement.FindTableHeader(table);
            write(header, title, {copy, tableHeader}, records);
        }
    }
    return records;
}

std::string DataFilePath(const std::string &appPath, GuideVariant variant)
{
    // Gives the data file in the text folder under appPath, such as appPath/text/Userwork.txt for
    // the pairs table guide.
    return JoinPath(JoinPath(appPath, "text"), GuideVariantInfo(variant).dataFileName);
}

} // namespace tavrin
