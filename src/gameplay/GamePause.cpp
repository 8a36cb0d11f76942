#include "gameplay/GamePause.h"

#include "gameplay/CustomUIManager.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <string>

bool RegisterGamePause() {
    return Reflect::Register<GamePause>("GamePause").Inject("m_uiManager", &GamePause::m_uiManager, {}, true);
}

namespace {

const bool registered = RegisterGamePause();

const std::string kPanel(Meta::UI::UIPanels::PausePanel);

}  // namespace

void GamePause::Start() {
    if (!m_uiManager) return;
    m_panelHidden = m_uiManager->EventPanelHide().Add([](const std::string& id) {
        if (id == kPanel && CustomUIManager::instance) CustomUIManager::instance->RefreshSound();
    });
}

void GamePause::Update() {
    if (!m_uiManager || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
    // A panel on its way in or out is left to finish.
    if (UIPanel* panel = m_uiManager->TryGetPanel(kPanel)) {
        if (panel->State() == UIPanel::PanelState::Show) m_uiManager->HidePanel(kPanel);
        return;
    }
    Show();
}

void GamePause::OnApplicationPause(bool paused) {
    // An ad in front pauses too; it is no reason to stop the level once it has gone.
    if (paused && Engine::Application::IsInBackground() && m_uiManager && !m_uiManager->TryGetPanel(kPanel)) {
        Show();
    }
}

void GamePause::Show() { m_uiManager->ShowPanel(kPanel, nullptr, nullptr, {}, false); }
