// The HTML page of a movement and the design and bicycle grids, for a browser or a word
// processor.

#include "exchange/exportmovement.h"

#include "store/errors.h"
#include "store/mvtfile.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr const char *kTableOpener = "<TABLE border=\"1\" style=\"border-collapse: collapse\">";
constexpr const char *kCentredOpener = "<TD style=\"padding: 2\" align=\"center\">";
// A board set beyond this has no column of the design grid.
constexpr int kMaxGridSet = 999;

std::string Centred(const std::string &content)
{
    return kCentredOpener + content + "</TD>";
}

// A name may hold any character; the page must show it, not obey it.
std::string Escaped(const std::string &text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// Wraps a body in the page: a title with the escaped name and the header counts, then the first
// name line in bold and an opened table. The body may close and reopen tables itself, and the
// final "</TABLE>" closes whichever table is open last.
std::string Page(const TExportMovement &movement, const std::vector<std::string> &body)
{
    const TMovementRecord &header = movement.header();
    std::vector<std::string> lines{"<HTML>", "<HEAD>", "<TITLE>"};
    lines.push_back(Escaped(header.Name) + " Tables " + std::to_string(header.Tables) + " Rounds "
                    + std::to_string(header.Rounds) + " Sets " + std::to_string(header.BrdSets));
    lines.insert(lines.end(), {"</TITLE>", "</HEAD>", "<BODY>"});
    lines.push_back("<b>" + Escaped(movement.firstNameLine()) + "</b>" + kTableOpener);
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"</TABLE>", "</BODY>", "</HTML>"});
    return JoinLines(lines);
}

// Sets count as fixed when every round 1 table has the set of round 1 table 1, or table 1 keeps
// that set through every round. PageCell then leaves the set out, except in the browser cells of
// pairs.
bool HasFixedSets(const TExportMovement &movement)
{
    const int first = movement.table(1, 1).BoardSet;
    bool roundOneSame = true;
    for (int t = 1; t <= movement.tables(); ++t)
        roundOneSame = roundOneSame && movement.table(1, t).BoardSet == first;
    bool tableOneSame = true;
    for (int round = 1; round <= movement.rounds(); ++round)
        tableOneSame = tableOneSame && movement.table(round, 1).BoardSet == first;
    return roundOneSame || tableOneSame;
}

std::string PageCell(const TExportMovement &movement, const tTableRecord &table, bool fixedSets, bool wordFile)
{
    // Playing directions are used here, so a switched table shows its stored EW pair first.
    const int ns = PlayingNS(table);
    const int ew = PlayingEW(table);
    if (!movement.individuals()) {
        if (!wordFile)
            return Formatted(" %2.1d - %2.1d (%2.1d) ", ns, ew, table.BoardSet);
        return fixedSets ? Formatted(" %2.1d %2.1d", ns, ew) : Formatted("%2.1d-%2.1d(%1.1d)", ns, ew, table.BoardSet);
    }
    // Individuals hold two players per direction in one number, so NS 1204 is North 12 and South
    // 4.
    const int n = North(table), s = South(table), e = East(table), w = West(table);
    if (fixedSets)
        return wordFile ? Formatted("%2.1d %2.1d %2.1d %2.1d", n, s, e, w)
                        : Formatted("%2.1d - %2.1d - %2.1d - %2.1d", n, s, e, w);
    return wordFile ? Formatted(" %2.1d %2.1d %2.1d %2.1d (%2.1d) ", n, s, e, w, table.BoardSet)
                    : Formatted(" %2.1d - %2.1d - %2.1d - %2.1d (%2.1d) ", n, s, e, w, table.BoardSet);
}

