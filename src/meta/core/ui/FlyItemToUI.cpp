/*
 * Plays an item's appearance clip and flies it along a curve to a world position, each in its own
 * routine, so restarting one leaves the other running. ShowFlyAnimation fixes the curve and stores
 * the report, and FlyRoutine moves the item once the delay is over. Arrival and destruction both
 * end in ReportArrival, which hands the report out once.
 */
#include "meta/core/ui/FlyItemToUI.h"

#include "core/utils/VectorExtension.h"
#include "meta/core/ui/FlyItemAnimatorKeys.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

bool RegisterFlyItemToUI() {
    return Reflect::Register<FlyItemToUI>("FlyItemToUI").Field("m_Animator", &FlyItemToUI::m_Animator);
}

namespace {

const bool registered = RegisterFlyItemToUI();

}  // namespace

void FlyItemToUI::ShowAppearanceAnimation(float delay, float duration) {
    StopRoutine(m_ShowAppearanceAnimationCoroutine);
    m_ShowAppearanceAnimationCoroutine = StartRoutine(AppearanceRoutine(delay, duration));
}

Engine::Routine FlyItemToUI::AppearanceRoutine(float delay, float duration) {
    co_await Engine::WaitForSeconds{delay};
    // Fetched after the wait, since the animator may be gone by then.
    if (Engine::Animator* animator = m_Animator.Get()) {
        const float length = animator->GetFloat(FlyItemAnimatorKeys::AppearanceAnimDuration);
        // A clip of 1 second asked to last 0.5 plays at speed 2; a duration of 0 or less falls
        // back to normal speed. Set before the trigger, so the clip starts at that speed.
        animator->SetFloat(FlyItemAnimatorKeys::AppearanceAnimSpeed, duration > 0.0f ? length / duration : 1.0f);
        animator->SetTrigger(FlyItemAnimatorKeys::ShowItem);
    }
}

void FlyItemToUI::ShowFlyAnimation(const Engine::Camera& gameCamera, Engine::Vector3 finishPosition,
                                   Engine::Vector4 flyOffsetPositions, float delay, float duration,
                                   Report onFinished) {
    StopRoutine(m_ShowFlyAnimationCoroutine);
    OnPrevFinished = std::move(onFinished);
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector3 d = finishPosition - position;
    const Engine::Vector3 n = d.Normalized();
    const Engine::Vector3 f = gameCamera.GetTransform().Forward().Normalized();
    const Engine::Vector3 side = Engine::Vector3::Cross(f, n);
    // (x, y) holds the lower bounds and (z, w) the upper bounds of the two random offsets.
    const Engine::Vector3 o{Engine::Random::Range(flyOffsetPositions.x, flyOffsetPositions.z),
                            Engine::Random::Range(flyOffsetPositions.y, flyOffsetPositions.w), 0.0f};
    // With the camera facing (0, 0, 1) and a flight along (1, 0, 0), side is (0, 1, 0), and an
    // offset of (2, 3, 0) bends by (3, 2, 0): 2 across the flight and 3 along it.
    const Engine::Vector3 bend{Engine::Vector3::Dot(side, o), Engine::Vector3::Dot(n, o), Engine::Vector3::Dot(f, o)};
    m_StartPosition = position;
    // The curve's middle control point, halfway along the path plus the bend.
    m_OffsetPosition = position + d * 0.5f + bend;
    m_FinishPosition = finishPosition;
    m_ShowFlyAnimationCoroutine = StartRoutine(FlyRoutine(delay, duration));
}

Engine::Routine FlyItemToUI::FlyRoutine(float delay, float duration) {
    co_await Engine::WaitForSeconds{delay};
    // Read after the delay, so an item moved meanwhile starts from where it now is; the control
    // point stays as computed at the call.
    const Engine::Vector3 p0 = GetTransform().Position();
    double elapsed = 0.0;
    // A duration of 0 skips the loop, and with it the division, and the item goes straight to the
    // finish.
    while (elapsed + Engine::Time::kSlack < duration) {
        GetTransform().SetPosition(VectorExtension::GetBezierCurvePoint(
            p0, m_OffsetPosition, m_FinishPosition, static_cast<float>(elapsed / duration)));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    GetTransform().SetPosition(m_FinishPosition);
    ReportArrival();
}

void FlyItemToUI::ReportArrival() {
    // Cleared first: the report may destroy this item.
    Report report = std::exchange(OnPrevFinished, nullptr);
    if (report) report(*this);
}

// An item destroyed before landing still reports, so whoever waits for it is not left hanging;
// after an arrival the report is already empty and nothing runs.
void FlyItemToUI::OnDestroy() { ReportArrival(); }
