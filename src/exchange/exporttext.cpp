// The text and binary formats of the scoring programs and the one-line Howell definition.

#include "exchange/exportmovement.h"

#include "store/commatext.h"
#include "store/errors.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// The binary file carries the description as this many fixed-width text fields, written one after
// another.
constexpr int kBinaryDescriptionLines = 5;
constexpr std::size_t kBinaryDescriptionWidth = 120;

// Zero-pads to at least two digits, so 7 gives "07" and 0 gives "00"; a value of 100 or more keeps
// all its digits, and its group is then wider.
std::string Digits2(int value)
{
    return Formatted("%2.2d", value);
}

// Every byte of the binary export passes through here, so a negative table, round, pair, seat or
// set number, or one above 255, stops the export with ERangeError instead of wrapping.
void AppendByte(std::string &bytes, int value)
{
    if (value < 0 || value > 255)
        throw ERangeError("Cannot write " + std::to_string(value) + " as one byte of the movement file");
    bytes += static_cast<char>(value);
}

// Six digits for three numbers: 3, 5 and 2 give "030502".
std::string DigitGroup(int first, int second, int boardSet)
{
    return Digits2(first) + Digits2(second) + Digits2(boardSet);
}

} // namespace

// One line per round, with each table's group side by side in table order; an individual table
// gives two groups, North with East and South with West, both carrying the table's board set.
std::string ExportDigitLines(const TExportMovement &movement)
{
    const TMovementRecord &header = movement.header();
    // Only an individual movement with an odd number of players above twice its tables gets the
    // extra group: each round then ends with the player one above the last, player 1 and set 0,
    // e.g. "100100" for 9 players.
    const bool seatsOut = movement.individuals() && header.Players % 2 == 1 && header.Players > 2 * header.Tables;
    std::vector<std::string> lines;
    for (int round = 1; round <= movement.rounds(); ++round) {
        std::string line;
        for (int t = 1; t <= movement.tables(); ++t) {
            const tTableRecord &table = movement.table(round, t);
            if (movement.individuals())
                line += DigitGroup(North(table), East(table), table.BoardSet)
                        + DigitGroup(South(table), West(table), table.BoardSet);
            else
                line += DigitGroup(PlayingNS(table), PlayingEW(table), table.BoardSet);
        }
        if (seatsOut)
            line += DigitGroup(header.Players + 1, 1, 0);
        lines.push_back(std::move(line));
    }
    return JoinLines(lines);
}

// Each table number is taken as a team and gives one line of the team and its two team-mates, e.g.
// "030708"; when GetTeamMates finds none the line is "000000", so there is one line per table.
std::string ExportTeamMap(const TExportMovement &movement)
{
    std::vector<std::string> lines;
    for (int team = 1; team <= movement.tables(); ++team) {
        int first = 0;
        int second = 0;
        lines.push_back(movement.file().GetTeamMates(team, first, second) ? DigitGroup(team, first, second)
                                                                           : std::string("000000"));
    }
    return JoinLines(lines);
}

// The name line, then a kind line ("I" with boards per set, 0, -1 and the players, or "M" with
// boards per set), then one line per round: the round number followed by one item per table.
std::string ExportScorebridge(const TExportMovement &movement)
{
    const TMovementRecord &header = movement.header();
    std::vector<std::string> lines{header.Name};
    if (movement.individuals())
        lines.push_back("\"I\"," + std::to_string(header.BrdPerSet) + ",0,-1," + std::to_string(header.Players));
    else
        lines.push_back("\"M\"," + std::to_string(header.BrdPerSet));
    for (int round = 1; round <= movement.rounds(); ++round) {
        std::string line = std::to_string(round);
        for (int t = 1; t <= movement.tables(); ++t) {
            const tTableRecord &table = movement.table(round, t);
            const std::string letter = SetLetter(table.BoardSet);
            // An individual item puts North and East on either side of the set letter, then South
            // and West as one four-digit group; the pairs item has NS and EW on either side of the
            // letter.
            if (movement.individuals())
                line += Formatted(" %2.2d%s%2.2d %2.2d%2.2d", North(table), letter.c_str(), East(table), South(table),
                                  West(table));
            else
                line += Formatted(" %2.2d%s%2.2d", PlayingNS(table), letter.c_str(), PlayingEW(table));
        }
        lines.push_back(std::move(line));
    }
    return JoinLines(lines);
}

