// Ray queries against box, sphere and mesh colliders placed by their objects' transforms,
// and the game's drawing path: camera ray through a projected point onto a picture on "Draw".
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace Engine {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    // On failure both vectors are printed, which a plain EXPECT_TRUE on Approximately would not
    // do.
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Builds the object in the current Runtime, which must exist by then and which owns it; the
// returned pointer is only borrowed. The position is the centre of the box, so a default box at z
// = 5 reaches from 4.5 to 5.5.
BoxCollider* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// The ray used by most tests: from the origin along +z, so the distance to a hit equals its z.
const Ray kAlongZ({0.0f, 0.0f, 0.0f}, Vector3::Forward);

class PhysicsTest : public ::testing::Test {
protected:
    // Made afresh for each test, before its body runs, so that objects have a scene to join and no
    // test sees the colliders of another.
    Runtime m_runtime;
};

TEST_F(PhysicsTest, RaycastHitsTheNearestOfTwoBoxes) {
    // The far box is enabled first, so joining order cannot pick the answer.
    BoxCollider* far = MakeBox("Far", {0.0f, 0.0f, 10.0f});
    BoxCollider* near = MakeBox("Near", {0.0f, 0.0f, 5.0f});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider.Get(), near);
    EXPECT_EQ(hit.transform.Get(), &near->GetTransform());
    // The centre at 5 less half the box's size of 1.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(Near(hit.point, {0.0f, 0.0f, 4.5f}));
    // The normal points out of the face that was hit, against the ray.
    EXPECT_TRUE(Near(hit.normal, Vector3::Back));
    // A box has no triangles, and -1 says so; 0 would be a valid index.
    EXPECT_EQ(hit.triangleIndex, -1);

    const std::vector<RaycastHit> all = Physics::RaycastAll(kAlongZ);
    ASSERT_EQ(all.size(), 2u);
    // RaycastAll lists hits from near to far, although the far box was made first.
    EXPECT_EQ(all[0].collider.Get(), near);
    EXPECT_EQ(all[1].collider.Get(), far);
    EXPECT_FLOAT_EQ(all[1].distance, 9.5f);
}

