// The bicyclic definition: two lines per movement, the first rounds of its two halves; the other
// rounds follow by rotating the pairs and board sets in two cycles. Two sections of it can be
// joined into one of four bicycle shapes.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"
#include "store/textfile.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace tavrin {

namespace {

constexpr const char *kBicyclicReference = "Kelvorn";

// Two sections must fit the tables of a movement.
constexpr int kMaxSectionTables = MaxKeyNumber / 2;

using TRound = std::vector<tTableRecord>;

// Every refusal names the line through where and gives the reason; ReadBicyclicFile catches it for
// each line pair, so the other movements in the file are still read.
[[noreturn]] void Refuse(const std::string &where, const std::string &why)
{
    throw EImportError(where + kNotAMovementFile + ": " + why);
}

bool TwoSections(TBicycleVariant variant)
{
    return variant != TBicycleVariant::Standard;
}

// Appended to the name from the first line, so each variant read from the same lines gets its own
// name.
const char *NameSuffix(TBicycleVariant variant)
{
    switch (variant) {
    case TBicycleVariant::Standard:
        return "";
    case TBicycleVariant::StanzaOne:
        return " stanza 1";
    case TBicycleVariant::StanzaTwo:
        return " stanza 2";
    case TBicycleVariant::InterwovenOne:
        return " inter 1";
    case TBicycleVariant::InterwovenTwo:
        return " inter 2";
    }
    return "";
}

struct TShape {
    int sectionTables = 0; // T0
    int pairs = 0;         // P: pairs below it rotate, P and above stay
    int rounds = 0;
    int half = 0; // b: the rounds of each half
    // highestPair bounds every pair number a line may seat: the larger of P and twice the section
    // tables.
    int highestPair = 0;
};

// Pair x in round c of its half: the pairs 1..b and b+1..P-1 rotate as two cycles.
int RotatedPair(const TShape &shape, int x, int c)
{
    if (x >= shape.pairs)
        return x;
    // With P = 9 and b = 4, in round c = 3 pair 3 moves to 5, which is past 4, so it becomes 1.
    // Pair 6 moves to 8, and pair 7 moves to 9, which is P, so it becomes 5. Pair 9 stays.
    const int moved = x + c - 1;
    if ((x <= shape.half && moved > shape.half) || (x > shape.half && moved >= shape.pairs))
        return moved - shape.half;
    return moved;
}

// Sets 1..b and b+1..rounds rotate as two cycles in the same way: with 8 rounds and b = 4, in
// round 2 set 4 becomes 1 and set 8 becomes 5.
int RotatedSet(const TShape &shape, int s, int c)
{
    const int moved = s + c - 1;
    if ((s <= shape.half && moved > shape.half) || (s > shape.half && moved > shape.rounds))
        return moved - shape.half;
    return moved;
}

// One line of a team-seating pair: its items from the third on; a line that runs out reads its
// last item again.
class TItemCursor
{
public:
    // Keeps a reference, so the items must outlive the cursor, and they must not be empty;
    // ReadLinePair ensures this by needing more than two items.
    explicit TItemCursor(const std::vector<std::string> &items)
        : m_items(items)
    {
    }

    const std::string &peek() const { return m_items[std::min(m_next, m_items.size() - 1)]; }
    void advance() { m_next = std::min(m_next + 1, m_items.size()); }
    std::string take()
    {
        const std::string item = peek();
        advance();
        return item;
    }

