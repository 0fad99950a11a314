/*
 * Runs the analyse command on a movement named by its file or by library and number. The checks
 * chosen with the options feed Analyze, which can also write the imbalance file given with --imb.
 * With --absent it also computes the calibre left when each pair in turn is absent. For two-winner
 * pairs movements, the comparison figures are computed again for each field on its own. The same
 * report is printed either as aligned text rows or as a JSON object, and the exit code is 3
 * whenever the report lists problems.
 */
#include "cli/commands.h"
#include "cli/movementargument.h"

#include "analysis/absent.h"
#include "analysis/analysis.h"
#include "analysis/figures.h"
#include "analysis/movement.h"
#include "store/commatext.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>

namespace tavrin::cli {

namespace {

// The checks found problems; 1 and 2 stay the command's error and usage codes.
constexpr int kExitProblems = 3;

// A row with an empty value is printed as its label alone, without padding.
struct Row {
    const char *label;
    std::string value;
};

// The Mitchell imbalance means something only for movements of the Mitchell family.
bool IsMitchellFamily(const TMovementRecord &header)
{
    // An individuals movement counts as Mitchell only with the Mitchell-type individual movement
    // type; for pairs the type is looked up in the list below.
    if (header.MovementClass == mcIndividuals)
        return header.MovementType == mtiMitchelltype;
    static constexpr MvmtType kMitchells[] = {
        mt1HalfAMitchell, mtAppMitchell,         mtBlockMitchell,      mtCrissCrossMitchell, mtDispMitchell,
        mtDoubleHesMitchell, mtDoubleWeaveMitchell, mtExtraBoardMitchell, mtHesitationMitchell, mtMitchell,
        mtNSRover,        mtRelayMitchell,       mtRovertableMitchell, mtSkipMitchell,       mtStaggerMitchell,
        mtTwinMitchells,  mtWebMitchell,         mtPivotMitchell,      mt2TAppMitchell};
    return std::find(std::begin(kMitchells), std::end(kMitchells), header.MovementType) != std::end(kMitchells);
}

bool HasTwoFields(const TMovementRecord &header)
{
    // Only a pairs movement with two winners is split into separate N-S and E-W fields.
    return header.MovementClass == mcPairs && header.Winners == 2;
}

// The comparison figures of one field of pairs compared only within itself.
struct FieldFigures {
    double average = 0;
    double deviation = 0;
};

// Averages PairComparison over every unordered pair i < j in [first, first + count); with count 3
// starting at 0 these are (0,1), (0,2) and (1,2). The deviation is the population SD taken as mean
// of squares minus squared mean.
FieldFigures FieldOf(const TMovement &model, int first, int count)
{
    double sum = 0;
    double squares = 0;
    long long pairs = 0;
    for (int i = first; i < first + count; ++i) {
        for (int j = i + 1; j < first + count; ++j) {
            const double score = model.PairComparison(i, j);
            sum += score;
            squares += score * score;
            ++pairs;
        }
    }
    // A field of zero or one pair has nothing to compare and gets zero figures.
    if (pairs == 0)
        return {};
    const double average = sum / pairs;
    // The SD uses the untruncated average, and only the returned figures are truncated. std::max
    // stops a rounding error slightly below zero from reaching sqrt.
    return {TruncateFigure(average), TruncateFigure(std::sqrt(std::max(squares / pairs - average * average, 0.0)))};
}

struct Fields {
    FieldFigures ns;
    FieldFigures ew;
};

// The model is built afresh with the half-boards switch. N-S pairs take indices 0 to MaxNS - 1 and
// E-W pairs follow, so with 7 and 7 the fields are 0–6 and 7–13.
Fields FieldsOf(TMovementFile &file, bool halfBoards)
{
    TMovement model = TMovement::Create(file, halfBoards);
    // The comparisons must be counted before FieldOf reads them through PairComparison.
    model.CountPairComparisons();
    return {FieldOf(model, 0, model.MaxNS()), FieldOf(model, model.MaxNS(), model.MaxEW())};
}

// The same note heads the field rows in the text output and goes into the JSON as "note".
constexpr const char *kOneField = "Two winners: the figures above compare all pairs as one field; each field has "
                                  "its own winner, so its pairs are compared only within it:";

// The row order here is the order printed. The Mitchell row appears only for Mitchell-family
// movements, and the seat maxima are four for individuals and two for pairs.
std::vector<Row> FigureRows(const TMovementRecord &header, const TAnalysisReport &report)
{
    std::vector<Row> rows = {
        {"Av. Comparison", FormatFigure(report.AverageComparison)},
        {"Calibre", FormatFigure(report.Statistics.Caliber)},
        {"Normalized SD", FormatFigure(report.Statistics.Imbalance)},
    };
    if (IsMitchellFamily(header))
        rows.push_back({"Mitchell imbalance", FormatFigure(report.MitchellImbalance)});
    for (Row row : std::initializer_list<Row>{
        {"Tables", std::to_string(report.Tables)},
        {"Rounds", std::to_string(report.Rounds)},
        {"Max board set no.", std::to_string(report.BoardSets)},
        {"Max board played", std::to_string(report.MaxPlays)}})
        rows.push_back(std::move(row));
    if (report.Individual) {
        rows.push_back({"Max North", std::to_string(report.MaxNorth)});
        rows.push_back({"Max East", std::to_string(report.MaxEast)});
        rows.push_back({"Max South", std::to_string(report.MaxSouth)});
        rows.push_back({"Max West", std::to_string(report.MaxWest)});
    } else {
        rows.push_back({"Max N-S", std::to_string(report.MaxNS)});
        rows.push_back({"Max E-W", std::to_string(report.MaxEW)});
    }
    rows.push_back({"MII stored", FormatFigure(report.StoredMII)});
    rows.push_back({"MII computed", FormatFigure(report.StandardDeviation)});
    return rows;
}

// Individuals are told what Verify would say, also when nothing is wrong.
std::string ShownMessage(const TAnalysisReport &report)
{
    // Pairs movements get an empty message, so their text output ends with the balance label and
    // either the "no errors" line or the problem list.
    return report.Individual ? VerificationMessage(report.Findings, true) : std::string();
}

// The verification message has CR LF line ends; a terminal wants LF.
std::vector<std::string> MessageLines(const std::string &message)
{
    // Splits at each CR LF: "a\r\nb" gives "a" and "b". A trailing CR LF adds no empty line,
    // because start then equals the size and the loop stops, and an empty message gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = message.find("\r\n", start);
        lines.push_back(message.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

void PrintReport(std::ostream &out, const std::string &path, const TMovementRecord &header,
                 const TAnalysisReport &report, const std::optional<Fields> &fields)
{
    // Only the first comma-text line of the header name is shown.
    std::vector<Row> rows = {{"Movement", path},
                             {"Name", Shown(FirstCommaTextLine(header.Name))},
                             {"Class", report.Individual ? "individuals" : "pairs"}};
    for (Row &row : FigureRows(header, report))
        rows.push_back(std::move(row));
    if (fields) {
        // The note has an empty value, so it is printed at its full length without padding.
        rows.push_back({kOneField, ""});
        rows.push_back({"  N-S field", "Av. Comparison " + FormatFigure(fields->ns.average) + "  SD "
                                          + FormatFigure(fields->ns.deviation)});
        rows.push_back({"  E-W field", "Av. Comparison " + FormatFigure(fields->ew.average) + "  SD "
                                          + FormatFigure(fields->ew.deviation)});
    }
    for (const Row &row : rows) {
        std::string label = row.label;
        if (!row.value.empty())
            label.resize(std::max<std::size_t>(label.size(), 20), ' ');
        out << label << row.value << "\n";
    }
    out << report.BalanceLabel << "\n";
    const std::string message = ShownMessage(report);
    for (const std::string &line : MessageLines(message))
        out << line << "\n";
    // For a valid report the "no errors" line appears only when no verification message was
    // printed above it.
    if (report.Valid()) {
        if (message.empty())
            out << "No errors or warnings\n";
        return;
    }
    // "1 problem:" in the singular, otherwise "N problems:".
    out << report.Problems.size() << (report.Problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const std::string &problem : report.Problems)
        out << problem << "\n";
}

QJsonObject FieldJson(const FieldFigures &field)
{
    return QJsonObject{{QStringLiteral("averageComparison"), field.average},
                       {QStringLiteral("standardDeviation"), field.deviation}};
}

QJsonObject ReportJson(const std::string &path, const TMovementRecord &header, const TAnalysisReport &report,
                       const std::optional<Fields> &fields)
{
    // These figures pass through TruncateFigure as in the text rows; computedMII here and
    // mitchellImbalance below go in as computed.
    QJsonObject json{
        {QStringLiteral("movement"), QString::fromStdString(path)},
        {QStringLiteral("class"), report.Individual ? QStringLiteral("individuals") : QStringLiteral("pairs")},
        {QStringLiteral("averageComparison"), TruncateFigure(report.AverageComparison)},
        {QStringLiteral("calibre"), TruncateFigure(report.Statistics.Caliber)},
        {QStringLiteral("normalizedSD"), TruncateFigure(report.Statistics.Imbalance)},
        {QStringLiteral("tables"), report.Tables},
        {QStringLiteral("rounds"), report.Rounds},
        {QStringLiteral("maxBoardSet"), report.BoardSets},
        {QStringLiteral("maxBoardPlayed"), report.MaxPlays},
        {QStringLiteral("storedMII"), TruncateFigure(report.StoredMII)},
        {QStringLiteral("computedMII"), report.StandardDeviation},
        {QStringLiteral("balanceLabel"), QString::fromStdString(report.BalanceLabel)},
        {QStringLiteral("message"), QString::fromStdString(ShownMessage(report))},
    };
    // The key is present only for Mitchell-family movements, so readers must allow for its
    // absence.
    if (IsMitchellFamily(header))
        json.insert(QStringLiteral("mitchellImbalance"), report.MitchellImbalance);
    if (fields) {
        json.insert(QStringLiteral("fields"), QJsonObject{{QStringLiteral("note"), QLatin1String(kOneField)},
                                                          {QStringLiteral("ns"), FieldJson(fields->ns)},
                                                          {QStringLiteral("ew"), FieldJson(fields->ew)}});
    }
    if (report.Individual) {
        json.insert(QStringLiteral("maxNorth"), report.MaxNorth);
        json.insert(QStringLiteral("maxEast"), report.MaxEast);
        json.insert(QStringLiteral("maxSouth"), report.MaxSouth);
        json.insert(QStringLiteral("maxWest"), report.MaxWest);
    } else {
        json.insert(QStringLiteral("maxNS"), report.MaxNS);
        json.insert(QStringLiteral("maxEW"), report.MaxEW);
    }
    QJsonArray problems;
    for (const std::string &problem : report.Problems)
        problems.append(QString::fromStdString(problem));
    // The array is always present and is empty for a valid report.
    json.insert(QStringLiteral("problems"), problems);
    return json;
}

void PrintAbsent(std::ostream &out, const TAbsentQuality &absent)
{
    // An empty list is taken as an individuals movement, where the absent-pair figures are not
    // computed.
    if (absent.Pairs.empty()) {
        out << "One pair absent: only for a pairs movement\n";
        return;
    }
    out << "One pair absent      calibre   normalized SD\n";
    for (const TAbsentPair &pair : absent.Pairs) {
        std::string label = "  pair " + std::to_string(pair.Pair);
        // The widths 21 and 10 match the heading: "One pair absent" plus six spaces, then
        // "calibre" plus three.
        label.resize(21, ' ');
        std::string caliber = FormatFigure(pair.Caliber);
        caliber.resize(10, ' ');
        out << label << caliber << FormatFigure(pair.Imbalance) << "\n";
    }
    out << "Worst: pair " << absent.WorstPair << ", calibre " << FormatFigure(absent.WorstCaliber) << "\n";
    out << "Mean calibre " << FormatFigure(absent.MeanCaliber) << "\n";
}

QJsonObject AbsentJson(const TAbsentQuality &absent)
{
    QJsonArray pairs;
    for (const TAbsentPair &pair : absent.Pairs) {
        pairs.append(QJsonObject{{QStringLiteral("pair"), pair.Pair},
                                 {QStringLiteral("calibre"), TruncateFigure(pair.Caliber)},
                                 {QStringLiteral("normalizedSD"), TruncateFigure(pair.Imbalance)}});
    }
    return QJsonObject{{QStringLiteral("pairs"), pairs},
                       {QStringLiteral("worstPair"), absent.WorstPair},
                       {QStringLiteral("worstCalibre"), TruncateFigure(absent.WorstCaliber)},
                       {QStringLiteral("meanCalibre"), TruncateFigure(absent.MeanCaliber)}};
}

} // namespace

int RunAnalyse(const QStringList &arguments, Streams streams)
{
    CommandLine command("analyse",
                        "Analyse a movement as the editor does: its comparison figures, balance quality and MII, "
                        "then the checks chosen with the options, one line per error or warning. Exits with 3 "
                        "when the checks list problems. The movement file is not changed.",
                        "FILE.mvt | LIBRARY NUMBER [--check-boards] [--check-pairs] [--check-teams] "
                        "[--half-boards] [--imb FILE] [--absent] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("check-boards"), QStringLiteral("Check that no one plays a board set twice "
                                                                      "and every board set is played equally often.")});
    command.addOption({QStringLiteral("check-pairs"), QStringLiteral("Warn when two pairs (players) meet too often.")});
    command.addOption({QStringLiteral("check-teams"),
                       QStringLiteral("Check that team mates play the same boards against each other.")});
    command.addOption(HalfBoardsOption());
    command.addOption({QStringLiteral("imb"), QStringLiteral("Write the pair imbalance analysis to FILE."),
                       QStringLiteral("FILE")});
    command.addOption({QStringLiteral("absent"),
                       QStringLiteral("Pairs: also the calibre left when each pair in turn is absent (its "
                                      "opponents sit out), with the worst and the mean.")});
    // A value here means parsing already ended the command with that exit code, for example on a
    // usage error.
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;

