// The draw update: the stick dragged by the pointer and kept inside its borders, its lean,
// the wash effect, and the chapter that ends once the picture under the stick is done.
// The picture is drawn through the level camera and a collider on the "Draw" layer.
#include "GameplayFakes.h"

#include "gameplay/BlandShape.h"
#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "gameplay/Point.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Engine::Vector2;
using Engine::Vector3;
using GameplayTesting::ScriptedInput;

constexpr float kFrame = 1.0f / 60.0f;
constexpr auto Move = ScriptedInput::Move;

// A level of one draw chapter: a w x h picture (column 0 outside it, the rest blank) centred
// at (0, 5, 0), the stick at `stickAt`, the level camera 10 units in front, and a HUD of the
// first level with its draw hands.
class DrawTest : public ::testing::Test {
protected:
    DrawTest() : m_runtime(GameplayTesting::Options(m_data)) {
        m_runtime.SetInputBackend(m_input);
        Engine::GameObject* rig = Engine::GameObject::Create("Rig");
        rig->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
        Engine::Camera* camera = rig->AddComponent<Engine::Camera>();
        rig->AddComponent<CameraMovement>()->m_camera = camera;

        Engine::GameObject* hud = Engine::GameObject::Create("HUD");
        m_hud = hud->AddComponent<CustomUIManager>();
        m_runtime.Frame();  // the HUD initialises
        m_hud->m_curLvl = 0;
        for (Engine::GameObject** hand : {&m_handFirst, &m_handSecond}) {
            *hand = Engine::GameObject::Create("HandDraw", &hud->GetTransform());
            (*hand)->SetActive(false);
        }
        m_hud->m_handDrawTutor = m_handFirst;
        m_hud->m_handDrawTutor2 = m_handSecond;

        m_mesh->SetVertices({Vector3::Zero});
        m_mesh->AddBlendShapeFrame("Heap", 100.0f, {Vector3::Up});
    }

    Player& Build(int w, int h, float pixelsPerUnit, int radius, Vector3 stickAt) {
        Engine::GameObject* root = Engine::GameObject::Create("Level");
        m_player = root->AddComponent<Player>();  // first: it reads the progress the picture landed last frame
        m_player->m_stickSpeed = 1.0f;

        m_texture = std::make_unique<Engine::Texture2D>(w, h);
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(w * h), Engine::Color32(90, 60, 30, 1));
        for (int y = 0; y < h; ++y) pixels[static_cast<std::size_t>(y * w)].a = 0;
        m_texture->SetPixels32(pixels);
        m_sprite = Engine::Sprite::Create(*m_texture, Engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                                          {0.5f, 0.5f}, pixelsPerUnit);
        Engine::GameObject* picture = Engine::GameObject::Create("Picture", &root->GetTransform());
        picture->SetLayer(Engine::Layers::AddOrGet("Draw"));
        picture->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
        picture->AddComponent<Engine::SpriteRenderer>()->SetSprite(m_sprite.get());
        // A unit wider all round than the picture, so the brush reaches its edges.
        picture->AddComponent<Engine::MeshCollider>()->SetSize({w / pixelsPerUnit + 2.0f, h / pixelsPerUnit + 2.0f});
        m_picture = picture->AddComponent<DrawTexture>();
        m_picture->m_accuracy = radius;

        Player::ChapterInfo c;
        c.m_state = Player::ChapterState::CS_DRAW;
        c.m_texture = m_picture;
        Engine::GameObject* stick = Engine::GameObject::Create("Stick", &root->GetTransform());
        stick->GetTransform().SetPosition(stickAt);
        stick->SetActive(false);
        c.m_stick = stick;
        Engine::GameObject* heap = Engine::GameObject::Create("Heap", &root->GetTransform());
        heap->AddComponent<Engine::SkinnedMeshRenderer>()->SetSharedMesh(m_mesh.get());
        c.m_sand = heap->AddComponent<BlandShape>();
        c.m_fakeSand = Engine::GameObject::Create("FakeSand", &root->GetTransform());
        c.m_vfxStickWash = Engine::GameObject::Create("Wash", &root->GetTransform())->AddComponent<Engine::ParticleSystem>();
        m_player->m_listChapters.push_back(c);

