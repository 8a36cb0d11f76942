/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain one list shared by all runtimes; AllCameras filters it to the
 * current runtime, and Main searches that result. Viewport space is the hub of the conversions:
 * screen points reach it through PixelRect, and world points through the view and projection
 * matrices. Matrices and pixel rects are computed afresh on each call, so a change of pose, field
 * or screen size shows at once.
 */
#include "platform/engine/graphics/Camera.h"

#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>

namespace Engine {

// Stays outside the unnamed namespace so that it matches the friend declaration in Camera, which
// lets it take the addresses of private fields.
bool RegisterCamera() {
    return Reflect::RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}) &&
           Reflect::Register<Camera>("Camera")
               .Field("m_fieldOfView", &Camera::m_fieldOfView)
               .Field("m_nearClipPlane", &Camera::m_nearClipPlane)
               .Field("m_farClipPlane", &Camera::m_farClipPlane)
               .Field("m_orthographic", &Camera::m_orthographic)
               .Field("m_orthographicSize", &Camera::m_orthographicSize)
               .Field("m_depth", &Camera::m_depth)
               .Field("m_backgroundColor", &Camera::m_backgroundColor)
               .Field("m_clearFlags", &Camera::m_clearFlags)
               .Field("m_cullingMask", &Camera::m_cullingMask)
               .Field("m_rect", &Camera::m_rect);
}

namespace {

const bool registered = RegisterCamera();

// Cameras join while a runtime is current; each runtime lists only its own.
struct ListedCamera {
    Camera* camera;
    Runtime* runtime;
};

std::vector<ListedCamera>& Listed() {
    static std::vector<ListedCamera> listed;
    return listed;
}

}  // namespace

Camera* Camera::Main() {
    const std::vector<Camera*> cameras = AllCameras();
    for (Camera* camera : cameras) {
        if (camera->GetGameObject().Tag() == "MainCamera") return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    // With no current runtime the list is empty, so Main returns null instead of asking for a
    // runtime that isn't there.
    if (!Runtime::HasCurrent()) return out;
    const Runtime* current = &Runtime::Current();
    for (const ListedCamera& entry : Listed()) {
        // A camera being destroyed may still be listed until its OnDisable runs, so it is skipped
        // here.
        if (entry.runtime == current && !entry.camera->IsDestroying()) out.push_back(entry.camera);
    }
    return out;
}

// Needs a current runtime, which is stored with the entry. A camera enabled again goes to the end
// of the list, which can change what Main picks.
void Camera::OnEnable() { Listed().push_back({this, &Runtime::Current()}); }

// Matches by pointer alone, so the entry goes whichever runtime is current. The order of the
// others is kept.
void Camera::OnDisable() {
    std::erase_if(Listed(), [this](const ListedCamera& entry) { return entry.camera == this; });
}

float Camera::Aspect() const {
    if (m_aspect) return *m_aspect;
    const Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Clamps the edges, not the size: with x -0.25 and width 1 on a 1920 pixel wide screen, the edges
// become 0 and 0.75, giving 1440 pixels.
Rect Camera::PixelRect() const {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    return Rect::MinMaxRect(Mathf::Clamp01(m_rect.XMin()) * width, Mathf::Clamp01(m_rect.YMin()) * height,
                            Mathf::Clamp01(m_rect.XMax()) * width, Mathf::Clamp01(m_rect.YMax()) * height);
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }

int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // The inverse of the pose, applied right to left: move the camera to the origin, then undo its
    // rotation. For an unrotated camera at z = -10 the world origin lands at z = 10, and the flip
    // below makes it -10.
    const Matrix4x4 worldToPose =
        Matrix4x4::Rotate(Quaternion::Inverse(transform.Rotation())) * Matrix4x4::Translate(-transform.Position());
    // Our world looks along +z; the clip convention's view space looks down -z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * worldToPose;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (m_orthographic) {
        // The size is half the height, so only the width follows the aspect: size 5 at aspect 2
        // shows 20 by 10 units.
        const float halfWidth = m_orthographicSize * aspect;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_nearClipPlane,
                                m_farClipPlane);
    }
    return Matrix4x4::Perspective(m_fieldOfView, aspect, m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // The divide by w gives -1..1, which is mapped to 0..1. View z is negative in front of the
    // camera, so its sign is turned to give the distance.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

// The inverse of the projection written out: exact at any distance, where inverting the
// perspective matrix loses precision with a far plane thousands of times the near one.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float distance = viewport.z;
    // In perspective the half height grows with distance: 60 degrees at distance 10 gives 10 *
    // tan(30°), about 5.77. In orthographic it is constant. Viewport 0.5 maps to offset 0, the
    // view axis.
    const float halfHeight =
        m_orthographic ? m_orthographicSize : distance * std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * Aspect();
    const Vector3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, distance);
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = PixelRect();
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Two points one unit apart in depth give the direction for both projections.
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_nearClipPlane});
    // In perspective the sideways offset grows with depth, so the difference slants away from the
    // axis; in orthographic it is equal at both depths, leaving the view direction.
    const Vector3 further = ViewportToWorldPoint({viewport.x, viewport.y, m_nearClipPlane + 1.0f});
    return Ray(origin, further - origin);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Engine
