// The trace of a level played through the game scene: every traced object has an event in
// exactly the frames its state changed, carrying the state as it was once changed.
#include "LevelScene.h"

#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "gameplay/LevelTrace.h"
#include "platform/engine/scene/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace GameplayTesting {
namespace {

using Json = Engine::Trace::Json;
using Kind = Player::ChapterState;
constexpr auto Move = ScriptedInput::Move;

Json Shown(const Engine::GameObject& object) {
    return {{"active", object.ActiveSelf()}, {"visible", object.ActiveInHierarchy()}};
}

// A traced object: the event type, the object's path, and the fields its events must carry,
// read from the scene.
struct Watched {
    std::string type;
    std::string object;
    std::function<Json()> state;
};

// A pour chapter filling a one-layer body with a mound, then a draw chapter with its stick.
class TracedLevel {
public:
    TracedLevel() {
        m_player = m_scene.BuildLevel({Kind::CS_POUR, Kind::CS_DRAW});
        m_player->m_stickSpeed = 6.0f;
        Engine::Transform& root = m_player->GetTransform();
        Engine::Transform& body = Engine::GameObject::Create("Body", &root)->GetTransform();
        m_body = body.GetGameObject().AddComponent<BackSand>();
        m_body->m_listShapes.emplace_back(Engine::GameObject::Create("Layer", &body)->AddComponent<BlandShape>());
        m_body->m_listBorders = {100};
        m_body->m_smallHill = Engine::GameObject::Create("Mound", &body)->AddComponent<BlandShape>();
        m_body->Init();
        Player::ChapterInfo& pour = m_player->m_listChapters[0];
        pour.m_speed = 200.0f;
        pour.m_backSand = m_body;
        pour.m_fakeSand = Engine::GameObject::Create("FakeSand0", &root);
        pour.m_fakeSand->SetActive(false);
    }

    std::vector<Watched> Table() const {
        auto hud = [](const std::string& name) {
            return Watched{"hud_active", "HUD/" + name, [name] { return Shown(*LevelScene::Find("HUD/" + name)); }};
        };
        const Player* player = m_player;
        const BackSand* body = m_body;
        const CameraMovement* camera = m_scene.m_camera;
        const Engine::UI::Slider* slider = m_scene.m_hud->m_slider.Get();
        static const char* const kStates[] = {"none", "move", "move_back"};
        return {
            hud("MM"),
            hud("AP"),
            hud("EndScreen"),
            hud("TextProg"),
            hud("TextHelp"),
            hud("HandTap"),
            hud("HandDraw2"),
            {"progress", "HUD/Slider", [slider] { return Json{{"value", LevelTrace::Round(slider->Value())}}; }},
            {"sand_fill", "Level/Body",
             [body] {
                 return Json{{"percent", LevelTrace::Round(body->GetProgress())},
                             {"layer", body->m_index},
                             {"mound", LevelTrace::Round(body->m_smallHill->Percent())}};
             }},
            {"stick", "Level/Stick1",
             [player] {
                 const Engine::GameObject& stick = *player->m_listChapters[1].m_stick;
                 return Json{{"active", stick.ActiveSelf()},
                             {"position", LevelTrace::Round(stick.GetTransform().Position())}};
             }},
            {"level_object", "Level/FakeSand0", [player] { return Shown(*player->m_listChapters[0].m_fakeSand); }},
            {"effect", "Level/Vfx0",
             [player] {
                 const Engine::ParticleSystem& stream = *player->m_listChapters[0].m_vfx;
                 Json fields = Shown(stream.GetGameObject());
                 fields["playing"] = stream.IsPlaying();
                 return fields;
             }},
            {"camera_state", "Rig", [camera] { return Json{{"state", kStates[static_cast<int>(camera->m_state)]}}; }},
        };
    }

    LevelScene m_scene;
    Player* m_player = nullptr;
    BackSand* m_body = nullptr;
};

// Records, per frame, the events of the watched objects with the state read as each was written.
class Recorder {
public:
    struct Seen {
        Json event;
        Json stateThen;
    };

