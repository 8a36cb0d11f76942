#pragma once
// The commands that load modules: the boot's waiters, every module (on start or all), one
// module by name; and the unloading of a module on hide. Owned by the modules controller.
// Main thread only.

#include "core/commands/AbstractCommand.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/custom/ActionCommand.h"
#include "core/commands/custom/LoadDataCommand.h"
#include "meta/core/modules/ILoaderConfigs.h"
#include "meta/core/modules/LoadModuleByConfigCommand.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/object/Object.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class LoadingModuleConfig;

namespace Zarvo::Meta::Core::Modules {

class Module;

class ModulesLoader {
public:
    using ConfigCallback = std::function<void(LoadingModuleConfig&)>;

    // A sequence of the waiters' commands, in order; not run.
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> GetWaitersLoader();
    // A sequence loading every data model the container resolves as DataModel<> (in its
    // order; a model that does not load stops neither the others nor the modules), then each
    // configured module in order; with onStart, modules not marked LoadOnStart are skipped
    // when it runs. Not run.
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> GetModulesLoader(bool onStart);
    // Loads the module `name` (as not on start); whatever the result, `callback` gets its
    // configuration at the end of the frame the loading completed in. Null, logged, for a
    // name no configuration has. Not run.
    std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> GetModuleLoader(std::string_view name, ConfigCallback callback);
    // The one configuration named `name`; null when none is (two of one name are an error).
    LoadingModuleConfig* GetLoadModuleConfig(std::string_view name) const;
    // Unloads the module when its configuration says UnloadOnHide.
    void TryUnloadModule(Module& module);
    // Destroys a template module's copy, then starts unloading each of its scenes.
    void UnloadModule(Module& module, const LoadingModuleConfig& config);

    Engine::Handle<ILoaderConfigs> m_loaderConfigs;                                       // injected
    std::shared_ptr<Zarvo::Core::Commands::MacroCommandsFactory> m_macroCommandsFactory;  // injected
    std::shared_ptr<::Meta::Core::Loaders::LoadModuleByConfigCommand::Factory> m_loadModuleByConfigCommandsFactory;
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadDataCommand::Factory> m_loadDataCommandFactory;  // injected
    std::shared_ptr<Zarvo::Core::Commands::custom::ActionCommand::Factory> m_actionCommandFactory;      // injected
    std::shared_ptr<DI::Container> m_container;  // injected: the project-wide container

private:
    // Callbacks due at the end of this frame.
    void AtEndOfFrame(std::function<void()> callback);

    std::vector<std::function<void()>> m_endOfFrame;
    Engine::FrameHook m_endOfFrameHook;
};

}  // namespace Zarvo::Meta::Core::Modules