TEST_F(PhysicsTest, LayerMaskChoosesWhichLayersAreHit) {
    const int draw = Layers::AddOrGet("Draw");
    // The index is used as a shift count below, and shifting by a negative number is undefined, so
    // the test stops here if no layer was given.
    ASSERT_GE(draw, 0);
    EXPECT_EQ(LayerMask::NameToLayer("Draw"), draw);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    BoxCollider* near = MakeBox("Near", {0.0f, 0.0f, 5.0f});
    // Only the near box moves to "Draw"; the far one stays on "Default". Whichever box is hit
    // therefore tells which layers the mask let through.
    near->GetGameObject().SetLayer(draw);
    BoxCollider* far = MakeBox("Far", {0.0f, 0.0f, 10.0f});

    struct Case {
        const char* name;
        int mask;
        // Null means that the ray must hit nothing.
        const Collider* expected;
    };
    const Case cases[] = {
        {"all layers", Physics::kAllLayers, near},
        {"Draw", LayerMask::GetMask({"Draw"}), near},
        {"Default", LayerMask::GetMask({"Default"}), far},
        {"Default and Draw", LayerMask::GetMask({"Default", "Draw"}), near},
        {"everything but Draw", ~(1 << draw), far},
        {"unknown names only", LayerMask::GetMask({"NoSuchLayer"}), nullptr},
        {"none", 0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(kAlongZ, hit, Mathf::Infinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        // The hit is only examined after a successful cast; a miss promises nothing about its
        // contents.
        if (found) {
            EXPECT_EQ(hit.collider.Get(), c.expected) << c.name;
        }
    }
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsRotationAndScale) {
    // Sine and cosine of 45 degrees, about 0.7071. It is also half the diagonal of a unit box, so
    // the turned box has its near edge at z = 10 - s; on the slanted face z grows as fast as x,
    // which gives 10 - s + 0.2 at x = 0.2.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        // Run inside the loop, once the case's own Runtime exists; building the objects in the
        // table would put them all into the fixture's scene.
        std::function<void()> build;
        Ray ray;
        Vector3 point;
        Vector3 normal;
    };
    const Case cases[] = {
        {"box stretched along x, turned so x runs along z",
         [] {
             Transform& t = MakeBox("Box", {0.0f, 0.0f, 10.0f})->GetTransform();
             // The stretch makes the half size along local x 0.5 * 2 = 1. The turn then lays that
             // axis along z, so the near face is at 10 - 1 = 9; without the turn it would be at
             // 9.5.
             t.SetLocalScale({2.0f, 1.0f, 1.0f});
             t.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
         },
         kAlongZ, {0.0f, 0.0f, 9.0f}, Vector3::Back},
        {"box turned 45 degrees, hit on a slanted face",
         [] { MakeBox("Box", {0.0f, 0.0f, 10.0f})->GetTransform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f)); },
         Ray({0.2f, 0.0f, 0.0f}, Vector3::Forward), {0.2f, 0.0f, 10.2f - s}, {s, 0.0f, -s}},
        {"box under a scaled and moved parent",
         [] {
             GameObject* parent = GameObject::Create("Parent");
             parent->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
             parent->GetTransform().SetLocalScale({1.0f, 1.0f, 4.0f});
             // The parent's scale of 4 acts on the offset as well as the size: the centre lands at
             // 10 + 0.25 * 4 = 11 and half the depth is 2, which puts the near face at 9.
             GameObject::Create("Box", &parent->GetTransform())->AddComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, 0.25f});
         },
         Ray({0.3f, -0.2f, 0.0f}, Vector3::Forward), {0.3f, -0.2f, 9.0f}, Vector3::Back},
        {"box with an offset centre hit from above",
         [] { MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 1.0f})->SetCenter({0.0f, -5.0f, 0.0f}); },
         Ray({0.1f, 10.0f, 0.1f}, Vector3::Down), {0.1f, -4.0f, 0.1f}, Vector3::Up},
        {"sphere scaled up, hit off its axis",
         [] {
             GameObject* go = GameObject::Create("Sphere");
             go->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
             // The sphere ends up with a world radius of 1. At x = 0.5 its surface lies sqrt(1 -
             // 0.25) = sqrt(0.75) in front of the centre.
             go->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
             go->AddComponent<SphereCollider>();
         },
         Ray({0.5f, 0.0f, 0.0f}, Vector3::Forward), {0.5f, 0.0f, 10.0f - std::sqrt(0.75f)}, {0.5f, 0.0f, -std::sqrt(0.75f)}},
        // The plane x = z in local space, stretched to x = 2z: its normal must turn towards
        // -z (the inverse transpose), not towards x as the stretch itself would take it.
        {"slanted triangle under non-uniform scale",
         [] {
             GameObject* go = GameObject::Create("Slope");
             go->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
             go->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
             // After the stretch the surface is x = 2z, so the ray at x = 0.5 meets it at z = 0.25
             // from the object, 10.25 in the world. The normal of x - 2z = 0 is along (1, 0, -2),
             // the same direction as the expected (0.5, 0, -1).
             go->AddComponent<MeshCollider>()->SetTriangles({{-1, -1, -1}, {1, -1, 1}, {0, 1, 0}}, {0, 1, 2});
         },
         Ray({0.5f, 0.0f, 0.0f}, Vector3::Forward), {0.5f, 0.0f, 10.25f},
         Vector3(0.5f, 0.0f, -1.0f).Normalized()},
    };
    for (const Case& c : cases) {
        Runtime runtime;  // a scene of its own per case
        // Has to come after the Runtime above, which is the current one until the end of this pass
        // and so receives the objects.
        c.build();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.name;
        EXPECT_TRUE(Near(hit.point, c.point)) << c.name;
        EXPECT_TRUE(Near(hit.normal, c.normal)) << c.name;
        // The ray directions in the table have unit length, and the distance must be in world
        // units even where the collider is scaled.
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.ray.origin, c.point), 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, SwitchedOffCollidersAreNotHitAndComeBackWhenSwitchedOn) {
    struct Case {
        const char* name;
        // Gets the box itself, from which each case reaches the object or parent it needs to
        // change.
        std::function<void(BoxCollider&)> off;
        std::function<void(BoxCollider&)> on;  // empty: no way back
    };
    const Case cases[] = {
        {"collider disabled", [](BoxCollider& b) { b.SetEnabled(false); }, [](BoxCollider& b) { b.SetEnabled(true); }},
        {"object inactive", [](BoxCollider& b) { b.GetGameObject().SetActive(false); },
         [](BoxCollider& b) { b.GetGameObject().SetActive(true); }},
        {"parent inactive",
         [](BoxCollider& b) {
             // The box's own object stays active here. Switching off an ancestor alone has to take
             // the collider out of the queries.
             GameObject* parent = GameObject::Create("Parent");
             b.GetGameObject().SetParent(parent);
             parent->SetActive(false);
         },
         [](BoxCollider& b) { b.GetGameObject().Parent()->SetActive(true); }},
        {"collider destroyed", [](BoxCollider& b) { Destroy(&b); }, nullptr},
        {"object destroyed", [](BoxCollider& b) { Destroy(&b.GetGameObject()); }, nullptr},
    };
    // A box of the fixture's runtime on the same ray: the runtimes below must not see it.
    MakeBox("Outer", {0.0f, 0.0f, 5.0f});
    for (const Case& c : cases) {
        Runtime runtime;
        BoxCollider* box = MakeBox("Box", {0.0f, 0.0f, 5.0f});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kAlongZ, hit)) << c.name;
        // From here on the box may be destroyed, so the pointer is used again only in cases that
        // have a way back.
        c.off(*box);
        // The change counts at once, with no frame in between, and that goes for destruction too.
        EXPECT_FALSE(Physics::Raycast(kAlongZ, hit)) << c.name;
        EXPECT_TRUE(Physics::RaycastAll(kAlongZ).empty()) << c.name;
        // A whole frame must not bring the collider back, and it comes before the check that
        // destroyed colliders have left the list.
        runtime.Frame();
        EXPECT_FALSE(Physics::Raycast(kAlongZ, hit)) << c.name << ", a frame later";
        // A std::function made from nullptr tests false, which marks the two cases that destroy
        // something.
        if (c.on) {
            c.on(*box);
            // Switching on takes effect at once as well; no Frame() is run in between.
            EXPECT_TRUE(Physics::Raycast(kAlongZ, hit)) << c.name << ", switched back on";
        } else {
            // A destroyed collider has to leave the list of live ones, not merely be passed over
            // by the ray. The list belongs to the case's runtime, so the fixture's "Outer" box
            // isn't in it.
            EXPECT_TRUE(Physics::LiveColliders().empty()) << c.name;
        }
    }
}

