/*
 * Carries out the editor's structural changes to a movement: adding and deleting rounds and
 * tables, appending a table for two more pairs under one or two winners, adding a rover boards
 * round, adding two closing teams matches, and balancing a two-session movement by switching. Each
 * command reads a copy of the header with HeaderOf, which throws when there is none, and checks
 * the limits against MaxKeyNumber before writing. Writes then go through PutRound, PutTable,
 * PutTableHeader, DeleteRound, DeleteTable and SetHeader. The Offers functions tell which commands
 * fit a header. TAppendSearch picks the places the two-winner append copies, and the match helpers
 * build the seats and board sets of the two teams rounds.
 */
#include "editor/structural.h"

#include "analysis/movement.h"
#include "editor/editing.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

namespace tavrin {

namespace {

constexpr const char *kTooManyRounds = "A movement holds at most 99 rounds";
constexpr const char *kTooManyTables = "A movement holds at most 99 tables";
constexpr const char *kNoActiveTable = "Click on table column to choose the table";

TMovementRecord HeaderOf(const TMovementFile &file)
{
    // Returns a copy, which callers change and write back with SetHeader.
    const TMovementRecord *header = file.GetHeader();
    if (!header)
        throw EControlException("Header not found");
    return *header;
}

void RequireRoundRoom(int round)
{
    // Throws ERangeError before any record is written.
    if (round > MaxKeyNumber)
        throw ERangeError(kTooManyRounds);
}

void RequireTableRoom(int table)
{
    if (table > MaxKeyNumber)
        throw ERangeError(kTooManyTables);
}

tTableRecord RecordAt(TMovementFile &file, int round, int table)
{
    // A place without a record reads as an empty, unswitched table there, so callers can copy and
    // store it without checking.
    const tTableRecord *found = file.FindTable(round, table);
    return found ? *found : tTableRecord{round, table, 0, 0, 0, false};
}

// A round of `tables` empty tables; the round record comes first, as PutTable needs it.
void PutEmptyRound(TMovementFile &file, int round, int tables)
{
    file.PutRound({round, tables});
    for (int table = 1; table <= tables; ++table)
        file.PutTable({round, table, 0, 0, 0, false});
}

// Every round gets `tables` tables, the last one empty, and the table gets a header.
void AppendEmptyTable(TMovementFile &file, int tables)
{
    // `tables` is both the new count and the new table's number; each round record is put with the
    // new count before its table.
    const int rounds = HeaderOf(file).Rounds;
    for (int round = 1; round <= rounds; ++round) {
        file.PutRound({round, tables});
        file.PutTable({round, tables, 0, 0, 0, false});
    }
    file.PutTableHeader({tables, {}, {}, {}, {}});
}

void SetTables(TMovementFile &file, int tables, int addedPairs)
{
    // addedPairs is 2 when a table is appended for two more pairs and 0 when an empty table is
    // added.
    TMovementRecord header = HeaderOf(file);
    header.Tables = tables;
    header.Players += addedPairs;
    file.SetHeader(header);
}

// The depth-first search of the two-winner append: one table per round whose N-S pairs, E-W
// pairs and board sets are all different. Each later round keeps a count of its tables that
// still fit, so a choice that leaves a round without one is dropped at once.
class TAppendSearch
{
public:
    TAppendSearch(TMovementFile &file, long maxSteps)
        : m_maxSteps(maxSteps)
    {
        // Collects one Seat per playing record, its round counted from 0, and indexes the seats by
        // round and by each of their three values; the value tables are sized by the highest value
        // seen. At the start every seat fits, so each round's fitting count is its number of
        // seats.
        const TMovementRecord header = HeaderOf(file);
        int highest = 0;
        for (int round = 1; round <= header.Rounds; ++round) {
            for (int table = 1; table <= header.Tables; ++table) {
                const tTableRecord *record = file.FindTable(round, table);
                // An empty seat has no pair to move, so it is no choice.
                if (!record || record->NS <= 0 || record->EW <= 0 || record->BoardSet < 0)
                    continue;
                m_seats.push_back({round - 1, table, {record->NS, record->EW, record->BoardSet}});
                highest = std::max({highest, record->NS, record->EW, record->BoardSet});
            }
        }
        m_byRound.assign(header.Rounds, {});
        for (auto &values : m_byValue)
            values.assign(highest + 1, {});
        for (int used = 0; used < kDimensions; ++used)
            m_used[used].assign(highest + 1, false);
        for (int index = 0; index < static_cast<int>(m_seats.size()); ++index) {
            const Seat &seat = m_seats[index];
            m_byRound[seat.round].push_back(index);
            for (int dimension = 0; dimension < kDimensions; ++dimension)
                m_byValue[dimension][seat.values[dimension]].push_back(index);
        }
        m_fitting.assign(header.Rounds, 0);
        for (const Seat &seat : m_seats)
            ++m_fitting[seat.round];
    }

