/*
 * Implements two generate subcommands, each of which reads its options into an options record and
 * then builds and files a movement. The Howell command goes in this order: it builds new-movement
 * options, optionally searches for a pairs round 1, creates a fresh movement and puts the asked or
 * found round 1 into it. It then derives Howell options from the movement's header and saves the
 * result through SaveHowell. The individuals Mitchell command reads all its options up front,
 * builds a header from them, and lets MakeIndividualsMitchell fill the movement. Bad option values
 * travel as UsageError and become usage messages in the run functions; the rest of the work runs
 * inside Guarded.
 */
#include "cli/commands.h"
#include "cli/generateoptions.h"
#include "cli/librarydata.h"

#include "generators/howell.h"
#include "generators/howellsearch.h"
#include "generators/imitchell.h"
#include "generators/newmovement.h"
#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"
#include "store/settings.h"

#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Options of generate howell, registered in this order by AddOptions; an entry whose last field is
// nullptr is a switch that takes no value.
constexpr OptionDef kHowellOptions[] = {
    {"tables", "Number of tables: 3 to 45 for pairs, 2 to 45 for individuals (default players / 4).", "N"},
    {"rounds", "Number of rounds (default: 2 x tables - 1 for pairs, players - 1 for individuals).", "N"},
    {"round1", "Round 1, one item a table: \"NS-EW/SET\" for pairs, \"N-S-E-W/SET\" for individuals "
               "(default: the new movement's first round).", "ITEMS"},
    {"lowest-stationary", "The lowest number that stays where it is (default rounds + 1).", "N"},
    {"stanzas", "Make 3 or 5 stanzas when the pairs and rounds allow them.", "3|5"},
    {"class", "pairs or individuals (default pairs).", "CLASS"},
    {"players", "Number of players of an individuals movement, 8 to 90.", "N"},
    {"name", "The movement's name (default \"<tables> table Howell\").", "TEXT"},
    {"reference", "The reference.", "TEXT"},
    {"page", "The reference page.", "TEXT"},
    {"find", "Search for a pairs round 1 that makes a Howell in which no two pairs meet twice and no pair "
             "plays a set twice (with --stanzas, in the stanza rotation); print it, and file the movement "
             "when --library or -o is given.", nullptr},
    {"time-limit", "Seconds the search may take (default 60).", "N"},
    {"library", "File the movement in this library under its next free number.", "LIB"},
    {"o", "Write the movement to this file instead.", "FILE.mvt"},
};

// Builds and checks the new-movement options in an order that matters. The class comes first,
// because only an individuals movement reads --players. The players defaults come before --tables,
// so their result becomes the tables fallback. The tables defaults come before --rounds for the
// same reason. Any text from CheckNewMovement is rethrown as UsageError.
TNewMovementOptions NewHowellOf(const CommandLine &command)
{
    TNewMovementOptions fresh;
    fresh.Kind = TNewMovementKind::Howell;
    if (command.isSet(QStringLiteral("class"))) {
        const std::optional<int> movementClass = ParseClass(command.value(QStringLiteral("class")));
        if (!movementClass)
            throw UsageError("--class must be pairs or individuals");
        // ParseClass returns the class as an int; the header field is one byte wide.
        fresh.MovementClass = static_cast<std::uint8_t>(*movementClass);
    }
    if (fresh.MovementClass == mcIndividuals) {
        // Bounds here are only 0 to 99; CheckNewMovement judges the value afterwards.
        fresh.Players = Number(command, "players", 0, 99, 0);
        ApplyPlayersDefaults(fresh);
    }
    // The fallback is whatever the defaults left in fresh.Tables, so an individuals movement gets
    // its tables from its players unless --tables overrides them.
    fresh.Tables = Number(command, "tables", 0, 99, fresh.Tables);
    ApplyTablesDefaults(fresh);
    fresh.Rounds = Number(command, "rounds", 0, 99, fresh.Rounds);
    // The name is stored in Windows-1252; without --name, 7 tables give "7 table Howell".
    fresh.Name = command.isSet(QStringLiteral("name")) ? ToWindows1252(command.value(QStringLiteral("name")))
                                                       : std::to_string(fresh.Tables) + " table Howell";
    const std::string problem = CheckNewMovement(fresh);
    if (!problem.empty())
        throw UsageError(problem);
    return fresh;
}

