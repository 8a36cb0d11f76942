#pragma once
// Loads a scene of a module: as LoadSceneCommand, with the module-scene binding step as the
// new scene's extra bindings.

#include "core/commands/custom/LoadSceneCommand.h"

namespace Zarvo::Core::Commands::custom {

class LoadModuleSceneCommand : public LoadSceneCommand {
public:
    class Factory;

protected:
    std::function<void(DI::Container&)> ExtraBindingsFunc() const override;
};

class LoadModuleSceneCommand::Factory : public DI::Factory<LoadModuleSceneCommand, SceneLoadingSettings> {};

}  // namespace Zarvo::Core::Commands::custom
