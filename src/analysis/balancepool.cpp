/*
 * Runs a search's task on pool threads that are created on demand and then kept waiting between
 * runs. Run hands the task over by bumping m_round under m_mutex, does its own share as index 0,
 * and waits for m_running to reach 0, first spinning and then sleeping on m_done. Warm bumps
 * m_warm instead, so helpers wake and spin ahead of a run. Helpers may be woken away from the
 * caller's core and restore their affinity once they run. Run rethrows the first exception any
 * task threw.
 */
#include "analysis/balancepool.h"

#include <pthread.h>
#include <sched.h>

namespace tavrin {

namespace {

// A thread woken by another is queued on the waker's core, where it waits until the waker
// pauses, and a search of a few hundred candidates is over by then. Each helper is therefore
// woken with the caller's core taken out of its cores, and takes them all back once it runs.
bool OtherCores(cpu_set_t &allowed, cpu_set_t &others)
{
    // With fewer than two allowed cores there is no other core to steer to.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return false;
    const int here = sched_getcpu();
    // If the current core is unknown or outside the mask, no steering is done.
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &allowed))
        return false;
    others = allowed;
    CPU_CLR(here, &others);
    return true;
}

} // namespace

TWorkerPool &TWorkerPool::Shared()
{
    static TWorkerPool pool;
    return pool;
}

TWorkerPool::~TWorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        // m_quit is set under the mutex so that a helper cannot test its wait predicate and then
        // miss the notification.
        m_quit = true;
    }
    m_started.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void TWorkerPool::StartThreads(int workers)
{
    // Helpers are numbered from 1 because index 0 is the caller. Threads are only added, so a
    // later run with fewer workers leaves the extra threads waiting.
    while (static_cast<int>(m_threads.size()) < workers - 1) {
        const int index = static_cast<int>(m_threads.size()) + 1;
        m_threads.emplace_back([this, index] { ThreadLoop(index); });
    }
}

void TWorkerPool::SteerHelpers(int workers)
{
    cpu_set_t others;
    m_steered = workers > 1 && OtherCores(m_allowed, others);
    for (int index = 1; m_steered && index < workers; ++index)
        pthread_setaffinity_np(m_threads[index - 1].native_handle(), sizeof others, &others);
}

void TWorkerPool::Warm(int workers)
{
    {
        std::lock_guard lock(m_mutex);
        // A run in progress already has its helpers awake, so warming is skipped.
        if (m_running.load() > 0)
            return;
        StartThreads(workers);
        SteerHelpers(workers);
        m_warmWorkers = workers;
        ++m_warm;
    }
    m_started.notify_all();
}

void TWorkerPool::Run(int workers, const std::function<void(int)> &task)
{
    // Holding m_turn for the whole run keeps m_task, m_workers and m_failure to one run at a time.
    std::lock_guard turn(m_turn);
    {
        std::lock_guard lock(m_mutex);
        StartThreads(workers);
        m_task = &task;
        m_workers = workers;
        // Only the helpers count toward m_running; the caller's own share is not counted.
        m_running = workers - 1 > 0 ? workers - 1 : 0;
        m_failure = nullptr;
        SteerHelpers(workers);
        ++m_round;
    }
    m_started.notify_all();
    RunTask(0);
    // Spinning catches helpers that finish within microseconds. The condition wait covers the rest
    // and re-checks under the mutex that the helpers decrement under.
    SpinUntil([&] { return m_running.load() == 0; }, kWorkerSpin);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_running.load() == 0; });
    // m_task points at the caller's argument, which does not outlive Run.
    m_task = nullptr;
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void TWorkerPool::RunTask(int index)
{
    try {
        (*m_task)(index);
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
    }
}

void TWorkerPool::ThreadLoop(int index)
{
    std::uint64_t seenRound = 0;
    std::uint64_t seenWarm = 0;
    auto started = [&] { return m_quit.load() || m_round.load() != seenRound; };
    // A warm wakes only helpers below the warmed count, while a new round or quit wakes all of
    // them.
    auto called = [&] { return started() || (m_warm.load() != seenWarm && index < m_warmWorkers); };
    bool worked = false;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // After a task, a helper spins briefly for the next round before it sleeps.
        if (worked && !started()) {
            lock.unlock();
            SpinUntil(started, kWorkerSpin);
            lock.lock();
        }
        m_started.wait(lock, called);
        if (m_quit)
            return;
        seenWarm = m_warm;
        worked = false;
        if (!started()) {
            // Warmed: a run is about to start.
            if (m_steered)
                pthread_setaffinity_np(pthread_self(), sizeof m_allowed, &m_allowed);
            lock.unlock();
            SpinUntil(started, kWarmSpin);
            lock.lock();
            continue;
        }
        seenRound = m_round;
        // A helper beyond this run's worker count records the round and waits again, leaving
        // m_running untouched.
        if (index >= m_workers)
            continue;
        if (m_steered)
            pthread_setaffinity_np(pthread_self(), sizeof m_allowed, &m_allowed);
        lock.unlock();
        RunTask(index);
        lock.lock();
        worked = true;
        // The last helper to finish wakes the caller waiting in Run.
        if (--m_running == 0)
            m_done.notify_all();
    }
}

} // namespace tavrin
