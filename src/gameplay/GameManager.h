#pragma once
// Lives with the game scene for the whole run: starts a level on the first tap outside a HUD
// button, ends it when the player leaves the end screen, and resets the scene when the game
// state machine reports the level over. Main thread only.

#include "core/analytics/IAnalytics.h"
#include "gameplay/LevelTrace.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine
namespace Zarvo::Core::Ads {
class IAds;
}

class IGameState;
class ILevelResult;
namespace Zarvo::Meta::Core::Model::User {
class User;
}

class GameManager : public Engine::Component {
public:
    inline static Engine::Handle<GameManager> instance;

    // Services, filled by the container.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    std::shared_ptr<ILevelResult> m_levelResult;
    std::shared_ptr<Zarvo::Core::Ads::IAds> m_ads;
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;
    std::shared_ptr<IGameState> m_gameState;

    // Authored in the scene.
    Engine::Handle<Engine::MeshRenderer> m_back;                 // the background
    std::vector<Engine::Handle<Engine::Material>> m_listMaterials;  // background choices

    bool m_wasDown = false;  // a press has been seen
    bool m_isInAP = false;   // the level is in play
    LevelTrace m_trace;      // what the scene shows, traced as it changes

    // Picks a background and subscribes Reload to the level end; again from Reload.
    void Init();
    // Called by the end screen's continue button with the coins just credited.
    void EndGame(float coins);
    // The level is over: interstitial, then camera and HUD back to the start screen.
    void Reload(bool val);
    // The pointer is over an object on the "UIBtn" layer of the HUD, or over any panel's
    // raycast target (a panel of the UI manager, a loading screen).
    bool IsOnUI() const;
    // Analytics filler: "coins" = the coins won so far. Static: the filler is never removed
    // and outlives the manager.
    static std::optional<Zarvo::Core::Analytics::Parameters> GetParamPoints(
        std::optional<Zarvo::Core::Analytics::Parameters> parameters);

    // Init runs in Start rather than Awake: scene objects are injected after they wake.
    void Start() override;
    void Update() override;

private:
    Rx::Subscription m_reloadSubscription;
};
