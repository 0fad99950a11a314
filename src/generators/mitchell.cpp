/*
 * Generates pair movements of the Mitchell family. From the options and move amounts, TMitchellRun
 * fixes the working table count, each pair line's wrap range, stationary bands with their shift, a
 * skip round, and each table's starting N-S pair, E-W pair and set. Each round's pair and set are
 * then the start moved by the round times the move amount and wrapped, with adjustments for each
 * type. GenerateMitchell writes the header, rounds, description, optional web rovers and
 * instructions, in that order. The remaining functions list the types that fit a table count,
 * supply defaults, read move amounts from settings and search for a rover table in a web movement.
 */
#include "generators/mitchell.h"

#include "analysis/instructions.h"
#include "analysis/texthelpers.h"
#include "app/autodescription.h"
#include "store/commatext.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

constexpr const char *kParameterSection = "profile";

// Tables are numbered 1..45; index 0 stays unused.
class TStartArray
{
public:
    // Any table outside 1..kMaxMitchellTables throws instead of touching the array.
    int &operator[](int table)
    {
        if (table < 1 || table > kMaxMitchellTables)
            throw ERangeError("Range check error: table " + std::to_string(table) + " is outside 1 to "
                              + std::to_string(kMaxMitchellTables));
        return m_values[static_cast<std::size_t>(table)];
    }

private:
    std::array<int, kMaxMitchellTables + 1> m_values{};
};

// One pair line's numbers low..high. The modulus is normally the span, but Appendix Mitchell sets
// it to the set count and hesitation types to t+1 or t+2.
struct TRange {
    int low = 1;
    int high = 1;
    int modulus = 1;

    // Brings x into low..high by steps of the modulus.
    int Wrap(int x) const
    {
        // A modulus of zero or less could never bring x into range, so it throws.
        if (modulus <= 0)
            throw ERangeError("Range check error: modulus " + std::to_string(modulus));
        while (x > high)
            x -= modulus;
        while (x < low)
            x += modulus;
        return x;
    }
};

// Pair numbers inside a band are stationary. The default 0..0 holds no pair numbered from 1.
struct TBand {
    int low = 0;
    int high = 0;
    bool Holds(int x) const { return x >= low && x <= high; }
};

bool SameParity(int a, int b)
{
    return (a % 2 == 0) == (b % 2 == 0);
}

// Empty when the switch count is zero or the list is empty. Otherwise each comma-separated item,
// trimmed of blanks, is parsed, so " 2, 5" gives rounds 2 and 5.
std::vector<int> SwitchedRounds(const TMitchellOptions &options)
{
    std::vector<int> rounds;
    if (options.SwitchCount == 0 || options.SwitchRounds.empty())
        return rounds;
    std::vector<std::string> items;
    SplitCsvLine(options.SwitchRounds, items);
    for (std::string item : items) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        rounds.push_back(ParseInteger(item));
    }
    return rounds;
}

// The working values of one run.
class TMitchellRun
{
public:
    TMitchellRun(const TMitchellOptions &options, const TMitchellParameters &parameters);
    void WriteHeader(TMovementFile &file) const;
    void WriteRounds(TMovementFile &file);
    int WorkingTables() const { return m_t; }

private:
    bool RoverType() const { return m_type == mtNSRover || m_type == mtPivotMitchell; }
    bool Hesitation() const { return m_type == mtHesitationBowman || m_type == mtPivotMitchell; }
    bool HasHalfTable() const { return m_options.HalfTable != htNone; }
    void SetUpRanges();
    void SetUpType();
    void SetUpStarts();
    tTableRecord Table(int round, int table, bool switched);
    int NSPair(int round, int table, int skip);
    int EWPair(int round, int table, int skip);
    int BoardSet(int round, int table);
    int Shifted(int pair) const { return pair < m_shift ? pair + m_shift : pair - m_shift; }

