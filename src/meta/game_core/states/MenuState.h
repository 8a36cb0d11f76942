#pragma once
// Between levels: shows the menu panel and waits for its start button, or passes straight on
// when the config shows no menu.

#include "meta/game_core/BaseGameState.h"

class UIManager;

class MenuState final : public BaseGameState {
public:
    Engine::Handle<UIManager> m_uiManager;  // from the container

protected:
    void OnEnter() override;
    void OnExit() override;
    void OnStateComplete() override;
};
