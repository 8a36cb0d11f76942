#pragma once
// Loads a module's object template and makes its copy through the project-wide container:
// the copy's object context becomes a child of that container and runs the template's
// installers (PrefabModuleInstaller binds the module). The copy survives scene loads, so it
// outlives the boot scene. Completes with true after the copy is made; with false when the
// template does not load. A pending command keeps itself alive until the load arrives.

#include "core/commands/AbstractCommand.h"
#include "platform/di/Factory.h"
#include "shell/base/ModuleAssetReference.h"

#include <memory>

namespace Assets {
class AddressableLoader;
}
namespace DI {
class Container;
}

namespace Zarvo::Core::Commands::custom {

class LoadModulePrefabCommand : public AbstractCommand {
public:
    class Factory;

    void Init(Zarvo::Meta::Core::Modules::ModuleAssetReference reference) { m_reference = std::move(reference); }
    void Execute() override;

    std::shared_ptr<Assets::AddressableLoader> m_loader;  // injected
    std::shared_ptr<DI::Container> m_container;           // injected: the project-wide container

private:
    Zarvo::Meta::Core::Modules::ModuleAssetReference m_reference;
};

class LoadModulePrefabCommand::Factory
    : public DI::Factory<LoadModulePrefabCommand, Zarvo::Meta::Core::Modules::ModuleAssetReference> {};

}  // namespace Zarvo::Core::Commands::custom
