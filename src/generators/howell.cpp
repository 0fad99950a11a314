/*
 * Generates rounds 2 onward of a Howell-style movement from the round 1 already in the file, and
 * holds the checks and defaults the Howell dialog uses. SaveHowell writes the header, validates a
 * pairs round 1 and may turn the run into stanzas. It then builds a THowellRun from the updated
 * header and maps every round-1 record through it for each later round. THowellRun picks the
 * rotation per number: pairs below the lowest stationary one cycle and the others stay, or they
 * follow the interwoven or stanza blocks, while individuals players cycle within groups.
 */
#include "generators/howell.h"

#include "analysis/instructions.h"
#include "app/autodescription.h"
#include "store/commatext.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

constexpr const char *kAmountSection = "default";
constexpr int kMaxPlayerGroups = 6;

// x + p + m up to the limit, past it wrapped back by `wrap`.
int Step(int x, int round, int move, int limit, int wrap)
{
    // With limit 7, wrap 8 and move -1, x 6 in round 3 reaches 8, past 7, so the result is 6 + 3 -
    // 8 = 1. The wrapped branch adds no move, so the two branches form one cycle over 1..limit
    // when wrap equals limit - move.
    return x + round + move <= limit ? x + round + move : x + round - wrap;
}

bool AllSetsOne(const std::vector<tTableRecord> &firstRound)
{
    // True for an empty round too, which HowellType then treats as every set being 1.
    return std::all_of(firstRound.begin(), firstRound.end(),
                       [](const tTableRecord &table) { return table.BoardSet == 1; });
}

// The stanzas of one run: K stanzas of Q rounds each.
struct TStanzas {
    int count = 0;
    int length = 0;
    bool Active() const { return count > 0; }
    // Only meaningful while Active. With length 4, rounds 1 to 4 are stanza 1 and round 5 starts
    // stanza 2.
    int Of(int round) const { return (round - 1) / length + 1; }
};

class THowellRun
{
public:
    THowellRun(const TMovementRecord &header, const THowellOptions &options, const TMoveAmounts &amounts,
               TStanzas stanzas)
        : m_tables(header.Tables), m_rounds(options.Rounds), m_low(options.LowStay),
          m_interwoven(options.Interwoven), m_amounts(amounts), m_stanzas(stanzas)
    {
        if (header.MovementClass != mcIndividuals)
            return;
        // Makes one group per full run of rounds among the players, clamped to 1..6. Rounds 7, 20
        // players and LowStay 8 give bounds 8 and 15: players 1 to 7 and 8 to 14 cycle, and 15 on
        // stay.
        const int groups = std::clamp(m_rounds > 0 ? header.Players / m_rounds : 1, 1, kMaxPlayerGroups);
        m_bounds.assign(groups, m_low);
        for (int k = 1; k < groups; ++k)
            m_bounds[k] = m_rounds * k + m_low;
    }

    int Pair(int x, int round, int move) const
    {
        if (x < m_low)
            return Step(x, round, move, m_low - 1, m_low);
        if (!m_interwoven)
            return x;
        if (m_stanzas.Active())
            return InStanza(x, round, move);
        return Interwoven(x, round, move);
    }

    int Set(int set, int round) const
    {
        if (m_stanzas.Active())
            return InStanza(set, round, m_amounts.Boards);
        return Step(set, round, m_amounts.Boards, m_rounds, m_rounds + 1);
    }

    int IndividualSet(int set, int round) const { return Step(set, round, m_amounts.Boards, m_rounds, m_rounds + 1); }

