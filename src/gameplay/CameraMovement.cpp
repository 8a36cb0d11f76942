/*
 * Eases the camera rig toward a target transform a little each physics step. MoveTo and MoveBack
 * only record where to go and set the state; FixedUpdate does the moving and ends each leg. A
 * pull-back leads into a normal move toward m_lerpTo, which then ends in CS_NONE. State changes go
 * through SetState, which also traces them, except for the reset in Init.
 */
#include "gameplay/CameraMovement.h"

#include "gameplay/LevelTrace.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

// A leg of a move ends within this distance and this angle of its target.
constexpr float kStopDistance = 0.5f;
constexpr float kStopAngle = 1.0f;

const char* StateName(CameraMovement::CamState state) {
    switch (state) {
        case CameraMovement::CamState::CS_MOVE: return "move";
        case CameraMovement::CamState::CS_MOVE_BACK: return "move_back";
        case CameraMovement::CamState::CS_NONE: break;
    }
    return "none";
}

const bool registered =
    Reflect::RegisterEnum<CameraMovement::CamState>("CameraMovement.CamState",
                                                    {{"CS_NONE", 0}, {"CS_MOVE", 1}, {"CS_MOVE_BACK", 2}}) &&
    Reflect::Register<CameraMovement>("CameraMovement")
        .Field("m_speed", &CameraMovement::m_speed)
        .Field("m_posAP", &CameraMovement::m_posAP)
        .Field("m_posMenu", &CameraMovement::m_posMenu)
        .Field("m_camera", &CameraMovement::m_camera) &&
    Reflect::Register<RotateTheCamera>("RotateTheCamera")
        .Field("axis", &RotateTheCamera::axis)
        .Field("speed", &RotateTheCamera::speed);

}  // namespace

void CameraMovement::Awake() { Init(); }

void CameraMovement::Init() {
    instance = this;
    m_state = CamState::CS_NONE;
    // The rig jumps to the menu position without easing; its rotation is left as it is.
    if (m_posMenu) {
        GetTransform().SetPosition(m_posMenu->Position());
    }
    TraceState();
}

void CameraMovement::MoveToApPos() { MoveTo(m_posAP); }

void CameraMovement::MoveToMenuPos() { MoveTo(m_posMenu); }

void CameraMovement::MoveTo(Engine::Handle<Engine::Transform> target) {
    m_lerpTo = std::move(target);
    if (Engine::Trace::IsActive()) {
        const Engine::Transform* to = m_lerpTo.Get();
        Engine::Trace::Json fields = {{"object", GetGameObject().Path()}, {"kind", "to"}, {"target", nullptr},
                                      {"position", nullptr}};
        if (to != nullptr) {
            fields["target"] = to->GetGameObject().Path();
            fields["position"] = LevelTrace::Round(to->Position());
        }
        Engine::Trace::Write("camera_move", std::move(fields));
    }
    // While a pull-back runs, only m_lerpTo changes; FixedUpdate switches to CS_MOVE by itself at
    // the end of that leg.
    if (m_state != CamState::CS_MOVE_BACK) {
        SetState(CamState::CS_MOVE);
    }
}

// m_lerpTo is left untouched, so after the pull-back the rig heads for the latest target given to
// MoveTo. A call during a pull-back measures the new point from the rig's current position.
void CameraMovement::MoveBack(float val) {
    m_backPos = GetTransform().Position() + Engine::Vector3(0.0f, 0.0f, val);
    if (Engine::Trace::IsActive()) {
        Engine::Trace::Write("camera_move", {{"object", GetGameObject().Path()},
                                             {"kind", "back"},
                                             {"target", nullptr},
                                             {"position", LevelTrace::Round(m_backPos)}});
    }
    SetState(CamState::CS_MOVE_BACK);
}

void CameraMovement::SetState(CamState state) {
    if (state == m_state) {
        return;
    }
    m_state = state;
    TraceState();
}

void CameraMovement::TraceState() {
    if (!Engine::Trace::IsActive()) {
        return;
    }
    Engine::Trace::Json fields = {{"object", GetGameObject().Path()},
                                  {"state", StateName(m_state)},
                                  {"position", LevelTrace::Round(GetTransform().Position())}};
    if (LevelTrace::Changed(m_tracedState, fields)) {
        Engine::Trace::Write("camera_state", std::move(fields));
    }
}

Engine::Camera* CameraMovement::GetCamera() const { return m_camera.Get(); }

void CameraMovement::FixedUpdate() {
    if (m_state != CamState::CS_MOVE && m_state != CamState::CS_MOVE_BACK) {
        return;
    }
    Engine::Transform* target = m_lerpTo.Get();
    if (target == nullptr && m_state == CamState::CS_MOVE) {
        // The target is gone: nothing left to ease toward.
        SetState(CamState::CS_NONE);
        return;
    }
    Engine::Transform& rig = GetTransform();
    // A pull-back has its own fixed point, so it goes on even when the target is null; only
    // CS_MOVE reads the target's position.
    const Engine::Vector3 targetPos = m_state == CamState::CS_MOVE_BACK ? m_backPos : target->Position();
    const float distance = Engine::Vector3::Distance(rig.Position(), targetPos);
    // Compares viewing directions only, so a difference in roll does not delay the end. Without a
    // target the angle counts as 0 and distance alone decides.
    const float angle = target != nullptr ? Engine::Vector3::Angle(rig.Forward(), target->Forward()) : 0.0f;
    if (distance < kStopDistance && angle < kStopAngle) {
        // The rig is not snapped to the target: it rests where it is, up to half a unit and one
        // degree away.
        SetState(m_state == CamState::CS_MOVE_BACK ? CamState::CS_MOVE : CamState::CS_NONE);
        return;
    }
    // Each step covers a share of what remains, so the motion slows near the target: with a step
    // of 0.02 s and a speed of 2, t is 0.04 and a gap of 10 units shrinks to 9.6.
    const float t = Engine::Time::FixedDeltaTime() * m_speed;
    rig.SetPosition(Engine::Vector3::Lerp(rig.Position(), targetPos, t));
    if (target != nullptr) {
        rig.SetRotation(Engine::Quaternion::Lerp(rig.Rotation(), target->Rotation(), t));
    }
}

void RotateTheCamera::Update() { GetTransform().Rotate(axis * speed); }
