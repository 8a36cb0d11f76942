/*
 * Boots an engine runtime in a temporary data folder, loads a scene from generated JSON and swaps
 * the services of the manager and HUD for fakes. A test constructs the scene first, then calls
 * BuildLevel, whose Player reports to the same ad and analytics fakes, and moves time on with Tap
 * and Seconds. Results are read back from the live scene by object path or from the public fakes.
 * The lookups are static and go through the current runtime, so they work only while a LevelScene
 * is alive.
 */
#pragma once
// The game scene of the level flow, built from scene text through the registered field
// names: camera rig with its two poses, the HUD canvas with a "UIBtn" button in the middle
// of the screen, and the GameManager, all fed by recorders. Levels are built in code with
// chapters whose completion the test drives (pour chapters at speed 0 never fill).

#include "GameplayFakes.h"

#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/Haptics.h"
#include "storage/DataModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GameplayTesting {

// Btn is 200 units wide and high around the screen's middle, so this point hits it, while
// kOffButton lies hundreds of units outside.
inline const Engine::Vector2 kOnButton{540, 960};
inline const Engine::Vector2 kOffButton{100, 100};
// SceneJson spells out these two positions again for PosMenu and PosAP, so change both places
// together.
inline const Engine::Vector3 kMenuPos{0, 5, -20};
inline const Engine::Vector3 kPlayPos{0, 5, -15};

// levelIndex is read only when withUser is true; without a user nothing stores it.
struct LevelSceneOptions {
    bool withUser = true;
    int levelIndex = 0;
};

class LevelScene {
public:
    explicit LevelScene(LevelSceneOptions options = {})
        : m_runtime(Options(m_data)), m_input(std::make_shared<ScriptedInput>()) {
        m_runtime.SetInputBackend(m_input);
        Sdk::Haptics::SetActive(true);
        const Engine::LoadResult loaded =
            Engine::ContentLoader().ReadScene(SceneJson(), "scenes/Game.json", m_runtime.ActiveScene());
        EXPECT_TRUE(loaded.ok) << loaded.Joined();
        // These lookups dereference what Find returns, so the scene must hold all three root
        // objects; the EXPECT above records a failed load but does not stop the constructor.
        m_manager = Find("GameManager")->GetComponent<GameManager>();
        m_hud = Find("HUD")->GetComponent<CustomUIManager>();
        m_camera = Find("Rig")->GetComponent<CameraMovement>();
        if (options.withUser) {
            // The HUD and the manager get the same user, so a level index changed through one is
            // seen by the other.
            m_user = m_models->LoadedUser();
            m_user->Data().CurrentLevelIndex.SetValue(options.levelIndex);
            m_hud->m_user = m_user;
            m_manager->m_user = m_user;
        }
        m_manager->m_ads = m_ads;
        m_manager->m_analytics = m_analytics;
        // One fake plays both roles, so a test finds game state and level result on the same
        // object.
        m_manager->m_gameState = m_stateMachine;
        m_manager->m_levelResult = m_stateMachine;
    }

    // The haptics switch is static and outlives this object, so a test that turned it off must not
    // pass that on to the next one.
    ~LevelScene() { Sdk::Haptics::SetActive(true); }

