// Cyclic Howells described as JSON, as public Howell collections publish them: round 1's
// seats, the cycle the pairs move along, and where each board set starts.

#include "analysis/analysis.h"
#include "store/encoding.h"
#include "exchange/importsource.h"
#include "store/mvtfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavrin {

namespace {

// This is the highest pair number "positions" may hold and the most board sets "sets" may list.
constexpr int kMaxPair = 999;

// ReadCyclicJsonFile catches this for each entry, so a faulty entry refuses only its own movement.
class TEntryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

int WholeNumber(const QJsonValue &value, int low, int high, const std::string &what)
{
    // Only a JSON number passes. A string such as "3" fails isDouble, and 3.5 fails the
    // whole-number test because it differs from its truncation.
    const double number = value.toDouble(-1.0);
    if (!value.isDouble() || number != static_cast<double>(static_cast<long long>(number)) || number < low
        || number > high)
        throw TEntryError(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(number);
}

QJsonArray ArrayOf(const QJsonObject &entry, const char *name)
{
    // A missing key yields an undefined value, which is refused the same way as a value that is
    // not a list.
    const QJsonValue value = entry.value(QLatin1String(name));
    if (!value.isArray())
        throw TEntryError(std::string("\"") + name + "\" must be a list");
    return value.toArray();
}

// "3E": the seat index of E-W at table 3; N-S seats are even, E-W odd.
int SeatOf(const QJsonValue &value, int tables)
{
    // The text is trimmed and upper-cased first, so " 3e " is read as "3E".
    const QString text = value.toString().trimmed().toUpper();
    if (!value.isString() || text.size() < 2 || (!text.endsWith(QLatin1Char('N')) && !text.endsWith(QLatin1Char('E'))))
        throw TEntryError("a seat of \"movement\" must be a table and N or E, such as \"3E\"");
    bool ok = false;
    const int table = text.left(text.size() - 1).toInt(&ok);
    if (!ok || table < 1 || table > tables)
        throw TEntryError("a seat of \"movement\" names a table outside 1 to " + std::to_string(tables));
    // "1N" gives 0 and "3E" gives 5. This matches "positions", where index 2(t − 1) is N-S and 2(t
    // − 1) + 1 is E-W at table t.
    return 2 * (table - 1) + (text.endsWith(QLatin1Char('E')) ? 1 : 0);
}

TParsedMovement ReadEntry(const std::string &key, const QJsonObject &entry, const TImportOptions &options)
{
    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.Tables = WholeNumber(entry.value(QLatin1String("tables")), 1, MaxKeyNumber, "\"tables\"");
    header.Rounds = WholeNumber(entry.value(QLatin1String("rounds")), 1, MaxKeyNumber, "\"rounds\"");
    const int seatCount = 2 * header.Tables;

    const QJsonArray positions = ArrayOf(entry, "positions");
    if (positions.size() != seatCount)
        throw TEntryError("\"positions\" must seat " + std::to_string(seatCount) + " pairs");
    // seats[i] holds the pair sitting at seat index i in the round being built.
    std::vector<int> seats;
    for (const QJsonValue &pair : positions)
        seats.push_back(WholeNumber(pair, 1, kMaxPair, "a pair of \"positions\""));

    std::vector<int> cycle;
    for (const QJsonValue &seat : ArrayOf(entry, "movement")) {
        const int index = SeatOf(seat, header.Tables);
        // A seat may appear only once in the cycle. Seats left out of it keep their pair every
        // round.
        if (std::find(cycle.begin(), cycle.end(), index) != cycle.end())
            throw TEntryError("a seat appears twice in \"movement\"");
        cycle.push_back(index);
    }

    // Entry i names the table where board set i + 1 starts in round 1; a 0 matches no table.
    std::vector<int> sets;
    for (const QJsonValue &table : ArrayOf(entry, "sets"))
        sets.push_back(WholeNumber(table, 0, header.Tables, "a table of \"sets\""));
    if (sets.empty() || static_cast<int>(sets.size()) > kMaxPair)
        throw TEntryError("\"sets\" must list 1 to 999 board sets");

    header.MovementType = mtHowell;
    header.Name = Quoted(key);
    header.Reference = options.reference;
    // Players is the highest pair number seated, not the count of seats.
    header.Players = *std::max_element(seats.begin(), seats.end());
    header.BrdSets = static_cast<int>(sets.size());
    header.Winners = 1;
    header.BrdPerSet = 3;
    header.Balance = mbNotBalanced;
    movement.described = true;

    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            const auto at = std::find(sets.begin(), sets.end(), table);
            // Each table must appear exactly once in sets, and its position gives the board set.
            // Rotation keeps the list's contents, so a list that fails here fails in round 1.
            if (at == sets.end() || std::find(at + 1, sets.end(), table) != sets.end())
                throw TEntryError("round " + std::to_string(round) + ": table " + std::to_string(table)
                                  + " does not play exactly one board set");
            const int boardSet = static_cast<int>(at - sets.begin()) + 1;
            movement.tables.push_back({round, table, seats[2 * (table - 1)], seats[2 * (table - 1) + 1], boardSet, false});
        }
        // The pairs of the cycle move one seat on; the sets turn right by one.
        std::vector<int> next = seats;
        // The pair at cycle[k] moves to cycle[k + 1], and the last pair wraps to the first. Cycle
        // [0, 3, 5] sends seat 0's pair to seat 3, seat 3's to 5 and seat 5's to 0.
        for (std::size_t k = 0; k < cycle.size(); ++k)
            next[cycle[(k + 1) % cycle.size()]] = seats[cycle[k]];
        seats = std::move(next);
        // Rotating the reversed range left by one moves the last entry to the front. Sets [1, 2,
        // 3] become [3, 1, 2], so board set 1 plays table 3 next round.
        std::rotate(sets.rbegin(), sets.rbegin() + 1, sets.rend());
    }
    return movement;
}

