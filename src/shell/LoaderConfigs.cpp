/*
 * Hooks the boot configuration asset into the project context's installation and, when its turn
 * comes, binds the module system from it. Register only adds a pre-install step; that step loads
 * the asset and puts it in the project's installer lists, and InstallBindings then fills the
 * container. Without the asset the lists stay as they were and nothing here is bound.
 */
#include "shell/LoaderConfigs.h"

#include "meta/core/modules/ModulesController.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/MetaCoreInstaller.h"

namespace {

const bool registered = Reflect::Register<LoaderConfigs>("LoaderConfigs")
                            .Base<Engine::ScriptableObject>()
                            .Field("m_waiters", &LoaderConfigs::m_waiters)
                            .Field("m_mainModuleConfig", &LoaderConfigs::m_mainModuleConfig)
                            .Field("m_configs", &LoaderConfigs::m_configs)
                            .Field("m_prefabInstallers", &LoaderConfigs::m_prefabInstallers);

}  // namespace

LoaderConfigs* LoaderConfigs::Load() { return Engine::Resources::Load<LoaderConfigs>(kResourceName); }

void LoaderConfigs::Register(DI::ProjectContext& project) {
    project.AddPreInstall([&project](DI::Context&) {
        LoaderConfigs* configs = Load();
        if (configs == nullptr) return;
        auto& assets = project.ScriptableObjectInstallers();
        assets.insert(assets.begin(), Engine::Handle<DI::ScriptableObjectInstaller>(configs));
        auto& prefabs = project.InstallerPrefabs();
        prefabs.insert(prefabs.end(), configs->PrefabInstallers().begin(), configs->PrefabInstallers().end());
    });
}

void LoaderConfigs::InstallBindings(DI::Container& container) {
    container.Bind<LoaderConfigs>().FromInstance(*this);
    container.Bind<Zarvo::Meta::Core::Modules::ILoaderConfigs>().FromInstance(*this);
    container.Bind<Zarvo::Meta::Core::Modules::ModulesController>().AsSingle();
    // The configs of all modules go in before any module's installer runs, so an installer can
    // rely on the configs of a module later in the list: for modules A and B the order is A's
    // configs, B's configs, A's bindings, B's bindings. Empty entries are skipped.
    for (const auto& config : m_configs) {
        if (config) config->InstallConfigs(container);
    }
    for (const auto& config : m_configs) {
        if (config) config->InstallBindings(container);
    }
    for (const auto& config : m_configs) {
        if (config) container.QueueForInject(*config);
    }
    for (const auto& waiter : m_waiters) {
        if (waiter) container.QueueForInject(*waiter);
    }
    Zarvo::Meta::Core::MetaCoreInstaller().InstallBindings(container);
}
