// The camera rig's easing in the physics step: legs, the stop rule and the easing rate.
#include "gameplay/CameraMovement.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using State = CameraMovement::CamState;

// One physics step of 0.02 s per frame.
class CameraMovementTest : public ::testing::Test {
protected:
    // The fixed step and the frame length are both 0.02 s, so one Frame() call advances the rig by
    // one physics step. The distances and step counts in the tests rely on that.
    CameraMovementTest() : m_runtime(Options()) {
        Engine::Time::SetFixedDeltaTime(0.02f);
        m_rig = Engine::GameObject::Create("Rig")->AddComponent<CameraMovement>();
        m_rig->m_speed = 5.0f;
        m_target = &Engine::GameObject::Create("Target")->GetTransform();
    }

    // Static because it runs while m_runtime is still being constructed, before the other members
    // are initialised.
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.fixedFrameDelta = 0.02;
        return options;
    }

    Engine::Vector3 RigPos() const { return m_rig->GetTransform().Position(); }

    Engine::Runtime m_runtime;
    CameraMovement* m_rig = nullptr;
    Engine::Transform* m_target = nullptr;
};

TEST_F(CameraMovementTest, EachStepCoversTheSpeedTimesTheStepOfTheWayLeft) {
    m_target->SetPosition({10, 0, 0});
    m_rig->MoveTo(m_target);
    // Speed 5 times a step of 0.02 s is 0.1, so each step covers a tenth of what is left: 10
    // becomes 9, then 8.1, then 7.29.
    for (float left : {9.0f, 8.1f, 7.29f}) {
        m_runtime.Frame();
        EXPECT_NEAR(Engine::Vector3::Distance(RigPos(), m_target->Position()), left, 1e-4f);
    }
    EXPECT_EQ(m_rig->m_state, State::CS_MOVE);
}

TEST_F(CameraMovementTest, AMoveAlreadyThereEndsInTheFirstStepWithoutMoving) {
    m_target->SetPosition({0.4f, 0, 0});
    m_target->SetRotation(Engine::Quaternion::Euler(0, 0.9f, 0));
    m_rig->MoveTo(m_target);
    m_runtime.Frame();
    EXPECT_EQ(m_rig->m_state, State::CS_NONE);
    // Exact equality is meant here: the arrival check comes before the easing, so a rig 0.4 units
    // and 0.9 degrees away stops without taking even a small step.
    EXPECT_EQ(RigPos(), Engine::Vector3::Zero);
    EXPECT_EQ(m_rig->GetTransform().Rotation(), Engine::Quaternion::Identity);
}

TEST_F(CameraMovementTest, AMoveDuringAPullBackWaitsForThePullBackPoint) {
    m_target->SetPosition({10, 0, 0});
    m_target->SetRotation(Engine::Quaternion::Euler(0, 30, 0));
    m_rig->MoveBack(-5.0f);
    // The request must not replace the pull back in progress; it is kept and taken up once the rig
    // reaches the point behind it.
    m_rig->MoveTo(m_target);
    EXPECT_EQ(m_rig->m_state, State::CS_MOVE_BACK);

    int steps = 0;
    // The step limit turns a pull back that never arrives into a failed assertion instead of an
    // endless loop.
    while (m_rig->m_state == State::CS_MOVE_BACK && steps < 500) {
        m_runtime.Frame();
        ++steps;
        EXPECT_NEAR(RigPos().x, 0.0f, 1e-5f);  // the target waits
    }
    ASSERT_EQ(m_rig->m_state, State::CS_MOVE);
    // The rig began at the origin facing along z, so a pull back of -5 leads to (0, 0, -5), and
    // ending within half a unit of it is enough.
    EXPECT_LT(Engine::Vector3::Distance(RigPos(), {0, 0, -5}), 0.5f);
    // The rotation eased toward the final pose meanwhile.
    EXPECT_LT(Engine::Vector3::Angle(m_rig->GetTransform().Forward(), m_target->Forward()), 1.0f);

    while (m_rig->m_state == State::CS_MOVE && steps < 1000) {
        m_runtime.Frame();
        ++steps;
    }
    EXPECT_EQ(m_rig->m_state, State::CS_NONE);
    EXPECT_LT(Engine::Vector3::Distance(RigPos(), m_target->Position()), 0.5f);
}

TEST_F(CameraMovementTest, InitStopsAtTheMenuPose) {
    m_rig->m_posMenu = m_target;
    m_target->SetPosition({0, 5, -20});
    // A pull back is started first so that Init has a running move to cancel. No frame runs
    // afterwards, so the menu pose has to be set at once, not eased to.
    m_rig->MoveBack(-2.0f);
    m_rig->Init();
    EXPECT_EQ(m_rig->m_state, State::CS_NONE);
    EXPECT_EQ(RigPos(), Engine::Vector3(0, 5, -20));
    EXPECT_EQ(CameraMovement::instance.Get(), m_rig);
}

}  // namespace
