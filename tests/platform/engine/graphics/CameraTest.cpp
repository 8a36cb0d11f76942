// Camera projections checked against the frustum written out by hand: a point at a fraction
// (a, b) of the half-width and half-height in front of the camera lands at that fraction of
// the viewport, whatever the pose.
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Engine {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps) {
    // Returning an AssertionResult instead of a bool makes a failed EXPECT_TRUE print both
    // vectors, not just "false".
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The hand-written maths in CameraTest relies on this size: World() uses its aspect of 4/3 and
// Screen() its half-extents of 400 and 300, so a change here must be carried into both.
RuntimeOptions Screen800x600() {
    RuntimeOptions options;
    options.device.screenWidth = 800;
    options.device.screenHeight = 600;
    return options;
}

// Half the field of view is 30 degrees, so the view's half-height at distance d is d * tan(30),
// about 0.577 d. No test sets the field of view, so this holds only while the camera's default
// stays 60.
const float kTanHalfFov = std::tan(30.0f * Mathf::Deg2Rad);  // the default 60 degree field of view

// A point at fractions (a, b) of the half-extents and distance f in front of the camera.
struct FrustumPoint {
    float a, b, f;
};

// The bool parameter picks the projection: true is orthographic, false is perspective. Each TEST_P
// below therefore runs once for either kind against the same points and the same expected screen
// positions.
class CameraTest : public ::testing::TestWithParam<bool> {
protected:
    // Members are initialised before this body runs, so the runtime already exists when the
    // camera's object is created.
    CameraTest() {
        GameObject* go = GameObject::Create("Camera");
        // Turned and tilted, so a mix-up of axes or of handedness shows.
        go->GetTransform().SetPositionAndRotation({3.0f, 1.0f, -4.0f}, Quaternion::Euler(20.0f, 90.0f, 0.0f));
        m_camera = go->AddComponent<Camera>();
        m_camera->SetOrthographic(GetParam());
    }

    // An orthographic view has the same half-height of 5 at every distance. A perspective one
    // grows with distance: about 5.77 at 10, and negative for a point behind the camera.
    float HalfHeightAt(float distance) const { return GetParam() ? 5.0f : distance * kTanHalfFov; }

    // Built from the transform's axes and plain trigonometry, not from the camera's matrices, so
    // it is an independent reference. For {0.5, 0, 10} in perspective the step to the right is 0.5
    // * 5.77 * 4/3, about 3.85; in orthographic it is 0.5 * 5 * 4/3, about 3.33. With a negative f
    // in perspective the sideways offsets change sign too, which keeps the point on the same line
    // through the camera.
    Vector3 World(FrustumPoint p) const {
        const Transform& t = m_camera->GetTransform();
        const float halfHeight = HalfHeightAt(p.f);
        return t.Position() + t.Right() * (p.a * halfHeight * 4.0f / 3.0f) + t.Up() * (p.b * halfHeight) +
               t.Forward() * p.f;
    }

    // Screen space has its origin at the bottom left, and z is the distance in front of the camera
    // in world units, not a 0..1 depth. {0.5, 0, 10} gives (600, 300, 10).
    static Vector3 Screen(FrustumPoint p) { return {400.0f + 400.0f * p.a, 300.0f + 300.0f * p.b, p.f}; }

    // Declared ahead of m_camera so that it is built first. The fixture only borrows the camera
    // pointer and never deletes it.
    Runtime m_runtime{Screen800x600()};
    Camera* m_camera = nullptr;
};

const FrustumPoint kPoints[] = {
    {0.0f, 0.0f, 5.0f},      // straight ahead: the centre of the screen
    {0.5f, 0.0f, 10.0f},     // to the right: x grows
    {-1.0f, 0.0f, 2.0f},     // the left edge
    {0.0f, 1.0f, 7.0f},      // the top edge: y grows upwards
    {0.25f, -0.5f, 0.3f},    // on the near plane
    {1.0f, 1.0f, 1000.0f},   // the far top-right corner
    {2.0f, 0.0f, 4.0f},      // outside the view, still on the same line
    {0.5f, 0.5f, -3.0f},     // behind the camera: z reads negative
};

// Viewport space is the same mapping in 0..1 units: {0.5, 0, 10} is expected at (0.75, 0.5, 10).
TEST_P(CameraTest, WorldToScreenPointPlacesPointsByTheFrustum) {
    for (const FrustumPoint& p : kPoints) {
        const Vector3 screen = m_camera->WorldToScreenPoint(World(p));
        // The tolerance grows with distance because float error does: about 0.01 pixels close up,
        // 0.02 for the point at 1000.
        EXPECT_TRUE(Near(screen, Screen(p), 0.01f + 1e-5f * std::fabs(p.f))) << p.a << ", " << p.b << ", " << p.f;
        EXPECT_TRUE(Near(m_camera->WorldToViewportPoint(World(p)), {0.5f + 0.5f * p.a, 0.5f + 0.5f * p.b, p.f},
                         1e-4f + 1e-5f * std::fabs(p.f)));
    }
}

// The first check is a round trip, which would still pass if both directions shared the same
// mistake. The second starts from the hand-computed screen point, so it tests the inverse on its
// own. The point behind the camera must survive both, with its negative z.
TEST_P(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
    for (const FrustumPoint& p : kPoints) {
        const Vector3 world = World(p);
        EXPECT_TRUE(Near(m_camera->ScreenToWorldPoint(m_camera->WorldToScreenPoint(world)), world,
                         1e-3f + 1e-5f * std::fabs(p.f)))
            << p.a << ", " << p.b << ", " << p.f;
        EXPECT_TRUE(Near(m_camera->ScreenToWorldPoint(Screen(p)), world, 1e-3f + 1e-5f * std::fabs(p.f)));
    }
}

TEST_P(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    const Transform& t = m_camera->GetTransform();
    const Ray centre = m_camera->ScreenPointToRay({400.0f, 300.0f, 0.0f});
    // 0.3 is the default near distance; the ray starts there and not at the camera's position.
    EXPECT_TRUE(Near(centre.origin, t.Position() + t.Forward() * 0.3f, 1e-4f));
    EXPECT_TRUE(Near(centre.direction, t.Forward(), 1e-5f));

    for (const FrustumPoint& p : kPoints) {
        // Skips the point on the near plane and the one behind the camera, since neither lies
        // ahead of the ray's start.
        if (p.f <= 0.3f) continue;
        const Vector3 world = World(p);
        // The screen point's z here is p.f, up to 1000, yet the origin is still expected at 0.3:
        // only x and y choose the ray.
        const Ray ray = m_camera->ScreenPointToRay(m_camera->WorldToScreenPoint(world));
        // On the near plane, at the same fractions of the frustum.
        EXPECT_TRUE(Near(ray.origin, World({p.a, p.b, 0.3f}), 1e-4f)) << p.a << ", " << p.b << ", " << p.f;
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // As the direction has unit length, the dot product is the distance along the ray to the
        // spot nearest the point. That spot equals the point only if the ray really passes through
        // it.
        const float along = Vector3::Dot(world - ray.origin, ray.direction);
        EXPECT_TRUE(Near(ray.GetPoint(along), world, 1e-3f + 1e-5f * p.f));
        // Orthographic rays are all parallel to the view direction; perspective rays fan out, so
        // the check would fail for them away from the centre.
        if (GetParam()) {
            EXPECT_TRUE(Near(ray.direction, t.Forward(), 1e-5f));
        }
    }
}

// The world point is fixed before the scale changes, so only the camera's own handling of scale
// can move the result. If the z scale of 0.5 leaked into the view matrix, the depth of 6 would
// read 12.
TEST_P(CameraTest, CameraScaleDoesNotStretchTheView) {
    const Vector3 world = World({0.5f, -0.25f, 6.0f});
    const Vector3 before = m_camera->WorldToScreenPoint(world);
    m_camera->GetTransform().SetLocalScale({2.0f, 3.0f, 0.5f});
    EXPECT_TRUE(Near(m_camera->WorldToScreenPoint(world), before, 1e-3f));
}

// The names replace the default numeric suffixes, so a failure says which projection broke. Test
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Orthographic") : std::string("Perspective");
                         });

