#pragma once

// The balancing search. Candidates are evaluated by a fixed pool of worker threads, each on its
// own copy of the search state (a long walk of rounds or tables reads every candidate's sums
// from one TSwitchSums instead), in blocks of consecutive sequence numbers; blocks are collected
// in sequence order, so the best candidate (the lowest standard deviation, then the fewest
// switched seats, then the lowest sequence number) never depends on timing or on the number of
// workers. The barometer search (TBarometerSearch) runs on the calling thread.

#include "analysis/balance.h"
#include "analysis/balancestate.h"
#include "analysis/balancesums.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"
#include "analysis/seatgains.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tavrin {

class TBalanceSearch
{
public:
    // Builds the model of the movement; for every type but the random one the search starts
    // with no arrow switched. The file is not changed. Throws EBalanceException for an
    // individuals movement or kTooManySwitches, ERangeError for a negative number of switches
    // or start sequence, and what TMovement::Create throws.
    TBalanceSearch(TMovementFile &file, const TBalanceOptions &options);
    ~TBalanceSearch();
    TBalanceSearch(const TBalanceSearch &) = delete;
    TBalanceSearch &operator=(const TBalanceSearch &) = delete;

    // Searches until the candidates are exhausted, a limit or stop condition of the options
    // is met, or `stop` becomes true (it may be set from any thread or a signal handler); the
    // result holds the best found so far. Run once.
    TBalanceResult Run(const TBalanceProgressCallback &progress, const std::atomic<bool> &stop);

private:
    // One candidate as the search ranks it.
    struct Candidate {
        std::int64_t Deviation = INT64_MAX; // standard deviation in ten-thousandths
        int Switches = 0;
        std::int64_t Seq = INT64_MAX;

        auto operator<=>(const Candidate &) const = default;
    };
    struct Job;
    struct Worker;

    bool BeginSwitchSearch(int mode, int n, std::int64_t startSeq);
    int NextBlockSize();
    bool LaunchJob(Job &job);
    std::unique_ptr<Job> LaunchNextJob();
    void JobFinished(bool stop, std::unique_ptr<Job> job);
    void CollectJob(Job &job);
    void EndSearch(TBalanceOutcome outcome);
    void NotifyWorkers();
    void ReleaseSearch();
    void WorkerLoop(Worker &worker);
    bool Abandoned(const Job &job) const;
    void Evaluate(Worker &worker, Job &job);
    void EvaluateCombinations(Worker &worker, Job &job);
    void EvaluateRandomSteps(Worker &worker, Job &job);
    TSwitchSums::Sums NextSums(Worker &worker) const;
    std::int64_t DeviationOf(const TSwitchSums::Sums &sums) const;
    std::int64_t PassingDeviation(std::int64_t reference) const;
    bool Consider(Job &job, const Candidate &candidate);
    void PassOver(Job &job, std::int64_t sequence);
    bool ToggleItem(TBalanceState &state, int item) const;
    void Report(std::int64_t sequence, const Candidate &best);
    TBalanceResult SwitchResult();

    TBalanceResult BaseResult() const;

    TBalanceOptions m_options;
    int m_workerCount = 1; // set before the model is built: the workers wake meanwhile
    int m_fileRounds = 0;
    int m_fileTables = 0;
    TMovement m_model;
    double m_movementSD = 0;
    std::optional<TBalanceState> m_base; // the state the search starts from
    std::optional<TSwitchSums> m_sums;   // rounds and tables: every candidate's sums
    std::optional<TSeatGains> m_gains;   // random type: the candidates drawn from the first state
    TBalanceProgressCallback m_progress;
    const std::atomic<bool> *m_stop = nullptr;
    int m_cadence = 1;
    int m_blockSize = 0; // candidates a worker takes at a time

    // Switch searches. Everything below is guarded by m_mutex once the workers run.
    std::mutex m_mutex;
    std::condition_variable m_workChanged;
    std::atomic<std::uint64_t> m_workChanges{0}; // counts the notifications of m_workChanged
    // Rounds and tables: the walk as the search starts; a block places its own copy where it
    // begins, so only sequence numbers are handed out under the lock.
    std::optional<TCombinationWalk> m_walk;
    int m_switches = 0;
    std::int64_t m_walkEnd = INT64_MAX;   // the walk's last candidate
    std::optional<TRandomSteps> m_random; // random type: where the next block begins
    std::uint32_t m_seedCounter = 0;
    std::int64_t m_startSeq = 0;
    std::int64_t m_nextSeq = 0;    // sequence number of the next candidate to launch
    std::int64_t m_collectSeq = 0; // first sequence number not collected yet
    std::int64_t m_lastSeq = INT64_MAX; // no candidate beyond this one is launched
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_finished = false;
    std::optional<TBalanceOutcome> m_outcome;
    std::atomic<std::uint64_t> m_generation{0}; // blocks of an older generation are discarded
    int m_jobsOut = 0;
    std::map<std::int64_t, std::unique_ptr<Job>> m_collectable; // finished, waiting for earlier ones
    std::vector<std::unique_ptr<Job>> m_spareJobs;
    Candidate m_start;
    Candidate m_best;
    std::uint64_t m_bestItems = 0;
    std::vector<int> m_bestCells;
    std::int64_t m_candidates = 0;
    std::exception_ptr m_failure;
};

} // namespace tavrin
