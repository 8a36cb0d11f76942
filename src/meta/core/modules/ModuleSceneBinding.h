#pragma once
// The binding step of a module's scene or template: what makes its parts services of the
// module's own container, and registers the module when that container starts.

#include "core/commands/custom/LoadModuleSceneCommand.h"

#include <vector>

namespace DI {
class Container;
}
namespace Engine {
class GameObject;
}

namespace Zarvo::Meta::Core::Modules {

class ModuleSceneBinding : public Zarvo::Core::Commands::custom::LoadModuleSceneCommand::IModuleSceneBinding {
public:
    // Install over the roots of the scene whose context owns `sceneContainer`: the step that
    // LoadModuleSceneCommand gives each module scene it loads.
    void BindScene(DI::Container& sceneContainer) const override { Install(sceneContainer, SceneRoots(sceneContainer)); }

    // Under `roots` (inactive objects included): each animator state behaviour bound as its
    // class and its interfaces; each module part bound by itself (BaseModule::InstallBindings),
    // modules first, then views, then anything else with "Unknown base type for <class>"
    // logged; then a Registrator, initialised before the container's other services.
    static void Install(DI::Container& container, const std::vector<Engine::GameObject*>& roots);
    // The roots of the scene whose scene context owns `container`; empty when none does.
    static std::vector<Engine::GameObject*> SceneRoots(DI::Container& container);
};

}  // namespace Zarvo::Meta::Core::Modules