    // pending and hasPending carry over between calls, so when a "/" item's first table ends one
    // half, its second table is given to the next read of the same line.
    std::string pending; // the second table of a "/" item, read next
    bool hasPending = false;

private:
    const std::vector<std::string> &m_items;
    std::size_t m_next = 2;
};

struct TSeatedItem {
    int ns = 0;
    int ew = 0;
    int boardSet = 0;
};

// Reads the items of one half of a round: a leading relay, then `count` tables.
std::vector<TSeatedItem> ReadHalfItems(TItemCursor &cursor, int count, bool lastHalf, int &counter, const TShape &shape,
                                       const std::string &where)
{
    std::vector<TSeatedItem> items;
    // counter is the board-set step shared by the reads of one round; a relay before the first
    // table moves it on, unless a "/" table is still waiting to be read.
    if (!cursor.hasPending) {
        if (const std::optional<int> skip = SkipOf(cursor.peek())) {
            counter += *skip;
            cursor.advance();
        }
    }
    for (int i = 0; i < count; ++i) {
        std::string text;
        bool shares = false;
        if (cursor.hasPending) {
            text = cursor.pending;
            cursor.hasPending = false;
        } else {
            text = cursor.take();
            // An item "a/b" is two tables on one set: the first is seated now and the second is
            // stored as pending for the next pass.
            const std::size_t slash = text.find('/');
            if (slash != std::string::npos) {
                cursor.pending = text.substr(slash + 1);
                cursor.hasPending = true;
                text = text.substr(0, slash);
                shares = true;
            }
        }
        tTableRecord seats;
        if (!ReadSeats(TrimmedText(text), seats))
            Refuse(where, "\"" + text + "\" is not a table's pairs");
        // Each pair must lie in 1 to highestPair; a zero or a number beyond the highest refuses
        // the whole line pair.
        if (seats.NS < 1 || seats.EW < 1 || seats.NS > shape.highestPair || seats.EW > shape.highestPair)
            Refuse(where, "\"" + text + "\" seats a pair outside 1 to " + std::to_string(shape.highestPair));
        items.push_back({seats.NS, seats.EW, counter});
        // The first table of a shared pair neither moves the counter nor looks for a relay; its
        // partner does both.
        if (shares)
            continue;
        ++counter;
        const std::optional<int> skip = SkipOf(cursor.peek());
        const bool endOfFirstHalf = !lastHalf && i == count - 1;
        // A relay after a table adds to the counter, except after the last table of the first half
        // once the counter has reached b. That relay stays in the line and becomes the leading
        // relay of the same line's read for round b + 1.
        if (skip && (!endOfFirstHalf || counter < shape.half)) {
            counter += *skip;
            cursor.advance();
        }
    }
    return items;
}

// A pair moved forward by `k` within its cycle; pairs from P up stay.
int ShiftedPair(const TShape &shape, int x, int k)
{
    if (x >= shape.pairs)
        return x;
    // With P = 9 and b = 4, pair 4 shifted by 2 reaches 6, past the first cycle's end of 4, so it
    // becomes 2; pair 7 shifted by 2 reaches 9, past 8, so it becomes 5.
    const int moved = x + k;
    const int cycleEnd = x <= shape.half ? shape.half : shape.pairs - 1;
    return moved > cycleEnd ? moved - shape.half : moved;
}

// The items of one half placed at its tables: the item of the last board-set step at the first
// table, the others after it in reverse order of reading.
void PlaceHalf(const std::vector<TSeatedItem> &items, int firstTable, bool secondHalf, int round, const TShape &shape,
               TRound &tables, const std::string &where)
{
    const int b = shape.half;
    // stepOf turns the set an item was read on into a step from 1 to b: with b = 4, sets 1 and 5
    // give step 4, set 2 gives 3, set 3 gives 2 and set 4 gives 1.
    const auto stepOf = [&](const TSeatedItem &item) { return PositiveRemainder(b - item.boardSet, b) + 1; };
    const auto head =
        std::find_if(items.begin(), items.end(), [&](const TSeatedItem &item) { return stepOf(item) == b; });
    // When no item is on step b, no item can head the half, and the round is refused.
    if (head == items.end())
        Refuse(where, "round " + std::to_string(round) + " leaves table " + std::to_string(firstTable) + " empty");
    std::vector<TSeatedItem> order{*head};
    // A reverse iterator's base() - 1 is the element it points at, so only the head is skipped;
    // any other item on step b stays in the reversed list.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item.base() - 1 != head)
            order.push_back(*item);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int c = stepOf(order[i]);
        // The head keeps its pairs and plays set 1. An item on step c moves its pairs c forward
        // and plays set c + 1, so with b = 4 an item read on set 2 has c = 3 and plays set 4. The
        // second half adds b to the set.
        const int k = c == b ? 0 : c;
        const int boardSet = (c == b ? 1 : c + 1) + (secondHalf ? b : 0);
        tables.push_back({round, firstTable + static_cast<int>(i), ShiftedPair(shape, order[i].ns, k),
                          ShiftedPair(shape, order[i].ew, k), boardSet, false});
    }
}

