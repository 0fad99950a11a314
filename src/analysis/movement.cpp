/*
 * Builds the comparisons model of a movement from its file and keeps its standard deviation exact.
 * Create and CreateIndividuals check the header sizes and scan every table record once for maxima.
 * They then allocate and store each seat through SetPairTable or SetIndividualTable, which append
 * the seat's play to its board set's list and raise MaxPlays. The Count functions rebuild the
 * Same, Diff and Opps matrix from those lists. RecomputeSums, or Adjust for single changes such as
 * ToggleSwitch, keeps the sum and the sum of squares of the scores of pairs i < j < ScoredPairs.
 * The deviation is derived from those two sums with 128-bit integers and an integer square root,
 * so the truncated figure is exact.
 */
#include "analysis/movement.h"

#include "analysis/figures.h"
#include "analysis/headerof.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace tavrin {

namespace {

constexpr const char *kNSTooHigh = "NS no. too high";
constexpr const char *kEWTooHigh = "EW no. too high";
constexpr const char *kRoundTooHigh = "Round no. too high";
constexpr const char *kTableTooHigh = "Table no. too high";
constexpr const char *kBoardSetTooHigh = "Board set no. too high";

// Individuals counting needs four matrix indexes per table.
constexpr int kMaxIndividualTables = kMaxModelPairNo / 4;

// Wide, so that a number from a file can be doubled or added to before it is checked.
void RequireWithin(long long value, int low, int high, const std::string &what)
{
    // long long operands take doubled or offset values from the file without overflow, so such a
    // value is reported as out of range rather than wrapping.
    if (value < low || value > high) {
        throw ERangeError(what + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to "
                          + std::to_string(high));
    }
}

void RequireModelSize(int tables, int rounds)
{
    RequireWithin(tables, 0, kMaxModelTables, "Number of tables");
    RequireWithin(rounds, 0, kMaxModelRounds, "Number of rounds");
}

void RequirePairNumber(int pair)
{
    RequireWithin(pair, 0, kMaxModelPairNo, "Pair or player number");
}

std::string FilePlace(const TMovementFile &file)
{
    // A model built from an unnamed file gets an empty place, and AtPlace then passes its errors
    // on unchanged.
    return file.FileName().empty() ? std::string() : "\"" + file.FileName() + "\"";
}

// Runs `check`, putting `place` in front of the message of a model error it throws.
template <typename Check>
void AtPlace(const std::string &place, Check &&check)
{
    if (place.empty()) {
        check();
        return;
    }
    // Only the two model error types get the prefix, and each is rethrown as the same type; any
    // other exception passes through untouched.
    try {
        check();
    } catch (const EMovementException &error) {
        throw EMovementException(place + ": " + error.what());
    } catch (const ERangeError &error) {
        throw ERangeError(place + ": " + error.what());
    }
}

// Calls `visit` for every table record of the file's rounds and tables; an error names the
// file, round and table.
template <typename Visit>
void ForEachRecord(TMovementFile &file, int rounds, int tables, Visit &&visit)
{
    const std::string filePlace = FilePlace(file);
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const tTableRecord *record = file.FindTable(round, table);
            if (!record)
                continue;
            // Messages read like "\"name\", round 2, table 3: NS no. too high", or start at
            // "round" when the file has no name.
            const std::string place = (filePlace.empty() ? std::string() : filePlace + ", ") + "round "
                                      + std::to_string(round) + ", table " + std::to_string(table);
            AtPlace(place, [&] { visit(*record); });
        }
    }
}

