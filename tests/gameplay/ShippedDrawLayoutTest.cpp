// The shipped levels' draw chapters as the player sees them, played by the autoplayer: once
// the camera has settled, the whole box the stick can be dragged to is in view below the HUD,
// every picture shown lies in view and within the stick's reach, the heap never stands over a
// picture, a paint chapter's guide covers its picture, a finished picture stays shown through
// the next chapter, and the percentage sits inside the view.
#include "support/HeadlessGame.h"

#include "gameplay/Autoplay.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

// The stick's border box (Player::CheckStickBorders): x clamped to [-3.3, 3], y to 1 below and
// 14 above 13.
constexpr float kStickMinX = -3.3f, kStickMaxX = 3.0f, kStickMinY = 1.0f, kStickMaxY = 14.0f;
// The progress bar and its level numbers cover the top eighth of the view.
constexpr float kBelowHud = 0.875f;

bool InView(Engine::Vector3 viewport, float top = 1.0f) {
    return viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= top;
}

bool OverlapInXY(const Engine::Bounds& a, const Engine::Bounds& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

// One draw chapter with the camera at rest.
void CheckSettledDrawChapter(const Player& player, const Player::ChapterInfo& chapter, const Engine::Camera& camera) {
    ASSERT_TRUE(chapter.m_stick);
    const float stickZ = chapter.m_stick->GetTransform().Position().z;
    for (float x : {kStickMinX, kStickMaxX}) {
        for (float y : {kStickMinY, kStickMaxY}) {
            EXPECT_TRUE(InView(camera.WorldToViewportPoint({x, y, stickZ}), kBelowHud))
                << "the stick at (" << x << ", " << y << ") is out of view";
        }
    }

    std::optional<Engine::Bounds> heap;
    if (chapter.m_sand) {
        if (const auto* sand = chapter.m_sand->GetComponent<Engine::SkinnedMeshRenderer>()) heap = sand->Bounds();
    }
    for (const DrawTexture* picture : player.GetGameObject().GetComponentsInChildren<DrawTexture>()) {
        const auto* sprite = picture->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        const Engine::Bounds bounds = sprite->Bounds();
        const bool current = picture == chapter.m_texture.Get();
        if (current) {
            EXPECT_GE(bounds.Min().x, kStickMinX);
            EXPECT_LE(bounds.Max().x, kStickMaxX);
            EXPECT_GE(bounds.Min().y, kStickMinY);
            EXPECT_LE(bounds.Max().y, kStickMaxY);
        }
        if (!picture->GetGameObject().ActiveInHierarchy()) continue;
        SCOPED_TRACE(picture->GetGameObject().Name());
        EXPECT_TRUE(InView(camera.WorldToViewportPoint(bounds.Min()), kBelowHud));
        EXPECT_TRUE(InView(camera.WorldToViewportPoint(bounds.Max()), kBelowHud));
        if (heap) {
            EXPECT_FALSE(OverlapInXY(*heap, bounds)) << "the heap stands over the picture";
        }
        if (current && picture->m_state == DrawTexture::DrawState::DS_PAINT) {
            ASSERT_TRUE(chapter.m_spline && chapter.m_spline->ActiveInHierarchy());
            const auto* guide = chapter.m_spline->GetComponent<Engine::SpriteRenderer>();
            ASSERT_NE(guide, nullptr) << "a paint chapter shows its guide";
            EXPECT_TRUE(guide->IsActiveAndEnabled());
            EXPECT_NEAR(Engine::Vector3::Distance(guide->Bounds().Min(), bounds.Min()), 0.0f, 0.05f);
            EXPECT_NEAR(Engine::Vector3::Distance(guide->Bounds().Max(), bounds.Max()), 0.0f, 0.05f);
        }
    }
    for (int earlier = 0; earlier < player.m_idx; ++earlier) {
        const auto& before = player.m_listChapters[static_cast<std::size_t>(earlier)];
        if (before.m_state == Player::ChapterState::CS_DRAW && before.m_texture) {
            EXPECT_TRUE(before.m_texture->GetGameObject().ActiveInHierarchy())
                << "the picture of chapter " << earlier << " is gone";
        }
    }

    const CustomUIManager* hud = CustomUIManager::instance.Get();
    if (hud != nullptr && hud->m_textProg) {
        const Engine::Vector3 label = camera.ScreenToViewportPoint(hud->m_textProg->GetTransform().Position());
        // The label is centred on its place and grows to one and a half times its size.
        EXPECT_GT(label.x, 0.1f);
        EXPECT_LT(label.x, 0.85f);
        EXPECT_GT(label.y, 0.05f);
        EXPECT_LT(label.y, kBelowHud);
    }
}

TEST(ShippedDrawLayout, TheStickReachEveryPictureAndThePercentageStayInViewAndNothingCoversAPicture) {
    Scenario::DataDir data;
    Scenario::GameOptions options{data.Path()};
    options.input = std::make_shared<Autoplay>();
    Scenario::HeadlessGame game(options);
    std::set<std::pair<int, int>> checked;  // (level, chapter) seen settled
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const Player* player = Player::instance.Get();
            const CameraMovement* rig = CameraMovement::instance.Get();
            if (player == nullptr || rig == nullptr || player->m_idx < 0 ||
                player->m_idx >= static_cast<int>(player->m_listChapters.size()))
                return game.LevelsEnded() >= 6;
            const auto& chapter = player->m_listChapters[static_cast<std::size_t>(player->m_idx)];
            const Engine::Camera* camera = rig->m_camera.Get();
            if (chapter.m_state != Player::ChapterState::CS_DRAW || camera == nullptr ||
                rig->m_state != CameraMovement::CamState::CS_NONE ||
                !checked.insert({game.LevelsEnded() + 1, player->m_idx}).second)
                return false;
            SCOPED_TRACE("level " + std::to_string(game.LevelsEnded() + 1) + ", chapter " +
                         std::to_string(player->m_idx));
            CheckSettledDrawChapter(*player, chapter, *camera);
            return false;
        },
        40000))
        << "levels ended: " << game.LevelsEnded();
    // Every draw chapter of the six levels was seen with the camera at rest.
    EXPECT_EQ(checked, (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {3, 1}, {5, 0}, {6, 3}, {6, 4}}));
}

}  // namespace
