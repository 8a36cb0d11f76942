#pragma once
// A few threads that run one job over numbered parts and return when every part is done:
// the calling thread works too, so a pool of no threads runs everything in place. The threads
// start with the first Run that has parts to share. Parts are
// handed out one at a time, so uneven parts balance across threads. One Run at a time, from
// one thread (the renderer's); the job must not throw.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Render {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads besides the caller.
    int Threads() const { return m_threadCount; }
    // Calls job(part) for every part in [0, parts), each exactly once.
    void Run(int parts, const std::function<void(int)>& job);

private:
    void Work();
    void TakeParts();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_job = nullptr;
    int m_parts = 0;
    std::atomic<int> m_next{0};
    int m_busy = 0;  // workers still in this run
    std::uint64_t m_run = 0;
    bool m_stop = false;
    int m_threadCount = 0;
    std::vector<std::thread> m_threads;
};

}  // namespace Render
