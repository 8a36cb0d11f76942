#pragma once
// A won level: advances and saves the level index, reports the level's end, loads the next
// level ahead and goes back to the menu. A restart from here replays the level just won.

#include "meta/game_core/BaseGameState.h"
#include "meta/game_core/LevelLoader.h"

namespace Zarvo::Meta::Core::Model::User {
class User;
}

class LevelCompleteState final : public BaseGameState {
public:
    // From the container.
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;
    Engine::Handle<Zarvo::Meta::GameCore::LevelLoader> m_levelLoader;

protected:
    void OnEnter() override;
    void OnReturnToMenu() override;
    void OnStateComplete() override;
    void OnLevelRestart() override;

private:
    void AddToLevelIndex(int step);
};
