#pragma once
// The first installer of the project-wide container: the signal bus and the default services
// (the ad simulator, the analytics dummy) that later installers may replace.

#include "platform/di/Installer.h"

namespace Zarvo::Core {

class CoreInstaller final : public DI::Installer {
public:
    void InstallBindings(DI::Container& container) override;
};

}  // namespace Zarvo::Core
