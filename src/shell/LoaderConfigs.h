#pragma once
// The boot configuration, loaded by the name "LoaderConfigs" from the built-in resources:
// the waiters of the boot, the module shown when it ends, every module of the application in
// loading order and the installers that live on templates. As an installer it binds the
// module registry, every module's configuration assets and installers, then the shell's
// services (MetaCoreInstaller).

#include "meta/core/modules/ILoaderConfigs.h"
#include "meta/core/modules/LoadingModuleConfig.h"
#include "platform/object/Object.h"

#include <vector>

namespace DI {
class ProjectContext;
}
namespace Engine {
class GameObject;
}

class LoaderConfigs : public Zarvo::Meta::Core::Modules::ILoaderConfigs {
public:
    static constexpr const char* kResourceName = "LoaderConfigs";

    // The asset from the built-in resources; null, logged, when it does not load.
    static LoaderConfigs* Load();
    // The start-up registration: the loaded asset goes first among the configuration-asset
    // installers, its template installers after the project's own.
    static void Register(DI::ProjectContext& project);

    const std::vector<Engine::Handle<Zarvo::Core::Waiting::Waiting>>& Waiters() const override { return m_waiters; }
    LoadingModuleConfig* MainModuleConfig() const override { return m_mainModuleConfig.Get(); }
    void SetMainModuleConfig(LoadingModuleConfig* config) { m_mainModuleConfig = config; }
    const std::vector<Engine::Handle<LoadingModuleConfig>>& Configs() const override { return m_configs; }
    const std::vector<Engine::Handle<Engine::GameObject>>& PrefabInstallers() const { return m_prefabInstallers; }

    void InstallBindings(DI::Container& container) override;

    std::vector<Engine::Handle<Zarvo::Core::Waiting::Waiting>> m_waiters;
    Engine::Handle<LoadingModuleConfig> m_mainModuleConfig;
    std::vector<Engine::Handle<LoadingModuleConfig>> m_configs;
    std::vector<Engine::Handle<Engine::GameObject>> m_prefabInstallers;
};
