#pragma once
// The tweens of one runtime, advanced by its Tween frame hook (after LateUpdate and the
// animators, before rendering). Made on first use and ended with its runtime. Main thread only.

#include "platform/engine/scene/Runtime.h"
#include "platform/tween/Tweener.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {
class Object;
}

namespace Tween {

class TweenManager {
public:
    // The current runtime's manager, made (and hooked into its frame) on first use.
    // Valid while that runtime lives.
    static TweenManager& Current();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Plays `tween` from the next Tween step of a later frame than the current one.
    void Add(std::shared_ptr<Tweener> tween);
    // Kills every tween and sequence whose target is `target` (none for null); returns how many.
    // With `complete` each lands on its end and calls OnComplete first. Tweens that those
    // callbacks start are left running.
    int Kill(const Engine::Object* target, bool complete);
    int KillAll();
    // Tweens and sequences still playing or waiting, not counting those inside sequences.
    std::size_t ActiveCount() const;

private:
    TweenManager() = default;
    void Tick();

    struct Entry {
        std::shared_ptr<Tweener> tween;
        long long addedFrame;
    };
    std::vector<Entry> m_entries;  // dropped entries go at the end of a step, never during one
    // The runtime owns this manager through the hook's function, so both end with it.
    Engine::FrameHook m_hook;
};

}  // namespace Tween