// Starts from the Howell defaults for the movement's header and rounds, so the movement's round 1
// must already be in place. --lowest-stationary falls back to that default LowStay. It is checked
// by LowStayProblem only for pairs; individuals take the number as given.
THowellOptions HowellOptionsOf(const CommandLine &command, const TMovementFile &movement,
                               const TNewMovementOptions &fresh)
{
    THowellOptions options;
    ApplyHowellDefaults(*movement.GetHeader(), fresh.Rounds, options);
    if (command.isSet(QStringLiteral("lowest-stationary"))) {
        options.LowStay = Number(command, "lowest-stationary", 0, 99, options.LowStay);
        const std::string problem =
            fresh.MovementClass == mcPairs ? LowStayProblem(fresh.Tables, options.LowStay) : std::string();
        if (!problem.empty())
            throw UsageError(problem);
    }
    options.Name = fresh.Name;
    // Reference and page are read whether or not the options were given, and converted to
    // Windows-1252.
    options.Reference = ToWindows1252(command.value(QStringLiteral("reference")));
    options.Page = ToWindows1252(command.value(QStringLiteral("page")));
    return options;
}

// For example StanzasRefusal(5, 7, 10) gives "5 stanzas are not offered for 7 tables and 10
// rounds".
std::string StanzasRefusal(int stanzas, int tables, int rounds)
{
    return std::to_string(stanzas) + " stanzas are not offered for " + std::to_string(tables) + " tables and "
           + std::to_string(rounds) + " rounds";
}

// Replaces the default round 1 by --round1 or by the search's.
void PutAskedFirstRound(const CommandLine &command, TMovementFile &movement,
                        const std::vector<tTableRecord> &found)
{
    // found is empty unless a search ran; a parsed --round1 replaces it.
    std::vector<tTableRecord> firstRound = found;
    if (command.isSet(QStringLiteral("round1"))) {
        const bool individuals = movement.GetHeader()->MovementClass == mcIndividuals;
        const std::optional<std::vector<tTableRecord>> parsed =
            ParseFirstRound(command.value(QStringLiteral("round1")).toStdString(), individuals);
        // ParseFirstRound gives no value when an item does not match the class's item form.
        if (!parsed)
            throw UsageError(individuals ? "--round1 items are N-S-E-W/SET" : "--round1 items are NS-EW/SET");
        firstRound = *parsed;
    }
    // With neither --round1 nor a search result, the round 1 made by CreateNewMovement stays.
    if (firstRound.empty())
        return;
    // One item a table: a 7 table movement needs exactly 7 items.
    if (static_cast<int>(firstRound.size()) != movement.GetHeader()->Tables)
        throw UsageError("--round1 must give " + std::to_string(movement.GetHeader()->Tables) + " tables");
    PutHowellFirstRound(movement, firstRound);
}

