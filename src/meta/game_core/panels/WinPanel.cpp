/*
 * Registers the win panel during static initialization and sends each of its three buttons to a
 * different hub interface, keeping no state of its own.
 */
#include "meta/game_core/panels/WinPanel.h"

#include "meta/game_core/panels/Request.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {

bool RegisterWinPanel() {
    using C = WinPanel;
    return Reflect::Register<WinPanelData>("WinPanelData") &&
           Reflect::Register<C>("WinPanel")
               .Base<UIPanel>()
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

void WinPanel::OnNextLevel() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

// Kept apart from OnNextLevel because LevelCompleteState answers the two differently: a restart
// takes back the level step it made on entry, then both set the same trigger.
void WinPanel::OnRestartLevel() { Request(m_levelResult, &ILevelResult::OnLevelRestart); }

void WinPanel::OnReturnToMenu() { Request(m_levelExit, &ILevelExit::OnReturnToMenu); }

}  // namespace Zarvo::Meta::GameCore
