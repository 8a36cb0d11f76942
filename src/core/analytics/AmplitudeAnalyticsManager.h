#pragma once
// The product-analytics SDK: switched on and started on creation with the collector's
// address and the API key (settings, empty unless content sets them; the key is never
// shown), then each event logged with its name and parameters. Main thread only.

#include "core/analytics/AnalyticsManager.h"
#include "platform/sdk/ProductAnalytics.h"

#include <memory>
#include <string>
#include <string_view>

namespace CustomPlugins::AdsAndAnalytics::ZarvoAds::Scripts {

class AmplitudeAnalyticsManager final : public AnalyticsManager {
public:
    // The collector's path; its host is the setting m_collectorHost.
    static constexpr std::string_view kEventsPath = "/events";

    Type AnalyticsType() const override { return Type::Amplitude; }
    void Awake() override;
    bool SendEvent(const std::string& customEvent, const Parameters& customEventParams) override;
    // The secure address of the collector's events; empty while no host is set.
    std::string URL() const;

    std::string AmplitudeAndroidKey;  // used on every platform
    std::string AmplitudeIosKey;
    std::string m_collectorHost;
    std::shared_ptr<Sdk::ProductAnalytics> m_sdk;  // injected
};

}  // namespace CustomPlugins::AdsAndAnalytics::ZarvoAds::Scripts
