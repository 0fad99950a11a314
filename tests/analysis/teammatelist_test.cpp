#include "analysis/teammatelist.h"

#include "movementbuilder.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

TEST(TeamMateList, EightTablesOneGroupWithAndWithoutStationaryPairs)
{
    TMateRows moving(8);
    CalculateMateRows(moving, 8, 1, false);
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(moving[row - 1], std::make_pair(row, row + 8)) << row;
    TMateRows stationary(8);
    CalculateMateRows(stationary, 8, 1, true);
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(stationary[row - 1], std::make_pair(row, row + 7)) << row;
    EXPECT_EQ(stationary[7], std::make_pair(15, 16));
}

TEST(TeamMateList, OddTablesAndGroupsFollowTheirRows)
{
    struct Case {
        int tables;
        int groups;
        bool stationary;
        TMateRows expected;
    };
    const Case cases[] = {
        // One group of all seven tables; D = C - 1 for odd T and G, and the extra row of the last
        // group would be row 8, which a 7-table list cannot hold.
        {7, 1, false, {{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}, {7, 13}}},
        // G = 2 (even): the first group writes rows 1..C+1 as (k, D + k + 1).
        {7, 2, false, {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {9, 12}, {10, 13}, {11, 14}}},
        {5, 1, true, {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {9, 10}}},
        {6, 2, true, {{1, 3}, {2, 4}, {5, 6}, {7, 9}, {8, 10}, {11, 12}}},
    };
    for (const Case &c : cases) {
        TMateRows rows(c.tables);
        CalculateMateRows(rows, c.tables, c.groups, c.stationary);
        EXPECT_EQ(rows, c.expected) << c.tables << " tables, " << c.groups << " groups";
    }
}

TEST(TeamMateList, SaveStoresTheNumbersInRowOrderWithoutATrailingComma)
{
    auto file = BuildMovement(PairsHeader(3, 2, 1, 43), {});
    const TMateRows rows{{1, 4}, {2, 5}, {3, 6}};
    SaveMateRows(*file, rows);
    EXPECT_EQ(file->GetHeader()->TeamMates, "1,4,2,5,3,6");
    EXPECT_EQ(ReadMateRows(*file, 3), rows);
    EXPECT_EQ(ReadMateRows(*file, 4).back(), std::make_pair(0, 0)) << "a row the list does not reach";
}
