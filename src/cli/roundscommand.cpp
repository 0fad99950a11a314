/*
 * Generates one round of a movement file from another round, using rules for pair or player
 * numbers and for board sets, then saves the file in place or under -o. RunRounds loads the
 * movement before reading the options, because RoundsOptionsOf needs its header. The class decides
 * which options are allowed, and the players and board-set counts set the rule defaults. The
 * helpers throw problems as UsageError, which RunRounds turns into usage errors. Refusals from the
 * generator go to standard error and end with a failure exit.
 */
#include "cli/commands.h"
#include "cli/generateoptions.h"

#include "generators/roundgen.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

namespace tavrin::cli {

namespace {

// The third field is the option's value name; anticlockwise is the one entry without one.
constexpr OptionDef kRoundsOptions[] = {
    {"round", "The round to generate.", "N"},
    {"from", "The round it is made from.", "M"},
    {"pairs", "Pair rule: copy, increment, decrement or ignore (default copy).", "RULE"},
    {"players", "Player rule of an individuals movement: copy, rotate, increment, decrement or ignore "
                "(default copy).", "RULE"},
    {"sets", "Board set rule: copy, increment, decrement or ignore (default copy).", "RULE"},
    {"limit", "Pair or player numbers: the maximum (increment) or minimum (decrement) "
              "(default: the players, or 1).", "N"},
    {"becomes", "Pair or player numbers: what a number past the limit becomes (default: 1, or the players).", "N"},
    {"repeat", "Pair or player numbers: how many steps (default 1).", "N"},
    {"set-limit", "Board sets: the maximum or minimum (default: the board sets, or 1).", "N"},
    {"set-becomes", "Board sets: what a set past the limit becomes (default: 1, or the board sets).", "N"},
    {"set-repeat", "Board sets: how many steps (default 1).", "N"},
    {"tables", "Only these tables, such as \"1,3-6, 8\" (default all).", "LIST"},
    {"directions", "Pairs: the directions the rule applies to, ns, ew or ns,ew (default both).", "LIST"},
    {"seats", "Individuals: the seats the rule applies to, from n,s,e,w (default all four).", "LIST"},
    {"unticked", "What the other directions or seats get: copy (the source's) or ignore (keep the target's); "
                 "default ignore under the copy rule, else copy.", "copy|ignore"},
    {"anticlockwise", "Individuals: rotate anti-clockwise.", nullptr},
    {"o", "Write the changed movement to this file instead of the one read.", "FILE.mvt"},
};

// Case is ignored, and an unset or empty rule means copy. rotate is accepted only where players is
// true, so --sets rotate throws.
int RuleOf(const CommandLine &command, const char *option, bool players)
{
    const QString text = command.value(QString::fromLatin1(option)).toLower();
    if (text.isEmpty() || text == QLatin1String("copy"))
        return rrCopy;
    if (text == QLatin1String("increment"))
        return rrIncrement;
    if (text == QLatin1String("decrement"))
        return rrDecrement;
    if (text == QLatin1String("ignore"))
        return rrIgnore;
    if (players && text == QLatin1String("rotate"))
        return rrRotate;
    throw UsageError("--" + std::string(option) + " is not one of its rules");
}

TNumberRule NumberRuleOf(const CommandLine &command, int rule, int count, const char *limit, const char *becomes,
                         const char *repeat)
{
    // ApplyRuleDefaults first sets defaults from the count, players or board sets. The given
    // options are then read through Number: limit and becomes from 1 to 90, repeat from 1 to 45.
    TNumberRule numbers{rule};
    ApplyRuleDefaults(numbers, count);
    numbers.Limit = Number(command, limit, 1, 90, numbers.Limit);
    numbers.Becomes = Number(command, becomes, 1, 90, numbers.Becomes);
    numbers.Repeat = Number(command, repeat, 1, 45, numbers.Repeat);
    return numbers;
}

// The items of a comma list that are among `names`, each ticked by its position.
std::vector<bool> Ticked(const CommandLine &command, const char *option, const QStringList &names)
{
    // When the option is not given, every item is ticked. When it is given, all items start
    // unticked and only the listed ones are ticked. For example, --seats "N, e" ticks positions 0
    // and 2, since items are lowercased and trimmed. An unknown item throws with the list of
    // allowed names, and a repeated item does no harm.
    std::vector<bool> ticked(names.size(), !command.isSet(QString::fromLatin1(option)));
    if (!command.isSet(QString::fromLatin1(option)))
        return ticked;
    for (const QString &item : command.value(QString::fromLatin1(option)).toLower().split(QLatin1Char(','))) {
        const qsizetype position = names.indexOf(item.trimmed());
        if (position < 0)
            throw UsageError("--" + std::string(option) + " takes " + names.join(QLatin1Char(',')).toStdString());
        ticked[position] = true;
    }
    return ticked;
}

TRoundGenOptions RoundsOptionsOf(const CommandLine &command, const TMovementRecord &header)
{
    // Both options are required, and this is checked before the class-specific checks.
    if (!command.isSet(QStringLiteral("round")) || !command.isSet(QStringLiteral("from")))
        throw UsageError("--round and --from are needed");
    const bool individuals = header.MovementClass == mcIndividuals;
    // Options that belong to the other class are refused rather than ignored.
    if (individuals ? command.isSet(QStringLiteral("pairs")) || command.isSet(QStringLiteral("directions"))
                    : command.isSet(QStringLiteral("players")) || command.isSet(QStringLiteral("seats")))
        throw UsageError(individuals ? "an individuals movement takes --players and --seats"
                                     : "a pairs movement takes --pairs and --directions");
    TRoundGenOptions options;
    // Both rounds must be from 0 to 99. The default of 0 is never used, since both options were
    // checked above.
    options.Round = Number(command, "round", 0, 99, 0);
    options.FromRound = Number(command, "from", 0, 99, 0);
    const int rule = individuals ? RuleOf(command, "players", true) : RuleOf(command, "pairs", false);
    // The number rule takes its defaults from the header's players count, and the set rule from
    // its board-set count.
    options.Numbers = NumberRuleOf(command, rule, header.Players, "limit", "becomes", "repeat");
    options.Sets = NumberRuleOf(command, RuleOf(command, "sets", false), header.BrdSets, "set-limit", "set-becomes",
                                "set-repeat");
    // The table list is passed on as unparsed text. AllTables is true only when --tables is
    // missing.
    options.AllTables = !command.isSet(QStringLiteral("tables"));
    options.Tables = command.value(QStringLiteral("tables")).toStdString();
    const QString unticked = command.value(QStringLiteral("unticked")).toLower();
    if (!unticked.isEmpty() && unticked != QLatin1String("copy") && unticked != QLatin1String("ignore"))
        throw UsageError("--unticked must be copy or ignore");
    // Without --unticked, ignore is chosen only for a pairs movement under the copy rule. For
    // example, pairs with --pairs increment gets copy, and individuals always get copy.
    options.UntickedIgnore = unticked.isEmpty() ? rule == rrCopy && !individuals : unticked == QLatin1String("ignore");
    if (individuals) {
        const std::vector<bool> seats = Ticked(command, "seats", {"n", "s", "e", "w"});
        // The four flags are copied in n, s, e, w order.
        std::copy(seats.begin(), seats.end(), options.Seats);
    } else {
        const std::vector<bool> directions = Ticked(command, "directions", {"ns", "ew"});
        // The first direction, ns, goes to North and the second, ew, to East.
        options.North = directions[0];
        options.East = directions[1];
    }
    options.Clockwise = !command.isSet(QStringLiteral("anticlockwise"));
    return options;
}

} // namespace

int RunRounds(const QStringList &arguments, Streams streams)
{
    CommandLine command("rounds", "Generate one round of a movement from another by rule, as the round generator "
                                  "does, and save the movement.",
                        "FILE.mvt --round N --from M [rules] [--tables LIST] [-o OUT.mvt]");
    AddOptions(command, kRoundsOptions);
    if (auto exitCode = command.parse(arguments, streams, 1, 1))
        return *exitCode;
    return Guarded(streams, [&] {
        // The movement is loaded first because its header decides which options are allowed and
        // what their defaults are.
        std::unique_ptr<TMovementFile> movement = TMovementFile::Create(command.positional().front().toStdString());
        const TMovementRecord &header = *movement->GetHeader();
        TRoundGenOptions options;
        // Only UsageError is caught here and turned into a usage exit; any other exception is left
        // to Guarded.
        try {
            options = RoundsOptionsOf(command, header);
        } catch (const UsageError &error) {
            return command.usageError(streams, error.what());
        }
        const bool individuals = header.MovementClass == mcIndividuals;
        std::string refusal;
        // For individuals, a round or source round above the header's round count is refused here
        // before the generator runs. Pairs rounds are left to ProcessPairsRound.
        if (individuals && (options.Round > header.Rounds || options.FromRound > header.Rounds))
            refusal = kRoundTooHighMessage;
        else
            refusal = individuals ? ProcessIndividualsRound(*movement, options) : ProcessPairsRound(*movement, options);
        // An empty refusal means the round was made. Otherwise the command ends without saving.
        if (!refusal.empty()) {
            streams.err << refusal << "\n";
            return kExitFailure;
        }
        // -o renames the movement before Save, so the file that was read stays unchanged. Without
        // -o, that file is overwritten.
        if (command.isSet(QStringLiteral("o")))
            movement->SetFileName(command.value(QStringLiteral("o")).toStdString());
        movement->Save();
        streams.out << "Round " << options.Round << " made from round " << options.FromRound << "; saved as "
                    << movement->FileName() << "\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
