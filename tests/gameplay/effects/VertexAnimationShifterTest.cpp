// VertexAnimationShifter: the animation phase written into channel 3 of the object's own mesh copy.
#include "gameplay/effects/VertexAnimationShifter.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/math/Bounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Engine::Vector3;
using Engine::Vector4;
using VertexAnimation::VertexAnimationShifter;

// Seeds both the runtime and the reference generator in the random-offset test, so the two
// sequences start from the same point.
constexpr std::uint32_t kSeed = 1234;

// A triangle with a phase channel, and other data the copy must keep.
std::unique_ptr<Engine::Mesh> AnimatedMesh() {
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetName("Flag");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 2, 1});
    const std::vector<Vector4> uv0{{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
    mesh->SetUVs(0, std::span<const Vector4>(uv0));
    // The z values are all 9 while x, y and w differ from vertex to vertex, so a test can tell a
    // write to z alone from one that disturbs or reorders the rest of the channel.
    const std::vector<Vector4> phase{{1, 2, 9, 3}, {4, 5, 9, 6}, {7, 8, 9, 10}};
    mesh->SetUVs(3, std::span<const Vector4>(phase));
    mesh->AddBlendShapeFrame("Wave", 50.0f, {Vector3::Up, Vector3::Zero, Vector3::Up});
    // Widened by hand, as animated meshes are, so the swaying mesh is not culled.
    mesh->SetBounds(Engine::Bounds(Vector3::Zero, {4, 4, 4}));
    return mesh;
}

std::vector<Vector4> Channel3(const Engine::Mesh& mesh) {
    std::vector<Vector4> out;
    mesh.GetUVs(3, out);
    return out;
}

// The fixture owns the shared mesh and hands out a raw pointer to it. The runtime is declared
// before the mesh, so it is up before the mesh is built and goes down after it.
class VertexAnimationShifterTest : public ::testing::Test {
protected:
    // An inactive object, so the test authors the fields before Awake.
    VertexAnimationShifter& Make(Engine::GameObject*& object) {
        object = Engine::GameObject::Create("Flag");
        object->SetActive(false);
        // The filter is in place before the shifter is added, so Awake can find it on the same
        // object when the test leaves the shifter's own filter field empty.
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(m_shared.get());
        return *object->AddComponent<VertexAnimationShifter>();
    }

    Engine::Runtime m_runtime{Engine::RuntimeOptions{.seed = kSeed}};
    std::unique_ptr<Engine::Mesh> m_shared = AnimatedMesh();
};

TEST_F(VertexAnimationShifterTest, WritesThePhaseOnTheObjectsOwnMeshAndLeavesTheSharedOneAlone) {
    Engine::GameObject* object = nullptr;
    VertexAnimationShifter& shifter = Make(object);
    shifter.offset = 37;
    // Activation is what runs Awake, so the offset of 37 has to be set before this point. Being
    // positive, it is used as it stands.
    object->SetActive(true);

    const auto* filter = object->GetComponent<Engine::MeshFilter>();
    EXPECT_EQ(shifter.filter.Get(), filter);
    const Engine::Mesh* own = filter->SharedMesh();
    // An assertion rather than an expectation: if both pointers named one mesh, the comparisons of
    // copy and source below would prove nothing.
    ASSERT_NE(own, m_shared.get());
    EXPECT_EQ(Channel3(*own), (std::vector<Vector4>{{1, 2, 37, 3}, {4, 5, 37, 6}, {7, 8, 37, 10}}));
    EXPECT_EQ(Channel3(*m_shared), (std::vector<Vector4>{{1, 2, 9, 3}, {4, 5, 9, 6}, {7, 8, 9, 10}}));

    // The copy keeps everything else.
    EXPECT_EQ(own->Vertices(), m_shared->Vertices());
    EXPECT_EQ(own->Triangles(), m_shared->Triangles());
    std::vector<Vector4> ownUv0, sharedUv0;
    own->GetUVs(0, ownUv0);
    m_shared->GetUVs(0, sharedUv0);
    EXPECT_EQ(ownUv0, sharedUv0);
    ASSERT_EQ(own->BlendShapeCount(), 1);
    EXPECT_EQ(own->GetBlendShapeName(0), "Wave");
    EXPECT_EQ(own->GetBlendShapeFrameWeight(0), 50.0f);
    // Bounds recomputed from the vertices would run from 0 to 1 in x and y, so this equality shows
    // that the widened box was copied.
    EXPECT_EQ(own->Bounds(), Engine::Bounds(Vector3::Zero, {4, 4, 4}));

    // A later offset goes to the same copy.
    shifter.SetOffset(5);
    // The pointer must stay the same: a second copy per call would leave the earlier mesh behind
    // and break anyone who holds it.
    EXPECT_EQ(filter->SharedMesh(), own);
    EXPECT_EQ(Channel3(*own)[2], Vector4(7, 8, 5, 10));
}

TEST_F(VertexAnimationShifterTest, AnOffsetOfZeroOrLessDrawsFromTheGlobalGenerator) {
    // Zero is the edge of the rule and -3 a value well past it; both must lead to a drawn phase.
    for (int authored : {0, -3}) {
        SCOPED_TRACE(authored);
        // The Awake of the previous pass has already drawn from the global generator, so it is
        // wound back on each pass. The reference then predicts the value as long as the shifter
        // makes the first draw after this call.
        Engine::Random::InitState(kSeed);
        Engine::RandomGenerator reference(kSeed);
        // The cast drops the fraction, so a draw of 0.4567 becomes the phase 456. A draw of
        // exactly 1 would give 1000, which is why the upper check below includes 1000.
        const int expected = static_cast<int>(reference.Value() * 1000.0f);

        Engine::GameObject* object = nullptr;
        VertexAnimationShifter& shifter = Make(object);
        shifter.offset = authored;
        object->SetActive(true);

        const float phase = Channel3(*object->GetComponent<Engine::MeshFilter>()->SharedMesh())[0].z;
        EXPECT_EQ(phase, static_cast<float>(expected));
        EXPECT_GE(phase, 0.0f);
        EXPECT_LE(phase, 1000.0f);
    }
}

TEST_F(VertexAnimationShifterTest, AnAuthoredFilterElsewhereIsTheOneShifted) {
    Engine::GameObject* other = Engine::GameObject::Create("Cloth");
    auto* otherFilter = other->AddComponent<Engine::MeshFilter>();
    // Both filters start with the same shared mesh, so whichever one holds a different mesh
    // afterwards is the one that was shifted.
    otherFilter->SetSharedMesh(m_shared.get());

    Engine::GameObject* object = nullptr;
    VertexAnimationShifter& shifter = Make(object);
    // Set before activation: Awake must keep a filter that is already authored, although the
    // object has a filter of its own.
    shifter.filter = otherFilter;
    shifter.offset = 12;
    object->SetActive(true);

    EXPECT_EQ(Channel3(*otherFilter->SharedMesh())[1].z, 12.0f);
    EXPECT_EQ(object->GetComponent<Engine::MeshFilter>()->SharedMesh(), m_shared.get());
}

TEST_F(VertexAnimationShifterTest, WithoutAMeshItLogsAndChangesNothing) {
    Engine::LogCapture log;
    Engine::GameObject* object = Engine::GameObject::Create("Bare");
    // The object is active, so Awake runs inside AddComponent and the error is in the log by the
    // next statement. The capture therefore has to exist before the component does.
    object->AddComponent<VertexAnimationShifter>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Bare"));

    Engine::GameObject* empty = Engine::GameObject::Create("EmptyFilter");
    empty->AddComponent<Engine::MeshFilter>();
    // SetOffset follows an Awake that found a filter but no mesh, so it must cope with having no
    // copy to write to. The two object names differ, so the message of the first case cannot
    // satisfy the check for this one.
    empty->AddComponent<VertexAnimationShifter>()->SetOffset(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "EmptyFilter"));
}

}  // namespace
