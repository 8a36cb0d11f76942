// The fly-items spawner: where the items fly, the first and last reports of a play, a finish
// ray that misses the start plane, and a play cleared by the next one.
#include "meta/core/ui/FlyItemsSpawner.h"

#include "core/utils/Layers.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::UI::Testing::FindComponent;

class FlyItemsSpawnerTest : public testing::Test {
protected:
    // One camera at the origin looking along +z, another looking along +x; items start on the
    // plane z = 10 and finish where (2, 3, 20) appears on it, (1, 1.5, 10).
    FlyItemsSpawnerTest() {
        EXPECT_TRUE(Engine::UI::Testing::LoadUi(R"(
            {"name": "Camera", "components": [{"type": "Camera", "id": 1}]},
            {"name": "SideCamera", "transform": {"type": "Transform", "fields": {"m_localRotation": [0, 0.7071068, 0, 0.7071068]}},
             "components": [{"type": "Camera", "id": 2}]},
            {"name": "Item", "components": [{"type": "FlyItemToUI", "id": 3}]},
            {"name": "Spawner", "components": [{"type": "FlyItemsSpawner", "fields": {
                "m_StartCamera": {"ref": 1}, "m_FinishCamera": {"ref": 1}, "m_FlyItemPrefab": {"ref": 3},
                "m_StartPosition": [0, 0, 10], "m_SpawnItemsCount": 3,
                "eFlyItemFinishPositionType": "finishPosition", "m_FinishFixedPosition": [2, 3, 20]}}]})"));
        m_spawner = FindComponent<FlyItemsSpawner>("Spawner");
        m_runtime.Frame();
    }

    bool Play() {
        return m_spawner->Play([this] { ++m_first; }, [this] { ++m_last; });
    }

    Engine::Runtime m_runtime;
    FlyItemsSpawner* m_spawner = nullptr;
    int m_first = 0;
    int m_last = 0;
};

TEST_F(FlyItemsSpawnerTest, ItemsLandOnTheStartPlaneAndThePlayReportsFirstAndLastOnce) {
    ASSERT_TRUE(Play());
    ASSERT_EQ(m_spawner->Items().size(), 3u);
    EXPECT_TRUE(m_spawner->IsPlaying());
    FlyItemToUI* item = m_spawner->Items().front().Get();
    EXPECT_EQ(item->GetGameObject().Layer(), Layers::UI_INDEX());
    const Engine::Vector3 finish = item->FinishPosition();
    EXPECT_NEAR(finish.x, 1.0f, 1e-3f);
    EXPECT_NEAR(finish.y, 1.5f, 1e-3f);
    EXPECT_NEAR(finish.z, 10.0f, 1e-3f);
    m_runtime.RunFrames(90);
    EXPECT_EQ(m_first, 1);
    EXPECT_EQ(m_last, 1);
    EXPECT_FALSE(m_spawner->IsPlaying());
    EXPECT_TRUE(m_spawner->Items().empty());
    EXPECT_EQ(m_spawner->GetTransform().ChildCount(), 0);
}

TEST_F(FlyItemsSpawnerTest, AFinishRayAlongTheStartPlaneSpawnsNothingAndEndsThePlay) {
    m_spawner->SetCameras(FindComponent<Engine::Camera>("Camera"), FindComponent<Engine::Camera>("SideCamera"));
    m_spawner->SetFinishFixedPosition({10, 0, 0});
    EXPECT_TRUE(Play());
    EXPECT_TRUE(m_spawner->Items().empty());
    EXPECT_FALSE(m_spawner->IsPlaying());
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(m_first, 0);
}

TEST_F(FlyItemsSpawnerTest, ItemsOfAClearedPlayEndThatPlayAndNotTheNext) {
    int oldLast = 0;
    ASSERT_TRUE(m_spawner->Play(nullptr, [&] { ++oldLast; }));
    ASSERT_TRUE(Play());
    m_runtime.Frame();  // the first play's items go at the end of this frame
    EXPECT_EQ(oldLast, 1);
    EXPECT_TRUE(m_spawner->IsPlaying());
    EXPECT_EQ(m_spawner->Items().size(), 3u);
    EXPECT_EQ(m_last, 0);
    m_runtime.RunFrames(90);
    EXPECT_EQ(m_first, 1);
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(oldLast, 1);
}

}  // namespace
