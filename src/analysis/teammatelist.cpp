/*
 * Reads, calculates, formats and stores the team-mates rows of a teams movement, one pair of pair
 * numbers per table. ReadMateRows fills rows from the file. CalculateMateRows overwrites them from
 * a group pattern chosen by table parity, group count and stationary pairs. SaveMateRows writes
 * them back into the header as comma text.
 */
#include "analysis/teammatelist.h"

#include "analysis/headerof.h"
#include "store/movementfile.h"

namespace tavrin {

namespace {

void SetRow(TMateRows &rows, int row, int first, int second)
{
    // Rows outside 1..size are dropped silently, which is how pattern rows beyond the table count
    // are left out.
    if (row < 1 || row > static_cast<int>(rows.size()))
        return;
    rows[row - 1] = {first, second};
}

} // namespace

TMateRows ReadMateRows(const TMovementFile &file, int tables)
{
    // The max keeps a negative table count from sizing the vector. A row that GetTeamMates does
    // not fill stays 0, 0.
    TMateRows rows(std::max(tables, 0), {0, 0});
    for (int row = 1; row <= tables; ++row) {
        int a = 0;
        int b = 0;
        if (file.GetTeamMates(row, a, b))
            rows[row - 1] = {a, b};
    }
    return rows;
}

void CalculateMateRows(TMateRows &rows, int tables, int groups, bool stationary)
{
    const int t = tables;
    const int g = std::max(groups, 1);
    const bool odd = t % 2 == 1;
    // c is the number of tables per group. An odd table count that does not divide evenly uses (t
    // - 1) / g, so t = 7 and g = 2 give c = 3, and the last group takes the remaining table.
    const int c = odd && t % g != 0 ? (t - 1) / g : t / g;
    for (int i = 0; i < g; ++i) {
        const int e = c * i;
        const int f = 2 * c * i;
        // d is the gap between a row's two pair numbers inside a group's block of numbers starting
        // at f.
        const int d = (odd && g % 2 == 1) || (!odd && stationary) ? c - 1 : c;
        const bool last = i == g - 1;
        // For an even count without stationary pairs, t = 6 and g = 2 give c = d = 3: rows 1 to 3
        // get (1,4), (2,5), (3,6) and rows 4 to 6 get (7,10), (8,11), (9,12).
        if (!odd && !stationary) {
            for (int j = 1; j <= c; ++j)
                SetRow(rows, e + j, f + j, f + d + j);
            continue;
        }
        const bool shortLastGroup = last && c * g != t;
        if (!odd || (g % 2 == 1 && stationary && !shortLastGroup)) {
            for (int j = 1; j <= c - 1; ++j)
                SetRow(rows, e + j, f + j, f + d + j);
            SetRow(rows, e + c, f + d + c, f + d + c + 1);
            continue;
        }
        if (stationary && g % 2 == 1) {
            for (int j = 1; j <= c; ++j)
                SetRow(rows, e + j, f + j, f + d + j + 1);
            SetRow(rows, e + c + 1, f + d + c + 2, f + d + c + 3);
            continue;
        }
        if (stationary) {
            const int h = i * (c + 1);
            const int l = i * (2 * c + 2);
            for (int j = 1; j <= c; ++j)
                SetRow(rows, h + j, l + j, l + d + j);
            SetRow(rows, h + c + 1, l + d + c + 1, l + d + c + 2);
            continue;
        }
        if (g % 2 == 0) {
            if (i == 0) {
                for (int k = 1; k <= c + 1; ++k)
                    SetRow(rows, k, k, d + k + 1);
            } else {
                for (int j = 1; j <= c; ++j)
                    SetRow(rows, e + j + 1, f + j + 2, f + d + j + 2);
            }
            continue;
        }
        for (int j = 1; j <= c; ++j)
            SetRow(rows, e + j, f + j, f + d + j);
        if (last)
            SetRow(rows, e + c + 1, f + d + c + 1, f + d + c + 2);
    }
}

std::string MateRowsText(const TMateRows &rows)
{
    std::string text;
    for (const auto &[first, second] : rows) {
        if (!text.empty())
            text += ",";
        text += std::to_string(first) + "," + std::to_string(second);
    }
    return text;
}

void SaveMateRows(TMovementFile &file, const TMateRows &rows)
{
    TMovementRecord header = HeaderOf(file);
    header.TeamMates = MateRowsText(rows);
    file.SetHeader(header);
}

} // namespace tavrin
