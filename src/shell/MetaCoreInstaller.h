#pragma once
// The shell's services, installed by LoaderConfigs after the modules' own bindings: the
// command factories, the proxies that wrap whatever ad and analytics services are bound by
// then, the coins signal, and the notice that tells the player when progress is not saved.

#include "platform/di/Installer.h"

namespace Zarvo::Meta::Core {

class MetaCoreInstaller final : public DI::Installer {
public:
    void InstallBindings(DI::Container& container) override;
};

}  // namespace Zarvo::Meta::Core
