#pragma once

// The worker threads of the balancing search. They are started once and wait between searches,
// so a search of a few hundred candidates does not pay for starting threads.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tavrin {

class TWorkerPool
{
public:
    // The pool the balancing searches share.
    static TWorkerPool &Shared();

    TWorkerPool() = default;
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool &) = delete;
    TWorkerPool &operator=(const TWorkerPool &) = delete;

    // Runs task(0) on the calling thread and task(1) .. task(workers - 1) on pool threads, and
    // returns when every one has returned; then rethrows the first exception a task threw.
    // Runs of several callers take turns.
    void Run(int workers, const std::function<void(int)> &task);

private:
    void ThreadLoop(int index);
    void RunTask(int index);

    std::mutex m_turn; // one run at a time
    std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)> *m_task = nullptr;
    int m_workers = 0;
    int m_running = 0;
    std::uint64_t m_round = 0;
    bool m_quit = false;
    std::exception_ptr m_failure;
};

} // namespace tavrin
