#pragma once
// The application's entry to its modules: shows and hides them by name (loading a module
// that is not loaded first), registers each module whose container starts and tells who
// listens when modules come, go, show and hide. One in the project-wide container.
// Main thread only.

#include "core/commands/AbstractCommand.h"
#include "core/commands/custom/ActionCommand.h"
#include "meta/core/modules/BaseModule.h"
#include "meta/core/modules/ILoaderConfigs.h"
#include "meta/core/modules/ModulesContainer.h"
#include "meta/core/modules/ModulesLoader.h"
#include "platform/rx/Event.h"
#include "platform/rx/Subscription.h"

#include <memory>
#include <string_view>
#include <unordered_map>

class LoadingModuleConfig;

namespace Zarvo::Meta::Core::Modules {

class ModulesController {
public:
    using Args = std::shared_ptr<BaseModule::AbstractArgs>;
    template <class... A>
    using EventSource = Rx::EventSource<A...>;

    Rx::EventSource<Module&>& ModuleAddedEvent() { return m_moduleAdded; }
    Rx::EventSource<Module&>& ModuleRemoveEvent() { return m_moduleRemove; }
    Rx::EventSource<Module&>& OnModuleShowEvent() { return m_moduleShow; }
    Rx::EventSource<Module&>& OnModuleHideEvent() { return m_moduleHide; }

    ModulesContainer& Container() { return m_modules; }
    ModulesLoader& Loader() { return m_loader; }
    LoadingModuleConfig* MainModuleConfig() const;

    // The injection method: the loader is filled from the same container.
    void Init(std::shared_ptr<DI::Container> container);

    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> GetWaitersLoader() { return m_loader.GetWaitersLoader(); }
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> GetModulesLoader(bool onStart) {
        return m_loader.GetModulesLoader(onStart);
    }
    // A command that makes sure the module is loaded, then calls `callback` with its
    // configuration: at once when it is registered already, else at the end of the frame its
    // loading completed in. Not run.
    std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> GetModuleLoader(std::string_view moduleName,
                                                                            ModulesLoader::ConfigCallback callback);

    // False when the module may not show (no configuration of that name, or its validator
    // refuses); otherwise starts loading it (when needed) and showing it, and returns true.
    bool TryShowModule(std::string_view moduleName, Args args);
    bool TryShowModule(const LoadingModuleConfig& config, Args args);
    bool IsCanShow(std::string_view moduleName, const Args& args) const;
    // Hides the module, then unloads it when its configuration says UnloadOnHide.
    void HideModule(std::string_view moduleName);
    void HideModule(Module& module);

    // Called by a module container's Registrator.
    void AddModuleFromContainer(DI::Container& container);
    void RemoveModule(DI::Container& container);

    Engine::Handle<ILoaderConfigs> m_loaderConfigs;                                           // injected
    std::shared_ptr<Zarvo::Core::Commands::custom::ActionCommand::Factory> m_actionCommandFactory;  // injected

private:
    ModulesContainer m_modules;
    ModulesLoader m_loader;
    std::unordered_map<const Module*, Rx::Subscription> m_subscribes;
    Rx::Event<Module&> m_moduleAdded;
    Rx::Event<Module&> m_moduleRemove;
    Rx::Event<Module&> m_moduleShow;
    Rx::Event<Module&> m_moduleHide;
};

}  // namespace Zarvo::Meta::Core::Modules
