#pragma once
// A handle to one tween (or sequence): settings that chain, callbacks, and control.
// Copies share the tween; the manager keeps it running whether or not a handle is held.
// Calls on an empty handle do nothing. Main thread only.
//
//   Tween::DoMove(transform, {0, 2, 0}, 0.5f).SetEase(Tween::Ease::OutBack).OnComplete([] { ... });
//
// Settings take effect from the next step; set delay and loops before adding the tween to
// a sequence, which places it by them. Pause, Play and Complete act on tweens that are not
// in a sequence: a tween inside one plays with its sequence (Kill still stops it there).

#include "platform/tween/Tweener.h"

#include <functional>
#include <memory>

namespace Engine {
class Object;
}

namespace Tween {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tweener> tweener) : m_tweener(std::move(tweener)) {}

    TweenHandle& SetEase(Ease ease);                  // default OutQuad; Linear for sequences
    TweenHandle& SetDelay(float seconds);             // before the first loop; OnStart fires after it
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: endless
    TweenHandle& SetUpdate(bool ignoreTimeScale);     // true: unscaled time (pause menus)
    TweenHandle& SetTarget(Engine::Object* target);   // for Tween::Kill(target); stops when it is destroyed
    // Callbacks run in the Tween step. OnStart: once, when the delay has passed, before the
    // start values are read. OnUpdate: after every step that moved it. OnComplete: once,
    // right after it lands on its end values. Any callback may kill any tween.
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops it where it is, without OnComplete; with `complete`, lands on the end and calls OnComplete first.
    void Kill(bool complete = false);
    // Lands on the end values now and calls OnComplete (an endless tween ends with its current loop).
    void Complete();
    bool IsActive() const;   // neither completed nor killed, and its target (and sequence) still there
    bool IsPlaying() const;  // active and not paused

    explicit operator bool() const { return m_tweener != nullptr; }
    const std::shared_ptr<Tweener>& Get() const { return m_tweener; }

protected:
    std::shared_ptr<Tweener> m_tweener;
};

}  // namespace Tween
