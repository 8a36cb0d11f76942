/*
 * Connects the shared sender base to the product-analytics SDK. Awake configures and starts the
 * SDK, and SendEvent later passes on the events that the base's CustomEvent has selected.
 */
#include "core/analytics/AmplitudeAnalyticsManager.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace CustomPlugins::AdsAndAnalytics::ZarvoAds::Scripts {
namespace {
const bool registered =
    Reflect::Register<AmplitudeAnalyticsManager>("CustomPlugins.AdsAndAnalytics.ZarvoAds.Scripts.AmplitudeAnalyticsManager")
        .Base<AnalyticsManager>()
        .Field("AmplitudeAndroidKey", &AmplitudeAnalyticsManager::AmplitudeAndroidKey)
        .Field("AmplitudeIosKey", &AmplitudeAnalyticsManager::AmplitudeIosKey)
        .Field("m_collectorHost", &AmplitudeAnalyticsManager::m_collectorHost)
        .Inject("m_sdk", &AmplitudeAnalyticsManager::m_sdk);
}  // namespace

void AmplitudeAnalyticsManager::Awake() {
    AnalyticsManager::Awake();
    // The base Awake has already run, so without an SDK the object is still kept across scene
    // loads.
    if (!m_sdk) return;
    m_sdk->SetLogging(true);
    m_sdk->TrackSessionEvents(true);
    m_sdk->Init(URL(), AmplitudeAndroidKey);
}

std::string AmplitudeAnalyticsManager::URL() const {
    // The host must come without a scheme or trailing slash, as both neighbours are joined to it
    // directly.
    return m_collectorHost.empty() ? std::string() : "https://" + m_collectorHost + std::string(kEventsPath);
}

bool AmplitudeAnalyticsManager::SendEvent(const std::string& customEvent, const Parameters& customEventParams) {
    // Without an SDK this gives false, the same answer as an undelivered event.
    return m_sdk && m_sdk->LogEvent(customEvent, ToEventParameters(customEventParams));
}

}  // namespace CustomPlugins::AdsAndAnalytics::ZarvoAds::Scripts
