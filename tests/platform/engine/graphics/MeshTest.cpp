// Meshes: the mesh file format both ways, edits that keep a mesh consistent, and blend
// shapes mixed by a SkinnedMeshRenderer.
#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Mesh;
using Engine::Vector3;
using Engine::Vector4;

// A unit quad in the xy plane (clockwise seen from -z) with two blend shapes: "Up" lifts
// every vertex by 1 in y, "Wide" pushes the right edge 2 in x and turns its normals.
std::unique_ptr<Mesh> Quad() {
    // Vertices run bottom-left, top-left, top-right, bottom-right, and the tests rely on these
    // indices: 2 is the corner that both shapes move, 0 the one that only "Up" moves. The two
    // triangles share the diagonal from 0 to 2.
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName("Quad");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Needs the vertices and triangles set above. The winding gives every vertex the normal (0, 0,
    // -1), the base to which the normal deltas of "Wide" are added later.
    mesh->RecalculateNormals();
    const std::vector<Vector3> up(4, Vector3(0, 1, 0));
    mesh->AddBlendShapeFrame("Up", 100, up);
    mesh->AddBlendShapeFrame("Wide", 100, {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}},
                             {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}});
    return mesh;
}

// Copies a span into a vector, because std::span has no operator== for EXPECT_EQ to use.
std::vector<Vector3> List(std::span<const Vector3> values) { return {values.begin(), values.end()}; }

