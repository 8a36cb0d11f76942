#pragma once
// Shows what the ad service has to tell the player (AdsNotificationSignal, e.g. the proxy's
// "try again") on the notification board. The UI manager is resolved at each notification,
// not when the ads are made. Bound once in the project container; main thread only.

#include "platform/di/IInitializable.h"
#include "platform/di/SignalBus.h"

#include <memory>

namespace Zarvo::Shell {

class AdsNotifications final : public DI::IInitializable {
public:
    void Initialize() override;

    std::shared_ptr<DI::Container> m_container;  // injected: the project-wide container
    std::shared_ptr<DI::SignalBus> m_signalBus;  // injected

private:
    DI::SignalSubscription m_subscription;
};

}  // namespace Zarvo::Shell
