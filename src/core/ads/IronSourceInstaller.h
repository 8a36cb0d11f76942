#pragma once
// On the project's templates: binds its ad config (as its class, AbstractAdConfig and
// RemoteConfig, so remote values reach it) and, when an ad-mediation agent is bound, re-binds
// the ad service to IronSourceAdManager, one cached instance. Without an agent the simulator
// stays bound.

#include "platform/di/Installer.h"
#include "platform/object/Object.h"

class AbstractAdConfig;

class IronSourceInstaller : public DI::MonoInstaller {
public:
    void InstallBindings(DI::Container& container) override;

    Engine::Handle<AbstractAdConfig> m_adConfig;  // set in the template; an IronSourceAdConfig
};
