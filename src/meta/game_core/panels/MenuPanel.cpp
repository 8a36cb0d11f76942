/*
 * Registers the menu panel and its data during static initialization and turns the start button
 * into a single OnStateComplete request.
 */
#include "meta/game_core/panels/MenuPanel.h"

#include "meta/game_core/panels/Request.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {

bool RegisterMenuPanel() {
    using C = MenuPanel;
    // The data type registers first; && skips the panel's registration if that yields false.
    return Reflect::Register<MenuPanelData>("MenuPanelData") &&
           Reflect::Register<C>("MenuPanel")
               .Base<UIPanel>()
               .Inject("m_stateComplete", &C::m_stateComplete)
               .Method("OnStartGame", &C::OnStartGame);
}

namespace {
const bool registered = RegisterMenuPanel();
}

void MenuPanel::OnStartGame() { Request(m_stateComplete, &IStateComplete::OnStateComplete); }

}  // namespace Zarvo::Meta::GameCore
