#pragma once
// Brings work from background threads (web requests, asset loads) onto the main thread.
//
//   Rx::MainThreadDispatcher dispatcher;            // main thread, with a runtime current
//   ...on any thread:
//   Rx::MainThreadDispatcher::Post([=] { subject.OnNext(result); });
//
// Posted functions run at the AfterInput step (step 3 of Runtime::Frame) of the runtime that
// was current when the dispatcher was made, in the order they were posted, in the first
// such step that begins after the post. Functions posted while that step drains (from the
// main thread too) wait for the next frame.
//
// The queue is the one place in Rx with a lock: a mutex guards it and the current
// dispatcher, since Post is the only call made off the main thread. Posted functions run
// outside the lock, so they may post again.

#include "platform/engine/scene/Runtime.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Rx {

class MainThreadDispatcher {
public:
    // Becomes the target of Post until destroyed; the previous one is the target again then.
    // With no current runtime it logs an error and is never a target.
    MainThreadDispatcher();
    // Functions not yet run are dropped.
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread. False (and `fn` is dropped) when no dispatcher exists.
    static bool Post(std::function<void()> fn);

    // Functions posted to this dispatcher and not yet run. Any thread.
    std::size_t Pending() const;

private:
    void Drain();

    MainThreadDispatcher* m_previous = nullptr;
    std::vector<std::function<void()>> m_queue;  // guarded by the dispatcher mutex
    Engine::FrameHook m_hook;
};

}  // namespace Rx
