/*
 * Prints a movement's comparison table as aligned text or as JSON, and can also draw it as a heat
 * map picture. RunComparisons opens the movement named by the arguments and builds one
 * TComparisonsTable from it, then hands that same table to each output. StatisticRows is shared by
 * the text and JSON writers, so both give the same eight figures under the same labels. The seed
 * and simulation-score rows appear only for pair movements.
 */
#include "cli/commands.h"
#include "cli/movementargument.h"

#include "analysis/comparisons.h"
#include "analysis/figures.h"
#include "analysis/heatmap.h"
#include "store/movementfile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace tavrin::cli {

namespace {

// The order here is the order of the printed statistics, and the labels double as the JSON keys.
std::vector<std::pair<const char *, double>> StatisticRows(const TComparisonsTable &table)
{
    const TStatistics &statistics = table.Statistics;
    return {
        {"Average", statistics.Mean},
        {"Maximum", statistics.MaxScore},
        {"Minimum", statistics.MinScore},
        {"Standard deviation", statistics.StdDev},
        {"Kurtosis", statistics.Kurtosis},
        {"Calibre", statistics.Caliber},
        {"Normalized SD", statistics.Imbalance},
        {"Base quality", statistics.Quality},
    };
}

std::string RightAligned(const std::string &text, std::size_t width)
{
    // Text as long as the width or longer comes back unchanged, so an overwide cell would run into
    // its neighbour. PrintTable sizes the width so that this does not happen.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void PrintRow(std::ostream &out, const std::string &heading, const std::vector<std::string> &cells,
              std::size_t width)
{
    std::string line = heading;
    // The heading is padded or cut to six columns. For example, "Pair:" becomes "Pair: " and the
    // row number "12" gets four spaces after it.
    line.resize(6, ' ');
    for (const std::string &cell : cells)
        line += RightAligned(cell, width);
    // Trailing blanks are dropped, so missing scores at the end of a row leave no spaces behind.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out << line << "\n";
}

std::vector<std::string> NumberCells(const std::vector<int> &numbers)
{
    std::vector<std::string> cells;
    for (int number : numbers)
        cells.push_back(std::to_string(number));
    return cells;
}

void PrintTable(std::ostream &out, const TComparisonsTable &table)
{
    std::vector<std::vector<std::string>> rows;
    // The width starts at 3 and grows to the longest cell of the matrix, the seed ranks and the
    // simulation scores. Those last two rows count even for individuals, where they are not
    // printed.
    std::size_t width = 3;
    for (const auto &scores : table.Scores) {
        std::vector<std::string> cells;
        for (const std::optional<int> &score : scores)
            cells.push_back(score ? std::to_string(*score) : std::string());
        for (const std::string &cell : cells)
            width = std::max(width, cell.size());
        rows.push_back(std::move(cells));
    }
    for (const std::vector<int> *numbers : {&table.SeedRank, &table.SimScore}) {
        for (int number : *numbers)
            width = std::max(width, std::to_string(number).size());
    }
    // One more column keeps a space between cells: a longest value of 1234 gives a width of 5.
    ++width;

    std::vector<int> headings(table.Players);
    for (int pair = 1; pair <= table.Players; ++pair)
        headings[pair - 1] = pair;
    PrintRow(out, "Pair:", NumberCells(headings), width);
    for (std::size_t row = 0; row < rows.size(); ++row)
        PrintRow(out, std::to_string(row + 1), rows[row], width);
    if (!table.Individual) {
        PrintRow(out, "Seed:", NumberCells(table.SeedRank), width);
        PrintRow(out, "BScr:", NumberCells(table.SimScore), width);
    }
    out << "\n";
    for (const auto &[label, value] : StatisticRows(table)) {
        std::string padded = label;
        padded.resize(20, ' ');
        out << padded << FormatFigure(value) << "\n";
    }
}

QJsonArray NumbersJson(const std::vector<int> &numbers)
{
    QJsonArray json;
    for (int number : numbers)
        json.append(number);
    return json;
}

QJsonObject TableJson(const TComparisonsTable &table)
{
    QJsonArray matrix;
    for (const auto &scores : table.Scores) {
        QJsonArray row;
        for (const std::optional<int> &score : scores)
            row.append(score ? QJsonValue(*score) : QJsonValue(QJsonValue::Null));
        matrix.append(row);
    }
    QJsonObject statistics;
    for (const auto &[label, value] : StatisticRows(table))
        statistics.insert(QString::fromUtf8(label), TruncateFigure(value));
    QJsonObject json{
        {QStringLiteral("class"), table.Individual ? QStringLiteral("individuals") : QStringLiteral("pairs")},
        {QStringLiteral("players"), table.Players},
        {QStringLiteral("matrix"), matrix},
        {QStringLiteral("statistics"), statistics},
    };
    if (!table.Individual) {
        json.insert(QStringLiteral("seed"), NumbersJson(table.SeedRank));
        json.insert(QStringLiteral("simScore"), NumbersJson(table.SimScore));
    }
    return json;
}

} // namespace

int RunComparisons(const QStringList &arguments, Streams streams)
{
    CommandLine command("comparisons",
                        "Show the comparison score of every two pairs (players) of a movement, with the seeding "
                        "simulation's rank (Seed:) and score (BScr:) of every pair, and the statistics of the "
                        "scores.",
                        "FILE.mvt | LIBRARY NUMBER [--half-boards] [--png FILE] [--json]");
    command.addJsonOption();
    command.addOption(HalfBoardsOption());
    command.addOption({QStringLiteral("png"),
                       QStringLiteral("Also write the matrix as a heat map picture: blue where two pairs are "
                                      "compared less than the average, red where more."),
                       QStringLiteral("FILE")});
    // A returned exit code means parsing has already ended the command, so no movement is opened.
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;

    return Guarded(streams, [&] {
        auto file = OpenMovementArgument(command);
        const TComparisonsTable table = MakeComparisonsTable(*file, command.isSet(QStringLiteral("half-boards")));
        // The picture is written before any table is printed.
        if (command.isSet(QStringLiteral("png")))
            WriteHeatMapPng(table, command.value(QStringLiteral("png")).toStdString());
        if (command.json())
            PrintJson(streams.out, QJsonDocument(TableJson(table)));
        else
            PrintTable(streams.out, table);
        return kExitOk;
    });
}

} // namespace tavrin::cli
