/*
 * Exercises the individuals Mitchell generator. Made builds a blank individuals movement sized
 * from the options, with four players a table and one set a round. It then runs
 * MakeIndividualsMitchell, treating an empty returned message as success. SeatsOf splits each
 * table record back into its four players. The tests compare those players with Wrapped forms,
 * with per-line number ranges and with seat exchanges across sub-rounds. MoveSeat and the moves
 * saved in the settings are tested on their own.
 */
#include "analysis/checks.h"
#include "generators/imitchell.h"
#include "generators/newmovement.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrin {
namespace {

TIMitchellOptions Options(int tables, int rounds)
{
    TIMitchellOptions options;
    options.Tables = tables;
    options.Rounds = rounds;
    options.Name = "Test";
    return options;
}

std::unique_ptr<TMovementFile> Made(const TIMitchellOptions &options, std::string *refusal = nullptr)
{
    TNewMovementOptions fresh;
    fresh.MovementClass = mcIndividuals;
    fresh.Kind = TNewMovementKind::Mitchell;
    fresh.Tables = options.Tables;
    fresh.Players = 4 * options.Tables;
    fresh.Rounds = options.Rounds;
    fresh.Sets = options.Rounds;
    auto file = CreateNewMovement(fresh);
    // The returned text is the refusal; when there is no `refusal` to fill, it must be empty.
    const std::string message = MakeIndividualsMitchell(*file, options, {});
    if (refusal)
        *refusal = message;
    else
        EXPECT_EQ(message, "");
    return file;
}

int Wrapped(int x, int low, int tables)
{
    // Brings x into low..low + tables - 1, adding tables before the second % so negatives wrap
    // too. For example, Wrapped(-3, 1, 5) = ((-4 % 5) + 5) % 5 + 1 = 2.
    return ((x - low) % tables + tables) % tables + low;
}

struct Seats {
    int north, south, east, west;
    bool operator==(const Seats &) const = default;
};

Seats SeatsOf(const tTableRecord &record)
{
    // N-S packs north in the hundreds and south in the units; E-W packs east and west the same
    // way.
    return {record.NS / 100, record.NS % 100, record.EW / 100, record.EW % 100};
}

TEST(IndividualsMitchell, EachLineMovesByItsOwnAmount)
{
    auto file = Made(Options(5, 5));
    const TMovementRecord &header = *file->GetHeader();
    EXPECT_EQ(header.MovementType, mtiMitchelltype);
    EXPECT_EQ(header.Rounds, 5);
    EXPECT_EQ(header.Players, 20);
    EXPECT_EQ(header.BrdSets, 5);
    EXPECT_EQ(header.Winners, 1);
    for (int g = 1; g <= 5; ++g) {
        for (int i = 1; i <= 5; ++i) {
            const tTableRecord &record = *file->FindTable(g, i);
            // In round g, north moves back g - 1 tables, south forward g - 1, east back 2(g - 1)
            // and west forward 2(g - 1). Round 2 table 1 gives north 5, south 2, east 4 and west
            // 3, while the set stays the table number.
            const Seats expected{Wrapped(i - (g - 1), 1, 5), Wrapped(i + (g - 1), 1, 5), Wrapped(i - 2 * (g - 1), 1, 5),
                                 Wrapped(i + 2 * (g - 1), 1, 5)};
            EXPECT_EQ(SeatsOf(record), expected) << g << "/" << i;
            EXPECT_EQ(record.BoardSet, i);
        }
    }
    EXPECT_FALSE(file->FindTableHeader(3)->West.empty());
}

TEST(IndividualsMitchell, UniqueNumbersGiveEachLineItsOwnRange)
{
    TIMitchellOptions options = Options(5, 5);
    options.Unique = true;
    auto file = Made(options);
    for (int g = 1; g <= 5; ++g) {
        for (int i = 1; i <= 5; ++i) {
            const Seats seats = SeatsOf(*file->FindTable(g, i));
            // With unique numbers, each line gets its own block of five: north 1..5, east 6..10,
            // south 11..15, west 16..20.
            EXPECT_TRUE(seats.north >= 1 && seats.north <= 5);
            EXPECT_TRUE(seats.east >= 6 && seats.east <= 10);
            EXPECT_TRUE(seats.south >= 11 && seats.south <= 15);
            EXPECT_TRUE(seats.west >= 16 && seats.west <= 20);
        }
    }
    const TIndividualsFindings findings = IndividualsChecks(*file, TAnalysisOptions{});
    EXPECT_EQ(findings.Problems, std::vector<std::string>{});
}

TEST(IndividualsMitchell, SubRoundsChangePartnersAtTheSameTable)
{
    TIMitchellOptions options = Options(5, 5);
    options.Unique = true;
    options.Partnerships = 2;
    options.Swap = psEastSouth;
    auto two = Made(options);
    EXPECT_EQ(two->GetHeader()->Rounds, 10);
    for (int g = 1; g <= 5; ++g) {
        for (int i = 1; i <= 5; ++i) {
            const Seats first = SeatsOf(*two->FindTable(2 * g - 1, i));
            // Two partnerships double the rounds. Round 2g keeps round 2g - 1's table and set but
            // exchanges the south and east players.
            EXPECT_EQ(SeatsOf(*two->FindTable(2 * g, i)), (Seats{first.north, first.east, first.south, first.west}));
            EXPECT_EQ(two->FindTable(2 * g, i)->BoardSet, two->FindTable(2 * g - 1, i)->BoardSet);
        }
    }

    options.Partnerships = 3;
    options.Staying = ssNorth;
    options.Clockwise = true;
    auto three = Made(options);
    EXPECT_EQ(three->GetHeader()->Rounds, 15);
    const Seats first = SeatsOf(*three->FindTable(1, 2));
    // With three partnerships and north staying, the other three players rotate. South takes
    // east's player, east takes west's and west takes south's, and the third sub-round rotates
    // once more.
    EXPECT_EQ(SeatsOf(*three->FindTable(2, 2)), (Seats{first.north, first.east, first.west, first.south}));
    EXPECT_EQ(SeatsOf(*three->FindTable(3, 2)), (Seats{first.north, first.west, first.south, first.east}));
}

TEST(IndividualsMitchell, EvenTablesAreRefusedWithNothingWritten)
{
    std::string refusal;
    auto file = Made(Options(4, 4), &refusal);
    EXPECT_EQ(refusal, "The number of tables must be odd");
    EXPECT_EQ(file->FindRound(1), nullptr);
    EXPECT_EQ(file->GetHeader()->MovementType, mtiMitchelltype); // as New left it
}

TEST(IndividualsMitchell, MoveSeatWrapsWithinTheLine)
{
    struct Case {
        int x, move, round, low, tables, seat;
    };
    for (const Case &c : {Case{1, 1, 2, 1, 5, 5}, Case{5, -1, 2, 1, 5, 1}, Case{7, 2, 3, 6, 5, 8},
                          Case{3, 0, 9, 1, 5, 3}, Case{2, 40, 2, 1, 5, 2}, Case{1, -99, 2, 1, 7, 2}}) {
        // Each expected seat equals x minus move × (round - 1), brought into low..low + tables -
        // 1. For example, 7 - 2 × 2 = 3 becomes 8 in 6..10, and 2 - 40 = -38 wraps to 2 in 1..5.
        EXPECT_EQ(MoveSeat(c.x, c.move, c.round, c.low, c.tables), c.seat)
            << c.x << " " << c.move << " " << c.round;
    }
}

TEST(IndividualsMitchell, MovesPersistInTheSettings)
{
    test::ScratchFolder folder;
    TSettings settings(folder.path() + "/settings.conf");
    // A settings file with nothing saved reads back the default moves, and written moves read back
    // unchanged.
    EXPECT_EQ(TIMitchellMoves::Read(settings), TIMitchellMoves{});
    const TIMitchellMoves moves{3, -3, 1, -1, 2};
    moves.Write(settings);
    EXPECT_EQ(TIMitchellMoves::Read(settings), moves);
}

} // namespace
} // namespace tavrin
