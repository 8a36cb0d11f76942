/*
 * Builds the commands that load data models and modules, and takes hidden modules down again. The
 * sequences and single loads are returned unrun; the caller executes them. A single load reports
 * through a queue emptied at the end of the frame, which gives the module's container time to
 * start and register it. Lookups by name go through GetLoadModuleConfig, so a missing or doubled
 * name stops both loading and unloading.
 */
#include "meta/core/modules/ModulesLoader.h"

#include "meta/core/model/DataModel.h"
#include "meta/core/modules/Module.h"
#include "platform/data/Debug.h"
#include "platform/di/Context.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Zarvo::Meta::Core::Modules {
namespace {

using Zarvo::Core::Commands::MacroCommandType;

const bool registered = Reflect::Register<ModulesLoader>("ModulesLoader")
                            .Inject("m_loaderConfigs", &ModulesLoader::m_loaderConfigs)
                            .Inject("m_macroCommandsFactory", &ModulesLoader::m_macroCommandsFactory)
                            .Inject("m_loadModuleByConfigCommandsFactory",
                                    &ModulesLoader::m_loadModuleByConfigCommandsFactory)
                            .Inject("m_loadDataCommandFactory", &ModulesLoader::m_loadDataCommandFactory)
                            .Inject("m_actionCommandFactory", &ModulesLoader::m_actionCommandFactory)
                            .Inject("m_container", &ModulesLoader::m_container);

}  // namespace

std::shared_ptr<Zarvo::Core::Commands::MacroCommand> ModulesLoader::GetWaitersLoader() {
    auto sequence = m_macroCommandsFactory->Create(MacroCommandType::Sequence);
    if (const ILoaderConfigs* configs = m_loaderConfigs.Get()) {
        for (const auto& waiting : configs->Waiters()) {
            if (Zarvo::Core::Waiting::Waiting* waiter = waiting.Get()) {
                // A waiter may have no command to give; it is then left out. With no
                // configurations at all the sequence is returned empty.
                if (auto command = waiter->GetWaiter()) sequence->Add(std::move(command));
            }
        }
    }
    return sequence;
}

std::shared_ptr<Zarvo::Core::Commands::MacroCommand> ModulesLoader::GetModulesLoader(bool onStart) {
    auto sequence = m_macroCommandsFactory->Create(MacroCommandType::Sequence);
    if (m_container && m_loadDataCommandFactory && m_actionCommandFactory) {  // logged by the injection when missing
        // Models are added ahead of the modules, so in this sequence a module starts loading after
        // every model has had its turn.
        for (auto& model : m_container->ResolveAll<Model::DataModel<>>()) {
            auto load = m_loadDataCommandFactory->Create(std::move(model));
            if (!load) continue;
            // Each model on its own: a record that does not read (the load logs why) leaves its
            // model's default record, and the other models and the modules still load.
            sequence->Add(m_actionCommandFactory->Create([load](std::function<void(bool)> done) {
                using Zarvo::Core::Commands::ICommand;
                // Attached before Execute, so a load that completes inside that call still
                // reports. The result is dropped and done gets true, which keeps one failed model
                // from failing the sequence.
                Zarvo::Core::Commands::AddCompletedHandler(*load, [done](ICommand&, bool) { done(true); });
                load->Execute();
            }));
        }
    }
    if (const ILoaderConfigs* configs = m_loaderConfigs.Get()) {
        for (const auto& config : configs->Configs()) {
            if (config) sequence->Add(m_loadModuleByConfigCommandsFactory->Create(config, onStart));
        }
    }
    return sequence;
}

std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> ModulesLoader::GetModuleLoader(std::string_view name,
                                                                                      ConfigCallback callback) {
    LoadingModuleConfig* config = GetLoadModuleConfig(name);
    if (config == nullptr) {
        Engine::Debug::LogError("No module configuration is named '{}'", name);
        return nullptr;
    }
    // The false means not on start, so a module not marked LoadOnStart is loaded here rather than
    // skipped. The handler below keeps this, so the loader must outlive the command.
    auto command = m_loadModuleByConfigCommandsFactory->Create(config, false);
    // The module's container starts during the load; by the end of the frame it is registered.
    Zarvo::Core::Commands::AddCompletedHandler(
        *command, [this, handle = Engine::Handle<LoadingModuleConfig>(config), callback = std::move(callback)](
                      Zarvo::Core::Commands::ICommand&, bool) {
            AtEndOfFrame([handle, callback] {
                if (LoadingModuleConfig* loaded = handle.Get(); loaded != nullptr && callback) callback(*loaded);
            });
        });
    return command;
}

LoadingModuleConfig* ModulesLoader::GetLoadModuleConfig(std::string_view name) const {
    const ILoaderConfigs* configs = m_loaderConfigs.Get();
    if (configs == nullptr) return nullptr;
    LoadingModuleConfig* found = nullptr;
    for (const auto& handle : configs->Configs()) {
        LoadingModuleConfig* config = handle.Get();
        if (config == nullptr || config->Name() != name) continue;
        // The scan goes on past the first match in order to catch a second one. With two
        // configurations named "Shop" neither is chosen: the result is null, as for an unknown
        // name, and GetModuleLoader then logs its own error as well.
        if (found != nullptr) {
            Engine::Debug::LogError("Two module configurations are named '{}'", name);
            return nullptr;
        }
        found = config;
    }
    return found;
}

void ModulesLoader::TryUnloadModule(Module& module) {
    // The module's class name is the key, so a configuration under any other name would leave the
    // module loaded.
    const LoadingModuleConfig* config = GetLoadModuleConfig(module.TypeName());
    if (config != nullptr && config->UnloadOnHide()) UnloadModule(module, *config);
}

void ModulesLoader::UnloadModule(Module& module, const LoadingModuleConfig& config) {
    // A valid asset reference marks a module made from a template: its context is a component on
    // the copy, and destroying that component's object removes the copy. A context that is null or
    // no component is passed over.
    if (config.IsAssetRefValid()) {
        if (auto* context = dynamic_cast<Engine::Component*>(module.Context().get())) {
            Engine::Destroy(&context->GetGameObject());
        }
    }
    for (const SceneLoadingSettings& scene : config.Scenes()) Engine::Runtime::Current().UnloadScene(scene.m_name);
}

void ModulesLoader::AtEndOfFrame(std::function<void()> callback) {
    m_endOfFrame.push_back(std::move(callback));
    // One hook serves the whole queue. If two loads complete in one frame, the first brings the
    // size to 1 and adds the hook; the second makes it 2 and returns, and both callbacks run in
    // that order.
    if (m_endOfFrame.size() > 1) return;
    m_endOfFrameHook = Engine::Runtime::Current().AddHook(Engine::FrameStep::EndOfFrame, [this] {
        // Reset before the callbacks run: one of them may queue again, find the emptied list at
        // size 1 and add a new hook, which a later reset would remove.
        m_endOfFrameHook.Reset();
        // Taken out first: a callback may load the next module.
        std::vector<std::function<void()>> due;
        due.swap(m_endOfFrame);
        for (auto& call : due) call();
    });
}

}  // namespace Zarvo::Meta::Core::Modules
