// Candidates per second of the balancing search against two references that switch the step
// on fixed arrays and measure every pair again. The literal one evaluates every candidate the
// slow way: the comparison matrix and the seating copied into a job, measured on a thread of
// its own made for that one candidate, under a reader lock per entry. The plain one measures on
// the calling thread with no copy and no lock; it is the honest yardstick of the engine on one
// core. Three searches: rounds with 3 switches on a 15-table two-winner Mitchell, tables with 4
// switches on a 13-table 12-round Howell-type movement, and 100,000 random steps on a 10-table
// 27-round movement. All three must find the same best candidate; a benchmark stops with an
// error when they do not.
//
// The argument is the number of workers (engine; 0 leaves them to the "Threads" setting) or of
// jobs in flight (literal reference); with 1 the benchmark keeps to one core, threads it starts
// included. Building the model is not timed. Compare the engine on one worker with BM_Plain.
// On a shared machine run with --benchmark_enable_random_interleaving and repetitions, so that
// the one-core and two-core figures are measured side by side.

#include "analysis/balancesearch.h"
#include "analysis/figures.h"
#include "analysis/movement.h"
#include "store/movementfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

using namespace tavrin;

namespace {

constexpr int kRandomSteps = 100000;
constexpr int kRandomSeed = 27;

// --- The three movements ---------------------------------------------------------------

TMovementRecord Header(int tables, int rounds, int winners, int type)
{
    TMovementRecord header;
    header.Name = "Bench";
    header.MovementType = static_cast<std::uint8_t>(type);
    header.Tables = tables;
    header.Rounds = rounds;
    header.Winners = static_cast<std::uint8_t>(winners);
    return header;
}

// N-S pair t stays at table t; E-W pairs move up a table and boards down a table a round.
std::unique_ptr<TMovementFile> Mitchell(int tables)
{
    auto file = TMovementFile::CreateNew(std::string(), Header(tables, tables, 2, 21));
    for (int round = 1; round <= tables; ++round) {
        file->PutRound({round, tables});
        for (int table = 1; table <= tables; ++table) {
            const int ew = (table - round + tables) % tables + 1;
            file->PutTable({round, table, table, ew, (table + round - 2) % tables + 1, false});
        }
    }
    return file;
}

// A barometer Howell of 2 x tables pairs: every table plays the round's board set; the last
// pair stays at table 1 against the turning pair r of round r, and at table t the turning
// pairs r + t - 1 and r - t + 1 meet. No pair plays a board set twice.
std::unique_ptr<TMovementFile> BarometerHowell(int tables, int rounds)
{
    const int turning = 2 * tables - 1;
    auto file = TMovementFile::CreateNew(std::string(), Header(tables, rounds, 1, 19));
    for (int round = 1; round <= rounds; ++round) {
        file->PutRound({round, tables});
        for (int table = 1; table <= tables; ++table) {
            const int ns = table == 1 ? turning + 1 : (round + table - 2) % turning + 1;
            const int ew = table == 1 ? (round - 1) % turning + 1 : ((round - table) % turning + turning) % turning + 1;
            file->PutTable({round, table, ns, ew, round, false});
        }
    }
    return file;
}

// The same movement with a board set played twice by the pairs of the first table (rounds 1 and
// 2), which sends every score of that set down the slower path for repeated sets.
std::unique_ptr<TMovementFile> Replayed(std::unique_ptr<TMovementFile> file)
{
    tTableRecord second = *file->FindTable(2, 1);
    second.BoardSet = file->FindTable(1, 1)->BoardSet;
    file->PutTable(second);
    return file;
}

struct Case {
    const char *name;
    std::unique_ptr<TMovementFile> file;
    TBalanceOptions options;
};

Case MakeCase(int index)
{
    TBalanceOptions options;
    options.Threads = 0;
    switch (index) {
    case 0:
        options.Type = btRounds;
        options.Switches = 3;
        return {"rounds3_mitchell15", Mitchell(15), options};
    case 1:
        options.Type = btTables;
        options.Switches = 4;
        return {"tables4_howell13x12", BarometerHowell(13, 12), options};
    case 3:
        options.Type = btRounds;
        options.Switches = 3;
        return {"rounds3_mitchell15 replayed", Replayed(Mitchell(15)), options};
    case 4:
        options.Type = btRandom;
        options.Switches = kRandomSeed;
        options.MaxCandidates = kRandomSteps;
        return {"random_10x27 replayed", Replayed(BarometerHowell(10, 27)), options};
    default:
        options.Type = btRandom;
        options.Switches = kRandomSeed;
        options.MaxCandidates = kRandomSteps;
        return {"random_10x27", BarometerHowell(10, 27), options};
    }
}

// --- The reference -----------------------------------------------------------------------

namespace reference {

constexpr int kRounds = 90;
constexpr int kTables = 45;
constexpr int kBoardSets = 90;
constexpr int kPlays = 90;
constexpr int kPairs = 90;

struct Seat {
    int NS = 0;
    int EW = 0;
    int BoardSet = 0;
    bool Switched = false;
};
struct Play {
    int NS = 0;
    int EW = 0;
    bool Switched = false;
};
struct PlayList {
    int Count = 0;
    Play Plays[kPlays];
};
struct Counters {
    int Same = 0;
    int Diff = 0;
    int Opps = 0;
};

// The model as fixed arrays, counted, 1-based seats and board sets.
struct Model {
    int Rounds = 0;
    int Tables = 0;
    int BoardSets = 0;
    int MaxPlays = 0;
    int SwitchCount = 0;
    Seat PairTable[kRounds + 1][kTables + 1];
    PlayList BoardSetPairs[kBoardSets + 1];
    Counters Comparisons[kPairs + 1][kPairs];