    return Guarded(streams, [&] {
        const std::string path = MovementArgumentPath(command);
        auto file = TMovementFile::Create(path);
        TAnalysisOptions options;
        options.CheckBoards = command.isSet(QStringLiteral("check-boards"));
        options.CheckPairs = command.isSet(QStringLiteral("check-pairs"));
        options.CheckTeams = command.isSet(QStringLiteral("check-teams"));
        options.SwitchHalfBoards = command.isSet(QStringLiteral("half-boards"));
        // The header is copied before Analyze runs, and that copy decides the Mitchell row and the
        // two-field split.
        const TMovementRecord header = *file->GetHeader();
        const TAnalysisReport report = Analyze(*file, options, true, command.value(QStringLiteral("imb")).toStdString());
        std::optional<TAbsentQuality> absent;
        if (command.isSet(QStringLiteral("absent")))
            absent = AbsentPairQuality(*file, options.SwitchHalfBoards);
        const std::optional<Fields> fields =
            HasTwoFields(header) ? std::optional<Fields>(FieldsOf(*file, options.SwitchHalfBoards)) : std::nullopt;
        if (command.json()) {
            QJsonObject json = ReportJson(path, header, report, fields);
            if (absent)
                json.insert(QStringLiteral("absent"), AbsentJson(*absent));
            PrintJson(streams.out, QJsonDocument(json));
        } else {
            PrintReport(streams.out, path, header, report, fields);
            if (absent)
                PrintAbsent(streams.out, *absent);
        }
        // Problems still produce the full output; only the exit code tells them apart.
        return report.Valid() ? kExitOk : kExitProblems;
    });
}

} // namespace tavrin::cli
