/*
 * Creates a new movement from command-line options and saves it to a file or into a library.
 * RunNewMovement checks the options and gathers them in TNewMovementOptions, fills in defaults,
 * and lets CheckNewMovement refuse bad combinations. Inside Guarded it creates the movement and,
 * for the Mitchell kind, rebuilds it with the plain Mitchell generator. It then files the movement
 * with FileMovementAsAsked. Usage errors and refusals end the command before anything is created
 * or written.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "app/librarymanager.h"
#include "generators/mitchell.h"
#include "generators/newmovement.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Case is ignored, so "Howell" and "HOWELL" both match; anything other than the three names gives
// nothing.
std::optional<TNewMovementKind> KindOf(const QString &text)
{
    const QString kind = text.toLower();
    if (kind == QLatin1String("howell"))
        return TNewMovementKind::Howell;
    if (kind == QLatin1String("mitchell"))
        return TNewMovementKind::Mitchell;
    if (kind == QLatin1String("undefined"))
        return TNewMovementKind::Undefined;
    return std::nullopt;
}

// An option that is not given counts as 0. A given one must be a whole number from 0 to 99;
// otherwise nothing is returned, and RunNewMovement reports that as a usage error.
std::optional<int> Count(const CommandLine &command, const char *option)
{
    const QString name = QString::fromLatin1(option);
    if (!command.isSet(name))
        return 0;
    return ParseNumber(command.value(name), 0, 99);
}

// A pairs Mitchell chosen here is the plain Mitchell of the Mitchell dialog's defaults.
void GeneratePlainMitchell(const CommandLine &command, TMovementFile &movement, const TNewMovementOptions &fresh)
{
    // Only the tables, rounds and name come from the new-movement options. The set count is the
    // round count, not --sets. Everything else keeps TMitchellOptions' defaults, and the
    // parameters are read from the saved settings.
    TMitchellOptions options;
    options.Tables = fresh.Tables;
    options.MovementType = mtMitchell;
    options.Rounds = fresh.Rounds;
    options.Sets = fresh.Rounds;
    options.Name = fresh.Name;
    MakeMitchell(movement, options, TMitchellParameters::Read(TSettings()), command.appPath());
}

} // namespace

int RunNewMovement(const QStringList &arguments, Streams streams)
{
    CommandLine command("new",
                        "Start a new movement as the New movement dialog does: a Howell's default first round, "
                        "a plain Mitchell, or an Undefined movement of empty rounds.",
                        "--class pairs|individuals --type howell|mitchell|undefined --tables N [--rounds N] "
                        "[--players N] [--sets N] [--name TEXT] (--library LIB | -o FILE.mvt) [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("class"), QStringLiteral("pairs or individuals (default pairs)."),
                       QStringLiteral("CLASS")});
    command.addOption({QStringLiteral("type"), QStringLiteral("howell, mitchell or undefined."), QStringLiteral("TYPE")});
    command.addOption({QStringLiteral("tables"), QStringLiteral("Number of tables."), QStringLiteral("N")});
    command.addOption({QStringLiteral("rounds"),
                       QStringLiteral("Number of rounds (default: as the dialog proposes for the tables)."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("players"), QStringLiteral("Individuals: number of players."), QStringLiteral("N")});
    command.addOption({QStringLiteral("sets"), QStringLiteral("Individuals: number of sets."), QStringLiteral("N")});
    command.addOption({QStringLiteral("name"), QStringLiteral("The movement's name."), QStringLiteral("TEXT")});
    command.addOption({QStringLiteral("library"), QStringLiteral("File it in this library under its next free number."),
                       QStringLiteral("LIB")});
    command.addOption({QStringLiteral("o"), QStringLiteral("Write it to this file instead."), QStringLiteral("FILE.mvt")});
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    // Exactly one of --library and -o is needed; giving both or neither is a usage error.
    if (command.isSet(QStringLiteral("library")) == command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    const std::optional<TNewMovementKind> kind = KindOf(command.value(QStringLiteral("type")));
    if (!kind)
        return command.usageError(streams, "--type must be howell, mitchell or undefined");
    // Without --class the class is 0, which is pairs.
    const std::optional<int> movementClass =
        command.isSet(QStringLiteral("class")) ? ParseClass(command.value(QStringLiteral("class"))) : 0;
    if (!movementClass)
        return command.usageError(streams, "--class must be pairs or individuals");
    TNewMovementOptions options;
    options.MovementClass = static_cast<std::uint8_t>(*movementClass);
    options.Kind = *kind;
    options.Name = ToWindows1252(command.value(QStringLiteral("name")));
    const std::optional<int> players = Count(command, "players");
    const std::optional<int> tables = Count(command, "tables");
    const std::optional<int> rounds = Count(command, "rounds");
    const std::optional<int> sets = Count(command, "sets");
    // All four counts are checked before any of them is used, so one bad count stops the command.
    if (!players || !tables || !rounds || !sets)
        return command.usageError(streams, "counts must be whole numbers from 0 to 99");
    options.Players = *players;
    // Without --tables, ApplyPlayersDefaults fills the options from the players count. With it,
    // the given tables are used. ApplyTablesDefaults runs in both cases, and --rounds and --sets
    // are applied only after it, so they override its defaults.
    if (!command.isSet(QStringLiteral("tables")))
        ApplyPlayersDefaults(options);
    else
        options.Tables = *tables;
    ApplyTablesDefaults(options);
    if (command.isSet(QStringLiteral("rounds")))
        options.Rounds = *rounds;
    if (command.isSet(QStringLiteral("sets")))
        options.Sets = *sets;
    // An empty string from CheckNewMovement means the options are accepted; anything else is
    // printed as it stands.
    if (const std::string problem = CheckNewMovement(options); !problem.empty()) {
        streams.err << problem << "\n";
        return kExitFailure;
    }
    // An individuals Mitchell is refused here, before anything is created or saved.
    if (options.Kind == TNewMovementKind::Mitchell && options.MovementClass != mcPairs) {
        streams.err << "tavrin new: the individuals Mitchell generator is not part of this program yet\n";
        return kExitFailure;
    }
    return Guarded(streams, [&] {
        std::unique_ptr<TMovementFile> movement = CreateNewMovement(options);
        // For the Mitchell kind, the generator rewrites the movement made by CreateNewMovement
        // before it is filed.
        if (options.Kind == TNewMovementKind::Mitchell)
            GeneratePlainMitchell(command, *movement, options);
        // A result of 0 means the movement was written to the -o file. A positive result is its
        // library number, and JSON output includes it only in that case.
        const int number = FileMovementAsAsked(command, *movement);
        if (command.json()) {
            QJsonObject json{{QStringLiteral("file"), QString::fromStdString(movement->FileName())}};
            if (number > 0)
                json.insert(QStringLiteral("number"), number);
            PrintJson(streams.out, QJsonDocument(json));
        } else {
            streams.out << "Saved as " << movement->FileName() << "\n";
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