    int Player(int x, int round, int move) const
    {
        // Player needs the bounds that only an individuals header fills. The first bound above x
        // marks the group, and a step past it wraps back: with bounds 8 and 15 and LowStay 8,
        // player 12 in round 5 with move -1 reaches 16, giving 12 + 7 + 5 - 15 - 1 + 1 = 9.
        if (x >= m_bounds.back())
            return x;
        for (int k = 0; k < static_cast<int>(m_bounds.size()); ++k) {
            if (x >= m_bounds[k])
                continue;
            if (x + round + move < m_bounds[k])
                return x + round + move;
            return x + (m_low - 1) * k + round - m_bounds[k] + move + 1;
        }
        return x;
    }

private:
    int Interwoven(int x, int round, int move) const
    {
        const int t = m_tables;
        const int r = m_rounds;
        // Equal tables and rounds: 1..t and t+1..2t cycle separately, each with period t, so no
        // number stays.
        if (t == r)
            return x <= t ? Step(x, round, move, t, t + 1) : Step(x, round, move, 2 * t, t + 1);
        // One table more than rounds: t and 2t stay, while 1..t-1 and t+1..2t-1 each cycle.
        if (t == r + 1) {
            if (x < t)
                return Step(x, round, move, t - 1, t);
            if (x > t && x < 2 * t)
                return Step(x, round, move, 2 * t - 1, t);
            return x;
        }
        // Otherwise the numbers form 2 blocks of r when t is r + 2, else 3 blocks, each cycling on
        // its own; numbers above the last block stay.
        const int blocks = t == r + 2 ? 2 : 3;
        for (int block = 1; block <= blocks; ++block) {
            if (x <= block * r)
                return Step(x, round, move, block * r, r + 1);
        }
        return x;
    }

    // Numbers up to the rounds move to the current stanza's place, then cycle in blocks of
    // the stanza length.
    int InStanza(int x, int round, int move) const
    {
        const int stanza = m_stanzas.Of(round);
        const int q = m_stanzas.length;
        int placed = x;
        if (placed <= m_rounds) {
            // Shifts round-1 numbers by one stanza length per stanza, wrapping within 1..rounds.
            // With 12 rounds in 3 stanzas of 4, round 6 is stanza 2: number 3 becomes 7, inStanza
            // is 2, and the step in block 5..8 with move -1 gives 8.
            placed = (placed + (stanza - 1) * q) % m_rounds;
            if (placed == 0)
                placed = m_rounds;
        }
        const int inStanza = round - (stanza - 1) * q;
        for (int block = 1; block <= m_stanzas.count; ++block) {
            if (placed <= block * q)
                return Step(placed, inStanza, move, block * q, q + 1);
        }
        return x;
    }

    int m_tables;
    int m_rounds;
    int m_low;
    bool m_interwoven;
    TMoveAmounts m_amounts;
    TStanzas m_stanzas;
    std::vector<int> m_bounds;
};

tTableRecord PairsTable(const THowellRun &run, const TMoveAmounts &amounts, const tTableRecord &first, int round)
{
    return {round, first.Table, run.Pair(first.NS, round, amounts.NS), run.Pair(first.EW, round, amounts.EW),
            run.Set(first.BoardSet, round), false};
}

tTableRecord IndividualsTable(const THowellRun &run, const TMoveAmounts &amounts, const tTableRecord &first,
                              int round)
{
    // N-S and E-W each hold two players as first * 100 + second, so 1203 splits into 12 and 3.
    // Each moved player is checked to fit two digits before the pair is recombined.
    const int north = CheckedSeatPlayer(run.Player(first.NS / 100, round, amounts.NS));
    const int south = CheckedSeatPlayer(run.Player(first.NS % 100, round, amounts.NS));
    const int east = CheckedSeatPlayer(run.Player(first.EW / 100, round, amounts.EW));
    const int west = CheckedSeatPlayer(run.Player(first.EW % 100, round, amounts.EW));
    return {round, first.Table, north * 100 + south, east * 100 + west, run.IndividualSet(first.BoardSet, round),
            false};
}