// Rounds 1 and b + 1 seated as team matches: the first line seats the first half of the tables,
// the second line the rest, round b + 1 reading on where round 1 stopped.
std::pair<TRound, TRound> TeamsSeating(const std::vector<std::string> &first, const std::vector<std::string> &second,
                                       const TShape &shape, const std::string &where)
{
    // Team seating fits only a section of b + 1 tables, e.g. 5 tables for 8 rounds.
    if (shape.sectionTables != shape.half + 1)
        Refuse(where, "team seating needs " + std::to_string(shape.half + 1) + " tables, not " +
                          std::to_string(shape.sectionTables));
    // The first line fills the lower half of the tables, rounded down: with 5 tables, it fills
    // tables 1 and 2, and the second line fills 3 to 5.
    const int firstHalf = shape.sectionTables / 2;
    TItemCursor cursors[] = {TItemCursor(first), TItemCursor(second)};
    TRound rounds[2];
    // Both cursors live across the two rounds, so round b + 1 reads on from where round 1 stopped
    // in each line, pending tables included. The counter starts again at 1 in each round and runs
    // on from the first line into the second.
    for (int r = 0; r < 2; ++r) {
        const int round = r == 0 ? 1 : shape.half + 1;
        int counter = 1;
        const std::vector<TSeatedItem> top = ReadHalfItems(cursors[0], firstHalf, false, counter, shape, where);
        const std::vector<TSeatedItem> bottom =
            ReadHalfItems(cursors[1], shape.sectionTables - firstHalf, true, counter, shape, where);
        PlaceHalf(top, 1, false, round, shape, rounds[r], where);
        PlaceHalf(bottom, firstHalf + 1, true, round, shape, rounds[r], where);
    }
    return {rounds[0], rounds[1]};
}

// Round 1 or b + 1 read as round 1 of a one-line Howell definition.
TRound HowellRound(const std::vector<std::string> &items, int round, const TShape &shape, const std::string &where)
{
    // ReadHowellRoundOne is given the third item as the start, past the size and the name; its
    // records are then given the round they stand for.
    TRound tables = ReadHowellRoundOne(items, 2, shape.sectionTables, shape.highestPair, where);
    for (tTableRecord &table : tables)
        table.Round = round;
    return tables;
}

// The second section: the first repeated with pair numbers 2 x T0 higher.
void AddSecondSection(const TShape &shape, TRound &tables)
{
    // With T0 = 4, table 2 with pairs 3-5 is copied as table 6 with pairs 11-13, on the same board
    // set. The loop bound is taken before copying, so the copies are not copied again.
    const int d = 2 * shape.sectionTables;
    const std::size_t first = tables.size();
    for (std::size_t i = 0; i < first; ++i) {
        tTableRecord copy = tables[i];
        copy.Table += shape.sectionTables;
        copy.NS += d;
        copy.EW += d;
        tables.push_back(copy);
    }
}

// Crosses pairs between the sections, with d = 2 x T0 and g = 4 x T0. In the second section, a
// table holding pair g or g - 1 sends its other pair down by d; otherwise NS goes down by d when
// both pairs lie on the same side of T0 + d, and EW when they do not. The first section mirrors
// this upwards around d, d - 1 and T0: with T0 = 3, a first-section table 6-2 becomes 6-8.
void StanzaTwo(const TShape &shape, tTableRecord &table)
{
    const int t0 = shape.sectionTables;
    const int d = 2 * t0;
    const int g = 4 * t0;
    int &ns = table.NS;
    int &ew = table.EW;
    if (table.Table > t0) {
        if (ns == g || ns == g - 1)
            ew -= d;
        else if (ew == g || ew == g - 1)
            ns -= d;
        else if ((ns < t0 + d) == (ew < t0 + d))
            ns -= d;
        else
            ew -= d;
        return;
    }
    if (ns == d || ns == d - 1)
        ew += d;
    else if (ew == d || ew == d - 1)
        ns += d;
    else if ((ns < t0) == (ew < t0))
        ns += d;
    else
        ew += d;
}