void AppendTeamMap(const TExportMovement &movement, std::vector<std::string> &body)
{
    // Closes the movement table and opens a separate table for the map.
    body.insert(body.end(), {"</TABLE>", "<br>Team/pair map</br>", kTableOpener, "<TR>"});
    std::string teams;
    std::string pairs;
    for (int team = 1; team <= movement.tables(); ++team) {
        teams += Centred(Formatted("%2.1d", team));
        int first = 0;
        int second = 0;
        // A team for which GetTeamMates finds no mates shows "0,0".
        pairs += movement.file().GetTeamMates(team, first, second) ? Centred(Formatted("%d,%d", first, second))
                                                                   : Centred("0,0");
    }
    body.insert(body.end(), {teams, "</TR>", "<TR>", pairs, "</TR>"});
}

// One matrix row lists every set the pair plays, in either stored direction, each set in its own
// column.
std::string MatrixRow(const TExportMovement &movement, int pair)
{
    std::vector<std::string> sets;
    for (int round = 1; round <= movement.rounds(); ++round) {
        for (int t = 1; t <= movement.tables(); ++t) {
            const tTableRecord &table = movement.table(round, t);
            if (table.NS == pair || table.EW == pair)
                sets.push_back(Formatted("%2.2d", table.BoardSet));
        }
    }
    std::sort(sets.begin(), sets.end());
    std::string row = "<TD>" + Formatted("%2.1d", pair) + "</TD>";
    int last = 0;
    for (const std::string &text : sets) {
        const int set = std::stoi(text);
        // A set played again gets a second cell marked "*", and the column count does not move.
        if (set == last) {
            row += "<TD>" + text + "*</TD>";
            continue;
        }
        // Blank cells stand in for unplayed sets, so set k lands in column k when no set repeats;
        // sets 1, 3, 3 give "01", a blank, "03" and "03*".
        for (int gap = last + 1; gap < set; ++gap)
            row += "<TD>  </TD>";
        row += "<TD>" + text + "</TD>";
        last = set;
    }
    return row;
}

} // namespace

std::string ExportHtmlPage(const TExportMovement &movement, bool wordFile)
{
    // The heading row is an empty corner cell followed by a centred cell for each table number.
    std::vector<std::string> body{"<TR><TD></TD>"};
    for (int t = 1; t <= movement.tables(); ++t)
        body.insert(body.end(), {kCentredOpener, std::to_string(t), "</TD>"});
    body.push_back("</TR>");

    // Computed once, for the whole page.
    const bool fixedSets = HasFixedSets(movement);
    for (int round = 1; round <= movement.rounds(); ++round) {
        std::string row = "<TD>" + Formatted("%2.1d", round) + "</TD>";
        for (int t = 1; t <= movement.tables(); ++t)
            row += Centred(PageCell(movement, movement.table(round, t), fixedSets, wordFile));
        body.insert(body.end(), {"<TR>", row, "</TR>"});
    }

    // Bicyclic movements get the team/pair map between the grid and the matrix.
    if (movement.header().MovementType == mtBicyclic)
        AppendTeamMap(movement, body);
    body.insert(body.end(), {"</TABLE>", "<br>Pair/board matrix</br>", kTableOpener});
    // Rows run to the header's Players count, not only to the pairs seen at tables.
    for (int pair = 1; pair <= movement.header().Players; ++pair)
        body.insert(body.end(), {"<TR>", MatrixRow(movement, pair), "</TR>"});
    return Page(movement, body);
}

