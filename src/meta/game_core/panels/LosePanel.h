#pragma once
// A failed level with no restart left: a revive button that plays the level again and a way
// to the menu, each a request to the current state (the level-fail state, which ends the
// level as lost). Unless a button is pressed first, the panel's timer returns to the menu
// after m_secondsCount seconds. One of two revive buttons shows, the small one or the
// default. Main thread only.

#include "meta/game_core/ILevelExit.h"
#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/panels/LosePanelData.h"
#include "platform/object/Object.h"
#include "ui/UIPanel.h"

#include <memory>

namespace Engine::UI {
class Button;
}

namespace Zarvo::Meta::GameCore {

class TimerWidget;

class LosePanel : public UiPanel<LosePanelData> {
public:
    // Shows the one revive button and starts the timer.
    void Initialize(std::shared_ptr<UIPanelData> data) override;
    // The timer stops with the hide, so a panel on its way out returns nobody to the menu.
    void HidePanel(bool hideInstance) override;

    // Bound to the buttons in the template.
    void OnRestartLevel();
    void OnReturnToMenu();

private:
    friend bool RegisterLosePanel();

    // From the container.
    std::shared_ptr<ILevelExit> m_levelExit;
    std::shared_ptr<IStateComplete> m_stateComplete;
    // Set in the template.
    bool m_isReviveButtonSmall = false;
    Engine::Handle<Engine::UI::Button> m_reviveSmallButton;
    Engine::Handle<Engine::UI::Button> m_reviveDefaultButton;
    Engine::Handle<TimerWidget> m_timerWidget;
    float m_secondsCount = 5.0f;
};

}  // namespace Zarvo::Meta::GameCore