// Six head bytes: two that depend only on whether the movement is individual, then 1, the tables,
// the rounds and 0.
std::string ExportBinary(const TExportMovement &movement)
{
    std::string bytes;
    const bool individuals = movement.individuals();
    AppendByte(bytes, individuals ? 0x55 : 0x5D);
    AppendByte(bytes, individuals ? 0xBA : 0x8D);
    AppendByte(bytes, 1);
    AppendByte(bytes, movement.tables());
    AppendByte(bytes, movement.rounds());
    AppendByte(bytes, 0);

    // SplitCommaText gives the description's lines; when there are fewer than five, blank lines
    // fill the rest, and any line after the fifth is dropped.
    std::vector<std::string> description = SplitCommaText(movement.header().Description);
    description.resize(std::max<std::size_t>(description.size(), kBinaryDescriptionLines), " ");
    // Each line has one 120-character field; a longer line is cut.
    for (int line = 0; line < kBinaryDescriptionLines; ++line) {
        std::string field = description[line].substr(0, kBinaryDescriptionWidth);
        field.resize(kBinaryDescriptionWidth, ' ');
        bytes += field;
    }
    // Only a pairs file has 65 zero bytes and then the bytes 1 to 36 here; an individual file goes
    // straight from the description to the table records.
    if (!individuals) {
        bytes.append(65, '\0');
        for (int board = 1; board <= 36; ++board)
            AppendByte(bytes, board);
    }

    // Records run table by table, each table's rounds in order, so table 1 of every round comes
    // before table 2. A record is four seats and the set for individuals, or NS, EW and the set
    // for pairs.
    for (int t = 1; t <= movement.tables(); ++t) {
        for (int round = 1; round <= movement.rounds(); ++round) {
            const tTableRecord &table = movement.table(round, t);
            if (individuals) {
                for (int seat : {North(table), East(table), South(table), West(table)})
                    AppendByte(bytes, seat);
            } else {
                AppendByte(bytes, PlayingNS(table));
                AppendByte(bytes, PlayingEW(table));
            }
            AppendByte(bytes, table.BoardSet);
        }
    }
    return bytes;
}

// The head line holds players, tables, rounds, sets and 0, with rounds and sets doubled for half
// boards: 14 players, 7 tables, 7 rounds and 7 sets with half boards give "14 7 14 14 0 g".
std::string ExportGeneric(const TExportMovement &movement, bool halfBoards)
{
    const TMovementRecord &header = movement.header();
    const int factor = halfBoards ? 2 : 1;
    // More than 26 sets, or half boards, make the sets numbers instead of SetLetter letters, and
    // this is marked by the trailing " g".
    const bool numericSets = header.BrdSets > 26 || halfBoards;
    std::string first = std::to_string(header.Players) + " " + std::to_string(header.Tables) + " "
                        + std::to_string(factor * header.Rounds) + " " + std::to_string(factor * header.BrdSets) + " 0";
    if (numericSets)
        first += " g";
    std::vector<std::string> lines{first};

    // Formats one table: individual seats in the order North, South, East, West, or else the two
    // pair numbers, each padded to width 2, followed by the set as a number or a letter.
    const auto tableText = [&](const tTableRecord &table, int boardSet, bool playing) {
        if (movement.individuals()) {
            const std::string seats =
                Formatted(" %2.2d - %2.2d - %2.2d - %2.2d", North(table), South(table), East(table), West(table));
            return seats + (numericSets ? Formatted(" %2.1d", boardSet) : " " + SetLetter(boardSet));
        }
        // The first half of a round shows PlayingNS and PlayingEW, and the second half shows the
        // stored NS and EW.
        const int ns = playing ? PlayingNS(table) : table.NS;
        const int ew = playing ? PlayingEW(table) : table.EW;
        return Formatted(" %2.1d - %2.1d", ns, ew)
               + (numericSets ? Formatted(" %2.1d", boardSet) : " " + SetLetter(boardSet));
    };
    for (int round = 1; round <= movement.rounds(); ++round) {
        std::string line;
        for (int t = 1; t <= movement.tables(); ++t)
            line += tableText(movement.table(round, t), movement.table(round, t).BoardSet, true);
        lines.push_back(std::move(line));
        if (!halfBoards)
            continue;
        // The second half plays the other half of each set, numbered after all the first halves.
        std::string second;
        // With 7 sets, a table that plays set 3 in the first half plays set 10 in the second.
        for (int t = 1; t <= movement.tables(); ++t)
            second += tableText(movement.table(round, t), movement.table(round, t).BoardSet + header.BrdSets, false);
        lines.push_back(std::move(second));
    }
    return JoinLines(lines);
}

