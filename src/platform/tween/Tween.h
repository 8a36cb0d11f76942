#pragma once
// Tweens: values that move to an end value over a duration, along an easing curve.
// Main thread only, while a runtime is current. Easing comes from tweeny (see Ease.h).
//
//   Tween::DoLocalMove(transform, {0, 1, 0}, 0.3f).SetEase(Tween::Ease::OutBack);
//   Tween::To([&] { return m_alpha; }, [&](float a) { m_alpha = a; }, 0.0f, 0.2f, this);
//   Tween::DelayedCall(1.5f, [this] { ShowHint(); });
//
// When tweens run (the runtime's frame order is in Runtime.h):
// - Every tween advances in the Tween step of each frame: after LateUpdate and the
//   animators, before rendering, by Time::DeltaTime() (Time::UnscaledDeltaTime() with
//   SetUpdate(true)). A time scale of 0 holds scaled tweens where they are.
// - A tween made during frame N, wherever in the frame, first advances in frame N + 1
//   (one made before the first frame, in frame 1), so its first step counts a whole frame
//   of time after it was made, as WaitForSeconds does.
// - Start values are read when a tween starts: after its delay, or when its sequence
//   reaches it. OnStart runs just before that read.
// - A tween of duration d lands exactly on its end value in the step whose accumulated
//   time reaches delay + d (to within 10 us, so whole frames do not slip on float
//   rounding), then calls OnUpdate and OnComplete once, and is dropped. Loops end likewise
//   on the last loop's end (the start value for an even count of Yoyo loops).
// - Rotation tweens turn the short way (spherical blend to the end rotation); spin by more
//   than half a turn with a value tween on an angle.
// - A tween with a target (DoMove and the other transform tweens, or a target passed to
//   To, or SetTarget) stops silently, with no further callbacks, once the target has been
//   destroyed; the target's memory is never touched after that.
// - Any callback may kill or complete any tween, itself included, and start new ones
//   (which wait for the next frame). Killing never frees a tween during a step.

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/Tweener.h"

#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {
class Transform;
}

namespace Tween {

// Transform tweens; the transform is the target.
TweenHandle DoMove(Engine::Transform& transform, Engine::Vector3 endWorldPosition, float duration);
TweenHandle DoLocalMove(Engine::Transform& transform, Engine::Vector3 endLocalPosition, float duration);
TweenHandle DoScale(Engine::Transform& transform, Engine::Vector3 endLocalScale, float duration);
TweenHandle DoScale(Engine::Transform& transform, float endUniformScale, float duration);
TweenHandle DoRotate(Engine::Transform& transform, Engine::Vector3 endWorldEulerAngles, float duration);
TweenHandle DoLocalRotate(Engine::Transform& transform, Engine::Vector3 endLocalEulerAngles, float duration);

// Registers a tween driving `driver` (To and the transform tweens build on this).
TweenHandle Drive(std::unique_ptr<ValueDriver> driver, float duration, Engine::Object* target);

// Blend for value tweens: float, Vector2, Vector3, Color, and integers (rounded to nearest).
template <class T>
T Interpolate(const T& from, const T& to, double t) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(std::llround(static_cast<double>(from) + static_cast<double>(to - from) * t));
    } else {
        return from + (to - from) * static_cast<float>(t);
    }
}

template <class T, class Getter, class Setter>
class AccessorDriver final : public ValueDriver {
public:
    AccessorDriver(Getter getter, Setter setter, T end)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_start(end), m_end(end) {}
    void Capture() override { m_start = m_getter(); }
    void Apply(double eased) override {
        m_setter(eased == 0.0 ? m_start : eased == 1.0 ? m_end : Interpolate(m_start, m_end, eased));
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_start;
    T m_end;
};

// A value tween: reads the start through `getter` when it starts, writes through `setter`
// each step. With a target it stops once the target is destroyed, and Kill(target) reaches
// it; the getter and setter may then safely use the target's members.
template <class Getter, class Setter>
    requires std::invocable<Getter&>
TweenHandle To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end, float duration,
               Engine::Object* target = nullptr) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_invocable_v<Setter&, T>, "the setter takes the getter's value type");
    return Drive(std::make_unique<AccessorDriver<T, Getter, Setter>>(std::move(getter), std::move(setter), end),
                duration, target);
}

// Anything with an anchored position (UI layout units). The UI's RectTransform is meant to
// provide AnchoredPosition() and SetAnchoredPosition(Vector2) and so gets DoAnchorPos as it is;
// until then, and for anything else, To() with a getter and setter does the same.
template <class T>
concept AnchoredTarget = std::derived_from<T, Engine::Object> && requires(T& t, Engine::Vector2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<Engine::Vector2>;
    t.SetAnchoredPosition(v);
};

// Moves the anchored position of `target` (also the tween's target) to `end`.
template <AnchoredTarget T>
TweenHandle DoAnchorPos(T& target, Engine::Vector2 end, float duration) {
    T* t = &target;
    return To([t] { return static_cast<Engine::Vector2>(t->AnchoredPosition()); },
              [t](Engine::Vector2 p) { t->SetAnchoredPosition(p); }, end, duration, t);
}

// Calls `callback` in the Tween step of the frame whose accumulated (scaled, unless
// `ignoreTimeScale`) time since this call reaches `seconds`. It is a one-callback sequence;
// give it a target with SetTarget to have Kill(target) reach it.
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = false);

// Kills the tweens and sequences whose target is `target`: they stop where they are, with no
// OnComplete, unless `complete`, when each lands on its end and calls OnComplete first.
// Tweens inside sequences go with their sequence. Returns how many were killed.
int Kill(Engine::Object* target, bool complete = false);
// Kills every tween and sequence of the current runtime, without completing them.
int KillAll();

}  // namespace Tween
