/*
 * Generates Mitchell-family movements from command-line options that mirror the generator dialogs,
 * and dispatches the generate subcommands. Each handler declares its options from an OptionDef
 * table and parses with no positionals. An ...OptionsOf function then turns the options into the
 * generator's options struct, and any UsageError it throws becomes a usage exit before anything is
 * written. The work runs inside Guarded: one Mitchell is built and saved or filed, a range of
 * Mitchells is filed into a library, or the shipped set is added and checked. RunGenerate hands
 * kSubcommands to RunSubcommand.
 */
#include "cli/commands.h"
#include "cli/generateoptions.h"
#include "cli/librarydata.h"

#include "analysis/texthelpers.h"
#include "app/librarymanager.h"
#include "generators/allmitchells.h"
#include "generators/mitchell.h"
#include "generators/newmovement.h"
#include "generators/standardlibrary.h"
#include "store/commatext.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Every option of the Mitchell dialog.
constexpr OptionDef kMitchellOptions[] = {
    {"tables", "Number of tables, 3 to 45.", "N"},
    {"type", "Movement type: its number or its name (tavrin types).", "CODE|NAME"},
    {"rounds", "Number of rounds (default: the type's).", "N"},
    {"sets", "Number of sets of boards (default: the type's).", "N"},
    {"half-table", "Half table: none, ns (N-S missing) or ew (E-W missing).", "none|ns|ew"},
    {"at", "The half table's number (default: the last table).", "N"},
    {"set-no", "Board set number on table 1 in round 1 (default 1).", "N"},
    {"scrambled", "Scrambled Mitchell (one winner).", nullptr},
    {"barometer", "Boards are shared across the movement (barometer).", nullptr},
    {"switches", "Number of switch rounds, 0 to 6: rounds 1 to N are switched.", "N"},
    {"switch-rounds", "Round numbers switched, a comma list such as 1,3.", "LIST"},
    {"ns-stationary", "N-S stationary (criss-cross and stagger Mitchells).", nullptr},
    {"skip-round", "Skip Mitchell: the round after which E-W skip a table (default tables / 2).", "N"},
    {"rover-start", "N-S rover: the rover pair's start table (default 2).", "N"},
    {"rover-replaces", "N-S rover: the N-S pair replaced after the skip, higher or lower.", "higher|lower"},
    {"low-bye-stand", "Relay Mitchell: the lower numbered table before the bye-stand (default tables / 2).",
     "N"},
    {"name", "The movement's name (default: \"<tables> table <type>\").", "TEXT"},
    {"reference", "The reference (default Generic).", "TEXT"},
    {"page", "The reference page.", "TEXT"},
    {"library", "File the movement in this library under its next free number.", "LIB"},
    {"o", "Write the movement to this file instead.", "FILE.mvt"},
};

// Reads --half-table case-insensitively. Unset or "none" gives htNone, and any other word throws
// UsageError, which both callers turn into a usage exit.
int HalfTableChoice(const CommandLine &command)
{
    const QString text = command.value(QStringLiteral("half-table")).toLower();
    if (text.isEmpty() || text == QLatin1String("none"))
        return htNone;
    if (text == QLatin1String("ns"))
        return htNSMissing;
    if (text == QLatin1String("ew"))
        return htEWMissing;
    throw UsageError("--half-table must be none, ns or ew");
}

int MitchellTypeArgument(const QString &text)
{
    // A number from 1 to 99 is taken as a code only if it is a Mitchell type; otherwise the text
    // is matched against the type names.
    if (const std::optional<int> code = ParseNumber(text, 1, 99); code && IsMitchellType(*code))
        return *code;
    // Names are compared case-insensitively, after converting each Windows-1252 type name, over
    // codes 1 to 47. When nothing matches, UsageError is thrown.
    for (int code = 1; code <= 47; ++code) {
        if (IsMitchellType(code) && FromWindows1252(MitchellTypeName(code)).compare(text, Qt::CaseInsensitive) == 0)
            return code;
    }
    throw UsageError("--type: not a Mitchell type: " + text.toStdString());
}

std::string OfferedTypes(int halfTable, int tables)
{
    std::string text;
    // Builds the list shown in an error message, as "code name" entries joined by commas.
    for (int code : MitchellTypes(halfTable, tables))
        text += (text.empty() ? "" : ", ") + std::to_string(code) + " " + Shown(MitchellTypeName(code));
    return text;
}

