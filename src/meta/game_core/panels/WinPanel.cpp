/*
 * Turns the panel's three buttons into requests on three injected interfaces and puts a model into
 * the card once per show. Showing the panel only clears a flag; the ticks that follow wait until
 * the card has a size, then set the model up and raise the flag again.
 */
#include "meta/game_core/panels/WinPanel.h"

#include "meta/game_core/panels/Request.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {

bool RegisterWinPanel() {
    using C = WinPanel;
    return Reflect::Register<WinPanelData>("WinPanelData") &&
           Reflect::Register<C>("WinPanel")
               .Base<UIPanel>()
               .Field("m_model", &C::m_model)
               .Field("m_modelTemplate", &C::m_modelTemplate)
               .Inject("m_levelExit", &C::m_levelExit)
               .Inject("m_levelResult", &C::m_levelResult)
               .Inject("m_stateComplete", &C::m_stateComplete)
               .Method("OnNextLevel", &C::OnNextLevel)
               .Method("OnRestartLevel", &C::OnRestartLevel)
               .Method("OnReturnToMenu", &C::OnReturnToMenu);
}

namespace {
const bool registered = RegisterWinPanel();
}

// Clearing the flag makes the next suitable tick set the model up again, so a panel shown twice
// gets a new copy each time.
void WinPanel::ShowPanel(bool showInstance) {
    UiPanel::ShowPanel(showInstance);
    m_modelFitted = false;
}

void WinPanel::Tick() {
    // Fitted once the card's pop has begun: a box scaled to nothing measures nothing. A copy
    // each show; the holder replaces the one before.
    UI3DObject* model = m_model.Get();
    const bool up = State() == PanelState::Showing || State() == PanelState::Show;
    if (m_modelFitted || model == nullptr || !up) return;
    const Engine::Vector3 scale = model->GetTransform().LossyScale();
    // The flag is still down here, so a card at scale 0 is simply tried again on the next tick.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    m_modelFitted = true;
    model->Setup(m_modelTemplate.Get(), true);
}

void WinPanel::OnNextLevel() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

void WinPanel::OnRestartLevel() { Request(m_levelResult, &ILevelResult::OnLevelRestart); }

void WinPanel::OnReturnToMenu() { Request(m_levelExit, &ILevelExit::OnReturnToMenu); }

}  // namespace Zarvo::Meta::GameCore