// View space is right-handed, with x right, y up and the camera looking along -z, so a point 4
// units ahead has z = -4 although Forward is positive in world space.
TEST(CameraMatrixTest, ViewSpaceLooksDownMinusZAndProjectionSpansNearToFar) {
    Runtime runtime(Screen800x600());
    GameObject* go = GameObject::Create("Camera");
    go->GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const Camera& camera = *go->AddComponent<Camera>();
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Transform& t = go->GetTransform();
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(t.Position() + t.Forward() * 4.0f), {0.0f, 0.0f, -4.0f}, 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(t.Position() + t.Right()), {1.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(t.Position() + t.Up()), {0.0f, 1.0f, 0.0f}, 1e-5f));

    // The view matrix is applied first, then the projection, so the order of the product matters.
    // Depth runs from -1 at the near plane (0.3) to 1 at the far plane (1000).
    const Matrix4x4 clip = camera.ProjectionMatrix() * view;
    EXPECT_NEAR(clip.MultiplyPoint(t.Position() + t.Forward() * 0.3f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(clip.MultiplyPoint(t.Position() + t.Forward() * 1000.0f).z, 1.0f, 1e-4f);
}

// The pixel rectangle is the viewport rectangle scaled by the screen size and cut off at the
// screen's edge, and the aspect is that rectangle's width over its height. On 1000x500, {0.5, 0.5,
// 1, 1} starts at (500, 250) and keeps only 500x250, so the aspect is 2.
TEST(CameraAspectTest, AspectAndPixelRectFollowTheScreenAndTheViewportRect) {
    Runtime runtime(Screen800x600());
    Camera& camera = *GameObject::Create("Camera")->AddComponent<Camera>();
    struct Case {
        int width, height;
        Rect viewport;
        Rect pixels;
        float aspect;
    };
    const Case cases[] = {
        {800, 600, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 800.0f, 600.0f}, 4.0f / 3.0f},
        {1000, 500, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1000.0f, 500.0f}, 2.0f},
        {1000, 500, {0.5f, 0.0f, 0.5f, 1.0f}, {500.0f, 0.0f, 500.0f, 500.0f}, 1.0f},
        // Cut off at the screen's edge.
        {1000, 500, {0.5f, 0.5f, 1.0f, 1.0f}, {500.0f, 250.0f, 500.0f, 250.0f}, 2.0f},
        {1080, 1920, {0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1080.0f, 960.0f}, 1.125f},
    };
    for (const Case& c : cases) {
        // The size changes without running a frame, so the camera has to use the current device
        // size whenever it is asked.
        runtime.GetDevice().screenWidth = c.width;
        runtime.GetDevice().screenHeight = c.height;
        camera.SetViewportRect(c.viewport);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(camera.PixelRect(), c.pixels) << where;
        EXPECT_EQ(camera.PixelWidth(), static_cast<int>(c.pixels.width)) << where;
        EXPECT_EQ(camera.PixelHeight(), static_cast<int>(c.pixels.height)) << where;
        EXPECT_FLOAT_EQ(camera.Aspect(), c.aspect) << where;
        // Straight ahead lands in the middle of the viewport; the right edge of the
        // frustum on the viewport's right edge.
        const Transform& t = camera.GetTransform();
        // The camera keeps its default pose at the origin, which is why no position is added to
        // the points here.
        EXPECT_TRUE(Near(camera.WorldToScreenPoint(t.Forward() * 10.0f),
                         {c.pixels.x + c.pixels.width / 2, c.pixels.y + c.pixels.height / 2, 10.0f}, 0.01f))
            << where;
        const Vector3 edge = t.Forward() * 10.0f + t.Right() * (10.0f * kTanHalfFov * c.aspect);
        EXPECT_NEAR(camera.WorldToScreenPoint(edge).x, c.pixels.x + c.pixels.width, 0.01f) << where;
    }

    // An aspect set by hand outlasts changes of screen size. The view is then stretched over the
    // viewport: at aspect 1 the frustum's right edge still lands on pixel 1600. After ResetAspect
    // the value follows the screen again, 1600 / 400 = 4.
    camera.SetAspect(1.0f);
    runtime.GetDevice().screenWidth = 1600;
    runtime.GetDevice().screenHeight = 400;
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    camera.SetViewportRect({0.0f, 0.0f, 1.0f, 1.0f});
    const Vector3 edge = Vector3::Forward * 10.0f + Vector3::Right * (10.0f * kTanHalfFov);
    EXPECT_NEAR(camera.WorldToScreenPoint(edge).x, 1600.0f, 0.01f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 4.0f);
}

TEST(CameraMainTest, MainPrefersTheTaggedCameraAmongEnabledCamerasOnActiveObjects) {
    Runtime runtime;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* first = GameObject::Create("First");
    Camera* a = first->AddComponent<Camera>();
    // With no tagged camera, an untagged one serves as the main camera.
    EXPECT_EQ(Camera::Main(), a);

    GameObject* tagged = GameObject::Create("Tagged");
    tagged->SetTag("MainCamera");
    Camera* b = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), b);
    // The list keeps creation order; the tag affects Main() but does not move the camera to the
    // front.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a, b}));

    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{a});

    b->SetEnabled(true);
    first->SetActive(false);
    EXPECT_EQ(Camera::Main(), b);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{b});

    // Gone from the moment Destroy is called, not only at the end of the frame.
    Destroy(tagged);
    // Null because both cameras are out: the first one's object is still inactive and the tagged
    // one has been destroyed.
    EXPECT_EQ(Camera::Main(), nullptr);
    runtime.Frame();
    EXPECT_TRUE(Camera::AllCameras().empty());
    first->SetActive(true);
    EXPECT_EQ(Camera::Main(), a);
}

}  // namespace
}  // namespace Engine
