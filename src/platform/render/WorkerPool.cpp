/*
 * Sleeping workers are woken by a new run number set under the mutex; they and the caller then
 * claim part numbers from one shared atomic, and the last worker to finish wakes the caller.
 */
#include "platform/render/WorkerPool.h"

namespace Render {

WorkerPool::WorkerPool(int threads) : m_threadCount(threads) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void WorkerPool::Run(int parts, const std::function<void(int)>& job) {
    if (parts <= 0) return;
    if (m_threadCount == 0 || parts == 1) {
        for (int part = 0; part < parts; ++part) job(part);
        return;
    }
    while (static_cast<int>(m_threads.size()) < m_threadCount) m_threads.emplace_back([this] { Work(); });
    {
        std::lock_guard lock(m_mutex);
        m_job = &job;
        m_parts = parts;
        // Relaxed suffices: workers read the counter only after taking the mutex released below.
        m_next.store(0, std::memory_order_relaxed);
        m_busy = static_cast<int>(m_threads.size());
        ++m_run;
    }
    m_wake.notify_all();
    TakeParts();
    // Every worker checks in before the job goes out of scope, even one that found no part left.
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void WorkerPool::TakeParts() {
    // Each thread overshoots once: with 3 parts and two threads, claims 0 to 2 run, 3 and 4 end
    // the loops.
    for (int part = m_next.fetch_add(1); part < m_parts; part = m_next.fetch_add(1)) (*m_job)(part);
}

void WorkerPool::Work() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // A thread that starts after the notify still joins: its 0 differs from run 1.
            m_wake.wait(lock, [&] { return m_stop || m_run != seen; });
            if (m_stop) return;
            seen = m_run;
        }
        TakeParts();
        std::lock_guard lock(m_mutex);
        if (--m_busy == 0) m_done.notify_one();
    }
}

}  // namespace Render
