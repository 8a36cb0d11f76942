/*
 * Registers the loading configuration and its mode flags by name, and hands its optional parts on:
 * assets and installer to a container, the show question to the validator. A missing installer
 * binds nothing.
 */
#include "meta/core/modules/LoadingModuleConfig.h"

#include "platform/di/Container.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/base/ConfigsInstaller.h"

namespace {

using Config = LoadingModuleConfig;

// All is 2 | 4 = 6, so LoadOnStart and UnloadOnHide are both true for it. The enum is registered
// before the class whose m_loadMode uses it.
const bool registered =
    Reflect::RegisterEnum<Config::Mode>("LoadingModuleConfig.Mode", {{"LoadOnStart", 2}, {"UnloadOnHide", 4}, {"All", 6}},
                                        true) &&
    Reflect::Register<Config>("LoadingModuleConfig")
        .Base<Engine::ScriptableObject>()
        .Field("m_validator", &Config::m_validator)
        .Field("m_installer", &Config::m_installer)
        .Field("m_configs", &Config::m_configs)
        .Field("m_name", &Config::m_name)
        .Field("m_loadMode", &Config::m_loadMode)
        .Field("m_scenes", &Config::m_scenes)
        .Field("m_moduleRef", &Config::m_moduleRef)
        .InjectMethod("Init", &Config::Init);

}  // namespace

void LoadingModuleConfig::InstallConfigs(DI::Container& container) const {
    Installers::ConfigsInstaller::InstallBindings(container, m_configs);
}

void LoadingModuleConfig::InstallBindings(DI::Container& container) const {
    if (auto* installer = m_installer.Get()) installer->InstallBindings(container);
}

void LoadingModuleConfig::Init(std::shared_ptr<DI::Container> container) {
    // The validator is an asset the container didn't create, so it has to be handed over for
    // injection. It is only queued here: don't count on its members being filled when Init
    // returns.
    if (auto* validator = m_validator.Get(); validator != nullptr && container) container->QueueForInject(*validator);
}

bool LoadingModuleConfig::IsCanShow(
    const std::shared_ptr<Zarvo::Meta::Core::Modules::BaseModule::AbstractArgs>& args) const {
    auto* validator = m_validator.Get();
    return validator == nullptr || validator->CanShow(args);
}
