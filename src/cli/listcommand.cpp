#include "cli/commands.h"
#include "cli/librarydata.h"

#include "browser/libraryfunctions.h"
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

constexpr int kMaxCount = std::numeric_limits<std::int16_t>::max();

struct Criteria {
    int movementClass = 0;
    int tables = 0;
    int players = 0;
    int rounds = 0;
    int winners = 0;
    int balance = 4;
    int movementType = 0;
    std::string reference = kAnyReference;
};

struct Row {
    std::string library;
    std::int16_t fileNo = 0;
    std::int16_t tables = 0, rounds = 0, winners = 0, players = 0, balance = 0, brdSets = 0, movementType = 0;
    std::string name, reference, page, typeName;
};

struct NumberOption {
    const char *name;
    int high;
    int Criteria::*field;
};

constexpr NumberOption kNumberOptions[] = {
    {"tables", kMaxCount, &Criteria::tables},   {"players", kMaxCount, &Criteria::players},
    {"rounds", kMaxCount, &Criteria::rounds},   {"winners", 2, &Criteria::winners},
    {"balance", 4, &Criteria::balance},
};

// The type number of --type: a number, or a name of the class's list.
std::optional<int> TypeNumber(const QString &text, int movementClass)
{
    if (const std::optional<int> number = ParseNumber(text, 0, std::numeric_limits<std::uint8_t>::max()))
        return number;
    const std::string name = ToWindows1252(text);
    std::int16_t index = -1;
    const bool found = LoadMovementText(static_cast<std::int16_t>(movementClass))
                       && GetMovementIndex(&index, name.c_str());
    UnLoadMovementText();
    return found ? std::optional<int>(index + 1) : std::nullopt;
}

// Adds the library's matches; false when the library has no index to search.
bool ListLibrary(const std::string &library, const Criteria &criteria, std::vector<Row> &rows)
{
    std::int16_t fileNo = 0;
    char name[kTextBufferSize], reference[kTextBufferSize], page[kTextBufferSize];
    int found = GetFirstMvt(static_cast<std::uint8_t>(criteria.movementClass), static_cast<std::int16_t>(criteria.tables),
                            static_cast<std::int16_t>(criteria.players), static_cast<std::int16_t>(criteria.rounds),
                            static_cast<std::int16_t>(criteria.winners), static_cast<std::uint8_t>(criteria.balance),
                            static_cast<std::uint8_t>(criteria.movementType), &fileNo, criteria.reference.c_str(),
                            library.c_str());
    for (; found; found = GetNextMvt(&fileNo)) {
        Row row;
        row.library = library;
        row.fileNo = fileNo;
        if (!GetDisplay(&row.tables, &row.rounds, &row.winners, &row.players, &row.balance, &row.brdSets,
                        &row.movementType, &fileNo, name, reference, page))
            continue;
        row.name = BufferText(name);
        row.reference = BufferText(reference);
        row.page = BufferText(page);
        rows.push_back(std::move(row));
    }
    return GetMvtClose() == kSuccess;
}

void NameTypes(std::vector<Row> &rows, int movementClass)
{
    char name[kTextBufferSize];
    LoadMovementText(static_cast<std::int16_t>(movementClass));
    for (Row &row : rows)
        row.typeName = GetMovementName(row.movementType, name) ? BufferText(name) : std::string();
    UnLoadMovementText();
}

std::string ReferenceText(const Row &row)
{
    return row.page.empty() ? row.reference : row.reference + " " + row.page;
}

QJsonObject RowJson(const Row &row)
{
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

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

void PrintRows(std::ostream &out, const std::vector<Row> &rows, bool withLibrary)
{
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
    if (all && !command.positional().isEmpty())
        return command.usageError(streams, "give a library or --all, not both");
    Criteria criteria;
    if (command.isSet(QStringLiteral("class"))) {
        const std::optional<int> movementClass = ParseClass(command.value(QStringLiteral("class")));
        if (!movementClass)
            return command.usageError(streams, "--class must be pairs or individuals");
        criteria.movementClass = *movementClass;
    }
    for (const NumberOption &option : kNumberOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!command.isSet(name))
            continue;
        const std::optional<int> number = ParseNumber(command.value(name), 0, option.high);
        if (!number)
            return command.usageError(streams, "--" + std::string(option.name) + " must be a number from 0 to "
                                                   + std::to_string(option.high));
        criteria.*option.field = *number;
    }
    if (command.isSet(QStringLiteral("reference")))
        criteria.reference = ToWindows1252(command.value(QStringLiteral("reference")));

    return Guarded(streams, [&] {
        LibraryDataScope scope(command);
        if (command.isSet(QStringLiteral("type"))) {
            const QString type = command.value(QStringLiteral("type"));
            const std::optional<int> number = TypeNumber(type, criteria.movementClass);
            if (!number)
                throw EConvertError("'" + type.toStdString() + "' is not a movement type of this class");
            criteria.movementType = *number;
        }
        const std::vector<std::string> libraries =
            all ? SearchLibraries()
                : std::vector<std::string>{command.positional().isEmpty() ? std::string(kDefaultLibrary)
                                                                          : command.positional().at(0).toStdString()};
        std::vector<Row> rows;
        for (const std::string &library : libraries) {
            if (!ListLibrary(library, criteria, rows) && !all)
                throw EInOutError("There is no library \"" + library + "\" with an index in the data folder");
        }
        NameTypes(rows, criteria.movementClass);
        if (command.json()) {
            QJsonArray rowsJson;
            for (const Row &row : rows)
                rowsJson.append(RowJson(row));
            PrintJson(streams.out, QJsonDocument(rowsJson));
            return kExitOk;
        }
        PrintRows(streams.out, rows, all);
        if (rows.empty())
            streams.out << "No movement found in search\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