    // The chosen table of each round, or empty when there is no choice.
    std::vector<int> Run()
    {
        const int rounds = static_cast<int>(m_byRound.size());
        m_chosen.assign(rounds, 0);
        // A round with no playing table fails at once, without searching.
        if (std::find(m_fitting.begin(), m_fitting.end(), 0) != m_fitting.end() || !Search(0))
            return {};
        return m_chosen;
    }

private:
    static constexpr int kDimensions = 3; // N-S pair, E-W pair, board set

    struct Seat {
        int round = 0; // from 0
        int table = 0;
        std::array<int, kDimensions> values{};
    };

    bool Fits(const Seat &seat) const
    {
        // Each of the three values is checked only against the values used in its own dimension.
        for (int dimension = 0; dimension < kDimensions; ++dimension) {
            if (m_used[dimension][seat.values[dimension]])
                return false;
        }
        return true;
    }

    // Marks or frees the values of a seat, keeping the counts of fitting tables; returns the
    // first round after `round` left without one when marking, else -1.
    int Mark(const Seat &chosen, bool used, int round)
    {
        // The order inside each dimension keeps every count exact: marking lowers the counts of
        // seats that still fit before the value is set as used, so a seat sharing several values
        // with the chosen one is lowered once; freeing clears the value first, so such a seat is
        // raised only when its last blocking value is freed. All three dimensions are always
        // marked, even after a round is emptied, so that Mark with used false undoes the marking
        // exactly.
        int emptied = -1;
        for (int dimension = 0; dimension < kDimensions; ++dimension) {
            const int value = chosen.values[dimension];
            if (!used)
                m_used[dimension][value] = false;
            for (int index : m_byValue[dimension][value]) {
                const Seat &seat = m_seats[index];
                if (!Fits(seat))
                    continue;
                m_fitting[seat.round] += used ? -1 : 1;
                // Only later rounds matter; the current round is the one being decided.
                if (used && seat.round > round && m_fitting[seat.round] == 0 && emptied < 0)
                    emptied = seat.round;
            }
            if (used)
                m_used[dimension][value] = true;
        }
        return emptied;
    }

    bool Search(int round)
    {
        // Tries the fitting seats of one round in table order and recurses into the next round;
        // m_chosen is filled on the way back from the last round.
        if (round == static_cast<int>(m_byRound.size()))
            return true;
        for (int index : m_byRound[round]) {
            const Seat &seat = m_seats[index];
            if (!Fits(seat))
                continue;
            // Some shapes have no choice at all and a search that proves it would run for hours.
            if (++m_steps > m_maxSteps)
                return false;
            // A choice that empties a later round is not followed, but its marks are still undone
            // below.
            const bool open = Mark(seat, true, round) < 0;
            if (open && Search(round + 1)) {
                m_chosen[round] = seat.table;
                return true;
            }
            Mark(seat, false, round);
            // Once the budget is spent every level returns false, so the whole search ends without
            // an answer.
            if (m_steps > m_maxSteps)
                return false;
        }
        return false;
    }