    const TMitchellOptions &m_options;
    int m_type;
    // The table count as given. m_t is the working count, one fewer for rover types with a half
    // table; m_t0 then serves as the rover pair's number.
    int m_t0;
    int m_t;
    int m_rounds;
    int m_sets;
    // The sets that set numbers wrap through. It is halved for stagger and set to m_t by Table
    // after the skip round.
    int m_workingSets;
    TRange m_nsRange;
    TRange m_ewRange;
    // Stationary bands. A moving pair that lands in a band is moved by m_shift.
    TBand m_nsBand;
    TBand m_ewBand;
    int m_shift = 0;
    // 99 keeps every round up to 99 on the near side of the skip.
    int m_skipRound = 99;
    bool m_even = false;
    // Replaced per type in the constructor. For criss-cross, Table resets single amounts just
    // before each use.
    TMoveAmounts m_move;
    TStartArray m_nsStart;
    TStartArray m_ewStart;
    TStartArray m_setStart;
    // Added to the rover's position after the skip round when the table count is even.
    int m_roverStep = 0;
};

TMitchellRun::TMitchellRun(const TMitchellOptions &options, const TMitchellParameters &parameters)
    : m_options(options), m_type(options.MovementType), m_t0(options.Tables), m_t(options.Tables),
      m_rounds(options.Rounds), m_sets(options.Sets), m_workingSets(options.Sets), m_move(parameters.Mitchell)
{
    // A rover with a half table plays one table fewer than entered.
    if (RoverType() && HasHalfTable())
        m_t = m_t0 - 1;
    // Rover and hesitation types with a half table need one table beyond m_t, which must still fit
    // the limit.
    const bool extraTable = HasHalfTable() && (RoverType() || m_type == mtHesitationBowman);
    if (m_t0 < 1 || m_t0 > kMaxMitchellTables || (extraTable && m_t + 1 > kMaxMitchellTables))
        throw ERangeError("Range check error: " + std::to_string(m_t0) + " tables is outside 1 to "
                          + std::to_string(kMaxMitchellTables));
    m_even = m_t % 2 == 0;
    // Without a half table, hesitation types treat an odd count as even.
    if (Hesitation() && !HasHalfTable())
        m_even = m_t % 2 != 0;
    // SetUpRanges must run before SetUpType, which narrows the Appendix moduli. Both must run
    // before SetUpStarts, which reads the shift and working sets they fix.
    SetUpRanges();
    SetUpType();
    if (m_type == mtAppMitchell) {
        m_move = parameters.Appendix;
        const int ewHigh = m_ewRange.high;
        // With AppendixBaseEW, N-S pairs 1..t-sets stay put, and the E-W band runs from sets+1
        // (t+sets+1 when scrambled) up to the E-W top. Otherwise the two lines swap roles. For
        // example, 9 tables and 7 sets, unscrambled: N-S 1..2 and E-W 8..9 are stationary.
        if (parameters.AppendixBaseEW) {
            m_nsBand = {1, m_t - m_sets};
            m_ewBand = {m_options.Scrambled ? m_t + m_sets + 1 : m_sets + 1, ewHigh};
        } else {
            m_ewBand = {1, m_t - m_sets};
            m_nsBand = {m_options.Scrambled ? m_t + m_sets + 1 : m_sets + 1, m_t};
        }
    }
    if (m_type == mtwhist)
        m_move = parameters.Whist;
    // Stagger uses the whist amounts only with N-S stationary. Otherwise N-S goes back one, E-W
    // forward one, and boards stay.
    if (m_type == mtStaggerMitchell)
        m_move = m_options.NSStationary ? parameters.Whist : TMoveAmounts{-1, 1, 0};
    if (m_type == mtCrissCrossMitchell && !m_options.Barometer)
        m_move.Boards = 0;
    SetUpStarts();
}

void TMitchellRun::SetUpRanges()
{
    m_nsRange = {1, m_t, m_t};
    m_ewRange = {1, m_t, m_t};
    // Scrambled movements number E-W pairs after the N-S ones.
    if (!m_options.Scrambled)
        return;
    m_ewRange = {m_t + 1, 2 * m_t, m_t};
    // Hesitation types keep low N-S pairs still and let the E-W line also run through the high N-S
    // numbers. With 5 tables and no half table, E-W wraps through 4..9 by 6.
    if (Hesitation() && !HasHalfTable()) {
        m_nsBand = {0, m_t - 2};
        m_ewRange = {m_t - 1, 2 * m_t - 1, m_t + 1};
    } else if (Hesitation()) {
        m_nsBand = {0, m_t - 1};
        m_ewRange = {m_t, 2 * m_t + 1, m_t + 2};
    } else if (m_type == mtNSRover) {
        m_ewRange.low = m_t + 2;
        m_ewRange.high = 2 * m_t + 1;
    }
}

