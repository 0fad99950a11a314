#pragma once

// Balancing a pairs movement: what a search is asked to do, what it found, and how the best
// pattern of switched arrows is written back into the movement. The balancing window and the
// command share all of it; the search itself is TBalanceSearch (balancesearch.h).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;
class TSettings;
struct TMovementRecord;

// The balance types, in the order of the window's radio group; the header keeps the index.
enum TBalanceType : int {
    btRounds = 0,    // "Rounds for all tables": a step switches every table of a round
    btTables = 1,    // "Tables for all rounds": a table in every round
    btBarometer = 2, // "Barometer tables": a table's start record
    btRandom = 3,    // "All tables in all rounds": random single seats
};
constexpr int kBalanceTypes = 4;

// The radio group item of a type; empty outside 0..3.
std::string BalanceTypeName(int type);

constexpr const char *kSearchTooLarge =
    "Movement too large to do complete search\n\rThe search will proceed as far as possible";
constexpr const char *kTooManySwitches = "The number of switches are too high";
constexpr const char *kNoSwitchingDone = "No switching done";
constexpr const char *kNoBalanceFound = "No balance was found";
constexpr const char *kNoBetterPattern = "No better pattern was found; the movement is unchanged";
constexpr const char *kInvalidQuality = "Invalid value. Must be like 98.50, 100 = perfect";
constexpr const char *kPairsOnly = "Only a pairs movement can be balanced";

// Defaults of the "Threads" and "Quality" settings.
constexpr int kDefaultThreads = 1023;
constexpr const char *kDefaultQuality = "98.5";

// Steps the window lets pass between two refreshes of the random type.
constexpr int kRandomProgressCadence = 1001;

// A movement the search cannot work on, or a request it cannot do; the message says which.
class EBalanceException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TBalanceOptions {
    int Type = btRounds;
    // How many rounds or tables (barometer: start tables) are switched at once; for the
    // random type the seed of its generator.
    int Switches = 1;
    // Steps taken before the first candidate: the stored BestSequence - 1 continues from the
    // last best. The random type only counts its steps from here.
    std::int64_t StartSequence = 0;
    // The barometer search accepts a start of at least this quality; 100 only a perfect one;
    // 0 never stops early and keeps the best start found.
    double QualityLevel = 98.5;
    // The "Threads" setting: progress is reported every Threads + 1 candidates.
    int Threads = kDefaultThreads;
    // Worker threads evaluating candidates; 0 takes Threads + 1, at most the number of cores.
    int Workers = 0;
    // Evaluate at most this many candidates after the start; 0: no limit. The random type
    // never ends by itself.
    std::int64_t MaxCandidates = 0;
    // End the search at the first candidate that becomes the new best.
    bool StopOnChange = false;
};

// Threads + 1 workers, at most one per core the process may use, at least one.
int BalanceWorkers(int threads);
// The workers a search with these options runs: one for the barometer type, which searches on
// the calling thread; else Workers when set, or BalanceWorkers(Threads).
int SearchWorkers(const TBalanceOptions &options);

// Reads the "Threads" setting (never below 0) into the options, and for the barometer type the
// "Quality" setting; each only when `threads` or `quality` asks for it, so a value the user gave
// for this run stays. Throws EBalanceException(kInvalidQuality) for a stored quality that is
// not a quality level.
void ReadBalanceSettings(const TSettings &settings, bool threads, bool quality, TBalanceOptions &options);

// A search of this type on a movement of this size covers only its first 63 rounds or
// tables: the window warns with kSearchTooLarge and goes on.
bool SearchTooLarge(int type, int rounds, int tables);
// The search cannot switch this many items at once (kTooManySwitches): more than the rounds
// (rounds type) or tables, more than the 63 a search can walk, more than 25 (the header keeps
// 10 x N + type in one byte), or, for the barometer, more than the tables from table 10 on.
bool TooManySwitches(int type, int switches, int rounds, int tables);

// What the window proposes for a type: the number of switches stored with that type in the
// header (BalanceType div 10), else 1; for the random type the header's Rounds as the seed.
int DefaultSwitches(const TMovementRecord &header, int type);
// The start sequence that continues the last best search of this type, BestSequence - 1; -1
// when the header holds no best sequence of this type. Valid only with the stored switches.
std::int64_t LastBestStartSequence(const TMovementRecord &header, int type);
// Reads a barometer quality level such as "98.50": a number from 0 up. False otherwise.
bool ParseQualityLevel(const std::string &text, double &level);

// Reported while the search runs: every Threads + 1 candidates (random type: every 1001),
// and every Threads + 1 steps of the barometer search.
struct TBalanceProgress {
    std::int64_t Sequence = 0; // every candidate up to this sequence number is evaluated
    double BestSD = 0;
    std::int64_t BestSeq = 0;
    int BestSwitchCount = 0;
    double BestQuality = 0; // barometer search with level 0
};
// Called on one of the search's threads, one call at a time; keep it short (a window posts
// a queued signal, a terminal redraws a line now and then).
using TBalanceProgressCallback = std::function<void(const TBalanceProgress &)>;

enum class TBalanceOutcome {
    Exhausted,      // every candidate was evaluated
    Limit,          // MaxCandidates were evaluated
    Perfect,        // the best reached a standard deviation of 0
    Changed,        // StopOnChange: the first new best ended the search
    Stopped,        // the stop flag was set
    NoSwitching,    // there was no candidate after the start: kNoSwitchingDone
    Accepted,       // barometer: a start reached the quality level
    NoBalanceFound, // barometer: no start reached it: kNoBalanceFound
};

struct TBalanceResult {
    int Type = btRounds;
    int Switches = 0;
    TBalanceOutcome Outcome = TBalanceOutcome::Exhausted;
    std::string Message; // the system's message for the outcome, when it has one
    bool HasPattern = false; // there is a pattern to write back

    double MovementSD = 0; // the movement as loaded, with its own arrows
    double OriginalSD = 0; // where the search starts from: no arrow switched (random: as loaded)
    double StartSD = 0;    // the first candidate (after the first combination and start steps)
    double BestSD = 0;
    std::int64_t BestSeq = 0;
    int BestSwitchCount = 0;
    double BestQuality = 0; // barometer: the quality of the start written
    std::int64_t Sequence = 0;   // the last sequence number the search reached in order
    std::int64_t Candidates = 0; // candidates evaluated after the start

    int Rounds = 0;
    int Tables = 0;
    std::vector<char> Pattern; // Rounds x Tables, round-major: the switched arrows to write

    // False outside the pattern.
    bool BestSwitched(int round, int table) const;
    // The header values written back: 10 x N + type for rounds and tables, else the type;
    // BestSeq + 1.
    int HeaderBalanceType() const;
    std::int64_t HeaderBestSequence() const { return BestSeq + 1; }
    // Whether the pattern may be written: a movement is never left with a higher bias than it
    // had (kNoBetterPattern). A barometer start is judged by its quality level instead.
    bool Improves() const { return HasPattern && (Type == btBarometer || BestSD < MovementSD); }
};

// Writes the result into the movement as the balancing window does: every table record's
// Switched flag from the pattern, then BalanceType and BestSequence in the header. Changes
// nothing and returns false when the result has no pattern. The file is changed in memory;
// saving is the caller's.
bool WriteBalanceResult(TMovementFile &file, const TBalanceResult &result);

} // namespace tavrin