// The options as the dialog would hold them after the user's choices.
TMitchellOptions MitchellOptionsOf(const CommandLine &command)
{
    if (!command.isSet(QStringLiteral("tables")) || !command.isSet(QStringLiteral("type")))
        throw UsageError("--tables and --type are needed");
    TMitchellOptions options;
    // Tables is read first because it is the fallback value for --rounds and --sets just below.
    options.Tables = Number(command, "tables", 3, kMaxMitchellTables, 0);
    options.MovementType = MitchellTypeArgument(command.value(QStringLiteral("type")));
    options.HalfTable = HalfTableChoice(command);
    // A half table sits at the last table unless --at says otherwise. --at is read further down,
    // and only when there is a half table.
    options.HalfTableAt = options.HalfTable == htNone ? 0 : options.Tables;
    options.Rounds = Number(command, "rounds", 1, 45, options.Tables);
    options.Sets = Number(command, "sets", 1, 45, options.Tables);
    options.Scrambled = command.isSet(QStringLiteral("scrambled"));
    // The two flags tell ApplyMitchellTypeDefaults whether the user gave --rounds and --sets, or
    // whether those fields hold the table-count fallback.
    ApplyMitchellTypeDefaults(options, command.isSet(QStringLiteral("rounds")), command.isSet(QStringLiteral("sets")));
    // The type is checked against the types offered for this half table and number of tables,
    // after the defaults have been applied.
    const std::vector<int> offered = MitchellTypes(options.HalfTable, options.Tables);
    if (std::find(offered.begin(), offered.end(), options.MovementType) == offered.end())
        throw UsageError("type " + std::to_string(options.MovementType) + " is not offered for "
                         + std::to_string(options.Tables) + " tables with this half table; offered: "
                         + OfferedTypes(options.HalfTable, options.Tables));
    if (options.HalfTable != htNone)
        options.HalfTableAt = Number(command, "at", 1, kMaxMitchellTables, options.HalfTableAt);
    options.SetNo = Number(command, "set-no", 1, 45, 1);
    options.Barometer = command.isSet(QStringLiteral("barometer"));
    options.SwitchCount = Number(command, "switches", 0, 6, 0);
    // --switches N becomes the list 1 to N; for example, 3 gives "1,2,3".
    for (int round = 1; round <= options.SwitchCount; ++round)
        options.SwitchRounds += (round > 1 ? "," : "") + std::to_string(round);
    // An explicit --switch-rounds replaces that list. Without --switches, the count becomes 1 for
    // a non-empty list and 0 for an empty one, so --switch-rounds 1,3 sets SwitchCount to 1.
    if (command.isSet(QStringLiteral("switch-rounds"))) {
        options.SwitchRounds = command.value(QStringLiteral("switch-rounds")).toStdString();
        if (!command.isSet(QStringLiteral("switches")))
            options.SwitchCount = options.SwitchRounds.empty() ? 0 : 1;
    }
    options.NSStationary = command.isSet(QStringLiteral("ns-stationary"));
    // The fallbacks here are the values options already holds, so leaving an option unset keeps
    // its value.
    options.SkipRound = Number(command, "skip-round", 1, 45, options.SkipRound);
    options.RoverStart = Number(command, "rover-start", 1, 45, options.RoverStart);
    if (command.isSet(QStringLiteral("rover-replaces"))) {
        const QString replaces = command.value(QStringLiteral("rover-replaces")).toLower();
        if (replaces != QLatin1String("higher") && replaces != QLatin1String("lower"))
            throw UsageError("--rover-replaces must be higher or lower");
        options.RoverNextHigher = replaces == QLatin1String("higher");
    }
    options.LowByeStand = Number(command, "low-bye-stand", 1, 45, options.LowByeStand);
    // Text options are converted to Windows-1252. The default name joins the table count and the
    // type name, for example "7 table " followed by the type's name.
    options.Name = command.isSet(QStringLiteral("name"))
                       ? ToWindows1252(command.value(QStringLiteral("name")))
                       : std::to_string(options.Tables) + " table " + MitchellTypeName(options.MovementType);
    // Reference keeps the options' own value unless given, while page is always taken from the
    // option.
    if (command.isSet(QStringLiteral("reference")))
        options.Reference = ToWindows1252(command.value(QStringLiteral("reference")));
    options.Page = ToWindows1252(command.value(QStringLiteral("page")));
    return options;
}

