#pragma once
// The installer on a module's object template: when the template's copy installs its object
// context, binds the copy's module parts into that context's container.

#include "platform/di/Installer.h"

namespace Zarvo::Meta::Core::Modules {

class PrefabModuleInstaller : public DI::MonoInstaller {
public:
    void InstallBindings(DI::Container& container) override;
};

}  // namespace Zarvo::Meta::Core::Modules