namespace {

std::string DesignRow(const TExportMovement &movement, int round)
{
    const int tables = movement.tables();
    // The row starts at the table of the lowest set, so the sets climb across the row.
    int lowestSet = 0;
    // Sets below 1 are passed over; with no set of 1 or more, the row starts at table 1.
    int start = 1;
    for (int t = 1; t <= tables; ++t) {
        const int set = movement.table(round, t).BoardSet;
        if (set >= 1 && (lowestSet == 0 || set < lowestSet)) {
            lowestSet = set;
            start = t;
        }
    }
    std::string row;
    int columns = 0;
    for (int visited = 0; visited < tables; ++visited) {
        // Tables are visited in a cycle from start: with 3 tables and start 2, the order is 2, 3,
        // 1.
        const tTableRecord &table = movement.table(round, (start - 1 + visited) % tables + 1);
        // This bounds the padding below, which grows with the set number.
        if (table.BoardSet > kMaxGridSet)
            throw ERangeError("Board set " + std::to_string(table.BoardSet) + " has no column of the design grid");
        row += kCentredOpener;
        ++columns;
        // Empty cells are added until the open cell sits in its set's column. If set 5 comes after
        // one cell, the code opens columns 2 to 5 and writes the pairs in column 5. A set no
        // higher than the columns already used takes the next column.
        while (table.BoardSet > columns) {
            row += std::string("</TD>") + kCentredOpener;
            ++columns;
        }
        row += Formatted(" %2.1d,%2.1d", PlayingNS(table), PlayingEW(table)) + "</TD>";
    }
    // Pads the row to one column per round.
    for (; columns < movement.rounds(); ++columns)
        row += Centred("");
    return row;
}

} // namespace

std::string ExportDesignGrid(const TExportMovement &movement)
{
    std::vector<std::string> body;
    for (int round = 1; round <= movement.rounds(); ++round)
        body.insert(body.end(), {"<TR>", DesignRow(movement, round), "</TR>"});
    return Page(movement, body);
}

// Code 9 names pairs t, t-1, 2t and 2t-1 "a" to "d" and numbers the rest, with a prime past a
// half. With 4 tables, pair 1 is "1", pair 2 is "1'", pair 5 is "3" and pair 6 is "3'".
std::string PairLabel(int code, int tables, int pair)
{
    const int t = tables;
    if (code == 9) {
        const int a = t, b = t - 1, c = 2 * t, d = 2 * t - 1;
        const int h = (t - 2) / 2;
        const int l = t + h;
        if (pair == a)
            return "a";
        if (pair == b)
            return "b";
        if (pair == c)
            return "c";
        if (pair == d)
            return "d";
        if (pair < a)
            return pair > h ? std::to_string(pair - h) + "'" : std::to_string(pair);
        return pair > l ? std::to_string(pair + a - l - 2) + "'" : std::to_string(pair - 2);
    }
    // Code 7 takes a and b as t and t+1; the other codes take 2t and 2t-1. With code 8 and 4
    // tables, pair 8 is "a", pair 7 is "b", pair 2 is "1" and pair 5 is "1'".
    const bool none = code == 7;
    const int a = none ? t : 2 * t;
    const int b = none ? t + 1 : 2 * t - 1;
    const int h = none ? (t - 1) / 2 : t - 1;
    const int g = none ? t + 1 + h : 2 * t - 2;
    if (pair == a)
        return "a";
    if (pair == b)
        return "b";
    if (pair < a)
        return pair > h ? std::to_string(pair - h - 1) + "'" : std::to_string(pair - 1);
    return pair > g ? std::to_string(pair - g + h - 1) + "'" : std::to_string(pair - h - 3);
}

// One row per board set and one cell per round. Each cell lists the labelled stored NS,EW pairs of
// every table playing that set in that round, and is empty when no table plays it.
std::string ExportBicycleGrid(const TExportMovement &movement, int code)
{
    std::vector<std::string> body;
    for (int set = 1; set <= movement.header().BrdSets; ++set) {
        std::string row;
        for (int round = 1; round <= movement.rounds(); ++round) {
            std::string cell;
            for (int t = 1; t <= movement.tables(); ++t) {
                const tTableRecord &table = movement.table(round, t);
                if (table.BoardSet == set)
                    cell += " " + PairLabel(code, movement.tables(), table.NS) + ","
                            + PairLabel(code, movement.tables(), table.EW);
            }
            row += Centred(cell);
        }
        body.insert(body.end(), {"<TR>", row, "</TR>"});
    }
    return Page(movement, body);
}

} // namespace tavrin