TEST_F(PhysicsTest, MaxDistanceAndTheRaysStartLimitWhatIsHit) {
    // The box covers -0.5..0.5 in x and y and 4.5..5.5 in z, which decides the cases: a ray at x =
    // 0.6 passes beside it, one along x hits at z = 5.4 and misses at 5.6. The distance limit
    // includes its end, and a ray that starts inside does not hit the box.
    MakeBox("Box", {0.0f, 0.0f, 5.0f});
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hits;
    };
    const Case cases[] = {
        {"short of the face", kAlongZ, 4.49f, false},
        {"exactly to the face", kAlongZ, 4.5f, true},
        {"unbounded", kAlongZ, Mathf::Infinity, true},
        {"starting inside", Ray({0.0f, 0.0f, 5.0f}, Vector3::Forward), Mathf::Infinity, false},
        {"box behind the ray", Ray({0.0f, 0.0f, 10.0f}, Vector3::Forward), Mathf::Infinity, false},
        {"passing beside", Ray({0.6f, 0.0f, 0.0f}, Vector3::Forward), Mathf::Infinity, false},
        {"along x, within the box's z span", Ray({-5.0f, 0.4f, 5.4f}, Vector3::Right), Mathf::Infinity, true},
        {"along x, beyond the box's z span", Ray({-5.0f, 0.4f, 5.6f}, Vector3::Right), Mathf::Infinity, false},
        {"zero direction", Ray({0.0f, 0.0f, 0.0f}, Vector3::Zero), Mathf::Infinity, false},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
    }
}

