/*
 * Binds a mixed list of configuration assets, each by the class it has at run time. Only _configs
 * goes through this path when the installer runs; m_otherConfigs is not bound and is reached
 * through Get.
 */
#include "shell/base/ConfigsInstaller.h"

#include "platform/di/Container.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Installers {
namespace {

const bool registered = Reflect::Register<ConfigsInstaller>("ConfigsInstaller")
                            .Base<Engine::ScriptableObject>()
                            .Field("_configs", &ConfigsInstaller::_configs)
                            .Field("m_otherConfigs", &ConfigsInstaller::m_otherConfigs);

}  // namespace

void ConfigsInstaller::InstallBindings(DI::Container& container, const Configs& configs) {
    for (const auto& handle : configs) {
        Engine::ScriptableObject* config = handle.Get();
        if (config == nullptr) continue;
        const Reflect::TypeInfo* type = Reflect::Registry::Get().TypeOf(*config);
        if (type == nullptr) {
            Engine::Debug::LogError("The config {} can't be bound: its class is not registered", config->Name());
            continue;
        }
        container.BindInstance(*type, *config);
        container.BindInterfaces(*type, *config);
        // The asset already exists, so the container never constructs it; queueing it is what gets
        // its injected members filled.
        container.QueueForInject(*config);
    }
}

}  // namespace Installers
