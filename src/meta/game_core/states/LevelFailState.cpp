/*
 * Shows the restart or the lose panel after a lost level, then turns the player's choice into an
 * animator trigger. The restarts left live in an animator integer, which LevelStartState sets from
 * the config and OnEnter counts down. A restart fires its trigger without reporting an end, while
 * moving on and returning to the menu first report the level as lost.
 */
#include "meta/game_core/states/LevelFailState.h"

#include "meta/game_core/GameState.h"
#include "meta/game_core/panels/LosePanel.h"
#include "meta/game_core/panels/RestartPanel.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

namespace {

const bool registered = Reflect::Register<LevelFailState>("LevelFailState")
                            .Base<BaseGameState>()
                            .Inject("m_uiManager", &LevelFailState::m_uiManager);

using Meta::UI::UIPanels;

}  // namespace

void LevelFailState::OnEnter() {
    BaseGameState::OnEnter();
    Engine::Animator* animator = m_animator.Get();
    UIManager* ui = m_uiManager.Get();
    if (animator == nullptr || ui == nullptr) return;
    const std::string_view restarts = GameState::Parameters.Restarts();
    const int left = animator->GetInteger(restarts);
    // The restart is spent when its panel is shown, not when the player takes it. With Restarts at
    // 1 the first loss shows the restart panel and leaves 0, and the second shows the lose panel.
    if (left <= 0) {
        ui->ShowPanel(std::string(UIPanels::LosePanel), std::make_shared<Zarvo::Meta::GameCore::LosePanelData>(), nullptr,
                      nullptr, false);
    } else {
        ui->ShowPanel(std::string(UIPanels::RestartPanel), std::make_shared<Zarvo::Meta::GameCore::RestartPanelData>(),
                      nullptr, nullptr, false);
        animator->SetInteger(restarts, left - 1);
    }
}

void LevelFailState::OnLevelRestart() { SetTrigger(GameState::OnLevelRestart); }

void LevelFailState::OnStateComplete() {
    m_gameState->OnLevelEnd(false);
    SetTrigger(GameState::OnNext);
}

void LevelFailState::OnReturnToMenu() {
    m_gameState->OnLevelEnd(false);
    SetTrigger(GameState::ToMenu);
}

void LevelFailState::OnExit() {
    if (UIManager* ui = m_uiManager.Get()) {
        for (std::string_view panel : {UIPanels::LosePanel, UIPanels::RestartPanel}) {
            if (ui->TryGetPanel(panel) != nullptr) ui->HidePanel(std::string(panel));  // shown, or still showing
        }
    }
    BaseGameState::OnExit();
}