TEST_F(PhysicsTest, TriggersAreHitUnlessIgnored) {
    BoxCollider* trigger = MakeBox("Trigger", {0.0f, 0.0f, 5.0f});
    trigger->SetIsTrigger(true);
    BoxCollider* solid = MakeBox("Solid", {0.0f, 0.0f, 10.0f});
    RaycastHit hit;
    // With no argument for triggers they count as hits, so the nearer trigger wins.
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider.Get(), trigger);
    // An ignored trigger does not block the ray either: the solid box behind it is found.
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.Get(), solid);
    EXPECT_EQ(Physics::RaycastAll(kAlongZ, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore).size(), 1u);
}

TEST_F(PhysicsTest, MeshColliderTriangleListGivesTextureCoordinatesAndSkipsBadTriangles) {
    GameObject* go = GameObject::Create("Mesh");
    go->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    auto* mesh = go->AddComponent<MeshCollider>();
    // Has to be in place before the call below, whose error it is meant to catch.
    LogCapture log;
    // The first triangle names a vertex that does not exist; the second is a right triangle
    // over (0, 0)-(2, 0)-(0, 2) with texture coordinates equal to half its position.
    EXPECT_FALSE(mesh->SetTriangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 7, 0, 1, 2}, {{0, 0}, {1, 0}, {0, 1}}));
    // The number in brackets is the place in the flat index list, not the number of a triangle:
    // entry 2 is the third corner of the first one.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "m_triangles[2] is 7"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.5f, 0.0f}, Vector3::Forward), hit));
    // Hits count triangles in the list as it was given, so the good one stays number 1 although
    // number 0 was skipped. Callers can use the index on their own data.
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_TRUE(Near(hit.point, {0.5f, 0.5f, 4.0f}));
    // The hit's coordinates are interpolated from the corners: (0.5, 0.5) on a triangle whose
    // coordinates are half the position gives (0.25, 0.25).
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-5f);
    // Hit from behind as well, facing the ray.
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.5f, 9.0f}, Vector3::Back), hit));
    EXPECT_TRUE(Near(hit.normal, Vector3::Forward));
    // The point (1.5, 1.5) lies within the square around the triangle but beyond its long side, x
    // + y = 2, so a test against the bounds alone would wrongly report a hit.
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, 1.5f, 0.0f}, Vector3::Forward), hit));
}