void TMitchellRun::SetUpType()
{
    const int t = m_t;
    switch (m_type) {
    case mt1HalfAMitchell:
    case mt2TAppMitchell:
        // The one-and-a-half and two-table appendix types shift by t-2 and, when t-2 is even, skip
        // after round (t-2)/2. For example, 8 tables skip after round 3.
        m_shift = t - 2;
        m_even = t % 2 == 0;
        if ((t - 2) % 2 == 0)
            m_skipRound = (t - 2) / 2;
        break;
    case mtAppMitchell:
        m_shift = m_sets;
        // Appendix pairs wrap by the set count rather than the table count.
        m_nsRange.modulus = m_sets;
        m_ewRange.modulus = m_sets;
        break;
    case mtStaggerMitchell:
        m_skipRound = t / 2;
        // Stagger plays half the sets before the skip round.
        m_workingSets = m_sets / 2;
        break;
    case mtWebMitchell:
        m_shift = t / 2;
        // Web skips only with an even set count, after half of them.
        if (m_sets % 2 == 0)
            m_skipRound = m_sets / 2;
        break;
    case mtNSRover:
        if (m_even)
            m_skipRound = t / 2;
        m_roverStep = m_options.RoverNextHigher ? 3 : 1;
        break;
    case mtHesitationBowman:
    case mtPivotMitchell:
        if (m_even)
            m_skipRound = HasHalfTable() ? t / 2 : (t - 1) / 2;
        break;
    case mtCrissCrossMitchell:
        m_skipRound = t / 2;
        if (m_options.NSStationary)
            m_ewBand.low = t;
        break;
    case mtSkipMitchell: {
        m_skipRound = t / 2;
        const int typed = m_options.SkipRound;
        // A typed skip round is used only if it lies in 1..rounds-1; otherwise t/2 stays.
        if (typed >= 1 && typed < m_rounds)
            m_skipRound = typed;
        break;
    }
    default:
        break;
    }
}

void TMitchellRun::SetUpStarts()
{
    const int t = m_t;
    // offset accumulates across tables, so each type's change carries over to every later table.
    int offset = 0;
    int byeA = 0, byeB = 0, byeC = 0;
    // Example with 8 tables and LowByeStand 4: byeA is 8, byeB wraps to 1 and byeC is 5. offset
    // starts at 1, falls to 0 at table 1 and rises to 1 at table 5. With SetNo 1, tables 1 and 8
    // both start on set 1, and no table starts on set 5.
    if (m_type == mtRelayMitchell) {
        auto wrap = [t](int x) { return x > t ? x - t : x; };
        byeA = wrap(m_options.LowByeStand + t / 2);
        byeB = wrap(byeA + 1);
        byeC = wrap(m_options.LowByeStand + 1);
        offset = byeC == 1 ? -1 : byeB == 1 ? 1 : 0;
    }
    for (int i = 1; i <= m_t0; ++i) {
        m_nsStart[i] = i;
        // Scrambled E-W starts are t+i, one lower for hesitation types without a half table and
        // one higher for the N-S rover.
        if (!m_options.Scrambled)
            m_ewStart[i] = i;
        else if (Hesitation())
            m_ewStart[i] = HasHalfTable() ? t + i : t + i - 1;
        else
            m_ewStart[i] = m_type == mtNSRover ? t + i + 1 : t + i;

        switch (m_type) {
        case mt1HalfAMitchell:
        case mtAppMitchell:
            if (i > m_shift)
                offset = -m_shift;
            break;
        case mtHesitationBowman:
        case mtPivotMitchell:
            if (!HasHalfTable() && i == t)
                offset = -2;
            break;
        case mtRelayMitchell:
            if (i == byeC)
                ++offset;
            else if (i == byeB)
                --offset;
            break;
        case mtStaggerMitchell:
            // Stagger's upper half of tables restarts the sets: with 8 tables, table 5 starts
            // where table 1 does.
            offset = i > t / 2 ? -(t / 2) : 0;
            break;
        case mtWebMitchell:
            // Web tables above the shift count sets downward, starting on SetNo + t - i - 1. The
            // last table starts on SetNo + sets - 1.
            if (i == t)
                offset = m_sets - t;
            else if (i > m_shift)
                offset = t - 2 * i;
            break;
        case mt2TAppMitchell:
            if (i > m_shift)
                offset = i == t ? -2 : -m_shift;
            break;
        default:
            break;
        }

        if (m_options.Barometer) {
            m_setStart[i] = m_options.SetNo;
        } else {
            // Wrapped only once. With 7 sets and SetNo 3, table 6 gets 8, which becomes set 1.
            int set = m_options.SetNo + i + offset - 1;
            if (set > m_workingSets)
                set -= m_workingSets;
            m_setStart[i] = set;
        }
    }
    // The last table's N-S pair becomes 2t, outside the E-W range. NSPair keeps it at that table
    // every round.
    if (Hesitation() && !HasHalfTable())
        m_nsStart[t] = 2 * t;
}

