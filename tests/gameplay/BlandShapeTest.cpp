// BlandShape: the fill percentage spread over the mesh's blend shapes.
#include "gameplay/BlandShape.h"
#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::Vector3;

// A one-vertex mesh with `shapes` blend shapes.
std::unique_ptr<Engine::Mesh> MeshWithShapes(int shapes) {
    // One vertex is enough, since only the weights are checked and never a deformed position.
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetVertices({Vector3::Zero});
    for (int i = 0; i < shapes; ++i) {
        // Each delta list holds one entry to match the single vertex, and the index in the name
        // keeps the shapes apart. The frame sits at weight 100, the value a filled shape has in
        // the cases below.
        mesh->AddBlendShapeFrame("Stage" + std::to_string(i), 100.0f, {Vector3::Up});
    }
    return mesh;
}

// Each test calls Make before Weights, because the mesh and renderer pointers are null until then.
class BlandShapeTest : public ::testing::Test {
protected:
    // Builds the object in the order the component needs: the renderer has its mesh before
    // BlandShape is added, so the shape count can be read as soon as Make returns, without running
    // a frame. A further call replaces m_mesh and m_renderer, so Weights then reports on the
    // newest object.
    BlandShape& Make(int shapes) {
        m_mesh = MeshWithShapes(shapes);
        Engine::GameObject* object = Engine::GameObject::Create("Sand");
        m_renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
        m_renderer->SetSharedMesh(m_mesh.get());
        return *object->AddComponent<BlandShape>();
    }

    std::vector<float> Weights() const {
        std::vector<float> out;
        for (int i = 0; i < m_mesh->BlendShapeCount(); ++i) out.push_back(m_renderer->GetBlendShapeWeight(i));
        return out;
    }

    Engine::Runtime m_runtime;
    // The fixture owns the mesh; the renderer is handed only a plain pointer to it.
    std::unique_ptr<Engine::Mesh> m_mesh;
    Engine::SkinnedMeshRenderer* m_renderer = nullptr;
};

TEST_F(BlandShapeTest, InitReadsTheRendererAndItsShapeCount) {
    BlandShape& sand = Make(3);
    EXPECT_EQ(sand.blendShapeCount, 3);
    EXPECT_EQ(sand.skinnedMeshRenderer.Get(), m_renderer);
}

TEST_F(BlandShapeTest, SetPercentFillsUpToTheTopShapeAndLeavesTheRest) {
    struct Case {
        const char* what;
        int shapes;
        std::vector<float> before;
        float percent;
        std::vector<float> after;
    };
    // Each shape covers 100 / shapes percent, filled from shape 0 upward. With two shapes, 40
    // percent is 0.8 of a shape, so shape 0 gets 80 and shape 1 keeps its 37; 30 percent gives 60
    // in the same way. With one shape, 49.99 becomes 49.
    const std::vector<Case> cases = {
        {"top shape truncated, the one above untouched", 2, {0, 37}, 40.0f, {80, 37}},
        {"a lowered fill lowers only up to the new top", 2, {100, 60}, 30.0f, {60, 60}},
        {"zero resets shape 0 only", 3, {100, 100, 50}, 0.0f, {0, 100, 50}},
        {"truncated toward zero, not rounded", 1, {0}, 49.99f, {49}},
        {"exactly a shape's range fills it and stops", 2, {0, 30}, 50.0f, {100, 30}},
        {"above 100 fills every shape", 2, {0, 0}, 150.0f, {100, 100}},
        {"below 0 clamps shape 0 to 0", 2, {40, 40}, -20.0f, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlandShape& sand = Make(c.shapes);
        // The starting weights differ from what a fresh fill would give, so a shape that
        // SetPercent leaves alone can be told from one it writes.
        for (int i = 0; i < c.shapes; ++i) m_renderer->SetBlendShapeWeight(i, c.before[static_cast<std::size_t>(i)]);
        sand.SetPercent(c.percent);
        // Exact float comparison works here because the expected weights are all whole numbers.
        EXPECT_EQ(Weights(), c.after);
    }
}

TEST_F(BlandShapeTest, WithoutShapesSetPercentDoesNothing) {
    // Two ways to have no shapes: a renderer whose mesh has none, and an object with no renderer
    // at all. Both must end with a count of 0.
    BlandShape& sand = Make(0);
    Engine::GameObject* bare = Engine::GameObject::Create("NoRenderer");
    BlandShape* alone = bare->AddComponent<BlandShape>();
    EXPECT_EQ(sand.blendShapeCount, 0);
    EXPECT_EQ(alone->blendShapeCount, 0);

    // Touching shape 0 of a mesh without shapes would log an index error.
    Engine::LogCapture log;
    sand.SetPercent(50.0f);
    alone->SetPercent(50.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