// Interwoven: one table of the second section leaves each round and its pairs join the first.
// Returns false when the table is deleted.
bool Interwoven(const TShape &shape, bool second, int round, tTableRecord &table)
{
    const int t0 = shape.sectionTables;
    const int d = 2 * t0;
    const int g = 4 * t0;
    // late turns true at round T0. Together with second, it decides which of g and g - 1 leaves,
    // which is renumbered, and whether the renumbered pair becomes d or d - 1.
    const bool late = round >= t0;
    // The second shape exchanges the roles of g and g - 1, and of d and d - 1 in the first section.
    const int deleted = late != second ? g : g - 1;
    const int renumbered = late != second ? g - 1 : g;
    const int target = late ? d : d - 1;
    const int firstPair = late != second ? d : d - 1;
    int &ns = table.NS;
    int &ew = table.EW;
    if (table.Table > t0) {
        // A second-section table holding the leaving pair is erased by ApplyVariant.
        if (ns == deleted || ew == deleted)
            return false;
        int *moved = ns == renumbered ? &ns : ew == renumbered ? &ew : nullptr;
        // The renumbered pair takes the target number, and its table moves to one of the extra
        // sets: with 8 rounds and b = 4, set 2 becomes 10 and set 6 becomes 10. Both lie in 9 to
        // 12, the sets ReadLinePair adds for interwoven movements.
        if (moved) {
            *moved = target;
            table.BoardSet += table.BoardSet > shape.half ? shape.half : shape.rounds;
        } else if (second) {
            ((ns < t0 + d) == (ew < t0 + d) ? ns : ew) -= d;
        }
        return true;
    }
    // In the first section, the pair numbered firstPair is replaced by its opponent's number plus
    // d; in the second shape, a table whose pairs then differ by exactly d has them swapped.
    if (ns == firstPair)
        ns = ew + d;
    else if (ew == firstPair)
        ew = ns + d;
    if (second && std::abs(ns - ew) == d)
        std::swap(ns, ew);
    return true;
}

