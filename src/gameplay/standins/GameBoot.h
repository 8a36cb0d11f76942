#pragma once
// STAND-IN for the boot controller until it exists: builds the project-wide container
// through the composition root; Start loads the modules marked to load on start (the game
// scene, at the end of the next frame) and shows the main module, without splash or loading
// screens. Main thread only; make it after the runtime and destroy it before.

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

    void Start();
    // Start, then the frame the modules' scenes load in; false when the boot failed.
    bool StartNow();

    Zarvo::Shell::CompositionRoot& Root() { return m_root; }
    // The level flow's events (level end) for whoever runs the game; null before the install.
    std::shared_ptr<IGameState> GameState();
    // The main module was shown; false before that, or when it could not be.
    bool Started() const { return m_state == State::Started; }
    // Loading the modules or showing the main module failed (the reason is in the log).
    bool Failed() const { return m_state == State::Failed; }

private:
    enum class State { Installed, Starting, Started, Failed };

    Engine::Runtime& m_runtime;
    Zarvo::Shell::CompositionRoot m_root;
    State m_state = State::Installed;
};