int RunGenerateMitchell(const QStringList &arguments, Streams streams)
{
    CommandLine command("generate mitchell", "Generate a Mitchell-family movement as the Mitchell dialog does.",
                        "--tables N --type CODE|NAME [options] (--library LIB | -o FILE.mvt) [--json]");
    command.addJsonOption();
    AddOptions(command, kMitchellOptions);
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    // If isSet gives the same answer for both, then both or neither was given; exactly one is
    // required.
    if (command.isSet(QStringLiteral("library")) == command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    TMitchellOptions options;
    // Option errors are caught here so they end as usage errors, before Guarded runs.
    try {
        options = MitchellOptionsOf(command);
    } catch (const UsageError &error) {
        return command.usageError(streams, error.what());
    }
    return Guarded(streams, [&] {
        // A blank Mitchell movement of the chosen size and name is made first. MakeMitchell then
        // fills it using the Mitchell parameters read from the settings.
        TNewMovementOptions fresh;
        fresh.Kind = TNewMovementKind::Mitchell;
        fresh.Tables = options.Tables;
        fresh.Rounds = options.Rounds;
        fresh.Name = options.Name;
        std::unique_ptr<TMovementFile> movement = CreateNewMovement(fresh);
        const TMitchellParameters parameters = TMitchellParameters::Read(TSettings());
        MakeMitchell(*movement, options, parameters, command.appPath());
        // FileMovementAsAsked carries out --library or -o, and Saved reports the outcome and gives
        // the exit code.
        return Saved(command, streams, *movement, FileMovementAsAsked(command, *movement));
    });
}


// Every option of the Generate all Mitchells dialog.
constexpr OptionDef kAllMitchellsOptions[] = {
    {"from", "Range of tables from, 3 to 45.", "N"},
    {"to", "Range of tables to, 3 to 45.", "N"},
    {"odd", "Odd numbers of tables only.", nullptr},
    {"even", "Even numbers of tables only.", nullptr},
    {"type", "Movement type: its number or its name.", "CODE|NAME"},
    {"half-table", "Half table: none, ns (N-S missing) or ew (E-W missing).", "none|ns|ew"},
    {"at", "The half table's number (default: the highest table).", "N"},
    {"scrambled", "Scrambled Mitchells (one winner).", nullptr},
    {"barometer", "Boards are shared across the movement (barometer).", nullptr},
    {"ns-stationary", "N-S stationary (criss-cross and stagger Mitchells).", nullptr},
    {"rounds-less", "Rounds: the number of tables less N.", "N"},
    {"rounds", "Rounds: always N.", "N"},
    {"sets-less", "Board sets: the number of tables less N.", "N"},
    {"sets", "Board sets: always N.", "N"},
    {"rover-start", "N-S rover: the rover pair's start table (default 2).", "N"},
    {"rover-replaces", "N-S rover: the N-S pair replaced after the skip, higher or lower.", "higher|lower"},
    {"prefix", "Name prefix (default Gen Mitchell).", "TEXT"},
    {"no-tables", "Leave the tables out of the names.", nullptr},
    {"no-rounds", "Leave the rounds out of the names.", nullptr},
    {"no-sets", "Leave the sets out of the names.", nullptr},
    {"winners", "Put 1W or 2W into the names.", nullptr},
    {"web-rovers", "Web Mitchells with rounds and sets from --rounds-less to --rounds, each with a rover table; "
                   "the rover tables go to Rovers.txt in the library.", nullptr},
    {"library", "The library to fill.", "LIB"},
};

TAllMitchellsOptions AllMitchellsOptionsOf(const CommandLine &command)
{
    if (!command.isSet(QStringLiteral("from")) || !command.isSet(QStringLiteral("to"))
        || !command.isSet(QStringLiteral("type")))
        throw UsageError("--from, --to and --type are needed");
    // Exactly one of --odd and --even must be given, and Even then records which one.
    if (command.isSet(QStringLiteral("odd")) == command.isSet(QStringLiteral("even")))
        throw UsageError("give one of --odd and --even");
    TAllMitchellsOptions options;
    options.FromTables = Number(command, "from", 3, 45, 3);
    options.ToTables = Number(command, "to", 3, 45, 20);
    options.Even = command.isSet(QStringLiteral("even"));
    options.HalfTable = HalfTableChoice(command);
    options.MovementType = MitchellTypeArgument(command.value(QStringLiteral("type")));
    // The offered types depend only on parity and half table, not on the table range.
    const std::vector<int> offered = AllMitchellsTypes(options.Even, options.HalfTable);
    if (std::find(offered.begin(), offered.end(), options.MovementType) == offered.end())
        throw UsageError("type " + std::to_string(options.MovementType) + " is not offered for these numbers of "
                         "tables with this half table");
    // Scrambled is set before the type defaults are applied, while the --rounds and --sets
    // overrides come after them, so the user's values are applied last.
    options.Scrambled = command.isSet(QStringLiteral("scrambled"));
    ApplyAllMitchellsTypeDefaults(options);
    // --at is optional, and HalfAtHighest records whether it was left out.
    options.HalfAtHighest = !command.isSet(QStringLiteral("at"));
    options.HalfTableAt = Number(command, "at", 1, 45, 1);
    options.Barometer = command.isSet(QStringLiteral("barometer"));
    options.NSStationary = command.isSet(QStringLiteral("ns-stationary"));
    // The first field chooses between tables-less and fixed. --rounds-less N means the table count
    // minus N, and --rounds N means a fixed count. When both are given, --rounds is applied last
    // and wins.
    if (command.isSet(QStringLiteral("rounds-less")))
        options.Rounds = {true, Number(command, "rounds-less", 0, 45, 0), options.Rounds.Fixed};
    // With --web-rovers, --rounds is instead the top of the rover round range, so it does not set
    // Rounds here.
    if (command.isSet(QStringLiteral("rounds")) && !command.isSet(QStringLiteral("web-rovers")))
        options.Rounds = {false, options.Rounds.Less, Number(command, "rounds", 1, 45, 1)};
    if (command.isSet(QStringLiteral("sets-less")))
        options.Sets = {true, Number(command, "sets-less", 0, 45, 0), options.Sets.Fixed};
    // --sets likewise overrides --sets-less.
    if (command.isSet(QStringLiteral("sets")))
        options.Sets = {false, options.Sets.Less, Number(command, "sets", 1, 45, 1)};
    // An App Mitchell with a fixed number of board sets needs that number, taken at the lowest
    // table count, to pass IsSmallOddPrime.
    if (options.MovementType == mtAppMitchell && !IsSmallOddPrime(options.Sets.For(options.FromTables))
        && !options.Sets.FollowTables)
        throw UsageError(kPrimeSetsMessage);
    options.RoverStart = Number(command, "rover-start", 1, 45, options.RoverStart);
    // Any value other than "lower", in any case, means higher. Unlike the single Mitchell command,
    // no value is refused here.
    if (command.isSet(QStringLiteral("rover-replaces")))
        options.RoverNextHigher = command.value(QStringLiteral("rover-replaces")).toLower() != QLatin1String("lower");
    options.Prefix = ToWindows1252(command.value(QStringLiteral("prefix")));
    options.IncludeTables = !command.isSet(QStringLiteral("no-tables"));
    options.IncludeRounds = !command.isSet(QStringLiteral("no-rounds"));
    options.IncludeSets = !command.isSet(QStringLiteral("no-sets"));
    options.IncludeWinners = command.isSet(QStringLiteral("winners"));
    return options;
}

int RunGenerateAllMitchells(const QStringList &arguments, Streams streams)
{
    CommandLine command("generate all-mitchells",
                        "Fill a library with one Mitchell-family movement per number of tables of a range.",
                        "--from N --to N (--odd | --even) --type CODE [options] --library LIB [--json]");
    command.addJsonOption();
    AddOptions(command, kAllMitchellsOptions);
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    // --library is checked here because AllMitchellsOptionsOf does not look at it.
    if (!command.isSet(QStringLiteral("library")))
        return command.usageError(streams, "--library LIB is needed");
    TAllMitchellsOptions options;
    try {
        options = AllMitchellsOptionsOf(command);
    } catch (const UsageError &error) {
        return command.usageError(streams, error.what());
    }
    return Guarded(streams, [&] {
        // AllMitchellsTableCounts reports a problem with the range through message. A non-empty
        // message stops the command before the library index is opened.
        std::string message;
        AllMitchellsTableCounts(options, message);
        if (!message.empty()) {
            streams.err << message << "\n";
            return kExitFailure;
        }
        const std::string library = command.value(QStringLiteral("library")).toStdString();
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
        const TMitchellParameters parameters = TMitchellParameters::Read(TSettings());
        // numbers receives the library numbers of the movements made, and both outputs use it.
        std::vector<int> numbers;
        // --web-rovers switches to GenerateWebRovers, which makes Web Mitchells over a range of
        // rounds, each with a rover table, instead of one movement per number of tables.
        if (command.isSet(QStringLiteral("web-rovers"))) {
            // The rover range runs from --rounds-less (default 1) to --rounds (default the start).
            // For example, --rounds-less 5 --rounds 7 gives 5 to 7.
            const int from = Number(command, "rounds-less", 1, 45, 1);
            const int to = Number(command, "rounds", 1, 45, from);
            numbers = GenerateWebRovers(options, from, to, parameters, command.appPath(), library, *index);
        } else {
            numbers = GenerateAllMitchells(options, parameters, command.appPath(), library, *index);
        }
        if (command.json()) {
            QJsonArray made;
            for (int number : numbers)
                made.append(number);
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("library"), QString::fromStdString(library)},
                                                             {QStringLiteral("numbers"), made}}));
            return kExitOk;
        }
        // Text output reopens each movement that was made, from its library path, to print its
        // number and the first line of its name.
        for (int number : numbers) {
            std::unique_ptr<TMovementFile> movement =
                TMovementFile::Create(ResolveCase(MovementFilePath(command.appPath(), library, number)));
            streams.out << number << "\t" << Shown(FirstCommaTextLine(movement->GetHeader()->Name)) << "\n";
        }
        return kExitOk;
    });
}

