// The Greco-latin square: a line of counts and an offset, then the square. Pairs read the rows as
// N-S pairs and the columns as E-W pairs; individuals read four blocks of words, one per seat.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"

namespace tavrin {

namespace {

// Any number in a square file; the movement's own limits are checked on what it makes.
constexpr int kMaxWord = 9999;

// The words of the first line in order: players, tables, rounds, board sets and an offset added to
// every number of the square.
struct TSquareCounts {
    int players = 0;
    int tables = 0;
    int rounds = 0;
    int boardSets = 0;
    int offset = 0;
    bool boardSetFlag = false; // individuals: the step lines also code each table's board set
};

// Splits every line into words once and hands out numbers, refusing with the file's own line
// numbers; it holds references to the file and lines, so both must outlive it.
class TSquareReader
{
public:
    TSquareReader(const TSourceFile &file, const std::vector<TSourceLine> &lines)
        : m_file(file)
        , m_lines(lines)
        , m_words(lines.size())
    {
        // m_words is sized from lines, so the words of line i sit at index i.
        for (std::size_t i = 0; i < lines.size(); ++i)
            SplitWords(lines[i].text, m_words[i]);
    }

    TSquareCounts counts() const
    {
        const TSourceLine &line = m_lines.front();
        const std::vector<std::string> &words = m_words.front();
        TSquareCounts counts;
        // Tables and rounds are limited to MaxKeyNumber; players and board sets only to kMaxWord,
        // board sets may be 0, and the offset may be negative.
        counts.players = WordNumber(m_file, line, words, 0, 1, kMaxWord);
        counts.tables = WordNumber(m_file, line, words, 1, 1, MaxKeyNumber);
        counts.rounds = WordNumber(m_file, line, words, 2, 1, MaxKeyNumber);
        counts.boardSets = WordNumber(m_file, line, words, 3, 0, kMaxWord);
        counts.offset = WordNumber(m_file, line, words, 4, -kMaxWord, kMaxWord);
        // Any sixth word, whatever it says, sets the flag.
        counts.boardSetFlag = words.size() > 5;
        return counts;
    }

    // Line `index` of the file's lines (0 is the counts), refused when the file ends before it.
    const TSourceLine &line(std::size_t index) const
    {
        if (index >= m_lines.size())
            m_file.failFile("the file has " + std::to_string(m_lines.size()) + " lines; the square needs line " +
                            std::to_string(index + 1));
        return m_lines[index];
    }

    const std::vector<std::string> &wordsOf(std::size_t index) const
    {
        // Called only for its refusal, so a missing line is reported before m_words is indexed.
        line(index);
        return m_words[index];
    }

    // Word `word` (1-based) of line `index`.
    int number(std::size_t index, int word) const
    {
        // Turns the 1-based word into WordNumber's 0-based index; any value within kMaxWord either
        // way passes here, and seat() checks the movement's range.
        return WordNumber(m_file, line(index), wordsOf(index), static_cast<std::size_t>(word - 1), -kMaxWord, kMaxWord);
    }

    // A player or pair number made from a word: refused, naming the line, outside 1 to `highest`.
    int seat(std::size_t index, int value, int highest) const
    {
        // `index` only names the line in the refusal.
        if (value < 1 || value > highest)
            m_file.failLine(line(index).number, "it seats number " + std::to_string(value) +
                                                    "; the movement has 1 to " + std::to_string(highest));
        return value;
    }

