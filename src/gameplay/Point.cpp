/*
 * Moves an object along the straight line between two world positions. Init records the start and
 * the destination and has to come first, because both moves and the progress measure work from
 * that pair. The directed Move takes small random steps, while the other sets the position
 * outright.
 */
#include "gameplay/Point.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
// Its fields are run state set by Init, none authored.
const bool registered = Reflect::Register<Point>("Point");

constexpr float kDoneProgress = 0.98f;
constexpr float kMaxAngle = 30.0f;
}  // namespace

void Point::Init(Engine::Vector3 needPos, bool isDown) {
    m_wasPos = GetTransform().Position();
    m_needPos = needPos;
    m_isDown = isDown;
}

float Point::CalculateProgress() const {
    const float way = (m_needPos - m_wasPos).Magnitude();
    if (way <= 0.0f) {
        return 1.0f;
    }
    const float left = (m_needPos - GetTransform().Position()).Magnitude();
    // With a way of 10 and 4 left this gives 0.6; a point farther from the destination than its
    // start gives 0.
    return Engine::Mathf::Clamp01(1.0f - left / way);
}

void Point::Move(Engine::Vector3 dir) {
    m_progress = CalculateProgress();
    if (m_progress >= kDoneProgress) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.Position();
    if (Engine::Vector3::Angle(dir, m_needPos - position) >= kMaxAngle) {
        return;
    }
    const int perMille = Engine::Random::Range(10, 20);
    // The step is a share of the whole way, not of what is left, so the pace doesn't fade near the
    // end.
    const float step = (m_needPos - m_wasPos).Magnitude() * static_cast<float>(perMille) / 1000.0f;
    transform.SetPosition(Engine::Vector3::MoveTowards(position, m_needPos, step));
}

void Point::Move(float progress) {
    const Engine::Vector3 way = m_needPos - m_wasPos;
    GetTransform().SetPosition(m_wasPos + way.Normalized() * (way.Magnitude() * progress));
}
