/*
 * Turns requests to show or hide a module by name into load commands and calls on the registered
 * module. Showing checks the configuration, runs a command that loads the module if needed, and
 * shows it from that command's callback. In between, the module's own container is expected to
 * have called AddModuleFromContainer, which is what lets the callback find the module. Hiding goes
 * the other way: the module hides first, then the loader decides whether to unload it.
 */
#include "meta/core/modules/ModulesController.h"

#include "meta/core/modules/LoadingModuleConfig.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <string>

namespace Zarvo::Meta::Core::Modules {
namespace {

const bool registered = Reflect::Register<ModulesController>("ModulesController")
                            .Inject("m_loaderConfigs", &ModulesController::m_loaderConfigs)
                            .Inject("m_actionCommandFactory", &ModulesController::m_actionCommandFactory)
                            .InjectMethod("Init", &ModulesController::Init);

}  // namespace

LoadingModuleConfig* ModulesController::MainModuleConfig() const {
    const ILoaderConfigs* configs = m_loaderConfigs.Get();
    return configs != nullptr ? configs->MainModuleConfig() : nullptr;
}

void ModulesController::Init(std::shared_ptr<DI::Container> container) {
    // The loader is a plain member, not a service the container builds, so its fields are filled
    // here by its reflection entry. That entry is dereferenced unchecked: ModulesLoader must be
    // registered by then.
    if (container) container->Inject(&m_loader, *Reflect::Registry::Get().Find<ModulesLoader>());
}

std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> ModulesController::GetModuleLoader(
    std::string_view moduleName, ModulesLoader::ConfigCallback callback) {
    if (m_modules.TryGetModule(moduleName) == nullptr) return m_loader.GetModuleLoader(moduleName, std::move(callback));
    LoadingModuleConfig* config = m_loader.GetLoadModuleConfig(moduleName);
    // Nothing is left to load, so this command completes as soon as it runs, and the callback is
    // called within Execute. If no single configuration has this name, the handle is empty and the
    // callback is skipped.
    auto command = m_actionCommandFactory->Create([](const std::function<void(bool)>& complete) { complete(true); });
    Zarvo::Core::Commands::AddCompletedHandler(
        *command, [handle = Engine::Handle<LoadingModuleConfig>(config), callback = std::move(callback)](
                      Zarvo::Core::Commands::ICommand&, bool) {
            if (LoadingModuleConfig* loaded = handle.Get(); loaded != nullptr && callback) callback(*loaded);
        });
    return command;
}

bool ModulesController::IsCanShow(std::string_view moduleName, const Args& args) const {
    const LoadingModuleConfig* config = m_loader.GetLoadModuleConfig(moduleName);
    return config != nullptr && config->IsCanShow(args);
}

bool ModulesController::TryShowModule(std::string_view moduleName, Args args) {
    if (!IsCanShow(moduleName, args)) return false;
    // The callback takes the name from the configuration because moduleName is a view whose text
    // may be gone by the end of the frame. The lookup goes by class name, so a configuration must
    // be named as its module's class.
    auto command = GetModuleLoader(moduleName, [this, args](LoadingModuleConfig& config) {
        // The lookup says when loading failed: the module is then not registered.
        if (Module* module = m_modules.GetModule(config.Name())) module->Show(args);
    });
    if (!command) return false;
    command->Execute();
    return true;
}

bool ModulesController::TryShowModule(const LoadingModuleConfig& config, Args args) {
    // Goes by name alone: the configuration is looked up again, so one that shares its name with
    // another is refused.
    return TryShowModule(config.Name(), std::move(args));
}

void ModulesController::HideModule(std::string_view moduleName) {
    if (Module* module = m_modules.GetModule(moduleName)) HideModule(*module);
}

void ModulesController::HideModule(Module& module) {
    module.Hide();
    m_loader.TryUnloadModule(module);
}

void ModulesController::AddModuleFromContainer(DI::Container& container) {
    const std::vector<std::shared_ptr<Module>> modules = container.ResolveAll<Module>();
    if (modules.empty()) {
        Engine::Debug::LogError("No module to register in the container {}", fmt::ptr(&container));
        return;
    }
    if (modules.size() > 1) {
        std::string names;
        for (const auto& module : modules) {
            if (!names.empty()) names += ", ";
            // Through this reference typeid gives the object's own class, not Module.
            const Module& found = *module;
            names += found.Name() + " (" + Reflect::CppName(typeid(found)) + ")";
        }
        Engine::Debug::LogError("Found many modules for {} that: {}", fmt::ptr(&container), names);
    }
    // With several modules the error is logged, yet the first one resolved is still registered.
    Module& module = *modules.front();
    ModuleViewBase* view = container.TryResolve<ModuleViewBase>().get();
    DependedUiBase* ui = container.TryResolve<DependedUiBase>().get();
    m_modules.AddModuleFromContainer(container, Modules::Container(&module, view, ui));
    // Changes only: the value at registration is not news.
    m_subscribes[&module] = module.IsShowed().AsObservable().Skip(1).Subscribe([this, handle = Engine::Handle<Module>(&module)](bool shown) {
        if (Module* changed = handle.Get()) (shown ? m_moduleShow : m_moduleHide).Raise(*changed);
    });
    // Raised last, so a listener can already find the module in the registry, and if it shows the
    // module at once, the show event is raised too.
    m_moduleAdded.Raise(module);
}

void ModulesController::RemoveModule(DI::Container& container) {
    Module* module = m_modules.GetModule(container);
    if (module != nullptr) {
        // Raised before anything is forgotten, so listeners can still look the module up.
        m_moduleRemove.Raise(*module);
        m_subscribes.erase(module);
    }
    // Runs even when the module is null, since the entry of a destroyed module still has to go.
    m_modules.RemoveContainer(container);
}

}  // namespace Zarvo::Meta::Core::Modules
