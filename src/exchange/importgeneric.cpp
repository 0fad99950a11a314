// The generic text: a line of counts, then one line per round of seats and board sets.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"

namespace tavrin {

namespace {

// A set word is a letter (A is set 1) or a number.
std::optional<int> SetOf(std::string_view word)
{
    // A first character above '@' is read as a letter counted from A, so "C" gives set 3; any
    // other word goes to NumberOf, and a word that is no number gives no value.
    if (!word.empty() && static_cast<unsigned char>(word.front()) > 64)
        return static_cast<unsigned char>(word.front()) - 64;
    return NumberOf(word);
}

} // namespace

TReadResult ReadGenericFile(const TSourceFile &file, const TImportOptions &options)
{
    // Blank lines are dropped first, so lines[0] is the counts line and lines[r] is round r,
    // whatever blank lines lie between them.
    const std::vector<TSourceLine> lines = file.nonEmptyLines();
    if (lines.empty())
        file.failFile("the file holds no line");
    std::vector<std::string> words;
    SplitWords(lines.front().text, words);
    // Players, tables, rounds and board sets, in that order; a first line with fewer than four
    // words, or a non-numeric one among them, refuses that line.
    int counts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> count = i < static_cast<int>(words.size()) ? NumberOf(words[i]) : std::nullopt;
        if (!count)
            file.failLine(lines.front().number, "the first line must begin with the players, tables, rounds and "
                                                "board sets");
        counts[i] = *count;
    }

    TReadResult result;
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.Players = counts[0];
    header.Tables = counts[1];
    header.Rounds = counts[2];
    header.BrdSets = counts[3];
    const std::string name = FileNameOf(file.path());
    const std::size_t dot = name.find('.');
    // The name is the file name up to its first dot; a file name with no dot gives an empty name.
    header.Name = dot == std::string::npos ? std::string() : name.substr(0, dot);
    // Individuals take 4 boards per set and a single winner here; pairs leave Winners to be worked
    // out from round 1 once every table is read.
    if (options.individuals) {
        header.MovementType = mtiUndefined;
        header.MovementClass = 1;
        header.Winners = 1;
        header.BrdPerSet = 4;
    } else {
        header.MovementType = mtUndefined;
        header.Balance = mbNotBalanced;
        header.BrdPerSet = 3;
    }
    result.movementClass = header.MovementClass;
    // The counts are checked before any round is read because they size the loops and the word
    // counts required below.
    if (header.Tables < 1 || header.Tables > MaxKeyNumber || header.Rounds < 1 || header.Rounds > MaxKeyNumber)
        file.failLine(lines.front().number, "a movement has 1 to 99 tables and rounds");
    // Lines after the last round are ignored; fewer round lines than the counts ask for refuse the
    // whole file.
    if (static_cast<int>(lines.size()) < header.Rounds + 1)
        file.failFile("the first line counts " + std::to_string(header.Rounds) + " rounds; the file has "
                      + std::to_string(lines.size() - 1));

    // Pairs give N-S, E-W and set per table; individuals give four players and then the set.
    const int perTable = options.individuals ? 5 : 3;
    for (int round = 1; round <= header.Rounds; ++round) {
        const TSourceLine &line = lines[round];
        SplitWords(line.text, words);
        // Words beyond perTable times Tables are ignored.
        if (static_cast<int>(words.size()) < perTable * header.Tables)
            file.failLine(line.number, "the line seats " + std::to_string(words.size() / perTable) + " of "
                                           + std::to_string(header.Tables) + " tables");
        for (int table = 1; table <= header.Tables; ++table) {
            const std::size_t first = static_cast<std::size_t>(perTable) * (table - 1);
            // A word that is no number leaves it and the rest of the table 0.
            int values[5] = {};
            for (int i = 0; i < perTable; ++i) {
                // Only the last word of a table may be a letter.
                const std::optional<int> value = i == perTable - 1 ? SetOf(words[first + i]) : NumberOf(words[first + i]);
                if (!value)
                    break;
                values[i] = *value;
            }
            tTableRecord record{round, table, values[0], values[1], values[2], false};
            if (options.individuals) {
                for (int i = 0; i < 4; ++i) {
                    if (values[i] < 0 || values[i] > MaxKeyNumber)
                        file.failLine(line.number, "table " + std::to_string(table) + " seats player "
                                                       + std::to_string(values[i]) + "; players are 1 to 99");
                }
                // Players pair into two-digit seat codes: words 3 7 12 15 B give N-S 307, E-W 1215
                // and set 2.
                record = {round, table, values[0] * 100 + values[1], values[2] * 100 + values[3], values[4], false};
            }
            movement.tables.push_back(record);
        }
    }
    if (!options.individuals)
        header.Winners = WinnersOf({movement.tables.begin(), movement.tables.begin() + header.Tables});
    CheckParsedMovement(movement, file.where());
    result.movements.push_back(std::move(movement));
    return result;
}

} // namespace tavrin
