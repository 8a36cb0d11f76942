// The fly-items spawner: where the items fly, the first and last reports of a play, a finish
// ray that misses the start plane, and a play cleared by the next one; the shipped fly item's
// appearance.
#include "meta/core/ui/FlyItemsSpawner.h"

#include "core/utils/Layers.h"
#include "meta/core/ui/FlyItemAnimatorKeys.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Engine::UI::Testing::FindComponent;

// Loads a small scene with a spawner, an item to copy and two cameras, and plays it with callbacks
// that count the first and the last report. Tests look at the spawned items right after Play, then
// run frames until they have landed. Further cases give the finish ray no point to hit, or start a
// second play while the first still runs. The final test leaves the spawner aside and measures the
// item's appearance on the shipped template.
class FlyItemsSpawnerTest : public testing::Test {
protected:
    // One camera at the origin looking along +z, another looking along +x; items start on the
    // plane z = 10 and finish where (2, 3, 20) appears on it, (1, 1.5, 10).
    FlyItemsSpawnerTest() {
        // The finish is found by following the ray from the camera through (2, 3, 20) to z = 10,
        // halfway along, which gives (1, 1.5, 10). The side camera's rotation is a quarter turn
        // about y. The check is an EXPECT because a fatal assertion cannot return from a
        // constructor.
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
    // Landed items are destroyed, so everything needed from this pointer is read before the frames
    // run.
    FlyItemToUI* item = m_spawner->Items().front().Get();
    EXPECT_EQ(item->GetGameObject().Layer(), Layers::UI_INDEX());
    const Engine::Vector3 finish = item->FinishPosition();
    EXPECT_NEAR(finish.x, 1.0f, 1e-3f);
    EXPECT_NEAR(finish.y, 1.5f, 1e-3f);
    EXPECT_NEAR(finish.z, 10.0f, 1e-3f);
    m_runtime.RunFrames(90);
    // Three items land, yet each callback runs once: one for the first landing, one for the last.
    EXPECT_EQ(m_first, 1);
    EXPECT_EQ(m_last, 1);
    EXPECT_FALSE(m_spawner->IsPlaying());
    EXPECT_TRUE(m_spawner->Items().empty());
    EXPECT_EQ(m_spawner->GetTransform().ChildCount(), 0);
}

TEST_F(FlyItemsSpawnerTest, AFinishRayAlongTheStartPlaneSpawnsNothingAndEndsThePlay) {
    m_spawner->SetCameras(FindComponent<Engine::Camera>("Camera"), FindComponent<Engine::Camera>("SideCamera"));
    // From the origin, the ray to (10, 0, 0) runs along x and stays at z = 0, so it is parallel to
    // the start plane z = 10 and cannot meet it.
    m_spawner->SetFinishFixedPosition({10, 0, 0});
    EXPECT_TRUE(Play());
    EXPECT_TRUE(m_spawner->Items().empty());
    EXPECT_FALSE(m_spawner->IsPlaying());
    // A play without items still reports its end, so a caller waiting for it is not left hanging.
    // The first report is left out because nothing landed.
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(m_first, 0);
}

TEST_F(FlyItemsSpawnerTest, ItemsOfAClearedPlayEndThatPlayAndNotTheNext) {
    int oldLast = 0;
    ASSERT_TRUE(m_spawner->Play(nullptr, [&] { ++oldLast; }));
    // Starting again while items are in the air clears the first play.
    ASSERT_TRUE(Play());
    m_runtime.Frame();  // the first play's items go at the end of this frame
    EXPECT_EQ(oldLast, 1);
    EXPECT_TRUE(m_spawner->IsPlaying());
    EXPECT_EQ(m_spawner->Items().size(), 3u);
    // The old items' end is counted for their own play. If it reached the new one, m_last would be
    // 1 while three items still fly.
    EXPECT_EQ(m_last, 0);
    m_runtime.RunFrames(90);
    EXPECT_EQ(m_first, 1);
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(oldLast, 1);
}

// The template's controller plays the appearance at the speed the item sets for its duration.
TEST(FlyItemTemplate, TheAppearancePlaysInTheDurationItIsGiven) {
    Engine::Runtime runtime;
    std::vector<std::string> problems;
    const Assets::Catalog catalog = Assets::Catalog::Read(SANDART_ASSETS_DIR, problems);
    Assets::CatalogResolver resolver(SANDART_ASSETS_DIR, catalog);
    const Engine::Loaded<Engine::Prefab> prefab =
        Engine::ContentLoader(&resolver).LoadPrefab(std::filesystem::path(SANDART_ASSETS_DIR) / "ui" / "FlyItem.json");
    ASSERT_TRUE(prefab.ok) << prefab.Joined();
    auto* item = Engine::Instantiate(prefab.value->Root())->GetComponent<FlyItemToUI>();
    ASSERT_NE(item, nullptr);
    const Engine::Transform* coin = item->GetTransform().Find("Coin");
    ASSERT_NE(coin, nullptr);
    // Before the appearance is started the coin has no size, so the full scale checked below can
    // only come from the animation.
    runtime.Frame();
    EXPECT_EQ(coin->LocalScale().x, 0.0f);

    item->ShowAppearanceAnimation(0.0f, 0.25f);  // half its natural 0.5 s
    // At 60 frames a second, 0.25 s is 15 frames, so 21 are enough at double speed. At the natural
    // speed the appearance would take 30 and the coin would not be full size yet.
    runtime.RunFrames(21);
    auto* animator = item->GetGameObject().GetComponent<Engine::Animator>();
    // The speed is the natural length over the wanted one, 0.5 / 0.25 = 2.
    EXPECT_FLOAT_EQ(animator->GetFloat(FlyItemAnimatorKeys::AppearanceAnimSpeed), 2.0f);
    EXPECT_NEAR(coin->LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace
