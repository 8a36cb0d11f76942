#pragma once
// The animator's entry state: loads the first sub-level of the current level ahead (when the
// config asks for preloads) and moves on once it is loaded. Leaving it completes the loading,
// which lets the boot take its loading screen down.

#include "meta/game_core/BaseGameState.h"
#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/ILoadingState.h"
#include "meta/game_core/LevelLoader.h"
#include "platform/rx/Subscription.h"

namespace Zarvo::Meta::Core::Model::User {
class User;
}

class LoadingState final : public BaseGameState, public ILoadingState {
public:
    bool IsComplete() const override { return m_isComplete; }

    // From the container.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    Engine::Handle<Zarvo::Meta::GameCore::LevelLoader> m_levelLoader;
    std::shared_ptr<ILevelPreLoader> m_levelPreLoader;

protected:
    void OnEnter() override;
    void OnExit() override;

private:
    Rx::Subscription m_preLoaded;
    bool m_isComplete = false;
};
