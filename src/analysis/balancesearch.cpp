#include "analysis/balancesearch.h"

#include "analysis/balancepool.h"
#include "analysis/barometersearch.h"
#include "analysis/headerof.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <climits>
#include <cmath>
#include <span>

namespace tavrin {

namespace {

// Candidates a worker evaluates between two visits to the shared search: enough to keep the
// visits cheap, few enough that Stop is felt at once. Near the end blocks shrink, so that the
// workers finish together.
constexpr int kBlockSize = 64;
constexpr int kSumsBlockSize = 1024; // a candidate read from sums costs a few hundred nanoseconds
constexpr int kSmallestBlock = 2;
// A search of fewer candidates than this takes milliseconds: left to the "Threads" setting, it
// runs on the calling thread alone, since waking helpers would cost more than they win.
constexpr double kSmallSearch = 20000;
// How often a worker with nothing to do looks at the caller's stop flag.
constexpr auto kStopPoll = std::chrono::milliseconds(20);

TMovement PairsModel(TMovementFile &file, const TBalanceOptions &options)
{
    const TMovementRecord &header = HeaderOf(file);
    if (header.MovementClass != mcPairs)
        throw EBalanceException(kPairsOnly);
    if (options.Type < 0 || options.Type >= kBalanceTypes)
        throw ERangeError("Balance type " + std::to_string(options.Type) + " is outside 0 to 3");
    if (options.Switches < 0)
        throw ERangeError("Number of switches " + std::to_string(options.Switches) + " is negative");
    if (options.StartSequence < 0)
        throw ERangeError("Start sequence " + std::to_string(options.StartSequence) + " is negative");
    if (TooManySwitches(options.Type, options.Switches, header.Rounds, header.Tables))
        throw EBalanceException(kTooManySwitches);
    TMovement model = TMovement::Create(file, false);
    model.CountPairComparisons();
    return model;
}

// About how many candidates a walk of n items out of `items` takes, within the limit.
double WalkLength(int n, int items, std::int64_t maxCandidates)
{
    double combinations = 1;
    for (int k = 0; k < n; ++k)
        combinations = combinations * (items - k) / (k + 1);
    return maxCandidates > 0 ? std::min(combinations, static_cast<double>(maxCandidates)) : combinations;
}

bool SmallSearch(const TBalanceOptions &options, const TMovementRecord &header)
{
    if (options.Type == btRandom)
        return options.MaxCandidates > 0 && options.MaxCandidates < kSmallSearch;
    const int items = std::min(options.Type == btRounds ? header.Rounds : header.Tables, kMaxBalanceItems);
    return WalkLength(options.Switches, items, options.MaxCandidates) < kSmallSearch;
}

// The workers a search of these options uses, woken while its model is built.
int PrepareWorkers(const TBalanceOptions &options, const TMovementRecord &header)
{
    if (options.Type == btBarometer || (options.Workers <= 0 && SmallSearch(options, header)))
        return 1;
    const int workers = options.Workers > 0 ? options.Workers : BalanceWorkers(options.Threads);
    if (workers > 1)
        TWorkerPool::Shared().Warm(workers);
    return workers;
}

double Figure(std::int64_t deviation)
{
    return static_cast<double>(deviation) / 10000.0;
}

// The least square sum that measures worse than a deviation, at the score sum last asked
// about: a candidate at or above it can be neither kept nor end anything, and is passed over
// without taking its deviation (a square root in wide arithmetic).
class TPassingBound
{
public:
    TPassingBound(const TMovement &model, std::int64_t deviation)
        : m_model(&model)
        , m_deviation(deviation)
    {
    }