    std::vector<Seat> m_seats;
    std::vector<std::vector<int>> m_byRound;                     // seats of each round, by table
    std::array<std::vector<std::vector<int>>, kDimensions> m_byValue; // seats holding each value
    std::array<std::vector<bool>, kDimensions> m_used;
    std::vector<int> m_fitting; // tables of each round that fit what is chosen
    std::vector<int> m_chosen;
    long m_maxSteps = 0;
    long m_steps = 0;
};

void ToggleRounds(TMovementFile &file, int table, int firstRound, int lastRound)
{
    // Places of the table that have no record are skipped by ToggleSwitched.
    std::vector<TSeat> seats;
    for (int round = firstRound; round <= lastRound; ++round)
        seats.emplace_back(round, table);
    ToggleSwitched(file, seats);
}

// The seats of the two added teams rounds: the pairs at each table of round `match` (1 or 2).
struct TMatchSeat {
    int ns = 0;
    int ew = 0;
};
using TMatchRound = std::vector<TMatchSeat>; // index 0 is table 1

// The two-section pattern over `tables` tables with pairs 1 .. 2 x tables.
TMatchRound TwoSectionSeats(int tables, int match)
{
    // For t = 6 (h = 2) match 1 seats 1-7, 2-8, 9-3, 10-4, 5-11, 12-6 and match 2 seats 7-3, 8-4,
    // 1-9, 2-10, 11-6, 5-12 at tables 1 to 6.
    const int t = tables;
    const int h = (t - 2) / 2;
    TMatchRound seats(t);
    auto at = [&](int table) -> TMatchSeat & { return seats[table - 1]; };
    if (match == 1) {
        for (int i = 1; i <= h; ++i)
            at(i) = {i, t + i};
        for (int i = h + 1; i <= t - 2; ++i)
            at(i) = {t + i, i};
        at(t - 1) = {t - 1, 2 * t - 1};
        at(t) = {2 * t, t};
        return seats;
    }
    for (int k = 1; k <= t - h - 2; ++k)
        at(h + k) = {k, t + h + k};
    for (int k = 1; k <= h; ++k)
        at(k) = {t + k, t - h - 2 + k};
    at(t - 1) = {2 * t - 1, t};
    at(t) = {t - 1, 2 * t};
    return seats;
}

// The small four-section pattern of one half: `half` tables, pairs 1 .. 2 x half.
TMatchRound SmallSectionSeats(int half, int match)
{
    // For half = 4 match 1 seats 1-5, 2-6, 7-3, 8-4 and match 2 seats 7-1, 8-2, 3-5, 4-6.
    const int s = half;
    const int h = s / 2;
    TMatchRound seats(s);
    if (match == 1) {
        for (int k = 1; k <= h; ++k)
            seats[k - 1] = {k, s + k};
        for (int k = h + 1; k <= s; ++k)
            seats[k - 1] = {s + k, k};
        return seats;
    }
    for (int k = 1; k <= h; ++k)
        seats[k - 1] = {s + h + k, k};
    for (int m = 1; m <= s - h; ++m)
        seats[h + m - 1] = {h + m, s + m};
    return seats;
}

// The second half repeats the first with every pair number plus the table count.
TMatchRound TwoHalves(const TMatchRound &half, int tables)
{
    // `tables` is the full table count, so with 8 tables the second half's pairs run 9 .. 16.
    TMatchRound seats = half;
    for (const TMatchSeat &seat : half)
        seats.push_back({seat.ns + tables, seat.ew + tables});
    return seats;
}

// The cycled board sets of the two-section pattern over `tables` tables: round 1 runs
// 2, 3, .., h, 1 over the first tables - 2 tables, round 2 from h + 3 through h + 1 .. tables - 2;
// the last two tables play one set together.
std::vector<int> CycledSets(int tables, int match)
{
    // For 6 tables (h = 2) match 1 gives sets 2, 1, 2, 1, 5, 5 and match 2 gives 3, 4, 3, 4, 6, 6.
    const int h = (tables - 2) / 2;
    const int last = tables - 2;
    std::vector<int> sets(tables);
    if (match == 1) {
        for (int table = 1; table <= last; ++table)
            sets[table - 1] = table % h + 1;
        sets[tables - 2] = sets[tables - 1] = tables - 1;
        return sets;
    }
    const int count = last - h;
    auto cycled = [&](int step) { return h + 1 + (2 + step) % count; };
    for (int table = h + 1; table <= last; ++table)
        sets[table - 1] = cycled(table - h - 1);
    for (int table = 1; table <= h; ++table)
        sets[table - 1] = cycled(table - 1);
    sets[tables - 2] = sets[tables - 1] = tables;
    return sets;
}

// Round `first` for one half of the tables and `second` for the other.
std::vector<int> SplitSets(int tables, int first, int second)
{
    // With 8 tables, tables 1 to 4 play `first` and tables 5 to 8 play `second`.
    std::vector<int> sets(tables, first);
    std::fill(sets.begin() + tables / 2, sets.end(), second);
    return sets;
}

} // namespace

bool OffersAppendTable(const TMovementRecord &header)
{
    return header.MovementClass == mcPairs;
}

bool OffersRoverBoards(const TMovementRecord &header)
{
    return header.MovementClass == mcPairs && (header.MovementType == 14 || header.MovementType == 19)
           && 2 * header.Tables >= header.Rounds;
}

bool OffersLastTwoMatches(const TMovementRecord &header)
{
    const int tables = header.Tables;
    const int rounds = header.Rounds;
    // Fitting shapes: 8 tables and 6 rounds (tables = rounds + 2), 16 tables and 6 rounds (half
    // the tables), or 5 tables and 6 rounds (twice the tables = rounds + 4).
    return header.MovementClass == mcPairs && header.MovementType == 43
           && (tables == rounds + 2 || tables / 2 == rounds + 2 || 2 * tables == rounds + 4);
}

bool OffersBalanceTwoSession(const TMovementRecord &header)
{
    return header.MovementClass == mcPairs && header.MovementType == 45;
}

void AddRound(TMovementFile &file)
{
    const TMovementRecord header = HeaderOf(file);
    RequireRoundRoom(header.Rounds + 1);
    PutEmptyRound(file, header.Rounds + 1, header.Tables);
}

std::string DeleteRoundQuestion(int round, int count)
{
    return "Do you wish to delete round: " + std::to_string(round) + "for " + std::to_string(count) + " times";
}

void DeleteRounds(TMovementFile &file, int round, int count)
{
    for (int time = 0; time < count; ++time)
        file.DeleteRound(round);
}

void AddTable(TMovementFile &file)
{
    const TMovementRecord header = HeaderOf(file);
    const int tables = header.Tables + 1;
    RequireTableRoom(tables);
    // The header gets the new count before the table is appended; no pairs are added, as the new
    // table is empty.
    SetTables(file, tables, 0);
    AppendEmptyTable(file, tables);
}

std::string DeleteTableQuestion(int table)
{
    return "Do you wish to delete table: " + std::to_string(table);
}

void DeleteTable(TMovementFile &file, int table)
{
    const TMovementRecord header = HeaderOf(file);
    if (table < 1 || table > header.Tables)
        return;
    for (int round = 1; round <= header.Rounds; ++round) {
        // A round that never had the table keeps its records as they are.
        if (file.FindTable(round, table))
            file.DeleteTable(round, table);
    }
    // The count of pairs stays as it was.
    SetTables(file, header.Tables - 1, 0);
}

bool AppendTableTwoWinners(TMovementFile &file, long maxSteps)
{
    const TMovementRecord header = HeaderOf(file);
    const int tables = header.Tables + 1;
    RequireTableRoom(tables);
    // The search runs before anything is written, so a false return leaves the movement unchanged.
    const std::vector<int> chosen = TAppendSearch(file, maxSteps).Run();
    if (chosen.empty())
        return false;
    SetTables(file, tables, 2);
    // In each round the E-W pair of the chosen table moves to the new table, keeping its board
    // set, against N-S pair `tables`; every seat it held in that round, the chosen one included,
    // takes E-W pair `tables`. With 7 tables, if round 1's chosen table has E-W 12 and set 3, that
    // seat becomes E-W 8 and table 8 plays N-S 8 against E-W 12 on set 3.
    for (int round = 1; round <= header.Rounds; ++round) {
        const tTableRecord picked = RecordAt(file, round, chosen[round - 1]);
        for (int table = 1; table <= header.Tables; ++table) {
            const tTableRecord *found = file.FindTable(round, table);
            if (!found || found->EW != picked.EW)
                continue;
            tTableRecord record = *found;
            record.EW = tables;
            file.PutTable(record);
        }
        file.PutRound({round, tables});
        file.PutTable({round, tables, tables, picked.EW, picked.BoardSet, false});
    }
    file.PutTableHeader({tables, {}, {}, {}, {}});
    return true;
}

std::string AppendTableOneWinner(TMovementFile &file, int table)
{
    const TMovementRecord header = HeaderOf(file);
    if (table < 1 || table > header.Tables)
        return kNoActiveTable;
    const tTableRecord *first = file.FindTable(1, table);
    const tTableRecord *second = file.FindTable(2, table);
    // A pair that sits at the active table in both rounds 1 and 2 stops the append before any
    // change.
    if (first && second && (first->NS == second->NS || first->EW == second->EW))
        return kStationaryAppendMessage;
    const int tables = header.Tables + 1;
    RequireTableRoom(tables);
    SetTables(file, tables, 2);
    AppendEmptyTable(file, tables);
    // Per round, the records after the active table move one table up, from the last down so none
    // is overwritten before it is copied. The next table then plays the active table's N-S pair
    // and board set against new E-W pair 2 x tables, and the active table gets new N-S pair 2 x
    // tables - 1. With 5 tables and table 2: tables 5, 4, 3 move to 6, 5, 4; table 3 plays table
    // 2's N-S pair against pair 12; table 2 seats pair 11 N-S.
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int moved = tables; moved >= table + 2; --moved) {
            tTableRecord record = RecordAt(file, round, moved - 1);
            record.Table = moved;
            file.PutTable(record);
        }
        tTableRecord stays = RecordAt(file, round, table);
        tTableRecord shared = RecordAt(file, round, table + 1);
        shared.NS = stays.NS;
        shared.EW = 2 * tables;
        shared.BoardSet = stays.BoardSet;
        file.PutTable(shared);
        stays.NS = 2 * tables - 1;
        file.PutTable(stays);
    }
    return {};
}

