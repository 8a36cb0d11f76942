#pragma once
// The composition root of the level scene while the framework's installers do not exist:
// the stand-in services bound in one container, and the injection of every object of each
// scene the runtime loads. Main thread only; make it after the runtime (the user's level
// index is read from its preference store) and destroy it before.
//
// Bindings (each one instance): User, Zarvo::Core::Ads::IAds (AdsStandIn),
// Zarvo::Core::Analytics::IAnalytics (AnalyticsStandIn), IGameState and ILevelResult (one
// GameStateStandIn, also bound as itself), and DI::Container (the container itself, for the
// level driver). Scene objects are injected right after their scene loads, before any of
// them starts (so services reach components from Start on, and from Awake for level copies).

#include "gameplay/standins/AdsStandIn.h"
#include "platform/di/Container.h"

#include <memory>

namespace Engine {
class Runtime;
}
namespace Zarvo::Core::Analytics {
class AnalyticsStandIn;
}
class GameStateStandIn;
class User;

class GameComposition {
public:
    struct Settings {
        Zarvo::Core::Ads::AdsStandIn::Settings ads;
    };

    explicit GameComposition(Engine::Runtime& runtime, Settings settings = {});
    ~GameComposition();
    GameComposition(const GameComposition&) = delete;
    GameComposition& operator=(const GameComposition&) = delete;

    // The level flow's events (level end) for whoever runs the game.
    GameStateStandIn& GameState() const { return *m_gameState; }

private:
    Engine::Runtime& m_runtime;
    DI::Container m_container;
    std::shared_ptr<User> m_user;
    std::shared_ptr<Zarvo::Core::Ads::AdsStandIn> m_ads;
    std::shared_ptr<Zarvo::Core::Analytics::AnalyticsStandIn> m_analytics;
    std::shared_ptr<GameStateStandIn> m_gameState;
    Rx::Subscription m_sceneLoaded;
};
