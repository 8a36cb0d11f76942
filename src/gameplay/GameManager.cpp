/*
 * Turns a press and release outside the UI into a level start, and a reported level end into a
 * reset scene. Update remembers the press, checks the release against IsOnUI, then tells the
 * camera, the HUD and the player in that order. Completion goes out through the level result
 * service, and the game state's level-end event comes back into Reload, which runs Init again.
 * Camera, HUD and player are reached through their static instances and tested for null at each
 * use.
 */
#include "gameplay/GameManager.h"

#include "core/ads/IAds.h"
#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "gameplay/PrefsKeys.h"
#include "meta/core/model/user/User.h"
#include "meta/game_core/IGameState.h"
#include "meta/game_core/ILevelResult.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/Haptics.h"

namespace {

// The registration happens as a side effect of initializing this constant. The strings are the
// registered names, so renaming a member does not change them.
const bool registered = Reflect::Register<GameManager>("GameManager")
                            .Field("m_back", &GameManager::m_back)
                            .Field("m_listMaterials", &GameManager::m_listMaterials)
                            // The level scene never reads the user; optional until player data is bound.
                            .Inject("m_user", &GameManager::m_user, {}, true)
                            .Inject("m_levelResult", &GameManager::m_levelResult)
                            .Inject("m_ads", &GameManager::m_ads)
                            .Inject("m_analytics", &GameManager::m_analytics)
                            .Inject("m_gameState", &GameManager::m_gameState);

}  // namespace

void GameManager::Init() {
    instance = this;
    // Both flags are cleared so that a press left over from the last level cannot start the next
    // one: after a reset it takes a new press and then a release.
    m_wasDown = false;
    m_isInAP = false;
    if (!m_listMaterials.empty() && m_back) {
        // The index relies on an exclusive upper bound: with three materials it has to be 0, 1 or
        // 2. The empty list is ruled out above.
        const int index = Engine::Random::Range(0, static_cast<int>(m_listMaterials.size()));
        m_back->SetSharedMaterial(m_listMaterials[static_cast<std::size_t>(index)].Get());
    }
    if (m_gameState) {
        m_reloadSubscription = m_gameState->OnLevelEndEvent().Add([this](bool val) { Reload(val); });
    }
}

void GameManager::Start() {
    Init();
    // Reload calls Init and not Start, so the trace hook and the analytics filler are not added
    // again with each level.
    m_trace.Attach();
    if (m_analytics) {
        m_analytics->ParametersFiller().push_back(&GameManager::GetParamPoints);
    }
}

void GameManager::Update() {
    // A start needs its level: the game core creates it a few frames after the last one ended,
    // and a start without it would leave the next level unstartable.
    if (!m_wasDown && Engine::Input::GetMouseButtonDown(0)) {
        // The press stays remembered when the release lands on the UI or finds no player, so a
        // later release can still start the level.
        m_wasDown = true;
    } else if (!m_isInAP && m_wasDown && Engine::Input::GetMouseButtonUp(0) && Player::instance && !IsOnUI()) {
        if (CameraMovement* camera = CameraMovement::instance.Get()) {
            camera->MoveToApPos();
        }
        if (CustomUIManager* hud = CustomUIManager::instance.Get()) {
            hud->OnGameStarted();
        }
        if (Player* player = Player::instance.Get()) {
            player->OnGameStarted();
        }
        // Blocks further starts until Init clears it on the next reset.
        m_isInAP = true;
        Sdk::Haptics::Play(Sdk::HapticKind::MediumImpact);
    }
    // Development shortcut: completes the level at once.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::V)) {
        EndGame(0.0f);
    }
}

namespace {

bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& root) {
    for (const Engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        // Compares addresses, so the root itself counts as being under the root.
        if (&t->GetGameObject() == &root) return true;
    }
    return false;
}

}  // namespace

bool GameManager::IsOnUI() const {
    Engine::UI::PointerEventData eventData;
    eventData.position = Engine::Vector2(Engine::Input::MousePosition());
    eventData.pressPosition = eventData.position;
    std::vector<Engine::UI::RaycastResult> results;
    CustomUIManager* hud = CustomUIManager::instance.Get();
    // Every raycaster the event system knows; without one, the HUD's alone.
    if (const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current()) {
        events->RaycastAll(eventData, results);
    } else if (Engine::UI::GraphicRaycaster* raycaster = hud != nullptr ? hud->GetRaycaster() : nullptr) {
        raycaster->Raycast(eventData, results);
    }
    const int buttonLayer = Engine::Layers::NameToLayer("UIBtn");
    for (const Engine::UI::RaycastResult& result : results) {
        // A hit without an object can be matched to neither the HUD nor a layer, so it does not
        // block the tap.
        if (result.gameObject == nullptr) continue;
        // Anything of a panel over the game, or a button of the HUD.
        if (hud == nullptr || !IsUnder(*result.gameObject, hud->GetGameObject())) return true;
        // Other HUD graphics let the tap through. With a negative layer index this test is
        // skipped, and only hits outside the HUD block the start.
        if (buttonLayer >= 0 && result.gameObject->Layer() == buttonLayer) return true;
    }
    return false;
}

void GameManager::EndGame(float /*coins*/) {
    if (m_levelResult) {
        m_levelResult->OnLevelComplete();
    }
}

void GameManager::Reload(bool /*val*/) {
    if (m_ads) {
        m_ads->ShowInterstitial("after_result_screen");
    }
    // Init subscribes again, so the old subscription is given up first and the two do not overlap.
    m_reloadSubscription.Dispose();
    Init();
    if (CameraMovement* camera = CameraMovement::instance.Get()) {
        camera->Init();
    }
    if (CustomUIManager* hud = CustomUIManager::instance.Get()) {
        hud->Init();
    }
}

std::optional<Zarvo::Core::Analytics::Parameters> GameManager::GetParamPoints(
    std::optional<Zarvo::Core::Analytics::Parameters> parameters) {
    // A caller with no parameters yet gets a new set, so the result always holds a value, with
    // "coins" at 0 when nothing is saved.
    if (!parameters) {
        parameters.emplace();
    }
    parameters->Set("coins", Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0));
    return parameters;
}
