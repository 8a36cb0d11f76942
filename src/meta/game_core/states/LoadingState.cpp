/*
 * Holds the animator in its entry state until the first sub-level is loaded, or passes straight on
 * when there is no config or it asks for no preloads. The wait is a subscription to the
 * preloader's completion event, which lives no longer than the state is active.
 */
#include "meta/game_core/states/LoadingState.h"

#include "meta/core/model/user/User.h"
#include "meta/game_core/GameState.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

// The interface is registered so the state binds under it (the module's m_loadingState).
const bool registered = Reflect::Register<ILoadingState>("ILoadingState") &&
                        Reflect::Register<LoadingState>("LoadingState")
                            .Base<BaseGameState>()
                            .Base<ILoadingState>()
                            .Inject("m_user", &LoadingState::m_user)
                            .Inject("m_levelLoader", &LoadingState::m_levelLoader)
                            .Inject("m_levelPreLoader", &LoadingState::m_levelPreLoader);

}  // namespace

void LoadingState::OnEnter() {
    BaseGameState::OnEnter();
    if (!m_gameConfig || !m_gameConfig->LevelPreLoads) {
        SetTrigger(GameState::OnNext);
        return;
    }
    const std::string* first = FirstSubLevelAt(m_user->Data().CurrentLevelIndex.Value());
    Zarvo::Meta::GameCore::LevelLoader* loader = m_levelLoader.Get();
    if (first == nullptr || loader == nullptr) return;  // logged; the machine stays here
    // Subscribed before the load is asked for, so a completion raised during that call is not
    // missed.
    m_preLoaded = m_levelPreLoader->OnPreLoadLevelCompleteEvent().Add([this] { SetTrigger(GameState::OnNext); });
    loader->PreLoadLevel(*first);
}

// The flag is set on every way out and is not cleared on a later entry. Ending the subscription
// keeps later preloads from setting a trigger for a state already left.
void LoadingState::OnExit() {
    m_isComplete = true;
    m_preLoaded.Dispose();
    BaseGameState::OnExit();
}
