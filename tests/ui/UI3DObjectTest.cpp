// The 3D-model holder: models fitted and centred in the border box, replaced by the next
// setup, and a caller's object left to the caller.
#include "ui/UI3DObject.h"

#include "core/utils/SceneObjectTools.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Engine::Vector3;
using Zarvo::Core::Utils::SceneObjectTools;

// The holder stands at (10, 20, 30) and its border box is centred on (1, 0, 0) in its own space,
// so a fit that ignored either offset would miss the expected centre.
class UI3DObjectTest : public testing::Test {
protected:
    UI3DObjectTest() {
        Engine::GameObject* holder = Engine::GameObject::Create("Holder");
        holder->GetTransform().SetPosition({10, 20, 30});
        m_holder = holder->AddComponent<UI3DObject>();
        m_holder->SetBorderBounds(Engine::Bounds({1, 0, 0}, {2, 2, 2}));
    }

    // A box of `size` around `centre`, in the object's own space.
    Engine::GameObject* Model(Vector3 size, Vector3 centre = Vector3::Zero) {
        // The filter is given a raw pointer, so the fixture keeps the mesh. Each mesh has its own
        // heap allocation, which keeps that pointer valid when the vector grows.
        auto& mesh = m_meshes.emplace_back(std::make_unique<Engine::Mesh>());
        const Vector3 h = size * 0.5f;
        std::vector<Vector3> corners;
        // z varies fastest, then y, then x. A size of 0 on an axis makes pairs of corners
        // coincide, which is how the flat models are made.
        for (const float x : {-h.x, h.x}) {
            for (const float y : {-h.y, h.y}) {
                for (const float z : {-h.z, h.z}) corners.push_back(centre + Vector3(x, y, z));
            }
        }
        mesh->SetVertices(corners);
        // These triangles cover just the face at -h.x (corners 0 to 3). The expected sizes are
        // those of the whole box, so the measured bounds must come from all the vertices.
        mesh->SetTriangles({0, 1, 2, 1, 3, 2});
        Engine::GameObject* model = Engine::GameObject::Create("Model");
        model->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh.get());
        model->AddComponent<Engine::MeshRenderer>();
        return model;
    }

    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }

    Engine::Runtime m_runtime;
    UI3DObject* m_holder = nullptr;
    std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;
};

TEST_F(UI3DObjectTest, ModelsAreScaledToTheTightestAxisAndCentredInTheBox) {
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 centre;
        Vector3 holderScale;
        Vector3 border;
        // Expected local scale: the smallest border / size over the axes that have a size. For {1,
        // 2, 4} in {2, 2, 2} the ratios are 2, 1 and 0.5, so 0.5.
        float factor;
    };
    const Case cases[] = {
        {"twice the box", {4, 4, 4}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0.5f},
        {"the tightest axis decides", {1, 2, 4}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0.5f},
        {"off-centre model", {4, 4, 4}, {3, -1, 2}, {1, 1, 1}, {2, 2, 2}, 0.5f},
        {"the holder's scale enlarges the box", {4, 4, 4}, {0, 0, 0}, {2, 2, 2}, {2, 2, 2}, 0.5f},
        {"flat model in a flat box", {2, 4, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, 0.25f},
        {"flat across", {0, 2, 4}, {0, 0, 0}, {1, 1, 1}, {0, 1, 1}, 0.25f},
    };
    for (const Case& c : cases) {
        // One holder serves all the cases, so scale and border are both set again before each
        // setup.
        m_holder->GetTransform().SetLocalScale(c.holderScale);
        m_holder->SetBorderBounds(Engine::Bounds({1, 0, 0}, c.border));
        Engine::GameObject* model = Model(c.size, c.centre);
        Engine::Transform* shown = m_holder->Setup(model, true);
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_NEAR(shown->LocalScale().x, c.factor, 1e-4f) << c.name;
        const Engine::Bounds fitted = SceneObjectTools::GetSceneObjectBounds(shown->GetGameObject());
        // With a holder scale of 1 the centre is (11, 20, 30), with 2 it is (12, 20, 30). The
        // off-centre model has to be shifted by (-0.5, 0.5, -1) in the holder's space to get
        // there.
        ExpectNear(fitted.center, m_holder->GetTransform().TransformPoint({1, 0, 0}), c.name);
        // The holder's scale multiplies the local factor: 4 * 0.5 * 2 = 4 in the scaled case.
        // Reading x alone is enough because the cases scale the holder uniformly.
        ExpectNear(fitted.Size(), c.size * (c.factor * c.holderScale.x), c.name);
        // Setup was asked for a copy, so the source model is still the test's to destroy.
        Engine::Destroy(model);
    }
}

TEST_F(UI3DObjectTest, ASecondSetupReplacesTheFirstAndAModelWithoutRenderersGoes) {
    Engine::GameObject* model = Model({4, 4, 4});
    Engine::Transform* first = m_holder->Setup(model, true);
    Engine::Transform* second = m_holder->Setup(model, true);
    EXPECT_NE(first, second);
    // The replaced copy is counted out after a frame has run, when its destruction has taken
    // effect.
    m_runtime.Frame();
    ASSERT_EQ(m_holder->GetTransform().ChildCount(), 1);
    EXPECT_EQ(m_holder->GetTransform().GetChild(0), second);
    EXPECT_EQ(m_holder->GetTargetTransform(), second);

    // With no renderer there is nothing to fit, and the copy shown before must go as well, which
    // leaves the holder without children.
    m_holder->Setup(Engine::GameObject::Create("Empty"), true);
    m_runtime.Frame();
    EXPECT_EQ(m_holder->GetTransform().ChildCount(), 0);
}

TEST_F(UI3DObjectTest, WithoutTheCopyFlagTheCallersObjectIsNeverDestroyed) {
    Engine::GameObject* own = Model({4, 4, 4});
    const Engine::Handle<Engine::GameObject> shown(own);
    EXPECT_EQ(m_holder->Setup(own, false), &own->GetTransform());
    EXPECT_EQ(own->Parent(), &m_holder->GetGameObject());
    // Replacing a caller's object detaches it: it ends with no parent, but alive.
    m_holder->Setup(Model({1, 1, 1}), true);
    m_runtime.Frame();
    ASSERT_NE(shown.Get(), nullptr);
    EXPECT_EQ(own->Parent(), nullptr);

    // The same promise for an object that has no renderer, and for ClearModel instead of a second
    // setup. The frame gives a pending destruction time to show in the handle.
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    const Engine::Handle<Engine::GameObject> kept(bare);
    m_holder->Setup(bare, false);
    m_holder->ClearModel();
    m_runtime.Frame();
    EXPECT_NE(kept.Get(), nullptr);
}

}  // namespace
