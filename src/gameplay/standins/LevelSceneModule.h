#pragma once
// STAND-IN for the game-core module until it exists: the module the game scene holds, so the
// scene loads, registers and shows through the module registry. Its installer asset binds the
// other stand-ins (the user's level progress, the game state's event hub) into the project.

#include "meta/core/modules/Module.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"

class LevelSceneModule final : public Zarvo::Meta::Core::Modules::Module {};

// Binds User (read from the preference store) and one GameStateStandIn as IGameState,
// ILevelResult and itself.
class LevelSceneInstaller final : public Zarvo::Meta::Core::Modules::ScriptableModuleInstaller {
public:
    void InstallBindings(DI::Container& container) override;
};