    bool Passes(std::int64_t scoreSum, std::int64_t squareSum)
    {
        if (!m_known || scoreSum != m_scoreSum) {
            m_scoreSum = scoreSum;
            m_squareSum = m_model->SquareSumAbove(scoreSum, m_deviation);
            m_known = true;
        }
        return squareSum >= m_squareSum;
    }
    // From now on candidates that measure worse than `deviation` pass too.
    void Lower(std::int64_t deviation)
    {
        if (deviation < m_deviation) {
            m_deviation = deviation;
            m_known = false;
        }
    }

private:
    const TMovement *m_model;
    std::int64_t m_deviation;
    bool m_known = false;
    std::int64_t m_scoreSum = 0;
    std::int64_t m_squareSum = 0;
};

template <typename Visit>
void ForEachItem(std::uint64_t items, Visit &&visit)
{
    while (items != 0) {
        visit(std::countr_zero(items) + 1);
        items &= items - 1;
    }
}

} // namespace

// A block of consecutive candidates, filled by LaunchJob and evaluated by one worker.
struct TBalanceSearch::Job {
    std::uint64_t Generation = 0;
    std::int64_t FirstSeq = 0;
    int Count = 0;
    // Random type: the cells kept with the best, switched before the first step; the cells each
    // step draws (seat indexes, step k's end at Drawn[k]); only a candidate below Reference is kept.
    std::vector<int> Kept;
    std::vector<int> Cells;
    std::vector<std::size_t> Drawn;
    Candidate Reference;

    bool Complete = false;
    int Evaluated = 0;
    Candidate Best;
    std::uint64_t BestItems = 0;
    std::vector<int> BestCells;
    std::optional<TBalanceOutcome> Ending; // the block's last candidate ends the search
    std::vector<std::pair<std::int64_t, Candidate>> Marks; // progress: sequence and block best

