/*
 * Implements the show command, which prints one movement's header and its round-by-round table
 * layout as aligned text or as one JSON document. RunShow opens the movement named by a file or by
 * a library and number, and derives the type name and balance words once. It then walks rounds and
 * tables through FindRound and FindTable. The same loop builds both the text line and the JSON
 * arrays, but only the form chosen by --json is printed: text prints the header before the rounds,
 * while JSON prints everything at the end. Counts read from the file are checked against
 * MaxKeyNumber before they bound a loop.
 */
#include "cli/commands.h"
#include "cli/movementargument.h"

#include "browser/findersearch.h"
#include "store/referencedata.h"

#include "store/errors.h"
#include "store/mvtfile.h"
#include "store/movementfile.h"
#include "store/textfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Pairs show NS and EW as pair numbers. Individuals pack two player numbers into each field,
// hundreds for the first seat and the remainder for the second, so NS 1203 and EW 507 read N12 S3
// E5 W7.
std::string SeatingText(const tTableRecord &table, bool individuals)
{
    if (!individuals)
        return std::to_string(table.NS) + "-" + std::to_string(table.EW);
    return "N" + std::to_string(table.NS / 100) + " S" + std::to_string(table.NS % 100) + " E"
           + std::to_string(table.EW / 100) + " W" + std::to_string(table.EW % 100);
}

// The type's name and the balance state in words, beside their numbers.
struct Words {
    std::string typeName;
    // Empty for individuals movements, which RunShow gives no balance text.
    std::string balance;
};

// An empty word string leaves the number bare: 3 with words x gives "3 (x)", and 3 with no words
// gives "3".
std::string WithWords(const std::string &number, const std::string &words)
{
    return words.empty() ? number : number + " (" + words + ")";
}

// Keys match the header record's member names, with the two word fields added; BestSequence goes
// out as a string, unlike the other numbers.
QJsonObject HeaderJson(const TMovementRecord &header, const Words &words)
{
    return QJsonObject{
        {QStringLiteral("MovementTypeName"), ShownQ(words.typeName)},
        {QStringLiteral("BalanceName"), QString::fromStdString(words.balance)},
        {QStringLiteral("Name"), ShownQ(header.Name)},
        {QStringLiteral("MovementType"), header.MovementType},
        {QStringLiteral("Description"), ShownQ(header.Description)},
        {QStringLiteral("Tables"), header.Tables},
        {QStringLiteral("Rounds"), header.Rounds},
        {QStringLiteral("Winners"), header.Winners},
        {QStringLiteral("BrdPerSet"), header.BrdPerSet},
        {QStringLiteral("MovementClass"), header.MovementClass},
        {QStringLiteral("Players"), header.Players},
        {QStringLiteral("BrdSets"), header.BrdSets},
        {QStringLiteral("Reference"), ShownQ(header.Reference)},
        {QStringLiteral("Page"), ShownQ(header.Page)},
        {QStringLiteral("Balance"), header.Balance},
        {QStringLiteral("MII"), header.MII},
        {QStringLiteral("MaxBoard"), header.MaxBoard},
        {QStringLiteral("BalanceType"), header.BalanceType},
        {QStringLiteral("BestSequence"), QString::number(header.BestSequence)},
        {QStringLiteral("TeamMates"), ShownQ(header.TeamMates)},
    };
}

