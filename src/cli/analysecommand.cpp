#include "cli/commands.h"
#include "cli/movementargument.h"

#include "analysis/absent.h"
#include "analysis/analysis.h"
#include "analysis/figures.h"
#include "store/commatext.h"
#include "store/movementfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavrin::cli {

namespace {

// The checks found problems; 1 and 2 stay the command's error and usage codes.
constexpr int kExitProblems = 3;

struct Row {
    const char *label;
    std::string value;
};

std::vector<Row> FigureRows(const TAnalysisReport &report)
{
    std::vector<Row> rows = {
        {"Av. Comparison", FormatFigure(report.AverageComparison)},
        {"Calibre", FormatFigure(report.Statistics.Caliber)},
        {"Normalized SD", FormatFigure(report.Statistics.Imbalance)},
        {"Mitchell imbalance", FormatFigure(report.MitchellImbalance)},
        {"Tables", std::to_string(report.Tables)},
        {"Rounds", std::to_string(report.Rounds)},
        {"Max board set no.", std::to_string(report.BoardSets)},
        {"Max board played", std::to_string(report.MaxPlays)},
    };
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
    return report.Individual ? VerificationMessage(report.Findings, true) : std::string();
}

// The verification message has CR LF line ends; a terminal wants LF.
std::vector<std::string> MessageLines(const std::string &message)
{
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
                 const TAnalysisReport &report)
{
    std::vector<Row> rows = {{"Movement", path},
                             {"Name", Shown(FirstCommaTextLine(header.Name))},
                             {"Class", report.Individual ? "individuals" : "pairs"}};
    for (Row &row : FigureRows(report))
        rows.push_back(std::move(row));
    for (const Row &row : rows) {
        std::string label = row.label;
        label.resize(20, ' ');
        out << label << row.value << "\n";
    }
    out << report.BalanceLabel << "\n";
    const std::string message = ShownMessage(report);
    for (const std::string &line : MessageLines(message))
        out << line << "\n";
    if (report.Valid()) {
        if (message.empty())
            out << "No errors or warnings\n";
        return;
    }
    out << report.Problems.size() << (report.Problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const std::string &problem : report.Problems)
        out << problem << "\n";
}

QJsonObject ReportJson(const std::string &path, const TAnalysisReport &report)
{
    QJsonObject json{
        {QStringLiteral("movement"), QString::fromStdString(path)},
        {QStringLiteral("class"), report.Individual ? QStringLiteral("individuals") : QStringLiteral("pairs")},
        {QStringLiteral("averageComparison"), TruncateFigure(report.AverageComparison)},
        {QStringLiteral("calibre"), TruncateFigure(report.Statistics.Caliber)},
        {QStringLiteral("normalizedSD"), TruncateFigure(report.Statistics.Imbalance)},
        {QStringLiteral("mitchellImbalance"), report.MitchellImbalance},
        {QStringLiteral("tables"), report.Tables},
        {QStringLiteral("rounds"), report.Rounds},
        {QStringLiteral("maxBoardSet"), report.BoardSets},
        {QStringLiteral("maxBoardPlayed"), report.MaxPlays},
        {QStringLiteral("storedMII"), TruncateFigure(report.StoredMII)},
        {QStringLiteral("computedMII"), report.StandardDeviation},
        {QStringLiteral("balanceLabel"), QString::fromStdString(report.BalanceLabel)},
        {QStringLiteral("message"), QString::fromStdString(ShownMessage(report))},
    };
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
    json.insert(QStringLiteral("problems"), problems);
    return json;
}

void PrintAbsent(std::ostream &out, const TAbsentQuality &absent)
{
    if (absent.Pairs.empty()) {
        out << "One pair absent: only for a pairs movement\n";
        return;
    }
    out << "One pair absent      calibre   normalized SD\n";
    for (const TAbsentPair &pair : absent.Pairs) {
        std::string label = "  pair " + std::to_string(pair.Pair);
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
        const TMovementRecord header = *file->GetHeader();
        const TAnalysisReport report = Analyze(*file, options, true, command.value(QStringLiteral("imb")).toStdString());
        std::optional<TAbsentQuality> absent;
        if (command.isSet(QStringLiteral("absent")))
            absent = AbsentPairQuality(*file, options.SwitchHalfBoards);
        if (command.json()) {
            QJsonObject json = ReportJson(path, report);
            if (absent)
                json.insert(QStringLiteral("absent"), AbsentJson(*absent));
            PrintJson(streams.out, QJsonDocument(json));
        } else {
            PrintReport(streams.out, path, header, report);
            if (absent)
                PrintAbsent(streams.out, *absent);
        }
        return report.Valid() ? kExitOk : kExitProblems;
    });
}

} // namespace tavrin::cli