    void Take(const TMovement &model)
    {
        Rounds = model.Rounds();
        Tables = model.Tables();
        BoardSets = model.BoardSets();
        MaxPlays = model.MaxPlays();
        SwitchCount = model.SwitchCount();
        for (int round = 1; round <= Rounds; ++round) {
            for (int table = 1; table <= Tables; ++table) {
                const tPairSeat &seat = model.PairSeat(round, table);
                PairTable[round][table] = {seat.NS, seat.EW, seat.BoardSet, seat.Switched};
            }
        }
        for (int boardSet = 1; boardSet <= BoardSets; ++boardSet) {
            const std::vector<tPairPlay> &plays = model.BoardSetPairs(boardSet);
            BoardSetPairs[boardSet].Count = static_cast<int>(plays.size());
            for (std::size_t play = 0; play < plays.size(); ++play)
                BoardSetPairs[boardSet].Plays[play] = {plays[play].NS, plays[play].EW, plays[play].Switched};
        }
        for (int i = 0; i < model.MatrixSize(); ++i) {
            for (int j = 0; j < model.MatrixSize(); ++j) {
                const tComparison &counters = model.Comparison(i, j);
                Comparisons[i][j] = {counters.Same, counters.Diff, counters.Opps};
            }
        }
    }

    bool ToggleSwitch(int round, int table)
    {
        Seat &seat = PairTable[round][table];
        const int boardSet = seat.BoardSet;
        const int a = seat.NS;
        const int c = seat.EW;
        if (boardSet < 1 || a < 1 || c < 1)
            return true;
        seat.Switched = !seat.Switched;
        SwitchCount += seat.Switched ? 1 : -1;
        std::swap(seat.NS, seat.EW);
        PlayList &list = BoardSetPairs[boardSet];
        int own = -1;
        for (int play = 0; play < list.Count && own < 0; ++play) {
            if (list.Plays[play].NS == a)
                own = play;
        }
        if (own < 0 || list.Plays[own].EW != c)
            return false;
        auto change = [&](int delta) {
            for (int j = 0; j < MaxPlays; ++j) {
                const int p = list.Plays[j].NS;
                const int q = list.Plays[j].EW;
                if (j == own || p < 1 || q < 1)
                    continue;
                const int n = list.Plays[own].NS - 1;
                const int e = list.Plays[own].EW - 1;
                Comparisons[n][p - 1].Same += delta;
                Comparisons[n][q - 1].Diff += delta;
                Comparisons[e][q - 1].Same += delta;
                Comparisons[e][p - 1].Diff += delta;
                Comparisons[p - 1][n].Same += delta;
                Comparisons[p - 1][e].Diff += delta;
                Comparisons[q - 1][e].Same += delta;
                Comparisons[q - 1][n].Diff += delta;
            }
        };
        change(-1);
        std::swap(list.Plays[own].NS, list.Plays[own].EW);
        change(+1);
        return true;
    }

