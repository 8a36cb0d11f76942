#pragma once
// A lost level: offers a restart while the level has restarts left, else the lose panel, and
// ends the level as lost when the player moves on or returns to the menu.

#include "meta/game_core/BaseGameState.h"

class UIManager;

class LevelFailState final : public BaseGameState {
public:
    Engine::Handle<UIManager> m_uiManager;  // from the container

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnLevelRestart() override;
    void OnStateComplete() override;
    void OnReturnToMenu() override;
};
