/*
 * Finds or makes the manager that belongs to the current runtime and advances its tweens once per
 * frame. Current looks the runtime up in a static registry and, on a miss, hooks a new manager's
 * Tick into the Tween step. Add, Tick and both kills share one entry list. Finished entries are
 * erased at the end of Tick alone, so indexes hold while callbacks append to the list.
 */
#include "platform/tween/TweenManager.h"

#include "platform/engine/scene/Time.h"

#include <algorithm>
#include <utility>

namespace Tween {
namespace {

struct Registration {
    const Engine::Runtime* runtime;
    std::weak_ptr<TweenManager> manager;  // expires with the runtime, whose address may be reused
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

}  // namespace

TweenManager& TweenManager::Current() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    auto& registry = Registry();
    // Must run before the lookup: a new runtime at a dead one's address would otherwise match the
    // old entry, and lock() would give null.
    std::erase_if(registry, [](const Registration& r) { return r.manager.expired(); });
    for (const auto& r : registry) {
        if (r.runtime == &runtime) return *r.manager.lock();
    }
    std::shared_ptr<TweenManager> manager(new TweenManager());
    // The lambda's copy of the pointer keeps the manager alive after this function returns, as the
    // registry holds it weakly.
    manager->m_hook = runtime.AddHook(Engine::FrameStep::Tween, [manager] { manager->Tick(); });
    registry.push_back({&runtime, manager});
    return *manager;
}

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Tweener> tween) {
    m_entries.push_back({std::move(tween), Engine::Time::FrameCount()});
}

void TweenManager::Tick() {
    const long long frame = Engine::Time::FrameCount();
    const double scaled = Engine::Time::DeltaTime();
    const double unscaled = Engine::Time::UnscaledDeltaTime();
    // Tweens added during the step (by callbacks) are past `count` and wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A tween added in frame 7, before or during this step, is skipped in frame 7 and first
        // advances in frame 8.
        if (m_entries[i].addedFrame >= frame) continue;
        std::shared_ptr<Tweener> tween = m_entries[i].tween;  // callbacks may grow the list
        if (tween->IsFinished()) continue;
        tween->Advance(tween->settings.ignoreTimeScale ? unscaled : scaled);
    }
    // IsFinished is also true for nested tweens, so one that joined a sequence leaves the list
    // here.
    std::erase_if(m_entries, [](const Entry& e) { return e.tween->IsFinished(); });
}

int TweenManager::Kill(const Engine::Object* target, bool complete) {
    if (target == nullptr) return 0;
    int killed = 0;
    // Fixed up front, so tweens that OnComplete callbacks add are not reached even if they share
    // the target.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tweener> tween = m_entries[i].tween;
        if (tween->IsFinished() || !tween->settings.hasTarget || tween->settings.target.Get() != target) continue;
        if (complete) tween->Complete();
        tween->Kill();
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll() {
    int killed = 0;
    // Tweener::Kill sets a flag and runs no callback, so the list cannot grow under this loop.
    for (auto& e : m_entries) {
        if (e.tween->IsFinished()) continue;
        e.tween->Kill();
        ++killed;
    }
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return e.tween->IsActive() && !e.tween->IsNested();
    }));
}

}  // namespace Tween
