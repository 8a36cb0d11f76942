#include "platform/rx/RuntimeHook.h"

#include <new>

namespace Rx {

// Shared by the hook object and the function the runtime holds.
struct RuntimeHook::Link {
    Engine::Runtime* runtime = nullptr;
    std::function<void()> fn;
    bool cancelled = false;
    bool running = false;
    bool dropped = false;  // the runtime let go of the function: removed, or the runtime is gone
};

// Lives in the function the runtime keeps (and in its copies); the last copy goes when the
// runtime erases the hook or is destroyed.
struct RuntimeHook::DropNotice {
    explicit DropNotice(std::shared_ptr<Link> l) : link(std::move(l)) {}
    DropNotice(const DropNotice&) = delete;
    DropNotice& operator=(const DropNotice&) = delete;
    ~DropNotice() { link->dropped = true; }
    std::shared_ptr<Link> link;
};

namespace {

// The runtime that issued the hook is gone: a normal end would ask the current runtime to
// remove the id. The object is moved into storage whose destructor never runs on purpose;
// FrameHook holds no resource besides the id.
void Forget(Engine::FrameHook&& hook) {
    alignas(Engine::FrameHook) unsigned char storage[sizeof(Engine::FrameHook)];
    ::new (static_cast<void*>(storage)) Engine::FrameHook(std::move(hook));
}

}  // namespace

RuntimeHook::RuntimeHook(Engine::FrameStep step, std::function<void()> fn) : m_link(std::make_shared<Link>()) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    m_link->runtime = &runtime;
    m_link->fn = std::move(fn);
    auto notice = std::make_shared<DropNotice>(m_link);
    m_hook = runtime.AddHook(step, [notice] {
        Link& link = *notice->link;
        if (link.cancelled) return;
        link.running = true;
        link.fn();
        link.running = false;
        if (link.cancelled) link.fn = nullptr;  // reset while running: let go of it now
    });
}

RuntimeHook& RuntimeHook::operator=(RuntimeHook&& other) noexcept {
    if (this != &other) {
        Reset();
        m_link = std::move(other.m_link);
        m_hook = std::move(other.m_hook);
    }
    return *this;
}

void RuntimeHook::Reset() {
    if (!m_link) return;
    m_link->cancelled = true;
    if (!m_link->running) m_link->fn = nullptr;
    // Only the issuing runtime may remove the id; one that is alive but not current keeps a
    // dead hook until it ends.
    const bool issuerCurrent = !m_link->dropped && Engine::Runtime::HasCurrent() &&
                               &Engine::Runtime::Current() == m_link->runtime;
    if (issuerCurrent) {
        m_hook.Reset();
    } else {
        Forget(std::move(m_hook));
    }
    m_link.reset();
}

bool RuntimeHook::Active() const { return m_link && !m_link->cancelled && !m_link->dropped; }

}  // namespace Rx
