/*
 * Builds the container in the constructor, then follows the boot through m_state, which the
 * callback given to StartModules settles.
 */
#include "gameplay/standins/GameBoot.h"

#include "meta/game_core/IGameState.h"
#include "platform/engine/scene/Runtime.h"

GameBoot::GameBoot(Engine::Runtime& runtime, Assets::AddressableLoader* loader,
                   std::vector<std::shared_ptr<DI::Installer>> installers)
    : m_runtime(runtime), m_root(runtime, loader) {
    for (auto& installer : installers) m_root.AddInstaller(std::move(installer));
    m_root.Install();
}

void GameBoot::Start() {
    // Set before StartModules, so a result reported within that call is not overwritten.
    m_state = State::Starting;
    m_root.StartModules([this](bool shown) { m_state = shown ? State::Started : State::Failed; });
}

bool GameBoot::StartNow() {
    Start();
    m_runtime.Frame();
    // A boot still in Starting after this frame also returns true; Started() tells whether the
    // main module is shown.
    return !Failed();
}

std::shared_ptr<IGameState> GameBoot::GameState() { return m_root.Container().TryResolve<IGameState>(); }
