/*
 * Runs the balance command on a pairs movement. The options are checked in two stages: ReadOptions
 * checks what needs no movement, then CompleteOptions fills in the defaults from the movement
 * header and the settings. TBalanceSearch runs with a throttled progress line on a terminal's
 * standard error and a SIGINT handler that sets g_interrupted for the search to see. With --save,
 * a pattern that improves the movement is written and saved. The result is printed as text or
 * JSON, and the exit code is 3 when nothing was found, or when --save wrote nothing.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"
#include "cli/movementargument.h"

#include "analysis/balance.h"
#include "analysis/balancesearch.h"
#include "analysis/figures.h"
#include "store/movementfile.h"
#include "store/settings.h"

#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace tavrin::cli {

namespace {

// The search found nothing to write; 1 and 2 stay the command's error and usage codes.
constexpr int kExitNothingFound = 3;
// The progress line is redrawn at most every 200 ms; the first draw is immediate.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

// Ctrl-C asks the search to stop; a second one ends the program as usual.
std::atomic<bool> g_interrupted{false};
// A signal handler may only touch lock-free atomics, so the build fails rather than use a flag
// that takes a lock.
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only store a lock-free flag");

extern "C" void OnInterrupt(int)
{
    // The handler only sets the flag; the search passed g_interrupted is the one that stops.
    g_interrupted.store(true);
}

class InterruptScope
{
public:
    // The flag is cleared first so that a Ctrl-C from an earlier search in the same process does
    // not stop this one.
    InterruptScope()
    {
        g_interrupted.store(false);
        struct sigaction action = {};
        action.sa_handler = OnInterrupt;
        // SA_RESETHAND puts back the default action once the handler has run, which is how a
        // second Ctrl-C ends the program.
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        // The previous action is kept in m_previous and put back by the destructor, so the handler
        // is active only for the life of the scope.
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptScope() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptScope(const InterruptScope &) = delete;
    InterruptScope &operator=(const InterruptScope &) = delete;

private:
    struct sigaction m_previous = {};
};

struct Request {
    TBalanceOptions Options;
    bool StartAtLastBest = false;
    bool Save = false;
};

std::optional<int> ParseType(const QString &text)
{
    // The index where a name matches is the type number returned, so the names must stay in the
    // order of the type numbers. The match ignores case, so "Barometer" is accepted.
    const char *const names[kBalanceTypes] = {"rounds", "tables", "barometer", "random"};
    for (int type = 0; type < kBalanceTypes; ++type) {
        if (text.compare(QLatin1String(names[type]), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

const char *OutcomeName(TBalanceOutcome outcome)
{
    switch (outcome) {
    case TBalanceOutcome::Exhausted:
        return "exhausted";
    case TBalanceOutcome::Limit:
        return "limit";
    case TBalanceOutcome::Perfect:
        return "perfect";
    case TBalanceOutcome::Changed:
        return "changed";
    case TBalanceOutcome::Stopped:
        return "stopped";
    case TBalanceOutcome::NoSwitching:
        return "no-switching";
    case TBalanceOutcome::Accepted:
        return "accepted";
    case TBalanceOutcome::NoBalanceFound:
        return "no-balance";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::string OutcomeText(const TBalanceResult &result)
{
    // A message set by the search takes the place of every text below.
    if (!result.Message.empty())
        return result.Message;
    // A barometer search cut short before any start reached the quality asked for has no pattern,
    // so the best quality reached is reported with two decimals.
    if (result.Type == btBarometer && !result.HasPattern
        && (result.Outcome == TBalanceOutcome::Stopped || result.Outcome == TBalanceOutcome::Limit)) {
        return std::string(result.Outcome == TBalanceOutcome::Stopped ? "The search was stopped"
                                                                      : "The search ended after the steps asked for")
               + " before a start reached the quality asked for; the best quality so far is "
               + FormatFixed(result.BestQuality, 2, 0);
    }
    switch (result.Outcome) {
    case TBalanceOutcome::Exhausted:
        return result.Type == btBarometer ? "Every start was tried" : "Every candidate was tried";
    case TBalanceOutcome::Limit:
        return "Stopped after the number of steps asked for";
    case TBalanceOutcome::Perfect:
        return "Perfect balance: the search stopped";
    case TBalanceOutcome::Changed:
        return "Stopped at the first better pattern";
    case TBalanceOutcome::Stopped:
        return "Stopped: the best so far is shown";
    case TBalanceOutcome::Accepted:
        return "A start of the quality asked for was found";
    default:
        return "";
    }
}

// The rounds (rounds type) or tables (barometer and tables types) with a switched arrow.
std::vector<int> SwitchedItems(const TBalanceResult &result)
{
    // For the rounds type a round is listed when any table in it has a switched arrow; for the
    // other types a table is listed when it is switched in any round. BestSwitched takes (round,
    // table) either way.
    std::vector<int> items;
    const bool rounds = result.Type == btRounds;
    const int count = rounds ? result.Rounds : result.Tables;
    for (int item = 1; item <= count; ++item) {
        bool switched = false;
        // The inner loop stops at the first switched arrow found for the item.
        for (int other = 1; other <= (rounds ? result.Tables : result.Rounds) && !switched; ++other)
            switched = rounds ? result.BestSwitched(item, other) : result.BestSwitched(other, item);
        if (switched)
            items.push_back(item);
    }
    return items;
}

std::string JoinNumbers(const std::vector<int> &numbers)
{
    std::string text;
    for (int number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    // An empty list prints "none".
    return text.empty() ? "none" : text;
}

void PrintPattern(std::ostream &out, const TBalanceResult &result)
{
    // The random type gets only the grid of switched arrows, without the list of switched rounds
    // or tables.
    if (result.Type != btRandom) {
        out << (result.Type == btRounds ? "Switched rounds: " : "Switched tables: ") << JoinNumbers(SwitchedItems(result))
            << "\n";
    }
    out << "Switched arrows (S), tables across:\n";
    std::string heading = "         ";
    for (int table = 1; table <= result.Tables; ++table)
        heading += (table < 10 ? "  " : " ") + std::to_string(table);
    out << heading << "\n";
    for (int round = 1; round <= result.Rounds; ++round) {
        // "Round  1 " and "Round 10 " are both 9 characters, matching the 9-space indent of the
        // heading.
        std::string line = "Round " + std::string(round < 10 ? " " : "") + std::to_string(round) + " ";
        for (int table = 1; table <= result.Tables; ++table)
            line += result.BestSwitched(round, table) ? "  S" : "  .";
        out << line << "\n";
    }
}

void PrintResult(std::ostream &out, const std::string &path, const Request &request, int workers,
                 const TBalanceResult &result, bool saved)
{
    const TBalanceOptions &options = request.Options;
    // The third row's label follows the type: the random type uses the count as its seed.
    std::vector<std::pair<std::string, std::string>> rows = {
        {"Movement", path},
        {"Balance type", std::to_string(options.Type) + " " + BalanceTypeName(options.Type)},
        {options.Type == btRandom ? "Random number seed" : "Number of switches", std::to_string(options.Switches)},
    };
    if (options.Type == btBarometer)
        rows.emplace_back("Quality level", FormatFixed(options.QualityLevel, 2, 0));
    rows.emplace_back("Start sequence", std::to_string(options.StartSequence));
    rows.emplace_back("Workers", std::to_string(workers));
    rows.emplace_back("Movement bias", FormatFigure(result.MovementSD));
    rows.emplace_back("Original movement bias", FormatFigure(result.OriginalSD));
    if (result.HasPattern) {
        rows.emplace_back("Best bias", FormatFigure(result.BestSD));
        rows.emplace_back("Best sequence", std::to_string(result.HeaderBestSequence()));
        rows.emplace_back("Switched arrows", std::to_string(result.BestSwitchCount));
        if (options.Type == btBarometer)
            rows.emplace_back("Quality", FormatFixed(result.BestQuality, 2, 0));
    }
    rows.emplace_back("Sequence reached", std::to_string(result.Sequence));
    rows.emplace_back("Candidates", std::to_string(result.Candidates));
    for (const auto &[label, value] : rows) {
        std::string padded = label;
        // resize pads every label to 24 columns, and would also cut a longer one.
        padded.resize(24, ' ');
        out << padded << value << "\n";
    }
    out << OutcomeText(result) << "\n";
    if (!result.HasPattern)
        return;
    PrintPattern(out, result);
    // Three endings: the pattern was written; --save was given but nothing better was written; or
    // no --save.
    if (saved) {
        out << "Saved: BalanceType " << result.HeaderBalanceType() << ", BestSequence " << result.HeaderBestSequence()
            << "\n";
    } else if (request.Save) {
        out << kNoBetterPattern << "\n";
    } else {
        out << "Not saved (--save writes the pattern into the movement)\n";
    }
}

QJsonObject ResultJson(const std::string &path, const Request &request, int workers, const TBalanceResult &result,
                       bool saved)
{
    const TBalanceOptions &options = request.Options;
    QJsonObject json{
        {QStringLiteral("movement"), QString::fromStdString(path)},
        {QStringLiteral("type"), options.Type},
        {QStringLiteral("typeName"), QString::fromStdString(BalanceTypeName(options.Type))},
        {options.Type == btRandom ? QStringLiteral("seed") : QStringLiteral("switches"), options.Switches},
        {QStringLiteral("startSequence"), QString::number(options.StartSequence)},
        {QStringLiteral("workers"), workers},
        {QStringLiteral("outcome"), QLatin1String(OutcomeName(result.Outcome))},
        {QStringLiteral("message"), QString::fromStdString(OutcomeText(result))},
        {QStringLiteral("movementBias"), result.MovementSD},
        {QStringLiteral("originalBias"), result.OriginalSD},
        {QStringLiteral("sequence"), QString::number(result.Sequence)},
        {QStringLiteral("candidates"), QString::number(result.Candidates)},
        {QStringLiteral("found"), result.HasPattern},
        {QStringLiteral("saved"), saved},
    };
    // insert replaces the earlier "message" value when --save found a pattern but wrote nothing.
    if (request.Save && result.HasPattern && !saved)
        json.insert(QStringLiteral("message"), QLatin1String(kNoBetterPattern));
    if (options.Type == btBarometer) {
        json.insert(QStringLiteral("qualityLevel"), options.QualityLevel);
        json.insert(QStringLiteral("quality"), result.BestQuality);
    }
    // The pattern keys are left out when the search found no pattern.
    if (!result.HasPattern)
        return json;
    json.insert(QStringLiteral("bestBias"), result.BestSD);
    json.insert(QStringLiteral("bestSequence"), QString::number(result.HeaderBestSequence()));
    json.insert(QStringLiteral("balanceType"), result.HeaderBalanceType());
    json.insert(QStringLiteral("switchedArrows"), result.BestSwitchCount);
    QJsonArray rounds;
    for (int round = 1; round <= result.Rounds; ++round) {
        QJsonArray tables;
        for (int table = 1; table <= result.Tables; ++table) {
            if (result.BestSwitched(round, table))
                tables.append(table);
        }
        // Every round gets an entry, with an empty "switched" array when nothing in it is
        // switched.
        rounds.append(QJsonObject{{QStringLiteral("round"), round}, {QStringLiteral("switched"), tables}});
    }
    json.insert(QStringLiteral("pattern"), rounds);
    return json;
}

// A progress line redrawn on the terminal now and then; nothing when standard error is not one.
class ProgressLine
{
public:
    explicit ProgressLine(Streams streams)
        : m_err(streams.err)
        , m_shown(&streams.err == &std::cerr && isatty(STDERR_FILENO))
    {
    }
    ~ProgressLine()
    {
        // The drawn line is overwritten with spaces and the cursor returned, so later output
        // starts on a clean line.
        if (m_drawn)
            m_err << "\r" << std::string(m_width, ' ') << "\r" << std::flush;
    }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    TBalanceProgressCallback Callback(bool barometer)
    {
        // When not shown, an empty callback is handed to the search.
        if (!m_shown)
            return {};
        return [this, barometer](const TBalanceProgress &progress) {
            const auto now = std::chrono::steady_clock::now();
            // Draws are skipped until 200 ms have passed since the last one; the first call always
            // draws because m_drawn is still false.
            if (m_drawn && now - m_last < kProgressInterval)
                return;
            m_last = now;
            std::string line = "Sequence " + std::to_string(progress.Sequence);
            line += barometer ? "  best quality " + FormatFixed(progress.BestQuality, 2, 0)
                              : "  best bias " + FormatFigure(progress.BestSD) + " at sequence "
                                    + std::to_string(progress.BestSeq + 1);
            line += "  (Ctrl-C stops)";
            // The width only grows, so a shorter line is padded over the rest of a longer one:
            // after 50 characters, a 45-character line gets 5 spaces.
            m_width = std::max(m_width, line.size());
            line.resize(m_width, ' ');
            m_err << "\r" << line << std::flush;
            m_drawn = true;
        };
    }

private:
    std::ostream &m_err;
    bool m_shown;
    bool m_drawn = false;
    std::size_t m_width = 0;
    std::chrono::steady_clock::time_point m_last;
};

// The options that need no movement; a usage error's exit code otherwise.
std::optional<int> ReadOptions(const CommandLine &command, Streams streams, Request &request)
{
    // These checks come before the movement is opened, so a usage error is reported without
    // touching the file.
    TBalanceOptions &options = request.Options;
    const std::optional<int> type = ParseType(command.value(QStringLiteral("type")));
    if (!type)
        return command.usageError(streams, "--type must be rounds, tables, barometer or random");
    options.Type = *type;
    const bool random = options.Type == btRandom;
    // Each option is checked against the type first, so a mismatched option fails even when its
    // value would parse.
    if (command.isSet(QStringLiteral("switches")) && random)
        return command.usageError(streams, "the random type takes --seed, not --switches");
    if (command.isSet(QStringLiteral("seed")) && !random)
        return command.usageError(streams, "only the random type takes --seed");
    if (command.isSet(QStringLiteral("quality")) && options.Type != btBarometer)
        return command.usageError(streams, "only the barometer type takes --quality");
    if (command.isSet(QStringLiteral("start-at-last-best")) && random)
        return command.usageError(streams, "the random type has no last best sequence to start at");
    const QString countOption = random ? QStringLiteral("seed") : QStringLiteral("switches");
    if (command.isSet(countOption)) {
        const std::optional<int> count = ParseNumber(command.value(countOption), 0, INT_MAX);
        if (!count)
            return command.usageError(streams, "--" + countOption.toStdString() + " must be a whole number from 0");
        options.Switches = *count;
    }
    if (command.isSet(QStringLiteral("quality"))
        && !ParseQualityLevel(command.value(QStringLiteral("quality")).toStdString(), options.QualityLevel))
        return command.usageError(streams, kInvalidQuality);
    if (command.isSet(QStringLiteral("threads"))) {
        // The top value stops at INT_MAX - 1, which keeps Threads + 1 workers within int.
        const std::optional<int> threads = ParseNumber(command.value(QStringLiteral("threads")), 0, INT_MAX - 1);
        if (!threads)
            return command.usageError(streams, "--threads must be a whole number from 0");
        options.Threads = *threads;
    }
    if (command.isSet(QStringLiteral("steps"))) {
        // The number of steps starts at 1, while switches, seed and threads accept 0.
        const std::optional<int> steps = ParseNumber(command.value(QStringLiteral("steps")), 1, INT_MAX);
        if (!steps)
            return command.usageError(streams, "--steps must be a whole number from 1");
        options.MaxCandidates = *steps;
    }
    request.StartAtLastBest = command.isSet(QStringLiteral("start-at-last-best"));
    request.Save = command.isSet(QStringLiteral("save"));
    return std::nullopt;
}

// What the movement and the settings add: the switches the header proposes, the start at the
// last best, the "Threads" and "Quality" settings. A usage error's exit code otherwise.
std::optional<int> CompleteOptions(const CommandLine &command, Streams streams, const TMovementRecord &header,
                                   Request &request)
{
    TBalanceOptions &options = request.Options;
    // A count given on the command line is kept; otherwise the header's value for this type is
    // used.
    const QString countOption = options.Type == btRandom ? QStringLiteral("seed") : QStringLiteral("switches");
    const bool countGiven = command.isSet(countOption);
    if (!countGiven)
        options.Switches = DefaultSwitches(header, options.Type);
    if (request.StartAtLastBest) {
        const std::int64_t start = LastBestStartSequence(header, options.Type);
        // A negative start means the header stores no best sequence for this type.
        if (start < 0)
            return command.usageError(streams, "the movement holds no best sequence of this balance type");
        // The barometer type does not store its number of switches.
        if (countGiven && options.Type != btBarometer && options.Switches != DefaultSwitches(header, options.Type)) {
            // For example, with 2 switches stored, --switches 3 is refused while --switches 2 or
            // no option goes on.
            return command.usageError(streams, "the last best sequence was found with "
                                                   + std::to_string(DefaultSwitches(header, options.Type))
                                                   + " switches");
        }
        options.StartSequence = start;
    }
    // Settings are read only for the values not given on the command line, and the quality only
    // for the barometer type.
    const bool readThreads = !command.isSet(QStringLiteral("threads"));
    const bool readQuality = options.Type == btBarometer && !command.isSet(QStringLiteral("quality"));
    if (readThreads || readQuality)
        ReadBalanceSettings(TSettings(), readThreads, readQuality, options);
    return std::nullopt;
}

// The system's two-line message, its line break as a terminal wants it.
void PrintWarning(std::ostream &err, std::string_view message)
{
    // Dropping each CR turns the message's CR LF breaks into LF; the final newline ends the
    // message.
    for (char character : message) {
        if (character != '\r')
            err << character;
    }
    err << "\n";
}

} // namespace

int RunBalance(const QStringList &arguments, Streams streams)
{
    CommandLine command(
        "balance",
        "Balance a pairs movement as the balancing window does: search patterns of switched arrows for the lowest "
        "standard deviation of the comparison scores (the barometer type searches start positions instead), show "
        "the best, and with --save write it into the movement. Ctrl-C stops the search and shows the best so far. "
        "Exits with 3 when nothing was found to write, or nothing better than the movement as it is.",
        "FILE.mvt | LIBRARY NUMBER --type rounds|tables|barometer|random [--switches N | --seed N] [--quality Q] "
        "[--start-at-last-best] [--threads N] [--steps N] [--save] [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("type"),
                       QStringLiteral("rounds (every table of a round), tables (a table in every round), barometer "
                                      "(start tables from 10 on) or random (single seats)."),
                       QStringLiteral("TYPE")});
    command.addOption({QStringLiteral("switches"),
                       QStringLiteral("Rounds or tables switched at once; default the number stored with this type, "
                                      "else 1."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("seed"),
                       QStringLiteral("Random type: the seed of the random steps; default the movement's rounds."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("quality"),
                       QStringLiteral("Barometer type: the quality a start must reach, like 98.50; 100 = perfect, "
                                      "0 = keep the best start. Default the \"Quality\" setting."),
                       QStringLiteral("Q")});
    command.addOption({QStringLiteral("start-at-last-best"),
                       QStringLiteral("Continue from the best sequence stored in the movement for this type.")});
    command.addOption({QStringLiteral("threads"),
                       QStringLiteral("The \"Threads\" setting for this run: Threads + 1 workers, at most one per "
                                      "core."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("steps"),
                       QStringLiteral("Stop after N candidates; the random type never stops by itself."),
                       QStringLiteral("N")});
    command.addOption({QStringLiteral("save"),
                       QStringLiteral("Write the best pattern, BalanceType and BestSequence into the movement.")});
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;
    // ParseMovementCommand does not enforce --type, so it is checked here before ReadOptions
    // parses its value.
    if (!command.isSet(QStringLiteral("type")))
        return command.usageError(streams, "--type is required");
    Request request;
    if (auto exitCode = ReadOptions(command, streams, request))
        return *exitCode;

    return Guarded(streams, [&] {
        const std::string path = MovementArgumentPath(command);
        auto file = TMovementFile::Create(path);
        const TMovementRecord header = *file->GetHeader();
        // CompleteOptions needs the header, so it runs only after the movement is opened.
        if (auto exitCode = CompleteOptions(command, streams, header, request))
            return *exitCode;
        const TBalanceOptions &options = request.Options;
        // Only a warning on standard error; the search still runs.
        if (SearchTooLarge(options.Type, header.Rounds, header.Tables))
            PrintWarning(streams.err, kSearchTooLarge);

        TBalanceSearch search(*file, options);
        // Counted after CompleteOptions, which can take Threads from the settings.
        const int workers = SearchWorkers(options);
        TBalanceResult result;
        {
            // The block scope clears the progress line and puts back the SIGINT action before any
            // result is printed; the handler goes first, since objects are destroyed in reverse
            // order.
            ProgressLine progress(streams);
            InterruptScope interrupt;
            result = search.Run(progress.Callback(options.Type == btBarometer), g_interrupted);
        }
        bool saved = false;
        // The file is written and saved only when --save was given, the result improves on the
        // movement and WriteBalanceResult reports success.
        if (request.Save && result.Improves() && WriteBalanceResult(*file, result)) {
            file->Save();
            saved = true;
        }
        // Asked to save and found a pattern, but nothing was written: this counts as nothing found
        // for the exit code.
        const bool unchanged = request.Save && result.HasPattern && !saved;
        if (command.json())
            PrintJson(streams.out, QJsonDocument(ResultJson(path, request, workers, result, saved)));
        else
            PrintResult(streams.out, path, request, workers, result, saved);
        // Exit 0 needs a pattern, and with --save that the pattern was saved; anything else gives
        // 3.
        return result.HasPattern && !unchanged ? kExitOk : kExitNothingFound;
    });
}

} // namespace tavrin::cli