    // Trunc(sqrt(S / (T x (2T - 1))) x 10000), S the squared deviations from the mean.
    std::int64_t Deviation() const
    {
        const int d = 2 * Tables - 1;
        const double mean = static_cast<double>(BoardSets * (MaxPlays - 1)) / d;
        double sum = 0;
        for (int i = 0; i <= d; ++i) {
            for (int j = i + 1; j <= d; ++j) {
                const Counters &counters = Comparisons[i][j];
                const double score = counters.Same + (MaxPlays - 1) * counters.Opps - counters.Diff - mean;
                sum += score * score;
            }
        }
        return static_cast<std::int64_t>(std::trunc(std::sqrt(sum / (static_cast<double>(Tables) * d)) * 10000));
    }
};

struct Job {
    std::shared_mutex Lock;
    int MaxPlays = 0;
    int Tables = 0;
    int Rounds = 0;
    int SwitchCount = 0;
    int BoardSets = 0;
    std::int64_t Seq = 0;
    float Result = 9999.0f;
    std::int64_t Deviation = 0;
    bool Done = false;
    std::thread Thread;
    Counters Comparisons[kPairs + 1][kPairs];
    Seat PairTable[kRounds + 1][kTables + 1];
};

// Finished jobs reach the search as posted messages.
class MessageQueue
{
public:
    void Post(Job *job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(job);
        }
        m_ready.notify_one();
    }
    Job *Wait()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_jobs.empty(); });
        Job *job = m_jobs.front();
        m_jobs.pop_front();
        return job;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Job *> m_jobs;
};

void GetStdDev(Job *job, MessageQueue *queue)
{
    int a = 0;
    int b = 0;
    int c = 0;
    {
        std::shared_lock lock(job->Lock);
        a = job->Tables;
        b = job->MaxPlays;
        c = job->BoardSets;
    }
    const int d = 2 * a - 1;
    double sum = 0;
    for (int i = 0; i <= d; ++i) {
        for (int j = i + 1; j <= d; ++j) {
            std::shared_lock lock(job->Lock);
            const Counters &counters = job->Comparisons[i][j];
            const double score =
                counters.Same + (b - 1) * counters.Opps - counters.Diff - static_cast<double>(c * (b - 1)) / d;
            sum += score * score;
        }
    }
    const auto deviation =
        static_cast<std::int64_t>(std::trunc(std::sqrt(sum / (static_cast<double>(a) * d)) * 10000));
    {
        std::unique_lock lock(job->Lock);
        job->Deviation = deviation;
        job->Result = static_cast<float>(deviation / 10000.0);
        job->Done = true;
    }
    queue->Post(job);
}

struct Best {
    std::int64_t Deviation = 0;
    int Switches = 0;
    std::int64_t Seq = 0;

    bool Beats(const Best &other) const
    {
        if (Deviation != other.Deviation)
            return Deviation < other.Deviation;
        if (Switches != other.Switches)
            return Switches < other.Switches;
        return Seq < other.Seq;
    }
};

