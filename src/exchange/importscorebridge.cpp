// The Scorebridge movement text: a title line, a kind line, and one line per round of table
// entries such as "01A04".

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"
#include "store/textfile.h"

#include <cctype>
#include <filesystem>

namespace tavrin {

namespace {

// Because the first match wins, kTypeNames lists each longer name before a shorter one it
// contains: a title with "Interwoven Howell" must not stop at "Howell", nor "Double Hesitation
// Mitchell" at "Hesitation Mitchell".
struct TTypeName {
    const char *text;
    MvmtType type;
};

// The first of these that the title holds names the type; ¾ and ½ are Windows-1252 bytes.
constexpr TTypeName kTypeNames[] = {
    {"Interwoven Howell", mtInterwovenHowell},
    {"\xBE Howell", mt3QHowell},
    {"Howell", mtHowell},
    {"Double Hesitation Mitchell", mtDoubleHesMitchell},
    {"Hesitation Mitchell", mtHesitationMitchell},
    {"Double Weave Mitchell", mtDoubleWeaveMitchell},
    {"1\xBD Appendix Mitchell", mt1HalfAMitchell},
    {"twin Mitchell", mtTwinMitchells},
    {"Appendix Mitchell", mtAppMitchell},
    {"Hesitation Bowman", mtHesitationBowman},
    {"Blackpool", mtBlackpool},
};

// Only ReadPairs uses these: the first one the title contains becomes the Reference, else
// ImportHeader's Reference is kept.
constexpr const char *kReferences[] = {"Ardwenick", "Belstrom", "EBU", "Corvandel"};

// True for a line that is blank after trimming or reads "skip" in any case, such as " Skip ";
// ReadScorebridgeFile drops these before finding the title and kind lines.
bool IsSkipLine(std::string_view line)
{
    const std::string_view text = TrimmedText(line);
    if (text.empty())
        return true;
    if (text.size() != 4)
        return false;
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "SKIP";
}

// One table entry of a round line; all three stay 0 when EntryOf cannot read the word.
struct TEntry {
    int first = 0;
    int boardSet = 0;
    int second = 0;
};

// "01A04": a number, the set's letter and up to three characters of a second number.
TEntry EntryOf(std::string_view word)
{
    TEntry entry;
    std::size_t letter = 0;
    // Every byte up to 64 counts toward the first number, so the set's letter is the first byte
    // from 'A' upward; for "01A04" the scan stops at index 2.
    while (letter < word.size() && static_cast<unsigned char>(word[letter]) <= 64)
        ++letter;
    // A word that starts with its letter, has none, or ends with it yields the all-zero entry.
    if (letter == 0 || letter + 1 >= word.size())
        return entry;
    const std::optional<int> first = NumberOf(word.substr(0, letter));
    if (!first)
        return entry;
    entry.first = *first;
    // The letter becomes a 1-based set: 'A' is 65 - 64 = 1. Tracing "01A04": first 1, set 1,
    // second 4.
    entry.boardSet = static_cast<unsigned char>(word[letter]) - 64;
    // A second number that does not read gives 0 while first and set are kept.
    entry.second = NumberOf(word.substr(letter + 1, 3)).value_or(0);
    return entry;
}

// The items of the kind line: the kind, then the boards per set and more.
std::vector<std::string> KindItems(const TSourceFile &file, const std::vector<TSourceLine> &lines)
{
    std::vector<std::string> items;
    SplitCsvLine(lines[1].text, items);
    if (items.size() < 2)
        file.failLine(lines[1].number, "the boards per set are missing");
    return items;
}

std::uint8_t BoardsPerSet(const TSourceFile &file, const std::vector<TSourceLine> &lines,
                          const std::vector<std::string> &items)
{
    const std::string text(TrimmedText(items[1]));
    const std::optional<int> value = NumberOf(text);
    // failLine does not return, so the dereference and narrowing below only run for a value from 0
    // to 255.
    if (!value || *value < 0 || *value > 255)
        file.failLine(lines[1].number, "Boards per set \"" + text + "\" is not a number from 0 to 255");
    return static_cast<std::uint8_t>(*value);
}

void RequireShape(const TSourceFile &file, const std::vector<TSourceLine> &lines, const TMovementRecord &header)
{
    // The refusal names the first round line when there is one, else the kind line.
    if (header.Tables < 1 || header.Tables > MaxKeyNumber || header.Rounds < 1 || header.Rounds > MaxKeyNumber)
        file.failLine(lines.size() > 2 ? lines[2].number : lines[1].number, "a movement has 1 to 99 tables and rounds");
}

// The description file beside a movement: "X" + its name + ".txt".
std::vector<std::string> DescriptionFileLines(const std::string &path)
{
    // Only '/' is taken as a folder separator: for "moves/abc" the file looked for is
    // "moves/Xabc.txt".
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string xFile = folder + "X" + FileNameOf(path) + ".txt";
    std::error_code error;
    // A missing or unreadable description file gives no lines rather than refusing the movement;
    // the error_code overload keeps the check from throwing.
    if (!std::filesystem::is_regular_file(xFile, error))
        return {};
    try {
        return ReadTextLines(xFile);
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<std::string> WordsOf(std::string_view line)
{
    std::vector<std::string> words;
    SplitWords(line, words);
    return words;
}

void RequireWords(const TSourceFile &file, const TSourceLine &line, const std::vector<std::string> &words,
                  std::size_t needed)
{
    if (words.size() < needed)
        file.failLine(line.number, "the round has " + std::to_string(words.size()) + " words; "
                                       + std::to_string(needed) + " are needed");
}

TReadResult ReadPairs(const TSourceFile &file, const std::vector<TSourceLine> &lines)
{
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    const std::string_view title = lines[0].text;
    int rounds = 0;
    // Rounds are the run of lines after the kind line whose first byte is below 'A', such as a
    // digit; the first empty line or one starting with a letter ends them.
    while (2 + rounds < static_cast<int>(lines.size()) && !lines[2 + rounds].text.empty()
           && static_cast<unsigned char>(lines[2 + rounds].text.front()) < 65)
        ++rounds;
    header.Rounds = rounds;
    // Word 0 of a round line is not a table, so "1 01A04 02A03" gives 2 tables; the first round
    // line fixes the count for every round.
    header.Tables = lines.size() > 2 ? static_cast<int>(WordsOf(lines[2].text).size()) - 1 : 0;
    header.Players = 2 * header.Tables;
    header.BrdSets = header.Rounds;
    // For 4 tables and 7 rounds the name is "4T 7R", made a quoted comma text.
    header.Name = Quoted(std::to_string(header.Tables) + "T " + std::to_string(header.Rounds) + "R");
    header.MovementType = mtUndefined;
    for (const TTypeName &name : kTypeNames) {
        if (title.find(name.text) != std::string_view::npos) {
            header.MovementType = name.type;
            break;
        }
    }
    for (const char *reference : kReferences) {
        if (title.find(reference) != std::string_view::npos) {
            header.Reference = reference;
            break;
        }
    }
    std::vector<std::string> items;
    SplitCsvLine(title, items);
    // The page is up to three characters starting five past "Page": in "Mitchell Page 12", "Page"
    // is at 9, so it reads from 14 and gives "12".
    if (const std::size_t page = items[0].find("Page"); page != std::string::npos && page + 5 < items[0].size())
        header.Page = items[0].substr(page + 5, 3);
    header.Balance = mbNotBalanced;
    // Here the description file only serves as a fallback; individuals set it as the Description
    // itself.
    movement.described = true;
    movement.fallbackDescription = CommaTextOf(DescriptionFileLines(file.path()));
    items = KindItems(file, lines);
    header.BrdPerSet = BoardsPerSet(file, lines, items);
    // After this check the loop runs only within the limits RequireShape enforces; lines[round +
    // 1] exists for each counted round and RequireWords ensures words[table].
    RequireShape(file, lines, header);

    for (int round = 1; round <= header.Rounds; ++round) {
        const TSourceLine &line = lines[round + 1];
        const std::vector<std::string> words = WordsOf(line.text);
        RequireWords(file, line, words, static_cast<std::size_t>(header.Tables) + 1);
        for (int table = 1; table <= header.Tables; ++table) {
            const TEntry entry = EntryOf(words[table]);
            movement.tables.push_back({round, table, entry.first, entry.second, entry.boardSet, false});
        }
    }
    // Winners come from round 1's records only, the first Tables entries pushed; RequireShape
    // guarantees at least one.
    header.Winners = WinnersOf({movement.tables.begin(), movement.tables.begin() + header.Tables});
    CheckParsedMovement(movement, file.where());
    TReadResult result;
    result.movements.push_back(std::move(movement));
    return result;
}

TReadResult ReadIndividuals(const TSourceFile &file, const std::vector<TSourceLine> &lines)
{
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.MovementType = mtiUndefined;
    header.MovementClass = 1;
    // Unlike pairs, every line after the kind line counts as a round, with no test of its first
    // byte.
    header.Rounds = static_cast<int>(lines.size()) - 2;
    // Each table takes two words: "1 01A02 0304 05B06 0708" has 5 words, so (5 - 1) / 2 = 2
    // tables.
    header.Tables = lines.size() > 2 ? (static_cast<int>(WordsOf(lines[2].text).size()) - 1) / 2 : 0;
    header.Winners = 1;
    std::vector<std::string> items;
    SplitCsvLine(lines[0].text, items);
    header.Name = Quoted(items[0]);
    items = KindItems(file, lines);
    header.BrdPerSet = BoardsPerSet(file, lines, items);
    header.Players = 4 * header.Tables;
    // A fifth kind item, when present, replaces the 4 * Tables player count and must be a number.
    if (items.size() >= 5) {
        const std::optional<int> players = NumberOf(items[4]);
        if (!players)
            file.failLine(lines[1].number, "the players \"" + items[4] + "\" are not a number");
        header.Players = *players;
    }
    header.BrdSets = header.Rounds;
    header.Description = CommaTextOf(DescriptionFileLines(file.path()));
    header.Reference = "Scorebridge";
    RequireShape(file, lines, header);

    for (int round = 1; round <= header.Rounds; ++round) {
        const TSourceLine &line = lines[round + 1];
        const std::vector<std::string> words = WordsOf(line.text);
        RequireWords(file, line, words, 2 * static_cast<std::size_t>(header.Tables) + 1);
        for (int table = 1; table <= header.Tables; ++table) {
            const TEntry entry = EntryOf(words[2 * table - 1]);
            const std::string &southWest = words[2 * table];
            // South is the first two characters and west the next two; either is -1 when missing
            // or unreadable, which the range check below refuses.
            const int south = NumberOf(std::string_view(southWest).substr(0, 2)).value_or(-1);
            const int west = southWest.size() > 2 ? NumberOf(std::string_view(southWest).substr(2, 2)).value_or(-1) : -1;
            const int seats[] = {entry.first, entry.second, south, west};
            for (int seat : seats) {
                if (seat < 0 || seat > MaxKeyNumber)
                    file.failLine(line.number, "table " + std::to_string(table) + " does not seat four players of 0 to 99");
            }
            // Each side packs two players as first * 100 + second: "01A02" with "0304" gives 103
            // and 204 on set 1.
            movement.tables.push_back({round, table, entry.first * 100 + south, entry.second * 100 + west,
                                       entry.boardSet, false});
        }
    }
    CheckParsedMovement(movement, file.where());
    TReadResult result;
    result.movementClass = 1;
    result.movements.push_back(std::move(movement));
    return result;
}

bool HasQuotedH(std::string_view text)
{
    return text.find("\"H\"") != std::string_view::npos;
}

} // namespace

TReadResult ReadScorebridgeFile(const TSourceFile &file)
{
    std::vector<TSourceLine> lines;
    // Skipped lines are dropped but each kept line keeps its number, so refusals still point at
    // the file's own line.
    for (const TSourceLine &line : file.lines()) {
        if (!IsSkipLine(line.text))
            lines.push_back(line);
    }
    if (lines.size() < 2)
        file.failFile(std::string(kNotAPairsMovementFile) + ": it has no kind line");
    std::vector<std::string> items;
    SplitCsvLine(lines[1].text, items);
    const std::string_view kind = TrimmedText(items[0]);
    // The kind item is compared exactly after trimming: "M" reads pairs, "I" individuals.
    if (kind == "M")
        return ReadPairs(file, lines);
    if (kind == "I")
        return ReadIndividuals(file, lines);
    // Any other kind is passed over rather than refused when an "H" marks a Howell: as the second
    // item, inside a lone item, or quoted anywhere on the kind line.
    const bool howell = (items.size() > 1 && TrimmedText(items[1]) == "H")
                        || (items.size() == 1 && HasQuotedH(items[0])) || HasQuotedH(lines[1].text);
    if (howell) {
        TReadResult passed;
        passed.passedOver = true;
        return passed;
    }
    // failLine does not return, so no value is needed after it.
    file.failLine(lines[1].number, kNotAPairsMovementFile);
}

} // namespace tavrin
