#pragma once
// How one module of the application is loaded: from its scenes or from its object template,
// with its configuration assets, its installer, an optional show validator and its load mode.
// Its name is the class name of the module's Module component.

#include "core/commands/custom/SceneLoadingSettings.h"
#include "meta/core/modules/BaseModule.h"
#include "meta/core/modules/ModuleShowValidator.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/object/Object.h"
#include "shell/base/ModuleAssetReference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DI {
class Container;
}

class LoadingModuleConfig : public Engine::ScriptableObject {
public:
    // Flags; 1 is not used.
    enum class Mode : std::int32_t { LoadOnStart = 2, UnloadOnHide = 4, All = 6 };

    const std::string& Name() const { return m_name; }
    Mode LoadMode() const { return m_loadMode; }
    const std::vector<SceneLoadingSettings>& Scenes() const { return m_scenes; }
    const Zarvo::Meta::Core::Modules::ModuleAssetReference& ModuleRef() const { return m_moduleRef; }
    bool LoadOnStart() const { return Has(Mode::LoadOnStart); }
    bool UnloadOnHide() const { return Has(Mode::UnloadOnHide); }
    bool IsAssetRefValid() const { return m_moduleRef.RuntimeKeyIsValid(); }

    // m_configs into `container` (ConfigsInstaller); the installer's bindings, when one is set.
    void InstallConfigs(DI::Container& container) const;
    void InstallBindings(DI::Container& container) const;
    // The injection method: the validator, when set, is filled with the rest.
    void Init(std::shared_ptr<DI::Container> container);
    // True without a validator, else what it says.
    bool IsCanShow(const std::shared_ptr<Zarvo::Meta::Core::Modules::BaseModule::AbstractArgs>& args) const;

    Engine::Handle<Zarvo::Meta::Core::Modules::ModuleShowValidator> m_validator;
    Engine::Handle<Zarvo::Meta::Core::Modules::ScriptableModuleInstaller> m_installer;
    std::vector<Engine::Handle<Engine::ScriptableObject>> m_configs;
    std::string m_name = "ModuleName";
    Mode m_loadMode = Mode::UnloadOnHide;
    std::vector<SceneLoadingSettings> m_scenes;
    Zarvo::Meta::Core::Modules::ModuleAssetReference m_moduleRef;

private:
    bool Has(Mode flag) const {
        return (static_cast<std::int32_t>(m_loadMode) & static_cast<std::int32_t>(flag)) != 0;
    }
};
