#pragma once
// A camera: the view from its object's pose, looking along the transform's +z with +y up.
// Its view and projection matrices follow the clip convention of Matrix4x4 (view space
// looks down -z, clip z in [-1, 1]); the camera's own scale does not stretch the view.
//
// Point spaces:
//   world     the scene's left-handed space.
//   viewport  x, y in 0..1 across the camera's viewport rect from its bottom-left corner.
//   screen    pixels from the screen's bottom-left corner.
// In all three conversions z is the distance in front of the camera along its view
// direction, in world units (negative behind it).
//
// Cameras are listed while enabled on an active object in a loaded scene. All calls read
// the screen size of the current runtime, so they are valid from Awake on. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <vector>

namespace Engine {

// What the renderer fills the viewport with before drawing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    // The first listed camera on an object tagged "MainCamera", else the first listed camera;
    // null when there is none.
    static Camera* Main();
    // The listed cameras, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    float FieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    float OrthographicSize() const { return m_orthographicSize; }  // half the view height, world units
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    float Depth() const { return m_depth; }  // drawing order: lower first
    void SetDepth(float depth) { m_depth = depth; }
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    int CullingMask() const { return m_cullingMask; }  // layers drawn, bit 1 << layer
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    // Normalised viewport rect on the screen; the parts outside 0..1 are cut off.
    Rect ViewportRect() const { return m_rect; }
    void SetViewportRect(Rect rect) { m_rect = rect; }

    // Width over height: the viewport's pixel size unless SetAspect fixed it (1 for an
    // empty viewport). ResetAspect goes back to following the screen.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect.reset(); }

    // The viewport in screen pixels.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point (its z is ignored), direction normalised.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_depth = 0.0f;
    Color m_backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    int m_cullingMask = ~0;
    Rect m_rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    std::optional<float> m_aspect;  // set in code only; never serialized

    friend bool RegisterCamera();
};

}  // namespace Engine
