#pragma once
// The level camera rig: eases in the physics step between the start-screen pose, the in-play
// pose and each draw chapter's pose, with a pull-back along z after a pour chapter.

#include "platform/data/Trace.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <cstdint>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

class CameraMovement : public Engine::Component {
public:
    enum class CamState : std::int32_t { CS_NONE = 0, CS_MOVE = 1, CS_MOVE_BACK = 2 };

    inline static Engine::Handle<CameraMovement> instance;

    // Authored in the scene.
    float m_speed = 0.0f;  // fraction of the remaining way per second
    Engine::Handle<Engine::Transform> m_posAP;
    Engine::Handle<Engine::Transform> m_posMenu;
    Engine::Handle<Engine::Camera> m_camera;

    CamState m_state = CamState::CS_NONE;
    Engine::Handle<Engine::Transform> m_lerpTo;
    Engine::Vector3 m_backPos;

    void Init();
    void MoveToApPos();
    void MoveToMenuPos();
    // During a pull-back the new target takes effect once the pull-back point is reached.
    void MoveTo(Engine::Handle<Engine::Transform> target);
    void MoveBack(float val);
    Engine::Camera* GetCamera() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    void SetState(CamState state);
    // "camera_state" unless the state and the rig's position are those last written.
    void TraceState();

    Engine::Trace::Json m_tracedState;
};

// Decorative spinner: turns its object by axis * speed degrees each frame (not time-scaled).
class RotateTheCamera : public Engine::Component {
public:
    Engine::Vector3 axis;
    float speed = 0.0f;

    void Update() override;
};