TEST(Mesh, FileRoundTripKeepsEveryAttributeAndBlendShape) {
    std::unique_ptr<Mesh> mesh = Quad();
    mesh->SetUV(std::vector<Engine::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Four components per vertex in a channel other than 0, with values such as 0.1f and 1e-7f
    // that show up any loss of precision: the comparison after loading is exact.
    mesh->SetUVs(2, std::vector<Vector4>{{0.1f, 0.2f, 0.3f, 0.4f}, {1, 2, 3, 4}, {-1, 0, 0, 1e-7f}, {0, 0, 0, 0}});
    mesh->SetColors({Engine::Color::Red, Engine::Color::Green, Engine::Color::Blue, {0.25f, 0.5f, 0.75f, 0.1f}});
    // Submesh 1 has to exist before triangles can be put in it. The quad's single list is then
    // split, one triangle to each submesh.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);

    // The process id keeps test runs that go on at the same time from writing to one file.
    const fs::path path = fs::temp_directory_path() / ("sandart-mesh-" + std::to_string(getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(mesh->Save(path, error)) << error;
    std::unique_ptr<Mesh> loaded = Mesh::Load(path, error);
    // Removed before the assertion, so that a failed load doesn't leave the file in the temporary
    // folder.
    fs::remove(path);
    ASSERT_TRUE(loaded) << error;

    EXPECT_EQ(loaded->Name(), "Quad");
    EXPECT_EQ(loaded->Vertices(), mesh->Vertices());
    EXPECT_EQ(loaded->Normals(), mesh->Normals());
    EXPECT_EQ(loaded->Colors(), mesh->Colors());
    // Goes through every channel, not just 0 and 2, so a set that came back in the wrong channel
    // would show as a difference in two of them.
    for (int channel = 0; channel < Mesh::kUVChannels; ++channel) {
        std::vector<Vector4> expected, actual;
        mesh->GetUVs(channel, expected);
        loaded->GetUVs(channel, actual);
        EXPECT_EQ(actual, expected) << "channel " << channel;
    }
    ASSERT_EQ(loaded->SubMeshCount(), 2);
    EXPECT_EQ(loaded->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loaded->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(loaded->Bounds(), mesh->Bounds());
    ASSERT_EQ(loaded->BlendShapeCount(), 2);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(loaded->GetBlendShapeName(s), mesh->GetBlendShapeName(s));
        EXPECT_EQ(loaded->GetBlendShapeFrameWeight(s), 100.0f);
        EXPECT_EQ(List(loaded->GetBlendShapeDeltaVertices(s)), List(mesh->GetBlendShapeDeltaVertices(s)));
        EXPECT_EQ(List(loaded->GetBlendShapeDeltaNormals(s)), List(mesh->GetBlendShapeDeltaNormals(s)));
    }
    EXPECT_EQ(loaded->GetBlendShapeIndex("Wide"), 1);
}

TEST(Mesh, ReaderNamesTheFileAndTheProblem) {
    // Left without its closing brace so that each case can append the key it is about. Its three
    // vertices fix the numbers in the messages: normals need 9 values, and a triangle index must
    // lie in 0..2.
    const std::string head = R"({"schema": 1, "kind": "mesh", "vertices": [0,0,0, 1,0,0, 0,1,0])";
    struct Case {
        std::string json;
        std::string fragment;
    };
    const Case cases[] = {
        {"{not json", "malformed JSON"},
        {R"({"schema": 2, "kind": "mesh", "vertices": []})", "schema"},
        {R"({"schema": 1, "kind": "asset", "vertices": []})", "\"kind\": \"mesh\""},
        {R"({"schema": 1, "kind": "mesh"})", "missing \"vertices\""},
        {head + R"(, "colour": []})", "unknown key \"colour\""},
        {head + R"(, "normals": [0,0,1, 0,0,1]})", "\"normals\" has 6 numbers; expected 3 per vertex (9"},
        {head + R"(, "triangles": [0, 1, 3]})", "\"triangles\"[2] must be a vertex index 0..2"},
        {head + R"(, "triangles": [0, 1]})", "not a multiple of 3"},
        {head + R"(, "triangles": [0,1,2], "submeshes": [[0,1,2]]})", "not both"},
        {head + R"(, "blendShapes": [{"name": "Fill", "deltaVertices": [0,0,0]}]})",
         "\"blendShapes[0].deltaVertices\" has 3 numbers"},
        {head + R"(, "blendShapes": [{"name": "Fill", "weight": 0, "deltaVertices": []}]})", "weight must be a number above 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Mesh::Read(c.json, "meshes/Bad.json", error), nullptr) << c.json;
        // rfind with start position 0 can only match at the very beginning, so this checks that
        // the file name is the prefix of the message.
        EXPECT_EQ(error.rfind("meshes/Bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "expected \"" << c.fragment << "\" in: " << error;
    }
}

TEST(Mesh, EditsThatWouldBreakTheMeshAreRejectedWithAnError) {
    Engine::LogCapture log;
    std::unique_ptr<Mesh> mesh = Quad();
    // The quad has vertices 0 to 3, so index 4 is out of range and the old triangle list has to
    // stay.
    mesh->SetTriangles({0, 1, 4});
    mesh->SetVertices({{0, 0, 0}, {1, 1, 1}});  // the triangles use vertices 2 and 3
    mesh->SetNormals({{0, 0, 1}});
    // The quad already has an "Up" frame at weight 100, so this one is refused; the next has three
    // deltas for four vertices.
    EXPECT_FALSE(mesh->AddBlendShapeFrame("Up", 100, std::vector<Vector3>(4)));
    EXPECT_FALSE(mesh->AddBlendShapeFrame("Short", 100, std::vector<Vector3>(3)));
    // One error for each of the five refused edits. The checks after it compare the mesh with what
    // Quad() built, so a half-applied edit would fail here.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 5);
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->Normals().size(), 4u);
    EXPECT_EQ(mesh->BlendShapeCount(), 2);

    // Normals face the viewer of a clockwise triangle; bounds hug the vertices.
    for (const Vector3& n : mesh->Normals()) EXPECT_TRUE(Vector3::Approximately(n, {0, 0, -1}));
    EXPECT_EQ(mesh->Bounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh->Bounds().Max(), Vector3(1, 1, 0));
}

TEST(SkinnedMeshRenderer, BakeMeshAppliesEachWeightAsAFractionOfItsDelta) {
    Engine::Runtime runtime;
    std::unique_ptr<Mesh> mesh = Quad();
    auto* renderer = Engine::GameObject::Create("Vessel")->AddComponent<Engine::SkinnedMeshRenderer>();
    // The renderer gets a plain pointer; the unique_ptr in this test stays the owner, and the mesh
    // is read again after baking.
    renderer->SetSharedMesh(mesh.get());

    struct Case {
        float up;
        float wide;
        Vector3 topRight;  // vertex 2, from (1, 1, 0)
    };
    const Case cases[] = {
        {0, 0, {1, 1, 0}},    {50, 0, {1, 1.5f, 0}}, {100, 0, {1, 2, 0}},
        {0, 50, {2, 1, 0}},   {50, 100, {3, 1.5f, 0}}, {100, 100, {3, 2, 0}},
    };
    // One target serves all the cases, so each bake has to replace what the last one left; deltas
    // that piled up would fail from the third case on.
    Mesh baked;
    for (const Case& c : cases) {
        renderer->SetBlendShapeWeight(0, c.up);
        renderer->SetBlendShapeWeight(1, c.wide);
        renderer->BakeMesh(baked);
        ASSERT_EQ(baked.VertexCount(), 4);
        // Weights are percentages and the shapes add up. For 50 and 100, y is 1 + 0.5 * 1 = 1.5
        // and x is 1 + 1 * 2 = 3.
        EXPECT_TRUE(Vector3::Approximately(baked.Vertices()[2], c.topRight)) << c.up << ", " << c.wide;
        // "Wide" has a zero delta at vertex 0, so only the "Up" weight may move it.
        EXPECT_TRUE(Vector3::Approximately(baked.Vertices()[0], {0, c.up / 100, 0})) << c.up << ", " << c.wide;
        // The sum is not brought back to unit length: at a "Wide" weight of 50 the normal is (0.5,
        // 0, -0.5), which is about 0.71 long.
        EXPECT_TRUE(Vector3::Approximately(baked.Normals()[3], Vector3(0, 0, -1) + Vector3(1, 0, 1) * (c.wide / 100)));
        EXPECT_EQ(baked.Triangles(), mesh->Triangles());
        // The weights are already worked into the baked vertices, so the result carries no shapes
        // that could be applied a second time.
        EXPECT_EQ(baked.BlendShapeCount(), 0);
        // The bounds have to follow the deformed vertices: with both weights at 100 the maximum is
        // (3, 2, 0), not the (1, 1, 0) of the shared mesh.
        EXPECT_TRUE(Vector3::Approximately(baked.Bounds().Max(), {1 + 2 * c.wide / 100, 1 + c.up / 100, 0}));
    }
    EXPECT_EQ(mesh->Vertices()[2], Vector3(1, 1, 0)) << "baking leaves the shared mesh alone";

    // Weights stay in 0..100; an index the mesh lacks is an error, not a new shape.
    renderer->SetBlendShapeWeight(0, 250);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 100.0f);
    Engine::LogCapture log;
    renderer->SetBlendShapeWeight(2, 10);
    // Reading a bad index gives 0 and logs an error too, which together with the refused write
    // makes the two errors counted next.
    EXPECT_EQ(renderer->GetBlendShapeWeight(-1), 0.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "blend shape index 2 is out of range on 'Vessel'"));
}

TEST(Renderer, WorldBoundsOfMeshAndDeformedMesh) {
    Engine::Runtime runtime;
    std::unique_ptr<Mesh> mesh = Quad();
    Engine::GameObject* object = Engine::GameObject::Create("Vessel");
    // Scale is applied before position: the quad's 0..1 becomes 0..2, then x moves to 10..12 while
    // y stays at 0..2.
    object->GetTransform().SetPosition({10, 0, 0});
    object->GetTransform().SetLocalScale({2, 2, 2});
    auto* meshRenderer = object->AddComponent<Engine::MeshRenderer>();
    EXPECT_EQ(meshRenderer->Bounds().center, Vector3(10, 0, 0)) << "no mesh filter: a point";
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.get());
    EXPECT_TRUE(Vector3::Approximately(meshRenderer->Bounds().Max(), {12, 2, 0}));

    // A child with no offset of its own takes the parent's position and scale. "Up" at 100 lifts
    // the local y range from 0..1 to 1..2, which the scale of 2 turns into 2..4 in the world.
    auto* skinned = Engine::GameObject::Create("Skinned", &object->GetTransform())->AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh.get());
    skinned->SetBlendShapeWeight(0, 100);
    EXPECT_TRUE(Vector3::Approximately(skinned->Bounds().Min(), {10, 2, 0}));
    EXPECT_TRUE(Vector3::Approximately(skinned->Bounds().Max(), {12, 4, 0}));
}

}  // namespace
