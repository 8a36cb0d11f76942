#pragma once
// Plays one sub-level: has the level loader show it (loading it first when no slot holds it),
// then waits for the level's result. A completed sub-level counts down "sublevels"; the
// animator's transitions pick the next sub-level or the level's end.

#include "meta/game_core/BaseGameState.h"
#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/LevelLoader.h"
#include "platform/rx/Subscription.h"

#include <string>

namespace Zarvo::Meta::Core::Model::User {
class User;
}

class SubLevelStartState final : public BaseGameState {
public:
    // From the container.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    Engine::Handle<Zarvo::Meta::GameCore::LevelLoader> m_levelLoader;
    std::shared_ptr<ILevelPreLoader> m_levelPreLoader;

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnLevelComplete() override;
    void OnLevelFail() override;

private:
    // The id of the current sub-level; empty (logged) when the level order has none.
    std::string CurrentSubLevelId() const;
    void Load(const std::string& levelId);

    Rx::Subscription m_preLoaded;
};
