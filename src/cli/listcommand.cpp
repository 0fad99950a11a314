/*
 * Lists the movements that match criteria given as options, from one library or from all of them,
 * as an aligned table or a JSON array. RunList checks every option and stores it in a
 * TMovementCriteria before it touches the data folder. Inside Guarded it resolves --type against
 * the type list of the chosen class, then gathers matches from each library with ListLibrary.
 * NameTypes adds the type names once all libraries have been searched, and RowJson or PrintRows
 * produces the output.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "browser/findersearch.h"
#include "browser/libraryquery.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/referencedata.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tavrin::cli {

namespace {

// This is the upper bound for tables, players and rounds: 32767, the largest signed 16-bit value.
constexpr int kMaxCount = std::numeric_limits<std::int16_t>::max();

// The longest type name --type looks up; longer names are cut to it.
constexpr std::size_t kMaxTypeName = 255;

// A search result plus the name of its movement type. The name stays empty when the type number
// falls outside the class's list.
struct Row : TFinderRow {
    std::string typeName;
};

// Describes one numeric criterion: its option name, the highest value accepted (the lowest is
// always 0), and how to store the value. Using a table lets RunList parse all five options with
// one loop.
struct NumberOption {
    const char *name;
    int high;
    void (*set)(TMovementCriteria &criteria, int number);
};

// Winners stops at 2. Balance runs up to mbAny and is narrowed to a byte.
constexpr NumberOption kNumberOptions[] = {
    {"tables", kMaxCount, [](TMovementCriteria &criteria, int number) { criteria.tables = number; }},
    {"players", kMaxCount, [](TMovementCriteria &criteria, int number) { criteria.players = number; }},
    {"rounds", kMaxCount, [](TMovementCriteria &criteria, int number) { criteria.rounds = number; }},
    {"winners", 2, [](TMovementCriteria &criteria, int number) { criteria.winners = number; }},
    {"balance", mbAny,
     [](TMovementCriteria &criteria, int number) { criteria.balance = static_cast<std::uint8_t>(number); }},
};

// True for an empty name, or for one made only of spaces and control bytes (values up to 32).
// Comparing as unsigned makes bytes above 127 count as visible.
bool IsBlankName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The type number of --type: a number, or a name of the class's list.
std::optional<int> TypeNumber(const TLibraryQuery &query, const QString &text, std::uint8_t movementClass)
{
    // A number is tried before any name, so "3" means type 3 even if some type is named "3".
    // Numbers run from 0 to 255.
    if (const std::optional<int> number = ParseNumber(text, 0, std::numeric_limits<std::uint8_t>::max()))
        return number;
    const std::string name = ToWindows1252(text);
    // The name is cut at its first NUL or at 255 bytes, whichever comes first. find gives npos
    // when there is no NUL, so min then picks kMaxTypeName; a 300-byte name keeps only its first
    // 255 bytes.
    const std::string wanted = name.substr(0, std::min(name.find('\0'), kMaxTypeName));
    if (IsBlankName(wanted))
        return std::nullopt;
    // List positions start at 0 but type numbers start at 1, so the name at position 0 is type 1.
    // A name not in the list gives nothing.
    const int position = query.TypeList(movementClass).IndexOf(wanted);
    return position >= 0 ? std::optional<int>(position + 1) : std::nullopt;
}

// Adds the library's matches; false when the library has no index to search.
bool ListLibrary(const TLibraryQuery &query, const std::string &library, const TMovementCriteria &criteria,
                 std::vector<Row> &rows, std::ostream &err)
{
    // Warnings from the search go to standard error even when the library turns out to have no
    // index.
    std::vector<std::string> leftOut;
    const std::optional<std::vector<TFinderRow>> found = SearchLibrary(query, library, 0, criteria, &leftOut);
    for (const std::string &warning : leftOut)
        err << "tavrin list: warning: " << warning << "\n";
    // A nullopt from SearchLibrary means the library has no index. An index with no matches gives
    // an empty vector and returns true.
    if (!found)
        return false;
    for (const TFinderRow &match : *found)
        rows.push_back(Row{match, std::string()});
    return true;
}

void NameTypes(const TLibraryQuery &query, std::vector<Row> &rows, std::uint8_t movementClass)
{
    // The type list is fetched once for all rows. Only numbers from 1 to Count get a name: with 5
    // types, a row of type 0 or type 6 gets an empty name.
    const TMovementTypeList types = query.TypeList(movementClass);
    for (Row &row : rows)
        row.typeName = row.movementType >= 1 && row.movementType <= types.Count() ? types.Name(row.movementType)
                                                                                   : std::string();
}

std::string ReferenceText(const Row &row)
{
    // The page is appended after one space, and only when there is a page.
    return row.page.empty() ? row.reference : row.reference + " " + row.page;
}

QJsonObject RowJson(const Row &row)
{
    // Text fields pass through ShownQ; numbers are written as they are.
    return QJsonObject{
        {QStringLiteral("Library"), QString::fromStdString(row.library)},
        {QStringLiteral("FileNo"), row.fileNo},
        {QStringLiteral("Tables"), row.tables},
        {QStringLiteral("Rounds"), row.rounds},
        {QStringLiteral("Winners"), row.winners},
        {QStringLiteral("Players"), row.players},
        {QStringLiteral("Balance"), row.balance},
        {QStringLiteral("BrdSets"), row.brdSets},
        {QStringLiteral("MovementType"), row.movementType},
        {QStringLiteral("MovementTypeName"), ShownQ(row.typeName)},
        {QStringLiteral("Name"), ShownQ(row.name)},
        {QStringLiteral("Reference"), ShownQ(row.reference)},
        {QStringLiteral("Page"), ShownQ(row.page)},
    };
}

// Longer text is kept whole rather than cut, so it pushes the following columns to the right.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

void PrintRows(std::ostream &out, const std::vector<Row> &rows, bool withLibrary)
{
    // The starting widths are the lengths of the titles "Library" (7) and "Movement" (8), so a
    // column is never narrower than its title. Type widths are measured on the shown name, as it
    // will be printed.
    std::size_t libraryWidth = 7, typeWidth = 8;
    for (const Row &row : rows) {
        libraryWidth = std::max(libraryWidth, row.library.size());
        typeWidth = std::max(typeWidth, Shown(row.typeName).size());
    }
    out << (withLibrary ? Padded("Library", libraryWidth + 2) : "")
        << "Number  Winners  Tables  Players  Rounds  Sets  Balance  " << Padded("Movement", typeWidth + 2)
        << "Name\n";
    for (const Row &row : rows) {
        char numbers[96];
        // %5.5d prints at least five digits with leading zeros, so file 42 prints as 00042. The
        // other field widths line up under the header titles.
        std::snprintf(numbers, sizeof numbers, "%5.5d   %7d  %6d  %7d  %6d  %4d  %7d  ", row.fileNo, row.winners,
                      row.tables, row.players, row.rounds, row.brdSets, row.balance);
        const std::string reference = ReferenceText(row);
        out << (withLibrary ? Padded(row.library, libraryWidth + 2) : "") << numbers
            << Padded(Shown(row.typeName), typeWidth + 2) << Shown(FirstCommaTextLine(row.name))
            << (reference.empty() ? "" : "  (" + Shown(reference) + ")") << "\n";
    }
}

} // namespace

int RunList(const QStringList &arguments, Streams streams)
{
    CommandLine command("list", "List the movements of a library (Standard when none is named) or of every "
                                "library that match the criteria; 0 stands for any count.",
                        "[LIBRARY|--all] [--class pairs|individuals] [--tables N] [--players N] [--rounds N] "
                        "[--winners 0|1|2] [--balance 0-4] [--type N|NAME] [--reference TEXT] [--json]");
    command.addJsonOption();
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("The library to search."));
    command.addOption({QStringLiteral("all"), QStringLiteral("Search every library.")});
    command.addOption({QStringLiteral("class"), QStringLiteral("pairs (default) or individuals."), QStringLiteral("CLASS")});
    command.addOption({QStringLiteral("tables"), QStringLiteral("Number of tables."), QStringLiteral("N")});
    command.addOption({QStringLiteral("players"), QStringLiteral("Number of pairs or players."), QStringLiteral("N")});
    command.addOption({QStringLiteral("rounds"), QStringLiteral("Number of rounds."), QStringLiteral("N")});
    command.addOption({QStringLiteral("winners"), QStringLiteral("0 for 1 or 2, else 1 or 2."), QStringLiteral("N")});
    command.addOption({QStringLiteral("balance"),
                       QStringLiteral("0 rounds switched, 1 balanced with switching, 2 no switching needed, 3 not "
                                      "balanced, 4 any (default)."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("type"), QStringLiteral("Movement type number or name; 0 for any."),
                       QStringLiteral("TYPE")});
    command.addOption({QStringLiteral("reference"), QStringLiteral("Reference; Any (default) for any."),
                       QStringLiteral("TEXT")});
    if (auto exitCode = command.parse(arguments, streams, 0, 1))
        return *exitCode;

    const bool all = command.isSet(QStringLiteral("all"));
    // A library name and --all exclude each other. With neither, kDefaultLibrary is searched.
    if (all && !command.positional().isEmpty())
        return command.usageError(streams, "give a library or --all, not both");
    // All options are checked here, outside Guarded, so usage errors are reported before any
    // library is read.
    TMovementCriteria criteria;
    if (command.isSet(QStringLiteral("class"))) {
        const std::optional<int> movementClass = ParseClass(command.value(QStringLiteral("class")));
        if (!movementClass)
            return command.usageError(streams, "--class must be pairs or individuals");
        criteria.movementClass = static_cast<std::uint8_t>(*movementClass);
    }
    // Only the options that were given are parsed, each from 0 to its own limit. The first bad one
    // ends the command, for example --winners 3 gives "--winners must be a number from 0 to 2".
    for (const NumberOption &option : kNumberOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!command.isSet(name))
            continue;
        const std::optional<int> number = ParseNumber(command.value(name), 0, option.high);
        if (!number)
            return command.usageError(streams, "--" + std::string(option.name) + " must be a number from 0 to "
                                                   + std::to_string(option.high));
        option.set(criteria, *number);
    }
    if (command.isSet(QStringLiteral("reference")))
        criteria.reference = ToWindows1252(command.value(QStringLiteral("reference")));

    return Guarded(streams, [&] {
        const TLibraryQuery query(command.appPath());
        // --type is resolved only after --class has set the class, because a type name is looked
        // up in that class's list.
        if (command.isSet(QStringLiteral("type"))) {
            const QString type = command.value(QStringLiteral("type"));
            const std::optional<int> number = TypeNumber(query, type, criteria.movementClass);
            if (!number)
                throw EConvertError("'" + type.toStdString() + "' is not a movement type of this class");
            criteria.movementType = static_cast<std::uint8_t>(*number);
        }
        // With --all the query supplies the library list; otherwise the list holds the one named
        // library or kDefaultLibrary.
        const std::vector<std::string> libraries =
            all ? query.Libraries()
                : std::vector<std::string>{command.positional().isEmpty() ? std::string(kDefaultLibrary)
                                                                          : command.positional().at(0).toStdString()};
        std::vector<Row> rows;
        for (const std::string &library : libraries) {
            // With --all, a library without an index is skipped and only its warnings appear. A
            // single named library without an index stops the command.
            if (!ListLibrary(query, library, criteria, rows, streams.err) && !all)
                throw EInOutError("There is no library \"" + library + "\" with an index in the data folder");
        }
        NameTypes(query, rows, criteria.movementClass);
        if (command.json()) {
            QJsonArray rowsJson;
            for (const Row &row : rows)
                rowsJson.append(RowJson(row));
            PrintJson(streams.out, QJsonDocument(rowsJson));
            return kExitOk;
        }
        // The Library column appears only with --all. The header is printed even when nothing
        // matched.
        PrintRows(streams.out, rows, all);
        // The "no movement" message is printed only in text output; with --json an empty search
        // gives an empty array.
        if (rows.empty())
            streams.out << "No movement found in search\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