// Writes one round as Howell notation: each table's pairs, preceded by how many board sets lie
// between its set and the set of the table before; a table on the same set as the one before is
// marked "/".
std::string RoundNotation(const TExportMovement &movement, int round)
{
    const TMovementRecord &header = movement.header();
    const bool threeQuarter = header.MovementType == mt3QHowell;
    std::string text;
    int previous = 0;
    int total = 0;
    // The three-quarter form writes a space, " R " or " nR " before every table. The other forms
    // write nothing when no set is skipped, and put a comma before R except at the start.
    const auto writeSkip = [&](int skip) {
        if (threeQuarter) {
            text += skip == 1 ? " R " : skip > 1 ? " " + std::to_string(skip) + "R " : skip < 0 ? "/" : " ";
            return;
        }
        if (skip < 0)
            text += "/";
        else if (skip >= 1)
            text += (text.empty() ? "" : ",") + (skip == 1 ? std::string("R") : std::to_string(skip) + "R");
    };
    for (int t = 1; t <= movement.tables(); ++t) {
        const tTableRecord &table = movement.table(round, t);
        // skip counts the sets passed over since the previous table, and -1 marks a shared set, so
        // that total, which adds skip + 1, counts that set only once.
        int skip = 0;
        if (t == 1)
            skip = table.BoardSet > 1 ? table.BoardSet - 1 : 0;
        else if (table.BoardSet > previous)
            skip = table.BoardSet - previous - 1;
        else if (table.BoardSet < previous)
            skip = table.BoardSet + header.BrdSets - previous - 1;
        else
            skip = -1;
        // With 7 sets and tables on sets 1, 2 and 4 seating 1-2, 3-4 and 5-6, a plain Howell gives
        // "1-2,3-4,R,5-6,3R": one set is skipped before table 3, total reaches 4, and 3 sets are
        // left.
        total += skip + 1;
        previous = table.BoardSet;
        writeSkip(skip);

        // A switched table is written EW first and always after a comma, in every form.
        if (table.Switched)
            text += Formatted(",%.1d-%.1d", table.EW, table.NS);
        else if (movement.individuals())
            text += Formatted(" %.1d-%.1d-%.1d-%.1d", North(table), South(table), East(table), West(table));
        else if (threeQuarter || text.empty())
            text += Formatted("%.1d-%.1d", table.NS, table.EW);
        else
            text += Formatted(",%.1d-%.1d", table.NS, table.EW);
    }
    // Sets that wrap round past the last one leave no rest to skip.
    const int rest = header.BrdSets - total;
    if (threeQuarter) {
        if (rest == 1)
            text += " R";
        else if (rest > 1)
            text += " " + std::to_string(rest) + "R";
        // Halves go to the even number.
        text += Formatted(" (%.0f)", std::nearbyint(header.MII));
    } else if (rest == 1) {
        text += ",R";
    } else if (rest > 1) {
        text += "," + std::to_string(rest) + "R";
    }
    return text;
}

// The first line starts with the tables ("tables/rounds" for a three-quarter Howell, nothing for
// types other than Howell and bicyclic), then the name, reference and page, then round 1. Bicyclic
// and two-double movements add a line for the first round of the second half.
std::string ExportHowellDefinition(const TExportMovement &movement)
{
    const TMovementRecord &header = movement.header();
    std::string prefix;
    if (header.MovementType == mt3QHowell)
        prefix = std::to_string(header.Tables) + "/" + std::to_string(header.Rounds);
    else if (header.MovementType == mtHowell || header.MovementType == mtBicyclic)
        prefix = std::to_string(header.Tables);
    std::string first = prefix + "," + movement.firstNameLine() + ":" + header.Reference + " " + header.Page;
    if (header.MovementType == mtInterwovenHowell)
        first += std::to_string(header.Tables) + " tables " + std::to_string(header.Rounds) + " rounds:";
    first += "," + RoundNotation(movement, 1);
    std::vector<std::string> lines{first};
    // Rounds / 2 + 1, so 12 rounds give round 7.
    const int half = header.Rounds / 2 + 1;
    if (header.MovementType == mtBicyclic)
        lines.push_back("*,*," + RoundNotation(movement, half));
    else if (header.MovementType == mtTwoDouble)
        lines.push_back(RoundNotation(movement, half));
    return JoinLines(lines);
}

} // namespace tavrin