std::string AppendTable(TMovementFile &file, int table)
{
    if (HeaderOf(file).Winners == 2) {
        AppendTableTwoWinners(file);
        return {};
    }
    return AppendTableOneWinner(file, table);
}

std::string AddRoverBoards(TMovementFile &file)
{
    const TMovementRecord header = HeaderOf(file);
    const int t = header.Tables;
    const int newRound = header.Rounds + 1;
    // A new round numbered 2T takes its positions from rounds 1 .. T, any other from rounds T ..
    // 2T - 1.
    const int first = newRound == 2 * t ? 1 : t;
    int rover = 0; // z: where pair 2T sits in round 1
    bool roverNS = false;
    int shared = 0; // y: the first table whose pairs differ by T or T - 1
    // Scanning from the last table down leaves both the lowest table with pair 2T and the lowest
    // qualifying table.
    for (int table = t; table >= 1; --table) {
        const tTableRecord record = RecordAt(file, 1, table);
        if (record.NS == 2 * t || record.EW == 2 * t) {
            rover = table;
            roverNS = record.NS == 2 * t;
        }
        const int difference = std::abs(record.NS - record.EW);
        if (record.NS > 0 && (difference == t || difference == t - 1))
            shared = table;
    }
    if (rover == 0)
        return "Pair " + std::to_string(2 * t) + " does not play in round 1";
    if (shared == 0)
        return "No table of round 1 seats two pairs " + std::to_string(t) + " or " + std::to_string(t - 1) + " apart";
    // The T rounds read from must all exist, the new round counting as one of them.
    if (first + t - 1 > newRound)
        return "The movement has too few rounds for rover boards";
    RequireRoundRoom(newRound);

    PutEmptyRound(file, newRound, t);
    std::vector<tTableRecord> positions;
    // Collects the shared table's record of each of those T rounds, and moves that table onto the
    // new board set in each of them except round T and rounds where it had no record.
    for (int round = first; round <= first + t - 1; ++round) {
        tTableRecord record = RecordAt(file, round, shared);
        positions.push_back(record);
        if (round == t || !file.FindTable(round, shared))
            continue;
        record.BoardSet = newRound;
        file.PutTable(record);
    }
    const tTableRecord &front = positions.front();
    const tTableRecord &back = positions.back();
    int partner = 0;
    // The partner is the pair at one end of the run of positions that does not also sit at the
    // other end: taken from the last position when the run starts at round 1, else from the first.
    if (first == 1)
        partner = back.NS == front.NS || back.NS == front.EW ? back.EW : back.NS;
    else
        partner = front.NS == back.NS || front.NS == back.EW ? front.EW : front.NS;

    // The tables other than the rover's take T - 1 of the T positions in order: the first T - 1
    // when the run starts at round 1, else the last T - 1.
    std::size_t next = first == 1 ? 0 : 1;
    for (int table = 1; table <= t; ++table) {
        if (table == rover) {
            // Pair 2T keeps the direction it had in round 1 and plays the new board set against
            // the partner.
            file.PutTable({newRound, table, roverNS ? 2 * t : partner, roverNS ? partner : 2 * t, newRound, false});
            continue;
        }
        const tTableRecord &position = positions[next++];
        file.PutTable({newRound, table, position.NS, position.EW, position.BoardSet, false});
    }
    // The header is read again after the records are written.
    TMovementRecord changed = HeaderOf(file);
    changed.BrdSets = newRound;
    changed.MovementType = 14;
    file.SetHeader(changed);
    return {};
}