// The drawing path of the game: the scene is authored as content, a point of the picture is
// projected to the screen, and the camera ray through that pixel, cast on "Draw", must come
// back to the same point of the picture, passing the stick (on Default) in front of it.
TEST_F(PhysicsTest, CameraRayOnDrawLayerFindsThePointOfThePictureItWasProjectedFrom) {
    // The untagged camera comes first, so Camera::Main() has to go by the tag and not by order.
    // The viewport leaves out a tenth of the screen at the top and bottom, and the picture is
    // turned and scaled unevenly, so an error in either conversion shows as a shifted point.
    const char* scene = R"({
        "schema": 1, "kind": "scene", "objects": [
            {"name": "Other Camera", "components": [{"type": "Camera"}]},
            {"name": "Main Camera", "tag": "MainCamera",
             "transform": {"fields": {"m_localPosition": [0.5, 4, -9], "m_localRotation": {"euler": [15, -5, 0]}}},
             "components": [{"type": "Camera", "fields": {
                 "m_fieldOfView": 40, "m_clearFlags": "SolidColor",
                 "m_rect": {"x": 0, "y": 0.1, "width": 1, "height": 0.8}}}]},
            {"name": "Stick", "transform": {"fields": {"m_localPosition": [0, 0.2, -2]}},
             "components": [{"type": "BoxCollider", "fields": {"m_size": [8, 8, 0.1]}}]},
            {"name": "Picture", "layer": "Draw",
             "transform": {"fields": {"m_localRotation": {"euler": [10, 20, 0]}, "m_localScale": [2, 3, 1]}},
             "components": [{"type": "MeshCollider", "fields": {"m_size": [1, 1]}}]}
        ]})";
    // Reads into the fixture's active scene, where the checks below look for the objects. On
    // failure Joined() puts the loader's messages into the test output.
    const LoadResult loaded = ContentLoader().ReadScene(scene, "scenes/Level.json", m_runtime.ActiveScene());
    ASSERT_TRUE(loaded.ok) << loaded.Joined();

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().Name(), "Main Camera");
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->ViewportRect(), Rect(0.0f, 0.1f, 1.0f, 0.8f));
    // Root objects keep the order of the content, so the last one is "Picture"; an object added
    // after it in the scene text would break this.
    const Transform& picture = m_runtime.ActiveScene().GetRootGameObjects().back()->GetTransform();
    const int drawMask = LayerMask::GetMask({"Draw"});

    struct Case {
        float x, y;  // on the picture, in its local space (-0.5..0.5 spans it)
        bool onPicture;
    };
    // Points near opposite corners show up a mirrored or swapped axis, which the centre alone
    // would not. The last one, at x = 0.6, is past the edge at 0.5 and has to miss.
    const Case cases[] = {{0.0f, 0.0f, true},   {0.3f, -0.2f, true},  {-0.45f, 0.45f, true},
                          {0.49f, 0.49f, true}, {-0.2f, -0.49f, true}, {0.6f, 0.0f, false}};
    for (const Case& c : cases) {
        // Takes the point through the picture's scale and rotation to the world position that the
        // ray has to find again.
        const Vector3 world = picture.TransformPoint({c.x, c.y, 0.0f});
        // The two calls have to undo each other, viewport included. The projected point is passed
        // on as it is, without rounding to whole pixels, which would move the hit.
        const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(world));
        RaycastHit hit;
        const bool found = Physics::Raycast(ray, hit, Mathf::Infinity, drawMask);
        // Stops the test on a mismatch, so the checks below never read a hit that was not made.
        ASSERT_EQ(found, c.onPicture) << c.x << ", " << c.y;
        if (!found) continue;
        // The tolerance is wider than the default of Near, since projecting to the screen and back
        // adds rounding error.
        EXPECT_TRUE(Near(hit.point, world, 1e-3f)) << c.x << ", " << c.y;
        EXPECT_EQ(hit.transform.Get(), &picture);
        // The picture spans -0.5..0.5 in local space and 0..1 in texture coordinates, so local x =
        // 0.3 gives 0.8, whatever the object's scale.
        EXPECT_NEAR(hit.textureCoord.x, c.x + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.y + 0.5f, 1e-4f);
        // Without the mask the stick in front takes the ray.
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        // The stick's 8 x 8 face at z = -2 covers each of the tested rays. This shows that the
        // mask, and not a lack of obstacles, let the earlier cast reach the picture.
        EXPECT_EQ(hit.transform->GetGameObject().Name(), "Stick");
    }
}

}  // namespace
}  // namespace Engine