    // The pour/draw kinds in play order.
    Player* BuildLevel(const std::vector<Player::ChapterState>& kinds) {
        // Each chapter's objects carry its index as a suffix: {CS_POUR, CS_DRAW} gives Spline0,
        // Vfx0 and PercentPos0, then Spline1, Vfx1, PercentPos1, Stick1 and CamPos1. Level is a
        // root object, so Find reaches them as "Level/Stick1".
        Engine::GameObject* root = Engine::GameObject::Create("Level");
        Engine::Transform* parent = &root->GetTransform();
        auto* player = root->AddComponent<Player>();
        player->m_ads = m_ads;
        player->m_analytics = m_analytics;
        Engine::GameObject* confetti = Engine::GameObject::Create("Confetti", parent);
        confetti->SetActive(false);
        player->m_vfxConfetti = confetti->AddComponent<Engine::ParticleSystem>();
        player->m_vfxConfetti->SetPlayOnAwake(false);  // so only Play() shows it
        Engine::GameObject* big = Engine::GameObject::Create("ConfettiBig", parent);
        big->SetActive(false);
        // Unlike the small confetti, this one keeps the component's own play-on-awake setting.
        player->m_vfxConfettiBig = big->AddComponent<Engine::ParticleSystem>();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string n = std::to_string(i);
            Player::ChapterInfo c;
            c.m_state = kinds[i];
            c.m_percent = 100.0f;
            // A test that wants a chapter to fill raises this afterwards through m_listChapters.
            c.m_speed = 0.0f;
            c.m_spline = Hidden("Spline" + n, parent);
            c.m_vfx = Hidden("Vfx" + n, parent)->AddComponent<Engine::ParticleSystem>();
            c.m_percentPos = &Engine::GameObject::Create("PercentPos" + n, parent)->GetTransform();
            // Only draw chapters get a stick and a camera position; in pour chapters those fields
            // keep their defaults.
            if (kinds[i] == Player::ChapterState::CS_DRAW) {
                Engine::GameObject* stick = Hidden("Stick" + n, parent);
                stick->GetTransform().SetPosition({1, 4, 0});
                Engine::GameObject* tip = Engine::GameObject::Create("Tip", &stick->GetTransform());
                tip->AddComponent<Engine::Animation>()->SetEnabled(false);
                c.m_stick = stick;
                Engine::GameObject* camPos = Engine::GameObject::Create("CamPos" + n, parent);
                // LevelTraceTest expects exactly this position in the camera move to the draw
                // chapter.
                camPos->GetTransform().SetPosition({0, 8, -12});
                c.m_camPos = &camPos->GetTransform();
            }
            // The list stores a copy, so every field of c must be set before this line.
            player->m_listChapters.push_back(c);
        }
        return player;
    }

    // A tap that starts the level: press in one frame, release in the next.
    void Tap(Engine::Vector2 where = kOffButton) {
        m_input->Queue({ScriptedInput::Down(where)});
        m_runtime.Frame();
        m_input->Queue({ScriptedInput::Up(where)});
        m_runtime.Frame();
    }

    // Adding 0.5 rounds to the nearest frame at 60 per second: 3.5 s gives 210 frames, 0.005 s
    // gives none.
    void Seconds(float seconds) { m_runtime.RunFrames(static_cast<long long>(seconds * 60.0f + 0.5f)); }

    // Splits at the first slash: "HUD/Slider" picks the root HUD and asks its transform for
    // "Slider". Only the first root with a matching name is searched, and a missing root or child
    // gives null.
    static Engine::GameObject* Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        for (Engine::GameObject* root : Engine::Runtime::Current().ActiveScene().GetRootGameObjects()) {
            if (root->Name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return root;
            Engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
            return t ? &t->GetGameObject() : nullptr;
        }
        return nullptr;
    }
    static Engine::UI::Text* Text(const std::string& name) { return Find("HUD/" + name)->GetComponent<Engine::UI::Text>(); }
    // Reads the object's own flag, so it stays true even when a parent is hidden.
    static bool Active(const std::string& name) { return Find("HUD/" + name)->ActiveSelf(); }

    TempDataDir m_data;  // before the runtime: the store opens in it
    Engine::Runtime m_runtime;
    // Declared after the runtime and so not yet built when that starts, which is why the
    // constructor body hands it over.
    std::shared_ptr<ScriptedInput> m_input;
    std::shared_ptr<FakeAds> m_ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeAnalytics> m_analytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakeStateMachine> m_stateMachine = std::make_shared<FakeStateMachine>();
    std::unique_ptr<StorageTesting::DataModels> m_models = StorageTesting::DataModels::With<>();
    std::shared_ptr<StorageTesting::User> m_user;
    // Raw pointers to components of the loaded scene, not owned here and valid only as long as
    // that scene.
    GameManager* m_manager = nullptr;
    CustomUIManager* m_hud = nullptr;
    CameraMovement* m_camera = nullptr;

