/*
 * Holds the helpers that the balancing window and the command share around a search: naming the
 * balance types, sizing the worker count from the cores the process may use, checking a request
 * against the search's limits, reading the Threads and Quality settings, and writing the best
 * pattern back. The header keeps the balance type and the switch count packed as 10 x N + type.
 * DefaultSwitches and LastBestStartSequence unpack it with div and mod 10, and HeaderBalanceType
 * packs it again. WriteBalanceResult rewrites only the table records whose Switched flag differs
 * from the pattern, then sets the header.
 */
#include "analysis/balance.h"

#include "analysis/balancewalk.h"
#include "analysis/headerof.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sched.h>
#include <thread>

namespace tavrin {

namespace {

// The header keeps 10 x N + type in one byte.
constexpr int kMaxStoredSwitches = 25;

// The cores this process may run on, which may be fewer than the machine has.
int AvailableCores()
{
    // The affinity mask counts only the cores this process may use. hardware_concurrency is the
    // fallback when that call fails, and it may report 0, hence the max with 1.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(CPU_COUNT(&allowed), 1);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

std::string BalanceTypeName(int type)
{
    static const char *const names[kBalanceTypes] = {"Rounds for all tables", "Tables for all rounds",
                                                     "Barometer tables", "All tables in all rounds"};
    if (type < 0 || type >= kBalanceTypes)
        return {};
    return names[type];
}

// A Threads setting of 3 on a process allowed 2 cores gives 3 + 1 = 4, clamped to 2. A negative
// setting gives 1.
int BalanceWorkers(int threads)
{
    // Wide, so that a "Threads" setting of the largest integer does not overflow.
    return static_cast<int>(std::clamp(threads < 0 ? 1LL : threads + 1LL, 1LL, static_cast<long long>(AvailableCores())));
}

bool SearchTooLarge(int type, int rounds, int tables)
{
    if (type == btRounds)
        return rounds > kMaxBalanceItems;
    if (type == btTables || type == btBarometer)
        return tables > kMaxBalanceItems;
    return false;
}

bool TooManySwitches(int type, int switches, int rounds, int tables)
{
    switch (type) {
    case btRounds:
        // With 30 rounds, 27 switches is within the rounds but still too many, because 27 is above
        // the 25 the header byte can hold.
        return switches > std::min(rounds, kMaxBalanceItems) || switches > kMaxStoredSwitches;
    case btTables:
        return switches > std::min(tables, kMaxBalanceItems) || switches > kMaxStoredSwitches;
    case btBarometer:
        // Only tables from kFirstBarometerTable on are switched. With 14 tables and table 10
        // first, at most 14 - 9 = 5 switches are allowed, and the max with 0 keeps small movements
        // from going negative.
        return switches > std::max(std::min(tables, kMaxBalanceItems) - (kFirstBarometerTable - 1), 0);
    default:
        return false;
    }
}

int DefaultSwitches(const TMovementRecord &header, int type)
{
    if (type == btRandom)
        return header.Rounds;
    // A stored BalanceType of 31 unpacks to type 1 with 3 switches. A count is proposed only when
    // it was stored with the same type and is above 0.
    if (header.BalanceType % 10 == type && header.BalanceType / 10 > 0)
        return header.BalanceType / 10;
    return 1;
}

std::int64_t LastBestStartSequence(const TMovementRecord &header, int type)
{
    // BestSequence is stored as BestSeq + 1, so a value of 0 or less means none is stored, and
    // subtracting 1 recovers the sequence.
    if (type == btRandom || header.BalanceType % 10 != type || header.BestSequence <= 0)
        return -1;
    return header.BestSequence - 1;
}

int SearchWorkers(const TBalanceOptions &options)
{
    if (options.Type == btBarometer)
        return 1;
    return options.Workers > 0 ? options.Workers : BalanceWorkers(options.Threads);
}

void ReadBalanceSettings(const TSettings &settings, bool threads, bool quality, TBalanceOptions &options)
{
    // A negative stored Threads becomes 0, which BalanceWorkers turns into one worker.
    if (threads)
        options.Threads = std::max(settings.ReadInteger(kProfileSection, keys::kThreads, kDefaultThreads), 0);
    // Only the barometer type uses a quality level, so the other types never read or validate the
    // Quality setting.
    if (quality && options.Type == btBarometer
        && !ParseQualityLevel(settings.ReadString(kProfileSection, keys::kQuality, kDefaultQuality),
                              options.QualityLevel)) {
        throw EBalanceException(kInvalidQuality);
    }
}

bool ParseQualityLevel(const std::string &text, double &level)
{
    // Spaces and tabs at both ends are trimmed, and from_chars must consume all the rest. So "
    // 98.5 " is accepted, while trailing text, NaN, infinity and negatives are rejected.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    double value = 0;
    const char *begin = text.data() + first;
    const char *end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0)
        return false;
    level = value;
    return true;
}

bool TBalanceResult::BestSwitched(int round, int table) const
{
    if (round < 1 || round > Rounds || table < 1 || table > Tables)
        return false;
    // The pattern is round-major: with 5 tables, round 2 and table 3 give index 1 x 5 + 2 = 7.
    return Pattern[static_cast<std::size_t>(round - 1) * Tables + table - 1] != 0;
}

int TBalanceResult::HeaderBalanceType() const
{
    // Three switches of the rounds type store 30. Barometer and random keep only the type.
    if (Type == btRounds || Type == btTables)
        return 10 * Switches + Type;
    return Type;
}

bool WriteBalanceResult(TMovementFile &file, const TBalanceResult &result)
{
    if (!result.HasPattern)
        return false;
    TMovementRecord header = HeaderOf(file);
    for (int round = 1; round <= header.Rounds; ++round) {
        for (int table = 1; table <= header.Tables; ++table) {
            const tTableRecord *record = file.FindTable(round, table);
            const bool switched = result.BestSwitched(round, table);
            // Tables without a record are skipped, and records already matching the pattern are
            // not rewritten.
            if (!record || record->Switched == switched)
                continue;
            tTableRecord changed = *record;
            changed.Switched = switched;
            file.PutTable(changed);
        }
    }
    // The cast keeps one byte. The largest packed value allowed, 25 switches of type 1, gives 251,
    // which fits.
    header.BalanceType = static_cast<std::uint8_t>(result.HeaderBalanceType());
    header.BestSequence = result.HeaderBestSequence();
    file.SetHeader(header);
    return true;
}

} // namespace tavrin
