#pragma once
// STAND-IN for the boot controller until it exists: builds the project-wide container
// through the composition root, loads the modules marked to load on start (the game scene)
// and shows the main module, without splash or loading screens. Main thread only; make it
// after the runtime and destroy it before.

#include "shell/CompositionRoot.h"

#include <memory>
#include <vector>

namespace Assets {
class AddressableLoader;
}
namespace DI {
class Installer;
}
namespace Engine {
class Runtime;
}
class IGameState;

class GameBoot {
public:
    // `installers` run after the defaults' and may re-bind them (a test's ad service).
    GameBoot(Engine::Runtime& runtime, Assets::AddressableLoader* loader,
             std::vector<std::shared_ptr<DI::Installer>> installers = {});

    Zarvo::Shell::CompositionRoot& Root() { return m_root; }
    // The level flow's events (level end) for whoever runs the game; null before the install.
    std::shared_ptr<IGameState> GameState();
    // The main module was shown; false before that, or when it could not be.
    bool Started() const { return m_started; }

private:
    Zarvo::Shell::CompositionRoot m_root;
    bool m_started = false;
};
