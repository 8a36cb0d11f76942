#pragma once
// The offer to play a failed level again while restarts remain. Its button asks the current
// state (the level-fail state) for the restart. With a Delay the offer runs out: once that
// much game time has passed in its ticks, the panel asks its UI manager to change it into the
// lose panel. Main thread only.

#include "meta/game_core/ILevelResult.h"
#include "meta/game_core/panels/RestartPanelData.h"
#include "ui/UIPanel.h"

#include <memory>

namespace Zarvo::Meta::GameCore {

class RestartPanel : public UiPanel<RestartPanelData> {
public:
    // Seconds left of the offer; 0 once it has run out, and with no Delay.
    double CurrentTime() const { return m_currentTime; }

    // Starts the offer's time at the data's Delay (0 without data).
    void Initialize(std::shared_ptr<UIPanelData> data) override;
    void Tick() override;

    // Bound to the restart button in the template.
    void OnRestart();

private:
    friend bool RegisterRestartPanel();

    std::shared_ptr<ILevelResult> m_levelResult;  // from the container
    double m_currentTime = 0.0;                   // double, so that whole frames sum to the delay
};

}  // namespace Zarvo::Meta::GameCore