void TMitchellRun::WriteHeader(TMovementFile &file) const
{
    TMovementRecord header = *file.GetHeader();
    header.Rounds = m_rounds;
    // A scrambled movement has one winner; otherwise two.
    header.Winners = m_options.Scrambled ? 1 : 2;
    header.Tables = (m_type == mtHesitationBowman || RoverType()) ? m_t : m_t0;
    header.BrdSets = m_sets;
    header.Players = 2 * m_t;
    if (HasHalfTable())
        header.Players = RoverType() ? 2 * m_t + 1 : 2 * m_t - 1;
    file.SetHeader(header);
}

int TMitchellRun::NSPair(int round, int table, int skip)
{
    const int start = m_nsStart[table];
    // A N-S start inside the band never moves.
    if (m_nsBand.Holds(start))
        return start;
    int ns = 0;
    if (Hesitation()) {
        // For hesitation types, N-S pairs at tables up to band.high+1 move from round 2 on by the
        // E-W amount, within the E-W range.
        ns = (round == 1 || table > m_nsBand.high + 1) ? start
                                                       : m_ewRange.Wrap(start - (round + skip - 1) * m_move.EW);
    } else if (m_type == mtStaggerMitchell) {
        // Stagger's N-S line ignores the skip.
        ns = m_nsRange.Wrap(start - (round - 1) * m_move.NS);
    } else {
        ns = m_nsRange.Wrap(start - (round + skip - 1) * m_move.NS);
    }
    // The half tables' missing N-S seat reads as pair 0.
    if (m_type == mt1HalfAMitchell && table == m_t0)
        return 0;
    if (m_options.HalfTable == htNSMissing && table == m_options.HalfTableAt)
        return 0;
    // Shifted example with shift 3: pair 2 becomes 5, and pair 4 becomes 1.
    return m_nsBand.Holds(ns) ? Shifted(ns) : ns;
}

int TMitchellRun::EWPair(int round, int table, int skip)
{
    if (m_options.HalfTable == htEWMissing && table == m_options.HalfTableAt)
        return 0;
    // A pair that starts in the stationary band stays where it starts, as a N-S one does;
    // only moving pairs that enter the band are shifted out of it.
    const int start = m_ewStart[table];
    if (m_ewBand.Holds(start))
        return start;
    int ew = start - (round + skip - 1) * m_move.EW;
    // With N-S stationary, stagger's E-W pairs step one further after the skip round.
    if (m_type == mtStaggerMitchell && m_options.NSStationary && round > m_skipRound)
        ++ew;
    ew = m_ewRange.Wrap(ew);
    return m_ewBand.Holds(ew) ? Shifted(ew) : ew;
}

