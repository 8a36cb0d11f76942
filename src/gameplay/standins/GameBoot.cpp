#include "gameplay/standins/GameBoot.h"

#include "meta/game_core/IGameState.h"

GameBoot::GameBoot(Engine::Runtime& runtime, Assets::AddressableLoader* loader,
                   std::vector<std::shared_ptr<DI::Installer>> installers)
    : m_root(runtime, loader) {
    for (auto& installer : installers) m_root.AddInstaller(std::move(installer));
    m_root.Install();
    m_root.StartModules([this](bool shown) { m_started = shown; });
}

std::shared_ptr<IGameState> GameBoot::GameState() { return m_root.Container().TryResolve<IGameState>(); }
