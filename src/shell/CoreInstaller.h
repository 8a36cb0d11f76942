#pragma once
// The first installer of the project-wide container: the signal bus and the default services
// (the ad simulator, the analytics dummy) that later installers may replace.

#include "platform/di/Installer.h"

namespace DI {
class ProjectContext;
}

namespace Zarvo::Core {

class CoreInstaller final : public DI::Installer {
public:
    // The start-up registration: a new CoreInstaller goes first among the plain installers.
    static void Register(DI::ProjectContext& project);

    void InstallBindings(DI::Container& container) override;
};

}  // namespace Zarvo::Core