int TMitchellRun::BoardSet(int round, int table)
{
    const int start = m_setStart[table];
    const int k = round - 1;
    const bool afterSkip = round > m_skipRound;
    int set = start - k * m_move.Boards;
    // The two-table appendix last table, the hesitation last table without a half table, and web
    // tables above the shift move sets in the opposite direction.
    const bool lastTableForward = table == m_t && (m_type == mt2TAppMitchell || (Hesitation() && !HasHalfTable()));
    if ((m_type == mtWebMitchell && table > m_shift) || lastTableForward)
        set = start + k * m_move.Boards;
    else if (m_type == mtCrissCrossMitchell && m_options.NSStationary && afterSkip)
        set += SameParity(start, round) ? m_skipRound + 1 : -(m_skipRound + 1);
    else if (m_type == mtStaggerMitchell && afterSkip)
        set += m_skipRound;
    set = TRange{1, m_workingSets, m_workingSets}.Wrap(set);
    // Keeps stagger's later sets in the upper half. With 6 tables and no board move, a table
    // starting on set 2 plays set 5 from round 4.
    if (m_type == mtStaggerMitchell && afterSkip && set < m_skipRound + 1)
        set += m_skipRound;
    return set;
}

tTableRecord TMitchellRun::Table(int round, int table, bool switched)
{
    int skip = 0;
    // Criss-cross takes no skip here; its skip is set below, only for E-W.
    if (round > m_skipRound) {
        if (m_type == mtStaggerMitchell) {
            skip = m_options.NSStationary ? 0 : 1;
            // From this round on, stagger sets wrap through the whole table count. The change is
            // never undone, so rounds must be produced in ascending order.
            m_workingSets = m_t;
        } else if (m_type != mtCrissCrossMitchell) {
            skip = 1;
        }
    }
    const bool crissCrossMoving = m_type == mtCrissCrossMitchell && !m_options.NSStationary;
    if (crissCrossMoving)
        m_move.NS = SameParity(m_nsStart[table], round) ? -1 : 1;

    tTableRecord record;
    record.Round = round;
    record.Table = table;
    record.NS = NSPair(round, table, skip);
    if (m_type == mtNSRover) {
        // With RoverStart 2, round 3 gives 4. When the table count is even, the rover step is
        // added after the skip. One wrap by m_t follows.
        int rover = m_options.RoverStart + 2 * round - 4;
        if (m_even && round > m_skipRound)
            rover += m_roverStep;
        if (rover > m_t)
            rover -= m_t;
        // The N-S pair at the rover's position is replaced by pair number m_t0.
        if (record.NS == rover)
            record.NS = m_t0;
    }
    if (m_type == mtCrissCrossMitchell) {
        m_move.EW = SameParity(m_ewStart[table], round) ? 1 : -1;
        // Criss-cross skips E-W by skip+1 only with a barometer or a moving N-S line.
        if (m_options.Barometer || !m_options.NSStationary)
            skip = round > m_skipRound ? m_skipRound + 1 : 0;
    }
    record.EW = EWPair(round, table, skip);
    if (m_type == mtCrissCrossMitchell && m_options.NSStationary)
        m_move.Boards = SameParity(m_setStart[table], round) ? -1 : 1;
    record.BoardSet = BoardSet(round, table);
    record.Switched = switched;
    return record;
}

// Each round is declared with the full table count before its tables. A round listed in
// SwitchedRounds has every table flagged.
void TMitchellRun::WriteRounds(TMovementFile &file)
{
    const std::vector<int> switched = SwitchedRounds(m_options);
    for (int round = 1; round <= m_rounds; ++round) {
        file.PutRound({round, m_t0});
        const bool roundSwitched = std::find(switched.begin(), switched.end(), round) != switched.end();
        for (int table = 1; table <= m_t0; ++table)
            file.PutTable(Table(round, table, roundSwitched));
    }
}

void WriteInstructions(TMovementFile &file, int tables)
{
    for (int table = 1; table <= tables; ++table) {
        tTableHeader header;
        header.Table = table;
        try {
            // Any existing header is kept and only its instructions are replaced. A header lookup
            // that throws EControlException leaves a fresh one.
            if (const tTableHeader *existing = file.FindTableHeader(table))
                header = *existing;
        } catch (const EControlException &) {
            // A table without a header gets a new one.
        }
        header.North = NSInstruction(file, table, 1);
        header.East = EWInstruction(file, table, 1);
        file.PutTableHeader(header);
    }
}