std::string AddLastTwoMatches(TMovementFile &file)
{
    const TMovementRecord header = HeaderOf(file);
    const int t = header.Tables;
    const int r = header.Rounds;
    RequireRoundRoom(r + 2);
    // Two sections when twice the tables are rounds + 4 or the tables are not a multiple of 4;
    // otherwise four sections, each half of the tables laid out on its own, with the small pattern
    // up to 16 tables.
    const bool twoSection = 2 * t == r + 4 || t % 4 != 0;
    if (twoSection && t < 4)
        return "The last 2 matches need at least 4 tables";
    TMatchRound seats[2];
    std::vector<int> sets[2];
    bool newSets = true;
    // Every seat and set is worked out before any record is written; newSets ends with the same
    // value after either match.
    for (int match = 1; match <= 2; ++match) {
        const int newSet = r + match;
        const int otherSet = r + 3 - match;
        if (twoSection) {
            seats[match - 1] = TwoSectionSeats(t, match);
            // New sets only in the twice-tables shape, where each match plays one new set r +
            // match at all tables; otherwise the sets already in use are cycled.
            newSets = 2 * t == r + 4;
            sets[match - 1] = newSets ? std::vector<int>(t, newSet) : CycledSets(t, match);
        } else if (t <= 16) {
            seats[match - 1] = TwoHalves(SmallSectionSeats(t / 2, match), t);
            // The two halves swap the new sets: with 8 tables and 6 rounds match 1 plays set 7 at
            // tables 1 to 4 and set 8 at tables 5 to 8, and match 2 the reverse.
            sets[match - 1] = SplitSets(t, newSet, otherSet);
        } else {
            seats[match - 1] = TwoHalves(TwoSectionSeats(t / 2, match), t);
            newSets = t % 8 == 0;
            if (newSets) {
                sets[match - 1] = SplitSets(t, newSet, otherSet);
            } else {
                sets[match - 1] = CycledSets(t / 2, match);
                sets[match - 1].insert(sets[match - 1].end(), sets[match - 1].begin(), sets[match - 1].end());
            }
        }
    }
    for (int match = 1; match <= 2; ++match) {
        const int round = r + match;
        file.PutRound({round, t});
        for (int table = 1; table <= t; ++table) {
            const TMatchSeat &seat = seats[match - 1][table - 1];
            file.PutTable({round, table, seat.ns, seat.ew, sets[match - 1][table - 1], false});
        }
    }
    if (newSets) {
        TMovementRecord changed = HeaderOf(file);
        // The two new sets are counted, also where the sets were not counted before.
        changed.BrdSets = twoSection ? header.BrdSets + 2 : std::max(header.BrdSets, r + 2);
        file.SetHeader(changed);
    }
    return {};
}