// Runs the search; an empty round when nothing was found.
std::vector<tTableRecord> Search(const CommandLine &command, const TNewMovementOptions &fresh, Streams streams)
{
    // The search knows only pairs movements.
    if (fresh.MovementClass != mcPairs)
        throw UsageError("--find searches pairs movements");
    THowellSearch search;
    search.Tables = fresh.Tables;
    search.Rounds = fresh.Rounds;
    // The time limit is 1 to 86400 seconds, 60 when not given.
    search.TimeLimit = std::chrono::seconds(Number(command, "time-limit", 1, 86400, 60));
    // 0 stands for no --stanzas given.
    search.Stanzas = Number(command, "stanzas", 3, 5, 0);
    // A stanza count is taken only when it equals what StanzasOffered gives for these tables and
    // rounds.
    if (search.Stanzas != 0 && search.Stanzas != StanzasOffered(search.Tables, search.Rounds))
        throw UsageError(StanzasRefusal(search.Stanzas, search.Tables, search.Rounds));
    // Without stanzas the rounds must lie from tables + 1 to 2 x tables - 1; 7 tables allow 8 to
    // 13 rounds.
    if (search.Stanzas == 0 && (search.Rounds <= search.Tables || search.Rounds > 2 * search.Tables - 1))
        throw UsageError("--find needs more rounds than tables, and at most 2 x tables - 1, or --stanzas");
    const THowellSearchResult result = FindHowellFirstRound(search);
    const std::string round = FirstRoundText(result.FirstRound);
    // JSON is printed whether or not a round was found; "found" is true when the round is
    // non-empty.
    if (command.json()) {
        PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("round1"), QString::fromStdString(round)},
                                                         {QStringLiteral("found"), !result.FirstRound.empty()},
                                                         {QStringLiteral("exhausted"), result.Exhausted},
                                                         {QStringLiteral("tried"), result.Tried},
                                                         {QStringLiteral("milliseconds"),
                                                          static_cast<qint64>(result.Took.count())}}));
    } else if (result.FirstRound.empty()) {
        // Exhausted separates a search that proved there is no such round from one that ran out of
        // time.
        streams.err << (result.Exhausted ? "There is no such round 1 for " : "No round 1 found in time for ")
                    << fresh.Tables << " tables and " << fresh.Rounds << " rounds\n";
    } else {
        streams.out << round << "\n";
    }
    // An empty vector tells the caller that nothing was found.
    return result.FirstRound;
}

} // namespace