int ReadAmount(const TSettings &settings, const std::string &section, const std::string &unit,
               const std::string &column, int fallback)
{
    // With both keys unset, a fallback of -2 reads "-" and "2", giving -2.
    const std::string sign =
        settings.ReadString(section, "W2024-" + unit + "-SIGN-" + column, fallback < 0 ? "-" : "+");
    const std::string magnitude = settings.ReadString(section, "W2024-" + unit + "-" + column,
                                                      std::to_string(std::abs(fallback)));
    return ParseInteger(sign + magnitude);
}

} // namespace

TMoveAmounts ReadMoveAmounts(const TSettings &settings, const std::string &section, const std::string &column,
                             const TMoveAmounts &defaults)
{
    return {ReadAmount(settings, section, "NS", column, defaults.NS),
            ReadAmount(settings, section, "EW", column, defaults.EW),
            ReadAmount(settings, section, "BD", column, defaults.Boards)};
}

TMitchellParameters TMitchellParameters::Read(const TSettings &settings)
{
    const TMitchellParameters defaults;
    TMitchellParameters parameters;
    parameters.Mitchell = ReadMoveAmounts(settings, kParameterSection, "01", defaults.Mitchell);
    parameters.Appendix = ReadMoveAmounts(settings, kParameterSection, "03", defaults.Appendix);
    parameters.Whist = ReadMoveAmounts(settings, kParameterSection, "04", defaults.Whist);
    // Any value other than "NS" counts as E-W base.
    parameters.AppendixBaseEW = settings.ReadString(kParameterSection, "P2024-BS-MOVE-03", "EW") != "NS";
    return parameters;
}

std::vector<int> MitchellTypes(int halfTable, int tables)
{
    const bool odd = tables % 2 != 0;
    std::vector<int> types;
    if (odd) {
        types = {mtMitchell, mtAppMitchell, mtwhist};
        if (halfTable == htNone)
            types.insert(types.end(), {mt2TAppMitchell, mtHesitationBowman});
        else if (halfTable == htNSMissing)
            types.insert(types.end(), {mt1HalfAMitchell, mtPivotMitchell});
        else {
            // With an E-W seat missing and an odd count, the rover is offered unless tables - 1 is
            // a multiple of 3.
            if ((tables - 1) % 3 != 0)
                types.push_back(mtNSRover);
            types.push_back(mtPivotMitchell);
        }
        return types;
    }
    types = {mtRelayMitchell, mtSkipMitchell, mtAppMitchell, mtWebMitchell};
    if (halfTable == htNone)
        types.insert(types.end(), {mt2TAppMitchell, mtHesitationBowman});
    else if (halfTable == htNSMissing)
        types.insert(types.end(), {mt1HalfAMitchell, mtPivotMitchell});
    else {
        if (IsSmallOddPrime(tables - 1))
            types.push_back(mtNSRover);
        types.push_back(mtPivotMitchell);
    }
    types.push_back(mtStaggerMitchell);
    // Criss-cross is offered only for multiples of 4, for example 8 or 12 tables.
    if (tables % 4 == 0)
        types.push_back(mtCrissCrossMitchell);
    return types;
}

std::string MitchellTypeName(int movementType)
{
    switch (movementType) {
    // An empty name marks an unknown type, which IsMitchellType relies on.
    case mt1HalfAMitchell: return "1\xBD table appendix Mitchell";
    case mtwhist: return "American whist league";
    case mtAppMitchell: return "Appendix Mitchell";
    case mtCrissCrossMitchell: return "Criss-cross Mitchell";
    case mtHesitationBowman: return "Ewing Mitchell";
    case mtMitchell: return "Mitchell";
    case mtNSRover: return "N-S Rover Mitchell";
    case mtRelayMitchell: return "Relay Mitchell";
    case mtSkipMitchell: return "Skip Mitchell";
    case mtStaggerMitchell: return "Stagger Mitchell";
    case mtWebMitchell: return "Web Mitchell";
    case mtPivotMitchell: return "Pivot Mitchell";
    case mt2TAppMitchell: return "2 table appendix Mitchell";
    default: return {};
    }
}

