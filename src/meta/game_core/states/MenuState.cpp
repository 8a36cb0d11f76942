/*
 * Shows the menu panel while the state is active and hides it on leaving. Without a config, or
 * with ShowMenu off, OnEnter completes the state itself, so the trigger that otherwise waits for a
 * call to OnStateComplete fires at once.
 */
#include "meta/game_core/states/MenuState.h"

#include "meta/game_core/GameState.h"
#include "meta/game_core/panels/MenuPanel.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

namespace {

const bool registered =
    Reflect::Register<MenuState>("MenuState").Base<BaseGameState>().Inject("m_uiManager", &MenuState::m_uiManager);

bool ShowsMenu(const BaseGameState& state) { return state.m_gameConfig && state.m_gameConfig->ShowMenu; }

}  // namespace

void MenuState::OnEnter() {
    BaseGameState::OnEnter();
    if (!ShowsMenu(*this)) {
        OnStateComplete();
        return;
    }
    if (UIManager* ui = m_uiManager.Get()) {
        ui->ShowPanel(std::string(Meta::UI::UIPanels::MenuPanel), std::make_shared<Zarvo::Meta::GameCore::MenuPanelData>(),
                      nullptr, nullptr, false);
    }
}

void MenuState::OnExit() {
    // The same test as in OnEnter, so a panel this state did not show is not hidden.
    if (UIManager* ui = m_uiManager.Get(); ui != nullptr && ShowsMenu(*this)) {
        ui->HidePanel(std::string(Meta::UI::UIPanels::MenuPanel));
    }
    BaseGameState::OnExit();
}

void MenuState::OnStateComplete() { SetTrigger(GameState::OnNext); }
