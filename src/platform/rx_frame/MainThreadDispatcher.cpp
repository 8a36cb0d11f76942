/*
 * Keeps the registered dispatchers as a linked stack with g_current on top. The constructor hooks
 * Drain to the runtime and pushes itself, Post appends to the top dispatcher's queue under the
 * shared mutex, and Drain swaps its own queue out and calls the functions unlocked.
 */
#include "platform/rx_frame/MainThreadDispatcher.h"

#include "platform/data/Debug.h"

#include <mutex>

namespace Rx {
namespace {

// A function-local static is built on first use, so a Post made during static initialisation still
// finds a constructed mutex.
std::mutex& DispatcherMutex() {
    static std::mutex mutex;
    return mutex;
}

MainThreadDispatcher* g_current = nullptr;  // guarded by DispatcherMutex()

}  // namespace

MainThreadDispatcher::MainThreadDispatcher() {
    if (!Engine::Runtime::HasCurrent()) {
        Engine::Debug::LogError("Rx: MainThreadDispatcher needs a current Engine::Runtime; Post will not reach it");
        return;
    }
    m_hook = Engine::Runtime::Current().AddHook(Engine::FrameStep::AfterInput, [this] { Drain(); });
    std::lock_guard lock(DispatcherMutex());
    m_previous = g_current;
    g_current = this;
}

MainThreadDispatcher::~MainThreadDispatcher() {
    // The hook captures `this`, so it is removed before the rest is torn down.
    m_hook.Reset();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(DispatcherMutex());
        // Dispatchers end in reverse order of creation; one ending out of turn is unlinked.
        if (g_current == this) {
            g_current = m_previous;
        } else {
            // With A, B and C made in that order, ending B finds C pointing at it and links C to
            // A.
            for (MainThreadDispatcher* d = g_current; d != nullptr; d = d->m_previous) {
                if (d->m_previous == this) {
                    d->m_previous = m_previous;
                    break;
                }
            }
        }
        dropped.swap(m_queue);
    }
    // `dropped` is freed here, outside the lock: freeing a function may post.
}

bool MainThreadDispatcher::Post(std::function<void()> fn) {
    std::lock_guard lock(DispatcherMutex());
    if (g_current == nullptr) return false;
    g_current->m_queue.push_back(std::move(fn));
    return true;
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(DispatcherMutex());
    return m_queue.size();
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(DispatcherMutex());
        batch.swap(m_queue);
    }
    // Calling an empty std::function throws, hence the test.
    for (auto& fn : batch) {
        if (fn) fn();
    }
}

}  // namespace Rx