void PrintHeader(std::ostream &out, const TMovementRecord &header, const Words &words)
{
    // The class row names only 0 as pairs; every other class value is labelled individuals.
    const std::pair<const char *, std::string> rows[] = {
        {"Name", Shown(header.Name)},
        {"Type", WithWords(std::to_string(header.MovementType), Shown(words.typeName))},
        {"Description", Shown(header.Description)},
        {"Tables", std::to_string(header.Tables)},
        {"Rounds", std::to_string(header.Rounds)},
        {"Winners", std::to_string(header.Winners)},
        {"Boards per set", std::to_string(header.BrdPerSet)},
        {"Class", header.MovementClass == mcPairs ? "0 (pairs)" : std::to_string(header.MovementClass) + " (individuals)"},
        {"Players", std::to_string(header.Players)},
        {"Board sets", std::to_string(header.BrdSets)},
        {"Reference", Shown(header.Reference)},
        {"Page", Shown(header.Page)},
        {"Balance", WithWords(std::to_string(header.Balance), words.balance)},
        {"MII", FormatReal(header.MII)},
        {"Max board", std::to_string(header.MaxBoard)},
        {"Balance type", std::to_string(header.BalanceType)},
        {"Best sequence", std::to_string(header.BestSequence)},
        {"Team mates", Shown(header.TeamMates)},
    };
    for (const auto &[label, value] : rows) {
        std::string padded = label;
        // resize pads each label with spaces to 16 characters so the values line up; every label
        // here is shorter than 16, so none is cut.
        padded.resize(16, ' ');
        out << padded << value << "\n";
    }
}

// A count beyond what the file's keys can hold would only loop over nothing.
int RequireKeyCount(int count, const char *field)
{
    // Negative counts are rejected as well, so no loop starts from a meaningless bound.
    if (count < 0 || count > MaxKeyNumber)
        throw ERangeError(std::string(field) + " " + std::to_string(count) + " is outside 0 to "
                          + std::to_string(MaxKeyNumber));
    return count;
}

} // namespace

int RunShow(const QStringList &arguments, Streams streams)
{
    CommandLine command("show", "Show a movement: the header fields (the type's name and the balance state in words "
                                "beside their numbers), then one line per round with each table's seating, board "
                                "set and switch mark (S).",
                        "FILE.mvt | LIBRARY NUMBER [--json]");
    command.addJsonOption();
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;

    return Guarded(streams, [&] {
        auto file = OpenMovementArgument(command);
        const TMovementRecord header = *file->GetHeader();
        const bool individuals = header.MovementClass == mcIndividuals;
        // Balance words are looked up only for pairs movements; individuals get an empty string,
        // so the text shows the bare number and BalanceName in JSON is empty.
        const Words words{MovementTypeTitle(command.chosenAppPath(), header.MovementClass, header.MovementType),
                          individuals ? std::string() : FinderBalanceText(header.Balance)};
        const int rounds = RequireKeyCount(header.Rounds, "Rounds");
        QJsonArray roundsJson;
        if (!command.json())
            PrintHeader(streams.out, header, words);
        for (int round = 1; round <= rounds; ++round) {
            const tRoundRecord *roundRecord = file->FindRound(round);
            // A round with no record is still listed, with no tables, so the output always holds
            // one entry per header round.
            const int tables = roundRecord ? RequireKeyCount(roundRecord->Tables, "Tables of a round") : 0;
            std::string line = "Round " + std::to_string(round) + ":";
            QJsonArray tablesJson;
            for (int table = 1; table <= tables; ++table) {
                const tTableRecord *record = file->FindTable(round, table);
                // Missing table records are skipped rather than shown empty, so a round's line and
                // its Tables array may hold fewer entries than its table count.
                if (!record)
                    continue;
                // Table 2 with pairs 3 and 8 on set 4, switched, adds "  T2 3-8 b4 S".
                line += "  T" + std::to_string(table) + " " + SeatingText(*record, individuals) + " b"
                        + std::to_string(record->BoardSet) + (record->Switched ? " S" : "");
                tablesJson.append(QJsonObject{{QStringLiteral("Table"), table},
                                              {QStringLiteral("NS"), record->NS},
                                              {QStringLiteral("EW"), record->EW},
                                              {QStringLiteral("BoardSet"), record->BoardSet},
                                              {QStringLiteral("Switched"), record->Switched}});
            }
            // The JSON array is filled in text mode too; it is just never printed there.
            roundsJson.append(QJsonObject{{QStringLiteral("Round"), round}, {QStringLiteral("Tables"), tablesJson}});
            if (!command.json())
                streams.out << line << "\n";
        }
        if (command.json()) {
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("header"), HeaderJson(header, words)},
                                                             {QStringLiteral("rounds"), roundsJson}}));
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