class Search
{
public:
    Search(const TMovement &counted, const TBalanceOptions &options, int inFlight)
        : m_options(options)
        , m_inFlight(options.Type == btRandom ? 1 : inFlight)
        , m_random(counted.Tables(), counted.Rounds())
    {
        m_model = std::make_unique<Model>();
        m_model->Take(counted);
    }

    // The literal form: a copy and a thread per candidate, a reader lock per entry.
    Best Run(std::int64_t &candidates)
    {
        Begin();
        int running = 0;
        for (int launch = 0; launch < m_inFlight; ++launch)
            running += LaunchJob() ? 1 : 0;
        while (running > 0) {
            Job *job = m_queue.Wait();
            job->Thread.join();
            --running;
            ++candidates;
            CollectJob(*job);
            running += LaunchJob() ? 1 : 0;
        }
        return m_best;
    }

    // The plain form of the same walk: the same toggles and a full recount of every pair on
    // the calling thread, with no copy and no lock.
    Best RunPlain(std::int64_t &candidates)
    {
        Begin();
        while (Step()) {
            ++candidates;
            Consider({m_model->Deviation(), m_model->SwitchCount, m_stepCount});
        }
        return m_best;
    }

private:
    void ToggleItem(int item)
    {
        if (m_options.Type == btRounds) {
            for (int table = 1; table <= m_model->Tables; ++table)
                m_model->ToggleSwitch(item, table);
        } else {
            for (int round = 1; round <= m_model->Rounds; ++round)
                m_model->ToggleSwitch(round, item);
        }
    }

    void Begin()
    {
        if (m_options.Type == btRandom) {
            m_seedCounter = static_cast<std::uint32_t>(m_options.Switches);
            m_random.Seed(m_seedCounter);
            m_lastSeq = m_options.MaxCandidates;
        } else {
            // Arrows cleared, as the window clears them before it builds the model.
            for (int round = 1; round <= m_model->Rounds; ++round) {
                for (int table = 1; table <= m_model->Tables; ++table) {
                    if (m_model->PairTable[round][table].Switched)
                        m_model->ToggleSwitch(round, table);
                }
            }
            const int items = m_options.Type == btRounds ? m_model->Rounds : m_model->Tables;
            m_walk.emplace(TCombinationWalk::ForSwitches(m_options.Switches, std::min(items, kMaxBalanceItems)));
            for (int item = 1; item <= m_options.Switches; ++item)
                ToggleItem(item);
        }
        m_best = {m_model->Deviation(), m_model->SwitchCount, 0};
    }

    bool Step()
    {
        if (m_options.Type == btRandom) {
            if (m_stepCount >= m_lastSeq)
                return false;
            ++m_stepCount;
            m_random.RandomStep([&](int round, int table) { return m_model->ToggleSwitch(round, table); });
            return true;
        }
        if (!m_walk->NextCombination())
            return false;
        m_stepCount = m_walk->StepCount();
        for (const std::vector<int> *items : {&m_walk->TurnedOff(), &m_walk->TurnedOn()}) {
            for (int item : *items)
                ToggleItem(item);
        }
        return true;
    }

    bool LaunchJob()
    {
        if (!m_running || !Step()) {
            m_running = false;
            return false;
        }
        Job *job = nullptr;
        if (m_spareJobs.empty()) {
            m_jobs.push_back(std::make_unique<Job>());
            job = m_jobs.back().get();
        } else {
            job = m_spareJobs.back();
            m_spareJobs.pop_back();
        }
        {
            std::unique_lock lock(job->Lock);
            job->MaxPlays = m_model->MaxPlays;
            job->Tables = m_model->Tables;
            job->Rounds = m_model->Rounds;
            job->SwitchCount = m_model->SwitchCount;
            job->BoardSets = m_model->BoardSets;
            job->Seq = m_stepCount;
            job->Result = 9999.0f;
            job->Done = false;
            // Comparison rows 0 .. 2 x Tables - 1 and the seating of rounds 1 .. Rounds.
            std::copy(&m_model->Comparisons[0][0], &m_model->Comparisons[2 * m_model->Tables][0],
                      &job->Comparisons[0][0]);
            std::copy(&m_model->PairTable[1][0], &m_model->PairTable[m_model->Rounds + 1][0], &job->PairTable[1][0]);
            job->Thread = std::thread(GetStdDev, job, &m_queue);
        }
        return true;
    }