    void Clear()
    {
        Complete = false;
        Evaluated = 0;
        Best = Candidate();
        BestItems = 0;
        BestCells.clear();
        Ending.reset();
        Marks.clear();
    }
};

struct TBalanceSearch::Worker {
    std::optional<TBalanceState> State; // the seats switched now, unless the search has sums
    std::optional<TCombinationWalk> Walk;
    std::uint64_t Items = 0; // rounds and tables: the items switched in State
    TSwitchSums::LowItems Low;
};

TBalanceSearch::TBalanceSearch(TMovementFile &file, const TBalanceOptions &options)
    : m_options(options)
    , m_workerCount(PrepareWorkers(options, HeaderOf(file)))
    , m_fileRounds(HeaderOf(file).Rounds)
    , m_fileTables(HeaderOf(file).Tables)
    , m_model(PairsModel(file, options))
{
    m_movementSD = m_model.CurrentStandardDeviation();
    m_base.emplace(m_model);
    if (options.Type != btRandom)
        m_base->ClearSwitches();
    const int threads = std::clamp(options.Threads, 0, INT_MAX - 1);
    m_cadence = options.Type == btRandom ? kRandomProgressCadence : threads + 1;
}

TBalanceSearch::~TBalanceSearch() = default;

TBalanceResult TBalanceSearch::BaseResult() const
{
    TBalanceResult result;
    result.Type = m_options.Type;
    result.Switches = m_options.Switches;
    result.MovementSD = m_movementSD;
    result.OriginalSD = m_base->StandardDeviation();
    result.Rounds = m_fileRounds;
    result.Tables = m_fileTables;
    result.Pattern.assign(static_cast<std::size_t>(m_fileRounds) * m_fileTables, 0);
    return result;
}

TBalanceResult TBalanceSearch::Run(const TBalanceProgressCallback &progress, const std::atomic<bool> &stop)
{
    assert(!m_stop && "a search runs once");
    m_progress = progress;
    m_stop = &stop;
    if (m_options.Type == btBarometer)
        return TBarometerSearch(m_model, *m_base, m_options).Run(BaseResult(), progress, m_cadence, stop);
    if (!BeginSwitchSearch(m_options.Type, m_options.Switches, m_options.StartSequence))
        return SwitchResult();

    TWorkerPool::Shared().Run(m_workerCount, [&](int) {
        // Each worker copies the state on its own core, at the same time as the others.
        Worker worker;
        if (!m_sums)
            worker.State.emplace(*m_base);
        WorkerLoop(worker);
    });
    ReleaseSearch();
    if (m_failure)
        std::rethrow_exception(m_failure);
    return SwitchResult();
}

// Sets up the walk or the random steps, makes the first candidate the best, and tells whether
// any candidate follows it.
bool TBalanceSearch::BeginSwitchSearch(int mode, int n, std::int64_t startSeq)
{
    m_running = true;
    m_stopRequested = false;
    m_finished = false;
    m_startSeq = startSeq;
    m_blockSize = kBlockSize;
    TBalanceState start = *m_base;
    if (mode == btRandom) {
        m_gains.emplace(*m_base);
        m_random.emplace(m_model.Tables(), m_model.Rounds());
        m_seedCounter = static_cast<std::uint32_t>(n);
        m_random->Seed(m_seedCounter);
    } else {
        const int items = mode == btRounds ? m_model.Rounds() : m_model.Tables();
        m_walk = TCombinationWalk::ForSwitchesAfter(n, std::min(items, kMaxBalanceItems), startSeq);
        m_switches = n;
        m_walkEnd = TCombinationWalk::SwitchesMoves(n, m_walk->MaxBit());
        if (TSwitchSums::Pays(*m_base, WalkLength(n, m_walk->MaxBit(), m_options.MaxCandidates))) {
            m_sums.emplace(*m_base, mode == btRounds, m_walk->MaxBit());
            m_blockSize = kSumsBlockSize;
        }
        m_bestItems = m_walk->Items();
        ForEachItem(m_bestItems, [&](int item) { ToggleItem(start, item); });
    }
    m_start = {start.Deviation(), start.SwitchCount(), startSeq};
    m_best = m_start;
    m_nextSeq = startSeq + 1;
    m_collectSeq = m_nextSeq;
    m_lastSeq = LastSequence(startSeq, m_options.MaxCandidates);

    if (m_nextSeq > m_walkEnd) {
        m_outcome = TBalanceOutcome::NoSwitching;
        m_running = false;
        m_finished = true;
        return false;
    }
    if (m_start.Deviation == 0) {
        m_outcome = TBalanceOutcome::Perfect;
        m_running = false;
        m_finished = true;
        return false;
    }
    return true;
}

bool TBalanceSearch::ToggleItem(TBalanceState &state, int item) const
{
    return m_options.Type == btRounds ? ToggleRound(state, item) : ToggleTable(state, item);
}

// The candidates the next block takes: all the room left, shared out so that every worker
// gets a few of the last ones.
int TBalanceSearch::NextBlockSize()
{
    const std::int64_t room = std::min(m_lastSeq, m_walkEnd) - m_nextSeq + 1;
    const std::int64_t share = room / (2 * static_cast<std::int64_t>(m_workerCount));
    return static_cast<int>(std::min({room, static_cast<std::int64_t>(m_blockSize),
                                      std::max(share, static_cast<std::int64_t>(kSmallestBlock))}));
}

// Takes the next block of steps for a job. False when no candidate is left to launch.
bool TBalanceSearch::LaunchJob(Job &job)
{
    if (!m_running)
        return false;
    const int count = NextBlockSize();
    if (count <= 0) {
        m_running = false;
        return false;
    }
    job.Clear();
    job.Generation = m_generation.load();
    job.FirstSeq = m_nextSeq;
    job.Count = count;
    job.Reference = m_best;
    if (m_random) {
        // The draws depend on the cells held, so only this serial walk knows where a block
        // begins; it hands its draws over, and the worker only measures them.
        const auto untouched = [](int, int) { return true; };
        job.Kept = m_random->RandomCells();
        job.Cells.clear();
        job.Drawn.clear();
        for (int step = 0; step < count; ++step) {
            m_random->RandomStep([&](int round, int table) {
                job.Cells.push_back((round - 1) * m_model.Tables() + table - 1);
                return true;
            });
            job.Drawn.push_back(job.Cells.size());
            m_random->UndoRandomStep(untouched);
        }
    }
    m_nextSeq += count;
    if (m_nextSeq > std::min(m_lastSeq, m_walkEnd))
        m_running = false;
    return true;
}

std::unique_ptr<TBalanceSearch::Job> TBalanceSearch::LaunchNextJob()
{
    if (!m_running)
        return nullptr;
    std::unique_ptr<Job> job;
    if (m_spareJobs.empty()) {
        job = std::make_unique<Job>();
    } else {
        job = std::move(m_spareJobs.back());
        m_spareJobs.pop_back();
    }
    if (!LaunchJob(*job)) {
        m_spareJobs.push_back(std::move(job));
        return nullptr;
    }
    ++m_jobsOut;
    return job;
}

// A worker is done with a job (or, with `stop`, the search is to stop). Jobs are collected
// in sequence order; a job of an older generation or after a stop is only kept for reuse.
void TBalanceSearch::JobFinished(bool stop, std::unique_ptr<Job> job)
{
    if (stop && !m_stopRequested) {
        m_stopRequested = true;
        EndSearch(TBalanceOutcome::Stopped);
    }
    if (job) {
        --m_jobsOut;
        if (job->Complete && job->Generation == m_generation.load() && !m_stopRequested) {
            const std::int64_t firstSeq = job->FirstSeq;
            m_collectable.emplace(firstSeq, std::move(job));
        } else {
            m_spareJobs.push_back(std::move(job));
        }
        while (!m_collectable.empty() && m_collectable.begin()->first == m_collectSeq) {
            std::unique_ptr<Job> next = std::move(m_collectable.begin()->second);
            m_collectable.erase(m_collectable.begin());
            CollectJob(*next);
            m_spareJobs.push_back(std::move(next));
        }
    }
    if (!m_running && m_jobsOut == 0 && !m_finished) {
        m_finished = true;
        NotifyWorkers();
    }
}

void TBalanceSearch::CollectJob(Job &job)
{
    m_candidates += job.Evaluated;
    for (const auto &[sequence, blockBest] : job.Marks)
        Report(sequence, std::min(m_best, blockBest));
    m_collectSeq = job.FirstSeq + job.Evaluated;
    if (job.Best < m_best) {
        m_best = job.Best;
        m_bestItems = job.BestItems;
        m_bestCells = job.BestCells;
        if (m_random) {
            // A kept candidate is the new base of the random steps, with a new seed: every
            // later block was drawn from the old one.
            ++m_seedCounter;
            m_random->Seed(m_seedCounter);
            m_random->SetRandomCells(job.BestCells);
            m_nextSeq = m_collectSeq;
            ++m_generation;
            for (auto &entry : m_collectable)
                m_spareJobs.push_back(std::move(entry.second));
            m_collectable.clear();
            m_running = m_nextSeq <= m_lastSeq && !m_stopRequested;
            NotifyWorkers();
        }
    }
    if (job.Ending)
        EndSearch(*job.Ending);
}

void TBalanceSearch::EndSearch(TBalanceOutcome outcome)
{
    if (!m_outcome)
        m_outcome = outcome;
    m_running = false;
    ++m_generation;
    for (auto &entry : m_collectable)
        m_spareJobs.push_back(std::move(entry.second));
    m_collectable.clear();
    NotifyWorkers();
}

void TBalanceSearch::NotifyWorkers()
{
    ++m_workChanges;
    m_workChanged.notify_all();
}

void TBalanceSearch::ReleaseSearch()
{
    std::lock_guard lock(m_mutex);
    m_spareJobs.clear();
    m_collectable.clear();
}

void TBalanceSearch::WorkerLoop(Worker &worker)
{
    std::unique_ptr<Job> job;
    std::unique_lock lock(m_mutex);
    auto fail = [&] {
        if (!m_failure)
            m_failure = std::current_exception();
        JobFinished(true, nullptr);
    };
    for (;;) {
        try {
            if (job)
                JobFinished(false, std::move(job));
            for (;;) {
                if (!m_stopRequested && m_stop->load())
                    JobFinished(true, nullptr);
                if (m_finished || (job = LaunchNextJob()))
                    break;
                const std::uint64_t changes = m_workChanges.load();
                lock.unlock();
                SpinUntil([&] { return m_workChanges.load() != changes || m_stop->load(); }, kWorkerSpin);
                lock.lock();
                if (m_workChanges.load() == changes)
                    m_workChanged.wait_for(lock, kStopPoll);
            }
        } catch (...) {
            fail();
        }
        if (!job)
            return;
        lock.unlock();
        try {
            Evaluate(worker, *job);
        } catch (...) {
            lock.lock();
            job->Complete = false;
            fail();
            continue;
        }
        lock.lock();
    }
}

// A block is given up when the search moved on without it or the caller wants to stop.
bool TBalanceSearch::Abandoned(const Job &job) const
{
    return job.Generation != m_generation.load(std::memory_order_relaxed) || m_stop->load(std::memory_order_relaxed);
}

void TBalanceSearch::Evaluate(Worker &worker, Job &job)
{
    if (m_options.Type == btRandom)
        EvaluateRandomSteps(worker, job);
    else
        EvaluateCombinations(worker, job);
}

void TBalanceSearch::EvaluateCombinations(Worker &worker, Job &job)
{
    worker.Walk = TCombinationWalk::ForSwitchesAfter(m_switches, m_walk->MaxBit(), job.FirstSeq - 1);
    TCombinationWalk &walk = *worker.Walk;
    if (!m_sums) {
        // The worker's state moves to the block's first combination by the items that differ.
        ForEachItem(worker.Items ^ walk.Items(), [&](int item) { ToggleItem(*worker.State, item); });
        worker.Items = walk.Items();
    }
    // A block keeps its own best, so a candidate worse than it or than the reference passes.
    TPassingBound passing(m_model, PassingDeviation(job.Reference.Deviation));
    for (int step = 0; step < job.Count; ++step) {
        if (Abandoned(job))
            return;
        const TSwitchSums::Sums sums = NextSums(worker);
        if (passing.Passes(sums.ScoreSum, sums.ScoreSquareSum)) {
            PassOver(job, walk.StepCount());
            continue;
        }
        const Candidate candidate{DeviationOf(sums), sums.SwitchCount, walk.StepCount()};
        const bool ends = Consider(job, candidate);
        if (job.Best.Seq == candidate.Seq) {
            job.BestItems = walk.Items();
            passing.Lower(PassingDeviation(job.Best.Deviation));
        }
        if (ends)
            break;
    }
    job.Complete = true;
}

// The worker's walk takes one step; the sums of the candidate it reaches.
TSwitchSums::Sums TBalanceSearch::NextSums(Worker &worker) const
{
    TCombinationWalk &walk = *worker.Walk;
    if (m_sums) {
        walk.NextCombination();
        return m_sums->SumsOf(walk.Items(), worker.Low);
    }
    TBalanceState &state = *worker.State;
    if (m_options.Type == btRounds)
        NextRoundCombination(walk, state);
    else
        NextTableCombination(walk, state);
    worker.Items = walk.Items();
    return {state.ScoreSum(), state.ScoreSquareSum(), state.SwitchCount()};
}

std::int64_t TBalanceSearch::DeviationOf(const TSwitchSums::Sums &sums) const
{
    return std::llround(m_model.StandardDeviationOfSums(sums.ScoreSum, sums.ScoreSquareSum) * 10000.0);
}

void TBalanceSearch::EvaluateRandomSteps(Worker &worker, Job &job)
{
    TBalanceState &state = *worker.State;
    const int tables = m_model.Tables();
    const auto toggleCells = [&](std::span<const int> seats) {
        for (int seat : seats)
            state.ToggleSwitch(seat / tables + 1, seat % tables + 1);
    };
    const auto kept = [&] {
        std::vector<int> seats;
        for (int cell : job.Kept)
            seats.push_back(cell - 1);
        return seats;
    }();
    TPassingBound passing(m_model, PassingDeviation(job.Reference.Deviation));
    // The cells kept with the best are switched for the first step only: its undo, as every
    // later one, returns the state to the search's first one.
    toggleCells(kept);
    bool keptOn = !kept.empty();
    bool abandoned = false;
    std::size_t begin = 0;
    for (int step = 0; step < job.Count; ++step) {
        if (Abandoned(job)) {
            abandoned = true;
            break;
        }
        const std::int64_t sequence = job.FirstSeq + step;
        const std::span<const int> drawn(job.Cells.data() + begin, job.Drawn[step] - begin);
        begin = job.Drawn[step];
        const bool onKept = keptOn;
        const std::optional<TSeatGains::Sums> sums = onKept ? std::nullopt : m_gains->SumsOf(drawn);
        if (!sums)
            toggleCells(drawn);
        const TSeatGains::Sums measured =
            sums ? *sums : TSeatGains::Sums{state.ScoreSum(), state.ScoreSquareSum(), state.SwitchCount()};
        bool ends = false;
        if (passing.Passes(measured.ScoreSum, measured.ScoreSquareSum)) {
            PassOver(job, sequence);
        } else {
            const Candidate candidate{m_gains->Deviation(measured), measured.SwitchCount, sequence};
            ends = Consider(job, candidate);
            if (job.Best.Seq == candidate.Seq) {
                job.BestCells = onKept ? job.Kept : std::vector<int>();
                for (int seat : drawn)
                    job.BestCells.push_back(seat + 1);
            }
        }
        if (!sums)
            toggleCells(drawn);
        if (onKept) {
            toggleCells(kept);
            keptOn = false;
        }
        if (ends)
            break;
    }
    if (keptOn)
        toggleCells(kept);
    job.Complete = !abandoned;
}

// The deviation above which a candidate measures worse than `reference` (a block's reference
// or best) and, when a change stops the search, than the start: it is neither kept nor ends
// anything, so its deviation need not be taken.
std::int64_t TBalanceSearch::PassingDeviation(std::int64_t reference) const
{
    return m_options.StopOnChange ? std::max(reference, m_start.Deviation) : reference;
}

// Ranks one candidate within its block. True when the block ends with it: it ends the
// search, or, in the random type, it is kept and the steps after it were drawn in vain.
bool TBalanceSearch::Consider(Job &job, const Candidate &candidate)
{
    const bool random = m_options.Type == btRandom;
    const bool kept = random ? candidate < job.Reference : candidate < job.Best;
    if (kept)
        job.Best = candidate;
    PassOver(job, candidate.Seq);
    if (candidate.Deviation == 0)
        job.Ending = TBalanceOutcome::Perfect;
    else if (m_options.StopOnChange && candidate < m_start)
        job.Ending = TBalanceOutcome::Changed;
    return job.Ending.has_value() || (random && kept);
}

// Counts a candidate and, at the progress cadence, marks the block's best so far.
void TBalanceSearch::PassOver(Job &job, std::int64_t sequence)
{
    ++job.Evaluated;
    if (m_progress && (sequence - m_startSeq) % m_cadence == 0)
        job.Marks.emplace_back(sequence, job.Best);
}

void TBalanceSearch::Report(std::int64_t sequence, const Candidate &best)
{
    if (!m_progress)
        return;
    TBalanceProgress progress;
    progress.Sequence = sequence;
    progress.BestSD = Figure(best.Deviation);
    progress.BestSeq = best.Seq;
    progress.BestSwitchCount = best.Switches;
    m_progress(progress);
}

TBalanceResult TBalanceSearch::SwitchResult()
{
    TBalanceResult result = BaseResult();
    result.StartSD = Figure(m_start.Deviation);
    result.BestSD = Figure(m_best.Deviation);
    result.BestSeq = m_best.Seq;
    result.BestSwitchCount = m_best.Switches;
    result.Sequence = m_collectSeq - 1;
    result.Candidates = m_candidates;
    if (m_outcome)
        result.Outcome = *m_outcome;
    else if (m_collectSeq > m_lastSeq && m_walkEnd > m_lastSeq)
        result.Outcome = TBalanceOutcome::Limit;
    if (result.Outcome == TBalanceOutcome::NoSwitching) {
        result.Message = kNoSwitchingDone;
        return result;
    }

    TBalanceState best = *m_base;
    if (m_random) {
        for (int cell : m_bestCells)
            ToggleCell(best, cell);
    } else {
        ForEachItem(m_bestItems, [&](int item) { ToggleItem(best, item); });
    }
    assert(best.Deviation() == m_best.Deviation && "the best pattern gives the best deviation");
    for (int round = 1; round <= m_fileRounds; ++round) {
        for (int table = 1; table <= m_fileTables; ++table)
            result.Pattern[static_cast<std::size_t>(round - 1) * m_fileTables + table - 1] = best.Switched(round, table);
    }
    result.HasPattern = true;
    return result;
}

} // namespace tavrin