bool IsMitchellType(int movementType)
{
    return !MitchellTypeName(movementType).empty();
}

int MitchellRoundsDefault(int movementType, int tables, int current)
{
    switch (movementType) {
    case mt1HalfAMitchell:
    case mt2TAppMitchell:
        return tables - 2;
    case mtHesitationBowman:
    case mtNSRover:
    case mtSkipMitchell:
    case mtPivotMitchell:
        return tables - 1;
    case mtWebMitchell:
        return tables / 2;
    case mtCrissCrossMitchell:
        return current;
    case mtAppMitchell:
        // Appendix rounds step down with the table count: 10 tables give 7 rounds, 13 give 11.
        // Fewer than 4 tables keep the current value.
        if (tables >= 22)
            return 21;
        if (tables >= 14)
            return 13;
        if (tables >= 12)
            return 11;
        if (tables >= 8)
            return 7;
        if (tables >= 6)
            return 5;
        if (tables >= 4)
            return 3;
        return current;
    default:
        return tables;
    }
}

int MitchellSetsDefault(int movementType, int tables, int rounds, int current)
{
    switch (movementType) {
    case mtAppMitchell:
        return rounds;
    case mtSkipMitchell:
        return tables;
    case mtCrissCrossMitchell:
        return current;
    default:
        // Other types use as many sets as their default rounds.
        return MitchellRoundsDefault(movementType, tables, current);
    }
}

void ApplyMitchellTypeDefaults(TMitchellOptions &options, bool roundsEdited, bool setsEdited)
{
    const int tables = options.Tables;
    switch (options.MovementType) {
    case mtHesitationBowman:
    case mtPivotMitchell:
        options.HalfTableAt = tables;
        options.Scrambled = true;
        break;
    case mtNSRover:
        options.RoverStart = 2;
        options.RoverNextHigher = true;
        options.HalfTableAt = tables;
        options.HalfTable = htEWMissing;
        break;
    case mtRelayMitchell:
        options.LowByeStand = tables / 2;
        break;
    case mtSkipMitchell:
        options.SkipRound = tables / 2;
        break;
    default:
        break;
    }
    // Rounds are settled first, because the Appendix set default copies them.
    if (!roundsEdited)
        options.Rounds = MitchellRoundsDefault(options.MovementType, tables, options.Rounds);
    if (!setsEdited)
        options.Sets = MitchellSetsDefault(options.MovementType, tables, options.Rounds, options.Sets);
}

bool MitchellPromisesCleanChecks(const TMitchellOptions &options)
{
    const int tables = options.Tables;
    const int sets = options.Sets;
    switch (options.MovementType) {
    case mtAppMitchell:
        // False when the tables exceed twice the sets. When the set count is a multiple of 3, it
        // also needs 3 x tables of at least 5 x sets: 12 tables and 9 sets give 36 < 45, which is
        // false.
        if (tables > 2 * sets)
            return false;
        return sets % 3 != 0 || 3 * tables >= 5 * sets;
    case mtHesitationBowman:
    case mtPivotMitchell:
        return tables > 3;
    case mtNSRover:
        // An odd-table rover is limited to tables - 2 rounds, and a scrambled one to more than 4
        // tables.
        if (tables % 2 != 0 && options.Rounds > tables - 2)
            return false;
        return tables > 4 || !options.Scrambled;
    default:
        return true;
    }
}

void GenerateMitchell(TMovementFile &file, const TMitchellOptions &options, const TMitchellParameters &parameters,
                      const std::string &appPath, TRoverList *rovers)
{
    TMitchellRun run(options, parameters);
    run.WriteHeader(file);
    run.WriteRounds(file);

    // Read back after the rounds, so the description is built from the finished movement.
    TMovementRecord header = *file.GetHeader();
    std::vector<std::string> lines;
    if (!appPath.empty() && AutoDescription(appPath, options.MovementType, options.Name, file, lines))
        header.Description = JoinCommaText(lines);
    file.SetHeader(header);
    // Web rovers are added after the header is stored, because AddWebRovers reads and rewrites it.
    if (options.MovementType == mtWebMitchell && rovers)
        AddWebRovers(file, *rovers);
    // Instructions cover only the working tables, not a rover table added above.
    WriteInstructions(file, run.WorkingTables());
}