    void CollectJob(Job &job)
    {
        {
            std::shared_lock lock(job.Lock);
            Consider({job.Deviation, job.SwitchCount, job.Seq});
        }
        m_spareJobs.push_back(&job);
    }

    void Consider(const Best &candidate)
    {
        const bool kept = candidate.Beats(m_best);
        if (kept) {
            m_best = candidate;
            if (m_options.Type == btRandom)
                m_random.Seed(++m_seedCounter);
        } else if (m_options.Type == btRandom) {
            m_random.UndoRandomStep([&](int round, int table) { return m_model->ToggleSwitch(round, table); });
        }
    }

    TBalanceOptions m_options;
    int m_inFlight = 1;
    std::unique_ptr<Model> m_model;
    std::optional<TCombinationWalk> m_walk;
    TRandomSteps m_random;
    std::uint32_t m_seedCounter = 0;
    std::int64_t m_stepCount = 0;
    std::int64_t m_lastSeq = 0;
    bool m_running = true;
    Best m_best;
    MessageQueue m_queue;
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<Job *> m_spareJobs;
};

} // namespace reference

// --- The benchmarks ---------------------------------------------------------------------

// Keeps the calling thread, and the threads it starts meanwhile, to the first of its cores.
class OneCore
{
public:
    explicit OneCore(bool wanted)
    {
        if (!wanted || pthread_getaffinity_np(pthread_self(), sizeof m_previous, &m_previous) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_previous)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        m_pinned = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~OneCore()
    {
        if (m_pinned)
            pthread_setaffinity_np(pthread_self(), sizeof m_previous, &m_previous);
    }
    OneCore(const OneCore &) = delete;
    OneCore &operator=(const OneCore &) = delete;

private:
    cpu_set_t m_previous{};
    bool m_pinned = false;
};

TMovement CountedModel(TMovementFile &file)
{
    TMovement model = TMovement::Create(file, false);
    model.CountPairComparisons();
    return model;
}

// Workers 0 leaves them to a "Threads" setting of 1: two workers, or one on a small search.
TBalanceOptions EngineOptions(const Case &c, int workers)
{
    TBalanceOptions options = c.options;
    options.Workers = workers;
    if (workers == 0)
        options.Threads = 1;
    return options;
}

const std::atomic<bool> kNeverStop{false};

// Both searches, once, outside the timing: they must agree on the best candidate.
bool SameBest(Case &c, std::string &label)
{
    const TBalanceResult engine = TBalanceSearch(*c.file, EngineOptions(c, 1)).Run({}, kNeverStop);
    const TMovement model = CountedModel(*c.file);
    std::int64_t candidates = 0;
    const reference::Best slow = reference::Search(model, c.options, 1).Run(candidates);
    std::int64_t plainCandidates = 0;
    const reference::Best plain = reference::Search(model, c.options, 1).RunPlain(plainCandidates);
    label = "BestSequence " + std::to_string(engine.HeaderBestSequence()) + " bias " + FormatFigure(engine.BestSD)
            + ", reference BestSequence " + std::to_string(slow.Seq + 1) + " bias "
            + FormatFigure(static_cast<double>(slow.Deviation) / 10000.0);
    const auto same = [&](const reference::Best &best, std::int64_t count) {
        return engine.BestSeq == best.Seq && std::llround(engine.BestSD * 10000) == best.Deviation
               && engine.BestSwitchCount == best.Switches && engine.Candidates == count;
    };
    return same(slow, candidates) && same(plain, plainCandidates);
}

// Times the engine on one case; `checked` first proves its best equal to the references'.
void TimeEngine(benchmark::State &state, int caseIndex, bool checked)
{
    Case c = MakeCase(caseIndex);
    std::string label;
    if (checked && !SameBest(c, label)) {
        state.SkipWithError(("the engine and the reference disagree: " + label).c_str());
        return;
    }
    const TBalanceOptions options = EngineOptions(c, static_cast<int>(state.range(0)));
    const OneCore oneCore(state.range(0) == 1);
    std::int64_t candidates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBalanceSearch search(*c.file, options);
        state.ResumeTiming();
        candidates += search.Run({}, kNeverStop).Candidates;
    }
    state.counters["candidates_per_second"] = benchmark::Counter(static_cast<double>(candidates),
                                                                 benchmark::Counter::kIsRate);
    state.SetLabel(label);
}

