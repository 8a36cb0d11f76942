#pragma once
// A frame hook for Rx's timers and dispatcher that may outlive its runtime. Main thread only.
//
// Engine::FrameHook ends itself through whichever runtime is current, and hook ids start
// again with every runtime, so ending one after its runtime is gone could remove another
// runtime's hook. This one notices when its runtime dropped it and then lets go quietly.
// It may also be reset from inside its own function.

#include "platform/engine/Runtime.h"

#include <functional>
#include <memory>

namespace Rx {

class RuntimeHook {
public:
    RuntimeHook() = default;
    // Runs `fn` at `step` of every frame of the current runtime (one must be current), in
    // the order hooks were added.
    RuntimeHook(Engine::FrameStep step, std::function<void()> fn);
    RuntimeHook(RuntimeHook&&) noexcept = default;
    RuntimeHook& operator=(RuntimeHook&& other) noexcept;
    RuntimeHook(const RuntimeHook&) = delete;
    RuntimeHook& operator=(const RuntimeHook&) = delete;
    ~RuntimeHook() { Reset(); }

    // Stops the function at once, even while it runs; idempotent.
    void Reset();
    // False once reset, or once the runtime that ran the hook is gone.
    bool Active() const;

private:
    struct Link;
    struct DropNotice;
    std::shared_ptr<Link> m_link;
    Engine::FrameHook m_hook;
};

}  // namespace Rx