        m_player->OnGameStarted();
        m_runtime.Frame();  // the finger is up: presses count from here
        return *m_player;
    }

    Engine::Transform& Stick() const { return m_player->m_listChapters[0].m_stick->GetTransform(); }
    const Player::ChapterInfo& Chapter() const { return m_player->m_listChapters[0]; }
    void Frame(std::vector<Engine::InputEvent> events) {
        m_input->Queue(std::move(events));
        m_runtime.Frame();
    }

    GameplayTesting::TempDataDir m_data;
    Engine::Runtime m_runtime;
    std::shared_ptr<ScriptedInput> m_input = std::make_shared<ScriptedInput>();
    std::unique_ptr<Engine::Mesh> m_mesh = std::make_unique<Engine::Mesh>();
    std::unique_ptr<Engine::Texture2D> m_texture;
    std::unique_ptr<Engine::Sprite> m_sprite;
    CustomUIManager* m_hud = nullptr;
    Engine::GameObject* m_handFirst = nullptr;
    Engine::GameObject* m_handSecond = nullptr;
    Player* m_player = nullptr;
    DrawTexture* m_picture = nullptr;
};

TEST_F(DrawTest, StickBordersClampXAndSendYPastTheTopToFourteen) {
    Player& player = Build(8, 8, 8.0f, 2, {0.0f, 5.0f, 0.0f});
    struct Case {
        Vector3 at;
        Vector3 kept;
    };
    const std::vector<Case> cases = {
        {{0.0f, 5.0f, 1.0f}, {0.0f, 5.0f, 1.0f}},
        {{-4.0f, 13.0f, 0.0f}, {-3.3f, 13.0f, 0.0f}},  // 13 itself stays
        {{5.0f, 13.01f, 2.0f}, {3.0f, 14.0f, 2.0f}},
        {{0.0f, 20.0f, 0.0f}, {0.0f, 14.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 0.99f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Stick().SetPosition(c.at);
        player.CheckStickBorders();
        EXPECT_TRUE(Vector3::Approximately(Stick().Position(), c.kept)) << c.at.x << ", " << c.at.y;
        EXPECT_TRUE(Vector3::Approximately(player.GetStickPos(), c.kept));
    }

    // Dragged up past 13 it jumps to 14 and never rests between 13 and 14: a pull down of
    // less than a unit lands it past 13 again; one of more brings it below.
    Stick().SetPosition({0.0f, 12.9f, 0.0f});
    Frame({ScriptedInput::Down({500, 500})});
    Frame({Move({500, 530})});  // 30 px at speed 1: half a unit
    EXPECT_FLOAT_EQ(Stick().Position().y, 14.0f);
    Frame({Move({500, 500})});
    EXPECT_FLOAT_EQ(Stick().Position().y, 14.0f);
    Frame({Move({500, 410})});  // a unit and a half
    EXPECT_NEAR(Stick().Position().y, 12.5f, 1e-4f);
}

TEST_F(DrawTest, TheSameDragMovesTheStickAsFarAtAnyFrameRate) {
    Build(8, 8, 8.0f, 2, {0.0f, 5.0f, 0.0f});
    for (float timeScale : {1.0f, 2.2f, 0.5f}) {  // frames of 1/60, about 1/27 and 1/120 s
        Engine::Time::SetTimeScale(timeScale);
        Stick().SetPosition({0.0f, 5.0f, 0.0f});
        Frame({ScriptedInput::Down({500, 500})});
        Frame({Move({500, 560})});  // 60 px at speed 1: one unit, as a 60 fps frame moves it
        EXPECT_NEAR(Stick().Position().y, 6.0f, 1e-4f) << "time scale " << timeScale;
        Frame({ScriptedInput::Up({500, 560})});
    }
}

TEST_F(DrawTest, SmallPointerMovesAccumulateUntilTheyPassAFifthOfAPixel) {
    Player& player = Build(8, 8, 8.0f, 2, {0.0f, 5.0f, 0.0f});
    player.m_stickSpeed = 60.0f;  // one pixel of pointer moves the stick one unit per frame
    Frame({ScriptedInput::Down({64, 64})});
    std::vector<float> heights;
    for (int k = 1; k <= 30; ++k) {
        Frame({Move({64.0f, 64.0f + 0.1f * static_cast<float>(k)})});
        heights.push_back(Stick().Position().y);
    }
    EXPECT_EQ(heights[0], 5.0f);  // 0.1 px: too little on its own
    EXPECT_GT(heights[2], 5.0f);  // 0.3 px accumulated
    // Nothing lost but the last remainder of at most 0.2 px.
    EXPECT_GT(heights.back(), 5.0f + 3.0f - 0.2f - 1e-3f);
    EXPECT_LE(heights.back(), 5.0f + 3.0f + 1e-3f);
}

TEST_F(DrawTest, TheStickLeansAwayFromItsStartAndTheWashPlaysWhileItMoves) {
    Player& player = Build(8, 8, 8.0f, 2, {0.0f, 5.0f, 0.0f});
    const Engine::ParticleSystem& wash = *Chapter().m_vfxStickWash;
    Frame({ScriptedInput::Down({500, 500})});
    for (int k = 1; k <= 10; ++k) Frame({Move({500.0f + 6.0f * static_cast<float>(k), 500.0f})});
    const float x = Stick().Position().x;
    EXPECT_NEAR(x, 1.0f, 1e-4f);  // 60 px at speed 1 over 10 frames
    const Engine::Quaternion lean = Engine::Quaternion::Inverse(player.m_defStickRot) * Stick().Rotation();
    const float k = (player.m_defStickX - x) * -0.02f;
    EXPECT_NEAR(lean.EulerAngles().z, 2.0f * std::atan(k) * Engine::Mathf::Rad2Deg, 1e-3f);
    EXPECT_TRUE(wash.IsPlaying());

    m_runtime.RunFrames(55);  // held still: the wash plays on for a second
    EXPECT_TRUE(wash.IsEmitting());
    m_runtime.RunFrames(10);
    EXPECT_FALSE(wash.IsEmitting());
}

TEST_F(DrawTest, TheChapterEndsOnTheFirstFrameThePictureIsPastTheMark) {
    // 4 x 1 units at 8 px per unit; the stick crosses it left to right, one pixel per frame,
    // from outside it so that every pixel is passed over again after its first change lands.
    Player& player = Build(32, 8, 8.0f, 6, {-3.0f, 5.0f, 0.0f});
    const Player::ChapterInfo& chapter = Chapter();
    Frame({ScriptedInput::Down({100, 500})});
    bool fakeSandHidden = false;
    bool ended = false;
    for (int k = 1; k <= 80 && !ended; ++k) {
        const float seen = m_picture->GetProgress();  // what the Player reads this frame
        Frame({Move({100.0f + 7.5f * static_cast<float>(k), 500.0f})});
        ended = player.m_idx != 0;
        ASSERT_EQ(ended, seen > 0.977f) << "frame " << k << " saw " << seen;
        if (ended) break;
        EXPECT_NEAR(chapter.m_sand->skinnedMeshRenderer->GetBlendShapeWeight(0), 100.0f - seen * 100.0f, 1.0f);
        EXPECT_EQ(chapter.m_fakeSand->ActiveSelf(), !(fakeSandHidden || seen > 0.5f)) << "frame " << k;
        fakeSandHidden = !chapter.m_fakeSand->ActiveSelf();
    }
    ASSERT_TRUE(ended);
    EXPECT_TRUE(fakeSandHidden);
    EXPECT_FALSE(player.m_isActivated);  // it was the only chapter
    EXPECT_EQ(chapter.m_sand->skinnedMeshRenderer->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FALSE(m_picture->m_isActive);
    for (const Engine::Color32& pixel : m_texture->GetPixelData()) {
        EXPECT_NE(pixel.a, DrawTexture::kAlphaBlank);  // Finish painted what was left
    }
}

TEST_F(DrawTest, TheChapterEndsOnlyOnceMoreThanNinetySevenPointSevenPercentIsDone) {
    // 10 000 picture pixels, so one pixel is a hundredth of a percent; they are landed
    // through the brush's queue with the finger up, so the stick paints nothing of its own.
    constexpr int kWidth = 101;
    Player& player = Build(kWidth, 100, 100.0f, 1, {0.0f, 5.0f, 0.0f});
    struct Case {
        int done;
        bool ended;
    };
    int queued = 0;
    for (const Case c : {Case{9769, false}, Case{9771, true}}) {
        const auto now = static_cast<float>(Engine::Time::TimeSinceStart());
        for (; queued < c.done; ++queued) {
            const int index = queued / (kWidth - 1) * kWidth + queued % (kWidth - 1) + 1;  // column 0 is outside
            m_picture->m_listDrawInfos.emplace_back(index, DrawTexture::kAlphaPainted, now);
        }
        m_runtime.RunFrames(6);  // the changes land after 0.07 s; the Player reads them a frame later
        EXPECT_EQ(player.m_idx == 1, c.ended) << c.done << " done";
    }
}

TEST_F(DrawTest, ALightHapticPlaysForEachSixHundredthsOfASecondTheStickMoves) {
    Build(8, 8, 8.0f, 2, {3.0f, 5.0f, 0.0f});  // beside the picture: the chapter cannot end
    GameplayTesting::TraceRecorder trace({"haptic"});
    Engine::Time::SetTimeScale(0.5f);  // frames of 1/120 s: seven fall short of 0.06 s, eight pass it
    Frame({ScriptedInput::Down({500, 500})});
    std::vector<int> playedOn;  // the moving frames that played one
    for (int k = 1; k <= 24; ++k) {
        if (k == 5) m_runtime.RunFrames(20);  // held still: that time does not count
        Frame({Move({500.0f + static_cast<float>(k), 500.0f})});
        if (trace.Of("haptic").size() > playedOn.size()) playedOn.push_back(k);
    }
    EXPECT_EQ(playedOn, (std::vector<int>{8, 16, 24}));
    for (const auto& e : trace.Of("haptic")) EXPECT_EQ(e["kind"], "LightImpact");
    EXPECT_EQ(m_player->m_idx, 0);
}

TEST_F(DrawTest, NoDrawHandIsLeftShowingWhenTheLastChapterEndsWithTheFingerUp) {
    // 1 x 1 unit, the stick in the middle: seven held frames queue everything, and the last
    // pass, the one that paints the fringes, lands after the finger is up.
    Player& player = Build(8, 8, 8.0f, 8, {0.0f, 5.0f, 0.0f});
    Frame({ScriptedInput::Down({500, 500})});
    m_runtime.RunFrames(6);
    Frame({ScriptedInput::Up({500, 500})});
    ASSERT_EQ(player.m_idx, 0);
    EXPECT_TRUE(m_handSecond->ActiveSelf());  // finger up in the chapter: the hand shows
    for (int k = 0; k < 10 && player.m_idx == 0; ++k) m_runtime.Frame();
    ASSERT_EQ(player.m_idx, 1);
    EXPECT_FALSE(m_handSecond->ActiveSelf());
    EXPECT_FALSE(m_handFirst->ActiveSelf());
}

// Guide points: a step of 1.0 to 1.9 % of the way when pushed within 30 degrees of it.
TEST(Point, MovesTowardItsDestinationOnlyWhenPushedRoughlyThatWay) {
    Engine::Runtime runtime;
    Point* point = Engine::GameObject::Create("Point")->AddComponent<Point>();
    point->Init({10.0f, 0.0f, 0.0f}, true);
    EXPECT_TRUE(point->IsDown());
    EXPECT_EQ(point->GetNeedPos(), Vector3(10.0f, 0.0f, 0.0f));

    point->Move(Vector3(1.0f, 0.6f, 0.0f));  // 31 degrees off
    EXPECT_EQ(point->GetTransform().Position(), Vector3::Zero);

    Engine::RandomGenerator same;
    same.SetState(Engine::Random::State());
    const float step = 10.0f * static_cast<float>(same.Range(10, 20)) / 1000.0f;
    point->Move(Vector3(1.0f, 0.5f, 0.0f));  // 26.6 degrees off
    EXPECT_NEAR(point->GetTransform().Position().x, step, 1e-6f);
    EXPECT_EQ(point->GetProgress(), 0.0f);  // measured before the step

    point->Move(0.985f);
    EXPECT_NEAR(point->GetTransform().Position().x, 9.85f, 1e-5f);
    point->Move(Vector3::Right);  // 98 % covered: it stays
    EXPECT_NEAR(point->GetTransform().Position().x, 9.85f, 1e-5f);
    EXPECT_NEAR(point->GetProgress(), 0.985f, 1e-5f);

    struct Case {
        float x;
        float progress;
    };
    for (const Case c : {Case{5.0f, 0.5f}, Case{12.0f, 0.8f}, Case{-5.0f, 0.0f}}) {
        point->GetTransform().SetPosition({c.x, 0.0f, 0.0f});
        EXPECT_NEAR(point->CalculateProgress(), c.progress, 1e-6f) << c.x;
    }
    point->Init({-5.0f, 0.0f, 0.0f}, false);  // already there: no way to cover
    EXPECT_EQ(point->CalculateProgress(), 1.0f);
}

}  // namespace