void WriteHeader(TMovementFile &file, const THowellOptions &options, int type, const std::string &appPath)
{
    // The first SetHeader hands AutoDescription a file that already carries the new type and
    // rounds. The second adds the description and the quoted name; without an app path or a
    // template, the description keeps its old value.
    TMovementRecord header = *file.GetHeader();
    header.Reference = options.Reference;
    header.Page = options.Page;
    header.Balance = mbNotBalanced;
    header.Rounds = options.Rounds;
    header.MovementType = static_cast<std::uint8_t>(type);
    file.SetHeader(header);
    std::vector<std::string> lines;
    if (!appPath.empty() && AutoDescription(appPath, type, options.Name, file, lines))
        header.Description = JoinCommaText(lines);
    header.Name = "\"" + options.Name + "\"";
    file.SetHeader(header);
    file.SetFileName({});
}

TStanzas AskStanzas(int tables, THowellOptions &options, const TStanzaQuestion &ask)
{
    const int offered = StanzasOffered(tables, options.Rounds);
    // Stanzas are skipped when the shape offers none, when no callback is given or when the answer
    // is no.
    if (offered == 0 || !ask)
        return {};
    if (!ask(offered == 3 ? kThreeStanzasQuestion : kFiveStanzasQuestion))
        return {};
    const TStanzas stanzas{offered, options.Rounds};
    // The stanza length is the rounds entered, and Rounds becomes the full run: tables 8 with
    // rounds 5 offer 3 stanzas, giving length 5 and Rounds 15.
    options.Rounds *= offered;
    return stanzas;
}

} // namespace

int CheckedSeatPlayer(int player)
{
    if (player < 0 || player > kMaxSeatPlayer)
        throw ERangeError("Range check error: player number " + std::to_string(player)
                          + " does not fit an individuals seat");
    return player;
}

TMoveAmounts ReadHowellAmounts(const TSettings &settings)
{
    return ReadMoveAmounts(settings, kAmountSection, "02", TMoveAmounts{-1, -1, -1});
}

void ApplyHowellDefaults(const TMovementRecord &header, int rounds, THowellOptions &options)
{
    const int tables = header.Tables;
    options.Rounds = rounds;
    options.ThreeQuarter = false;
    options.Interwoven = false;
    // By default the numbers above the rounds stay. Pairs with more rounds than tables are
    // three-quarter when rounds < 2 x tables - 1, so tables 8 with rounds 12 qualify but rounds 15
    // do not; otherwise they are interwoven with no stationary number.
    options.LowStay = rounds + 1;
    if (header.MovementClass == mcIndividuals)
        return;
    if (rounds > tables) {
        options.ThreeQuarter = rounds < 2 * tables - 1;
        return;
    }
    options.Interwoven = true;
    options.LowStay = 0;
}

int HowellType(TMovementFile &file, const THowellOptions &options)
{
    // The checks run in order, so individuals outrank interwoven and interwoven outranks
    // three-quarter.
    if (file.GetHeader()->MovementClass == mcIndividuals)
        return mtiHowelltype;
    if (options.Interwoven)
        return mtInterwovenHowell;
    if (options.ThreeQuarter)
        return mt3QHowell;
    return AllSetsOne(HowellFirstRound(file)) ? mtFlowerHowell : mtHowell;
}

std::string LowStayProblem(int tables, int lowStay)
{
    if (lowStay <= 2 * tables)
        return {};
    // With 8 tables, values up to 16 pass and 17 is refused.
    return kLowStayMessage + std::to_string(2 * tables + 1);
}