private:
    static Engine::GameObject* Hidden(const std::string& name, Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        object->SetActive(false);
        return object;
    }

    // The id is what "ref" entries point to. An empty components string yields an empty array, and
    // "active" is written only when false. Names go in unescaped, so they must not contain quotes
    // or backslashes.
    static std::string Ui(const std::string& name, int id, const std::string& components, bool active = true) {
        return R"({"name": ")" + name + R"(", "id": )" + std::to_string(id) + (active ? "" : R"(, "active": false)") +
               R"(, "transform": {"type": "RectTransform"}, "components": [)" + components + "]}";
    }
    // With the raycast target off, a text lying over Btn does not take the pointer hit from it.
    static std::string TextUi(const std::string& name, int id, bool active = true) {
        return Ui(name, id, R"({"type": "Text", "fields": {"m_raycastTarget": false}})", active);
    }

    // Ids must be unique and match the refs: 1 to 20 sit on HUD objects, 30 and 31 on transforms,
    // 32 on the camera component.
    static std::string SceneJson() {
        const std::string hudChildren =
            Ui("MM", 1, "") + "," + Ui("HapticOn", 2, "") + "," + TextUi("TextLevel", 3) + "," + Ui("Coins", 4, "") +
            "," + TextUi("TextCoins", 5) + "," + Ui("AP", 6, "") + "," + Ui("TapToPlay", 7, "") + "," +
            TextUi("TextCurLvl", 8) + "," + TextUi("TextNextLvl", 9) + "," + Ui("Slider", 10, R"({"type": "Slider"})") +
            "," + TextUi("TextProg", 11) + "," + TextUi("TextPerfect", 12, false) + "," + Ui("EndScreen", 13, "") +
            "," + TextUi("TextCoinsEnd", 14) + "," + TextUi("TextLevelEnd", 15) + "," + TextUi("TextHelp", 16, false) +
            "," + Ui("HandTap", 17, "", false) + "," + Ui("HandDraw", 18, "", false) + "," +
            Ui("HandDraw2", 19, "", false) + "," + Ui("SoundOn", 20, "") + "," +
            R"({"name": "Btn", "layer": "UIBtn", "transform": {"type": "RectTransform", "fields": {"m_sizeDelta": [200, 200]}},
                "components": [{"type": "Image"}]})";
        // Each id from 1 to 20 is bound to one field here. Btn has no id and is marked only by its
        // layer.
        const std::string hud = R"({"name": "HUD", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "CustomUIManager", "fields": {
              "m_objMM": {"ref": 1}, "m_objHapticOn": {"ref": 2}, "m_textLevel": {"ref": 3}, "m_objCoins": {"ref": 4},
              "m_textCoins": {"ref": 5}, "m_objAP": {"ref": 6}, "m_tapToPlay": {"ref": 7}, "m_textCurLvl": {"ref": 8},
              "m_textNextLvl": {"ref": 9}, "m_slider": {"ref": 10}, "m_textProg": {"ref": 11},
              "m_textPerfect": {"ref": 12}, "m_objEndScreen": {"ref": 13}, "m_textCoinsEnd": {"ref": 14},
              "m_textLevelEnd": {"ref": 15}, "m_textHelp": {"ref": 16}, "m_handTapTutor": {"ref": 17},
              "m_handDrawTutor": {"ref": 18}, "m_handDrawTutor2": {"ref": 19}, "m_objSoundOn": {"ref": 20}}}],
            "children": [)" + hudChildren + "]}";
        // Three bare objects without enclosing brackets, since they are pasted into the scene's
        // object array below.
        const std::string rig = R"(
            {"name": "PosMenu", "transform": {"id": 30, "fields": {"m_localPosition": [0, 5, -20]}}},
            {"name": "PosAP", "transform": {"id": 31, "fields": {"m_localPosition": [0, 5, -15]}}},
            {"name": "Rig", "components": [{"type": "Camera", "id": 32},
              {"type": "CameraMovement", "fields": {"m_speed": 5, "m_posAP": {"ref": 31}, "m_posMenu": {"ref": 30},
               "m_camera": {"ref": 32}}}]})";
        return R"({"schema": 1, "kind": "scene", "objects": [)" + hud + "," + rig +
               R"(, {"name": "GameManager", "components": [{"type": "GameManager"}]}]})";
    }
};

}  // namespace GameplayTesting