// A pair number after the N-S pairs, saturated so that a huge number stays huge.
int Offset(int number, int offset)
{
    // INT_MAX + 5 stays INT_MAX instead of wrapping to a negative, so RequireSeatFits still
    // reports the number as too high.
    const long long sum = static_cast<long long>(number) + offset;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t Square(std::int64_t value)
{
    return value * value;
}

// The exact deviation sums need 128 bits; the compiler's own type is an extension, kept out of
// every header.
__extension__ typedef __int128 tWide;
// The square sum of 2 x 100 pairs' scores, multiplied by b squared and 10^8, can exceed 64 bits;
// these types hold the intermediate products.
__extension__ typedef unsigned __int128 tUnsignedWide;

std::int64_t IntegerSquareRoot(tUnsignedWide value)
{
    // The long double estimate can be off by one near large squares. The two loops correct it to
    // the exact floor: 99 gives 9 and 100 gives 10.
    auto root = static_cast<tUnsignedWide>(std::sqrt(static_cast<long double>(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return static_cast<std::int64_t>(root);
}

struct TDeviationTerms {
    // a / b equals AverageComparison, because ExpectedComparison computes AverageBoardSets x
    // (MaxPlays - 1) / (2 x Tables - 1). n is the number of scored pairs i < j.
    tWide a;
    tWide b;
    tWide n;
};

TDeviationTerms DeviationTerms(const TMovement &movement)
{
    return {static_cast<tWide>(movement.AverageBoardSets()) * (movement.MaxPlays() - 1), 2 * movement.Tables() - 1,
            static_cast<tWide>(movement.ScoredPairs()) * (movement.ScoredPairs() - 1) / 2};
}

// With AverageComparison = a / b, the sum of (score - a / b)^2 is this numerator over b^2,
// exactly: b^2 x sum(s^2) - 2ab x sum(s) + n a^2.
tWide DeviationNumerator(const TMovement &movement, std::int64_t scoreSum, std::int64_t scoreSquareSum)
{
    if (movement.Tables() < 1)
        return 0;
    const auto [a, b, n] = DeviationTerms(movement);
    return b * b * scoreSquareSum - 2 * a * b * scoreSum + n * a * a;
}

// x / y rounded up, for y > 0.
tWide CeilingDivide(tWide x, tWide y)
{
    // Integer division truncates toward zero, which for a negative x is already the ceiling: -7 /
    // 2 gives -3.
    return x >= 0 ? (x + y - 1) / y : -(-x / y);
}

} // namespace

// Checks only the four header sizes, naming the file; no records are read.
void RequireHeaderWithinModel(const TMovementFile &file)
{
    const TMovementRecord &header = HeaderOf(file);
    AtPlace(FilePlace(file), [&] {
        RequireWithin(header.Tables, 0, kMaxModelTables, "Tables");
        RequireWithin(header.Rounds, 0, kMaxModelRounds, "Rounds");
        RequireWithin(header.Players, 0, kMaxModelPairNo, "Players");
        RequireWithin(header.BrdSets, 0, kMaxModelBoardSets, "BrdSets");
    });
}

TMovement TMovement::Create(TMovementFile &file, bool halfBoards)
{
    const TMovementRecord &header = HeaderOf(file);
    TMovement model;
    model.m_halfBoards = halfBoards;
    const int fileRounds = header.Rounds;
    AtPlace(FilePlace(file), [&] {
        RequireWithin(header.Tables, 0, kMaxModelTables, "Number of tables");
        // Rounds and, below, board sets are checked after doubling in long long, so a half-boards
        // model that would not fit is rejected before any allocation.
        RequireWithin(halfBoards ? 2LL * fileRounds : fileRounds, 0, kMaxModelRounds, "Number of rounds");
    });
    model.m_tables = header.Tables;
    model.m_rounds = halfBoards ? 2 * fileRounds : fileRounds;

    // First pass: finds the largest board set and pair numbers, which size the model and give the
    // E-W offset.
    ForEachRecord(file, fileRounds, header.Tables, [&](const tTableRecord &record) {
        model.m_boardSets = std::max(model.m_boardSets, record.BoardSet);
        model.m_maxNS = std::max(model.m_maxNS, record.NS);
        model.m_maxEW = std::max(model.m_maxEW, record.EW);
    });
    AtPlace(FilePlace(file), [&] {
        RequireWithin(halfBoards ? 2LL * model.m_boardSets : model.m_boardSets, 0, kMaxModelBoardSets,
                      "Number of board sets");
    });
    if (halfBoards)
        model.m_boardSets *= 2;

    const bool rover = header.MovementType == mtNSRover || header.MovementType == mtPivotMitchell;
    // The two rover types get one pair more than 2 x Tables. A nonzero Players in the header
    // raises the limit further when it is larger.
    model.m_maxPairNo = rover ? 2 * header.Tables + 1 : 2 * header.Tables;
    model.m_players = header.Players != 0 ? header.Players : model.m_maxPairNo;
    model.m_maxPairNo = std::max(model.m_maxPairNo, model.m_players);
    AtPlace(FilePlace(file), [&] { RequireWithin(model.m_players, 0, kMaxModelPairNo, "Number of pairs"); });
    // The matrix is at least 2 x Tables square and never larger than kMaxModelPairNo. Only the
    // first 2 x Tables pairs enter the scores.
    model.m_matrixSize = std::min(kMaxModelPairNo, std::max(2 * header.Tables, model.m_maxPairNo));
    model.m_scoredPairs = 2 * header.Tables;
    model.Allocate();
    // A movement with no board sets is returned allocated but empty, with no seat stored.
    if (model.m_boardSets == 0)
        return model;

    // With two winners the E-W pairs are numbered after the N-S pairs.
    const int ewOffset = header.Winners != 1 ? model.m_maxNS : 0;
    ForEachRecord(file, fileRounds, header.Tables, [&](const tTableRecord &record) {
        if (record.NS == 0 || record.EW == 0)
            return;
        // The arguments are E-W before N-S, the order SetPairTable takes.
        model.SetPairTable(record.Round, record.Table, record.Switched, record.BoardSet, Offset(record.EW, ewOffset),
                           record.NS);
    });
    if (!halfBoards)
        return model;
    ForEachRecord(file, fileRounds, header.Tables, [&](const tTableRecord &record) {
        if (record.NS == 0 || record.EW == 0)
            return;
        // A seat without boards has none in the second half either.
        const int boardSet = record.BoardSet >= 1 ? record.BoardSet + model.m_boardSets / 2 : record.BoardSet;
        model.SetPairTable(record.Round + fileRounds, record.Table, false, boardSet, Offset(record.EW, ewOffset),
                           record.NS);
    });
    return model;
}

TMovement TMovement::CreateIndividuals(TMovementFile &file)
{
    const TMovementRecord &header = HeaderOf(file);
    TMovement model;
    model.m_isIndividual = true;
    AtPlace(FilePlace(file), [&] {
        RequireModelSize(header.Tables, header.Rounds);
        RequireWithin(header.Players, 0, kMaxModelPairNo, "Number of players");
    });
    model.m_rounds = header.Rounds;
    model.m_tables = header.Tables;
    model.m_players = header.Players;

    ForEachRecord(file, header.Rounds, header.Tables, [&](const tTableRecord &record) {
        model.m_boardSets = std::max(model.m_boardSets, record.BoardSet);
        // Individuals records pack North and South into NS, and East and West into EW, as hundreds
        // and units.
        model.m_maxNorth = std::max(model.m_maxNorth, record.NS / 100);
        model.m_maxSouth = std::max(model.m_maxSouth, record.NS % 100);
        model.m_maxEast = std::max(model.m_maxEast, record.EW / 100);
        model.m_maxWest = std::max(model.m_maxWest, record.EW % 100);
    });
    AtPlace(FilePlace(file), [&] { RequireWithin(model.m_boardSets, 0, kMaxModelBoardSets, "Number of board sets"); });
    model.m_maxPairNo = model.m_players;
    // Four players per table, so the matrix is at least 4 x Tables square, capped at
    // kMaxModelPairNo. ScoredPairs cannot exceed the matrix.
    model.m_matrixSize = std::min(kMaxModelPairNo, std::max(4 * header.Tables, model.m_players));
    model.m_scoredPairs = std::min(4 * header.Tables, model.m_matrixSize);
    model.Allocate();
    if (model.m_boardSets == 0)
        return model;

    ForEachRecord(file, header.Rounds, header.Tables, [&](const tTableRecord &record) {
        if (record.NS == 0 || record.EW == 0)
            return;
        // SetIndividualTable takes the players in the order North, East, South, West.
        model.SetIndividualTable(record.Round, record.Table, record.BoardSet, record.NS / 100, record.EW / 100,
                                 record.NS % 100, record.EW % 100);
    });
    return model;
}

void TMovement::Allocate()
{
    // One slot per round and table, addressed by SeatIndex. One play list per board set. A
    // matrixSize x matrixSize comparison grid.
    const auto seats = static_cast<std::size_t>(m_rounds) * m_tables;
    if (m_isIndividual) {
        m_individualTable.assign(seats, {});
        m_boardSetPlayers.assign(m_boardSets, {});
    } else {
        m_pairTable.assign(seats, {});
        m_boardSetPairs.assign(m_boardSets, {});
    }
    m_comparisons.assign(static_cast<std::size_t>(m_matrixSize) * m_matrixSize, {});
}

void TMovement::SetPairTable(int round, int table, bool switched, int boardSet, int ewPair, int nsPair)
{
    // All range checks come before the class check and before anything is stored, so a failing
    // seat leaves the model unchanged.
    RequireSeatFits({{nsPair, kNSTooHigh}, {ewPair, kEWTooHigh}}, round, table, boardSet);
    if (m_isIndividual)
        throw ERangeError("A pairs seat cannot be stored in an individuals movement");

    tPairSeat &seat = m_pairTable[SeatIndex(round, table)];
    assert(seat == tPairSeat() && "each seat is stored once");
    // A switched seat stores the pairs as they actually sit; the Switched flag and m_switchCount
    // record it.
    seat.NS = switched ? ewPair : nsPair;
    seat.EW = switched ? nsPair : ewPair;
    seat.BoardSet = boardSet;
    seat.Switched = switched;
    if (switched)
        ++m_switchCount;
    // A seat with board set below 1 is kept in the table but adds no play and no comparisons.
    if (boardSet < 1)
        return;
    std::vector<tPairPlay> &plays = m_boardSetPairs[boardSet - 1];
    // NotePlay runs before the push, so the limit counts the plays already stored. seat.Play is
    // this play's index in the list, which ToggleSwitch uses to find it again.
    NotePlay(boardSet, static_cast<int>(plays.size()));
    seat.Play = static_cast<int>(plays.size());
    plays.push_back({seat.NS, seat.EW, switched});
}

void TMovement::SetIndividualTable(int round, int table, int boardSet, int north, int east, int south, int west)
{
    RequireSeatFits({{north, kNSTooHigh}, {east, kEWTooHigh}, {south, kNSTooHigh}, {west, kEWTooHigh}}, round, table,
                    boardSet);
    if (!m_isIndividual)
        throw ERangeError("An individuals seat cannot be stored in a pairs movement");

    m_individualTable[SeatIndex(round, table)] = {north, east, south, west, boardSet};
    if (boardSet < 1)
        return;
    std::vector<tIndividualPlay> &plays = m_boardSetPlayers[boardSet - 1];
    NotePlay(boardSet, static_cast<int>(plays.size()));
    plays.push_back({north, east, south, west});
}

// The messages of the numbers that are too high come first, in the order given.
void TMovement::RequireSeatFits(std::initializer_list<std::pair<int, const char *>> players, int round, int table,
                                int boardSet) const
{
    // Model messages for numbers above the model's limits are thrown first, in the order: players,
    // round, table, board set. Only then do the lower bounds throw ERangeError. A board set below
    // 1 is not rejected.
    for (const auto &[player, message] : players) {
        if (player > m_maxPairNo)
            throw EMovementException(message);
    }
    if (round > m_rounds)
        throw EMovementException(kRoundTooHigh);
    if (table > m_tables)
        throw EMovementException(kTableTooHigh);
    if (boardSet > m_boardSets)
        throw EMovementException(kBoardSetTooHigh);
    RequireWithin(round, 1, m_rounds, "Round");
    RequireWithin(table, 1, m_tables, "Table");
    for (const auto &[player, message] : players)
        RequirePairNumber(player);
}

std::size_t TMovement::SeatIndex(int round, int table) const
{
    // Rounds are rows: with 4 tables, round 2 table 3 is index 1 x 4 + 2 = 6.
    return static_cast<std::size_t>(round - 1) * m_tables + table - 1;
}

// Checks the room for one more play of the board set and keeps MaxPlays.
void TMovement::NotePlay(int boardSet, int playsBefore)
{
    if (playsBefore >= kMaxModelPlays) {
        throw ERangeError("Board set " + std::to_string(boardSet) + " is played more than "
                          + std::to_string(kMaxModelPlays) + " times");
    }
    // MaxPlays only grows. When it does, every score changes, because Opps is weighted by MaxPlays
    // - 1.
    if (playsBefore + 1 <= m_maxPlays)
        return;
    m_maxPlays = playsBefore + 1;
    // Every score depends on MaxPlays.
    RecomputeSums();
}

int TMovement::ComparisonScore(int same, int diff, int opps) const
{
    // With MaxPlays 3, Same 2, Diff 1 and Opps 1, the score is 2 + 1 x 2 - 1 = 3.
    return same + opps * (m_maxPlays - 1) - diff;
}

int TMovement::ComparisonScore(const tComparison &comparison) const
{
    return ComparisonScore(comparison.Same, comparison.Diff, comparison.Opps);
}

int TMovement::PairComparison(int i, int j) const
{
    // Out-of-range indexes give 0 here, while Comparison throws for them.
    if (i < 0 || j < 0 || i >= m_matrixSize || j >= m_matrixSize)
        return 0;
    return ComparisonScore(At(i, j));
}

const tComparison &TMovement::Comparison(int i, int j) const
{
    RequireWithin(i, 0, m_matrixSize - 1, "Comparison index");
    RequireWithin(j, 0, m_matrixSize - 1, "Comparison index");
    return At(i, j);
}

double TMovement::ExpectedComparison(int boardSets, int plays, int pairs)
{
    if (pairs < 2)
        return 0;
    // 7 board sets, 3 plays and 8 pairs give 7 x 2 / 7 = 2. Fewer than two pairs give 0.
    return static_cast<double>(boardSets) * (plays - 1) / (pairs - 1);
}

double TMovement::AverageComparison() const
{
    // Uses 2 x Tables as the pair count for individuals models as well.
    return ExpectedComparison(AverageBoardSets(), m_maxPlays, 2 * m_tables);
}

void TMovement::ClearComparisons()
{
    std::fill(m_comparisons.begin(), m_comparisons.end(), tComparison());
}

void TMovement::Adjust(int i, int j, int tComparison::*counter, int delta)
{
    tComparison &comparison = At(i, j);
    // Only cells with i < j < ScoredPairs are part of the kept sums, the same cells RecomputeSums
    // reads. Every other cell just changes its counter.
    if (i >= j || j >= m_scoredPairs) {
        comparison.*counter += delta;
        return;
    }
    // The score is read before and after the change, and the difference is added, so the sums stay
    // equal to a full recount.
    const std::int64_t before = ComparisonScore(comparison);
    comparison.*counter += delta;
    const std::int64_t after = ComparisonScore(comparison);
    m_scoreSum += after - before;
    m_scoreSquareSum += Square(after) - Square(before);
}

// Takes 1-based pair numbers and changes both cells, which keeps the matrix symmetric.
void TMovement::AdjustBoth(int a, int b, int tComparison::*counter, int delta)
{
    Adjust(a - 1, b - 1, counter, delta);
    Adjust(b - 1, a - 1, counter, delta);
}

void TMovement::RecomputeSums()
{
    m_scoreSum = 0;
    m_scoreSquareSum = 0;
    for (int i = 0; i < m_scoredPairs; ++i) {
        for (int j = i + 1; j < m_scoredPairs; ++j) {
            const std::int64_t score = ComparisonScore(At(i, j));
            m_scoreSum += score;
            m_scoreSquareSum += score * score;
        }
    }
}

double TMovement::CountPairComparisons()
{
    ClearComparisons();
    // For each play of a board set, its two pairs count one Opps each way. Against every other
    // play of the same set, sitting in the same direction adds Same and sitting opposite adds
    // Diff. Only the rows of play j's pairs are changed here; the mirror cells are filled when k's
    // own play is visited.
    for (const std::vector<tPairPlay> &plays : m_boardSetPairs) {
        for (std::size_t j = 0; j < plays.size(); ++j) {
            const int a = plays[j].NS;
            const int c = plays[j].EW;
            if (a == 0 || c == 0)
                continue;
            At(a - 1, c - 1).Opps++;
            At(c - 1, a - 1).Opps++;
            for (std::size_t k = 0; k < plays.size(); ++k) {
                const int p = plays[k].NS;
                const int q = plays[k].EW;
                if (k == j || p == 0 || q == 0)
                    continue;
                At(a - 1, p - 1).Same++;
                At(a - 1, q - 1).Diff++;
                At(c - 1, q - 1).Same++;
                At(c - 1, p - 1).Diff++;
            }
        }
    }
    RecomputeSums();
    return SquaredDeviationSum();
}

void TMovement::RequireCountable() const
{
    if (m_isIndividual && m_tables > kMaxIndividualTables) {
        throw ERangeError("An individuals movement of " + std::to_string(m_tables)
                          + " tables cannot be counted: at most " + std::to_string(kMaxIndividualTables));
    }
}

double TMovement::CountIndividualComparisons()
{
    // The table count is checked before the matrix is cleared, so a refused count leaves the old
    // counts in place.
    RequireCountable();
    ClearComparisons();
    auto filled = [](const tIndividualPlay &play) {
        return play.North != 0 && play.East != 0 && play.South != 0 && play.West != 0;
    };
    for (const std::vector<tIndividualPlay> &plays : m_boardSetPlayers) {
        for (std::size_t j = 0; j < plays.size(); ++j) {
            const tIndividualPlay &play = plays[j];
            if (!filled(play))
                continue;
            const int ns[2] = {play.North - 1, play.South - 1};
            const int ew[2] = {play.East - 1, play.West - 1};
            // Each N-S player gets one Opps with each E-W player. The decrements below then give
            // partners minus one Opps each, so playing together lowers their score by MaxPlays -
            // 1.
            for (int x : ns) {
                for (int y : ew) {
                    At(x, y).Opps++;
                    At(y, x).Opps++;
                }
            }
            At(ns[0], ns[1]).Opps--;
            At(ns[1], ns[0]).Opps--;
            At(ew[0], ew[1]).Opps--;
            At(ew[1], ew[0]).Opps--;
            for (std::size_t k = 0; k < plays.size(); ++k) {
                const tIndividualPlay &other = plays[k];
                if (k == j || !filled(other))
                    continue;
                const int otherNS[2] = {other.North - 1, other.South - 1};
                const int otherEW[2] = {other.East - 1, other.West - 1};
                // Against another play of the same board set, players who sit in the same
                // direction add Same and those who sit opposite add Diff, seat by seat.
                for (int x : ns) {
                    for (int y : otherNS)
                        At(x, y).Same++;
                    for (int y : otherEW)
                        At(x, y).Diff++;
                }
                for (int x : ew) {
                    for (int y : otherEW)
                        At(x, y).Same++;
                    for (int y : otherNS)
                        At(x, y).Diff++;
                }
            }
        }
    }
    RecomputeSums();
    return SquaredDeviationSum();
}

// The divisor under the square root: the number of scored pairs for a pairs model; for an
// individuals model Players x (Players - 1), twice that number, as stored figures are made.
std::int64_t TMovement::DeviationDivisor() const
{
    if (m_isIndividual)
        return static_cast<std::int64_t>(m_players - 1) * m_players;
    return static_cast<std::int64_t>(2 * m_tables - 1) * m_tables;
}


double TMovement::SquaredDeviationSum() const
{
    if (m_tables < 1)
        return 0;
    const double b = 2.0 * m_tables - 1;
    // The exact numerator is divided by b squared in double only at the end.
    return static_cast<double>(DeviationNumerator(*this, m_scoreSum, m_scoreSquareSum)) / (b * b);
}

double TMovement::CurrentStandardDeviation() const
{
    return StandardDeviationOfSums(m_scoreSum, m_scoreSquareSum);
}

double TMovement::StandardDeviationOfSums(std::int64_t scoreSum, std::int64_t scoreSquareSum) const
{
    const std::int64_t divisor = DeviationDivisor();
    if (divisor <= 0)
        return 0;
    const tWide numerator = DeviationNumerator(*this, scoreSum, scoreSquareSum);
    if (numerator <= 0)
        return 0;
    const tWide b = 2 * m_tables - 1;
    // Trunc(sqrt(x) x 10000) = isqrt(Trunc(x x 10^8)) for x >= 0: exact, no rounding at all.
    const auto scaled = static_cast<tUnsignedWide>(numerator * 100000000 / (b * b * divisor));
    return static_cast<double>(IntegerSquareRoot(scaled)) / 10000.0;
}

std::int64_t TMovement::SquareSumAbove(std::int64_t scoreSum, std::int64_t deviation) const
{
    // A negative deviation returns the lowest value, since any square sum exceeds it. An empty
    // model returns the highest, since none can.
    if (deviation < 0)
        return std::numeric_limits<std::int64_t>::min();
    const std::int64_t divisor = DeviationDivisor();
    if (divisor <= 0 || m_tables < 1)
        return std::numeric_limits<std::int64_t>::max();
    const auto [a, b, n] = DeviationTerms(*this);
    // isqrt(numerator x 10^8 div (b^2 x divisor)) > deviation exactly when the numerator reaches this.
    const tWide next = static_cast<tWide>(deviation) + 1;
    // deviation is in ten-thousandths, as StandardDeviationOfSums returns it times 10000. isqrt(N
    // x 10^8 div (b^2 x D)) > d holds exactly when N x 10^8 >= (d + 1)^2 x b^2 x D. The next line
    // solves N = b^2 x SS - 2ab x S + n x a^2 for the smallest SS.
    const tWide numerator = CeilingDivide(next * next * b * b * divisor, 100000000);
    const tWide squareSum = CeilingDivide(numerator + 2 * a * b * scoreSum - n * a * a, b * b);
    if (squareSum > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    // The result is clamped into the int64 range at both ends.
    return static_cast<std::int64_t>(std::max<tWide>(squareSum, std::numeric_limits<std::int64_t>::min()));
}

double TMovement::StandardDeviation(const std::string &fileName)
{
    // Counting must come first, because the deviation is read from the sums it sets. Statistics
    // are computed only when a file name is given.
    if (m_isIndividual)
        CountIndividualComparisons();
    else
        CountPairComparisons();
    const double deviation = CurrentStandardDeviation();
    if (!fileName.empty())
        ComputeStatistics(fileName);
    return deviation;
}

bool TMovement::ToggleSwitch(int round, int table)
{
    // Returns false only for an individuals model or a seat outside the model. A seat without
    // boards or without both pairs returns true but changes nothing.
    if (m_isIndividual || round < 1 || round > m_rounds || table < 1 || table > m_tables)
        return false;
    tPairSeat &seat = m_pairTable[SeatIndex(round, table)];
    // a and c are read before the swap, so they name the pairs as they sat before the toggle.
    const int a = seat.NS;
    const int c = seat.EW;
    if (seat.BoardSet < 1 || a < 1 || c < 1)
        return true;
    std::vector<tPairPlay> &plays = m_boardSetPairs[seat.BoardSet - 1];
    const auto own = static_cast<std::size_t>(seat.Play);
    assert(own < plays.size() && plays[own].NS == a && plays[own].EW == c && "a seat knows its play");

    seat.Switched = !seat.Switched;
    m_switchCount += seat.Switched ? 1 : -1;
    std::swap(seat.NS, seat.EW);
    std::swap(plays[own].NS, plays[own].EW);
    // The first four calls remove the old Same and Diff counts against every other play of the
    // board set; the last four add the new ones. Opps does not change, because a and c still meet.
    for (std::size_t j = 0; j < plays.size(); ++j) {
        const int p = plays[j].NS;
        const int q = plays[j].EW;
        if (j == own || p == 0 || q == 0)
            continue;
        // Before: A sat N-S against C. After: C sits N-S against A.
        AdjustBoth(a, p, &tComparison::Same, -1);
        AdjustBoth(a, q, &tComparison::Diff, -1);
        AdjustBoth(c, q, &tComparison::Same, -1);
        AdjustBoth(c, p, &tComparison::Diff, -1);
        AdjustBoth(c, p, &tComparison::Same, +1);
        AdjustBoth(c, q, &tComparison::Diff, +1);
        AdjustBoth(a, q, &tComparison::Same, +1);
        AdjustBoth(a, p, &tComparison::Diff, +1);
    }
    return true;
}

double TMovement::MitchellImbalance() const
{
    const double tables = m_tables;
    if (m_tables < 1)
        return 0;
    // Four tables give sqrt(12) x 4 / 7 = 1.97948..., shown as 1.9794.
    return TruncateFigure(std::sqrt(tables * (tables - 1)) * tables / (2 * tables - 1));
}

int TMovement::SeedRank(int index) const
{
    RequireWithin(index, 1, kMaxModelPairNo, "Seed rank");
    // Indexed directly by the 1-based number after the range check.
    return m_seedRank[index];
}

int TMovement::SimScore(int pair) const
{
    RequireWithin(pair, 1, kMaxModelPairNo, "Pair number");
    return m_simScore[pair];
}

double TMovement::GetMoments(double &mean, double &maxScore, double &stdDev, double &minScore) const
{
    // Reads the figures stored by ComputeStatistics and returns the kurtosis.
    mean = m_statistics.Mean;
    maxScore = m_statistics.MaxScore;
    stdDev = m_statistics.StdDev;
    minScore = m_statistics.MinScore;
    return m_statistics.Kurtosis;
}

const tPairSeat &TMovement::PairSeat(int round, int table) const
{
    // The class is checked before the range, so the wrong kind of model throws even for a valid
    // round and table.
    if (m_isIndividual)
        throw ERangeError("An individuals movement has no pairs seats");
    RequireWithin(round, 1, m_rounds, "Round");
    RequireWithin(table, 1, m_tables, "Table");
    return m_pairTable[SeatIndex(round, table)];
}

const tIndividualSeat &TMovement::IndividualSeat(int round, int table) const
{
    if (!m_isIndividual)
        throw ERangeError("A pairs movement has no individuals seats");
    RequireWithin(round, 1, m_rounds, "Round");
    RequireWithin(table, 1, m_tables, "Table");
    return m_individualTable[SeatIndex(round, table)];
}

const std::vector<tPairPlay> &TMovement::BoardSetPairs(int boardSet) const
{
    // An individuals model has no pair lists, so its upper bound is 0 and every board set throws.
    RequireWithin(boardSet, 1, static_cast<int>(m_boardSetPairs.size()), "Board set");
    return m_boardSetPairs[boardSet - 1];
}

const std::vector<tIndividualPlay> &TMovement::BoardSetPlayers(int boardSet) const
{
    RequireWithin(boardSet, 1, static_cast<int>(m_boardSetPlayers.size()), "Board set");
    return m_boardSetPlayers[boardSet - 1];
}

} // namespace tavrin
