#pragma once
// A module's object template, named by its GUID: a template carrying a PrefabModuleInstaller.

#include "meta/core/modules/PrefabModuleInstaller.h"
#include "shell/ComponentReference.h"

namespace Zarvo::Meta::Core::Modules {

class ModuleAssetReference : public Zarvo::Core::Utils::Meta::Scripts::Assets::ComponentReference<PrefabModuleInstaller> {
public:
    using ComponentReference::ComponentReference;
};

}  // namespace Zarvo::Meta::Core::Modules