// The checks of the analysis; a movement they find fault with is refused.
void RequireValid(const TParsedMovement &parsed)
{
    // This file serves only the analysis: every round is given all tables, and nothing here saves
    // it.
    const std::unique_ptr<TMovementFile> file = TMovementFile::CreateNew(std::string(), parsed.header);
    for (int round = 1; round <= parsed.header.Rounds; ++round)
        file->PutRound({round, parsed.header.Tables});
    for (const tTableRecord &table : parsed.tables)
        file->PutTable(table);
    const TAnalysisReport report = PrAnalyze(*file, TAnalysisOptions(), true);
    if (!report.Valid())
        throw TEntryError("the movement fails the checks: " + report.Problems.front());
}

} // namespace

TReadResult ReadCyclicJsonFile(const TSourceFile &file, const TImportOptions &options)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(file.bytes().data(), static_cast<qsizetype>(file.bytes().size())), &error);
    // A parse error refuses the whole file at the byte where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        file.failByte(static_cast<std::size_t>(error.offset), error.errorString().toStdString());
    if (!document.isObject())
        file.failFile("the file must hold one object whose keys name the movements");
    TReadResult result;
    const QJsonObject movements = document.object();
    // Each key of the top object is one movement, and the key becomes its name.
    for (auto entry = movements.begin(); entry != movements.end(); ++entry) {
        const std::string key = ToWindows1252(entry.key());
        try {
            if (!entry.value().isObject())
                throw TEntryError("the movement must be an object");
            TParsedMovement movement = ReadEntry(key, entry.value().toObject(), options);
            // The empty place lets the catch below prefix both file and key. The range checks run
            // before RequireValid builds a file from the movement.
            CheckParsedMovement(movement, "");
            RequireValid(movement);
            result.movements.push_back(std::move(movement));
        } catch (const std::exception &refused) {
            // Any exception refuses only this entry, and the loop goes on with the next key.
            result.refusedLines.push_back(file.where() + "movement \"" + key + "\": " + refused.what());
        }
    }
    return result;
}

} // namespace tavrin
