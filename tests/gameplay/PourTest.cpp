// The pour update: the start delay, the stream, the trailing flow after release, the
// slow-down near the target and the clamp to it, driven by a pointer frame by frame.
#include "GameplayFakes.h"

#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/sdk/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using GameplayTesting::ScriptedInput;
using Engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

struct Pour {
    float percent;
    float speed;
};

// A level of pour chapters, each with its own single-shape sand and stream, or all filling
// one layered sand body; a HUD of the first level with its tap hand.
class PourTest : public ::testing::Test {
protected:
    PourTest() : m_runtime(GameplayTesting::Options(m_data)) {
        m_runtime.SetInputBackend(m_input);
        m_mesh->SetVertices({Vector3::Zero});
        m_mesh->AddBlendShapeFrame("Fill", 100.0f, {Vector3::Up});

        Engine::GameObject* hud = Engine::GameObject::Create("HUD");
        m_hud = hud->AddComponent<CustomUIManager>();
        m_runtime.Frame();  // the HUD initialises
        m_hud->m_curLvl = 0;
        m_hand = Engine::GameObject::Create("HandTap", &hud->GetTransform());
        m_hand->SetActive(false);
        m_hud->m_handTapTutor = m_hand;
    }

    Player& Build(const std::vector<Pour>& chapters, bool layered = false) {
        Engine::GameObject* root = Engine::GameObject::Create("Level");
        m_player = root->AddComponent<Player>();
        BackSand* body = nullptr;
        if (layered) {
            Engine::GameObject* bodyObject = Engine::GameObject::Create("Body", &root->GetTransform());
            body = bodyObject->AddComponent<BackSand>();
            body->m_listShapes.emplace_back(Sand(&bodyObject->GetTransform()));
            body->m_listBorders = {100};
            m_hill = Sand(&bodyObject->GetTransform());
            body->m_smallHill = m_hill;
            body->Init();
            m_body = body;
        }
        for (const Pour& pour : chapters) {
            Player::ChapterInfo c;
            c.m_state = Player::ChapterState::CS_POUR;
            c.m_percent = pour.percent;
            c.m_speed = pour.speed;
            if (body != nullptr) {
                c.m_backSand = body;
            } else {
                c.m_sand = Sand(&root->GetTransform());
            }
            Engine::GameObject* stream = Engine::GameObject::Create("Stream", &root->GetTransform());
            c.m_vfx = stream->AddComponent<Engine::ParticleSystem>();
            m_player->m_listChapters.push_back(c);
        }
        m_player->OnGameStarted();
        m_runtime.Frame();  // the finger is up: presses count from here
        return *m_player;
    }

    BlandShape* Sand(Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create("Sand", parent);
        object->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMesh(m_mesh.get());
        return object->AddComponent<BlandShape>();
    }

    const Player::ChapterInfo& Chapter(int i) const { return m_player->m_listChapters[static_cast<std::size_t>(i)]; }

    void Press() {
        m_input->Queue({ScriptedInput::Down({500, 500})});
        m_runtime.Frame();
    }
    void Release() {
        m_input->Queue({ScriptedInput::Up({500, 500})});
        m_runtime.Frame();
    }

    GameplayTesting::TempDataDir m_data;
    Engine::Runtime m_runtime;
    std::shared_ptr<ScriptedInput> m_input = std::make_shared<ScriptedInput>();
    std::unique_ptr<Engine::Mesh> m_mesh = std::make_unique<Engine::Mesh>();
    CustomUIManager* m_hud = nullptr;
    Engine::GameObject* m_hand = nullptr;
    Player* m_player = nullptr;
    BackSand* m_body = nullptr;
    BlandShape* m_hill = nullptr;
};

