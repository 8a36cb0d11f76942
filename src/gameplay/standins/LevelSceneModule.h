#pragma once
// STAND-IN for the game-core module until it exists: the module the game scene holds, so the
// scene loads, registers and shows through the module registry. Its installer asset binds the
// game state's event hub into the project.
//
// When it is injected (the scene's objects are injected before any wakes, and the user has
// been loaded by then) it carries the level index the game stored before the user's record
// held it ("CurrentLevelIndex") into the user, saves the user and deletes the old key: once,
// and again after a kill between the save and the delete, with the same value.

#include "meta/core/modules/Module.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"

#include <memory>

namespace Zarvo::Meta::Core::Model::User {
class User;
}

class LevelSceneModule final : public Zarvo::Meta::Core::Modules::Module {
public:
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;  // from the container; may be absent

    void CarryOverLevelIndex();  // injection method
};

// Binds one GameStateStandIn as IGameState, ILevelResult and itself.
class LevelSceneInstaller final : public Zarvo::Meta::Core::Modules::ScriptableModuleInstaller {
public:
    void InstallBindings(DI::Container& container) override;
};
