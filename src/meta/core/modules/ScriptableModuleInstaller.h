#pragma once
// A module's installer asset: binds what the module's data and services need into the
// project-wide container at start-up. Subclasses call InstallBindings first, then bind.

#include "platform/di/Container.h"
#include "platform/di/Installer.h"

namespace Zarvo::Meta::Core::Modules {

class ScriptableModuleInstaller : public DI::ScriptableObjectInstaller {
public:
    DI::Container* Container() const { return m_container; }
    void SetContainer(DI::Container* container) { m_container = container; }

    void InstallBindings(DI::Container& container) override { m_container = &container; }

private:
    DI::Container* m_container = nullptr;
};

}  // namespace Zarvo::Meta::Core::Modules
