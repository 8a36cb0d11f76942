#pragma once
// One item of a FlyItemsSpawner play: an appearance animation, then a flight along a quadratic
// Bezier curve to a finish point, bent sideways by a random offset. The arrival report runs
// once: when the item lands, or when it is destroyed before it has. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"

#include <functional>

namespace Engine {
class Animator;
class Camera;
}  // namespace Engine

class FlyItemToUI : public Engine::Component {
public:
    using Report = std::function<void(FlyItemToUI&)>;

    // After `delay` seconds: the appearance clip's speed set to play it in `duration`, then
    // its trigger.
    void ShowAppearanceAnimation(float delay, float duration);
    // The path's control point is half way to `finish`, moved by a random (a, b) with a in
    // [offsets.x, offsets.z] and b in [offsets.y, offsets.w], along the side and the direction
    // of travel as seen by `gameCamera`. The flight starts after `delay` from wherever the item
    // is then and lasts `duration`.
    void ShowFlyAnimation(const Engine::Camera& gameCamera, Engine::Vector3 finishPosition,
                          Engine::Vector4 flyOffsetPositions, float delay, float duration, Report onFinished);

    // The points of the current flight path.
    Engine::Vector3 StartPosition() const { return m_StartPosition; }
    Engine::Vector3 OffsetPosition() const { return m_OffsetPosition; }
    Engine::Vector3 FinishPosition() const { return m_FinishPosition; }

    void OnDestroy() override;

private:
    friend bool RegisterFlyItemToUI();

    Engine::Routine AppearanceRoutine(float delay, float duration);
    Engine::Routine FlyRoutine(float delay, float duration);
    void ReportArrival();

    // Set in the template.
    Engine::Handle<Engine::Animator> m_Animator;

    Engine::RoutineHandle m_ShowAppearanceAnimationCoroutine;
    Engine::RoutineHandle m_ShowFlyAnimationCoroutine;
    Report OnPrevFinished;
    Engine::Vector3 m_StartPosition;
    Engine::Vector3 m_OffsetPosition;
    Engine::Vector3 m_FinishPosition;
};
