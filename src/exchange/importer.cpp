/*
 * TSourceFile keeps one import file's bytes and numbered lines, and its fail methods throw
 * EImportError tagged with the path and a line or byte. Alongside it live the text helpers the
 * format readers share. ReadImportSource picks a reader by the chosen format, and each reader
 * returns parsed movements plus refused lines. CheckParsedMovement is the common range gate.
 * FileParsedMovement turns one parsed movement into a new numbered movement file in the target
 * library and indexes it. ImportFiles runs path by path, collecting refusals instead of stopping,
 * and saves the index once at the end.
 */
#include "exchange/importer.h"

#include "analysis/instructions.h"
#include "app/autodescription.h"
#include "app/librarymanager.h"
#include "exchange/importsource.h"
#include "store/commatext.h"
#include "store/errors.h"
#include "store/indexfile.h"
#include "store/paths.h"
#include "store/textfile.h"

#include <algorithm>
#include <filesystem>

namespace tavrin {

namespace {

// Pair numbers, board sets, players: no movement comes near this.
constexpr int kMaxNumber = 999;

bool IsBlankOrControl(char c)
{
    // The compare is unsigned, so space, tabs, line ends and NUL count as blank, while bytes of
    // 128 and above do not.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

TSourceFile::TSourceFile(const std::string &path)
    : m_path(path)
{
    try {
        m_bytes = ReadFileBytes(path);
    } catch (const std::exception &error) {
        // Read failures are rethrown as EImportError, the same type that parse failures use.
        throw EImportError(error.what());
    }
    // The lines are views into m_bytes, so they are split only after m_bytes holds its final
    // contents.
    splitLines();
}

TSourceFile::TSourceFile(const std::string &path, std::string bytes)
    : m_path(path)
    , m_bytes(std::move(bytes))
{
    splitLines();
}

void TSourceFile::splitLines()
{
    const std::vector<std::string_view> lines = SplitLines(m_bytes);
    m_lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        m_lines.push_back({static_cast<int>(i) + 1, lines[i]});
}

std::vector<TSourceLine> TSourceFile::nonEmptyLines() const
{
    std::vector<TSourceLine> kept;
    // Kept lines keep their original numbers, so a message names the line as it stands in the
    // file.
    for (const TSourceLine &line : m_lines) {
        if (!TrimmedText(line.text).empty())
            kept.push_back(line);
    }
    return kept;
}

void TSourceFile::failFile(const std::string &message) const
{
    throw EImportError(where() + message);
}

std::string TSourceFile::where() const
{
    return "\"" + m_path + "\": ";
}

void TSourceFile::failLine(int line, const std::string &message) const
{
    throw EImportError(lineMessage(line, message));
}

void TSourceFile::failByte(std::size_t offset, const std::string &message) const
{
    // The offset counts from 0 into the file's bytes.
    throw EImportError("\"" + m_path + "\", byte " + std::to_string(offset) + ": " + message);
}

std::string TSourceFile::lineMessage(int line, const std::string &message) const
{
    return LineContext(m_path, line) + message;
}

std::string_view TrimmedText(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<int> NumberOf(std::string_view text)
{
    try {
        // Any conversion failure becomes an empty optional, so each caller writes its own message.
        return ParseInteger(text);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::string FileNameOf(const std::string &path)
{
    // Both slash and backslash separate folders, so either kind of path gives the same name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileStem(const std::string &path)
{
    const std::string name = FileNameOf(path);
    // The name is cut at the first dot, not the last, so "a.b.txt" gives "a".
    return std::string(TrimmedText(std::string_view(name).substr(0, name.find('.'))));
}

std::string Quoted(std::string_view line)
{
    std::string quoted = "\"";
    for (char c : line) {
        // A quote is doubled, and any blank or control character becomes a space. ab"c gives
        // "ab""c".
        if (c == '"')
            quoted += '"';
        quoted += IsBlankOrControl(c) ? ' ' : c;
    }
    return quoted + "\"";
}

std::string CommaTextOf(const std::vector<std::string> &lines)
{
    std::string text;
    // {"a", "b c"} gives "a","b c", and an empty list gives an empty string.
    for (const std::string &line : lines) {
        if (!text.empty())
            text += ',';
        text += Quoted(line);
    }
    return text;
}

int PositiveRemainder(int value, int size)
{
    // C++ % keeps the sign of value, so −1 with size 5 gives −1 + 5 = 4. size must not be 0.
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

int WordNumber(const TSourceFile &file, const TSourceLine &line, const std::vector<std::string> &words,
               std::size_t index, int low, int high)
{
    // index counts from 0, but messages count words from 1.
    const std::string place = "word " + std::to_string(index + 1);
    if (index >= words.size())
        file.failLine(line.number, "the line has " + std::to_string(words.size()) + " words; " + place + " is missing");
    const std::optional<int> value = NumberOf(words[index]);
    if (!value)
        file.failLine(line.number, place + " \"" + words[index] + "\" is not a number");
    if (*value < low || *value > high)
        file.failLine(line.number, place + " " + std::to_string(*value) + " is outside " + std::to_string(low) + " to "
                                       + std::to_string(high));
    return *value;
}

TMovementRecord ImportHeader()
{
    // Each reader in this document starts from this header and then fills its own fields.
    TMovementRecord header;
    header.MII = 9.9999;
    header.MaxBoard = 36;
    return header;
}

void CheckParsedMovement(const TParsedMovement &movement, const std::string &where)
{
    const TMovementRecord &header = movement.header;
    const auto refuse = [&](const std::string &message) { throw EImportError(where + message); };
    if (header.Tables < 1 || header.Tables > MaxKeyNumber)
        refuse(std::to_string(header.Tables) + " tables: a movement has 1 to 99");
    if (header.Rounds < 1 || header.Rounds > MaxKeyNumber)
        refuse(std::to_string(header.Rounds) + " rounds: a movement has 1 to 99");
    if (header.Players < 0 || header.Players > kMaxNumber)
        refuse(std::to_string(header.Players) + " players is out of range");
    if (header.BrdSets < 0 || header.BrdSets > kMaxNumber)
        refuse(std::to_string(header.BrdSets) + " board sets is out of range");
    // The tables seated in each round are summed, and the records must number exactly that sum.
    std::size_t seated = 0;
    for (int round = 1; round <= header.Rounds; ++round) {
        const int tables = RoundTablesOf(movement, round);
        if (tables < 0 || tables > header.Tables)
            refuse("round " + std::to_string(round) + " holds " + std::to_string(tables) + " tables of "
                   + std::to_string(header.Tables));
        seated += static_cast<std::size_t>(tables);
    }
    if (movement.tables.size() != seated)
        refuse("the rounds do not seat every table");
    // Individual seats join two 0–99 numbers as first × 100 + second, so they reach 9999, while
    // pairs stop at 999.
    const int highestSeat = header.MovementClass == 1 ? 9999 : kMaxNumber;
    for (const tTableRecord &table : movement.tables) {
        const std::string place = "round " + std::to_string(table.Round) + ", table " + std::to_string(table.Table);
        if (table.NS < 0 || table.NS > highestSeat || table.EW < 0 || table.EW > highestSeat)
            refuse(place + " seats a number out of range");
        if (table.BoardSet < 0 || table.BoardSet > kMaxNumber)
            refuse(place + " plays board set " + std::to_string(table.BoardSet) + ", which is out of range");
    }
}

int RoundTablesOf(const TParsedMovement &movement, int round)
{
    // With no per-round counts, every round seats all tables; a round outside the list seats none.
    if (movement.roundTables.empty())
        return movement.header.Tables;
    if (round < 1 || static_cast<std::size_t>(round) > movement.roundTables.size())
        return 0;
    return movement.roundTables[round - 1];
}

std::uint8_t WinnersOf(const std::vector<tTableRecord> &roundOne)
{
    if (roundOne.empty())
        return 1;
    // Returns 2 if the pair seated N-S at table 1 also sits E-W in round 1. N-S 1 against E-W 1
    // gives 2, while pairs 1 to 8 all different give 1, and an empty round gives 1.
    const int first = roundOne.front().NS;
    const bool alsoEastWest =
        std::any_of(roundOne.begin(), roundOne.end(), [&](const tTableRecord &table) { return table.EW == first; });
    return alsoEastWest ? 2 : 1;
}

TReadResult ReadImportFile(const std::string &path, const TImportOptions &options)
{
    return ReadImportSource(TSourceFile(path), options);
}

TReadResult ReadImportSource(const TSourceFile &file, const TImportOptions &options)
{
    switch (options.format) {
    case TImportFormat::Qor:
        return ReadQorFile(file, options);
    case TImportFormat::Scorebridge:
        return ReadScorebridgeFile(file);
    case TImportFormat::Acbl:
        return ReadBinaryFile(file);
    case TImportFormat::Vantrecks:
        return ReadGenericFile(file, options);
    case TImportFormat::CyclicJson:
        return ReadCyclicJsonFile(file, options);
    case TImportFormat::Kelvorn:
        return ReadKelvornFile(file);
    case TImportFormat::GrecoLatin:
        return ReadGrecoLatinFile(file, options);
    case TImportFormat::Bicyclic:
        return ReadBicyclicFile(file, options);
    }
    // failFile throws, so the function never ends without either a result or an exception.
    file.failFile("unknown import format");
}

int FileParsedMovement(const TParsedMovement &parsed, const TImportLibrary &target)
{
    const TMovementRecord &header = parsed.header;
    // The next free number is chosen against both library and index, so the path and the index
    // entry share it.
    const int fileNo = NextFreeFileNo(target.appPath, target.library, target.index);
    const std::string path = MovementFilePath(target.appPath, target.library, fileNo);
    const std::unique_ptr<TMovementFile> file = TMovementFile::CreateNew(path, header);
    // Table headers, rounds and seatings are all in the file before the instructions are written.
    for (int table = 1; table <= header.Tables; ++table)
        file->PutTableHeader({table, "", "", "", ""});
    for (int round = 1; round <= header.Rounds; ++round)
        file->PutRound({round, RoundTablesOf(parsed, round)});
    for (const tTableRecord &table : parsed.tables)
        file->PutTable(table);
    WriteTableInstructions(*file);

    // The description is set on the file's current header rather than on the parsed one.
    TMovementRecord described = *file->GetHeader();
    std::vector<std::string> lines;
    // For a described movement, an automatic description is tried first and the reader's fallback
    // is used if it fails. Otherwise the description read from the source stays.
    if (parsed.described && AutoDescription(target.appPath, header.MovementType, header.Name, *file, lines))
        described.Description = JoinCommaText(lines);
    else if (parsed.described)
        described.Description = parsed.fallbackDescription;
    file->SetHeader(described);

    // The file is saved before indexing. If the index refuses the entry, the saved file is removed
    // and the error passed on, so no unindexed file stays.
    file->Save();
    try {
        target.index.PutEntry(file->MakeIndexEntry(fileNo));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
    return fileNo;
}

int ImportMovementCopy(const std::string &path, const TImportLibrary &target)
{
    std::vector<std::string> lines;
    try {
        // Read as a movement first: a file that is none is refused before anything is written.
        TMovementFile::Create(path);
        // The text lines are copied unchanged, not rewritten from a parsed movement.
        lines = ReadTextLines(path);
    } catch (const std::exception &error) {
        throw EImportError(error.what());
    }
    const int fileNo = NextFreeFileNo(target.appPath, target.library, target.index);
    const std::string copy = MovementFilePath(target.appPath, target.library, fileNo);
    WriteTextLines(copy, std::vector<std::string_view>(lines.begin(), lines.end()));
    try {
        // The copy is read back as a movement to build its entry, and it is removed if that fails.
        target.index.PutEntry(TMovementFile::Create(copy)->MakeIndexEntry(fileNo));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        throw;
    }
    return fileNo;
}

TImportOutcome ImportFiles(const std::vector<std::string> &paths, const TImportOptions &options,
                           const TImportLibrary &target)
{
    TImportOutcome outcome;
    // This starts from the option. For the digit format, the reader's class replaces it, because
    // that reader decides from the file name.
    outcome.movementClass = options.individuals ? 1 : 0;
    for (const std::string &path : paths) {
        TReadResult result;
        try {
            // A file that cannot be read at all yields one refused message, and the run continues.
            result = ReadImportFile(path, options);
        } catch (const std::exception &error) {
            outcome.refused.push_back(error.what());
            continue;
        }
        // Lines refused inside a file are reported even when other movements of it are imported.
        outcome.refused.insert(outcome.refused.end(), result.refusedLines.begin(), result.refusedLines.end());
        if (result.passedOver) {
            outcome.passedOver.push_back(path);
            continue;
        }
        if (options.format == TImportFormat::Qor)
            outcome.movementClass = result.movementClass;
        for (const TParsedMovement &movement : result.movements) {
            // Each movement is filed on its own, so a failure refuses only that movement.
            try {
                const int fileNo = FileParsedMovement(movement, target);
                outcome.made.push_back({path, fileNo, FirstCommaTextLine(movement.header.Name)});
            } catch (const std::exception &error) {
                outcome.refused.push_back("\"" + path + "\": " + error.what());
            }
        }
    }
    // The index is saved once, after every path, and only if it changed.
    if (target.index.Modified())
        target.index.Save();
    return outcome;
}

std::vector<std::string> TImportOutcome::Summary() const
{
    std::vector<std::string> lines;
    // Gives "1 movement imported" or "3 movements imported", then one indented line per movement.
    lines.push_back(std::to_string(made.size()) + (made.size() == 1 ? " movement" : " movements") + " imported");
    for (const Made &movement : made)
        lines.push_back("  " + std::to_string(movement.fileNo) + " " + movement.name + " from "
                        + FileNameOf(movement.file));
    if (!refused.empty())
        lines.push_back(std::to_string(refused.size()) + " refused");
    for (const std::string &message : refused)
        lines.push_back("  " + message);
    for (const std::string &path : passedOver)
        lines.push_back("Passed over " + FileNameOf(path));
    return lines;
}

} // namespace tavrin
