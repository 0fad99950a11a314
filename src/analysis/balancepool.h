#pragma once

// The worker threads of the balancing search. They are started once and wait between searches,
// so a search of a few hundred candidates does not pay for starting threads.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <sched.h>
#include <thread>
#include <utility>
#include <vector>

namespace tavrin {

// Tells the core that this thread only waits; costs no system call.
inline void CpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Spins until ready() holds or `limit` has passed, and tells which. A search hands work and
// results over within microseconds, sooner than a sleeping thread wakes; a waiter spins a
// little before it sleeps.
template <typename Ready>
bool SpinUntil(Ready &&ready, std::chrono::microseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (int spin = 1;; ++spin) {
        if (ready())
            return true;
        if (spin % 64 != 0) {
            CpuPause();
            continue;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Now and then give the core to a thread that waits for it.
        std::this_thread::yield();
    }
}

constexpr std::chrono::microseconds kWorkerSpin{200};
constexpr std::chrono::microseconds kWarmSpin{5000};

class TWorkerPool
{
public:
    // The pool the balancing searches share.
    static TWorkerPool &Shared();

    TWorkerPool() = default;
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool &) = delete;
    TWorkerPool &operator=(const TWorkerPool &) = delete;

    // Wakes the threads a run of `workers` will use and keeps them spinning for a few
    // milliseconds, so that a run started meanwhile finds them awake. Callers call it before
    // they prepare a run.
    void Warm(int workers);
    // Runs task(0) on the calling thread and task(1) .. task(workers - 1) on pool threads, and
    // returns when every one has returned; then rethrows the first exception a task threw.
    // Runs of several callers take turns.
    void Run(int workers, const std::function<void(int)> &task);

private:
    void StartThreads(int workers);
    void SteerHelpers(int workers);
    void ThreadLoop(int index);
    void RunTask(int index);

    std::mutex m_turn; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)> *m_task = nullptr;
    int m_workers = 0;
    int m_warmWorkers = 0;
    // Changed under m_mutex; read without it while spinning.
    std::atomic<int> m_running{0};
    std::atomic<std::uint64_t> m_round{0};
    std::atomic<std::uint64_t> m_warm{0};
    std::atomic<bool> m_quit{false};
    bool m_steered = false; // the helpers of this run were woken away from the caller's core
    cpu_set_t m_allowed{};  // the cores they take back
    std::exception_ptr m_failure;
};

} // namespace tavrin
