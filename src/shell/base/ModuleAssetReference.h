#pragma once
// A module's object template, named by its GUID: a template carrying a PrefabModuleInstaller.
// The reference only names the component's class; what loads the component through it
// (LoadAssetAsync, InstantiateAsync, ValidateAsset) includes PrefabModuleInstaller.h, which
// sits with the modules, above this floor.

#include "shell/base/ComponentReference.h"

namespace Zarvo::Meta::Core::Modules {

class PrefabModuleInstaller;

class ModuleAssetReference : public Zarvo::Core::Utils::Meta::Scripts::Assets::ComponentReference<PrefabModuleInstaller> {
public:
    using ComponentReference::ComponentReference;
};

}  // namespace Zarvo::Meta::Core::Modules