void ApplyVariant(TBicycleVariant variant, const TShape &shape, int round, TRound &tables)
{
    // Walking back to front lets erase remove a table without moving any table not yet visited;
    // afterwards the tables are numbered from 1 with no gaps.
    for (std::size_t i = tables.size(); i-- > 0;) {
        tTableRecord &table = tables[i];
        switch (variant) {
        case TBicycleVariant::Standard:
        case TBicycleVariant::StanzaOne:
            break;
        case TBicycleVariant::StanzaTwo:
            StanzaTwo(shape, table);
            break;
        case TBicycleVariant::InterwovenOne:
        case TBicycleVariant::InterwovenTwo:
            if (!Interwoven(shape, variant == TBicycleVariant::InterwovenTwo, round, table))
                tables.erase(tables.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    for (std::size_t i = 0; i < tables.size(); ++i)
        tables[i].Table = static_cast<int>(i) + 1;
}

// The size field reads "tables/pairs": "4/9" gives T0 = 4, P = 9, 8 rounds, b = 4 and highest pair
// 9, while "4/8" is refused because its 7 rounds are odd.
TShape ShapeOf(const std::string &size, const std::string &where)
{
    const std::size_t slash = size.find('/');
    if (slash == std::string::npos)
        Refuse(where, "\"" + size + "\" must be the tables, \"/\" and the pairs");
    const std::optional<int> tables = NumberOf(std::string_view(size).substr(0, slash));
    const std::optional<int> pairs = NumberOf(std::string_view(size).substr(slash + 1));
    if (!tables || !pairs)
        Refuse(where, "\"" + size + "\" must be the tables, \"/\" and the pairs");
    if (*tables < 1 || *tables > kMaxSectionTables || *pairs < 3 || *pairs - 1 > MaxKeyNumber)
        Refuse(where, "\"" + size + "\" gives no movement of 1 to " + std::to_string(kMaxSectionTables) +
                          " tables and 2 to 99 rounds");
    TShape shape;
    shape.sectionTables = *tables;
    shape.pairs = *pairs;
    shape.rounds = *pairs - 1;
    shape.half = shape.rounds / 2;
    shape.highestPair = std::max(*pairs, 2 * *tables);
    // Both halves rotate through b rounds; an odd number of rounds would leave the last one empty.
    if (shape.rounds % 2 != 0)
        Refuse(where, std::to_string(shape.rounds) + " rounds do not split into two halves");
    return shape;
}

// Only the first line's size and name are used; the second line gives its tables from the third
// item on.
TParsedMovement ReadLinePair(std::string_view firstLine, std::string_view secondLine, const TImportOptions &options,
                             const std::string &where)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    SplitCsvLine(firstLine, first);
    SplitCsvLine(secondLine, second);
    if (first.size() <= 2 || second.size() <= 2)
        Refuse(where, "each line must hold the size, the name and the tables");
    const TShape shape = ShapeOf(std::string(TrimmedText(first[0])), where);
    const TBicycleVariant variant = options.bicycle;

    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.MovementType = mtBicyclic;
    header.MovementClass = mcPairs;
    header.Rounds = shape.rounds;
    // Two-section variants double the tables; interwoven ones lose one again below and add b board
    // sets for the moved tables.
    header.Tables = TwoSections(variant) ? 2 * shape.sectionTables : shape.sectionTables;
    header.Players = 2 * shape.sectionTables;
    header.BrdSets = header.Rounds;
    header.Winners = 1;
    header.BrdPerSet = 3;
    header.Reference = kBicyclicReference;
    header.Balance = mbNotBalanced;
    header.Name = Quoted(first[1] + NameSuffix(variant));
    movement.described = true;

    // Indexed by round number from 1, with slot 0 unused; only rounds 1 and b + 1 are read, and
    // the rest are derived from them.
    std::vector<TRound> rounds(shape.rounds + 1);
    const int b = shape.half;
    if (options.teams) {
        std::tie(rounds[1], rounds[b + 1]) = TeamsSeating(first, second, shape, where);
    } else {
        rounds[1] = HowellRound(first, 1, shape, where);
        rounds[b + 1] = HowellRound(second, b + 1, shape, where);
    }
    // Round start + c - 1 is round 1 (or b + 1) rotated by step c, so rounds 2..b come from round
    // 1 and b + 2..2b come from round b + 1, each with the same tables in the same order.
    for (const int start : {1, b + 1}) {
        for (int c = 2; c <= b; ++c) {
            for (const tTableRecord &table : rounds[start]) {
                rounds[start + c - 1].push_back({start + c - 1, table.Table, RotatedPair(shape, table.NS, c),
                                                 RotatedPair(shape, table.EW, c), RotatedSet(shape, table.BoardSet, c),
                                                 false});
            }
        }
    }
    // The second section is added and the variant applied round by round after the rotation, so
    // Interwoven sees each round's own number.
    if (TwoSections(variant)) {
        for (int round = 1; round <= shape.rounds; ++round) {
            AddSecondSection(shape, rounds[round]);
            ApplyVariant(variant, shape, round, rounds[round]);
        }
    }
    if (variant == TBicycleVariant::InterwovenOne || variant == TBicycleVariant::InterwovenTwo) {
        header.Tables = 2 * shape.sectionTables - 1;
        header.BrdSets += b;
    }
    // A round may not hold more tables than the header says, so each interwoven round must have
    // lost a table to fit 2 x T0 - 1.
    for (int round = 1; round <= shape.rounds; ++round) {
        if (static_cast<int>(rounds[round].size()) > header.Tables)
            Refuse(where, "round " + std::to_string(round) + " keeps " + std::to_string(rounds[round].size()) +
                              " tables of " + std::to_string(header.Tables));
        // roundTables holds each round's table count in step with the flat tables list, which is
        // filled round after round.
        movement.roundTables.push_back(static_cast<int>(rounds[round].size()));
        movement.tables.insert(movement.tables.end(), rounds[round].begin(), rounds[round].end());
    }
    CheckParsedMovement(movement, where);
    return movement;
}

} // namespace

// When the file has no lines, or its first line has no comma, passedOver is set and nothing is
// read. Otherwise lines are taken two at a time: a failing pair is recorded in refusedLines and
// reading goes on with the next pair, and an odd last line is refused alone.
TReadResult ReadBicyclicFile(const TSourceFile &file, const TImportOptions &options)
{
    TReadResult result;
    const std::vector<TSourceLine> lines = file.nonEmptyLines();
    if (lines.empty() || lines.front().text.find(',') == std::string_view::npos) {
        result.passedOver = true;
        return result;
    }
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        // Messages name the file and the first line of the pair.
        const std::string where = LineContext(file.path(), lines[i].number);
        try {
            if (i + 1 >= lines.size())
                Refuse(where, "the line has no second line");
            result.movements.push_back(ReadLinePair(lines[i].text, lines[i + 1].text, options, where));
        } catch (const EImportError &error) {
            result.refusedLines.push_back(error.what());
        }
    }
    return result;
}

} // namespace tavrin