    // The table may be filled after the recorder starts, so it sees the scene being set up.
    explicit Recorder(const std::vector<Watched>& table)
        : m_table(table), m_previous(Engine::Trace::SetListener([this](const Json& e) { Record(e); })) {}
    ~Recorder() { Engine::Trace::SetListener(std::move(m_previous)); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::map<std::size_t, std::vector<Seen>> m_frame;  // by table row, this frame's
    std::vector<Json> m_all;

    // Files the events written before the table was filled; nothing has changed since.
    void FileSetUp() {
        for (const Json& e : m_all) File(e);
    }

private:
    void Record(const Json& e) {
        m_all.push_back(e);
        File(e);
    }
    void File(const Json& e) {
        for (std::size_t row = 0; row < m_table.size(); ++row) {
            if (e["type"] == m_table[row].type && e.value("object", "") == m_table[row].object) {
                m_frame[row].push_back({e, m_table[row].state()});
            }
        }
    }

    const std::vector<Watched>& m_table;
    Engine::Trace::Listener m_previous;
};

// Each field the state names has the event's value.
::testing::AssertionResult Carries(const Json& event, const Json& state) {
    for (const auto& [key, value] : state.items()) {
        if (!event.contains(key) || event[key] != value) {
            return ::testing::AssertionFailure() << event.dump() << " lacks " << key << " = " << value.dump();
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(LevelTrace, EachObjectHasOneEventInEachFrameItsStateChangedAndNoneOtherwise) {
    std::vector<Watched> table;
    Recorder recorder(table);
    TracedLevel level;
    table = level.Table();
    recorder.FileSetUp();
    std::vector<Json> last(table.size());
    std::vector<int> changes(table.size(), 0);
    LevelScene& scene = level.m_scene;

    // The events since the last check: a frame's, and those of calls made between frames.
    auto check = [&](bool setUp = false) {
        for (std::size_t row = 0; row < table.size(); ++row) {
            SCOPED_TRACE(table[row].type + " " + table[row].object + " frame " +
                         std::to_string(Engine::Time::FrameCount()));
            const Json now = table[row].state();
            const std::vector<Recorder::Seen>& seen = recorder.m_frame[row];
            if (setUp && seen.empty()) {
                continue;  // first sampled in the first frame
            }
            if (now == last[row]) {
                EXPECT_TRUE(seen.empty()) << seen.front().event.dump();
                continue;
            }
            last[row] = now;
            ++changes[row];
            EXPECT_EQ(seen.size(), 1u);
            if (seen.empty()) {
                continue;
            }
            EXPECT_TRUE(Carries(seen[0].event, now));
            // Written after the change: the scene already showed what the event says.
            EXPECT_TRUE(Carries(seen[0].event, seen[0].stateThen));
        }
        recorder.m_frame.clear();
    };
    auto frame = [&](std::vector<Engine::InputEvent> input = {}) {
        scene.m_input->Queue(std::move(input));
        scene.m_runtime.Frame();
        check();
    };
    auto seconds = [&](float s, std::vector<Engine::InputEvent> first = {}) {
        frame(std::move(first));
        for (int i = 1; i < static_cast<int>(s * 60.0f); ++i) frame();
    };

    check(true);  // the camera's state, written as it woke
    frame();
    frame({ScriptedInput::Down(kOffButton)});
    frame({ScriptedInput::Up(kOffButton)});  // the level starts
    seconds(0.5f);  // the tap hand shows
    seconds(3.0f, {ScriptedInput::Down(kOffButton)});  // pours the chapter full
    ASSERT_EQ(level.m_player->m_idx, 1);
    seconds(0.5f, {ScriptedInput::Up(kOffButton)});
    frame({ScriptedInput::Down({500, 500})});
    for (int y = 490; y >= 400; y -= 10) frame({Move({500, static_cast<float>(y)})});  // drags the stick
    seconds(3.5f, {ScriptedInput::Up({500, 400})});  // the help text shows
    level.m_player->ActivateNextChapter();  // the picture is done
    seconds(0.5f);

    for (std::size_t row = 0; row < table.size(); ++row) {
        EXPECT_GE(changes[row], 2) << table[row].type << " " << table[row].object << " never changed";
    }

    // Each camera move names where it goes; the pour's close pulls back, then heads for the picture.
    std::vector<Json> moves;
    for (const Json& e : recorder.m_all) {
        if (e["type"] == "camera_move") moves.push_back(e);
    }
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0]["target"], "PosAP");
    EXPECT_EQ(moves[1]["kind"], "back");
    EXPECT_EQ(moves[1]["target"], nullptr);
    EXPECT_EQ(moves[2]["target"], "Level/CamPos1");
    EXPECT_EQ(moves[2]["position"], LevelTrace::Round(Engine::Vector3(0, 8, -12)));
    EXPECT_EQ(moves[3]["target"], "PosAP");  // the picture's close, then the level's end
    EXPECT_EQ(moves[4]["target"], "PosMenu");
}

TEST(LevelTrace, APraiseWordIsShownUntilItsCopyGoes) {
    TracedLevel level;
    TraceRecorder trace({"hud_active"});
    level.m_scene.m_runtime.Frame();
    level.m_scene.Tap();
    level.m_player->ActivateNextChapter();
    level.m_scene.Seconds(3.5f);

    std::vector<Json> praise;
    for (const Json& e : trace.Of("hud_active")) {
        if (e["role"] == "praise_text") praise.push_back(e);
    }
    ASSERT_EQ(praise.size(), 2u);
    EXPECT_EQ(praise[0]["active"], true);
    EXPECT_EQ(praise[0]["visible"], true);
    EXPECT_EQ(praise[1]["object"], praise[0]["object"]);
    EXPECT_EQ(praise[1]["active"], false);
    // The copy goes 3 s after it shows; the sample after that notes it gone.
    EXPECT_NEAR(praise[1]["time"].get<double>() - praise[0]["time"].get<double>(), 3.0, 0.02);
}

}  // namespace
}  // namespace GameplayTesting