TEST_F(PourTest, APressShorterThanTheDelayShowsTheStreamButPoursNothing) {
    Player& player = Build({{50, 40}, {100, 40}});
    EXPECT_TRUE(m_hand->ActiveSelf());  // finger up: the tap hand shows

    Press();
    EXPECT_NEAR(player.m_delayPour, 0.9f - kFrame, 1e-5f);  // 0.9 s over an empty vessel
    EXPECT_TRUE(Chapter(0).m_vfx->IsPlaying());
    EXPECT_FALSE(m_hand->ActiveSelf());
    m_runtime.RunFrames(50);  // 0.85 s in all
    Release();
    EXPECT_EQ(player.m_curProgressSand, 0.0f);
    EXPECT_EQ(player.m_addPour, 0.0f);
    EXPECT_FALSE(Chapter(0).m_vfx->IsEmitting());
    EXPECT_TRUE(m_hand->ActiveSelf());

    // The delay shrinks with the fill: 0.25 s at 100 %.
    player.m_curProgressSand = 100.0f;
    Press();
    EXPECT_NEAR(player.m_delayPour, 0.25f - kFrame, 1e-5f);
}

TEST_F(PourTest, FlowStartsAfterTheDelayWithALightHapticEveryFewFrames) {
    Player& player = Build({{50, 40}, {100, 40}});
    GameplayTesting::TraceRecorder trace({"haptic"});
    Press();
    int firstFlow = 0;
    for (int frame = 2; frame <= 60 && firstFlow == 0; ++frame) {
        m_runtime.Frame();
        if (player.m_curProgressSand > 0.0f) firstFlow = frame;
    }
    EXPECT_EQ(firstFlow, 56);  // 55 frames wait out 0.9 s
    EXPECT_NEAR(player.m_curProgressSand, 40.0f * kFrame, 1e-5f);
    EXPECT_EQ(player.m_addPour, 0.6f);
    // More than 0.08 s since the last one: every fifth frame at 60 per second.
    EXPECT_EQ(trace.Of("haptic").size(), 11u);
    for (const auto& e : trace.Of("haptic")) EXPECT_EQ(e["kind"], "LightImpact");
}

TEST_F(PourTest, SandKeepsArrivingForTwoThirdsOfASecondAfterRelease) {
    Player& player = Build({{100, 40}, {100, 40}});
    Press();
    m_runtime.RunFrames(60);
    Release();
    const float atRelease = player.m_curProgressSand;
    m_runtime.RunFrames(60);
    // 0.6 s at 40 % per second, give or take the frame that crosses 0.
    EXPECT_NEAR(player.m_curProgressSand - atRelease, 24.0f, 40.0f * kFrame + 1e-3f);
    EXPECT_FALSE(Chapter(0).m_vfx->IsEmitting());
}

TEST_F(PourTest, TheTrailingFlowCanEndTheChapterWithoutANewPress) {
    Player& player = Build({{10, 40}, {100, 40}});
    Press();
    m_runtime.RunFrames(60);  // about 2 % poured
    ASSERT_GT(player.m_curProgressSand, 0.0f);
    Release();
    m_runtime.RunFrames(30);  // 8 % more needs 0.2 s
    EXPECT_EQ(player.m_idx, 1);
    EXPECT_FALSE(player.m_needUpTouch);  // cleared at once: the finger is up
    EXPECT_EQ(player.m_curProgressSand, 0.0f);
    EXPECT_EQ(m_player->m_listChapters[0].m_sand->skinnedMeshRenderer->GetBlendShapeWeight(0), 10.0f);
}

TEST_F(PourTest, APressInTheFrameAfterTheTrailingFlowEndsThePourCountsInTheNextChapter) {
    Player& player = Build({{10, 40}, {100, 40}});
    Press();
    m_runtime.RunFrames(60);
    Release();
    while (player.m_idx == 0) {
        m_runtime.Frame();
        ASSERT_LT(m_runtime.GetTime().frameCount, 600);
    }
    // The frame that opened chapter 1 had the finger up: the press is over.
    EXPECT_FALSE(player.m_needUpTouch);
    Press();
    m_runtime.Frame();
    EXPECT_TRUE(Chapter(1).m_vfx->IsPlaying()) << "the stream shows for the new press at once";
}

