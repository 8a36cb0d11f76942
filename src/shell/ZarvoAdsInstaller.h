#pragma once
// The analytics installer of the project-wide container, added last among the plain
// installers by its start-up registration: the analytics SDKs with their delivery, the
// user-acquisition controller (created at once), IAnalytics re-bound to the run's
// ZarvoAdsAnalytics (which the analytics proxy then wraps), and the senders' object: a copy
// of the "ZarvoAds" template of the built-in resources, made once the container starts (so
// that it is injected before it wakes) and kept across scene loads. Its senders register
// before the controller's first-frame bookkeeping sends "bi_install".

#include "platform/di/Installer.h"
#include "platform/sdk/IEventCollector.h"

#include <functional>
#include <string>

namespace DI {
class ProjectContext;
}

namespace Zarvo::Core {

// Where each analytics SDK hands its events (null: nowhere), and the device's attribution id
// (empty: none). The collectors must outlive the run.
struct AnalyticsDelivery {
    Sdk::IEventCollector* socialAppEvents = nullptr;
    Sdk::IEventCollector* appMetrics = nullptr;
    Sdk::IEventCollector* attribution = nullptr;
    Sdk::IEventCollector* productAnalytics = nullptr;
    std::function<std::string()> attributionId;
};

class ZarvoAdsInstaller final : public DI::Installer {
public:
    static constexpr const char* kSendersResource = "ZarvoAds";

    // The start-up registration: a new ZarvoAdsInstaller over `delivery` (read when the
    // project installs; it must live until then) goes last among the plain installers.
    static void Register(DI::ProjectContext& project, const AnalyticsDelivery& delivery);

    explicit ZarvoAdsInstaller(AnalyticsDelivery delivery) : m_delivery(std::move(delivery)) {}

    void InstallBindings(DI::Container& container) override;

private:
    AnalyticsDelivery m_delivery;
};

}  // namespace Zarvo::Core
