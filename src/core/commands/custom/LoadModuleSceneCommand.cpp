/*
 * Supplies the one step in which loading a module's scene differs from loading a plain one.
 */
#include "core/commands/custom/LoadModuleSceneCommand.h"

#include "meta/core/modules/ModuleSceneBinding.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Commands::custom {
namespace {

const bool registered = Reflect::Register<LoadModuleSceneCommand>("LoadModuleSceneCommand").Base<LoadSceneCommand>();

}  // namespace

std::function<void(DI::Container&)> LoadModuleSceneCommand::ExtraBindingsFunc() const {
    // Captures nothing, so it does not depend on the command's lifetime; the scene roots are
    // looked up when it is called, not when the load is requested.
    return [](DI::Container& container) {
        using Zarvo::Meta::Core::Modules::ModuleSceneBinding;
        ModuleSceneBinding::Install(container, ModuleSceneBinding::SceneRoots(container));
    };
}

}  // namespace Zarvo::Core::Commands::custom
