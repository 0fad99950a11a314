/*
 * Implements two draw commands for team events: teams computes a multiple teams draw through
 * TTeamDraw, and round-robin builds an odd-teams round robin from the data folder's pattern file.
 * Each command parses and checks its options before entering Guarded, so a usage error returns
 * before any draw is computed. The draw is then saved with -o if that was given, printed as JSON
 * with --json, or else printed as text lines. Text is left out when a file was written. Shared
 * helpers read the required --teams number and declare the -o option.
 */
#include "cli/commands.h"

#include "generators/oddteams.h"
#include "generators/teamdraw.h"

#include <QJsonArray>
#include <QJsonObject>

#include <ostream>

namespace tavrin::cli {

namespace {

// One object per round, each with one object per match; home, opponent and set are copied
// unchanged from TTeamMatch.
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

// Returns an exit code on a usage error and nullopt once teams holds a whole number; the range is
// not checked here.
std::optional<int> ReadTeams(const CommandLine &command, Streams streams, int &teams)
{
    if (!command.isSet(QStringLiteral("teams")))
        return command.usageError(streams, "--teams is required");
    bool ok = false;
    // toInt sets ok to false for text that is not a whole number, such as 7a or an empty value.
    teams = command.value(QStringLiteral("teams")).toInt(&ok);
    if (!ok)
        return command.usageError(streams, "--teams must be a whole number");
    return std::nullopt;
}

// Both commands share this -o/--output option, which takes a FILE value.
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
    // With no --schedule, options.Schedule keeps whatever TTeamDrawOptions starts with; only split
    // changes it, and double-skip is accepted without a change.
    const QString schedule = command.value(QStringLiteral("schedule"));
    if (schedule == QStringLiteral("split"))
        options.Schedule = TTeamSchedule::Split;
    else if (!schedule.isEmpty() && schedule != QStringLiteral("double-skip"))
        return command.usageError(streams, "--schedule must be double-skip or split");
    // Checked before any option is stored, so --three-way on its own is a usage error and never
    // reaches the draw.
    if (command.isSet(QStringLiteral("three-way")) && !command.isSet(QStringLiteral("stationary-boards")))
        return command.usageError(streams, "--three-way needs --stationary-boards");
    options.Down = command.isSet(QStringLiteral("down"));
    options.StationaryBoards = command.isSet(QStringLiteral("stationary-boards"));
    options.ThreeWay = command.isSet(QStringLiteral("three-way"));
    options.Mitchell = command.isSet(QStringLiteral("mitchell"));

    return Guarded(streams, [&] {
        // The draw is computed once and serves the file, the JSON and the text output alike.
        const TTeamDraw draw(options);
        if (command.isSet(QStringLiteral("output"))) {
            TTeamDrawList list;
            list.Add(draw, false);
            list.Save(command.value(QStringLiteral("output")).toStdString());
        }
        // JSON goes to standard output even when -o has also written the file.
        if (command.json()) {
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("teams"), draw.Teams()},
                                                             {QStringLiteral("rounds"), RoundsJson(draw.Rounds())}}));
            return kExitOk;
        }
        // Text lines are printed only when no file was written, so -o alone leaves standard output
        // empty.
        if (!command.isSet(QStringLiteral("output")))
            for (const std::string &line : draw.Lines())
                streams.out << line << "\n";
        return kExitOk;
    });
}

namespace {

// An absent --format means text, and doc selects the Word format; anything else gives nullopt,
// which RunRoundRobin reports as a usage error.
std::optional<TRoundRobinFormat> ParseFormat(const QString &text)
{
    if (text.isEmpty() || text == QStringLiteral("text"))
        return TRoundRobinFormat::Text;
    if (text == QStringLiteral("html"))
        return TRoundRobinFormat::Html;
    if (text == QStringLiteral("doc"))
        return TRoundRobinFormat::Word;
    return std::nullopt;
}

// Slot 0 of each round holds the three-way match, which is written with Pivot beside its two slot
// teams; slots from 1 on are ordinary two-team matches. Rounds are stored from 0 but numbered from
// 1 in the output.
QJsonObject ScheduleJson(const TOddTeamsSchedule &schedule, bool valid)
{
    QJsonArray rounds;
    for (int round = 0; round < schedule.RoundCount(); ++round) {
        QJsonArray matches;
        for (int slot = 1; slot < schedule.SlotCount(); ++slot)
            matches.append(QJsonArray{schedule.Slot(round, slot).X, schedule.Slot(round, slot).Y});
        const TRoundRobinSlot &threeWay = schedule.Slot(round, 0);
        rounds.append(QJsonObject{{QStringLiteral("round"), round + 1},
                                  {QStringLiteral("threeWay"),
                                   QJsonArray{schedule.Pivot(round), threeWay.X, threeWay.Y}},
                                  {QStringLiteral("matches"), matches}});
    }
    QJsonArray lastRounds;
    for (const std::string &match : schedule.ThreeWayList())
        lastRounds.append(QString::fromStdString(match));
    QJsonObject object{{QStringLiteral("teams"), schedule.Teams()},
                       {QStringLiteral("valid"), valid},
                       {QStringLiteral("rounds"), rounds}};
    // The key is added only when the list has entries, so a consumer must treat threeWayLastRounds
    // as optional.
    if (!lastRounds.isEmpty())
        object.insert(QStringLiteral("threeWayLastRounds"), lastRounds);
    return object;
}

} // namespace

int RunRoundRobin(const QStringList &arguments, Streams streams)
{
    CommandLine command("round-robin",
                        "Compute the odd teams round robin from the data folder's pattern file: every team meets "
                        "every other once, and one three-way match takes the place of a bye in every round. "
                        "Prints the text export, or writes the chosen format with -o. A draw that fails its check "
                        "is still written, with \"Draw is faulty\" on standard error and exit code 1.",
                        "--teams N [--format text|html|doc] [-o FILE] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("teams"), QStringLiteral("The number of teams: odd, 7 to 51."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("format"), QStringLiteral("text (the default), html or doc."),
                       QStringLiteral("FORMAT")});
    command.addOption(OutputOption());
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    int teams = 0;
    if (auto exitCode = ReadTeams(command, streams, teams))
        return *exitCode;
    // Even counts and counts outside the two constants are rejected before any pattern file is
    // loaded; 8, for example, fails as even.
    if (teams < kMinRoundRobinTeams || teams > kMaxRoundRobinTeams || teams % 2 == 0)
        return command.usageError(streams, "--teams must be an odd number from 7 to 51");
    const std::optional<TRoundRobinFormat> format = ParseFormat(command.value(QStringLiteral("format")));
    if (!format)
        return command.usageError(streams, "--format must be text, html or doc");

    return Guarded(streams, [&] {
        const TOddTeamsSchedule schedule =
            TOddTeamsSchedule::Build(teams, LoadRoundRobinPatterns(command.appPath()));
        // Validation runs first, but a faulty draw is still saved and printed; only the error line
        // and the exit code show the fault.
        const bool valid = schedule.Validate();
        if (command.isSet(QStringLiteral("output")))
            SaveRoundRobin(command.value(QStringLiteral("output")).toStdString(), schedule, *format);
        if (command.json())
            PrintJson(streams.out, QJsonDocument(ScheduleJson(schedule, valid)));
        else if (!command.isSet(QStringLiteral("output")))
            for (const std::string &line : RoundRobinExport(schedule, *format))
                streams.out << line << "\n";
        if (valid)
            return kExitOk;
        streams.err << kDrawIsFaulty << "\n";
        return kExitFailure;
    });
}

} // namespace tavrin::cli
