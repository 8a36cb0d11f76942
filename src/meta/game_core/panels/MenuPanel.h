#pragma once
// The menu between levels: its start button tells the current state (the menu state) that
// the player is ready. Main thread only.

#include "meta/game_core/IStateComplete.h"
#include "meta/game_core/panels/MenuPanelData.h"
#include "ui/UIPanel.h"

#include <memory>

namespace Zarvo::Meta::GameCore {

class MenuPanel : public UIPanel {
public:
    // Bound to the start button in the template.
    void OnStartGame();

private:
    friend bool RegisterMenuPanel();

    std::shared_ptr<IStateComplete> m_stateComplete;  // from the container
};

}  // namespace Zarvo::Meta::GameCore
