/*
 * Turns transform changes into value drivers and registers them as tweens. Moves and scales go
 * through To with a getter and a setter, rotations through a driver of their own, and both end in
 * Drive. The drivers hold the transform by plain pointer or reference, so it must also be the
 * tween's target: that is what stops the tween once the transform is destroyed.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/scene/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenManager.h"

namespace Tween {
namespace {

// Rotations blend as quaternions; the end is set from the Euler angles so it is exact.
class RotationDriver final : public ValueDriver {
public:
    RotationDriver(Engine::Transform& transform, Engine::Vector3 endEuler, bool world)
        : m_transform(transform), m_endEuler(endEuler), m_end(Engine::Quaternion::Euler(endEuler)), m_world(world) {}

    // Start and end must be in the same space, so m_world picks the getter here and the matching
    // setters in Apply.
    void Capture() override { m_start = m_world ? m_transform.Rotation() : m_transform.LocalRotation(); }

    void Apply(double eased) override {
        // Comparing with == is enough, since Evaluate gives exactly 1 for t >= 1.
        if (eased == 1.0) {
            if (m_world) {
                m_transform.SetEulerAngles(m_endEuler);
            } else {
                m_transform.SetLocalEulerAngles(m_endEuler);
            }
            return;
        }
        // Back and elastic curves leave [0, 1]: at 1.1 the rotation goes a tenth of the way past
        // the end, which a clamped blend would cut off.
        const Engine::Quaternion q =
            eased == 0.0 ? m_start : Engine::Quaternion::SlerpUnclamped(m_start, m_end, static_cast<float>(eased));
        if (m_world) {
            m_transform.SetRotation(q);
        } else {
            m_transform.SetLocalRotation(q);
        }
    }

private:
    Engine::Transform& m_transform;
    Engine::Vector3 m_endEuler;
    Engine::Quaternion m_end;
    Engine::Quaternion m_start;
    bool m_world;
};

}  // namespace

TweenHandle Drive(std::unique_ptr<ValueDriver> driver, float duration, Engine::Object* target) {
    auto tween = std::make_shared<ValueTweener>(std::move(driver), duration);
    TweenManager::Current().Add(tween);
    TweenHandle handle(std::move(tween));
    // Setting the target after Add is in time, because a new tween first advances in a later
    // frame.
    handle.SetTarget(target);
    return handle;
}

TweenHandle DoMove(Engine::Transform& transform, Engine::Vector3 endWorldPosition, float duration) {
    Engine::Transform* t = &transform;
    return To([t] { return t->Position(); }, [t](Engine::Vector3 p) { t->SetPosition(p); }, endWorldPosition,
              duration, t);
}

TweenHandle DoLocalMove(Engine::Transform& transform, Engine::Vector3 endLocalPosition, float duration) {
    Engine::Transform* t = &transform;
    return To([t] { return t->LocalPosition(); }, [t](Engine::Vector3 p) { t->SetLocalPosition(p); },
              endLocalPosition, duration, t);
}

TweenHandle DoScale(Engine::Transform& transform, Engine::Vector3 endLocalScale, float duration) {
    Engine::Transform* t = &transform;
    return To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); }, endLocalScale,
              duration, t);
}

TweenHandle DoScale(Engine::Transform& transform, float endUniformScale, float duration) {
    return DoScale(transform, Engine::Vector3(endUniformScale, endUniformScale, endUniformScale), duration);
}

TweenHandle DoRotate(Engine::Transform& transform, Engine::Vector3 endWorldEulerAngles, float duration) {
    return Drive(std::make_unique<RotationDriver>(transform, endWorldEulerAngles, true), duration, &transform);
}

TweenHandle DoLocalRotate(Engine::Transform& transform, Engine::Vector3 endLocalEulerAngles, float duration) {
    return Drive(std::make_unique<RotationDriver>(transform, endLocalEulerAngles, false), duration, &transform);
}

TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    Sequence sequence = Sequence::Create();
    // InsertCallback raises a negative wait to 0, so the callback then runs in the first step that
    // plays the sequence.
    sequence.InsertCallback(seconds, std::move(callback));
    sequence.SetUpdate(ignoreTimeScale);
    // Only the TweenHandle part is returned; Sequence adds no fields, so nothing is lost and the
    // shared timeline plays on.
    return sequence;
}

int Kill(Engine::Object* target, bool complete) { return TweenManager::Current().Kill(target, complete); }

int KillAll() { return TweenManager::Current().KillAll(); }

}  // namespace Tween