double MovementCalibre(TMovementFile &file, bool halfBoards)
{
    // Builds the analysis of the movement and reads its calibre after the standard deviation and
    // the statistics are computed; halfBoards goes to TMovement::Create.
    TMovement movement = TMovement::Create(file, halfBoards);
    movement.StandardDeviation();
    movement.ComputeStatistics();
    return movement.Caliber();
}

double BalanceTwoSession(TMovementFile &file, int sessionRounds, bool halfBoards, double calibre)
{
    // Tries, table by table, switching that table for the whole of each session, the sessions
    // being rounds 1 .. sessionRounds and sessionRounds + 1 .. 2 x sessionRounds. A try is kept
    // only when the calibre rises above the best so far, starting from `calibre`; otherwise the
    // second toggle restores the flags. Kept tries raise the bar for later ones, and the best
    // calibre is returned.
    const TMovementRecord header = HeaderOf(file);
    double best = calibre;
    for (int table = 1; table <= header.Tables; ++table) {
        for (int session = 0; session < 2; ++session) {
            const int firstRound = session * sessionRounds + 1;
            const int lastRound = (session + 1) * sessionRounds;
            ToggleRounds(file, table, firstRound, lastRound);
            const double tried = MovementCalibre(file, halfBoards);
            if (tried > best) {
                best = tried;
                continue;
            }
            ToggleRounds(file, table, firstRound, lastRound);
        }
    }
    return best;
}

} // namespace tavrin
