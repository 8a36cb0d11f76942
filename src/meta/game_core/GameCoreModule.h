#pragma once
// The game core: a module whose object carries the game-core animator, whose states (the
// BaseGameState behaviours) run the levels. It listens to the states' entries and exits,
// keeps the boot on its loading screen until the loading state has been left, and adds the
// level number and the coins to every analytics event. In development builds it registers the
// game's debug options (DebugGame) with the debug console. Main thread only.
//
// When injected it also puts a negative stored level index (an edited store) back to 0, and
// carries a level index stored by the game before the user's record held it (the preference
// "CurrentLevelIndex") into the user, saves the user and deletes the old key: once, and again
// after a kill between the save and the delete, with the same value.

#include "core/analytics/AnalyticsEvent.h"
#include "core/waiting/ILoadingWaiter.h"
#include "meta/core/modules/Module.h"
#include "meta/game_core/BaseGameStateEvent.h"
#include "meta/game_core/IGameStateListener.h"
#include "meta/game_core/ILoadingState.h"

#include <memory>
#include <optional>

namespace Engine {
class DebugOptions;
}
namespace Zarvo::Core::Analytics {
class IAnalytics;
}
namespace Zarvo::Meta::Core::Model::User {
class User;
}

namespace Zarvo::Meta::GameCore {

class GameCoreModule final : public Zarvo::Meta::Core::Modules::Module,
                             public Zarvo::Core::Waiting::ILoadingWaiter,
                             public IGameStateListener {
public:
    // The state current now; null when none is.
    BaseGameState* CurrentState() const { return m_currentState; }
    BaseGameStateEvent& StateEnterSubscribers() { return m_stateEnterSubscribers; }
    BaseGameStateEvent& StateExitSubscribers() { return m_stateExitSubscribers; }

    // True until the loading state has been left.
    bool NeedWaitLoadingScreen() override;

    void OnStateEnter(BaseGameState& baseGameState) override;
    void OnStateExit(BaseGameState& baseGameState) override;

    // Sets "level_number" and "coins" on the map, creating it when absent.
    std::optional<Zarvo::Core::Analytics::Parameters> DefaultParameters(
        std::optional<Zarvo::Core::Analytics::Parameters> parameters) const;

    void CarryOverLevelIndex();  // injection method

    // From the container.
    std::shared_ptr<ILoadingState> m_loadingState;
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;

protected:
    void OnInit() override;

private:
#if SANDART_DEV_TOOLS
    std::shared_ptr<Engine::DebugOptions> m_debugOptions;  // outlives m_debugGame's registration
    std::shared_ptr<class DebugGame> m_debugGame;
#endif
    BaseGameState* m_currentState = nullptr;
    BaseGameStateEvent m_stateEnterSubscribers;
    BaseGameStateEvent m_stateExitSubscribers;
};

}  // namespace Zarvo::Meta::GameCore