int RunGenerateStandard(const QStringList &arguments, Streams streams)
{
    CommandLine command("generate standard",
                        "Add the shipped Mitchells (every type the Mitchell dialog offers, at its defaults), "
                        "Howells and individuals Mitchells to a library and check each one; exits with 1 when a "
                        "movement fails the checks.",
                        "--library LIB [--from N] [--to N]");
    command.addOption({QStringLiteral("library"), QStringLiteral("The library to fill."), QStringLiteral("LIB")});
    command.addOption({QStringLiteral("from"), QStringLiteral("Fewest tables (default 3)."), QStringLiteral("N")});
    command.addOption({QStringLiteral("to"), QStringLiteral("Most tables (default 20)."), QStringLiteral("N")});
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    if (!command.isSet(QStringLiteral("library")))
        return command.usageError(streams, "--library LIB is needed");
    int from = 3;
    int to = 20;
    try {
        // Both ends default to 3 and 20 and must lie between 3 and kMaxMitchellTables.
        from = Number(command, "from", 3, kMaxMitchellTables, 3);
        to = Number(command, "to", 3, kMaxMitchellTables, 20);
    } catch (const UsageError &error) {
        return command.usageError(streams, error.what());
    }
    return Guarded(streams, [&] {
        const std::string library = command.value(QStringLiteral("library")).toStdString();
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
        // made counts the Mitchells through the out parameter, and the count of Howells is added
        // afterwards.
        int made = 0;
        const std::vector<std::string> problems =
            GenerateStandardMitchells(command.appPath(), library, *index, from, to, made);
        made += GenerateStandardHowells(command.appPath(), library, *index);
        for (const std::string &problem : problems)
            streams.err << Shown(problem) << "\n";
        streams.out << "Made " << made << " movements in " << library << "\n";
        // Problems are printed only after both generators have run, and only the exit code
        // reflects them.
        return problems.empty() ? kExitOk : kExitFailure;
    });
}

// Each entry gives a subcommand's name, its help line and its handler.
const SubcommandInfo kSubcommands[] = {
    {"mitchell", "Generate one Mitchell-family movement.", RunGenerateMitchell},
    {"all-mitchells", "Generate one Mitchell-family movement per number of tables into a library.",
     RunGenerateAllMitchells},
    {"standard", "Add the shipped Mitchells, Howells and individuals Mitchells to a library, each checked.",
     RunGenerateStandard},
    {"howell", "Generate a Howell-family movement from its first round, or search for a first round.",
     RunGenerateHowell},
    {"individuals-mitchell", "Generate an individuals Mitchell.", RunGenerateIndividualsMitchell},
};

} // namespace

int RunGenerate(const QStringList &arguments, Streams streams)
{
    return RunSubcommand("generate", "Generate movements.", kSubcommands, arguments, streams);
}

} // namespace tavrin::cli