TEST_F(PourTest, ATrailingFlowThatEndsThePourLeavesTheTapHandUpIntoADrawChapter) {
    Build({{10, 40}, {100, 40}});
    m_player->m_listChapters[1].m_state = Player::ChapterState::CS_DRAW;
    Press();
    m_runtime.RunFrames(60);
    Release();
    EXPECT_TRUE(m_hand->ActiveSelf());  // the finger is up during the trailing flow
    m_runtime.RunFrames(30);
    ASSERT_EQ(m_player->m_idx, 1);
    // The finger-up step of the frame that closed the pour shows the tap hand again, and a
    // draw chapter leaves it as it is.
    EXPECT_TRUE(m_hand->ActiveSelf());
}

TEST_F(PourTest, TheFillStopsExactlyAtTheTargetAndTheNextChapterGoesOnFromThere) {
    // One layered body filled by both chapters; the mound lifts with the first chapter's speed.
    Player& player = Build({{30, 40}, {80, 90}}, true);
    Press();
    float highest = 0.0f;
    while (player.m_idx == 0) {
        m_runtime.Frame();
        highest = std::max(highest, m_body->GetProgress());
        ASSERT_LT(m_runtime.GetTime().frameCount, 600);
    }
    EXPECT_EQ(highest, 30.0f);
    EXPECT_EQ(player.m_startProgSand, 30.0f);
    EXPECT_EQ(player.m_curProgressSand, 30.0f);
    EXPECT_EQ(player.m_curSpeed, 90.0f);

    Release();  // the next chapter waits for the finger to come up
    Press();
    m_runtime.RunFrames(60);
    ASSERT_GT(m_body->GetProgress(), 30.0f);
    const float lift = m_hill->GetTransform().Position().y - m_body->m_wasSmallHillPos.y;
    EXPECT_NEAR(lift, m_body->GetProgress() * 40.0f / 180.0f, 1e-4f);
}

TEST_F(PourTest, SpeedHoldsUntilTwelveFromTheTargetThenBrakesHardThenSoftly) {
    Player& player = Build({{100, 40}, {100, 40}});
    Press();
    struct Sample {
        float fill;  // before the frame
        float speed;
    };
    std::vector<Sample> samples;
    float fill = player.m_curProgressSand;
    while (player.m_idx == 0) {
        m_runtime.Frame();
        if (player.m_idx == 0) samples.push_back({fill, player.m_curSpeed});
        fill = player.m_curProgressSand;
        ASSERT_LT(m_runtime.GetTime().frameCount, 1200);
    }
    ASSERT_GT(samples.size(), 2u);
    float previous = 40.0f;
    for (const Sample& s : samples) {
        if (s.fill <= 88.0f) {
            EXPECT_EQ(s.speed, 40.0f) << "at " << s.fill;
        } else if (previous > 20.0f) {
            EXPECT_NEAR(previous - s.speed, 140.0f * kFrame, 1e-4f) << "at " << s.fill;
        } else if (previous > 12.0f) {
            EXPECT_NEAR(previous - s.speed, 20.0f * kFrame, 1e-4f) << "at " << s.fill;
        } else {
            EXPECT_EQ(s.speed, previous) << "at " << s.fill;
        }
        previous = s.speed;
    }
    EXPECT_LE(previous, 12.0f);
    EXPECT_GT(previous, 12.0f - 20.0f * kFrame);
}

TEST_F(PourTest, APressHeldOverTheChapterStartIsIgnoredUntilLifted) {
    Player& player = Build({{5, 40}, {100, 40}});
    Press();
    while (player.m_idx == 0) {
        m_runtime.Frame();
        ASSERT_LT(m_runtime.GetTime().frameCount, 600);
    }
    m_runtime.RunFrames(120);  // still held
    EXPECT_EQ(player.m_curProgressSand, 0.0f);
    EXPECT_FALSE(Chapter(1).m_vfx->IsPlaying());
    Release();
    Press();
    EXPECT_TRUE(Chapter(1).m_vfx->IsPlaying());
}

}  // namespace
