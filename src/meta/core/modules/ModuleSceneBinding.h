#pragma once
// The binding step of a module's scene or template: what makes its parts services of the
// module's own container, and registers the module when that container starts.

#include <vector>

namespace DI {
class Container;
}
namespace Engine {
class GameObject;
}

namespace Zarvo::Meta::Core::Modules {

class ModuleSceneBinding {
public:
    // Under `roots` (inactive objects included): each animator state behaviour bound as its
    // class and its interfaces; each module part bound by itself (BaseModule::InstallBindings),
    // modules first, then views, then anything else with "Unknown base type for <class>"
    // logged; then a Registrator, initialised before the container's other services.
    static void Install(DI::Container& container, const std::vector<Engine::GameObject*>& roots);
    // The roots of the scene whose scene context owns `container`; empty when none does.
    static std::vector<Engine::GameObject*> SceneRoots(DI::Container& container);
};

}  // namespace Zarvo::Meta::Core::Modules