    const TSourceFile &file() const { return m_file; }
    std::size_t lineCount() const { return m_lines.size(); }

private:
    const TSourceFile &m_file;
    const std::vector<TSourceLine> &m_lines;
    std::vector<std::vector<std::string>> m_words;
};

// Fills the header fields common to pairs and individuals; the caller sets the movement type and
// class. A name with no dot is kept whole, since substr with npos takes the rest.
TParsedMovement SquareMovement(const TSourceFile &file, const TSquareCounts &counts)
{
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.Players = counts.players;
    header.Tables = counts.tables;
    header.Rounds = counts.rounds;
    header.BrdSets = counts.boardSets;
    header.Winners = 1;
    const std::string name = FileNameOf(file.path());
    header.Name = name.substr(0, name.find('.'));
    header.Balance = mbNotBalanced;
    header.BrdPerSet = 3;
    return movement;
}

void ReadPairsSquare(const TSquareReader &square, const TSquareCounts &counts, TParsedMovement &movement)
{
    const int highest = counts.players;
    for (int round = 1; round <= counts.rounds; ++round) {
        for (int table = 1; table <= counts.tables; ++table) {
            // Row `round`, column `table` gives the N-S pair: entry 2 with offset 0 seats pair 2.
            const int ns = square.seat(round, square.number(round, table) + counts.offset, highest);
            // The transposed entry gives E-W, raised past the N-S pairs by the table count: with 4
            // tables, entry 2 and offset 0 seat pair 6. Row `table` is read, so the square needs
            // as many rows as the larger of rounds and tables.
            const int ew = square.seat(table, square.number(table, round) + counts.offset + counts.tables, highest);
            movement.tables.push_back({round, table, ns, ew, table, false});
        }
    }
}

struct TPlayers {
    int north = 0;
    int east = 0;
    int south = 0;
    int west = 0;
    int boardSet = 0;
};

void PutPlayers(const TSquareReader &square, std::size_t lineIndex, int round, int table, const TPlayers &players,
                int highest, TParsedMovement &movement)
{
    const int north = square.seat(lineIndex, players.north, highest);
    const int east = square.seat(lineIndex, players.east, highest);
    const int south = square.seat(lineIndex, players.south, highest);
    const int west = square.seat(lineIndex, players.west, highest);
    // Each player is checked against `highest` before north and south are packed into the N-S code
    // and east and west into the E-W code.
    movement.tables.push_back({round, table, north * 100 + south, east * 100 + west, players.boardSet, false});
}

// One line of 4T words, every round stepping each player on by one within its seat's block.
void ReadIndividualsLine(const TSquareReader &square, const TSquareCounts &counts, int highest,
                         TParsedMovement &movement)
{
    const int tables = counts.tables;
    for (int round = 1; round <= counts.rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const auto player = [&](int block) {
                const int word = square.number(1, table + block * tables);
                // The word moves round - 1 places on within its block, wrapping: with 4 tables and
                // offset 0, word 3 of block 1 seats 7 in round 1, 8 in round 2 and 5 in round 3.
                return PositiveRemainder(word + counts.offset + round - 2, tables) + 1 + block * tables;
            };
            // The board set is the table number.
            PutPlayers(square, 1, round, table, {player(0), player(1), player(2), player(3), table}, highest, movement);
        }
    }
}

// A one-character word of the step lines: a digit, or a letter counting on from half the tables.
int StepValue(const TSquareReader &square, std::size_t index, int word, int tables)
{
    const TSourceLine &line = square.line(index);
    const std::vector<std::string> &words = square.wordsOf(index);
    if (static_cast<std::size_t>(word) > words.size())
        square.file().failLine(line.number, "the line has " + std::to_string(words.size()) + " words; word " +
                                                std::to_string(word) + " is missing");
    if (words[word - 1].empty())
        square.file().failLine(line.number, "word " + std::to_string(word) + " is empty");
    // Only the first character of the word counts.
    const unsigned char c = static_cast<unsigned char>(words[word - 1].front());
    if (c > 64)
        return c - 64 + tables / 2;
    if (!IsDigit(static_cast<char>(c)))
        square.file().failLine(line.number, "word " + std::to_string(word) + " \"" + words[word - 1] +
                                                "\" is neither a digit nor a letter");
    return c - '0';
}

// Two lines of one-character words: the first for the first half of the rounds, the second after.
void ReadIndividualsSteps(const TSquareReader &square, const TSquareCounts &counts, int highest,
                          TParsedMovement &movement)
{
    const int tables = counts.tables;
    const int half = tables / 2;
    if (half < 1)
        square.file().failLine(square.line(0).number, "the step lines need at least 2 tables");
    for (int round = 1; round <= counts.rounds; ++round) {
        const bool firstHalf = round <= counts.rounds / 2;
        const std::size_t index = firstHalf ? 1 : 2;
        const int step = firstHalf ? round : (round - 1) % 6 + 1;
        const int shift = step + counts.offset - 1;
        const auto stepped = [&](int word) {
            const int v = StepValue(square, index, word, tables);
            // Values up to half cycle within 1..half, higher ones within half+1..tables: with 8
            // tables and shift 1, value 4 becomes 1 and value 6 becomes 7.
            const int inCycle = PositiveRemainder(v + shift - 1, half) + 1;
            return v <= half ? inCycle : inCycle + half;
        };
        for (int table = 1; table <= tables; ++table) {
            // Blocks 0 to 3 seat north, east, south and west, raised by block times tables; the
            // fifth block, read only when the flag is set, gives the board set unraised.
            const TPlayers players{stepped(table), stepped(table + tables) + tables,
                                   stepped(table + 2 * tables) + 2 * tables, stepped(table + 3 * tables) + 3 * tables,
                                   counts.boardSetFlag ? stepped(table + 4 * tables) : table};
            PutPlayers(square, index, round, table, players, highest, movement);
        }
    }
}

// One line per round of 4T words.
void ReadIndividualsRounds(const TSquareReader &square, const TSquareCounts &counts, int highest,
                           TParsedMovement &movement)
{
    const int tables = counts.tables;
    for (int round = 1; round <= counts.rounds; ++round) {
        for (int table = 1; table <= tables; ++table) {
            const auto player = [&](int block) {
                // With 4 tables and offset 0, word 2 of block 3 seats player 14.
                return square.number(round, table + block * tables) + counts.offset + block * tables;
            };
            PutPlayers(square, round, round, table, {player(0), player(1), player(2), player(3), table}, highest,
                       movement);
        }
    }
}

} // namespace

TReadResult ReadGrecoLatinFile(const TSourceFile &file, const TImportOptions &options)
{
    const std::vector<TSourceLine> lines = file.nonEmptyLines();
    if (lines.empty())
        file.failFile(std::string(kNotAMovementFile) + ": the file holds no line");
    const TSquareReader square(file, lines);
    const TSquareCounts counts = square.counts();
    TParsedMovement movement = SquareMovement(file, counts);
    TReadResult result;
    if (!options.individuals) {
        movement.header.MovementType = mtUndefined;
        ReadPairsSquare(square, counts, movement);
    } else {
        movement.header.MovementType = mtiUndefined;
        movement.header.MovementClass = mcIndividuals;
        result.movementClass = mcIndividuals;
        // Four blocks of players, each numbered within 1 to 99 for the seat codes.
        const int highest = std::min(counts.players, MaxKeyNumber);
        // The counts line alone or with one line gives a single line of players; with two lines,
        // the step lines; any more, one line per round.
        if (square.lineCount() <= 2)
            ReadIndividualsLine(square, counts, highest, movement);
        else if (square.lineCount() == 3)
            ReadIndividualsSteps(square, counts, highest, movement);
        else
            ReadIndividualsRounds(square, counts, highest, movement);
    }
    CheckParsedMovement(movement, file.where());
    result.movements.push_back(std::move(movement));
    return result;
}

} // namespace tavrin