// Runs generate howell. It checks the combinations of options and builds the new-movement options
// before Guarded, so these errors print as usage. A search alone only prints its round; with a
// destination, the round found feeds the movement being made.
int RunGenerateHowell(const QStringList &arguments, Streams streams)
{
    CommandLine command("generate howell", "Generate a Howell-family movement from its first round as the Howell "
                                           "dialog does, or search for a first round.",
                        "--tables N [--rounds N] [--round1 ITEMS] [options] (--library LIB | -o FILE.mvt) [--json]\n"
                        "       tavrin generate howell --find --tables N [--rounds N [--stanzas 3|5]] [--library LIB | -o FILE.mvt]");
    command.addJsonOption();
    AddOptions(command, kHowellOptions);
    // When parsing yields an exit code, the command ends with it.
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    const bool find = command.isSet(QStringLiteral("find"));
    const bool library = command.isSet(QStringLiteral("library"));
    // A movement goes to either a library or a file, never both.
    if (library && command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    // A destination is optional only with --find, which can just print its round.
    if (!find && !library && !command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    if (find && command.isSet(QStringLiteral("round1")))
        return command.usageError(streams, "--find makes round 1 itself");
    TNewMovementOptions fresh;
    // Usage errors found before Guarded are reported here with the usage message.
    try {
        fresh = NewHowellOf(command);
    } catch (const UsageError &error) {
        return command.usageError(streams, error.what());
    }
    return Guarded(streams, [&] {
        try {
            std::vector<tTableRecord> found;
            if (find) {
                found = Search(command, fresh, streams);
                // Nothing found ends the command as a failure; the search has already said why.
                if (found.empty())
                    return kExitFailure;
                if (!library && !command.isSet(QStringLiteral("o")))
                    return kExitOk;
            }
            // The movement is created from the same options that the search used, so its table
            // count matches the found round.
            std::unique_ptr<TMovementFile> movement = CreateNewMovement(fresh);
            // Round 1 is replaced before HowellOptionsOf, which reads the header.
            PutAskedFirstRound(command, *movement, found);
            THowellOptions options = HowellOptionsOf(command, *movement, fresh);
            // Stanzas are read and checked again, because without --find the search never checked
            // them.
            const int stanzas = Number(command, "stanzas", 3, 5, 0);
            if (stanzas != 0 && stanzas != StanzasOffered(fresh.Tables, fresh.Rounds))
                throw UsageError(StanzasRefusal(stanzas, fresh.Tables, fresh.Rounds));
            // Answers SaveHowell's questions: with --stanzas 3 it agrees only to
            // kThreeStanzasQuestion, otherwise only to kFiveStanzasQuestion.
            const auto ask = [stanzas](const std::string &question) {
                return question == (stanzas == 3 ? kThreeStanzasQuestion : kFiveStanzasQuestion);
            };
            std::string refusal;
            // Move amounts come from the user's settings.
            const TMoveAmounts amounts = ReadHowellAmounts(TSettings());
            // On failure SaveHowell leaves its reason in refusal, which is printed as the error.
            if (!SaveHowell(*movement, options, amounts, command.appPath(), ask, refusal)) {
                streams.err << refusal << "\n";
                return kExitFailure;
            }
            // The returned number is the library number used when filing into a library.
            const int number = FileMovementAsAsked(command, *movement);
            // A search run without JSON has already printed its round, so the "Saved as" line is
            // left out.
            return find && !command.json() ? kExitOk : Saved(command, streams, *movement, number);
        } catch (const UsageError &error) {
            return command.usageError(streams, error.what());
        }
    });
}

namespace {

// Options of generate individuals-mitchell, registered in this order; entries whose last field is
// nullptr are switches.
constexpr OptionDef kIMitchellOptions[] = {
    {"tables", "Number of tables, an odd number from 3 to 45.", "N"},
    {"rounds", "Number of rounds, 1 to 45 (default: the tables).", "N"},
    {"moves", "Tables moved a round by North, South, East, West and the boards (default: the stored moves, "
              "at first 1,-1,2,-2,0).", "N,S,E,W,B"},
    {"partnerships", "Partnerships a round: 1, 2 or 3 (default 1).", "1|2|3"},
    {"swap", "With two partnerships: east-south, west-south, east-north or west-north (default east-south).",
     "SEATS"},
    {"stationary", "With three partnerships: the player who stays, north, south, east or west (default north).",
     "SEAT"},
    {"anticlockwise", "With three partnerships: the second rotates anti-clockwise.", nullptr},
    {"unique", "Use unique numbers: North 1..T, East T+1..2T, South 2T+1..3T, West 3T+1..4T "
               "(always with 2 or 3 partnerships).", nullptr},
    {"add", "Add counts to each seat's numbers, without unique numbers.", "N,E,S,W"},
    {"set-no", "Board set number on table 1 in round 1 (default 1).", "N"},
    {"barometer", "Boards are shared across the movement (barometer).", nullptr},
    {"name", "The movement's name (default \"<tables> table individuals Mitchell\").", "TEXT"},
    {"reference", "The reference (default None).", "TEXT"},
    {"page", "The reference page.", "TEXT"},
    {"library", "File the movement in this library under its next free number.", "LIB"},
    {"o", "Write the movement to this file instead.", "FILE.mvt"},
};

// Splits the option's value on commas and reads each trimmed item as a number from -99 to 99. It
// stops at the first bad item, so any bad item or a wrong count fails. With count 5, "1,-1,2,x,0"
// yields three numbers and throws; six good items throw too.
std::vector<int> NumberList(const CommandLine &command, const char *option, std::size_t count)
{
    std::vector<int> numbers;
    for (const QString &item : command.value(QString::fromLatin1(option)).split(QLatin1Char(','))) {
        const std::optional<int> number = ParseNumber(item.trimmed(), -99, 99);
        if (!number)
            break;
        numbers.push_back(*number);
    }
    if (numbers.size() != count)
        throw UsageError("--" + std::string(option) + " needs " + std::to_string(count)
                         + " whole numbers from -99 to 99, comma separated");
    return numbers;
}

// Matches the option's value, ignoring case, against the choices and returns its position. For the
// swap choices, "West-North" gives 3. An unset option reads as empty text and gives 0, the first
// choice, and an unknown word throws.
int Choice(const CommandLine &command, const char *option, std::initializer_list<const char *> choices)
{
    const QString text = command.value(QString::fromLatin1(option)).toLower();
    if (text.isEmpty())
        return 0;
    int index = 0;
    for (const char *choice : choices) {
        if (text == QLatin1String(choice))
            return index;
        ++index;
    }
    throw UsageError("--" + std::string(option) + " is not one of the choices");
}

// Reads every individuals Mitchell option into one record, throwing UsageError on the first bad
// one.
TIMitchellOptions IMitchellOptionsOf(const CommandLine &command)
{
    if (!command.isSet(QStringLiteral("tables")))
        throw UsageError("--tables is needed");
    TIMitchellOptions options;
    // The fallback is never used, because --tables was required just above.
    options.Tables = Number(command, "tables", 2, 45, 0);
    // The rounds default to the number of tables.
    options.Rounds = Number(command, "rounds", 1, 45, options.Tables);
    // The stored moves are the default; --moves replaces them in the order N, S, E, W, B.
    options.Moves = TIMitchellMoves::Read(TSettings());
    if (command.isSet(QStringLiteral("moves"))) {
        const std::vector<int> moves = NumberList(command, "moves", 5);
        options.Moves = {moves[0], moves[1], moves[2], moves[3], moves[4]};
    }
    options.Partnerships = Number(command, "partnerships", 1, 3, 1);
    options.Swap = Choice(command, "swap", {"east-south", "west-south", "east-north", "west-north"});
    options.Staying = Choice(command, "stationary", {"north", "south", "east", "west"});
    options.Clockwise = !command.isSet(QStringLiteral("anticlockwise"));
    // Two or three partnerships always use unique numbers, even without --unique.
    options.Unique = command.isSet(QStringLiteral("unique")) || options.Partnerships > 1;
    // The --add counts only apply without unique numbers; the order on the command line is N, E,
    // S, W.
    if (command.isSet(QStringLiteral("add"))) {
        if (options.Unique)
            throw UsageError("--add counts are for movements without unique numbers");
        const std::vector<int> adds = NumberList(command, "add", 4);
        options.AddNorth = adds[0];
        options.AddEast = adds[1];
        options.AddSouth = adds[2];
        options.AddWest = adds[3];
    }
    options.SetNo = Number(command, "set-no", 1, 45, 1);
    options.Barometer = command.isSet(QStringLiteral("barometer"));
    options.Name = command.isSet(QStringLiteral("name"))
                       ? ToWindows1252(command.value(QStringLiteral("name")))
                       : std::to_string(options.Tables) + " table individuals Mitchell";
    // Without --reference the record keeps its own default reference.
    if (command.isSet(QStringLiteral("reference")))
        options.Reference = ToWindows1252(command.value(QStringLiteral("reference")));
    options.Page = ToWindows1252(command.value(QStringLiteral("page")));
    return options;
}

} // namespace

// Runs generate individuals-mitchell: it checks the destination and reads the options, builds a
// header for an individuals Mitchell, lets MakeIndividualsMitchell fill the movement, then files
// and reports it.
int RunGenerateIndividualsMitchell(const QStringList &arguments, Streams streams)
{
    CommandLine command("generate individuals-mitchell",
                        "Generate an individuals Mitchell as the individuals Mitchell dialog does.",
                        "--tables N [--rounds N] [options] (--library LIB | -o FILE.mvt) [--json]");
    command.addJsonOption();
    AddOptions(command, kIMitchellOptions);
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    // Equal answers mean both or neither were given; exactly one destination is needed.
    if (command.isSet(QStringLiteral("library")) == command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    TIMitchellOptions options;
    try {
        options = IMitchellOptionsOf(command);
    } catch (const UsageError &error) {
        return command.usageError(streams, error.what());
    }
    return Guarded(streams, [&] {
        // The header is derived from the options: four players a table and one board set a round,
        // so 7 tables and 7 rounds give 28 players and 7 sets.
        TNewMovementOptions fresh;
        fresh.MovementClass = mcIndividuals;
        fresh.Kind = TNewMovementKind::Mitchell;
        fresh.Tables = options.Tables;
        fresh.Players = 4 * options.Tables;
        fresh.Rounds = options.Rounds;
        fresh.Sets = options.Rounds;
        fresh.Name = options.Name;
        std::unique_ptr<TMovementFile> movement = TMovementFile::CreateNew({}, NewMovementHeader(fresh));
        // A non-empty refusal means the movement could not be made; it is printed and the command
        // fails.
        const std::string refusal = MakeIndividualsMitchell(*movement, options, command.appPath());
        if (!refusal.empty()) {
            streams.err << refusal << "\n";
            return kExitFailure;
        }
        return Saved(command, streams, *movement, FileMovementAsAsked(command, *movement));
    });
}

} // namespace tavrin::cli