void BM_Engine(benchmark::State &state, int caseIndex)
{
    TimeEngine(state, caseIndex, true);
}

// A pair that plays a board set twice: the literal references leave its second play unscored,
// so only the engine is timed (its results on such movements are proved in the tests).
void BM_EngineReplayed(benchmark::State &state, int caseIndex)
{
    TimeEngine(state, caseIndex, false);
}

void BM_Reference(benchmark::State &state, int caseIndex)
{
    Case c = MakeCase(caseIndex);
    const TMovement model = CountedModel(*c.file);
    const OneCore oneCore(state.range(0) == 1);
    std::int64_t candidates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reference::Search search(model, c.options, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        search.Run(candidates);
    }
    state.counters["candidates_per_second"] = benchmark::Counter(static_cast<double>(candidates),
                                                                 benchmark::Counter::kIsRate);
}

void BM_Plain(benchmark::State &state, int caseIndex)
{
    Case c = MakeCase(caseIndex);
    const TMovement model = CountedModel(*c.file);
    const OneCore oneCore(true);
    std::int64_t candidates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reference::Search search(model, c.options, 1);
        state.ResumeTiming();
        search.RunPlain(candidates);
    }
    state.counters["candidates_per_second"] = benchmark::Counter(static_cast<double>(candidates),
                                                                 benchmark::Counter::kIsRate);
}

// The long searches a director waits for: rounds with 6 and 7 switches on a 45-table Mitchell,
// the engine alone (the references would take hours), once per run. Arguments: workers, switches.
void BM_EngineLong(benchmark::State &state)
{
    auto file = Mitchell(45);
    TBalanceOptions options;
    options.Type = btRounds;
    options.Switches = static_cast<int>(state.range(1));
    options.Workers = static_cast<int>(state.range(0));
    options.Threads = 1;
    const OneCore oneCore(state.range(0) == 1);
    std::int64_t candidates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBalanceSearch search(*file, options);
        state.ResumeTiming();
        const TBalanceResult result = search.Run({}, kNeverStop);
        candidates += result.Candidates;
        state.SetLabel("BestSequence " + std::to_string(result.HeaderBestSequence()) + " bias "
                       + FormatFigure(result.BestSD));
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

BENCHMARK(BM_EngineLong)
    ->ArgsProduct({{0, 1, 2}, {6, 7}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Engine, rounds3_mitchell15, 0)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, tables4_howell13x12, 1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, random_10x27, 2)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// Against the clean cases above: what a board set played twice costs per candidate.
BENCHMARK_CAPTURE(BM_EngineReplayed, rounds3_mitchell15, 3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EngineReplayed, random_10x27, 4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Plain, rounds3_mitchell15, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Plain, tables4_howell13x12, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Plain, random_10x27, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Reference, rounds3_mitchell15, 0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Reference, tables4_howell13x12, 1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Reference, random_10x27, 2)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