void MakeMitchell(TMovementFile &file, const TMitchellOptions &options, const TMitchellParameters &parameters,
                  const std::string &appPath, TRoverList *rovers)
{
    // The identifying fields and a cleared file name are set before generation, so the header
    // written during the run keeps them.
    TMovementRecord header = *file.GetHeader();
    header.Reference = options.Reference;
    header.Page = options.Page;
    header.Balance = mbNotBalanced;
    header.MovementType = static_cast<std::uint8_t>(options.MovementType);
    header.Name = "\"" + options.Name + "\"";
    file.SetHeader(header);
    file.SetFileName({});
    GenerateMitchell(file, options, parameters, appPath, rovers);
}

namespace {

struct TSeat {
    int ns = 0;
    int ew = 0;
    int set = 0;
};

// Depth-first choice of one table per round whose pairs and set were not chosen before.
bool ChooseRoverTables(const std::vector<std::vector<TSeat>> &seats, std::vector<int> &chosen)
{
    // `chosen` holds 0-based table indexes for the rounds filled so far, and its length is the
    // next round to fill.
    const int rounds = static_cast<int>(seats.size());
    const int round = static_cast<int>(chosen.size());
    if (round == rounds)
        return true;
    const std::vector<TSeat> &tables = seats[static_cast<std::size_t>(round)];
    for (int table = 0; table < static_cast<int>(tables.size()); ++table) {
        const TSeat &seat = tables[static_cast<std::size_t>(table)];
        bool fits = true;
        for (int earlier = 0; earlier < round && fits; ++earlier) {
            const TSeat &taken = seats[static_cast<std::size_t>(earlier)][static_cast<std::size_t>(chosen[earlier])];
            // A candidate must differ in N-S pair, E-W pair and set from every earlier choice.
            fits = seat.ns != taken.ns && seat.ew != taken.ew && seat.set != taken.set;
        }
        if (!fits)
            continue;
        chosen.push_back(table);
        if (ChooseRoverTables(seats, chosen))
            return true;
        // Backtracks so the next table of this round is tried.
        chosen.pop_back();
    }
    return false;
}

} // namespace

bool AddWebRovers(TMovementFile &file, TRoverList &rovers)
{
    TMovementRecord header = *file.GetHeader();
    const int tables = header.Tables;
    const int rounds = header.Rounds;
    std::vector<std::vector<TSeat>> seats(static_cast<std::size_t>(std::max(rounds, 0)));
    for (int round = 1; round <= rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const tTableRecord *record = file.FindTable(round, table);
            // Every table of every round must already exist in the file.
            seats[static_cast<std::size_t>(round - 1)].push_back({record->NS, record->EW, record->BoardSet});
        }
    }
    std::vector<int> chosen;
    // On failure the file is left unchanged.
    if (rounds < 1 || !ChooseRoverTables(seats, chosen))
        return false;

    const int rover = tables + 1;
    header.Tables = rover;
    file.SetHeader(header);
    // The line reads rover;tables;rounds;, then the table whose E-W pair moves in each round. With
    // 6 tables and 3 rounds it could read "7;6;3;2, 5, 1".
    std::string line = std::to_string(rover) + ";" + std::to_string(tables) + ";" + std::to_string(rounds) + ";";
    for (int round = 1; round <= rounds; ++round) {
        const TSeat &choice = seats[static_cast<std::size_t>(round - 1)][static_cast<std::size_t>(chosen[round - 1])];
        for (int table = 1; table <= tables; ++table) {
            tTableRecord record = *file.FindTable(round, table);
            if (record.EW != choice.ew)
                continue;
            // The chosen E-W pair leaves its table, and the rover pair number takes its seat.
            record.EW = rover;
            file.PutTable(record);
            line += std::to_string(table);
            if (round != rounds)
                line += ", ";
        }
        file.PutRound({round, rover});
        // The new table seats the rover number N-S against the displaced E-W pair, on that table's
        // set.
        file.PutTable({round, rover, rover, choice.ew, choice.set, false});
    }
    rovers.push_back(line);
    return true;
}

} // namespace tavrin
