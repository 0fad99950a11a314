#include "cli/commands.h"

#include "generators/teamdraw.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>

namespace tavrin::cli {

namespace {

QJsonArray RoundsJson(const std::vector<TTeamRound> &rounds)
{
    QJsonArray roundsJson;
    for (const TTeamRound &round : rounds) {
        QJsonArray matches;
        for (const TTeamMatch &match : round.Matches)
            matches.append(QJsonObject{{QStringLiteral("home"), match.Home},
                                       {QStringLiteral("opponent"), match.Opponent},
                                       {QStringLiteral("set"), match.BoardSet}});
        roundsJson.append(QJsonObject{{QStringLiteral("round"), round.Round}, {QStringLiteral("matches"), matches}});
    }
    return roundsJson;
}

std::optional<int> ReadTeams(const CommandLine &command, Streams streams, int &teams)
{
    if (!command.isSet(QStringLiteral("teams")))
        return command.usageError(streams, "--teams is required");
    bool ok = false;
    teams = command.value(QStringLiteral("teams")).toInt(&ok);
    if (!ok)
        return command.usageError(streams, "--teams must be a whole number");
    return std::nullopt;
}

QCommandLineOption OutputOption()
{
    return {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Write the lines to FILE."),
            QStringLiteral("FILE")};
}

} // namespace

int RunTeams(const QStringList &arguments, Streams streams)
{
    CommandLine command("teams",
                        "Compute a multiple teams draw: for every round, which opponent each team meets on which "
                        "board set. Prints the lines the draw window saves, or writes them with -o.",
                        "--teams N [--schedule double-skip|split] [--down] [--stationary-boards [--three-way]] "
                        "[--mitchell] [-o FILE] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("teams"), QStringLiteral("The number of teams, 5 to 99."), QStringLiteral("N")});
    command.addOption({QStringLiteral("schedule"),
                       QStringLiteral("Even counts: double-skip (the default) or split."), QStringLiteral("KIND")});
    command.addOption({QStringLiteral("down"), QStringLiteral("Move E-W down instead of up.")});
    command.addOption({QStringLiteral("stationary-boards"),
                       QStringLiteral("Keep the board sets at the tables; lines list the matches by set.")});
    command.addOption({QStringLiteral("three-way"),
                       QStringLiteral("With stationary boards: order the rounds for three-way matches.")});
    command.addOption({QStringLiteral("mitchell"), QStringLiteral("Odd counts: the Mitchell form of the draw.")});
    command.addOption(OutputOption());
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    TTeamDrawOptions options;
    if (auto exitCode = ReadTeams(command, streams, options.Teams))
        return *exitCode;
    const QString schedule = command.value(QStringLiteral("schedule"));
    if (schedule == QStringLiteral("split"))
        options.Schedule = TTeamSchedule::Split;
    else if (!schedule.isEmpty() && schedule != QStringLiteral("double-skip"))
        return command.usageError(streams, "--schedule must be double-skip or split");
    if (command.isSet(QStringLiteral("three-way")) && !command.isSet(QStringLiteral("stationary-boards")))
        return command.usageError(streams, "--three-way needs --stationary-boards");
    options.Down = command.isSet(QStringLiteral("down"));
    options.StationaryBoards = command.isSet(QStringLiteral("stationary-boards"));
    options.ThreeWay = command.isSet(QStringLiteral("three-way"));
    options.Mitchell = command.isSet(QStringLiteral("mitchell"));

    return Guarded(streams, [&] {
        const TTeamDraw draw(options);
        if (command.isSet(QStringLiteral("output"))) {
            TTeamDrawList list;
            list.Add(draw, false);
            list.Save(command.value(QStringLiteral("output")).toStdString());
        }
        if (command.json()) {
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("teams"), draw.Teams()},
                                                             {QStringLiteral("rounds"), RoundsJson(draw.Rounds())}}));
            return kExitOk;
        }
        if (!command.isSet(QStringLiteral("output")))
            for (const std::string &line : draw.Lines())
                streams.out << line << "\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
