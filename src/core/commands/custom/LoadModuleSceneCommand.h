#pragma once
// Loads a scene of a module: as LoadSceneCommand, with the module-scene binding step as the
// new scene's extra bindings. The step is the modules' own (ModuleSceneBinding), so the
// container hands it in through IModuleSceneBinding.

#include "core/commands/custom/LoadSceneCommand.h"

#include <memory>

namespace Zarvo::Core::Commands::custom {

class LoadModuleSceneCommand : public LoadSceneCommand {
public:
    class Factory;

    // The module-scene binding step: binds the parts of the module scene whose scene context
    // owns `sceneContainer`, before anything in the scene wakes.
    class IModuleSceneBinding {
    public:
        virtual ~IModuleSceneBinding() = default;
        virtual void BindScene(DI::Container& sceneContainer) const = 0;
    };

    std::shared_ptr<IModuleSceneBinding> m_moduleSceneBinding;  // injected

protected:
    std::function<void(DI::Container&)> ExtraBindingsFunc() const override;
};

class LoadModuleSceneCommand::Factory : public DI::Factory<LoadModuleSceneCommand, SceneLoadingSettings> {};

}  // namespace Zarvo::Core::Commands::custom
