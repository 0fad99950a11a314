#include "analysis/balancepool.h"

namespace tavrin {

TWorkerPool &TWorkerPool::Shared()
{
    static TWorkerPool pool;
    return pool;
}

TWorkerPool::~TWorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_started.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void TWorkerPool::Run(int workers, const std::function<void(int)> &task)
{
    std::lock_guard turn(m_turn);
    {
        std::lock_guard lock(m_mutex);
        while (static_cast<int>(m_threads.size()) < workers - 1) {
            const int index = static_cast<int>(m_threads.size()) + 1;
            m_threads.emplace_back([this, index] { ThreadLoop(index); });
        }
        m_task = &task;
        m_workers = workers;
        m_running = workers - 1 > 0 ? workers - 1 : 0;
        m_failure = nullptr;
        ++m_round;
    }
    m_started.notify_all();
    RunTask(0);
    SpinUntil([&] { return m_running.load() == 0; }, kWorkerSpin);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_running.load() == 0; });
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
    std::uint64_t seen = 0;
    auto started = [&] { return m_quit.load() || m_round.load() != seen; };
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!started()) {
            lock.unlock();
            SpinUntil(started, kWorkerSpin);
            lock.lock();
        }
        m_started.wait(lock, started);
        if (m_quit)
            return;
        seen = m_round;
        if (index >= m_workers)
            continue;
        lock.unlock();
        RunTask(index);
        lock.lock();
        if (--m_running == 0)
            m_done.notify_all();
    }
}

} // namespace tavrin
