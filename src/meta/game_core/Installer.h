#pragma once
// The game-core module's installer asset: the game-core data model (BindData) and one
// StateManagerProxy, bound as itself and under each of its five interfaces.

#include "meta/core/modules/ScriptableModuleInstaller.h"

namespace Zarvo::Meta::GameCore {

class Installer final : public Zarvo::Meta::Core::Modules::ScriptableModuleInstaller {
public:
    void InstallBindings(DI::Container& container) override;
};

}  // namespace Zarvo::Meta::GameCore
