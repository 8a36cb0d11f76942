// BackSand: layers filled one after another, and the mound that swells under the stream
// and sinks in the physics step.
#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Engine::Vector3;

// A body with one single-shape layer per border and a single-shape mound at (0, 2, 0).
class BackSandTest : public ::testing::Test {
protected:
    void Build(std::vector<int> borders) {
        m_mesh = std::make_unique<Engine::Mesh>();
        m_mesh->SetVertices({Vector3::Zero});
        m_mesh->AddBlendShapeFrame("Fill", 100.0f, {Vector3::Up});

        Engine::GameObject* body = Engine::GameObject::Create("Body");
        for (std::size_t i = 0; i < borders.size(); ++i) {
            m_layers.push_back(Shape("Layer", &body->GetTransform()));
        }
        m_hill = Shape("Hill", &body->GetTransform());
        m_hill->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});

        m_sand = body->AddComponent<BackSand>();
        for (BlandShape* layer : m_layers) m_sand->m_listShapes.emplace_back(layer);
        m_sand->m_listBorders = std::move(borders);
        m_sand->m_smallHill = m_hill;
        m_sand->Init();  // again, now that the fields are set
    }

    BlandShape* Shape(const char* name, Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        object->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMesh(m_mesh.get());
        return object->AddComponent<BlandShape>();
    }

    static float Weight(const BlandShape* shape) { return shape->skinnedMeshRenderer->GetBlendShapeWeight(0); }

    std::vector<bool> Visible() const {
        std::vector<bool> out;
        for (const BlandShape* layer : m_layers) out.push_back(layer->GetGameObject().ActiveSelf());
        return out;
    }

    Engine::Runtime m_runtime;
    std::unique_ptr<Engine::Mesh> m_mesh;
    std::vector<BlandShape*> m_layers;
    BlandShape* m_hill = nullptr;
    BackSand* m_sand = nullptr;
};

TEST_F(BackSandTest, InitShowsOnlyTheBottomLayer) {
    Build({20, 50, 100});
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m_sand->m_index, 0);
    EXPECT_EQ(m_sand->m_progSmallHill, 25.0f);
    EXPECT_EQ(m_sand->m_wasSmallHillPos, Vector3(0.0f, 2.0f, 0.0f));
}

TEST_F(BackSandTest, LayerChangesOnTheFrameTheFillPassesItsBorder) {
    Build({40, 100});
    m_sand->SetPercent(40.0f, 0.0f);  // at the border, not past it
    EXPECT_EQ(m_sand->m_index, 0);
    EXPECT_EQ(Weight(m_layers[0]), 100.0f);

    m_sand->SetPercent(40.5f, 0.0f);
    EXPECT_EQ(m_sand->m_index, 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Weight(m_layers[1]), 0.0f);  // 0.5 of a 60 % range
    EXPECT_EQ(Weight(m_layers[0]), 100.0f);

    m_sand->SetPercent(70.0f, 0.0f);  // half of the second layer's own range
    EXPECT_EQ(Weight(m_layers[1]), 50.0f);
    EXPECT_EQ(m_sand->GetProgress(), 70.0f);
}

TEST_F(BackSandTest, OneLayerPerCallAndTheLastLayerStays) {
    Build({20, 40, 100});
    m_sand->SetPercent(90.0f, 0.0f);
    EXPECT_EQ(m_sand->m_index, 1);  // past two borders, one step
    EXPECT_EQ(Weight(m_layers[1]), 100.0f);
    m_sand->SetPercent(90.0f, 0.0f);
    EXPECT_EQ(m_sand->m_index, 2);
    EXPECT_EQ(Weight(m_layers[2]), 83.0f);  // 50 of 60, truncated

    m_sand->SetPercent(120.0f, 0.0f);
    EXPECT_EQ(m_sand->m_index, 2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
}

TEST_F(BackSandTest, MoundRisesWithTheFillTimesTheSpeed) {
    Build({100});
    m_sand->SetPercent(45.0f, 40.0f);
    EXPECT_TRUE(Vector3::Approximately(m_hill->GetTransform().Position(), {0.0f, 2.0f + 45.0f * 40.0f / 180.0f, 0.0f}));
}

TEST_F(BackSandTest, MoundSwellsWhileSandArrivesAndSinksInThePhysicsStep) {
    Build({100});
    const float frame = 1.0f / 60.0f;
    // Sand arrives each frame for half a second: 35 % per second, the physics step holding off.
    for (int i = 0; i < 30; ++i) {
        m_runtime.Frame();
        m_sand->SetPercent(10.0f, 0.0f);
    }
    EXPECT_NEAR(m_sand->m_progSmallHill, 25.0f + 30 * frame * 35.0f, 1e-3f);

    // Up to 80 and no further while it keeps arriving.
    for (int i = 0; i < 180; ++i) {
        m_runtime.Frame();
        m_sand->SetPercent(10.0f, 0.0f);
    }
    EXPECT_GE(m_sand->m_progSmallHill, 80.0f);
    EXPECT_LT(m_sand->m_progSmallHill, 80.0f + frame * 35.0f);

    // Stopped: 25 % per second of physics steps (0.5 per 0.02 s step), down to 25.
    m_runtime.Frame();  // the first step only clears the arrival mark
    const float top = m_sand->m_progSmallHill;
    m_runtime.RunFrames(60);
    EXPECT_NEAR(top - m_sand->m_progSmallHill, 25.0f, 0.5f + 1e-3f);
    EXPECT_EQ(Weight(m_hill), static_cast<float>(static_cast<int>(m_sand->m_progSmallHill)));  // shown by the step
    m_runtime.RunFrames(300);
    EXPECT_LE(m_sand->m_progSmallHill, 25.0f);
    EXPECT_GT(m_sand->m_progSmallHill, 24.5f);
    EXPECT_EQ(Weight(m_hill), 24.0f);
}

}  // namespace
