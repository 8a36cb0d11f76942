#pragma once
// A won level's panel: go on to the next level, play the level again, or go to the menu, each
// a request to the current state (the level-complete state), under a copy of m_modelTemplate
// that m_model fits into its box as the card pops in. No state opens it; scenes may.
// Main thread only.

#include "meta/game_core/ILevelExit.h"
#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/panels/WinPanelData.h"
#include "platform/object/Object.h"
#include "ui/UI3DObject.h"
#include "ui/UIPanel.h"

#include <memory>

namespace Engine {
class GameObject;
}

namespace Zarvo::Meta::GameCore {

class WinPanel : public UiPanel<WinPanelData> {
public:
    // Bound to the buttons in the template.
    void OnNextLevel();
    void OnRestartLevel();
    void OnReturnToMenu();

    void ShowPanel(bool showInstance) override;
    void Tick() override;

private:
    friend bool RegisterWinPanel();

    // Set in the template.
    Engine::Handle<UI3DObject> m_model;
    Engine::Handle<Engine::GameObject> m_modelTemplate;

    bool m_modelFitted = false;

    // From the container.
    std::shared_ptr<ILevelExit> m_levelExit;
    std::shared_ptr<ILevelResult> m_levelResult;
    std::shared_ptr<IStateComplete> m_stateComplete;
};

}  // namespace Zarvo::Meta::GameCore
