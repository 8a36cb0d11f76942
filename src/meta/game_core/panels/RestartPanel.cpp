/*
 * Initialize loads the countdown from the data, Tick runs it down, and the tick that uses it up
 * asks for the lose panel. The button's request is separate and leaves the countdown as it is.
 */
#include "meta/game_core/panels/RestartPanel.h"

#include "meta/game_core/panels/LosePanelData.h"
#include "meta/game_core/panels/Request.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <string>

namespace Zarvo::Meta::GameCore {

bool RegisterRestartPanel() {
    using C = RestartPanel;
    return Reflect::Register<RestartPanelData>("RestartPanelData").Field("Delay", &RestartPanelData::Delay) &&
           Reflect::Register<C>("RestartPanel")
               .Base<UIPanel>()
               .Inject("m_levelResult", &C::m_levelResult)
               .Method("OnRestart", &C::OnRestart);
}

namespace {
const bool registered = RegisterRestartPanel();
}

void RestartPanel::Initialize(std::shared_ptr<UIPanelData> data) {
    UiPanel::Initialize(std::move(data));
    m_currentTime = Data() ? Data()->Delay : 0.0f;
}

void RestartPanel::Tick() {
    UiPanel::Tick();
    // Zero stands both for no limit and for an offer already run out, so the change is requested
    // at most once per Initialize.
    if (m_currentTime <= 0.0) return;
    m_currentTime -= Engine::Time::DeltaTime();
    // A remainder within kSlack counts as run out, so rounding in the summed frame times does not
    // cost an extra frame.
    if (m_currentTime > Engine::Time::kSlack) return;
    // Cleared before the change is requested, so a later tick stops at the first check.
    m_currentTime = 0.0;
    if (UIManager* manager = UiManager()) {
        manager->ChangePanel(PanelId(), std::string(::Meta::UI::UIPanels::LosePanel), std::make_shared<LosePanelData>());
    }
}

void RestartPanel::OnRestart() { Request(m_levelResult, &ILevelResult::OnLevelRestart); }

}  // namespace Zarvo::Meta::GameCore