std::string CheckHowellFirstRound(TMovementFile &file, int rounds)
{
    const std::vector<tTableRecord> firstRound = HowellFirstRound(file);
    const int highestPair = 2 * file.GetHeader()->Tables;
    // Returns the first failure found; zero numbers never count as duplicates. Each pair of tables
    // is compared once, so the work grows with the square of the tables.
    for (std::size_t index = 0; index < firstRound.size(); ++index) {
        const tTableRecord &table = firstRound[index];
        for (int pair : {table.NS, table.EW}) {
            if (pair > highestPair)
                return kPairTooHighMessage + std::to_string(pair);
        }
        if (table.BoardSet > rounds)
            return kSetTooHighMessage + std::to_string(table.BoardSet);
        // One pair in both seats of a table is as wrong as one pair at two tables.
        if (table.NS != 0 && table.NS == table.EW)
            return kDuplicateMessage + std::to_string(table.NS);
        for (std::size_t later = index + 1; later < firstRound.size(); ++later) {
            const tTableRecord &other = firstRound[later];
            if (table.NS != 0 && (table.NS == other.NS || table.NS == other.EW))
                return kDuplicateMessage + std::to_string(table.NS);
            if (table.EW != 0 && (table.EW == other.NS || table.EW == other.EW))
                return kDuplicateMessage + std::to_string(table.EW);
        }
    }
    return {};
}

int StanzasOffered(int tables, int rounds)
{
    // Tables 8 with rounds 5 (16 = 15 + 1) or tables 9 with rounds 6 (18 = 18) give 3; tables 13
    // with rounds 5 (26 = 25 + 1) give 5.
    if (2 * tables == 3 * rounds + 1 || 2 * tables == 3 * rounds)
        return 3;
    if (2 * tables == 5 * rounds + 1)
        return 5;
    return 0;
}

bool SaveHowell(TMovementFile &file, THowellOptions &options, const TMoveAmounts &amounts,
                const std::string &appPath, const TStanzaQuestion &ask, std::string &refusal)
{
    refusal.clear();
    const int tables = file.GetHeader()->Tables;
    // Checked before anything is written, so this throw leaves the file unchanged.
    if (tables > kMaxHowellTables)
        throw ERangeError("Range check error: " + std::to_string(tables) + " tables");
    const bool individuals = file.GetHeader()->MovementClass == mcIndividuals;
    WriteHeader(file, options, HowellType(file, options), appPath);
    const std::vector<tTableRecord> firstRound = HowellFirstRound(file);
    TStanzas stanzas;
    if (!individuals) {
        refusal = CheckHowellFirstRound(file, options.Rounds);
        if (!refusal.empty())
            return false;
        // Only pairs may become stanzas. This can raise options.Rounds, which the run and the loop
        // below use, while the header written above keeps the entered rounds.
        stanzas = AskStanzas(tables, options, ask);
    }

    // Built from the header just written, so the tables, class and player count match what
    // WriteHeader left.
    const THowellRun run(*file.GetHeader(), options, amounts, stanzas);
    // Round 1 stays as given; each later round maps every round-1 record through the run and keeps
    // its table number.
    for (int round = 2; round <= options.Rounds; ++round) {
        file.PutRound({round, tables});
        for (const tTableRecord &first : firstRound) {
            file.PutTable(individuals ? IndividualsTable(run, amounts, first, round)
                                      : PairsTable(run, amounts, first, round));
        }
    }
    // A new pairs movement counts no sets yet; the finder and the analysis need them.
    TMovementRecord header = *file.GetHeader();
    if (!individuals && header.BrdSets == 0) {
        header.BrdSets = options.Rounds;
        file.SetHeader(header);
    }
    WriteTableInstructions(file);
    return true;
}

std::vector<tTableRecord> HowellFirstRound(TMovementFile &file)
{
    const int tables = file.GetHeader()->Tables;
    std::vector<tTableRecord> firstRound;
    firstRound.reserve(tables);
    // Every table 1..Tables of round 1 must exist, since the found record is dereferenced.
    for (int table = 1; table <= tables; ++table)
        firstRound.push_back(*file.FindTable(1, table));
    return firstRound;
}

void PutHowellFirstRound(TMovementFile &file, std::vector<tTableRecord> tables)
{
    // Records are stamped round 1 and renumbered from 1 in vector order, whatever they held
    // before.
    file.PutRound({1, static_cast<int>(tables.size())});
    int number = 0;
    for (tTableRecord &table : tables) {
        table.Round = 1;
        table.Table = ++number;
        file.PutTable(table);
    }
}

} // namespace tavrin
